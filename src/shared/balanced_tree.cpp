#include "shared/balanced_tree.hpp"

#include <algorithm>
#include <bit>
#include <vector>

namespace kestrel {

namespace {

// No more levels below the header than this are walked; a balanced tree of a million records
// needs 20.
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
    TreeWalk(std::span<const int> records, KeyFileFormat format, std::string& keyFile)
        : records_(records), format_(format), keyFile_(keyFile), levels_(kDeepestLevel + 2) {}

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
        std::size_t length = format_.RecordLength();
        std::size_t at = static_cast<std::size_t>(record - 1) * length;
        if (keyFile_.size() < at + length) keyFile_.resize(at + length, '\0');
        std::string bytes = keyFile_.substr(at, length);
        SetLink(bytes, KeyLink::Left, Record(level.leftChild), format_);
        SetLink(bytes, KeyLink::Right, Record(level.rightChild), format_);
        SetLink(bytes, KeyLink::Parent, Record(level.parent), format_);
        if (k > 0) SetSide(bytes, level.side, format_);
        if (format_.wide && k > 0) bytes[length - 1] = Balance(level);
        if (format_.wide && k == 0) bytes.replace(0, kWideKeyMark.size(), kWideKeyMark);
        keyFile_.replace(at, length, bytes);
    }

    // A range of n entries makes a subtree of bit_width(n) levels.
    static char Balance(const Level& level) {
        auto levels = [](int low, int high, int child) {
            return child == 0 ? 0 : std::bit_width(static_cast<unsigned>(high - low + 1));
        };
        int left = levels(level.leftLow, level.leftHigh, level.leftChild);
        int right = levels(level.rightLow, level.rightHigh, level.rightChild);
        return right > left ? kRightTaller : (left > right ? kLeftTaller : kEven);
    }

    std::span<const int> records_;
    KeyFileFormat format_;
    std::string& keyFile_;
    std::vector<Level> levels_;
};

}  // namespace

int WriteBalancedTree(std::span<const int> records, KeyFileFormat format, std::string& keyFile,
                      const LevelObserver& observe) {
    return TreeWalk(records, format, keyFile).Run(observe);
}

}  // namespace kestrel
