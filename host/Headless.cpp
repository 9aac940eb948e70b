/*
 * Lets in-process callers drive the host: the input, clock and script calls make sure a headless
 * backend is active, then pass the work to it or to the mouse and keyboard modules. The picture
 * calls read the display state directly and need no backend. ResetHost gives a fresh start; after
 * LoadScript, the script moves on only as something polls, which RunScript can do itself.
 */
#include "host/Headless.h"

#include "host/Display.h"
#include "host/DisplayState.h"
#include "host/FileDrop.h"
#include "host/HeadlessBackend.h"
#include "host/KeyTable.h"
#include "host/Mouse.h"
#include "host/PngWriter.h"

namespace host::headless {

namespace {

// The headless backend, installed when another one is active.
HeadlessBackend& Backend() {
    // This check is what makes the unchecked cast below valid.
    if (!ActiveBackendIsHeadless()) InstallBackend(std::make_unique<HeadlessBackend>());
    return static_cast<HeadlessBackend&>(ActiveBackend());
}

}  // namespace

void ResetHost() {
    // Installed even when a headless backend is already active, because the clock and script live
    // in that object and are discarded with it.
    InstallBackend(std::make_unique<HeadlessBackend>());
    ResetDisplay();
    ResetKeyboard();
    ResetMouse();
    ResetFileDrops();
}

void MoveMouse(int x, int y) {
    Backend();
    MoveMouseTo(x, y);
}

void SetButtons(uint16_t buttons) {
    Backend();
    SetMouseButtons(buttons);
}

bool FeedKey(BiosKey key) {
    Backend();
    return PushKey(key);
}

bool FeedKeyName(std::string_view keyName) {
    NamedKey parsed;
    // False means either an unknown name, with nothing pushed, or a failed push.
    return ParseKeyName(keyName, parsed) && FeedKey(parsed.key);
}

void SetShift(uint8_t state) {
    Backend();
    SetShiftState(state);
}

void AdvanceClock(uint64_t microseconds) {
    Backend().Advance(microseconds);
}
void AdvanceClockMs(uint64_t milliseconds) {
    Backend().Advance(milliseconds * 1000);
}
uint64_t ClockMicroseconds() {
    return Backend().NowMicroseconds();
}

bool LoadScript(std::string_view text, std::string& error) {
    std::vector<ScriptStep> steps;
    // Parsing into a local list leaves the script already loaded untouched when the new text is
    // bad.
    if (!ParseScript(text, steps, error)) return false;
    Backend().LoadSteps(std::move(steps), ScriptEnd::keepRunning, "(in-process)");
    return true;
}

bool ScriptFinished() {
    return Backend().Finished();
}

int ScriptLine() {
    return Backend().CurrentLine();
}

bool RunScript(int maxPolls) {
    for (int i = 0; i < maxPolls && !Backend().Finished(); ++i) {
        int16_t x, y;
        uint16_t buttons;
        // The values are ignored; the read is made for the poll it causes.
        ReadMouse(x, y, buttons);
    }
    // Asked again because the last permitted poll may have finished the script.
    return Backend().Finished();
}

std::vector<uint8_t> FramebufferCopy(bool withPointer) {
    std::vector<uint8_t> indices;
    ComposeIndices(indices, withPointer);
    return indices;
}

std::vector<uint8_t> FramebufferRgb(bool withPointer) {
    std::vector<uint8_t> rgb;
    ComposeRgb(rgb, withPointer);
    return rgb;
}

bool SavePng(const std::string& path, bool withPointer) {
    Framebuffer frame = CurrentFramebuffer();
    if (!frame.pixels) return false;
    return WritePngFile(path, frame.widthPx, frame.heightPx, FramebufferRgb(withPointer));
}

}  // namespace host::headless
