// MainWindow's file commands: the Load, Save as, Append, font and palette dialogs, and what their
// OK commands do with the chosen file.
#include <memory>

#include "app/AppState.h"
#include "app/CommandExecutor.h"
#include "app/MainWindow.h"
#include "gfx/StrokeFont.h"
#include "ui/EventLoop.h"
#include "ui/FileDialog.h"
#include "ui/FileUtils.h"
#include "ui/MessageBox.h"

namespace {

struct FormatMaskEntry {
    uint16_t format;
    std::string_view mask;
};
constexpr FormatMaskEntry kFormatMasks[] = {
    {kFormatNative, "*.3D"}, {kFormatRwx, "*.RWX"},  {kFormatPov, "*.POV"},  {kFormatObj, "*.OBJ"},
    {kFormatGeo, "*.GEO"},   {kFormatVrml, "*.WRL"}, {kFormatPlg, "*.PLG"},  {kFormatAscii, "*.ASC"},
    {kFormatGor, "*.GOR"},   {kFormatJava, "*.JAV"}, {kFormatOpenGl, "*.c"},
};

// Formats that have no reader: Load refuses them before any dialog opens.
bool LoadRefused(uint16_t format) {
    return format == kFormatPov || format == kFormatVrml || format == kFormatPlg;
}

}  // namespace

std::string_view FormatMask(uint16_t format) {
    for (const FormatMaskEntry& entry : kFormatMasks) {
        if (entry.format == format) return entry.mask;
    }
    return kFormatMasks[0].mask;
}

void MainWindow::OpenFileDialog(std::string_view title, const std::string& directory, std::string_view mask,
                                uint16_t okCommand, int16_t id) {
    auto dialog = std::make_unique<FileDialog>(0, 0, cmCancel, okCommand, title, directory, mask, this);
    InsertChild(*viewArea, std::move(dialog), plCentre, id);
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
                OpenFileDialog("Load 3d file", AppState.ModelDir, FormatMask(AppState.CurrentFormat),
                               cmLoadChosen, kIdLoadDialog);
            }
            return true;
        case cmSaveAs:
            OpenFileDialog("save 3d file", AppState.ModelDir, FormatMask(AppState.CurrentFormat),
                           cmSaveAsChosen, kIdSaveAsDialog);
            return true;
        case cmAppend:
            OpenFileDialog("Append 3d file", AppState.ModelDir, "*.3d", cmAppendChosen, kIdAppendDialog);
            return true;
        case cmLoadFont:
            OpenFileDialog("Load font", AppState.FontDir, "*.chr", cmFontChosen, kIdFontDialog);
            return true;
        case cmSavePalette:
            OpenFileDialog("Save Colour Palette", CurrentDirectory(), "*.pal", cmPaletteChosen,
                           kIdFontDialog);
            return true;
        case cmPaletteChosen:
            // There is no palette file format: the dialog's answer saves nothing.
            return true;
        case cmSave:
            if (!model.FileName.empty()) {
                ::ExecuteCommand(cmSave, model.FileName, AppState.CurrentFormat, view);
            } else {
                SendCommand(cmSaveAs, this, this, this);
            }
            return true;
        case cmLoadChosen:
        case cmAppendChosen:
            if (dialog == nullptr) return true;
            AppState.ModelDir = dialog->dir;
            if (FileExists(dialog->Text())) {
                ::ExecuteCommand(command, dialog->Text(), AppState.CurrentFormat, view);
            } else {
                ShowMessage(0, 0, kFileNotFoundNotice, kIdFileNotFound, *viewArea);
            }
            return true;
        case cmSaveAsChosen:
            if (dialog == nullptr) return true;
            AppState.ModelDir = dialog->dir;
            // The whole name is kept: a path cut to the old 80 characters would name another file.
            model.FileName = dialog->Text();
            if (FileExists(model.FileName)) {
                ShowMessage(cmCancel, cmSave, kOverwriteQuestion, kIdOverwriteQuestion, *viewArea);
            } else {
                SendCommand(cmSave, this, this, this);
            }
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
