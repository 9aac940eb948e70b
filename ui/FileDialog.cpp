// FileDialog: layout, the name line and its split, the two lists, Accept, navigation and the
// Alt keys.
#include "ui/FileDialog.h"

#include "gfx/DriverTable.h"
#include "gfx/Primitives.h"
#include "host/Disk.h"
#include "ui/Button.h"
#include "ui/DirEntries.h"
#include "ui/EventLoop.h"
#include "ui/FileList.h"
#include "ui/FileUtils.h"
#include "ui/Input.h"
#include "ui/InputLine.h"
#include "ui/TitleBar.h"

namespace {

// Scan codes of the dialog's keys (with Alt while a field takes plain letters).
constexpr uint8_t kScanN = 0x31;
constexpr uint8_t kScanP = 0x19;
constexpr uint8_t kScanF = 0x21;

}  // namespace

// Cuts at the last '/', then at the last dot of what follows: "/data/a.b.chr" gives "/data/",
// "a.b" and ".chr". The joined parts equal the text again, which Accept relies on; only a final
// "." or ".." gains a separator.
PathParts SplitPath(std::string_view path) {
    PathParts parts;
    const size_t slash = path.rfind('/');
    std::string_view file = path;
    if (slash != std::string_view::npos) {
        parts.dir = std::string(path.substr(0, slash + 1));
        file = path.substr(slash + 1);
    }
    if (file == "." || file == "..") {
        parts.dir += std::string(file) + "/";
        return parts;
    }
    const size_t dot = file.rfind('.');
    if (dot == std::string_view::npos) {
        parts.name = std::string(file);
    } else {
        parts.name = std::string(file.substr(0, dot));
        parts.ext = std::string(file.substr(dot));
    }
    return parts;
}

FileDialog::FileDialog(int x, int y, uint16_t cancelCommand, uint16_t okCommand, std::string_view title,
                       std::string_view path, std::string_view mask, View* target)
    : okCommand(okCommand), cancelCommand(cancelCommand), mask(mask), target(target) {
    Assign(bounds, x, y, x + kFileDialogWidth, y + kFileDialogHeight);
    // ofTiled makes Group::Draw clip each child to its own bounds, ofTopSelect holds back keys
    // while the dialog is not active, and ofTabStop lets Tab walk the children.
    options |= ofTiled | ofTopSelect | ofAllKeys | ofTabStop;
    const Rect& b = bounds;
    nameLine = Insert(*this, std::make_unique<InputLine>(b.x1 + 10, b.y1 + 40, std::string(path) + this->mask,
                                                         20, InputLine::kMaxPathLength));
    nameLine->growMode = 0x33;
    // Sets dir for the two scans below and makes an untouched name line count as unchanged in
    // Accept.
    Split(nameLine->text);

    DirEntries found = ScanDirectory(dir, this->mask, kScanFiles);
    // The list and its bar span x + 10 to x + 138 (110 + 3 + 15 wide), clear of the second list at
    // x + 150. Moving items leaves found.count as it was, so the evaluation order of the arguments
    // does not matter.
    files = Insert(*this, std::make_unique<FileList>(b.x1 + 10, b.y2 - 168, 110, 117, std::move(found.items),
                                                     found.count, 3));
    files->id = kFileListId;
    files->growMode = 0x0F;
    // Directories are scanned with "*.*" because the file mask would hide those whose names do not
    // match it.
    found = ScanDirectory(dir, "*.*", kScanDirectories);
    dirs = Insert(*this, std::make_unique<FileList>(b.x1 + 150, b.y2 - 168, 110, 101, std::move(found.items),
                                                    found.count, 3));
    dirs->id = kDirListId;
    dirs->growMode = 0x0F;

    TitleBar(*this, title);
    okButton = Insert(*this, std::make_unique<TextButton>(b.x2 - 140, b.y2 - 30, 60, 20, 4, 1, bkRelease, 1,
                                                          okCommand, "Ok"));
    okButton->growMode = 0x3C;
    cancelButton = Insert(*this, std::make_unique<TextButton>(b.x2 - 70, b.y2 - 30, 60, 20, 4, 1, bkRelease,
                                                              1, cancelCommand, "Cancel"));
    cancelButton->growMode = 0x3C;
}

const std::string& FileDialog::Text() const {
    return nameLine->text;
}

void FileDialog::Split(const std::string& text) {
    PathParts parts = SplitPath(text);
    dir = std::move(parts.dir);
    name = std::move(parts.name);
    ext = std::move(parts.ext);
}

void FileDialog::Draw() {
    const Rect& b = bounds;
    // The box comes first, since the children are drawn over it. The labels are placed from the
    // controls' current bounds and so follow every move.
    DrawRaisedBox(b.x1, static_cast<int16_t>(b.y1 + 21), b.x2, b.y2);
    DrawColour = 3;
    auto label = [](const View* control, std::string_view text) {
        DrawTextUnderlined(control->bounds.x1, static_cast<int16_t>(control->bounds.y1 - 17), text, 1);
    };
    label(nameLine, "Name");
    label(files, "Files");
    label(dirs, "Paths");
    Group::Draw();
}

