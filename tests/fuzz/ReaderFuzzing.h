// Shared by the reader fuzz targets: the input goes to a scratch file (the readers take file
// names), the model is checked after every load, and the writers run over what was read.
// The scratch files live in memory (tmpfs, /dev/shm, or $TMPDIR when set): the writers' safe
// replacement syncs every file it writes, which on a disk costs milliseconds per input.
#pragma once

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "host/BuildConfig.h"
#include "model/Model.h"
#include "numbers/Transform.h"

namespace reader_fuzzing {

// Removes a directory's plain files and then the directory.
inline void RemoveScratchDir(const std::string& dir) {
    if (DIR* listing = ::opendir(dir.c_str())) {
        while (const dirent* entry = ::readdir(listing)) {
            if (entry->d_name[0] != '.') std::remove((dir + "/" + entry->d_name).c_str());
        }
        ::closedir(listing);
    }
    ::rmdir(dir.c_str());
}

// libFuzzer ends a run that hits its time limit or a finding without the exit handlers, so the
// scratch of fuzzers that have stopped ("vorlin-fuzz-PID", a directory or a file of older
// builds) is removed by the next one that starts.
inline void RemoveStoppedScratch(const std::string& base) {
    DIR* listing = ::opendir(base.c_str());
    if (listing == nullptr) return;
    const std::string prefix = "vorlin-fuzz-";
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        const std::string path = base + "/" + name;
        if (std::remove(path.c_str()) != 0) RemoveScratchDir(path);
    }
    ::closedir(listing);
}

// The directory of this process's scratch files, made once and emptied at exit. It holds only
// this process's files: a reader that looks for a file it does not find (a material library, a
// name in another case) lists the directory, and a shared one fills up with the files of other
// and of stopped fuzzers, which made such lookups cost most of each run.
inline const std::string& ScratchDir() {
    // Never destroyed: the exit handler runs after the destructors of statics made before it.
    static const std::string* dir = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string base = tmp != nullptr && *tmp != 0       ? tmp
                           : ::access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                                                             : "/tmp";
        RemoveStoppedScratch(base);
        std::string made = base + "/vorlin-fuzz-" + std::to_string(::getpid());
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) std::abort();
        std::atexit([] { RemoveScratchDir(ScratchDir()); });
        return new std::string(made);
    }();
    return *dir;
}

// The scratch file of this process.
inline const std::string& InputPath(const char* extension) {
    static const std::string path = ScratchDir() + "/input" + extension;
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
