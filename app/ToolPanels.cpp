// The common tool panel, the shape panels and the building of all twelve.
#include "app/ToolPanels.h"

#include <memory>

#include "app/AppState.h"
#include "app/CommandExecutor.h"
#include "gfx/DriverTable.h"
#include "gfx/Primitives.h"
#include "ui/Button.h"
#include "ui/PatternBox.h"
#include "ui/Spinner.h"

namespace {

// With every bit set, each pixel of a fill is painted. Draw puts this pattern back after its
// chequered fills.
constexpr uint8_t kSolidPattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr int kArrowWidth = 8;
constexpr int kLabelColour = 3;

// The spinners edit the settings in place; the settings are unsigned counts within the
// spinners' small positive ranges, and a signed view of an unsigned object is a valid alias.
int16_t* SignedView(uint16_t* setting) {
    // No copy is made: a write through the result changes the setting itself. The two views agree
    // only up to 32767; a stored 40000 would read as -25536, so the bound settings must stay in
    // the small ranges given to the spinners.
    return reinterpret_cast<int16_t*>(setting);
}

}  // namespace

// ---- the common panel ---------------------------------------------------------------------------

ToolPanel::ToolPanel(const Rect& bounds, std::string_view title, int menuBarShare)
    : Group(bounds), title(title.substr(0, kMaxTitle)), menuBarShare(menuBarShare) {
    // The flags are added to those the Group constructor has set, not put in their place.
    options |= ofTiled | ofAllKeys;
}

// A panel not yet inserted has no owner and counts as not in front. Since the last child inserted
// lies on top, a new panel is in front until another one is placed over it.
bool ToolPanel::InFront() const {
    return Owner() != nullptr && Owner()->First() == this;
}

// A hidden panel returns without touching the event. The caller cannot tell this from an event
// that was passed on, so an override that calls this first has to test InFront again itself.
void ToolPanel::HandleEvent(Event& event) {
    if (InFront()) Group::HandleEvent(event);
}

// The text is copied, so the caller's view need not outlive the call. Offsets are kept instead of
// screen positions and are added to the bounds at each Draw.
void ToolPanel::AddLabel(int dx, int dy, std::string_view text) {
    labels_.push_back(Label{dx, dy, std::string(text)});
}

void ToolPanel::Draw() {
    const int x1 = bounds.x1, y1 = bounds.y1, x2 = bounds.x2, y2 = bounds.y2;
    const int m = menuBarShare;
    auto S = [](int v) { return static_cast<int16_t>(v); };
    FillColour = 4;
    DrawColour = 9;
    SetFillPattern(kCheckerPattern, true);
    // The face is L-shaped: this fill covers the full width below the menu bar, and the next one
    // covers the top rows to the right of its share. With x1 = 60 and a share of 100, the upper
    // fill starts at x = 161, leaving the menu bar's corner unpainted.
    Driver.FillRect(S(x1 + 1), S(y1 + 24), S(x2 - 1), S(y2 - 1));
    Driver.FillRect(S(x1 + m + 1), S(y1 + 1), S(x2 - 1), S(y1 + 25));
    // The fill pattern is shared drawing state, so it is set back to solid before anything else is
    // drawn.
    SetFillPattern(kSolidPattern, false);
    DrawColour = 5;
    // These four lines follow the step in the L: the top edge, the underside of the menu bar's
    // share, the upright between them and the left side.
    Driver.DrawLine(S(x1 + m), S(y1), S(x2), S(y1));
    Driver.DrawLine(S(x1), S(y1 + 23), S(x1 + m - 1), S(y1 + 23));
    Driver.DrawLine(S(x1 + m), S(y1), S(x1 + m), S(y1 + 23));
    Driver.DrawLine(S(x1), S(y1 + 23), S(x1), S(y2 - 1));
    DrawColour = 2;
    Driver.DrawLine(S(x1), S(y2 - 1), S(x2), S(y2 - 1));
    DrawColour = 1;
    Driver.DrawLine(S(x1), S(y2), S(x2), S(y2));
    DrawEmbossedText(S(x1 + 5), S(y2 - 17), title);
    DrawColour = kLabelColour;
    for (const Label& label : labels_) Driver.DrawText(S(x1 + label.dx), S(y1 + label.dy), label.text);
    // The children come last, or the face would be painted over the controls.
    Group::Draw();
}

// ---- the shape panels ---------------------------------------------------------------------------

