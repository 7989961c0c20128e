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
// blanks or NULs read as 0, meaning none) and the side character; in the wide form a balance
// byte follows the side.
struct KeyFileFormat {
    int linkWidth = 4;
    bool wide = false;
    RecordNumber mostRecords = 0;  // the highest record number allowed; 0: as many as links hold
    std::size_t RecordLength() const {
        return 3 * static_cast<std::size_t>(linkWidth) + (wide ? 2 : 1);
    }
    // The highest record number a link can hold: 9999 for links of 4.
    RecordNumber HighestLink() const;
    bool operator==(const KeyFileFormat&) const = default;
};
// The form every logbook of up to 9,998 contacts keeps, readable by programs of the original
// kind: 13-byte records, links of 4 digits.
inline constexpr KeyFileFormat kKeyFileFormat{4};
// The form of a larger logbook: 23-byte records, links of 7 digits, up to a million records.
// Its header record begins with kWideKeyMark where the narrow header holds its left link, so a
// narrow reader finds no link there and takes the index as damaged, and no sound narrow key
// file can ever begin with it. The records' lengths differ too (13 and 23 share no factor).
// The million keeps a logbook's every file within what one journaled operation can cover.
inline constexpr KeyFileFormat kWideKeyFileFormat{7, true, 1'000'000};
inline constexpr std::string_view kWideKeyMark = "WIDEKEY";
// What the operator is told, once, when a logbook's key file has moved to the wide form.
inline constexpr std::string_view kNowWideNotice =
    "Index now wide: programs of the original kind cannot read it";

// The form a key file holds, by its first bytes (at least the first wide record's, when the file
// is that long) and its length: wide when it begins with the mark and is whole wide records,
// narrow when it does not begin with the mark; nothing (a damaged index) when it bears the mark
// but is not whole wide records.
std::optional<KeyFileFormat> KeyFileFormOf(std::string_view head, std::uint64_t length);
// The form a key file of records records needs: narrow when its links hold them all.
KeyFileFormat KeyFileFormFor(RecordNumber records);
// The most records a data file with a key index can hold: the wide form's highest link.
RecordNumber MostIndexedRecords();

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
    OutOfRange,  // the record number cannot be linked (below 2, or above MostIndexedRecords())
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
    KeyFileFormat format = kKeyFileFormat;  // the form the open key file holds
    bool formKnown = true;                  // false: it holds neither form, a damaged index
};

// Sets the key of the key-file selector and opens its key file as file 11 under the data path,
// creating it empty when missing, in the form it holds (KeyFileFormOf; records of a new or empty
// one are narrow). When that key file is already open, its writes are forced out to stable
// storage and the handle is kept.
void OpenKeyFile(Context& ctx);
// The open key file closed and opened again, its form read afresh: after an operation that
// changed its form was dropped.
void ReopenKeyFile(Context& ctx);

// The links of the open key file's header record: its left and right child (the root) and its
// parent; nothing when the file holds neither form or the header's fields are not links.
struct KeyHeader {
    RecordNumber left = 0;
    RecordNumber right = 0;
    RecordNumber parent = 0;
};
std::optional<KeyHeader> ReadKeyHeader(Context& ctx);

// Inside an operation (AllOrNothing): rewrites the open narrow key file in the wide form, the
// tree of its nodes balanced, and leaves the key file open in that form. Refuses (Damaged),
// writing nothing, a tree whose links disagree.
IndexStatus WidenKeyFile(Context& ctx);
// Inside an operation: the open key file taken as records of format from now on, for a rewrite
// of all of it; what the operation held of it in its other form is dropped.
void ChangeKeyFileForm(Context& ctx, KeyFileFormat format);

// A node whose key begins with key, or none; reads the data records of dataFile.
IndexFound IndexSearch(Context& ctx, std::string_view key, int dataFile);
// The node after (before) record in key order, or none.
IndexFound IndexNext(Context& ctx, RecordNumber record);
IndexFound IndexPrevious(Context& ctx, RecordNumber record);
// Links data record `record` into the tree under key; refuses a record number no form's links
// can hold (OutOfRange) and a tree whose links disagree (Damaged), writing nothing. A record
// past what narrow links hold moves the key file to the wide form first (WidenKeyFile): inside
// an operation only. Reads data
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
