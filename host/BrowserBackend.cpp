// The browser backend of the WebAssembly build: the only file of the program that knows the
// page. The picture goes through the DAC onto the page's canvas (#screen) at a whole-number
// scale, keys and mouse come from the canvas's DOM events, time from the browser's clock, and
// every wait yields to the browser (the build uses ASYNCIFY, so emscripten_sleep returns to the
// page's event loop and resumes the program afterwards).
//
// Input is queued as it arrives and applied in order as the program polls, with the rules of the
// headless script: a mouse step (motion, a button change) waits until the previous one has been
// reported by a mouse read, so a quick click is never lost between two polls; a change of the
// modifier keys waits until the program has taken the key typed before it.
//
// Sections: key mapping, the browser backend (mode changes, events, presentation, idle), factory.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "host/Display.h"
#include "host/DisplayState.h"
#include "host/HostBackend.h"
#include "host/IdleDetector.h"
#include "host/KeyTable.h"
#include "host/Keyboard.h"
#include "host/Mouse.h"

namespace host {

namespace {

// ---- key mapping ------------------------------------------------------------------------------

struct CodeScan {
    const char* code;
    uint8_t scan;
};

// DOM key codes (the key's position) and the PC scan codes the window backend gives them.
constexpr CodeScan kCodeScans[] = {
    {"Digit1", 0x02},
    {"Digit2", 0x03},
    {"Digit3", 0x04},
    {"Digit4", 0x05},
    {"Digit5", 0x06},
    {"Digit6", 0x07},
    {"Digit7", 0x08},
    {"Digit8", 0x09},
    {"Digit9", 0x0A},
    {"Digit0", 0x0B},
    {"Escape", kScanEsc},
    {"Minus", 0x0C},
    {"Equal", 0x0D},
    {"Backspace", kScanBackspace},
    {"Tab", kScanTab},
    {"BracketLeft", 0x1A},
    {"BracketRight", 0x1B},
    {"Enter", kScanEnter},
    {"NumpadEnter", kScanEnter},
    {"Semicolon", 0x27},
    {"Quote", 0x28},
    {"Backquote", 0x29},
    {"Backslash", 0x2B},
    {"Comma", 0x33},
    {"Period", 0x34},
    {"Slash", 0x35},
    {"Space", kScanSpace},
    {"F1", 0x3B},
    {"F2", 0x3C},
    {"F3", 0x3D},
    {"F4", 0x3E},
    {"F5", 0x3F},
    {"F6", 0x40},
    {"F7", 0x41},
    {"F8", 0x42},
    {"F9", 0x43},
    {"F10", 0x44},
    {"F12", kScanF12},
    {"Home", kScanHome},
    {"Numpad7", kScanHome},
    {"ArrowUp", kScanUp},
    {"Numpad8", kScanUp},
    {"PageUp", kScanPageUp},
    {"Numpad9", kScanPageUp},
    {"ArrowLeft", kScanLeft},
    {"Numpad4", kScanLeft},
    {"ArrowRight", kScanRight},
    {"Numpad6", kScanRight},
    {"End", kScanEnd},
    {"Numpad1", kScanEnd},
    {"ArrowDown", kScanDown},
    {"Numpad2", kScanDown},
    {"PageDown", kScanPageDown},
    {"Numpad3", kScanPageDown},
    {"Insert", kScanInsert},
    {"Numpad0", kScanInsert},
    {"Delete", kScanDelete},
    {"NumpadDecimal", kScanDelete},
};

// The scan code of a DOM key, 0 for keys the program never sees. Letters follow the host layout
// (the key labelled S gives the scan code of S), the other keys their position.
uint8_t ScanForDomKey(const EmscriptenKeyboardEvent& event) {
    const std::string key = event.key;
    if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0]))) {
        uint8_t scan = 0;
        bool shift = false;
        KeyForCharacter(static_cast<char>(std::tolower(static_cast<unsigned char>(key[0]))), scan, shift);
        return scan;
    }
    const std::string code = event.code;
    if (code.size() == 4 && code.compare(0, 3, "Key") == 0) {
        uint8_t scan = 0;
        bool shift = false;
        KeyForCharacter(static_cast<char>(std::tolower(static_cast<unsigned char>(code[3]))), scan, shift);
        return scan;
    }
    for (const CodeScan& entry : kCodeScans)
        if (code == entry.code) return entry.scan;
    return 0;
}

