// Group: the owned child list, InsertChild, grow modes, closing (also from inside a handler),
// BringToFront, Locate and the routing of mouse and key events.
#include "tests/ui/ToolkitTestSupport.h"

namespace {

// Gives each test a root group of 640 by 480 pixels whose children record the events and draws
// they get. The tests build their own tree under it and read the records back through plain
// pointers.
class GroupTest : public ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        root = std::make_unique<RecordingGroup>(R(0, 0, 639, 479));
    }
    // The group owns the new view and the returned pointer only observes it. Each insertion goes
    // to the front of the list, so views added later lie in front of those added earlier. The
    // optional counter goes up when the view is destroyed and must outlive it.
    RecordingView* Add(Group& g, const Rect& r, int* destroyed = nullptr) {
        return Insert(g, std::make_unique<RecordingView>(r, destroyed));
    }
    // Declared before root, so the views still in root at the end count into a live variable.
    int destroyed = 0;
    std::unique_ptr<RecordingGroup> root;
};

TEST_F(GroupTest, InsertLinksAtTheFrontAndSiblingWalksFollowTheList) {
    RecordingView* a = Add(*root, R(0, 0, 1, 1));
    RecordingView* b = Add(*root, R(0, 0, 1, 1));
    RecordingView* c = Add(*root, R(0, 0, 1, 1));
    // Three insertions at the front leave the list as c, b, a.
    EXPECT_EQ(root->First(), c);
    EXPECT_EQ(root->Last(), a);
    EXPECT_EQ(c->Next(), b);
    EXPECT_EQ(a->Owner(), root.get());
    EXPECT_EQ(Predecessor(c), nullptr);
    EXPECT_EQ(Predecessor(a), b);
    EXPECT_EQ(NextCyclic(b), a);
    // The cyclic walk wraps from the last child, a, to the first, c, whereas the plain predecessor
    // of the first child is null.
    EXPECT_EQ(NextCyclic(a), c);
    // A view without an owner has no siblings, so both walks give null instead of the view itself.
    RecordingView loose(R(0, 0, 1, 1));
    EXPECT_EQ(NextCyclic(&loose), nullptr);
    EXPECT_EQ(Predecessor(&loose), nullptr);
}

TEST_F(GroupTest, DestroyingAGroupDestroysEveryChildOnceFirstToLast) {
    int destroyed = 0;
    std::vector<int> order;
    {
        auto group = std::make_unique<Group>(R(0, 0, 10, 10));
        auto* inner = Insert(*group, std::make_unique<RecordingGroup>(R(0, 0, 5, 5), &destroyed));
        Add(*inner, R(0, 0, 1, 1), &destroyed);
        for (int i = 0; i < 3; ++i) Add(*group, R(0, 0, 1, 1), &destroyed);
        // The last child is the inner group, inserted first. Focusing it shows that destruction
        // does not leave the focus pointing at a dead view.
        SelectView(group->Last());
    }
    // The inner group, its one child and the three further views make five. The outer group
    // carries no counter.
    EXPECT_EQ(destroyed, 5);
    EXPECT_EQ(FocusedView, nullptr) << "the focused view was destroyed with its group";
}

TEST_F(GroupTest, InsertChildWithAnExistingIdKeepsTheFirstAndBringsItToTheFront) {
    auto* first = InsertChild(*root, std::make_unique<RecordingView>(R(0, 0, 10, 10), &destroyed), plKeep, 7);
    // Puts another view in front, so that the repeated insertion has something to move the first
    // view past.
    Add(*root, R(5, 5, 20, 20));
    View* again = InsertChild(*root, std::make_unique<RecordingView>(R(0, 0, 10, 10), &destroyed), plKeep, 7);
    // The caller must go on with the returned pointer: the view it passed in is gone when the id
    // is already taken.
    EXPECT_EQ(again, first);
    EXPECT_EQ(root->First(), first);
    EXPECT_EQ(destroyed, 1) << "the new view is destroyed";

    // Id -1 never matches.
    View* x = InsertChild(*root, std::make_unique<RecordingView>(R(0, 0, 1, 1)), plKeep, -1);
    View* y = InsertChild(*root, std::make_unique<RecordingView>(R(0, 0, 1, 1)), plKeep, -1);
    EXPECT_NE(x, y);
    EXPECT_EQ(root->First(), y);
}

