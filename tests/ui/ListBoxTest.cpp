// List box: entries and entry 0, selection with scrolling and its notifications, the mouse
// (clicks, dragging past the ends, double click), the keys, the letter jump and the scroll bar.
#include "tests/ui/ToolkitTestSupport.h"
#include "ui/ListBox.h"
#include "ui/ScrollBar.h"

namespace {

// Puts the text for an empty list at entry 0 and the real items from 1 on, so item numbers match
// the vector's indexes.
std::unique_ptr<ListItems> Items(std::initializer_list<const char*> names, const char* empty = "No files") {
    auto items = std::make_unique<ListItems>();
    items->push_back(empty);
    for (const char* n : names) items->push_back(n);
    return items;
}

// Item i reads "item" and its number, and the count to pass along is n, without entry 0.
std::unique_ptr<ListItems> Numbered(int n) {
    auto items = std::make_unique<ListItems>();
    items->push_back("No files");
    for (int i = 1; i <= n; ++i) items->push_back("item" + std::to_string(i));
    return items;
}

// The tests scroll, click and type on one list and read its notifications from the root's log.
class ListBoxTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        root = std::make_unique<CommandLog>(R(0, 0, 639, 479));
        SetRoot(root.get());
    }
    // A list at (100, 100) 110 x 117: 7 rows fit.
    ListBox* Add(std::unique_ptr<ListItems> items, int count) {
        // The count is passed apart from the entries and leaves out entry 0, so two names give a
        // vector of three and a count of 2.
        list = Insert(*root, std::make_unique<ListBox>(100, 100, 110, 117, std::move(items), count));
        DrawView(list);
        return list;
    }
    static std::string At(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
    // The screen row of item i while the list shows top first.
    int RowY(int i) const { return list->bounds.y1 + (i - list->top) * 16 + 4 + 8; }
    int Count(uint16_t command) const {
        return static_cast<int>(std::count(root->commands.begin(), root->commands.end(), command));
    }

    std::unique_ptr<CommandLog> root;
    ListBox* list = nullptr;
};

TEST_F(ListBoxTest, ConstructionClearsEntryZeroAndStartsAtItemOne) {
    Add(Items({"a", "b"}), 2);
    EXPECT_EQ(list->Entry(0), "");
    EXPECT_EQ(list->selected, 1);
    EXPECT_EQ(list->top, 1);
    // Item 1 is selected from the start, but nothing has been announced yet; this flag keeps the
    // two apart.
    EXPECT_FALSE(list->selectedOnce);
    EXPECT_EQ(list->visibleRows, 7);
}

TEST_F(ListBoxTest, NullItemsGiveEmptyEntries) {
    list = Insert(*root, std::make_unique<ListBox>(100, 100, 110, 117, std::unique_ptr<ListItems>(), 3));
    // The count is kept even though no entries were given, so reading item 3 has to yield an empty
    // text and not run past the end.
    EXPECT_EQ(list->count, 3);
    EXPECT_EQ(list->Entry(3), "");
}

TEST_F(ListBoxTest, EmptyListShowsEntryZeroOnlyAfterAReloadAndIgnoresMouseAndKeys) {
    Add(Items({}), 0);
    // Counts text-coloured pixels in the first row, enough to tell a written row from a blank one.
    auto ink = [&] {
        int n = 0;
        for (int y = 104; y < 120; ++y)
            for (int x = 104; x < 170; ++x) n += Pixel(x, y) == 1;
        return n;
    };
    EXPECT_EQ(ink(), 0) << "entry 0 was cleared on construction";
    // Only the constructor clears entry 0; a reload keeps it, and the text then appears.
    list->Reload(Items({}, "No files"), 0);
    EXPECT_GT(ink(), 20) << "\"No files\" after a reload";
    SelectView(list);
    Play("click " + At(150, 110) + "\nkey down\nkey enter\n");
    EXPECT_TRUE(root->commands.empty());
}

TEST_F(ListBoxTest, SelectScrollsAndNotifies) {
    // With 7 rows, selecting below the view makes the item the last row: 8 gives top 8 - 7 + 1 = 2
    // and 20 gives 14. Selecting above makes it the top row, so 13 gives 13. Numbers outside 1 to
    // 20 are held to that range, so 99 means 20 and 0 means 1.
    struct Case {
        int select;
        int selected, top;
        bool scrolled;
        bool moved = true;
    } cases[] = {
        {3, 3, 1, false},           {7, 7, 1, false},    {8, 8, 2, true},    {20, 20, 14, true},
        {99, 20, 14, false, false}, {14, 14, 14, false}, {13, 13, 13, true}, {0, 1, 1, true},
    };
    Add(Numbered(20), 20);
    // The cases share one list and build on each other: 99 moves nothing only because 20 is
    // already selected, and 14 needs no scroll because the view shows 14 to 20. Reordering them
    // changes the expected values.
    for (const Case& c : cases) {
        root->commands.clear();
        list->Select(c.select);
        EXPECT_EQ(list->selected, c.selected) << c.select;
        EXPECT_EQ(list->top, c.top) << c.select;
        EXPECT_EQ(Count(cmListScrolled), c.scrolled ? 1 : 0) << c.select;
        EXPECT_EQ(Count(cmListMoved), c.moved ? 1 : 0) << c.select;
    }
    root->commands.clear();
    list->Select(1);
    EXPECT_TRUE(root->commands.empty()) << "selecting the selected item again does nothing";
}

