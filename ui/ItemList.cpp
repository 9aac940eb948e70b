/*
 * Chains nodes through owning links, so moving a unique_ptr into or out of a link passes
 * ownership, while the raw tail pointer lets a node be appended without walking the list.
 */
#include "ui/ItemList.h"

std::unique_ptr<WordNode> NewWordNode(uint16_t value) {
    auto node = std::make_unique<WordNode>();
    node->value = value;
    return node;
}

ItemList::~ItemList() {
    Done();
}

void ItemList::Init(uint16_t size) {
    Done();
    itemSize = size;
}

void ItemList::Append(std::unique_ptr<ItemNode> node) {
    if (!node) return;
    // Frees any chain still hanging from the node, so that exactly one node joins and it really is
    // the tail.
    node->next.reset();
    ItemNode* raw = node.get();
    if (!head_) {
        head_ = std::move(node);
    } else {
        tail_->next = std::move(node);
    }
    tail_ = raw;
    ++count;
}

ItemNode* ItemList::FindPredecessor(const ItemNode* node) const {
    for (ItemNode* p = head_.get(); p != nullptr; p = p->next.get()) {
        if (p->next.get() == node && node != nullptr) return p;
    }
    return nullptr;
}

void ItemList::Remove(ItemNode* node) {
    if (node == nullptr || !head_) return;
    ItemNode* predecessor = nullptr;
    std::unique_ptr<ItemNode>* link = nullptr;
    if (head_.get() == node) {
        link = &head_;
    } else {
        predecessor = FindPredecessor(node);
        if (predecessor == nullptr) return;  // not one of ours
        link = &predecessor->next;
    }
    // Held here so that its next can still be read; the node dies on return.
    std::unique_ptr<ItemNode> unlinked = std::move(*link);
    *link = std::move(unlinked->next);
    // Removing the sole node leaves predecessor null, which empties tail_ too.
    if (tail_ == node) tail_ = predecessor;
    --count;
}

void ItemList::Done() {
    // Free node by node so a long list cannot recurse through the destructors.
    while (head_) head_ = std::move(head_->next);
    tail_ = nullptr;
    count = 0;
}
