// MainWindow's file commands: the Load, Save as, Append, font and palette dialogs, and what their
// OK commands do with the chosen file.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "app/AppState.h"
#include "app/CommandExecutor.h"
#include "app/MainWindow.h"
#include "formats/FileError.h"
#include "formats/FormatDispatch.h"
#include "formats/FormatExtensions.h"
#include "formats/ReaderSupport.h"
#include "formats/SafeFileWriter.h"
#include "gfx/DriverTable.h"
#include "gfx/StrokeFont.h"
#include "host/Display.h"
#include "host/PngWriter.h"
#include "ui/EventLoop.h"
#include "ui/FileDialog.h"
#include "ui/FileUtils.h"
#include "ui/MessageBox.h"
#include "views/CommandSink.h"

namespace {

struct FormatMaskEntry {
    uint16_t format;
    std::string_view mask;
};
constexpr FormatMaskEntry kFormatMasks[] = {
    {kFormatNative, "*.3D"}, {kFormatRwx, "*.RWX"},  {kFormatPov, "*.POV"},  {kFormatObj, "*.OBJ"},
    {kFormatGeo, "*.GEO"},   {kFormatVrml, "*.WRL"}, {kFormatPlg, "*.PLG"},  {kFormatAscii, "*.ASC"},
    {kFormatGor, "*.GOR"},   {kFormatJava, "*.JAV"}, {kFormatOpenGl, "*.c"}, {kFormatWavefront, "*.OBJ"},
    {kFormatStl, "*.STL"},   {kFormatGltf, "*.GL*"},  // .glb and .gltf
};

// Formats that have no reader: Load refuses them before any dialog opens.
bool LoadRefused(uint16_t format) {
    return format == kFormatPov || format == kFormatVrml || format == kFormatPlg;
}

// A file dialog of the object files remembers the format it was opened for, so that its answer
// is read or written in that format even when another format entry was chosen meanwhile.
class ObjectFileDialog : public FileDialog {
  public:
    ObjectFileDialog(uint16_t format, uint16_t okCommand, std::string_view title,
                     const std::string& directory, std::string_view mask, View* target)
        : FileDialog(0, 0, cmCancel, okCommand, title, directory, mask, target), format(format) {}
    const uint16_t format;
};

// The format a dialog's answer is in: its own, or the one chosen now for a dialog of another kind.
uint16_t FormatOf(const FileDialog& dialog) {
    const auto* objectDialog = dynamic_cast<const ObjectFileDialog*>(&dialog);
    return objectDialog != nullptr ? objectDialog->format : AppState.CurrentFormat;
}

// After a failed load the object is the old one again (rolled back, or the file could not be
// opened) or what was read before the error; only in the first case is it still the old file's.
bool ObjectStillTheOldFile(uint16_t error) {
    return NeedsRollBack(error) || error == meFileError;
}

}  // namespace

std::string_view FormatMask(uint16_t format) {
    for (const FormatMaskEntry& entry : kFormatMasks) {
        if (entry.format == format) return entry.mask;
    }
    return kFormatMasks[0].mask;
}

// ---- files dropped on the window -------------------------------------------------------------

void MainWindow::LoadDroppedFile(const std::string& path) {
    const FormatExtension* extension = FormatExtensionOf(path);
    const uint16_t format = extension != nullptr ? extension->readFormat : 0;
    if (format == 0 || !FormatHasWriter(format)) {
        ShowNotice(kBadFormatNotice, kIdFormatNotice);
    } else if (!FormatHasReader(format)) {
        ShowMessage(0, 0, kNotImplementedNotice, kIdNotImplemented, *viewArea);
    } else if (!FileExists(path)) {
        ShowMessage(0, 0, kFileNotFoundNotice, kIdFileNotFound, *viewArea);
    } else {
        // As if the format had been chosen and the file picked in the Load dialog, so that Save
        // writes the object back in its own format.
        AppState.CurrentFormat = format;
        ::ExecuteCommand(cmLoadChosen, path, format, *currentEditView);
    }
}

// ---- Save Window ------------------------------------------------------------------------------

