// FileDialog: the one dialog in which the user names a file to load, save, append, export or
// import. A name line holds a path with a mask; below it a sorted list of the matching files
// and a list of the subdirectories for navigation. It is modeless: the caller inserts it; when
// the user confirms, it sends the caller's OK command to its target with itself as info and
// closes. The chosen path is the name line's text (Text()), kept as the user typed it (the host
// matches existing names without regard to case) and made a full name against the current
// directory when it is handed on.
//
// Navigating in the directory list changes the process's current directory. Paths use the
// host's separator "/"; names of any length are kept whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/Group.h"

class FileList;
class InputLine;
class TextButton;

// The ids of the two lists in the dialog.
inline constexpr int16_t kFileListId = 100;
inline constexpr int16_t kDirListId = 101;

inline constexpr int kFileDialogWidth = 300;
inline constexpr int kFileDialogHeight = 252;

// A path split the way the disk operating system does it: the directory with its trailing
// separator, the name, and the extension from the last dot with the dot. "." and ".." as the
// last component belong to the directory.
struct PathParts {
    std::string dir;
    std::string name;
    std::string ext;
};
PathParts SplitPath(std::string_view path);

class FileDialog : public Group {
  public:
    // Bounds (x, y, x + 300, y + 252). path ends with a separator (or is empty); mask such as
    // "*.chr". target receives okCommand or cancelCommand.
    FileDialog(int x, int y, uint16_t cancelCommand, uint16_t okCommand, std::string_view title,
               std::string_view path, std::string_view mask, View* target);

    // The raised box, the labels "Name", "Files", "Paths", the children.
    void Draw() override;
    void HandleEvent(Event& event) override;

    // Processes the name line: nothing when unchanged; a new directory reloads the directory
    // list; a name with "*" reloads the file list as a new mask; any other name is chosen.
    void Accept();

    // The chosen path.
    const std::string& Text() const;

    uint16_t okCommand;
    uint16_t cancelCommand;
    std::string dir;   // directory part of the last accepted name line
    std::string name;  // file name part
    std::string ext;   // extension part, with its dot
    std::string mask;  // the mask given at construction
    FileList* files = nullptr;
    FileList* dirs = nullptr;
    InputLine* nameLine = nullptr;
    TextButton* okButton = nullptr;
    TextButton* cancelButton = nullptr;
    View* target;

  private:
    void Split(const std::string& text);
    // Sends command to the target with the dialog as info and closes the dialog.
    void Answer(uint16_t command);
    void MakeNameLineFull();
    void ChooseFile();
    void EnterDirectory();
};