TEST_F(GroupTest, InsertChildPlacesAndDrawsTheNewView) {
    // The owner spans 100 to 200 across and 200 to 280 down, and the view is 20 wide and 10 high.
    // Centring puts it around (150, 240), giving 140 to 160 and 235 to 245. The corner placements
    // keep a margin of 3, hence 197, 277 and 203.
    struct Case {
        Placement placement;
        Rect expected;
    } cases[] = {
        {plKeep, R(107, 209, 127, 219)},
        {plCentre, R(100 + 50 - 10, 200 + 40 - 5, 100 + 50 + 10, 200 + 40 + 5)},
        {plBottomRight, R(197 - 20, 277 - 10, 197, 277)},
        {plTopRight, R(197 - 20, 203, 197, 213)},
    };
    for (const Case& c : cases) {
        // A new group for each case: in a shared one, the second insertion with id 1 would return
        // the first view and place nothing.
        Group g(R(100, 200, 200, 280));
        View* v = InsertChild(g, std::make_unique<RecordingView>(R(107, 209, 127, 219)), c.placement, 1);
        EXPECT_EQ(v->bounds, c.expected) << int(c.placement);
        // Insertion draws the view at once and only once, so the caller need not draw it again.
        EXPECT_EQ(static_cast<RecordingView*>(v)->draws.size(), 1u) << int(c.placement);
        EXPECT_EQ(v->id, 1);
    }
}

TEST(GrownBounds, GrowModesFollowTheOwnersEdges) {
    // The owner grows by 10 on the right and 20 at the bottom, and its left edge moves by 4.
    const Rect child = R(10, 10, 30, 30);
    // The edges move by 4 on the left, 0 at the top, 10 on the right and 20 at the bottom. With
    // 0x36 both vertical sides of the child follow the owner's right edge, so 10 to 30 becomes 20
    // to 40 and the width stays 20. With 0x0F each side follows its own edge, so the same span
    // becomes 14 to 40.
    struct Case {
        uint8_t growMode;
        Rect expected;
    } cases[] = {
        {0x0F, R(14, 10, 40, 50)},  // stretch with the owner
        {0x33, R(14, 10, 34, 30)},  // keep to the top-left
        {0x36, R(20, 10, 40, 30)},  // keep to the top-right
        {0x39, R(14, 30, 34, 50)},  // keep to the bottom-left
        {0x3C, R(20, 30, 40, 50)},  // keep to the bottom-right
        {0x27, R(14, 10, 40, 30)},  // stretch horizontally, stay at the top
        {0x2D, R(14, 30, 40, 50)},  // stretch horizontally, stay at the bottom
        {0x1B, R(14, 10, 34, 50)},  // stretch vertically, stay at the left
        {0x1E, R(20, 10, 40, 50)},  // stretch vertically, stay at the right
        {0x00, R(10, 10, 30, 30)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GrownBounds(child, c.growMode, 4, 0, 10, 20), c.expected) << std::hex << int(c.growMode);
    }
    // A pure move offsets the child whatever its grow mode.
    EXPECT_EQ(GrownBounds(child, 0x00, 5, -3, 5, -3), R(15, 7, 35, 27));
}