bool IsKeypadCode(const std::string& code) {
    return code.compare(0, 6, "Numpad") == 0 && code != "NumpadEnter";
}

// ---- the browser backend ----------------------------------------------------------------------

struct QueuedInput {
    enum Kind { motion, buttons, key, modifiers } kind = motion;
    int x = 0, y = 0;  // motion: screen pixels (absolute) or a move by (relative)
    bool relative = false;
    uint16_t buttonBits = 0;
    BiosKey biosKey;
    uint8_t shiftBits = 0;  // key and modifiers: the shift state to set
};

class BrowserBackend : public HostBackend {
  public:
    BrowserBackend() : start_(emscripten_get_now()) { RegisterCallbacks(); }

    bool ModeChanged(int widthPx, int heightPx) override;
    void TextModeSet() override;
    void Poll(PollKind kind) override;
    bool WaitForInput() override;
    void WaitRetrace() override;
    void Present() override { PresentNow(true); }
    void PointerSet(int x, int y) override;
    uint64_t NowMicroseconds() override {
        return static_cast<uint64_t>((emscripten_get_now() - start_) * 1000.0);
    }
    bool ReadsTerminal() const override { return false; }
    void Stop() override { TextModeSet(); }

  private:
    void RegisterCallbacks();
    static EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void* self);
    static EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* event, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
    bool HandleKeyDown(const EmscriptenKeyboardEvent& event);
    void HandleMouse(int type, const EmscriptenMouseEvent& event);
    uint8_t ModifierBits(const EmscriptenKeyboardEvent& event) const;
    void CanvasToScreen(long cx, long cy, int& x, int& y) const;
    void ApplyInput(PollKind kind);
    void PresentNow(bool force);
    void Yield(int milliseconds);

    double start_;
    int widthPx_ = 0, heightPx_ = 0;
    int scale_ = 1;
    static constexpr uint64_t kFrameMicros = 16667;
    uint64_t lastPresentAt_ = 0;
    bool forcePresent_ = true;
    std::vector<uint8_t> indices_;
    std::vector<uint8_t> shownIndices_;
    uint8_t shownDac_[256][3] = {};
    std::vector<uint8_t> rgba_;

    std::deque<QueuedInput> queue_;
    static constexpr size_t kQueueLimit = 4096;
    bool mouseObserved_ = true;
    uint64_t lastMouseStepAt_ = 0;
    bool keyPending_ = false;
    uint64_t keyTakenMark_ = 0;
    uint64_t keyPushedAt_ = 0;
    static constexpr uint64_t kStallMicros = 1000000;

    // Held modifier keys as the DOM reports them, tracked by their codes for left and right.
    bool leftShift_ = false, rightShift_ = false;
    bool numLock_ = false;  // as the headless host starts; the first keypad key tells
    bool insertOn_ = false;
    uint8_t shiftBits_ = 0;  // the shift state the queue has reached

    // After the program moved the pointer, the page cannot move the host's pointer: the virtual
    // pointer follows relative motion until the host pointer enters the canvas again.
    bool relative_ = false;
    int hostX_ = 0, hostY_ = 0;  // the host pointer in screen pixels, as last seen
    bool hostInside_ = false;
    double remainderX_ = 0, remainderY_ = 0;

    // Idle detection as in the window backend; the program then rests in the browser.
    IdleDetector idle_;
    // A busy program still gives the browser a turn this often, so the page never freezes.
    static constexpr uint64_t kBusySliceMicros = 25000;
    uint64_t lastInputAt_ = 0;
    uint64_t lastYieldAt_ = 0;
};

void BrowserBackend::RegisterCallbacks() {
    // Keys are taken on the whole document while the canvas has the focus (the page keeps it
    // there); the mouse on the canvas, with motion and releases followed on the document so that
    // a drag that leaves the canvas ends properly.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, OnKeyDown);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, OnKeyUp);
    emscripten_set_mousedown_callback("#screen", this, true, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, OnMouse);
    emscripten_set_mouseenter_callback("#screen", this, true, OnMouse);
    emscripten_set_mouseleave_callback("#screen", this, true, OnMouse);
    // The right button belongs to the program, not to the browser's context menu.
    EM_ASM({
        var canvas = document.getElementById('screen');
        if (canvas)
            canvas.addEventListener(
                'contextmenu', function(e) { e.preventDefault(); });
    });
}

