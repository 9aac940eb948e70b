/*
 * Plays a script against the program on a virtual clock, so timing depends on the number of polls
 * and not on the machine's speed. Poll advances the clock, and Step then applies at most one
 * script step, holding it back while a key is pending, a wait runs, a mouse change is unread or
 * the picture has not settled. LoadSteps sets the starting point for all of these marks. When the
 * script is to end the program, one that outlives it by the grace period is stopped with exit code
 * 3.
 */
#include "host/HeadlessBackend.h"

#include <cstdio>
#include <cstdlib>

#include "host/Display.h"
#include "host/DisplayState.h"
#include "host/FileDrop.h"
#include "host/KeyTable.h"
#include "host/Keyboard.h"
#include "host/Mouse.h"
#include "host/PngWriter.h"

namespace host {

HeadlessBackend::HeadlessBackend() = default;

// There is no window to create, so every size is accepted.
bool HeadlessBackend::ModeChanged(int, int) {
    return true;
}
void HeadlessBackend::TextModeSet() {}
void HeadlessBackend::Present() {}
// Reports only the first shot still due, searching from the next unapplied step.
void HeadlessBackend::Stop() {
    // A program that ends with screenshots still due would leave a test comparing nothing.
    for (size_t i = next_; i < steps_.size(); ++i) {
        if (steps_[i].kind != StepKind::shot) continue;
        std::fprintf(
            stderr,
            "headless host: the program ended before line %d of the script; \"shot %s\" was not taken\n",
            steps_[i].line, steps_[i].path.c_str());
        break;
    }
}

void HeadlessBackend::Poll(PollKind kind) {
    // The clock moves first, so a step that becomes due at the new time is applied in this same
    // poll.
    clock_ += kPollMicroseconds;
    Step();
    // The mouse read reports the driver's state right after this call, so whatever the step did
    // to the mouse has now been seen.
    if (kind == PollKind::mouseRead) mouseObserved_ = true;
    if (!Finished()) return;
    // Records only the first poll that finds the script finished; the grace period is measured
    // from there.
    if (!finishedAtSet_) {
        finishedAtSet_ = true;
        finishedAt_ = clock_;
    }
    if (end_ == ScriptEnd::exitProgram && clock_ - finishedAt_ >= kEndGraceMicroseconds) {
        std::fprintf(
            stderr,
            "headless host: the script %s has ended (last line %d) but the program is still running\n",
            scriptName_.c_str(), steps_.empty() ? 0 : steps_.back().line);
        std::fflush(stdout);
        std::fflush(stderr);
        // _Exit runs no destructors or exit handlers and need not flush streams, hence the
        // explicit flushes before it.
        std::_Exit(3);
    }
}

bool HeadlessBackend::WaitForInput() {
    // A program waiting for a key keeps the virtual clock going, so waits and the end of the
    // script are reached; in-process nothing more can come once the script is done.
    return end_ == ScriptEnd::exitProgram || !Finished();
}

void HeadlessBackend::WaitRetrace() {
    Poll(PollKind::retrace);
}

// The clock is not set back, so the time marks start at its present value. An opening mouse step
// can run at once, while an opening shot still waits for the settling time.
void HeadlessBackend::LoadSteps(std::vector<ScriptStep> steps, ScriptEnd end, std::string scriptName) {
    steps_ = std::move(steps);
    next_ = 0;
    end_ = end;
    scriptName_ = std::move(scriptName);
    lastError_.clear();
    mouseObserved_ = true;
    lastMouseStepAt_ = lastInputAt_ = waitUntil_ = clock_;
    keyPending_ = false;
    keyModifiers_ = 0;
    heldBits_ = 0;
    // Taken over from the current state; otherwise the first UpdateShiftState would switch insert
    // off.
    insertOn_ = (ShiftState() & ksInsert) != 0;
    finishedAtSet_ = false;
}

bool HeadlessBackend::Finished() const {
    // Being past the last step is not enough: a final key must be taken or time out, and a final
    // wait must run down. A wait of 5000 begun at clock 20000 finishes at 25000.
    return next_ >= steps_.size() && !keyPending_ && clock_ >= waitUntil_;
}

int HeadlessBackend::CurrentLine() const {
    return next_ < steps_.size() ? steps_[next_].line : 0;
}

// Rebuilds the whole state from its three sources, so letting go of a key's modifiers leaves those
// set by "hold" in place.
void HeadlessBackend::UpdateShiftState() {
    SetShiftState(static_cast<uint8_t>(heldBits_ | keyModifiers_ | (insertOn_ ? ksInsert : 0)));
}

// Returns to the caller when the script is not meant to end the program; the failed step then
// still counts as done.
void HeadlessBackend::Fail(const std::string& message) {
    lastError_ = message;
    std::fprintf(stderr, "headless host: %s\n", message.c_str());
    if (end_ == ScriptEnd::exitProgram) {
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(3);
    }
}

void HeadlessBackend::Step() {
    // No further step runs while a key is pending. The stall limit keeps a program that never
    // reads keys from blocking the script for good.
    if (keyPending_) {
        // The modifiers of a key go up once the program has taken the key.
        if (KeysTaken() > keyTakenMark_ || clock_ - keyPushedAt_ >= kStallMicroseconds) {
            keyPending_ = false;
            keyModifiers_ = 0;
            UpdateShiftState();
            // The settling time of a following shot counts from when the key was taken, not from
            // when it was pushed.
            lastInputAt_ = clock_;
        }
        return;
    }
    if (clock_ < waitUntil_ || next_ >= steps_.size()) return;
    const ScriptStep& step = steps_[next_];
    bool mouseStep =
        step.kind == StepKind::move || step.kind == StepKind::press || step.kind == StepKind::release;
    // A press and release applied between two mouse reads would go unseen, so each mouse step
    // waits for a read of the one before, up to the stall limit.
    if (mouseStep && !mouseObserved_ && clock_ - lastMouseStepAt_ < kStallMicroseconds) return;
    if (step.kind == StepKind::shot && clock_ - lastInputAt_ < kShotSettleMicroseconds) return;
    if (Apply(step)) ++next_;
}

bool HeadlessBackend::Apply(const ScriptStep& step) {
    int x = 0, y = 0;
    uint16_t buttons = 0;
    // Press and release change only their own bits: with buttons 3, releasing 1 leaves 2.
    MouseStateNow(x, y, buttons);
    switch (step.kind) {
        case StepKind::move:
            MoveMouseTo(step.x, step.y);
            break;
        case StepKind::press:
            SetMouseButtons(static_cast<uint16_t>(buttons | step.buttons));
            break;
        case StepKind::release:
            SetMouseButtons(static_cast<uint16_t>(buttons & ~step.buttons));
            break;
        case StepKind::key: {
            keyModifiers_ = step.key.modifiers;
            if (step.key.physicalScan == kScanInsert) insertOn_ = !insertOn_;  // Ins toggles insert
            // Must come before the translation below, which reads the shift state.
            UpdateShiftState();
            // The pair is made now, so that modifiers held by "hold" count: Ctrl held and the S
            // key give 19. A combination the BIOS ignores puts nothing into the buffer.
            BiosKey key = step.key.key;
            bool typed = true;
            if (step.key.physicalScan != 0) typed = TranslateKey(step.key.physicalScan, ShiftState(), key);
            // Keys already waiting are taken first. With 3 taken and 2 in the buffer the mark is
            // 5, and this key is gone once the count reaches 6.
            keyTakenMark_ = KeysTaken() + static_cast<uint64_t>(KeysInBuffer());
            keyPushedAt_ = clock_;
            keyPending_ = typed && PushKey(key);
            // With nothing in the buffer to be taken, the modifiers go up at once.
            if (!keyPending_) {
                keyModifiers_ = 0;
                UpdateShiftState();
            }
            break;
        }
        case StepKind::hold:
            heldBits_ |= step.bits;
            UpdateShiftState();
            break;
        case StepKind::free:
            heldBits_ &= static_cast<uint8_t>(~step.bits);
            UpdateShiftState();
            break;
        case StepKind::wait:
            waitUntil_ = clock_ + step.micros;
            // Returns without touching lastInputAt_, so time spent waiting also counts towards the
            // settling of a following shot.
            return true;
        case StepKind::drop: {
            std::string path = step.path;
            if (!path.empty() && path[0] != '/' && !baseDirectory_.empty())
                path = baseDirectory_ + "/" + path;
            PushDroppedFile(path);
            break;
        }
        case StepKind::shot: {
            std::string path = step.path;
            if (!path.empty() && path[0] != '/' && !baseDirectory_.empty())
                path = baseDirectory_ + "/" + path;
            Framebuffer frame = CurrentFramebuffer();
            std::vector<uint8_t> rgb;
            ComposeRgb(rgb, step.withPointer);
            if (!frame.pixels) {
                Fail("script line " + std::to_string(step.line) + ": no graphics mode for \"shot " +
                     step.path + "\"");
            } else if (!WritePngFile(path, frame.widthPx, frame.heightPx, rgb)) {
                Fail("script line " + std::to_string(step.line) + ": cannot write " + path);
            }
            // A shot is not input, so another one directly after it needs no new settling time.
            return true;
        }
    }
    if (step.kind == StepKind::move || step.kind == StepKind::press || step.kind == StepKind::release) {
        mouseObserved_ = false;
        lastMouseStepAt_ = clock_;
    }
    lastInputAt_ = clock_;
    return true;
}

}  // namespace host