TEST_F(ListBoxTest, FirstSelectOfTheStartItemCountsAsAChange) {
    Add(Numbered(5), 5);
    // Item 1 is already selected, yet the first call notifies, so an owner hears of the start item
    // once.
    list->Select(1);
    EXPECT_EQ(Count(cmListMoved), 1);
    EXPECT_TRUE(list->selectedOnce);
}

TEST_F(ListBoxTest, ClickOnTheThirdRowOfAListScrolledToItemTwelveSelectsFourteen) {
    Add(Numbered(30), 30);
    list->Select(18);  // top = 12
    ASSERT_EQ(list->top, 12);
    // The click lands 5 pixels into the third row, and 12 + 2 = 14.
    Play("click " + At(150, list->bounds.y1 + 4 + 2 * 16 + 5) + "\n");
    EXPECT_EQ(list->selected, 14);
}

TEST_F(ListBoxTest, DraggingBelowTheListScrollsIt) {
    Add(Numbered(30), 30);
    Play("drag " + At(150, 110) + " " + At(150, 260) + " 4\nwait 30\n");
    EXPECT_GT(list->top, 1);
    // The selection follows the drag along the lower end of the view, so it sits on the last
    // visible row or past it.
    EXPECT_GE(list->selected, list->top + list->visibleRows - 1);
}

TEST_F(ListBoxTest, DoubleClickAndEnterChooseAndKeysMove) {
    Add(Numbered(30), 30);
    Play("doubleclick " + At(150, RowY(2)) + "\n");
    EXPECT_EQ(list->selected, 2);
    EXPECT_EQ(Count(cmListChosen), 1);
    SelectView(list);
    Play("key down\nkey down\n");
    EXPECT_EQ(list->selected, 4);
    Play("key up\n");
    EXPECT_EQ(list->selected, 3);
    Play("key pgdn\n");
    // Page Down goes to the last item, not one page on from 3; Page Up likewise goes to the first.
    EXPECT_EQ(list->selected, 30);
    Play("key pgup\n");
    EXPECT_EQ(list->selected, 1);
    Play("key enter\n");
    // One from the double click and one from Enter; moving with the keys chooses nothing.
    EXPECT_EQ(Count(cmListChosen), 2);
}

TEST_F(ListBoxTest, LetterJumpIsCaseSensitiveAndAlwaysConsumed) {
    Add(Items({"Alpha", "Mike", "Mona", "zulu"}), 4);
    SelectView(list);
    Play("key M\n");
    // Two items begin with M, and the first of them wins.
    EXPECT_EQ(list->selected, 2);
    Play("key z\n");
    EXPECT_EQ(list->selected, 4);
    root->commands.clear();
    Play("key m\n");
    EXPECT_EQ(list->selected, 4) << "no item begins with a lower-case m";
    EXPECT_TRUE(root->commands.empty());
}

TEST_F(ListBoxTest, LetterMatchingEntryZeroSelectsItemOne) {
    auto items = Items({"b", "c"});
    list = Insert(*root, std::make_unique<ListBox>(100, 100, 110, 117, std::move(items), 2));
    // The constructor has cleared entry 0, so the list is loaded again to give it a text that
    // begins with N.
    list->Reload(Items({"b", "c"}, "No files"), 2);
    list->Select(2);
    SelectView(list);
    Play("key N\n");
    // Entry 0 matches but is no item, so the selection ends on item 1.
    EXPECT_EQ(list->selected, 1);
}

TEST_F(ListBoxTest, SelectedRowIsHighlightedOnlyWithTheFocus) {
    Add(Numbered(5), 5);
    // This is y = 118, low in the first row, which covers 104 to 119. Together with a column near
    // the right edge it avoids the text and reads only background.
    const int y = list->bounds.y1 + 4 + 14;  // a row of the first item's background
    EXPECT_EQ(Pixel(list->bounds.x2 - 5, y), 5);
    SelectView(list);
    EXPECT_EQ(Pixel(list->bounds.x2 - 5, y), 2);
    list->Select(2);
    EXPECT_EQ(Pixel(list->bounds.x2 - 5, y), 5) << "the old row is cleared";
    EXPECT_EQ(Pixel(list->bounds.x2 - 5, y + 16), 2);
}

TEST_F(ListBoxTest, LongNamesAreKeptWholeAndCutOnlyOnTheScreen) {
    const std::string longName(120, 'W');
    Add(Items({longName.c_str()}), 1);
    // The stored entry must stay whole, as only the drawing is cut to the width.
    EXPECT_EQ(list->Entry(1), longName);
    for (int y = list->bounds.y1; y <= list->bounds.y2; ++y) {
        EXPECT_NE(Pixel(list->bounds.x2 + 1, y), 4) << "nothing drawn right of the list";
    }
}

TEST_F(ListBoxTest, ScrollBarValueSetsTheTop) {
    Add(Numbered(30), 30);
    auto* bar = Insert(*root, std::make_unique<ScrollBar>(215, 100, 15, 117, 1, 24, 1, false));
    // The range ends at 24 because that is the last useful top: 30 - 7 + 1.
    bar->track->SetValue(9);
    // The notification is built by hand and given straight to the list, so the test does not
    // depend on how views pass commands on. The info field names the track whose value the list
    // has to take.
    Event e;
    e.what = evCommand;
    e.command = cmValueChanged;
    e.info = bar->track;
    list->HandleEvent(e);
    EXPECT_EQ(list->top, 9);
    EXPECT_EQ(list->selected, 1) << "scrolling does not select";
}

}  // namespace