bool BrowserBackend::ModeChanged(int widthPx, int heightPx) {
    // The largest whole-number scale that fits the browser's window below the page's header;
    // ?scale=N in the address forces one.
    scale_ = EM_ASM_INT(
        {
            var canvas = document.getElementById('screen');
            if (!canvas) return 0;
            canvas.width = $0;
            canvas.height = $1;
            var forced = new URLSearchParams(location.search).get('scale');
            var scale = forced ? parseInt(forced, 10) : 0;
            if (!(scale >= 1 && scale <= 16)) {
                var top = canvas.getBoundingClientRect().top + window.scrollY;
                scale =
                    Math.floor(Math.min((window.innerWidth - 16) / $0, (window.innerHeight - top - 8) / $1));
                scale = Math.max(1, Math.min(16, scale));
            }
            canvas.style.width = ($0 * scale) + 'px';
            canvas.style.height = ($1 * scale) + 'px';
            canvas.focus();
            return scale;
        },
        widthPx, heightPx);
    if (scale_ <= 0) return false;
    widthPx_ = widthPx;
    heightPx_ = heightPx;
    forcePresent_ = true;
    shownIndices_.clear();
    return true;
}

void BrowserBackend::TextModeSet() {
    widthPx_ = heightPx_ = 0;
    EM_ASM({
        var canvas = document.getElementById('screen');
        if (canvas) canvas.getContext('2d').clearRect(0, 0, canvas.width, canvas.height);
    });
}

uint8_t BrowserBackend::ModifierBits(const EmscriptenKeyboardEvent& event) const {
    uint8_t bits = 0;
    if (event.shiftKey) {
        if (leftShift_) bits |= ksLeftShift;
        if (rightShift_) bits |= ksRightShift;
        if (!leftShift_ && !rightShift_) bits |= ksLeftShift;
    }
    if (event.ctrlKey) bits |= ksCtrl;
    if (event.altKey) bits |= ksAlt;
    if (numLock_) bits |= ksNumLock;
    if (insertOn_) bits |= ksInsert;
    return bits;
}

EM_BOOL BrowserBackend::OnKeyDown(int, const EmscriptenKeyboardEvent* event, void* self) {
    return static_cast<BrowserBackend*>(self)->HandleKeyDown(*event);
}

EM_BOOL BrowserBackend::OnKeyUp(int, const EmscriptenKeyboardEvent* event, void* self) {
    auto* backend = static_cast<BrowserBackend*>(self);
    const std::string code = event->code;
    if (code == "ShiftLeft") backend->leftShift_ = false;
    if (code == "ShiftRight") backend->rightShift_ = false;
    if (backend->queue_.size() < kQueueLimit) {
        QueuedInput input;
        input.kind = QueuedInput::modifiers;
        input.shiftBits = backend->ModifierBits(*event);
        backend->queue_.push_back(input);
    }
    return false;
}

bool BrowserBackend::HandleKeyDown(const EmscriptenKeyboardEvent& event) {
    const std::string code = event.code;
    const std::string key = event.key;
    if (code == "ShiftLeft") leftShift_ = true;
    if (code == "ShiftRight") rightShift_ = true;
    // F11 stays the browser's full screen, as it is the window's in the window backend.
    if (code == "F11") return false;
    bool keypad = IsKeypadCode(code);
    if (keypad)
        numLock_ = key.size() == 1 && (std::isdigit(static_cast<unsigned char>(key[0])) || key[0] == '.');
    uint8_t scan = ScanForDomKey(event);
    bool printable = key.size() == 1 && key[0] >= 32 && key[0] < 127 && !event.ctrlKey && !event.altKey;
    if (scan == 0 && !printable) {
        // A modifier alone: only the shift state changes.
        if (queue_.size() < kQueueLimit) {
            QueuedInput input;
            input.kind = QueuedInput::modifiers;
            input.shiftBits = ModifierBits(event);
            queue_.push_back(input);
        }
        return code == "AltLeft" || code == "AltRight";  // the browser's menu bar stays shut
    }
    if (scan == kScanInsert && !(keypad && numLock_) && !event.repeat) insertOn_ = !insertOn_;
    uint8_t state = ModifierBits(event);
    BiosKey biosKey;
    if (printable) {
        // The character in the host's keyboard layout, with the scan code of its key.
        unsigned char ch = static_cast<unsigned char>(key[0]);
        if (scan == 0) {
            bool shift = false;
            KeyForCharacter(static_cast<char>(ch), scan, shift);
        }
        biosKey = BiosKey{ch, scan};
    } else if (!TranslateKey(scan, state, biosKey)) {
        return true;  // a combination the BIOS ignores; the browser does not get it either
    }
    if (queue_.size() < kQueueLimit) {
        QueuedInput input;
        input.kind = QueuedInput::key;
        input.biosKey = biosKey;
        input.shiftBits = state;
        queue_.push_back(input);
    }
    // The program has the key: the browser does not act on it (Ctrl+S, F1, Ctrl+U, Tab...).
    return true;
}

