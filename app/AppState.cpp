#include "app/AppState.h"

#include "ui/Group.h"
#include "ui/MessageBox.h"

AppStateRecord AppState;

namespace {

// The views edit the application's settings from the start, before any code runs.
const bool viewsUseAppState = (UseEditSettings(&AppState), true);

}  // namespace

void ResetAppState() {
    // The message boxes must not keep drawing a picture that goes away with the record.
    if (WarningPicture != nullptr && WarningPicture == AppState.WarningPicture.get())
        WarningPicture = nullptr;
    AppState = AppStateRecord();
    UseEditSettings(&AppState);
}
