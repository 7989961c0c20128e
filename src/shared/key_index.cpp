#include "shared/key_index.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

#include "platform/number_text.hpp"
#include "shared/balanced_tree.hpp"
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

std::size_t SidePosition(KeyFileFormat format) {
    return 3 * static_cast<std::size_t>(format.linkWidth);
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
    int balance = 0;  // of the wide form: right subtree's levels less the left one's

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
          budget_(2 * records_ + 64) {}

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
        // The wide header holds its mark where a node holds its left link: it has no left child.
        const bool marked = format_.wide && n == 1;
        if (marked && !node.bytes.starts_with(kWideKeyMark)) return std::nullopt;
        auto left =
            marked ? std::optional<RecordNumber>(0) : ReadLink(node.bytes, KeyLink::Left, format_);
        auto right = ReadLink(node.bytes, KeyLink::Right, format_);
        auto parent = ReadLink(node.bytes, KeyLink::Parent, format_);
        if (!left || !right || !parent) return std::nullopt;
        node.left = *left;
        node.right = *right;
        node.parent = *parent;
        node.side = ReadSide(node.bytes, format_);
        if (format_.wide && !marked) {
            switch (node.bytes.back()) {
                case kRightTaller:
                    node.balance = 1;
                    break;
                case kLeftTaller:
                    node.balance = -1;
                    break;
                case kEven:
                case '\0':
                    break;
                default:
                    return std::nullopt;
            }
        }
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

// The key file of the key-file selector, opened when no key file is open: Ok, NoKeyFile when the
// selector names none, Damaged when the file holds neither form.
IndexStatus UseKeyFile(Context& ctx) {
    if (ctx.keys.selector == 0 || !IsFileOpen(ctx, kKeyFile)) OpenKeyFile(ctx);
    if (ctx.keys.selector == 0) return IndexStatus::NoKeyFile;
    return ctx.keys.formKnown ? IndexStatus::Ok : IndexStatus::Damaged;
}

// Whether record is a node number that the links of some form can hold.
bool Linkable(RecordNumber record) {
    return record >= 2 && record <= MostIndexedRecords();
}

// The nodes of the subtree on side of from, in key order, appended to order; false when a link
// on the way is damaged.
bool InKeyOrder(KeyTree& tree, const Node& from, char side, std::vector<int>& order) {
    std::vector<Node> above;
    std::optional<Node> node;
    if (from.Child(side) != 0 && !(node = tree.Child(from, side))) return false;
    while (node || !above.empty()) {
        while (node) {
            above.push_back(std::move(*node));
            node.reset();
            const Node& top = above.back();
            if (top.left != 0 && !(node = tree.Child(top, 'L'))) return false;
        }
        const Node top = std::move(above.back());
        above.pop_back();
        order.push_back(static_cast<int>(top.number));
        if (top.right != 0 && !(node = tree.Child(top, 'R'))) return false;
    }
    return true;
}

// The form of the key file open as file 11: that of the records an operation holds for it once
// it changed its form, else as its first bytes and length tell.
std::optional<KeyFileFormat> FormOfOpenKeyFile(Context& ctx) {
    if (ctx.files.held) {
        auto it = ctx.files.held->find(FilePath(ctx, kKeyFile));
        if (it != ctx.files.held->end() &&
            it->second.RecordLength() == kWideKeyFileFormat.RecordLength()) {
            return kWideKeyFileFormat;
        }
    }
    std::string head;
    ReadRecords(ctx, kKeyFile, 1, 2, head);
    return KeyFileFormOf(head, FileLength(ctx, kKeyFile));
}

void OpenInForm(Context& ctx, std::string_view name, KeyFileFormat format) {
    OpenRecordFile(ctx, kKeyFile, name, format.RecordLength(),
                   static_cast<std::uint64_t>(format.HighestLink()));
    ctx.keys.format = format;
}

char OtherSide(char side) {
    return side == 'L' ? 'R' : 'L';
}

int SideSign(char side) {
    return side == 'R' ? 1 : -1;
}

// The nodes one change of the wide form's tree touches, each read once and changed in memory;
// nothing is written before every node the change needs has been read and checked, so a damaged
// link found on the way leaves the key file as it was. The wide form keeps the tree balanced on
// every insert and delete: no node's subtrees differ by more than one level (an AVL tree), so a
// tree of n nodes is never deeper than 1.44 log2 n, whatever the order of the adds.
class BalancedEdit {
public:
    explicit BalancedEdit(KeyTree& tree) : tree_(tree) {}

    Node* Get(RecordNumber n) {
        if (auto it = nodes_.find(n); it != nodes_.end()) return &it->second;
        auto node = tree_.Read(n);
        return node ? &nodes_.emplace(n, std::move(*node)).first->second : nullptr;
    }

    // The child of parent on side, which must hang there by its own links too; nullptr when it
    // does not (or there is none, which the caller tells by the link).
    Node* Child(const Node& parent, char side) {
        Node* child = Get(parent.Child(side));
        if (child == nullptr || child->parent != parent.number || child->side != side) {
            tree_.MarkDamaged();
            return nullptr;
        }
        return child;
    }

    Node* Add(Node node) {
        return &nodes_.insert_or_assign(node.number, std::move(node)).first->second;
    }

    // child (or none) hung under parent on side.
    void Link(Node& parent, char side, Node* child) {
        tree_.SetChild(parent, side, child ? child->number : 0);
        if (child) tree_.Hang(*child, parent.number, side);
    }

    // Node x, two levels taller on one side, turned so that its subtree is balanced again; the
    // subtree's new top, or nullptr when a link on the way is damaged.
    Node* Rotate(Node& x) {
        const char heavy = x.balance > 0 ? 'R' : 'L';
        const char light = OtherSide(heavy);
        const int sign = SideSign(heavy);
        Node* y = Child(x, heavy);
        Node* above = y ? Get(x.parent) : nullptr;
        if (!above) return nullptr;
        const char place = x.side;
        if (y->balance == -sign) {
            Node* z = Child(*y, light);
            if (!z) return nullptr;
            Node* inner = nullptr;
            Node* outer = nullptr;
            if ((z->Child(light) != 0 && !(inner = Child(*z, light))) ||
                (z->Child(heavy) != 0 && !(outer = Child(*z, heavy)))) {
                return nullptr;
            }
            Link(*above, place, z);
            Link(x, heavy, inner);
            Link(*y, light, outer);
            Link(*z, light, &x);
            Link(*z, heavy, y);
            x.balance = z->balance == sign ? -sign : 0;
            y->balance = z->balance == -sign ? sign : 0;
            z->balance = 0;
            return z;
        }
        Node* inner = nullptr;
        if (y->Child(light) != 0 && !(inner = Child(*y, light))) return nullptr;
        Link(*above, place, y);
        Link(x, heavy, inner);
        Link(*y, light, &x);
        // Only a delete finds y even: the subtree then keeps its height.
        x.balance = y->balance == 0 ? sign : 0;
        y->balance = y->balance == 0 ? -sign : 0;
        return y;
    }

    // The subtree on side of node at has grown a level: balances mended up to where the growth
    // is taken in. False when a link on the way is damaged.
    bool Grown(RecordNumber at, char side) {
        while (at != 1) {
            Node* x = Get(at);
            if (!x) return false;
            x->balance += SideSign(side);
            if (x->balance == 0) return true;
            if (x->balance == 1 || x->balance == -1) {
                side = x->side;
                at = x->parent;
                continue;
            }
            return Rotate(*x) != nullptr;
        }
        return true;
    }

    // The subtree on side of node at has lost a level: balances mended up to where the loss is
    // taken in.
    bool Shrunk(RecordNumber at, char side) {
        while (at != 1) {
            Node* x = Get(at);
            if (!x) return false;
            x->balance -= SideSign(side);
            if (x->balance == 1 || x->balance == -1) return true;
            Node* top = x;
            if (x->balance != 0 && !(top = Rotate(*x))) return false;
            if (top->balance != 0) return true;
            side = top->side;
            at = top->parent;
        }
        return true;
    }

    // Every node changed written, the one numbered first first (an insert's new node, so that an
    // insert cut short leaves it unreachable).
    void Write(RecordNumber first) {
        auto write = [&](Node& node) {
            if (node.number != 1) {
                node.bytes.back() =
                    node.balance > 0 ? kRightTaller : (node.balance < 0 ? kLeftTaller : kEven);
            }
            tree_.Write(node);
        };
        if (auto it = nodes_.find(first); it != nodes_.end()) write(it->second);
        for (auto& [number, node] : nodes_) {
            if (number != first) write(node);
        }
    }

private:
    KeyTree& tree_;
    std::map<RecordNumber, Node> nodes_;
};

IndexStatus InsertBalanced(Context& ctx, KeyTree& tree, std::string_view key, RecordNumber n) {
    BalancedEdit edit(tree);
    Node* p = edit.Get(1);
    if (!p) return tree.Status();
    char side = 'R';
    // The wide header has no left child: every node hangs under its root.
    if (p->right != 0) {
        for (p = edit.Child(*p, 'R'); p; p = edit.Child(*p, side)) {
            ReadRecord(ctx, ctx.keys.dataFile, p->number);
            side = IndexCompare(ctx, key, RecordBuffer(ctx, ctx.keys.dataFile)) >= 0 ? 'R' : 'L';
            if (p->Child(side) == 0) break;
        }
        if (!p) return tree.Status();
    }
    Node* fresh = edit.Add(tree.Fresh(n, p->number, side));
    edit.Link(*p, side, fresh);
    if (!edit.Grown(p->number, side)) return tree.Status();
    edit.Write(n);
    return IndexStatus::Ok;
}

IndexStatus DeleteBalanced(KeyTree& tree, RecordNumber n) {
    BalancedEdit edit(tree);
    Node* target = edit.Get(n);
    Node* above = target ? edit.Get(target->parent) : nullptr;
    if (!above) return tree.Status();
    if (above->Child(target->side) != n) return IndexStatus::Damaged;
    Node* left = nullptr;
    Node* right = nullptr;
    if ((target->left != 0 && !(left = edit.Child(*target, 'L'))) ||
        (target->right != 0 && !(right = edit.Child(*target, 'R')))) {
        return tree.Status();
    }
    const char place = target->side;
    RecordNumber from = above->number;
    char shrunk = place;
    if (left && right) {
        // The successor, the leftmost node of the right subtree, takes the target's place.
        Node* successor = right;
        while (successor->left != 0) {
            if (!(successor = edit.Child(*successor, 'L'))) return tree.Status();
        }
        Node* successorRight = nullptr;
        if (successor->right != 0 && !(successorRight = edit.Child(*successor, 'R'))) {
            return tree.Status();
        }
        if (successor == right) {
            from = successor->number;
            shrunk = 'R';
        } else {
            Node* successorAbove = edit.Get(successor->parent);
            from = successorAbove->number;
            shrunk = 'L';
            edit.Link(*successorAbove, 'L', successorRight);
            edit.Link(*successor, 'R', right);
        }
        edit.Link(*successor, 'L', left);
        edit.Link(*above, place, successor);
        successor->balance = target->balance;
    } else {
        edit.Link(*above, place, left ? left : right);
    }
    if (!edit.Shrunk(from, shrunk)) return tree.Status();
    edit.Write(0);
    return IndexStatus::Ok;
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
    if (IndexStatus status = UseKeyFile(ctx); status != IndexStatus::Ok) return {.status = status};
    if (record < 1 || record > MostIndexedRecords()) return {.status = IndexStatus::OutOfRange};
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
    return mostRecords != 0 ? std::min(mostRecords, highest - 1) : highest - 1;
}

std::optional<KeyFileFormat> KeyFileFormOf(std::string_view head, std::uint64_t length) {
    if (!head.starts_with(kWideKeyMark)) return kKeyFileFormat;
    const std::uint64_t wide = kWideKeyFileFormat.RecordLength();
    if (length < wide || length % wide != 0) return std::nullopt;
    return kWideKeyFileFormat;
}

KeyFileFormat KeyFileFormFor(RecordNumber records) {
    return records <= kKeyFileFormat.HighestLink() ? kKeyFileFormat : kWideKeyFileFormat;
}

RecordNumber MostIndexedRecords() {
    return kWideKeyFileFormat.HighestLink();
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
    std::size_t at = SidePosition(format);
    return at < keyRecord.size() ? keyRecord[at] : '\0';
}

void SetSide(std::string& keyRecord, char side, KeyFileFormat format) {
    FitRecord(keyRecord, format);
    keyRecord[SidePosition(format)] = side;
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
    OpenInForm(ctx, kind->name, kKeyFileFormat);
    work.selector = selector;
    work.fileName = fileName;
    std::optional<KeyFileFormat> form = FormOfOpenKeyFile(ctx);
    work.formKnown = form.has_value();
    if (form && form->wide) OpenInForm(ctx, kind->name, *form);
}

void ChangeKeyFileForm(Context& ctx, KeyFileFormat format) {
    if (!ctx.files.held) throw std::logic_error("the key file changes its form in an operation");
    ctx.files.held->erase(FilePath(ctx, kKeyFile));
    OpenInForm(ctx, KeyFileOf(ctx.keys.selector)->name, format);
    ctx.keys.formKnown = true;
}

void ReopenKeyFile(Context& ctx) {
    CloseFile(ctx, kKeyFile);
    ctx.keys.selector = 0;
    OpenKeyFile(ctx);
}

std::optional<KeyHeader> ReadKeyHeader(Context& ctx) {
    if (UseKeyFile(ctx) != IndexStatus::Ok) return std::nullopt;
    KeyTree tree(ctx);
    auto header = tree.Read(1);
    if (!header) return std::nullopt;
    return KeyHeader{header->left, header->right, header->parent};
}

IndexStatus WidenKeyFile(Context& ctx) {
    if (IndexStatus status = UseKeyFile(ctx); status != IndexStatus::Ok) return status;
    if (ctx.keys.format.wide) return IndexStatus::Ok;
    KeyTree tree(ctx);
    auto header = tree.Read(1);
    if (!header) return tree.Status();
    // Nodes hung left of the header sort below it: first in key order, under the wide root.
    std::vector<int> order{1};
    if (!InKeyOrder(tree, *header, 'L', order) || !InKeyOrder(tree, *header, 'R', order)) {
        return tree.Status();
    }
    const std::uint64_t narrowRecords = FileLength(ctx, kKeyFile) / kKeyFileFormat.RecordLength();
    std::string wide;
    WriteBalancedTree(order, kWideKeyFileFormat, wide);
    // Every old byte is written over, so no narrow record is left behind the wide ones.
    const std::size_t length = kWideKeyFileFormat.RecordLength();
    wide.resize(std::max<std::size_t>(wide.size(), narrowRecords * length), '\0');
    ChangeKeyFileForm(ctx, kWideKeyFileFormat);
    for (std::size_t record = 1; record * length <= wide.size(); ++record) {
        RecordBuffer(ctx, kKeyFile).assign(wide, (record - 1) * length, length);
        WriteRecord(ctx, kKeyFile, static_cast<RecordNumber>(record));
    }
    return IndexStatus::Ok;
}

IndexFound IndexSearch(Context& ctx, std::string_view key, int dataFile) {
    if (key.empty()) return {};
    if (IndexStatus status = UseKeyFile(ctx); status != IndexStatus::Ok) return {.status = status};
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
    if (IndexStatus status = UseKeyFile(ctx); status != IndexStatus::Ok) return status;
    if (!Linkable(record)) return IndexStatus::OutOfRange;
    if (record > ctx.keys.format.HighestLink()) {
        if (!ctx.files.held) return IndexStatus::OutOfRange;
        if (IndexStatus status = WidenKeyFile(ctx); status != IndexStatus::Ok) return status;
    }
    const RecordNumber n = record;
    const int dataFile = ctx.keys.dataFile;
    std::string padded = PadKey(key, ctx.keys.key.length);
    KeyTree tree(ctx);
    if (tree.IsLinked(n)) return IndexStatus::Damaged;
    if (ctx.keys.format.wide) {
        const IndexStatus status = InsertBalanced(ctx, tree, padded, n);
        if (status == IndexStatus::Ok) SyncFile(ctx, kKeyFile);
        return status;
    }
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
    if (IndexStatus status = UseKeyFile(ctx); status != IndexStatus::Ok) return status;
    if (!Linkable(record)) return IndexStatus::OutOfRange;
    const RecordNumber n = record;
    KeyTree tree(ctx);
    if (ctx.keys.format.wide) {
        const IndexStatus status = DeleteBalanced(tree, n);
        if (status == IndexStatus::Ok) SyncFile(ctx, kKeyFile);
        return status;
    }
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
