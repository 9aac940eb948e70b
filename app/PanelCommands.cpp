// MainWindow's commands of the tool panels and dialogs: the Surface Attributes dialog, the
// Object information window, the Text panel's text box and the Grid panel's heightmap picture.
#include <memory>

#include "app/AppState.h"
#include "app/MainWindow.h"
#include "app/ObjectInformation.h"
#include "app/SurfaceDialog.h"
#include "app/ToolPanels.h"
#include "gfx/Picture.h"
#include "host/BuildConfig.h"
#include "ui/EventLoop.h"
#include "ui/FileDialog.h"
#include "ui/FileUtils.h"
#include "ui/Input.h"
#include "ui/InputLine.h"
#include "ui/MessageBox.h"
#include "ui/NoticeWindow.h"

bool MainWindow::HandlePanelCommand(Event& event) {
    switch (event.command) {
        case cmSurfaceAttributes:
            InsertChild(*viewArea, std::make_unique<SurfaceDialog>(0, 0, *currentEditView), plCentre,
                        kIdSurfaceDialog);
            return true;
        case cmObjectInformation:
            if (!build::kHasObjectInformation) return true;
            if (AppState.InfoBuffer == nullptr)
                AppState.InfoBuffer = std::make_unique<char[]>(kInfoBufferBytes);
            if (AppState.Model != nullptr) {
                BuildObjectInformation(*AppState.Model,
                                       std::span<char>(AppState.InfoBuffer.get(), kInfoBufferBytes));
            }
            // An open window only comes to the front: it is drawn again so that it shows the new counts.
            DrawView(InsertChild(*viewArea,
                                 std::make_unique<NoticeWindow>(0, 0, 300, 300, AppState.InfoBuffer.get()),
                                 plCentre, kIdAboutWindow));
            return true;
        case cmLoadHeightmap:
            // The "Ok" of the empty-text notice: the user is to type the text now.
            if (auto* panel = dynamic_cast<TextPanel*>(toolPanels[11])) SelectView(panel->textBox);
            WaitRelease();
            return true;
        case cmHeightmapChosen: {
            // The answer carries the dialog; anything else sending the code is ignored.
            auto* dialog = dynamic_cast<FileDialog*>(event.info);
            if (dialog == nullptr) return true;
            const std::string name = dialog->Text();
            if (FileExists(name)) {
                AppState.HeightmapPicture.reset();
                AppState.HeightmapPicture = LoadPicture(name, kHeightmapPictureMode);
                // A file that makes no picture is said so, not taken silently as "no heightmap".
                if (AppState.HeightmapPicture == nullptr) {
                    ShowMessage(0, 0, kFontErrorNotice, kIdFontError, *viewArea);
                }
            } else {
                ShowMessage(0, 0, kFileNotFoundNotice, kIdFileNotFound, *viewArea);
            }
            return true;
        }
        default:
            return false;
    }
}
