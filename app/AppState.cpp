#include "app/AppState.h"

AppStateRecord AppState;

void ResetAppState() {
    AppState = AppStateRecord();
}