void BrowserBackend::CanvasToScreen(long cx, long cy, int& x, int& y) const {
    // The canvas shows the screen at scale_ CSS pixels per screen pixel.
    x = static_cast<int>(cx / std::max(1, scale_));
    y = static_cast<int>(cy / std::max(1, scale_));
}

EM_BOOL BrowserBackend::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    static_cast<BrowserBackend*>(self)->HandleMouse(type, *event);
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN;  // no text selection, the canvas keeps the focus
}

void BrowserBackend::HandleMouse(int type, const EmscriptenMouseEvent& event) {
    if (widthPx_ == 0 || queue_.size() >= kQueueLimit) return;
    // Positions relative to the canvas, also for events on the document.
    double left = EM_ASM_DOUBLE({
        var canvas = document.getElementById('screen');
        return canvas ? canvas.getBoundingClientRect().left : 0;
    });
    double top = EM_ASM_DOUBLE({
        var canvas = document.getElementById('screen');
        return canvas ? canvas.getBoundingClientRect().top : 0;
    });
    int x = 0, y = 0;
    CanvasToScreen(static_cast<long>(event.clientX - left), static_cast<long>(event.clientY - top), x, y);
    if (type == EMSCRIPTEN_EVENT_MOUSEENTER) relative_ = false;
    hostX_ = x;
    hostY_ = y;
    hostInside_ = x >= 0 && y >= 0 && x < widthPx_ && y < heightPx_;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE || type == EMSCRIPTEN_EVENT_MOUSEENTER) {
        QueuedInput input;
        input.kind = QueuedInput::motion;
        if (relative_) {
            // Motion comes in CSS pixels; the screen's pixels are scale_ of them.
            input.relative = true;
            remainderX_ += static_cast<double>(event.movementX) / std::max(1, scale_);
            remainderY_ += static_cast<double>(event.movementY) / std::max(1, scale_);
            input.x = static_cast<int>(remainderX_);
            input.y = static_cast<int>(remainderY_);
            remainderX_ -= input.x;
            remainderY_ -= input.y;
        } else {
            input.x = x;
            input.y = y;
        }
        // Consecutive motion is one step: only where the pointer ends up matters.
        if (!queue_.empty() && queue_.back().kind == QueuedInput::motion && !queue_.back().relative &&
            !input.relative) {
            queue_.back() = input;
        } else {
            queue_.push_back(input);
        }
        return;
    }
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN || type == EMSCRIPTEN_EVENT_MOUSEUP) {
        QueuedInput input;
        input.kind = QueuedInput::buttons;
        // DOM buttons: 1 left, 2 right, 4 middle, the driver's bits exactly.
        input.buttonBits = static_cast<uint16_t>(event.buttons & (mbLeft | mbRight | mbMiddle));
        if (!relative_) {
            QueuedInput motion;
            motion.kind = QueuedInput::motion;
            motion.x = x;
            motion.y = y;
            queue_.push_back(motion);
        }
        queue_.push_back(input);
    }
}

void BrowserBackend::PointerSet(int x, int y) {
    // The page cannot move the host's pointer; when the program puts its pointer elsewhere, the
    // pointer follows the host's motion relatively until the host pointer enters the canvas.
    relative_ = !(hostInside_ && x == hostX_ && y == hostY_);
}

