/*
 * Checks a singly linked list that owns its nodes and is reached from both ends. The fixture
 * appends 10, 20 and 30 and keeps raw pointers to the nodes, so the tests can remove or look up a
 * node by its address. Values walks the links from the head, which tests the chain itself and not
 * just the count. Most attention goes to the tail, which has to follow every removal for the next
 * append to land in the right place.
 */
#include "ui/ItemList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint16_t> Values(const ItemList& list) {
    std::vector<uint16_t> out;
    for (ItemNode* n = list.head(); n != nullptr; n = n->next.get())
        out.push_back(static_cast<WordNode*>(n)->value);
    return out;
}

class ItemListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (uint16_t v : {10, 20, 30}) {
            auto node = NewWordNode(v);
            // The address is taken before the move, since node is empty afterwards.
            nodes.push_back(node.get());
            list.Append(std::move(node));
        }
    }
    ItemList list{sizeof(WordNode)};
    std::vector<ItemNode*> nodes;
};

}  // namespace

TEST_F(ItemListTest, AppendLinksAtTheEnd) {
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(list.itemSize, sizeof(WordNode));
    EXPECT_EQ(Values(list), (std::vector<uint16_t>{10, 20, 30}));
    EXPECT_EQ(list.tail(), nodes[2]);
    EXPECT_EQ(list.tail()->next, nullptr);
}

TEST_F(ItemListTest, FindPredecessor) {
    EXPECT_EQ(list.FindPredecessor(nodes[2]), nodes[1]);
    EXPECT_EQ(list.FindPredecessor(nodes[0]), nullptr);
    // Never linked into the list, so the search runs to the end and finds nothing. A null result
    // therefore means either the head or an unknown node.
    WordNode stranger;
    EXPECT_EQ(list.FindPredecessor(&stranger), nullptr);
}

TEST_F(ItemListTest, RemovingTheTailMakesItsPredecessorTheTail) {
    list.Remove(nodes[2]);
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(list.tail(), nodes[1]);
    auto node = NewWordNode(40);
    list.Append(std::move(node));
    // Had the tail still pointed at the removed node, 40 would be missing from the chain.
    EXPECT_EQ(Values(list), (std::vector<uint16_t>{10, 20, 40}));
}

TEST_F(ItemListTest, RemovingHeadAndMiddle) {
    list.Remove(nodes[1]);
    EXPECT_EQ(Values(list), (std::vector<uint16_t>{10, 30}));
    list.Remove(nodes[0]);
    EXPECT_EQ(Values(list), (std::vector<uint16_t>{30}));
    EXPECT_EQ(list.head(), list.tail());
}

TEST_F(ItemListTest, RemovingAStrangerChangesNothing) {
    WordNode stranger;
    list.Remove(&stranger);
    EXPECT_EQ(list.count, 3);
}

TEST(ItemList, RemovingTheOnlyNodeEmptiesTheList) {
    ItemList list(sizeof(WordNode));
    auto node = NewWordNode(7);
    ItemNode* raw = node.get();
    list.Append(std::move(node));
    list.Remove(raw);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.head(), nullptr);
    EXPECT_EQ(list.tail(), nullptr);
}

TEST_F(ItemListTest, DoneEmptiesForReuse) {
    list.Done();
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.head(), nullptr);
    EXPECT_EQ(list.tail(), nullptr);
    list.Append(NewWordNode(5));
    EXPECT_EQ(Values(list), (std::vector<uint16_t>{5}));
}
