#include "shared/key_index.hpp"

#include <algorithm>
#include <vector>

#include "platform/number_text.hpp"
#include "shared/binary_fields.hpp"
#include "shared/context.hpp"
#include "shared/data_files.hpp"

namespace kestrel {

namespace {

template <typename T>
int Order(T left, T right) {
    return left > right ? 1 : (left < right ? -1 : 0);
}

int LinkPosition(KeyLink link, KeyFileFormat format) {
    return 1 + static_cast<int>(link) * format.linkWidth;
}

void FitRecord(std::string& keyRecord, KeyFileFormat format) {
    if (keyRecord.size() < format.RecordLength()) keyRecord.resize(format.RecordLength(), '\0');
}

// One key record as read, its links decoded.
struct Node {
    RecordNumber number = 0;
    std::string bytes;
    RecordNumber left = 0;
    RecordNumber right = 0;
    RecordNumber parent = 0;
    char side = '\0';

    RecordNumber Child(char onSide) const {
        return onSide == 'L' ? left : onSide == 'R' ? right : 0;
    }
};

// The tree of the open key file, read one key record at a time. A walk may read no more key
// records than a walk of a sound tree of this size can, so links in a circle end it; a link to
// a record outside the file or one that is not a number ends it too. Either marks the index
// damaged in the tree's status.
class KeyTree {
public:
    explicit KeyTree(Context& ctx)
        : ctx_(ctx),
          format_(ctx.keys.format),
          records_(std::min(
              static_cast<RecordNumber>(FileLength(ctx, kKeyFile) / format_.RecordLength()),
              format_.HighestLink())),
          budget_(2 * records_ + 4) {}

    // Ok, or Damaged once a walk found a link it cannot follow.
    IndexStatus Status() const { return status_; }
    void MarkDamaged() { status_ = IndexStatus::Damaged; }

    // Record 1 always (a new key file has no header yet, and reads as an empty tree).
    bool Holds(RecordNumber n) const { return n == 1 || (n > 1 && n <= records_); }

    std::optional<Node> Read(RecordNumber n) {
        if (--budget_ < 0 || !Holds(n)) return Fail();
        auto node = Peek(n);
        if (!node) return Fail();
        return node;
    }

    // The child of parent on side, which must hang there by its own links too.
    std::optional<Node> Child(const Node& parent, char side) {
        auto node = Read(parent.Child(side));
        if (node && (node->parent != parent.number || node->side != side)) return Fail();
        return node;
    }

    // Whether record n is a node of the tree: its parent holds it on its side.
    bool IsLinked(RecordNumber n) {
        if (!Holds(n)) return false;
        auto node = Peek(n);
        if (!node || node->parent == 0 || !Holds(node->parent)) return false;
        auto parent = Peek(node->parent);
        return parent && parent->Child(node->side) == n;
    }

    void Write(const Node& node) {
        RecordBuffer(ctx_, kKeyFile) = node.bytes;
        WriteRecord(ctx_, kKeyFile, node.number);
    }

    void SetChild(Node& node, char side, RecordNumber child) {
        SetLink(node.bytes, side == 'L' ? KeyLink::Left : KeyLink::Right, child, format_);
        (side == 'L' ? node.left : node.right) = child;
    }

    void Hang(Node& node, RecordNumber parent, char side) {
        SetLink(node.bytes, KeyLink::Parent, parent, format_);
        SetSide(node.bytes, side, format_);
        node.parent = parent;
        node.side = side;
    }

    Node Fresh(RecordNumber n, RecordNumber parent, char side) {
        Node node;
        node.number = n;
        node.bytes.assign(format_.RecordLength(), '\0');
        Hang(node, parent, side);
        return node;
    }

private:
    std::optional<Node> Peek(RecordNumber n) {
        ReadRecord(ctx_, kKeyFile, n);
        Node node;
        node.number = n;
        node.bytes = RecordBuffer(ctx_, kKeyFile);
        auto left = ReadLink(node.bytes, KeyLink::Left, format_);
        auto right = ReadLink(node.bytes, KeyLink::Right, format_);
        auto parent = ReadLink(node.bytes, KeyLink::Parent, format_);
        if (!left || !right || !parent) return std::nullopt;
        node.left = *left;
        node.right = *right;
        node.parent = *parent;
        node.side = ReadSide(node.bytes, format_);
        return node;
    }

