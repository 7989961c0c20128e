#pragma once

#include <cstdint>

// Record numbers, and their form in the shared block.
namespace kestrel {

// The number of a record of a data, key or list file, counted from 1; 0 names none. Wide enough
// for every record of the largest file the suite opens, whatever the width of the fields that
// store it on disk.
using RecordNumber = std::int64_t;

// The shared block keeps record numbers and counts as doubles, which the programs hand each
// other. A value read from the block as a record number: itself when it is a whole number from 0
// to the highest a record number can be, else 0 (none).
RecordNumber RecordNumberOf(double blockValue);
// A record number as the block keeps it.
inline double BlockNumber(RecordNumber record) {
    return static_cast<double>(record);
}

}  // namespace kestrel
