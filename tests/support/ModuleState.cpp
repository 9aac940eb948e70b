/*
 * Calls each module's own reset in a fixed order and holds no state itself, so a module that gains
 * global state needs its reset added here.
 */
#include "tests/support/ModuleState.h"

#include "app/AppState.h"
#include "app/CommandExecutor.h"
#include "gfx/DriverTable.h"
#include "host/Headless.h"
#include "model/Model.h"
#include "numbers/Real48.h"
#include "palette/Palette.h"
#include "records/UiFont.h"
#include "render/Projection.h"
#include "ui/EventLoop.h"
#include "ui/Input.h"
#include "views/CommandSink.h"
#include "views/EditSettings.h"
#include "views/ViewSet.h"

void ResetAllModuleState() {
    ResetToolkitState();
    ResetViewHooks();
    ResetAppState();
    ResetExecutorState();
    ResetViewsState();
    ResetEditSettings();
    ResetModelState();
    ResetProjectionState();

    // The layers beneath follow, after the state that rests on them is gone.
    host::headless::ResetHost();
    ResetRealOverflow();
    ResetPalette();
    ResetUiFont();
    ResetDriverState();
    ResetInputState();
}