SegmentsPanel::SegmentsPanel(const Rect& bounds, std::string_view title, int menuBarShare, uint16_t* segments,
                             uint16_t* levels)
    : ToolPanel(bounds, title, menuBarShare) {
    // A null levels pointer selects the one-spinner layout, and levelsSpinner then stays null, so
    // users of it must check. With both, the segments spinner spans 193 to 249 and the levels
    // spinner starts at 252, leaving a gap of 3.
    if (levels != nullptr) {
        levelsSpinner = Insert(
            *this, std::make_unique<Spinner>(X(252), Y(18), 56, 16, kArrowWidth, 3, 60, SignedView(levels)));
        AddLabel(193, 2, "Number of Segments");
    } else {
        AddLabel(193, 2, "Number of Segments:");
    }
    segmentsSpinner = Insert(
        *this, std::make_unique<Spinner>(X(193), Y(18), 56, 16, kArrowWidth, 3, 60, SignedView(segments)));
}

RotatedFormPanel::RotatedFormPanel(const Rect& bounds, int menuBarShare, EditView& view)
    : ToolPanel(bounds, "Rotated form", menuBarShare), view(view) {
    segmentsSpinner = Insert(*this, std::make_unique<Spinner>(X(193), Y(18), 56, 16, kArrowWidth, 3, 30,
                                                              SignedView(&AppState.RotatedFormSegments)));
    const char* names[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        // The buttons stand at 270, 292 and 314, each 20 wide with a gap of 2. Adding i to the
        // first command relies on the x, y and z codes being consecutive.
        Insert(*this, std::make_unique<TextButton>(X(270 + 22 * i), Y(18), 20, 20, 4, 1, bkRelease, 1,
                                                   static_cast<uint16_t>(cmRotateAroundX + i), names[i]));
    }
    AddLabel(193, 2, "Side(s)");
    AddLabel(270, 2, "Rotate Around....");
}

// The base class runs first so that the buttons see the event before the command test. The second
// InFront test keeps a hidden panel from carrying out a rotate command.
void RotatedFormPanel::HandleEvent(Event& event) {
    ToolPanel::HandleEvent(event);
    if (event.what != evCommand || !InFront()) return;
    const uint16_t command = event.command;
    if (command >= cmRotateAroundX && command <= cmRotateAroundZ) {
        // Clearing the event marks it as used, so no later handler acts on the same command.
        event.what = 0;
        ExecuteCommand(command, 0, view);
    }
}

// ---- building -----------------------------------------------------------------------------------

void BuildToolPanels(Group& strip, int menuBarShare, EditView& view, std::array<Group*, kToolCount>& panels) {
    // All twelve panels get the same bounds and cover one another completely, so only their order
    // decides which one shows.
    const Rect& b = strip.bounds;
    const int m = menuBarShare;
    // This must be a reference: the spinners keep pointers to these fields, and a copy would leave
    // them pointing into a dead local.
    AppStateRecord& s = AppState;
    // From the back to the front: the last inserted lies on top.
    panels[11] = Insert(strip, std::make_unique<TextPanel>(b, m));
    panels[10] = Insert(strip, std::make_unique<GridPanel>(b, m));
    panels[9] = Insert(strip, std::make_unique<RotatedFormPanel>(b, m, view));
    panels[8] =
        Insert(strip, std::make_unique<SegmentsPanel>(b, "Sphere", m, &s.SphereSegments, &s.SphereLevels));
    panels[7] =
        Insert(strip, std::make_unique<SegmentsPanel>(b, "Cylinder", m, &s.CylinderSegments, nullptr));
    panels[6] = Insert(strip, std::make_unique<SegmentsPanel>(b, "Circle", m, &s.CircleSegments, nullptr));
    panels[5] = Insert(strip, std::make_unique<SegmentsPanel>(b, "Cone", m, &s.ConeSegments, nullptr));
    panels[4] = Insert(strip, std::make_unique<ToolPanel>(b, "Line", m));
    panels[3] = Insert(strip, std::make_unique<ToolPanel>(b, "Dot", m));
    panels[2] = Insert(strip, std::make_unique<ToolPanel>(b, "Cube", m));
    panels[1] = Insert(strip, std::make_unique<ToolPanel>(b, "Square", m));
    // Inserted last, so Select starts in front. The index is the tool number and does not depend
    // on the stacking order.
    panels[0] = Insert(strip, std::make_unique<SelectPanel>(b, m));
}
