// MainWindow: the one top-level window. It covers the screen and holds the menu bar, the tool
// icons and the switches of the left column, the tool option strip along the top and the view
// area with the four view windows (Front, Side, Plan, Perspective) in which every dialog is
// placed too. The layout arithmetic is in MainLayout.h, the menus in MainMenus.h.
//
// Files: MainWindow.cpp (construction, drawing), MainCommands.cpp (the commands and keys),
// FileCommands.cpp (the file dialogs and what their answers do), PanelCommands.cpp (the tool
// panels' and the Surface Attributes dialog's commands).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandCodes.h"
#include "app/MainLayout.h"
#include "app/ToolBar.h"
#include "ui/Group.h"

class CoordinatesBox;
class EditView;
class IconPalette;
class MenuBar;
class Model;
class PerspectiveView;
class RotationPanel;
class ValueWatch;
class Window;

class MainWindow : public Group {
  public:
    // bounds: the whole screen. Builds the menus, the views, the view area, the menu bar, the
    // option strip, the "Poly>" button, the tool icons, the coordinates box, the mode icons and
    // the rotation panel, in that order (each at the front of its owner).
    MainWindow(const Rect& bounds, Model& model);
    ~MainWindow() override;

    // The decoration of the left column, then the children.
    void Draw() override;
    // The group's routing, then the command table and the key tables.
    void HandleEvent(Event& event) override;

    // A file dropped on the window: loaded in the format its extension names, as Load would;
    // an extension of no format gives the "not understood" notice (FileCommands.cpp).
    void LoadDroppedFile(const std::string& path);

    // Chooses tool n as command 6140 + n does.
    void ChooseTool(uint16_t command);
    // Presses a cell of the mode icons, telling the main window (notify) or not.
    enum class Notify : uint8_t { no, yes };
    void PressModeIcon(int cell, Notify notify);

    // The fields of the window itself.
    CoordinatesBox* coordinatesBox = nullptr;
    Group* optionStrip = nullptr;
    std::array<Group*, kToolCount> toolPanels{};  // the tools' option panels; null until built
    IconPalette* toolIcons = nullptr;
    IconPalette* modeIcons = nullptr;

    // The objects created with the window.
    std::array<EditView*, 3> editViews{};  // by plane: 0 Side, 1 Plan, 2 Front
    PerspectiveView* perspectiveView = nullptr;
    EditView* currentEditView = nullptr;  // the edit view of plane 0, context of model commands
    Group* viewArea = nullptr;
    ValueWatch* keyboardWatch = nullptr;  // the keyboard-state box, refreshed by the main loop
    MenuBar* menuBar = nullptr;
    RotationPanel* rotationPanel = nullptr;
    std::array<Window*, kViewWindowCount> viewWindows{};  // by ViewWindowIndex

    // The icon cells' states, kept between presses.
    std::array<uint8_t, kToolCount> toolStates{};
    std::array<uint8_t, kModeIconCount> modeStates{};

  private:
    void BuildViewArea(const MainLayout& layout, Model& model);
    void BuildLeftColumn(const MainLayout& layout);
    bool HandleCommand(Event& event);
    // The file dialogs and the commands their OK buttons send (FileCommands.cpp).
    bool HandleFileCommand(Event& event);
    void OpenFileDialog(std::string_view title, const std::string& directory, std::string_view mask,
                        uint16_t okCommand, int16_t id);
    // A Load, Save as or Append dialog in ModelDir for the format, which its answer is read or
    // written in.
    void OpenObjectFileDialog(uint16_t format, std::string_view title, uint16_t okCommand, int16_t id);
    // Writes the object; once it is written it is that file's, in that format.
    void SaveObject(const std::string& fileName, uint16_t format);
    // The name and format chosen in the Save as dialog while the overwrite question is open.
    std::string pendingSaveName_;
    uint16_t pendingSaveFormat_ = 0;
    bool HandleKey();
    // The commands of the tool panels and the Surface Attributes dialog (PanelCommands.cpp).
    bool HandlePanelCommand(Event& event);
    void ToggleShowAllNodes();
    void ToggleGrid();
    void UpdateCoordinates(View* sender);
    void ShowTextWindow(int width, int height, const char* text, int16_t id);
    // Save Window: the view's inner picture as it is on screen, kept until the dialog answers.
    void KeepViewPicture(const View& view);
    void SaveViewPicture(const std::string& path);
    std::vector<uint8_t> viewPicture_;  // RGB
    int viewPictureWidth_ = 0, viewPictureHeight_ = 0;
};

// Window ids of the dialogs and boxes the main window opens.
inline constexpr int16_t kIdLoadDialog = 1;
inline constexpr int16_t kIdSaveAsDialog = 2;
inline constexpr int16_t kIdAppendDialog = 3;
inline constexpr int16_t kIdFontDialog = 4;  // also the palette dialog
inline constexpr int16_t kIdExitQuestion = 5;
inline constexpr int16_t kIdNewQuestion = 6;
inline constexpr int16_t kIdAboutWindow = 7;
inline constexpr int16_t kIdHelpWindow = 8;
inline constexpr int16_t kIdDeleteQuestion = 9;
inline constexpr int16_t kIdOverwriteQuestion = 11;
inline constexpr int16_t kIdNotImplemented = 12;
inline constexpr int16_t kIdFileNotFound = 14;
inline constexpr int16_t kIdFontError = 15;
inline constexpr int16_t kIdVersionNotice = 16;
inline constexpr int16_t kIdSaveWindowDialog = 17;
inline constexpr int16_t kIdFontNeeded = 424;

// The texts of the main window's questions and notices.
inline constexpr char kExitQuestion[] = "Are you sure you want to Leave?";
inline constexpr char kNewQuestion[] = "Are you sure you want to destroy the Object?";
inline constexpr char kDeleteQuestion[] = "Are you sure want to delete that selection?";
inline constexpr char kFontNeededNotice[] = "You must load in a Font before using this tool.";
inline constexpr char kVersionNotice[] = "Vorlin V2.45, the polygon modeller.";
inline constexpr char kOverwriteQuestion[] = "Are you sure you want to overwrite the file?";
inline constexpr char kFileNotFoundNotice[] = "Sorry, the file was not found.";
inline constexpr char kFontErrorNotice[] = "Error in file.";
inline constexpr char kNotImplementedNotice[] = "Sorry, Not yet implemented.";

// The file mask the dialogs use for a format code ("*.3D" for an unknown code).
std::string_view FormatMask(uint16_t format);