    std::nullopt_t Fail() {
        MarkDamaged();
        return std::nullopt;
    }

    Context& ctx_;
    KeyFileFormat format_;
    RecordNumber records_;
    RecordNumber budget_;
    IndexStatus status_ = IndexStatus::Ok;
};

// The key file of the key-file selector, opened when no key file is open; false when the
// selector names none.
bool UseKeyFile(Context& ctx) {
    if (ctx.keys.selector == 0 || !IsFileOpen(ctx, kKeyFile)) OpenKeyFile(ctx);
    return ctx.keys.selector != 0;
}

// Whether record is a node number that links can hold.
bool Linkable(const Context& ctx, RecordNumber record) {
    return record >= 2 && record <= ctx.keys.format.HighestLink();
}

// Unlinks target, which has one child or none: that child, or none, takes its place under
// parent.
void SpliceOut(KeyTree& tree, const Node& target, Node& parent, std::optional<Node>& only) {
    tree.SetChild(parent, target.side, only ? only->number : 0);
    tree.Write(parent);
    if (only) {
        tree.Hang(*only, parent.number, target.side);
        tree.Write(*only);
    }
}

// Unlinks target, which has two children: its successor, the leftmost node of the right
// subtree, takes its place. Every link on the way is read and checked first; false, with
// nothing written, when one is damaged.
bool ReplaceBySuccessor(KeyTree& tree, Node& target, Node& parent, Node& left, Node& right) {
    std::vector<Node> path{right};
    while (path.back().left != 0) {
        auto next = tree.Child(path.back(), 'L');
        if (!next) return false;
        path.push_back(*next);
    }
    Node& successor = path.back();
    std::optional<Node> successorRight;
    if (successor.right != 0 && !(successorRight = tree.Child(successor, 'R'))) return false;

    Node& above = path.size() == 1 ? target : path[path.size() - 2];
    char successorSide = successor.side;
    tree.SetChild(above, successorSide, successor.right);
    tree.Write(above);
    if (successorRight) {
        tree.Hang(*successorRight, above.number, successorSide);
        tree.Write(*successorRight);
    }
    Node moved = target;
    moved.number = successor.number;
    tree.Write(moved);
    tree.SetChild(parent, target.side, successor.number);
    tree.Write(parent);
    Node* children[] = {
        &left, path.size() == 1 ? (successorRight ? &*successorRight : nullptr) : &path.front()};
    for (Node* child : children) {
        if (child == nullptr) continue;
        tree.Hang(*child, successor.number, child->side);
        tree.Write(*child);
    }
    return true;
}

// Next (forward 'R') or previous (forward 'L') node in key order.
IndexFound Step(Context& ctx, RecordNumber record, char forward) {
    if (!UseKeyFile(ctx)) return {.status = IndexStatus::NoKeyFile};
    if (record < 1 || record > ctx.keys.format.HighestLink()) {
        return {.status = IndexStatus::OutOfRange};
    }
    KeyTree tree(ctx);
    if (!tree.Holds(record)) return {};  // not a node: nothing follows it
    auto node = tree.Read(record);
    if (!node) return {.status = tree.Status()};
    char back = forward == 'R' ? 'L' : 'R';
    bool up = node->Child(forward) == 0;
    char cameFrom = node->side;
    RecordNumber p = up ? node->parent : node->Child(forward);
    while (p != 0) {
        node = tree.Read(p);
        if (!node) return {.status = tree.Status()};
        if (up && cameFrom == back) break;
        if (!up && node->Child(back) == 0) break;
        cameFrom = node->side;
        p = up ? node->parent : node->Child(back);
    }
    return {.node = p};
}

}  // namespace

RecordNumber KeyFileFormat::HighestLink() const {
    RecordNumber highest = 1;
    for (int i = 0; i < linkWidth; ++i)
        highest *= 10;
    return highest - 1;
}

std::optional<KeyFileKind> KeyFileOf(int selector) {
    switch (selector) {
        case 1:
            return KeyFileKind{"HCONTACT.KEY", kContactFile, contact_record::kCallKey,
                               CompareType::Text};
        case 4:
            return KeyFileKind{"Hmcounty.KEY", kCountyFile, county_record::kKey, CompareType::Text};
        default:
            return std::nullopt;
    }
}

std::optional<RecordNumber> ReadLink(std::string_view keyRecord, KeyLink link,
                                     KeyFileFormat format) {
    // Read where it stands, blanks past the end of a record cut short: a walk of the whole index
    // reads every link, so no copy is made.
    const auto from = static_cast<std::size_t>(LinkPosition(link, format) - 1);
    const auto width = static_cast<std::size_t>(std::max(format.linkWidth, 0));
    const std::string_view field = keyRecord.substr(std::min(from, keyRecord.size()), width);
    auto blank = [](char c) { return c == ' ' || c == '\0'; };
    std::size_t at = 0;
    while (at < field.size() && blank(field[at]))
        ++at;
    RecordNumber value = 0;
    for (; at < field.size() && IsDigitChar(field[at]); ++at)
        value = value * 10 + (field[at] - '0');
    while (at < field.size() && blank(field[at]))
        ++at;
    if (at < field.size()) return std::nullopt;
    return value;
}

void SetLink(std::string& keyRecord, KeyLink link, RecordNumber value, KeyFileFormat format) {
    FitRecord(keyRecord, format);
    PutField(keyRecord, LinkPosition(link, format), format.linkWidth,
             DecimalText(value, format.linkWidth));
}

char ReadSide(std::string_view keyRecord, KeyFileFormat format) {
    std::size_t at = format.RecordLength() - 1;
    return at < keyRecord.size() ? keyRecord[at] : '\0';
}

void SetSide(std::string& keyRecord, char side, KeyFileFormat format) {
    FitRecord(keyRecord, format);
    keyRecord[format.RecordLength() - 1] = side;
}

void OpenKeyFile(Context& ctx) {
    KeyWork& work = ctx.keys;
    int selector = ctx.st.keyFileSelector;
    auto kind = KeyFileOf(selector);
    if (!kind) {
        CloseFile(ctx, kKeyFile);
        work.selector = 0;
        work.fileName.clear();
        return;
    }
    work.dataFile = kind->dataFile;
    work.key = kind->key;
    work.compareType = kind->compareType;
    std::string fileName = ctx.st.dataPath + std::string(kind->name);
    if (work.selector == selector && work.fileName == fileName && IsFileOpen(ctx, kKeyFile)) {
        SyncFile(ctx, kKeyFile);
        return;
    }
    OpenRecordFile(ctx, kKeyFile, kind->name, work.format.RecordLength(),
                   work.format.HighestLink());
    work.selector = selector;
    work.fileName = fileName;
}

IndexFound IndexSearch(Context& ctx, std::string_view key, int dataFile) {
    if (key.empty()) return {};
    if (!UseKeyFile(ctx)) return {.status = IndexStatus::NoKeyFile};
    KeyTree tree(ctx);
    auto header = tree.Read(1);
    if (!header) return {.status = tree.Status()};
    IndexFound result;
    RecordNumber p = header->right;
    result.lastVisited = p;
    while (p != 0) {
        auto node = tree.Read(p);
        if (!node) {
            result.status = tree.Status();
            return result;
        }
        result.lastVisited = p;
        ReadRecord(ctx, dataFile, p);
        std::string stored = FieldText(RecordBuffer(ctx, dataFile), ctx.keys.key);
        int order = std::string_view(stored).substr(0, key.size()).compare(key);
        if (order == 0) {
            result.node = p;
            return result;
        }
        p = order > 0 ? node->left : node->right;
    }
    return result;
}

IndexFound IndexNext(Context& ctx, RecordNumber record) {
    return Step(ctx, record, 'R');
}

IndexFound IndexPrevious(Context& ctx, RecordNumber record) {
    return Step(ctx, record, 'L');
}

IndexStatus IndexInsert(Context& ctx, std::string_view key, RecordNumber record) {
    if (!UseKeyFile(ctx)) return IndexStatus::NoKeyFile;
    if (!Linkable(ctx, record)) return IndexStatus::OutOfRange;
    const RecordNumber n = record;
    const int dataFile = ctx.keys.dataFile;
    std::string padded = PadKey(key, ctx.keys.key.length);
    KeyTree tree(ctx);
    if (tree.IsLinked(n)) return IndexStatus::Damaged;
    auto header = tree.Read(1);
    if (!header) return tree.Status();
    std::optional<Node> p = header->right == 0 ? header : tree.Child(*header, 'R');
    char side = 'R';
    for (;;) {
        if (!p) return tree.Status();
        ReadRecord(ctx, dataFile, p->number);
        side = IndexCompare(ctx, padded, RecordBuffer(ctx, dataFile)) >= 0 ? 'R' : 'L';
        if (p->Child(side) == 0) break;
        p = tree.Child(*p, side);
    }
    // The new node first, so that an interrupted insert leaves it unreachable, not half-linked.
    tree.Write(tree.Fresh(n, p->number, side));
    tree.SetChild(*p, side, n);
    tree.Write(*p);
    SyncFile(ctx, kKeyFile);
    return IndexStatus::Ok;
}

IndexStatus IndexDelete(Context& ctx, RecordNumber record) {
    if (!UseKeyFile(ctx)) return IndexStatus::NoKeyFile;
    if (!Linkable(ctx, record)) return IndexStatus::OutOfRange;
    const RecordNumber n = record;
    KeyTree tree(ctx);
    // Every link the unlinking touches is read and checked before anything is written.
    auto target = tree.Read(n);
    if (!target) return tree.Status();
    auto parent = tree.Read(target->parent);
    if (!parent) return tree.Status();
    if (parent->Child(target->side) != n) return IndexStatus::Damaged;
    std::optional<Node> left;
    std::optional<Node> right;
    if (target->left != 0 && !(left = tree.Child(*target, 'L'))) return tree.Status();
    if (target->right != 0 && !(right = tree.Child(*target, 'R'))) return tree.Status();
    if (left && right) {
        if (!ReplaceBySuccessor(tree, *target, *parent, *left, *right)) return tree.Status();
    } else {
        SpliceOut(tree, *target, *parent, left ? left : right);
    }
    SyncFile(ctx, kKeyFile);
    return IndexStatus::Ok;
}

int IndexCompare(const Context& ctx, std::string_view key, std::string_view record) {
    const KeyWork& work = ctx.keys;
    std::string stored = FieldText(record, work.key);
    switch (work.compareType) {
        case CompareType::Integer:
            return Order(DecodeInteger16(key), DecodeInteger16(stored));
        case CompareType::Single:
            return Order(DecodeMbfSingle(key), DecodeMbfSingle(stored));
        case CompareType::Double:
            return Order(DecodeMbfDouble(key), DecodeMbfDouble(stored));
        default:
            return Order(key.compare(stored), 0);
    }
}

std::string TrimKey(std::string_view key) {
    std::size_t end = key.find_last_not_of(' ');
    if (end == std::string_view::npos) return key.empty() ? std::string() : std::string(" ");
    return std::string(key.substr(0, end + 1));
}

std::string PadKey(std::string_view key, int length) {
    std::string padded(key.substr(0, static_cast<std::size_t>(std::max(length, 0))));
    padded.resize(static_cast<std::size_t>(std::max(length, 0)), ' ');
    return padded;
}

}  // namespace kestrel