void BrowserBackend::ApplyInput(PollKind kind) {
    uint64_t now = NowMicroseconds();
    if (keyPending_ && (KeysTaken() > keyTakenMark_ || now - keyPushedAt_ >= kStallMicros))
        keyPending_ = false;
    while (!queue_.empty()) {
        const QueuedInput& input = queue_.front();
        bool mouseStep = input.kind == QueuedInput::motion || input.kind == QueuedInput::buttons;
        if (mouseStep && !mouseObserved_ && now - lastMouseStepAt_ < kStallMicros) break;
        if (input.kind == QueuedInput::modifiers && keyPending_) break;
        switch (input.kind) {
            case QueuedInput::motion:
                if (input.relative)
                    MoveMouseBy(input.x, input.y);
                else
                    MoveMouseTo(input.x, input.y);
                break;
            case QueuedInput::buttons:
                SetMouseButtons(input.buttonBits);
                break;
            case QueuedInput::key:
                SetShiftState(input.shiftBits);
                keyTakenMark_ = KeysTaken() + static_cast<uint64_t>(KeysInBuffer());
                keyPushedAt_ = now;
                keyPending_ = PushKey(input.biosKey);
                break;
            case QueuedInput::modifiers:
                SetShiftState(input.shiftBits);
                break;
        }
        shiftBits_ = ShiftState();
        lastInputAt_ = now;
        queue_.pop_front();
        if (mouseStep) {
            mouseObserved_ = false;
            lastMouseStepAt_ = now;
            break;  // one mouse step per poll
        }
        if (keyPending_) break;
    }
    // The mouse read reports the driver's state right after this call.
    if (kind == PollKind::mouseRead) mouseObserved_ = true;
}

void BrowserBackend::Yield(int milliseconds) {
    if (NowMicroseconds() - lastPresentAt_ >= kFrameMicros) PresentNow(false);
    emscripten_sleep(static_cast<unsigned>(milliseconds));
    lastYieldAt_ = NowMicroseconds();
}

void BrowserBackend::Poll(PollKind kind) {
    ApplyInput(kind);
    if (widthPx_ == 0) return;
    uint64_t now = NowMicroseconds();
    if (now - lastPresentAt_ >= kFrameMicros) PresentNow(false);
    if (now - lastYieldAt_ >= kBusySliceMicros) {
        Yield(0);
        return;
    }
    // A program that polls many times within a few milliseconds without getting input is
    // waiting for the user: let it rest in the browser for a few milliseconds.
    const int rest = idle_.Poll(now, lastInputAt_);
    if (rest == 0 || !queue_.empty()) return;
    Yield(rest);
    idle_.Rested(NowMicroseconds());
}

bool BrowserBackend::WaitForInput() {
    Yield(queue_.empty() ? 10 : 0);
    ApplyInput(PollKind::keyWait);
    return true;
}

void BrowserBackend::WaitRetrace() {
    uint64_t now = NowMicroseconds();
    uint64_t due = lastPresentAt_ + kFrameMicros;
    int milliseconds = now < due ? static_cast<int>((due - now) / 1000) : 0;
    PresentNow(false);
    emscripten_sleep(static_cast<unsigned>(milliseconds));
    lastYieldAt_ = NowMicroseconds();
    ApplyInput(PollKind::retrace);
}

void BrowserBackend::PresentNow(bool force) {
    if (widthPx_ == 0) return;
    lastPresentAt_ = NowMicroseconds();
    ComposeIndices(indices_, true);
    if (indices_.size() != static_cast<size_t>(widthPx_) * static_cast<size_t>(heightPx_)) return;
    uint8_t dac[256][3];
    for (int i = 0; i < 256; ++i) ReadDac(static_cast<uint8_t>(i), dac[i][0], dac[i][1], dac[i][2]);
    bool same = indices_ == shownIndices_ && std::memcmp(dac, shownDac_, sizeof dac) == 0;
    if (same && !force && !forcePresent_) return;  // an idle program costs no drawing
    forcePresent_ = false;
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i) {
        // Canvas pixels are bytes R, G, B, A in memory order.
        colours[i] = 0xFF000000u | (static_cast<uint32_t>(Scale6To8(dac[i][2])) << 16) |
                     (static_cast<uint32_t>(Scale6To8(dac[i][1])) << 8) | Scale6To8(dac[i][0]);
    }
    rgba_.resize(indices_.size() * 4);
    for (size_t i = 0; i < indices_.size(); ++i) std::memcpy(&rgba_[i * 4], &colours[indices_[i]], 4);
    EM_ASM(
        {
            var canvas = document.getElementById('screen');
            if (!canvas) return;
            var context = canvas.getContext('2d');
            var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, $0, $1 * $2 * 4), $1, $2);
            context.putImageData(image, 0, 0);
            if (Module['onFrame']) Module['onFrame']();
        },
        rgba_.data(), widthPx_, heightPx_);
    shownIndices_.swap(indices_);
    std::memcpy(shownDac_, dac, sizeof dac);
}

}  // namespace

// ---- factory ----------------------------------------------------------------------------------

std::unique_ptr<HostBackend> MakeBrowserBackend() {
    return std::make_unique<BrowserBackend>();
}

}  // namespace host
