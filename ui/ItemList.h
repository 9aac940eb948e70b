// The generic singly linked list of the toolkit. Every node begins with the link to the next
// node; the rest of a node is the caller's payload (a type derived from ItemNode). The list owns
// its nodes: Remove frees the node it unlinks, Done frees them all, and so does the destructor.
#pragma once

#include <cstdint>
#include <memory>

struct ItemNode {
    virtual ~ItemNode() = default;
    std::unique_ptr<ItemNode> next;  // null at the end of the list
};

// The commonest node: one 16-bit value.
struct WordNode : ItemNode {
    uint16_t value = 0;
};

// A word node holding value, not yet linked.
std::unique_ptr<WordNode> NewWordNode(uint16_t value);

class ItemList {
  public:
    ItemList() = default;
    explicit ItemList(uint16_t itemSize) { Init(itemSize); }
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;
    // Destroying the list is Done with the release flag set: every node is freed.
    virtual ~ItemList();

    // An empty list whose nodes are itemSize bytes (kept for the record; the node types know
    // their own size). Any nodes still held are freed first.
    void Init(uint16_t itemSize);
    // Links node at the end: node.next := null, head or tail.next := node, tail := node.
    void Append(std::unique_ptr<ItemNode> node);
    // The node whose next is the given node, or null (also for the head and for strangers).
    ItemNode* FindPredecessor(const ItemNode* node) const;
    // Unlinks node, moves tail back when node was the tail, frees node. A node that is not in
    // the list is left alone.
    void Remove(ItemNode* node);
    // Frees every node: count 0, head and tail null. The list can be reused afterwards.
    void Done();

    uint16_t count = 0;
    uint16_t itemSize = 0;
    ItemNode* head() const { return head_.get(); }
    ItemNode* tail() const { return tail_; }

  private:
    std::unique_ptr<ItemNode> head_;
    ItemNode* tail_ = nullptr;
};