// The process's current directory moves whenever a dialog navigates, so a name without a
// directory (or with a relative one) is taken in the directory the dialog shows and handed on
// as a full name.
void FileDialog::MakeNameLineFull() {
    const std::string& text = nameLine->text;
    if (text.empty() || text.front() == '/') return;
    // With dir "/data/", "sub/a.chr" becomes "/data/sub/a.chr". A relative dir is no usable base,
    // and the current directory takes its place.
    const std::string base = !dir.empty() && dir.front() == '/' ? dir : CurrentDirectory();
    nameLine->SetText(base + text);
}

void FileDialog::Answer(uint16_t command) {
    if (command == okCommand) {
        // This must precede Split: the text is resolved against the old dir, which Split replaces.
        MakeNameLineFull();
        Split(nameLine->text);
    }
    // The target is told first, while the dialog is still linked and Text() can be read through
    // info. Outside a dispatch CloseView destroys the dialog at once, so callers must not touch
    // its members after Answer returns.
    SendCommand(command, target, this, this);
    CloseView(this);
}

void FileDialog::ChooseFile() {
    // An empty list still holds its "No files" entry, so only count tells whether there is a file
    // to choose.
    if (files->listBox->count <= 0) return;
    // The name line shows the chosen file even when the list was never moved.
    nameLine->SetText(dir + files->listBox->SelectedText());
    Answer(okCommand);
}

void FileDialog::EnterDirectory() {
    if (dirs->listBox->count <= 0) return;
    const std::string entry = dirs->listBox->SelectedText();
    // From the directory the list shows into the chosen entry, so ".." goes up.
    if (dir.empty() || host::ChangeDirectory(dir)) host::ChangeDirectory(entry);
    nameLine->SetText(CurrentDirectory() + mask);
    Accept();
}

void FileDialog::Accept() {
    // Moving in the file list changes the line but not these parts, so Enter afterwards still
    // chooses the file.
    if (nameLine->text == dir + name + ext) return;
    const std::string oldDir = dir;
    MakeNameLineFull();
    Split(nameLine->text);
    if (name.empty() && ext.empty()) {
        // A directory alone: the mask is shown in it (in the current directory when it is
        // not one).
        const std::string shown = !dir.empty() && host::DirectoryExists(dir) ? dir : CurrentDirectory();
        nameLine->SetText(shown + mask);
        Split(nameLine->text);
    }
    if (dir != oldDir) {
        DirEntries found = ScanDirectory(dir, "*.*", kScanDirectories);
        dirs->Reload(std::move(found.items), found.count);
    }
    if (ContainsChar(name, '*') || ContainsChar(ext, '*')) {
        // A new mask: the files of the directory that match it.
        DirEntries found = ScanDirectory(dir, name + ext, kScanFiles);
        files->Reload(std::move(found.items), found.count);
        return;
    }
    Answer(okCommand);
}

void FileDialog::HandleEvent(Event& event) {
    Group::HandleEvent(event);
    if (event.what == evCommand) {
        const uint16_t command = event.command;
        const View* sender = event.info;
        if (command == okCommand || command == cancelCommand) {
            // "Ok" hands on the name line as it stands, without Accept.
            event.what = 0;
            Answer(command);
            return;
        }
        switch (command) {
            case cmInputEnter:
                event.what = 0;
                Accept();
                return;
            case cmDragTitle: {
                event.what = 0;
                const Rect limits = Owner() != nullptr ? Owner()->bounds : ScreenRect;
                // A move keeps the size, so at the initial 300 by 252 the limits 150 to 1000 and
                // 170 to 1000 change nothing. The call returns once the buttons are up.
                DragView(this, dmMove, limits, 150, 170, 1000, 1000);
                return;
            }
            case cmListChosen:
                event.what = 0;
                // FileList reports with itself as info, so the sender is compared with the list
                // group, not with its inner list box.
                if (sender == files) {
                    ChooseFile();
                } else if (sender == dirs) {
                    EnterDirectory();
                }
                return;
            case cmListMoved:
                event.what = 0;
                if (sender == files && files->listBox->count > 0) {
                    nameLine->SetText(dir + files->listBox->SelectedText());
                }
                return;
            default:
                return;
        }
    }
    if ((event.what & evKeyDown) != 0 && KeyScan != 0) {
        View* chosen = nullptr;
        if (KeyScan == kScanN) chosen = nameLine;
        // The inner list box takes the focus, not its group: KeyStep starts at the focused view
        // and climbs through the owners, so the list sees the keys first.
        if (KeyScan == kScanP) chosen = dirs->listBox;
        if (KeyScan == kScanF) chosen = files->listBox;
        if (chosen != nullptr) {
            event.what = 0;
            SelectView(chosen);
        }
    }
}
