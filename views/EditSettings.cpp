/*
 * Hands callers one shared settings record through a pointer that is never null, falling back to
 * the file's own record.
 */
#include "views/EditSettings.h"

namespace {

EditSettingsRecord ownSettings;
EditSettingsRecord* installedSettings = &ownSettings;

}  // namespace

EditSettingsRecord& EditSettings() {
    return *installedSettings;
}

void UseEditSettings(EditSettingsRecord* settings) {
    installedSettings = settings != nullptr ? settings : &ownSettings;
}

void ResetEditSettings() {
    ownSettings = EditSettingsRecord();
}
