#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shared/record_layout.hpp"
#include "shared/record_number.hpp"

// The key index of a data file: a binary search tree kept in a key file with one record per
// data record. Key record r belongs to data record r and holds the record numbers of its left
// child, right child and parent and the side on which it hangs ("L" or "R"); key record 1 is
// the header, whose right child is the root. Keys are not stored: every comparison reads the
// key from the data record.
namespace kestrel {

struct Context;

// The layout of a key record: three links of linkWidth characters (decimal text, right-aligned;
// blanks or NULs read as 0, meaning none) and the side character.
struct KeyFileFormat {
    int linkWidth = 4;
    std::size_t RecordLength() const { return 3 * static_cast<std::size_t>(linkWidth) + 1; }
    // The highest record number a link can hold: 9999 for links of 4.
    RecordNumber HighestLink() const;
};
inline constexpr KeyFileFormat kKeyFileFormat{4};

// How keys compare: as 2-byte integers, as single or double values of Microsoft Binary Format,
// or as text, byte by byte by character code (4 and above).
enum class CompareType { Integer = 1, Single = 2, Double = 3, Text = 4 };

// A key file and the key of its data file, by key-file selector (1 contacts, 4 counties).
struct KeyFileKind {
    std::string_view name;
    int dataFile;
    FieldSpan key;  // where the data record holds the key
    CompareType compareType;
};
std::optional<KeyFileKind> KeyFileOf(int selector);

enum class KeyLink { Left = 0, Right = 1, Parent = 2 };
// The record number a link field holds, or nothing when the field is not a link (anything but
// blanks and NULs around a run of digits).
std::optional<RecordNumber> ReadLink(std::string_view keyRecord, KeyLink link,
                                     KeyFileFormat format = kKeyFileFormat);
// Writes value into a link field of keyRecord (" " + digits, right-aligned: "  12", "   0").
void SetLink(std::string& keyRecord, KeyLink link, RecordNumber value,
             KeyFileFormat format = kKeyFileFormat);
char ReadSide(std::string_view keyRecord, KeyFileFormat format = kKeyFileFormat);
void SetSide(std::string& keyRecord, char side, KeyFileFormat format = kKeyFileFormat);

// How an index operation ended.
enum class IndexStatus {
    Ok,
    Damaged,     // links point outside the file, in a circle, or disagree: nothing was changed,
                 // the index wants a rebuild
    OutOfRange,  // the record number cannot be linked (below 2, or above the highest link)
    NoKeyFile,   // the key-file selector names no key file
};

// What a search or a step through the index found.
struct IndexFound {
    RecordNumber node = 0;         // the node found; 0 for none
    RecordNumber lastVisited = 0;  // of a search: the last node it read on its way; 0 for none
    IndexStatus status = IndexStatus::Ok;
    bool Found() const { return node != 0; }
};

// The key routines' working values: the key of the open key file.
struct KeyWork {
    int selector = 0;  // key file open as file 11; 0 for none
    std::string fileName;
    int dataFile = 0;
    FieldSpan key{0, 0};
    CompareType compareType = CompareType::Text;
    KeyFileFormat format = kKeyFileFormat;
};

// Sets the key of the key-file selector and opens its key file as file 11 under the data path,
// creating it empty when missing. When that key file is already open, its writes are forced out
// to stable storage and the handle is kept.
void OpenKeyFile(Context& ctx);

// A node whose key begins with key, or none; reads the data records of dataFile.
IndexFound IndexSearch(Context& ctx, std::string_view key, int dataFile);
// The node after (before) record in key order, or none.
IndexFound IndexNext(Context& ctx, RecordNumber record);
IndexFound IndexPrevious(Context& ctx, RecordNumber record);
// Links data record `record` into the tree under key; refuses a record number the links cannot
// hold (OutOfRange) and a tree whose links disagree (Damaged), writing nothing. Reads data
// records into the record buffer of the key file's data file.
IndexStatus IndexInsert(Context& ctx, std::string_view key, RecordNumber record);
// Unlinks data record `record`; its successor takes its place when it has two children.
// Refuses (Damaged) a record that is not in the tree or links that disagree.
IndexStatus IndexDelete(Context& ctx, RecordNumber record);

// 1 when key sorts above the key of the data record, 0 equal, -1 below, by the compare type.
int IndexCompare(const Context& ctx, std::string_view key, std::string_view record);
// key without trailing blanks; blanks only give one blank.
std::string TrimKey(std::string_view key);
// key padded with blanks or cut to length.
std::string PadKey(std::string_view key, int length);

}  // namespace kestrel