void MainWindow::KeepViewPicture(const View& view) {
    Rect area = view.bounds;
    if (!IntersectInto(ScreenRect, area)) area = Rect{0, 0, -1, -1};
    viewPictureWidth_ = std::max(0, area.x2 - area.x1 + 1);
    viewPictureHeight_ = std::max(0, area.y2 - area.y1 + 1);
    viewPicture_.clear();
    const host::Framebuffer frame = host::CurrentFramebuffer();
    if (frame.pixels == nullptr) {
        viewPictureWidth_ = viewPictureHeight_ = 0;
        return;
    }
    // Exactly the colours on screen: each pixel's palette entry through the DAC, 6 bits to 8.
    uint8_t colours[256][3];
    for (int i = 0; i < 256; ++i) {
        uint8_t rgb[3];
        host::ReadDac(static_cast<uint8_t>(i), rgb[0], rgb[1], rgb[2]);
        for (int c = 0; c < 3; ++c) colours[i][c] = static_cast<uint8_t>((rgb[c] << 2) | (rgb[c] >> 4));
    }
    const uint8_t mask = frame.colours == 16 ? 15 : 255;
    viewPicture_.reserve(static_cast<size_t>(viewPictureWidth_) * viewPictureHeight_ * 3);
    for (int y = area.y1; y <= area.y2; ++y) {
        for (int x = area.x1; x <= area.x2; ++x) {
            const uint8_t index = frame.pixels[y * frame.pitchBytes + x] & mask;
            viewPicture_.insert(viewPicture_.end(), colours[index], colours[index] + 3);
        }
    }
}

namespace {

std::string ToBytes(const std::vector<uint8_t>& data) {
    return std::string(data.begin(), data.end());
}

}  // namespace

void MainWindow::SaveViewPicture(const std::string& path) {
    // Saved as the object files are: the folder found case-insensitively, an old file replaced
    // only once the new one is whole.
    if (viewPicture_.empty() ||
        !WriteWholeFile(path,
                        ToBytes(host::EncodePng(viewPictureWidth_, viewPictureHeight_, viewPicture_)))) {
        ShowNotice(kFileErrorNotice, kIdFontError);
    }
    viewPicture_.clear();
}

void MainWindow::OpenFileDialog(std::string_view title, const std::string& directory, std::string_view mask,
                                uint16_t okCommand, int16_t id) {
    auto dialog = std::make_unique<FileDialog>(0, 0, cmCancel, okCommand, title, directory, mask, this);
    InsertChild(*viewArea, std::move(dialog), plCentre, id);
}

void MainWindow::OpenObjectFileDialog(uint16_t format, std::string_view title, uint16_t okCommand,
                                      int16_t id) {
    auto dialog = std::make_unique<ObjectFileDialog>(format, okCommand, title, AppState.ModelDir,
                                                     FormatMask(format), this);
    InsertChild(*viewArea, std::move(dialog), plCentre, id);
}

void MainWindow::SaveObject(const std::string& fileName, uint16_t format) {
    ::ExecuteCommand(cmSave, fileName, format, *currentEditView);
    if (LastCommandError() != 0) return;  // the object still belongs to the file it had
    AppState.Model->FileName = fileName;
    AppState.FileFormat = format;
}

