#pragma once

#include <functional>
#include <span>
#include <string>

#include "shared/key_index.hpp"

// A key file's tree laid out balanced over records already in key order: the lower middle of
// every range of them is the node over its two halves.
namespace kestrel {

// Told of the level the walk stands on at every step.
using LevelObserver = std::function<void(int level)>;

// Writes into keyFile, a key file of format, the key records of records (records[0] the header,
// record 1; the others in key order): every record's left child, right child and parent, and its
// side ("L" or "R"), the header's right child being the root; in the wide form each node's
// balance too and the header's mark. The header's side byte is left as it was; key records of
// records not listed keep their bytes, and a key file too short grows with NULs. Gives the
// deepest level reached (the header is level 0, the root level 1).
int WriteBalancedTree(std::span<const int> records, KeyFileFormat format, std::string& keyFile,
                      const LevelObserver& observe = {});

// The balance byte of the wide form: the right subtree one level taller, the two even, the left
// one level taller.
inline constexpr char kRightTaller = '+';
inline constexpr char kEven = '=';
inline constexpr char kLeftTaller = '-';

}  // namespace kestrel
