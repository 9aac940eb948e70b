// Shared by the reader fuzz targets: the input goes to a scratch file (the readers take file
// names), the model is checked after every load, and the writers run over what was read.
// The scratch files live in memory (tmpfs, /dev/shm, or $TMPDIR when set): the writers' safe
// replacement syncs every file it writes, which on a disk costs milliseconds per input.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "host/BuildConfig.h"
#include "model/Model.h"
#include "numbers/Transform.h"

namespace reader_fuzzing {

// The directory of the scratch files.
inline std::string ScratchDir() {
    const char* tmp = std::getenv("TMPDIR");
    if (tmp != nullptr && *tmp != 0) return tmp;
    return ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
}

// The scratch file of this process.
inline const std::string& InputPath(const char* extension) {
    static const std::string path = ScratchDir() + "/vorlin-fuzz-" + std::to_string(::getpid()) + extension;
    return path;
}

inline const std::string& WriteInput(const uint8_t* data, size_t size, const char* extension) {
    const std::string& path = InputPath(extension);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    return path;
}

// The main build's model, reused from input to input.
inline Model& FreshModel() {
    static std::unique_ptr<Model> model;
    if (!model)
        model =
            std::make_unique<Model>(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
    ResetModelState();
    model->ClearModel();
    model->SelectedCount = 0;
    return *model;
}

// Whatever a reader did, every join and polygon must name vertices of the model, the counts
// must be within the capacities and the current transform must be the identity again.
inline void CheckModel(const Model& model) {
    if (model.VertexCount > model.VertexCapacity || model.JoinCount > model.JoinCapacity ||
        model.PolygonCount > model.PolygonCapacity)
        std::abort();
    // A capacity or overflow error leaves the roll-back to the command executor.
    if (ModelError == meVerticesFull || ModelError == meJoinsFull || ModelError == mePolygonsFull ||
        ModelError == meNumberOverflow)
        return;
    for (uint16_t i = 0; i < model.JoinCount; ++i) {
        if (model.Joins[i].First >= model.VertexCount || model.Joins[i].Second >= model.VertexCount)
            std::abort();
    }
    for (uint16_t i = 0; i < model.PolygonCount; ++i) {
        const ModelPolygon& p = model.Polygons[i];
        if (p.VertexCount < 2 || p.VertexCount > 4) std::abort();
        for (int k = 0; k < p.VertexCount; ++k) {
            if (p.Vertices[k] >= model.VertexCount) std::abort();
        }
    }
    if (CurrentTransform != &IdentityTransform) std::abort();
}

}  // namespace reader_fuzzing
