#include "app/AppState.h"

#include "ui/Group.h"
#include "ui/MessageBox.h"

AppStateRecord AppState;

void ResetAppState() {
    // The message boxes must not keep drawing a picture that goes away with the record.
    if (WarningPicture != nullptr && WarningPicture == AppState.WarningPicture.get())
        WarningPicture = nullptr;
    AppState = AppStateRecord();
}