bool MainWindow::HandleFileCommand(Event& event) {
    const uint16_t command = event.command;
    EditView& view = *currentEditView;
    ModelObject& model = *AppState.Model;
    // The OK commands of the dialogs carry the dialog; anything else sending them is ignored.
    auto* dialog = dynamic_cast<FileDialog*>(event.info);
    switch (command) {
        case cmLoad:
            if (LoadRefused(AppState.CurrentFormat)) {
                ShowMessage(0, 0, kNotImplementedNotice, kIdNotImplemented, *viewArea);
            } else {
                OpenObjectFileDialog(AppState.CurrentFormat, "Load 3d file", cmLoadChosen, kIdLoadDialog);
            }
            return true;
        case cmSaveAs:
            OpenObjectFileDialog(AppState.CurrentFormat, "save 3d file", cmSaveAsChosen, kIdSaveAsDialog);
            return true;
        case cmAppend:
            // Every format with a reader appends; the dialog lists the files of the chosen one.
            if (!FormatHasReader(AppState.CurrentFormat)) {
                ShowMessage(0, 0, kNotImplementedNotice, kIdNotImplemented, *viewArea);
            } else {
                OpenObjectFileDialog(AppState.CurrentFormat, "Append 3d file", cmAppendChosen,
                                     kIdAppendDialog);
            }
            return true;
        case cmLoadFont:
            OpenFileDialog("Load font", AppState.FontDir, "*.chr", cmFontChosen, kIdFontDialog);
            return true;
        case cmSavePalette:
            OpenFileDialog("Save Colour Palette", CurrentDirectory(), "*.pal", cmPaletteChosen,
                           kIdFontDialog);
            return true;
        case cmSaveViewPicture:
            // The picture is taken now, before the dialog covers the view.
            if (event.info == nullptr) return true;
            KeepViewPicture(*event.info);
            OpenFileDialog("Save Window", AppState.ModelDir, "*.png", cmSaveWindowChosen,
                           kIdSaveWindowDialog);
            return true;
        case cmSaveWindowChosen:
            if (dialog == nullptr) return true;
            AppState.ModelDir = dialog->dir;
            SaveViewPicture(dialog->Text());
            return true;
        case cmPaletteChosen:
            // There is no palette file format: the dialog's answer saves nothing.
            return true;
        case cmSave:
            // The object is written to its own file in the format that file was loaded or saved
            // in, whatever format entry was opened since; without a file (or a writer for its
            // format) the user is asked for a name.
            if (!model.FileName.empty() && FormatHasWriter(AppState.FileFormat)) {
                SaveObject(model.FileName, AppState.FileFormat);
            } else {
                const uint16_t format =
                    FormatHasWriter(AppState.FileFormat) ? AppState.FileFormat : kFormatNative;
                OpenObjectFileDialog(format, "save 3d file", cmSaveAsChosen, kIdSaveAsDialog);
            }
            return true;
        case cmLoadChosen:
        case cmAppendChosen: {
            if (dialog == nullptr) return true;
            AppState.ModelDir = dialog->dir;
            if (!FileExists(dialog->Text())) {
                ShowMessage(0, 0, kFileNotFoundNotice, kIdFileNotFound, *viewArea);
                return true;
            }
            const uint16_t format = FormatOf(*dialog);
            const std::string oldName = model.FileName;
            ::ExecuteCommand(command, dialog->Text(), format, view);
            const uint16_t error = LastCommandError();
            if (command == cmAppendChosen || !FormatHasReader(format) || ObjectStillTheOldFile(error)) {
                // An append adds to the object, which stays the file it was.
                model.FileName = oldName;
            } else if (error == 0) {
                AppState.FileFormat = format;  // the reader has set the name
            } else {
                // What a refused or broken file left is neither file: Save asks for a name.
                model.FileName.clear();
            }
            return true;
        }
        case cmSaveAsChosen:
            if (dialog == nullptr) return true;
            AppState.ModelDir = dialog->dir;
            // The whole name is kept: a path cut to the old 80 characters would name another file.
            // It becomes the object's name once the object is saved under it.
            pendingSaveName_ = dialog->Text();
            pendingSaveFormat_ = FormatOf(*dialog);
            if (FileExists(pendingSaveName_)) {
                ShowMessage(cmCancel, cmOverwriteConfirmed, kOverwriteQuestion, kIdOverwriteQuestion,
                            *viewArea);
            } else {
                SaveObject(pendingSaveName_, pendingSaveFormat_);
            }
            return true;
        case cmOverwriteConfirmed:
            if (!pendingSaveName_.empty()) SaveObject(pendingSaveName_, pendingSaveFormat_);
            pendingSaveName_.clear();
            return true;
        case cmFontChosen: {
            if (dialog == nullptr) return true;
            AppState.FontDir = dialog->dir;
            const std::string name = dialog->Text();
            bool found = FileExists(name);
            if (found) {
                AppState.StrokeFontLoaded = LoadStrokeFont(name, AppState.StrokeFont);
                if (!AppState.StrokeFontLoaded) ShowMessage(0, 0, kFontErrorNotice, kIdFontError, *viewArea);
            }
            if (AppState.StrokeFontLoaded && AppState.CurrentTool == ToolCommand(11)) {
                SendCommand(ToolCommand(11), this, this, this);
            }
            if (!found) ShowMessage(0, 0, kFileNotFoundNotice, kIdFileNotFound, *viewArea);
            return true;
        }
        default:
            return false;
    }
}