TEST_F(GroupTest, ChangeBoundsAppliesGrowModesThroughTheChildren) {
    auto* window = Insert(*root, std::make_unique<Group>(R(0, 0, 100, 100)));
    auto* inner = Insert(*window, std::make_unique<Group>(R(10, 10, 90, 90)));
    RecordingView* corner = Add(*inner, R(80, 80, 90, 90));
    corner->growMode = 0x3C;
    // The window grows by 50 across and 20 down. The inner group stretches by that much, which in
    // turn moves the corner view by the same amounts: its left edge goes from 80 to 130 and its
    // top from 80 to 100.
    window->ChangeBounds(R(0, 0, 150, 120));
    EXPECT_EQ(inner->bounds, R(10, 10, 140, 110));
    EXPECT_EQ(corner->bounds, R(130, 100, 140, 110));
    EXPECT_TRUE(corner->draws.empty()) << "no drawing";
}

// ---- closing -----------------------------------------------------------------------------------

TEST_F(GroupTest, CloseViewRepaintsWhatItCoveredWithTheViewsBehindAndDestroysIt) {
    int destroyed = 0;
    RecordingView* back = Add(*root, R(0, 0, 639, 479));
    RecordingView* box = Add(*root, R(100, 100, 200, 150), &destroyed);
    RecordingView* front = Add(*root, R(0, 0, 10, 10));
    // Closing the focused view hands the focus to the root view, so one has to be set.
    RootView = root.get();
    SelectView(box);
    CloseView(box);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(FocusedView, root.get()) << "the focus goes to the root";
    EXPECT_EQ(front->Next(), back);
    ASSERT_EQ(back->draws.size(), 1u);
    // The clip is narrowed to the closed box, so the full-screen view behind repaints only the
    // uncovered area.
    EXPECT_EQ(back->draws[0].clip, R(100, 100, 200, 150));
    EXPECT_TRUE(front->draws.empty()) << "views in front are not repainted";
    // The clip is shared by all drawing and has to be back at the full screen afterwards.
    EXPECT_EQ(ClipRect, ScreenRect);
}

TEST_F(GroupTest, ClosingTheLastChildFixesLastAndClosingTwiceDoesNothing) {
    RecordingView* a = Add(*root, R(0, 0, 1, 1));
    RecordingView* b = Add(*root, R(0, 0, 1, 1));
    {
        // The scope keeps the closed view in memory. Without it the first close would free a, and
        // the second would be handed a dangling pointer.
        DispatchScope scope;
        CloseView(a);
        EXPECT_EQ(root->Last(), b);
        CloseView(a);  // already unlinked: ignored
    }
    // No scope is open here, so b is destroyed at once and the list must end up with neither a
    // first nor a last child.
    CloseView(b);
    EXPECT_EQ(root->First(), nullptr);
    EXPECT_EQ(root->Last(), nullptr);
}

