// The tools' option panels: one panel a tool in the option strip along the top of the main
// window, each holding the settings that the tool's gestures and generators read. Choosing a tool
// brings its panel to the front of the strip, so one panel shows at a time.
//
// The controls edit AppState's settings in place (the spinners hold pointers to them), so a
// setting changes the moment its control does and nothing has to be copied back.
//
// Files: ToolPanels.cpp (the common panel, the shape panels, building the twelve),
// SelectPanel.cpp (the Select tool's modes), GridPanel.cpp (the Grid and 3d Text panels).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandCodes.h"
#include "ui/Group.h"

class EditView;
class IconPalette;
class InputLine;
class Spinner;

// The Select panel's commands (the mode and kind icons, the connect icon).
inline constexpr uint16_t cmConnectCopies = 1073;
// The Rotated form panel's buttons: Rotate around x, y, z, carried out by the executor.
inline constexpr uint16_t cmRotateAroundX = 7253;
inline constexpr uint16_t cmRotateAroundY = 7254;
inline constexpr uint16_t cmRotateAroundZ = 7255;
// The Grid panel's controls.
inline constexpr uint16_t cmCheckered = 1077;
inline constexpr uint16_t cmGridFlat = 2002;
inline constexpr uint16_t cmGridSineWave = 1075;
inline constexpr uint16_t cmGridHeightmap = 2003;
inline constexpr uint16_t cmLoadHeightmap = 2004;    // the Grid panel's "Load Map"; else focus the text box
inline constexpr uint16_t cmHeightmapChosen = 2005;  // OK of the heightmap dialog, to the main window

// The heightmap dialog's id in the view area.
inline constexpr int16_t kIdHeightmapDialog = 4;
// The scan code of the T key, which gives the 3d Text panel's text box the focus.
inline constexpr uint8_t kTextBoxScan = 0x14;

// The common panel: the bounds (60, 0)-(ScreenWidth - 1, 43), a title and the width of the top
// row's left part that the menu bar occupies. Draws the chequered face, the edges, the embossed
// title and its labels, then its controls.
class ToolPanel : public Group {
  public:
    static constexpr size_t kMaxTitle = 20;
    // menuBarShare: MenuBarShare of the menu bar's bounds.
    ToolPanel(const Rect& bounds, std::string_view title, int menuBarShare);
    void Draw() override;
    // Only the front panel takes events: the hidden panels' buttons would otherwise answer their
    // hot keys and take keys that belong to the main window's tables.
    void HandleEvent(Event& event) override;

    // True when the panel is the front panel of its option strip.
    bool InFront() const;

    std::string title;
    int menuBarShare;

  protected:
    // A label drawn in colour 3 at (dx, dy) from the panel's top-left corner.
    void AddLabel(int dx, int dy, std::string_view text);
    // The child's bounds for (dx, dy) from the top-left corner.
    int X(int dx) const { return bounds.x1 + dx; }
    int Y(int dy) const { return bounds.y1 + dy; }

  private:
    struct Label {
        int dx, dy;
        std::string text;
    };
    std::vector<Label> labels_;
};

// Cone, Circle, Cylinder (one spinner) and Sphere (segments and levels): spinners bound to the
// tool's counts, 3 to 60.
class SegmentsPanel : public ToolPanel {
  public:
    // levels: null for the one-spinner panels.
    SegmentsPanel(const Rect& bounds, std::string_view title, int menuBarShare, uint16_t* segments,
                  uint16_t* levels);
    Spinner* segmentsSpinner = nullptr;
    Spinner* levelsSpinner = nullptr;  // Sphere only
};

// The Rotated form: its segment count (3 to 30) and the buttons that turn the selected outline
// about x, y or z in the given edit view.
class RotatedFormPanel : public ToolPanel {
  public:
    RotatedFormPanel(const Rect& bounds, int menuBarShare, EditView& view);
    void HandleEvent(Event& event) override;
    Spinner* segmentsSpinner = nullptr;
    EditView& view;
};

// The Select tool: its mode (move/resize, rotate, deform), whether copies are joined, the kind
// of selection (rectangle or shape) and the copies count.
class SelectPanel : public ToolPanel {
  public:
    SelectPanel(const Rect& bounds, int menuBarShare);
    void HandleEvent(Event& event) override;
    // The title shown for a mode command 160 to 162.
    static std::string_view TitleFor(uint16_t mode);

    IconPalette* modeIcons = nullptr;
    IconPalette* connectIcon = nullptr;
    IconPalette* kindIcons = nullptr;
    Spinner* copiesSpinner = nullptr;

  private:
    void ChangeMode(uint16_t mode);
    std::array<uint8_t, 3> modeStates_{};
    std::array<uint8_t, 1> connectStates_{};
    std::array<uint8_t, 2> kindStates_{};
};

// The Grid: columns and rows (3 to 30), checkered, the kind (flat, sine wave, heightmap) and the
// heightmap picture's file dialog.
class GridPanel : public ToolPanel {
  public:
    GridPanel(const Rect& bounds, int menuBarShare);
    void HandleEvent(Event& event) override;
    Spinner* columnsSpinner = nullptr;
    Spinner* rowsSpinner = nullptr;

  private:
    void OpenHeightmapDialog();
};

// The 3d Text: the text box holding the text the Text tool writes.
class TextPanel : public ToolPanel {
  public:
    TextPanel(const Rect& bounds, int menuBarShare);
    void HandleEvent(Event& event) override;
    InputLine* textBox = nullptr;
};

// Builds the twelve panels into strip, from panel 11 down to panel 0 so that Select's is in front,
// and stores them by tool number in panels. view: the context of the Rotated form's buttons.
void BuildToolPanels(Group& strip, int menuBarShare, EditView& view, std::array<Group*, kToolCount>& panels);
