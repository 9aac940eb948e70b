// Internal to the command executor: the operation of each command code, run between the
// snapshot and the report.
#pragma once

#include <cstdint>
#include <string>

#include "model/Model.h"
#include "views/CommandSink.h"

// One command as the operations see it.
struct CommandRequest {
    uint16_t code = 0;
    uint16_t number = 0;
    const ViewCommand* record = nullptr;    // never null: points and transform
    const std::string* fileName = nullptr;  // the file commands; null otherwise
    uint8_t plane = 0;                      // the plane of the command's edit view
};

// Runs the operation of request.code on model. Failures are left in ModelError. CurrentTransform
// is set by the caller for the creation tools.
void RunModelOperation(const CommandRequest& request, Model& model);

// The Copy command's step along the first fully selected polygon's normal, 5 x copies long, with
// y reversed for the screen; (5, 5, 5) when no polygon is wholly selected.
void ComputeCopyOffset(const Model& model, uint16_t copies, Transform& offset);
