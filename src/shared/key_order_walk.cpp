#include "shared/key_order_walk.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "shared/context.hpp"
#include "shared/data_files.hpp"

namespace kestrel {

namespace {

constexpr std::uint32_t kMet = UINT32_MAX;  // the place of a node met, not yet put in order

// A link as the walk keeps it; one beyond every record a key file can hold stays beyond it.
std::uint32_t Narrowed(RecordNumber link) {
    return static_cast<std::uint32_t>(std::min<RecordNumber>(link, UINT32_MAX));
}

}  // namespace

KeyOrderWalk::KeyOrderWalk(Context& ctx) {
    if (ctx.keys.selector == 0 || !IsFileOpen(ctx, kKeyFile)) OpenKeyFile(ctx);
    if (ctx.keys.selector == 0) {
        fileStatus_ = IndexStatus::NoKeyFile;
        return;
    }
    if (!ctx.keys.formKnown) {
        fileStatus_ = IndexStatus::Damaged;
        return;
    }
    LoadLinks(ctx);
    sound_ = CheckTree();
    if (!sound_) byLevel_ = {};
}

void KeyOrderWalk::LoadLinks(Context& ctx) {
    const KeyFileFormat format = ctx.keys.format;
    const std::size_t length = format.RecordLength();
    records_ = std::min(static_cast<RecordNumber>(FileLength(ctx, kKeyFile) / length),
                        format.HighestLink());
    // Record 1, the header, is read even from an empty file: as NULs, an empty tree.
    const RecordNumber read = std::max<RecordNumber>(records_, 1);
    nodes_.resize(static_cast<std::size_t>(read) + 1);
    auto decode = [&](RecordNumber first, std::string_view block) {
        for (std::size_t at = 0; at < block.size(); at += length, ++first) {
            const std::string_view record = block.substr(at, length);
            // The wide header holds its mark where a node holds its left link: no left child.
            const bool marked = format.wide && first == 1;
            auto left =
                marked ? std::optional<RecordNumber>(0) : ReadLink(record, KeyLink::Left, format);
            auto right = ReadLink(record, KeyLink::Right, format);
            auto parent = ReadLink(record, KeyLink::Parent, format);
            Node& node = nodes_[static_cast<std::size_t>(first)];
            node.links = left && right && parent && (!marked || record.starts_with(kWideKeyMark));
            if (!node.links) continue;
            node.left = Narrowed(*left);
            node.right = Narrowed(*right);
            node.parent = Narrowed(*parent);
            node.side = ReadSide(record, format);
        }
        return true;
    };
    VisitRecordBlocks(ctx, kKeyFile, 1, read, decode);
}

bool KeyOrderWalk::CheckTree() {
    // The header has nothing before it: a step back from it finds none.
    const Node& header = nodes_[1];
    if (!header.links || header.left != 0 || header.parent != 0) return false;
    // The nodes level by level from the root, each after its parent: each is looked at once,
    // and the looks do not wait on one another as a walk down the links would.
    // Whether node n hangs on side of parent by its own links too, and was not met before.
    auto hangs = [&](std::uint32_t n, std::uint32_t parent, char side) {
        if (!Holds(n)) return false;
        Node& node = nodes_[n];
        if (!node.links || node.place != 0 || node.parent != parent || node.side != side)
            return false;
        node.place = kMet;
        byLevel_.push_back(n);
        return true;
    };
    if (header.right != 0 && !hangs(header.right, 1, 'R')) return false;
    for (std::size_t i = 0; i < byLevel_.size(); ++i) {
        const std::uint32_t n = byLevel_[i];
        const Node& node = nodes_[n];
        if (node.left != 0 && !hangs(node.left, n, 'L')) return false;
        if (node.right != 0 && !hangs(node.right, n, 'R')) return false;
    }
    return true;
}

void KeyOrderWalk::PutInOrder() const {
    if (!sound_ || !order_.empty() || byLevel_.empty()) return;
    // The size of each subtree, children before their parents.
    std::vector<std::uint32_t> size(nodes_.size());
    for (auto n = byLevel_.rbegin(); n != byLevel_.rend(); ++n) {
        const Node& node = nodes_[*n];
        size[*n] = 1 + size[node.left] + size[node.right];
    }
    // A node comes after the nodes of its left subtree; its subtree starts where its parent
    // puts it. The place where a subtree starts takes the place of its size, which only its
    // parent reads, and reads first.
    std::vector<std::uint32_t>& first = size;
    order_.resize(byLevel_.size());
    first[byLevel_.front()] = 0;
    for (const std::uint32_t n : byLevel_) {
        Node& node = nodes_[n];
        const std::uint32_t start = first[n];
        const std::uint32_t place = start + size[node.left];
        order_[place] = n;
        node.place = place + 1;
        if (node.left != 0) first[node.left] = start;
        if (node.right != 0) first[node.right] = place + 1;
    }
}

bool KeyOrderWalk::ReachesAnEnd(RecordNumber record, RecordNumber steps) const {
    if (!sound_ || static_cast<RecordNumber>(byLevel_.size()) > steps) return false;
    return record == 1 || (record > 1 && record <= records_ &&
                           nodes_[static_cast<std::size_t>(record)].place != 0);
}

std::uint32_t KeyOrderWalk::PlaceOf(RecordNumber record) const {
    if (!sound_ || record < 2 || record > records_) return 0;
    PutInOrder();
    // A walk asks for the step from the node it was given last: its place is known.
    if (last_ < order_.size() && order_[last_] == record)
        return static_cast<std::uint32_t>(last_) + 1;
    return nodes_[static_cast<std::size_t>(record)].place;
}

IndexFound KeyOrderWalk::Next(RecordNumber record) const {
    if (sound_ && record == 1) {
        PutInOrder();
        return Given(0);
    }
    if (const std::uint32_t place = PlaceOf(record); place != 0) return Given(place);
    return FollowLinks(record, 'R');
}

IndexFound KeyOrderWalk::Previous(RecordNumber record) const {
    if (sound_ && record == 1) return {};
    if (const std::uint32_t place = PlaceOf(record); place != 0)
        return place > 1 ? Given(place - 2) : IndexFound{.node = 1};
    return FollowLinks(record, 'L');
}

IndexFound KeyOrderWalk::Given(std::size_t place) const {
    if (place >= order_.size()) return {};
    last_ = place;
    return {.node = order_[place]};
}

IndexFound KeyOrderWalk::FollowLinks(RecordNumber record, char forward) const {
    if (fileStatus_ != IndexStatus::Ok) return {.status = fileStatus_};
    if (record < 1 || record > MostIndexedRecords()) return {.status = IndexStatus::OutOfRange};
    if (!Holds(record)) return {};  // not a node: nothing follows it
    // A step may read no more nodes than a step through a sound tree of this size can.
    RecordNumber budget = 2 * records_ + 4;
    auto read = [&](RecordNumber n) -> const Node* {
        if (--budget < 0 || !Holds(n)) return nullptr;
        const Node& node = nodes_[static_cast<std::size_t>(n)];
        return node.links ? &node : nullptr;
    };
    const IndexFound damaged{.status = IndexStatus::Damaged};
    const Node* node = read(record);
    if (node == nullptr) return damaged;
    const char back = forward == 'R' ? 'L' : 'R';
    const bool up = node->Child(forward) == 0;
    char cameFrom = node->side;
    RecordNumber p = up ? node->parent : node->Child(forward);
    while (p != 0) {
        node = read(p);
        if (node == nullptr) return damaged;
        if (up && cameFrom == back) break;
        if (!up && node->Child(back) == 0) break;
        cameFrom = node->side;
        p = up ? node->parent : node->Child(back);
    }
    return {.node = p};
}

}  // namespace kestrel
