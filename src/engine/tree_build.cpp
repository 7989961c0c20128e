#include "engine/tree_build.hpp"

#include <algorithm>
#include <span>
#include <vector>

#include "shared/key_index.hpp"
#include "shared/sort_limit.hpp"
#include "shared/sorted_list.hpp"

namespace kestrel {

namespace {

// No more levels below the header than this are walked; a tree of 9999 records needs 14.
constexpr int kDeepestLevel = 200;

// A level of the walk: its node and the table-index ranges of the node's subtrees, with the
// middle of each as the child (0 for none). side " " on the level below the current one means
// that level has not been visited from here yet.
struct Level {
    int node = 0;
    int parent = 0;
    char side = ' ';
    int leftLow = 0;
    int leftHigh = 0;
    int rightLow = 0;
    int rightHigh = 0;
    int leftChild = 0;
    int rightChild = 0;
};

// The walk over the list in pre-order with a stack of levels, writing each node's key record
// as it is reached.
class TreeWalk {
public:
    TreeWalk(std::span<const int> records, std::string& keyFile)
        : records_(records), keyFile_(keyFile), levels_(kDeepestLevel + 2) {}

    // Walks the whole tree and gives the deepest level reached.
    int Run(const LevelObserver& observe) {
        Level& header = levels_[0];
        header.node = 1;
        header.rightLow = 2;
        header.rightHigh = static_cast<int>(records_.size());
        Children(0);
        Write(0);
        int current = 0;
        int deepest = 0;
        for (;;) {
            if (observe) observe(current);
            if (current + 1 > kDeepestLevel) return deepest;
            const Level& here = levels_[Index(current)];
            const Level& next = levels_[Index(current + 1)];
            if (here.leftChild != 0 && next.side == ' ') {
                Descend(current++, 'L');
                Write(current);
            } else if (here.rightChild != 0 && next.side != 'R') {
                Descend(current++, 'R');
                Write(current);
            } else if (current > 1) {
                --current;
            } else {
                return deepest;
            }
            deepest = std::max(deepest, current);
        }
    }

private:
    static std::size_t Index(int level) { return static_cast<std::size_t>(level); }

    // The data record of table entry i (from 1); 0 for none.
    int Record(int i) const {
        return i >= 1 && i <= static_cast<int>(records_.size())
                   ? records_[static_cast<std::size_t>(i - 1)]
                   : 0;
    }

    void Children(int k) {
        Level& level = levels_[Index(k)];
        if (level.leftLow > level.leftHigh) level.leftLow = level.leftHigh = level.leftChild = 0;
        if (level.rightLow > level.rightHigh) {
            level.rightLow = level.rightHigh = level.rightChild = 0;
        }
        if (level.leftLow != 0 && level.leftHigh != 0) {
            level.leftChild = level.leftLow + (level.leftHigh - level.leftLow) / 2;
        }
        if (level.rightLow != 0 && level.rightHigh != 0) {
            level.rightChild = level.rightLow + (level.rightHigh - level.rightLow) / 2;
        }
        Level& below = levels_[Index(k + 1)];
        below.side = ' ';
        below.parent = 0;
    }

    void Descend(int k, char side) {
        const Level& from = levels_[Index(k)];
        Level& to = levels_[Index(k + 1)];
        to.node = side == 'L' ? from.leftChild : from.rightChild;
        to.parent = from.node;
        to.side = side;
        to.leftLow = side == 'L' ? from.leftLow : from.rightLow;
        to.leftHigh = to.node - 1;
        to.rightLow = to.node + 1;
        to.rightHigh = side == 'L' ? from.leftHigh : from.rightHigh;
        Children(k + 1);
    }

    void Write(int k) {
        const Level& level = levels_[Index(k)];
        int record = Record(level.node);
        if (record == 0) return;
        std::size_t length = kKeyFileFormat.RecordLength();
        std::size_t at = static_cast<std::size_t>(record - 1) * length;
        if (keyFile_.size() < at + length) keyFile_.resize(at + length, '\0');
        std::string bytes = keyFile_.substr(at, length);
        SetLink(bytes, KeyLink::Left, static_cast<std::uint32_t>(Record(level.leftChild)));
        SetLink(bytes, KeyLink::Right, static_cast<std::uint32_t>(Record(level.rightChild)));
        SetLink(bytes, KeyLink::Parent, static_cast<std::uint32_t>(Record(level.parent)));
        if (k > 0) SetSide(bytes, level.side);
        keyFile_.replace(at, length, bytes);
    }

    std::span<const int> records_;
    std::string& keyFile_;
    std::vector<Level> levels_;
};

}  // namespace

KeyTreeBuild BuildKeyTree(RecordNumber recordCount, std::optional<std::string_view> list,
                          std::string keyFile, const LevelObserver& observe) {
    auto count = SortableCount(recordCount);
    if (!count) return {TreeBuildResult::TooManyRecords, TooManyRecordsMessage(recordCount), {}, 0};
    SortedListReading reading = ReadSortedList(list, *count);
    if (!reading.Sound()) return {TreeBuildResult::ListUnusable, reading.fault, {}, 0};
    int deepest = TreeWalk(reading.records, keyFile).Run(observe);
    return {TreeBuildResult::Built, {}, std::move(keyFile), deepest};
}

}  // namespace kestrel