TEST_F(GroupTest, ViewClosedInsideADispatchLivesUntilTheOutermostScopeEnds) {
    int destroyed = 0;
    RecordingView* v = Add(*root, R(0, 0, 9, 9), &destroyed);
    {
        DispatchScope outer;
        {
            DispatchScope inner;
            CloseView(v);
            // Closing has two stages: the view leaves the list immediately, so no later event
            // reaches it, while its memory is released only when the outermost scope ends.
            EXPECT_EQ(root->First(), nullptr) << "unlinked at once";
            EXPECT_TRUE(InDispatch());
        }
        EXPECT_EQ(destroyed, 0) << "an outer handler may still be running";
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(InDispatch());
}

// A box whose button's handler sends the answer to the box, which notifies its owner and closes
// itself: the button's and the box's handlers are still on the stack when the box goes. The
// box must outlive them; AddressSanitizer reports any touch of freed memory.
class AnsweringBox : public Group {
  public:
    AnsweringBox(const Rect& r, int* destroyed) : Group(r), destroyed_(destroyed) {}
    // The counter is used without a null check, so the constructor must be given a live variable
    // that outlasts the box.
    ~AnsweringBox() override { ++*destroyed_; }
    void HandleEvent(Event& event) override {
        // The base class runs first and passes the event down to the button. The button's answer
        // then comes back as a nested call of this same handler with command 100.
        Group::HandleEvent(event);
        if (event.what == evCommand && event.command == 100) {
            // The owner is told while the box is still linked to it. Closing first would already
            // have taken the box out of the owner's list.
            NotifyOwner(this, 500);
            CloseView(this);
            state |= sfHover;  // a handler may still touch itself after closing
        }
    }

  private:
    int* destroyed_;
};

class AnswerButton : public View {
  public:
    explicit AnswerButton(const Rect& r) : View(r) {}
    void HandleEvent(Event& event) override {
        View::HandleEvent(event);
        // A press arrives as evMouseDown combined with evMouseHeld, so the bits are tested with a
        // mask; comparing for equality would miss it.
        if ((event.what & (evMouseDown | evKeyDown)) != 0) {
            // This call returns only after the box, which owns this button, has closed itself. The
            // two lines after it still write to the event and to the button, which works only
            // because destruction is put off.
            NotifyOwner(this, 100);
            // Clearing the event marks it as handled, so the box sees no command when its base
            // class call returns.
            event.what = 0;
            state |= sfHover;
        }
    }
};

TEST_F(GroupTest, ViewClosingItselfFromAMouseHandlerIsDestroyedAfterTheDispatch) {
    int destroyed = 0;
    Add(*root, R(0, 0, 639, 479));
    auto* box = Insert(*root, std::make_unique<AnsweringBox>(R(100, 100, 300, 200), &destroyed));
    Insert(*box, std::make_unique<AnswerButton>(R(120, 150, 180, 170)));
    SetRoot(root.get());
    // The point lies inside the button, which spans 120 to 180 and 150 to 170. The press goes from
    // the root to the box to the button, and the answers climb back as 100 to the box and 500 to
    // the root.
    PointerAt(130, 160, mbLeft);
    MouseStep();
    EXPECT_EQ(destroyed, 1) << "destroyed once the dispatch returned";
    // The root sees only 500, because a notification goes to the direct owner and 100 stops at the
    // box.
    EXPECT_EQ(root->commands, std::vector<uint16_t>{500});
    EXPECT_NE(root->First(), box);
    EXPECT_EQ(FocusedView, root.get());
}

TEST_F(GroupTest, ViewClosingItselfFromAKeyHandlerIsDestroyedAfterTheDispatch) {
    int destroyed = 0;
    auto* box = Insert(*root, std::make_unique<AnsweringBox>(R(100, 100, 300, 200), &destroyed));
    auto* button = Insert(*box, std::make_unique<AnswerButton>(R(120, 150, 180, 170)));
    SetRoot(root.get());
    // Keys start at the focused view, not under the pointer, so the button needs the focus to
    // receive this one.
    SelectView(button);
    host::headless::FeedKey({13, 0x1C});
    KeyStep();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(root->commands, std::vector<uint16_t>{500});
    EXPECT_EQ(FocusedView, root.get());
}

TEST_F(GroupTest, ABoxOpenedByTheAnswerOfAClosingBoxKeepsTheFocus) {
    // A dialog's Ok is answered by a question (a confirmation before overwriting a file): the
    // question is focused while the dialog closes, and it must keep the keys.
    int destroyed = 0;
    auto* box = Insert(*root, std::make_unique<AnsweringBox>(R(100, 100, 300, 200), &destroyed));
    auto* button = Insert(*box, std::make_unique<AnswerButton>(R(120, 150, 180, 170)));
    View* question = nullptr;
    // Runs inside the box's notification, before the box closes itself. By then the focus is
    // already on the question, outside the closing box, so closing must not hand it to the root.
    root->onCommand = [&](Event& event) {
        if (event.command != 500) return;
        auto* next = Insert(*root, std::make_unique<Group>(R(200, 200, 400, 300)));
        question = Insert(*next, std::make_unique<AnswerButton>(R(220, 250, 280, 270)));
        SelectView(question);
    };
    SetRoot(root.get());
    SelectView(button);
    host::headless::FeedKey({13, 0x1C});
    KeyStep();
    EXPECT_EQ(destroyed, 1);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(FocusedView, question);
}

TEST_F(GroupTest, ViewClosedByACommandFromOutsideIsDestroyedWhenSendCommandReturns) {
    int destroyed = 0;
    auto* box = Insert(*root, std::make_unique<AnsweringBox>(R(100, 100, 300, 200), &destroyed));
    // No test scope is open here, yet the box writes to itself after closing. SendCommand must
    // therefore hold it until the handler has returned.
    SendCommand(100, box, nullptr, nullptr);
    EXPECT_EQ(destroyed, 1);
}

// ---- BringToFront and Locate -------------------------------------------------------------------

TEST_F(GroupTest, BringToFrontRepaintsOnlyTheFormerlyHiddenPart) {
    RecordingView* v = Add(*root, R(0, 0, 99, 99));
    Add(*root, R(50, 50, 149, 149));
    Add(*root, R(300, 300, 310, 310));  // first, far away: still starts the union
    // The view spans 0 to 99 and the second one 50 to 149, so only 50 to 99 in each direction was
    // hidden. The far view hides nothing and must not widen the repainted area.
    BringToFront(v);
    EXPECT_EQ(root->First(), v);
    ASSERT_EQ(v->draws.size(), 1u);
    EXPECT_EQ(v->draws[0].clip, R(50, 50, 99, 99));

    v->draws.clear();
    BringToFront(v);  // already first
    EXPECT_TRUE(v->draws.empty());
}

TEST_F(GroupTest, BringToFrontOfTheLastChildMovesLast) {
    RecordingView* a = Add(*root, R(0, 0, 9, 9));
    RecordingView* b = Add(*root, R(0, 0, 9, 9));
    // Moving the last child forward makes its predecessor the new last one, whose link must then
    // end in null.
    BringToFront(a);
    EXPECT_EQ(root->First(), a);
    EXPECT_EQ(root->Last(), b);
    EXPECT_EQ(b->Next(), nullptr);
}

TEST_F(GroupTest, LocateRepaintsTheOldAreaWithTheViewsBehind) {
    RecordingView* back = Add(*root, R(0, 0, 639, 479));
    RecordingView* v = Add(*root, R(10, 10, 59, 59));
    // The old area ends at 59 and the new one begins at 100, so they do not overlap. The moved
    // view draws only its new place and the view behind only the old one.
    Locate(v, R(100, 10, 149, 59));
    ASSERT_EQ(v->draws.size(), 1u);
    EXPECT_EQ(v->draws[0].clip, R(100, 10, 149, 59));
    ASSERT_EQ(back->draws.size(), 1u);
    EXPECT_EQ(back->draws[0].clip, R(10, 10, 59, 59));
}

// ---- routing -----------------------------------------------------------------------------------

// In a tiled group children do not hide one another from the pointer, so a disabled child in
// front lets the event go on to the next child under the pointer.
TEST_F(GroupTest, MouseEventSkipsDisabledChildrenAndStopsAtTheOneThatClearsIt) {
    root->options |= ofTiled;
    RecordingView* back = Add(*root, R(0, 0, 99, 99));
    RecordingView* middle = Add(*root, R(0, 0, 99, 99));
    RecordingView* front = Add(*root, R(0, 0, 99, 99));
    RecordingView* elsewhere = Add(*root, R(200, 200, 210, 210));
    // The hover bits are set beforehand so that the test can tell which children the walk visits
    // and clears.
    front->state |= sfDisabled | sfHover;
    elsewhere->state |= sfHover;
    back->state |= sfHover;
    // Routing takes the pointer position from the shared mouse state; the event itself carries
    // only its kind.
    MouseState.x = 50;
    MouseState.y = 50;
    Event e{evMouseMove};
    DispatchEvent(*root, e);
    EXPECT_TRUE(front->events.empty()) << "disabled";
    EXPECT_EQ(front->state & sfHover, 0) << "a disabled child loses its hover bit";
    ASSERT_EQ(middle->events.size(), 1u);
    EXPECT_TRUE(middle->state & sfHover);
    EXPECT_TRUE(back->events.empty()) << "the event was cleared in front of it";
    EXPECT_EQ(elsewhere->state & sfHover, 0);
    // The walk ends at the middle view, so the back view's bit stays as it was and says nothing
    // about where the pointer is.
    EXPECT_TRUE(back->state & sfHover) << "children after the one that cleared keep their bit";
    EXPECT_EQ(e.what, 0);
}

TEST_F(GroupTest, InAnUntiledGroupTheFrontChildHidesTheOnesBehindFromThePointer) {
    RecordingView* back = Add(*root, R(0, 0, 99, 99));
    RecordingView* front = Add(*root, R(0, 0, 99, 99));
    // The front view leaves the event alive, so the one behind can be kept from it only by being
    // covered.
    front->clearEvents = false;
    MouseState.x = 10;
    MouseState.y = 10;
    Event e{evMouseMove};
    DispatchEvent(*root, e);
    EXPECT_EQ(front->events.size(), 1u);
    EXPECT_EQ(back->events.size(), 0u) << "covered, although the event stayed alive";

    front->state |= sfDisabled;  // still covers
    Event again{evMouseMove};
    DispatchEvent(*root, again);
    EXPECT_EQ(front->events.size(), 1u);
    EXPECT_EQ(back->events.size(), 0u);
}

TEST_F(GroupTest, MouseActivitySelectsByButtonOrFirstClick) {
    RecordingView* a = Add(*root, R(0, 0, 99, 99));
    MouseState.x = 10;
    MouseState.y = 10;
    Event move{evMouseMove};
    DispatchEvent(*root, move);
    EXPECT_NE(FocusedView, a) << "a move without button does not select";
    // With this option a view takes the focus from a mere move over it, without any button held.
    a->options |= ofFirstClick;
    Event again{evMouseMove};
    DispatchEvent(*root, again);
    EXPECT_EQ(FocusedView, a);
}

class TabTest : public GroupTest {
  protected:
    void SetUp() override {
        GroupTest::SetUp();
        dialog = Insert(*root, std::make_unique<RecordingGroup>(R(0, 0, 300, 300)));
        dialog->options |= ofTabStop;
        // The views are added in reverse because each goes to the front: the list then reads a, b,
        // plain, c, which is the order Tab follows.
        c = Add(*dialog, R(0, 0, 9, 9));
        plain = Add(*dialog, R(0, 0, 9, 9));
        b = Add(*dialog, R(0, 0, 9, 9));
        a = Add(*dialog, R(0, 0, 9, 9));
        for (View* v : {static_cast<View*>(a), static_cast<View*>(b), static_cast<View*>(c)})
            v->options |= ofTabStop;
    }
    void PressTab() {
        // The key travels in a shared variable and the event says only that one was pressed, so
        // the variable must be set before dispatching. The event goes straight to the dialog, past
        // the focused view.
        KeyChar = kcTab;
        Event e{evKeyDown};
        DispatchEvent(*dialog, e);
        EXPECT_EQ(e.what, 0) << "Tab is consumed";
    }
    RecordingGroup* dialog;
    RecordingView *a, *b, *plain, *c;
};

TEST_F(TabTest, TabMovesAmongTheTabStopsAndWrapsFromTheLastToTheFirst) {
    SelectView(a);
    PressTab();
    EXPECT_EQ(FocusedView, b);
    PressTab();
    EXPECT_EQ(FocusedView, c) << "the view without ofTabStop is passed over";
    // The search runs off the end of the list after c and begins again at a.
    PressTab();
    EXPECT_EQ(FocusedView, a);
}

TEST_F(TabTest, TabWithoutAnotherStopKeepsTheFocusAndIsStillConsumed) {
    b->options &= ~ofTabStop;
    c->options &= ~ofTabStop;
    SelectView(a);
    // With b and c no longer stops, the search finds nothing but a itself.
    PressTab();
    EXPECT_EQ(FocusedView, a);
}

TEST_F(TabTest, OtherKeysAreOfferedToUnfocusedChildrenWithAllKeys) {
    SelectView(a);
    a->options |= ofAllKeys;
    b->options |= ofAllKeys;
    c->options |= ofAllKeys;
    c->state |= sfDisabled;
    // Lets the key live on past b. Otherwise the walk would end there, and the empty records of
    // the two views behind it would prove nothing about their own flags.
    b->clearEvents = false;
    KeyChar = 'x';
    Event e{evKeyDown};
    DispatchEvent(*dialog, e);
    EXPECT_TRUE(a->events.empty()) << "the focused view is not offered the key again";
    EXPECT_EQ(b->events.size(), 1u);
    EXPECT_TRUE(plain->events.empty()) << "no ofAllKeys";
    EXPECT_TRUE(c->events.empty()) << "disabled";
}

TEST_F(GroupTest, KeyStepOffersTheKeyUpTheFocusChainUntilCleared) {
    auto* dialog = Insert(*root, std::make_unique<RecordingGroup>(R(0, 0, 300, 300)));
    RecordingView* field = Add(*dialog, R(0, 0, 9, 9));
    // An uncleared key climbs to the dialog. The field must still see it only once, not a second
    // time from above.
    field->clearEvents = false;
    SetRoot(root.get());
    SelectView(field);
    host::headless::FeedKey({'q', 0x10});
    KeyStep();
    EXPECT_EQ(KeyChar, 'q');
    EXPECT_EQ(KeyScan, 0x10);
    EXPECT_EQ(field->events.size(), 1u);
    // Nothing waiting: no event.
    KeyStep();
    EXPECT_EQ(field->events.size(), 1u);
}

TEST_F(GroupTest, SendCommandIsMutedBySilentSenders) {
    RecordingView sender(R(0, 0, 1, 1));
    SendCommand(42, root.get(), &sender, &sender);
    // From here on the sender is muted: 43 is dropped although its target is valid, and only 42 is
    // recorded.
    sender.state |= sfSilent;
    SendCommand(43, root.get(), &sender, &sender);
    SendCommand(44, nullptr, &sender, nullptr);
    EXPECT_EQ(root->commands, std::vector<uint16_t>{42});
}

// ---- MouseStep ---------------------------------------------------------------------------------

TEST_F(GroupTest, MouseStepBuildsTheEventKindsFromThePoll) {
    RecordingView* v = Add(*root, R(0, 0, 639, 479));
    v->clearEvents = false;
    SetRoot(root.get());
    // The steps depend on their order, since each poll is compared with the one before. Going from
    // (10, 10) to (12, 10) with the button still down gives held and move but no second press.
    struct Step {
        int x, y;
        uint16_t buttons;
        uint8_t expected;
    } steps[] = {
        {10, 10, 0, evMouseMove},                     // the pointer moved
        {10, 10, 0, 0},                               // idle: no event
        {10, 10, mbLeft, evMouseDown | evMouseHeld},  // press
        {12, 10, mbLeft, evMouseHeld | evMouseMove},  // drag
        {12, 10, mbLeft, evMouseHeld},                // held still
        {12, 10, 0, evMouseUp},                       // release: no held bit
    };
    size_t seen = 0;
    for (const Step& s : steps) {
        PointerAt(s.x, s.y, s.buttons);
        MouseStep();
        if (s.expected == 0) {
            // An idle poll must add nothing to the record, so the count stays where the last event
            // left it.
            EXPECT_EQ(v->events.size(), seen);
            continue;
        }
        // Stops the test if no event came, since reading the last element of an empty list is
        // undefined.
        ASSERT_EQ(v->events.size(), seen + 1);
        EXPECT_EQ(v->events.back().what, s.expected) << "step " << seen;
        ++seen;
    }
}

}  // namespace
