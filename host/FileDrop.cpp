#include "host/FileDrop.h"

#include <deque>

namespace host {
namespace {

// A user drops a few files at a time; more waiting than this are dropped on the floor.
constexpr size_t kMaxWaitingDrops = 64;

std::deque<std::string>& Waiting() {
    static std::deque<std::string> waiting;
    return waiting;
}

}  // namespace

void PushDroppedFile(const std::string& path) {
    if (Waiting().size() < kMaxWaitingDrops) Waiting().push_back(path);
}

bool TakeDroppedFile(std::string& path) {
    if (Waiting().empty()) return false;
    path = std::move(Waiting().front());
    Waiting().pop_front();
    return true;
}

void ResetFileDrops() {
    Waiting().clear();
}

}  // namespace host
