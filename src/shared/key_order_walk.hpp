#pragma once

#include <cstdint>
#include <vector>

#include "shared/key_index.hpp"
#include "shared/record_number.hpp"

namespace kestrel {

struct Context;

// The links of the open key file, read into memory once in blocks, for a walk that steps
// through much of the index in key order (the browse): a step then reads no record. Each step
// gives what IndexNext or IndexPrevious would give on the key file as it was read, and meets a
// damaged index as they do (a link outside the file or not a link, links in a circle).
//
// When every node hanging from the header hangs where its parent says, the nodes are put in key
// order once, and a step from one of them is a look-up; a step from anywhere else, or over a
// tree whose links disagree, follows the links as IndexNext and IndexPrevious do.
class KeyOrderWalk {
public:
    // Opens the key file of the key-file selector first when none is open.
    explicit KeyOrderWalk(Context& ctx);

    IndexFound Next(RecordNumber record) const;
    IndexFound Previous(RecordNumber record) const;
    // Whether steps from record, one after the other in either direction, reach the end of the
    // key order in no more than `steps` steps without meeting damage: from the header or a node
    // of a tree whose links all agree, of no more nodes. Known without a step taken.
    bool ReachesAnEnd(RecordNumber record, RecordNumber steps) const;

private:
    struct Node {
        std::uint32_t left = 0;
        std::uint32_t right = 0;
        std::uint32_t parent = 0;
        std::uint32_t place = 0;  // 1 + its place in key order, once put there; 0 for none
        char side = '\0';
        bool links = false;  // all three fields are links
        std::uint32_t Child(char onSide) const {
            return onSide == 'L' ? left : onSide == 'R' ? right : 0;
        }
    };

    bool Holds(RecordNumber n) const { return n == 1 || (n > 1 && n <= records_); }
    void LoadLinks(Context& ctx);
    // Whether every node hanging from the header hangs where its parent says; the nodes met are
    // kept level by level.
    bool CheckTree();
    // The nodes of a sound tree in key order, put there at the first step that needs it.
    void PutInOrder() const;
    IndexFound FollowLinks(RecordNumber record, char forward) const;
    // 1 + the place in key order of a node put there; 0 for any other record.
    std::uint32_t PlaceOf(RecordNumber record) const;
    // The node at place in key order, remembered as the one given last; none past the end.
    IndexFound Given(std::size_t place) const;

    IndexStatus fileStatus_ = IndexStatus::Ok;  // NoKeyFile, or Damaged for neither form
    RecordNumber records_ = 0;                  // whole key records, at most the highest link
    mutable std::vector<Node> nodes_;           // by record number, from 1
    std::vector<std::uint32_t> byLevel_;        // the nodes of a sound tree, level by level
    mutable std::vector<std::uint32_t> order_;  // the same in key order, once put there
    bool sound_ = false;                        // the links of the tree all agree
    mutable std::size_t last_ = SIZE_MAX;       // the place of the node given last
};

}  // namespace kestrel
