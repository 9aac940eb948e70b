// The SDL2 window backend: the only file of the program that knows SDL.
//
// Sections: key mapping, the window backend (mode changes, events, quick clicks, presentation,
// idle), factory.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "host/Disk.h"
#include "host/Display.h"
#include "host/DisplayState.h"
#include "host/FileDrop.h"
#include "host/HostBackend.h"
#include "host/IdleDetector.h"
#include "host/KeyTable.h"
#include "host/Keyboard.h"
#include "host/Mouse.h"
#include "host/WindowScale.h"

namespace host {

namespace {

// ---- key mapping ------------------------------------------------------------------------------

// The PC scan code of a host key, 0 for keys the program never sees. Letters follow the host
// layout (the key labelled S gives the scan code of S), the other keys their position.
uint8_t ScanForSdlKey(const SDL_Keysym& key) {
    if (key.sym >= 'a' && key.sym <= 'z') {
        uint8_t scan = 0;
        bool shift = false;
        KeyForCharacter(static_cast<char>(key.sym), scan, shift);
        return scan;
    }
    switch (key.scancode) {
        case SDL_SCANCODE_1:
            return 0x02;
        case SDL_SCANCODE_2:
            return 0x03;
        case SDL_SCANCODE_3:
            return 0x04;
        case SDL_SCANCODE_4:
            return 0x05;
        case SDL_SCANCODE_5:
            return 0x06;
        case SDL_SCANCODE_6:
            return 0x07;
        case SDL_SCANCODE_7:
            return 0x08;
        case SDL_SCANCODE_8:
            return 0x09;
        case SDL_SCANCODE_9:
            return 0x0A;
        case SDL_SCANCODE_0:
            return 0x0B;
        case SDL_SCANCODE_ESCAPE:
            return kScanEsc;
        case SDL_SCANCODE_MINUS:
            return 0x0C;
        case SDL_SCANCODE_EQUALS:
            return 0x0D;
        case SDL_SCANCODE_BACKSPACE:
            return kScanBackspace;
        case SDL_SCANCODE_TAB:
            return kScanTab;
        case SDL_SCANCODE_LEFTBRACKET:
            return 0x1A;
        case SDL_SCANCODE_RIGHTBRACKET:
            return 0x1B;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return kScanEnter;
        case SDL_SCANCODE_SEMICOLON:
            return 0x27;
        case SDL_SCANCODE_APOSTROPHE:
            return 0x28;
        case SDL_SCANCODE_GRAVE:
            return 0x29;
        case SDL_SCANCODE_BACKSLASH:
            return 0x2B;
        case SDL_SCANCODE_COMMA:
            return 0x33;
        case SDL_SCANCODE_PERIOD:
            return 0x34;
        case SDL_SCANCODE_SLASH:
            return 0x35;
        case SDL_SCANCODE_SPACE:
            return kScanSpace;
        case SDL_SCANCODE_F1:
            return 0x3B;
        case SDL_SCANCODE_F2:
            return 0x3C;
        case SDL_SCANCODE_F3:
            return 0x3D;
        case SDL_SCANCODE_F4:
            return 0x3E;
        case SDL_SCANCODE_F5:
            return 0x3F;
        case SDL_SCANCODE_F6:
            return 0x40;
        case SDL_SCANCODE_F7:
            return 0x41;
        case SDL_SCANCODE_F8:
            return 0x42;
        case SDL_SCANCODE_F9:
            return 0x43;
        case SDL_SCANCODE_F10:
            return 0x44;
        case SDL_SCANCODE_F12:
            return kScanF12;
        case SDL_SCANCODE_HOME:
        case SDL_SCANCODE_KP_7:
            return kScanHome;
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_KP_8:
            return kScanUp;
        case SDL_SCANCODE_PAGEUP:
        case SDL_SCANCODE_KP_9:
            return kScanPageUp;
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_KP_4:
            return kScanLeft;
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_KP_6:
            return kScanRight;
        case SDL_SCANCODE_END:
        case SDL_SCANCODE_KP_1:
            return kScanEnd;
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_KP_2:
            return kScanDown;
        case SDL_SCANCODE_PAGEDOWN:
        case SDL_SCANCODE_KP_3:
            return kScanPageDown;
        case SDL_SCANCODE_INSERT:
        case SDL_SCANCODE_KP_0:
            return kScanInsert;
        case SDL_SCANCODE_DELETE:
        case SDL_SCANCODE_KP_PERIOD:
            return kScanDelete;
        default:
            return 0;
    }
}

bool IsKeypadDigit(SDL_Scancode code) {
    return (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_0) || code == SDL_SCANCODE_KP_PERIOD;
}

uint8_t ShiftBitsFromSdl(SDL_Keymod mods) {
    uint8_t bits = 0;
    if (mods & KMOD_RSHIFT) bits |= ksRightShift;
    if (mods & KMOD_LSHIFT) bits |= ksLeftShift;
    if (mods & KMOD_CTRL) bits |= ksCtrl;
    if (mods & KMOD_ALT) bits |= ksAlt;
    if (mods & KMOD_NUM) bits |= ksNumLock;
    if (mods & KMOD_CAPS) bits |= ksCapsLock;
    return bits;
}

bool HasRealDisplay();

// ---- the window backend -----------------------------------------------------------------------

class WindowBackend : public HostBackend {
  public:
    WindowBackend() : start_(std::chrono::steady_clock::now()) {}
    ~WindowBackend() override { Stop(); }

    // Starts SDL's video; false, with the reason on standard error, when there is no display to
    // open a window on.
    bool StartSdl();

    bool ModeChanged(int widthPx, int heightPx) override;
    void TextModeSet() override { CloseWindow(); }
    void Poll(PollKind kind) override;
    bool WaitForInput() override;
    void WaitRetrace() override;
    void Present() override { PresentNow(true); }
    void PointerSet(int x, int y) override;
    uint64_t NowMicroseconds() override {
        return static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_)
                .count());
    }
    bool ReadsTerminal() const override { return true; }
    void Stop() override;

  private:
    void CloseWindow();
    int ChooseScale(int widthPx, int heightPx) const;
    bool PumpEvents();
    bool HoldsBack(const SDL_Event& event);
    bool DeliverHeldBack();
    void HandleEvent(const SDL_Event& event);
    void HandleDropFile(const SDL_DropEvent& event);
    void HandleKeyDown(const SDL_KeyboardEvent& event);
    void HandleText(const char* text);
    void WindowToScreen(int wx, int wy, int& x, int& y) const;
    void UpdateDestination();
    void PresentNow(bool force);
    bool ShownPictureCurrent();
    bool DacAsShown() const;
    void RestWhenIdle(uint64_t now);
    void UpdateShift();

    std::chrono::steady_clock::time_point start_;
    bool sdlStarted_ = false;
    mutable bool scaleCapSaid_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int widthPx_ = 0, heightPx_ = 0;
    SDL_Rect destination_{0, 0, 0, 0};
    uint64_t frameMicros_ = 16667;
    uint64_t lastPresentAt_ = 0;
    // What PresentNow last saw, to skip composing while nothing changes.
    struct PointerSeen {  // ints and bytes only, so that memcmp sees no padding
        int x = -1, y = -1, visible = 0;
        unsigned char shape[sizeof(PointerShape)] = {};
    };
    std::vector<uint8_t> shownFrame_;
    PointerSeen shownPointer_;
    bool forcePresent_ = true;
    std::vector<uint8_t> indices_;
    std::vector<uint8_t> shownIndices_;
    uint8_t shownDac_[256][3] = {};
    std::vector<uint32_t> argb_;

    // The virtual pointer follows the host pointer absolutely until the program moves it and the
    // host does not warp its own; then it follows relative motion until the host pointer enters
    // the window again.
    bool relative_ = false;
    bool warpPending_ = false;
    int warpX_ = 0, warpY_ = 0;
    uint64_t warpAt_ = 0;
    static constexpr uint64_t kWarpWaitMicros = 100000;
    float remainderX_ = 0, remainderY_ = 0;

    // Quick clicks: every change of the buttons must be seen by one mouse read, or a press and
    // its release taken in one pump would leave the buttons as they were. A button event that
    // comes while the last change is still unseen waits here, and everything after it too, so
    // the order of input stays; a program that stops reading the mouse gets it after a moment.
    std::deque<SDL_Event> heldBack_;
    bool buttonsUnseen_ = false;
    uint64_t heldBackSince_ = 0;
    static constexpr uint64_t kHoldBackMicros = 250000;

    uint8_t pendingScan_ = 0;  // scan code of the key whose text is expected next
    bool insertOn_ = false;

    // Idle detection; once nothing has come for half a second the rests are long.
    static constexpr int kLongRestMilliseconds = 250;
    IdleDetector idle_{kLongRestMilliseconds};
    uint64_t lastPumpAt_ = 0;
    uint64_t lastEventAt_ = 0;
};

bool WindowBackend::StartSdl() {
    if (sdlStarted_) return true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Ctrl+C in the terminal ends the program as it always did; only the window's close button
    // becomes the program's own question.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "host: no display was found: %s\n", SDL_GetError());
        return false;
    }
    if (!HasRealDisplay()) return false;
    sdlStarted_ = true;
    return true;
}

// ---- no display -------------------------------------------------------------------------------

// Without a desktop SDL falls back to drawing into memory, and the program would run unseen for
// ever; that fallback is taken only when SDL_VIDEODRIVER asks for it by name.
bool HasRealDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string used = driver != nullptr ? driver : "";
    if (used != "offscreen" && used != "dummy") return true;
    if (GetEnvironment("SDL_VIDEODRIVER") == used) return true;
    std::fprintf(stderr,
                 "host: no display was found (no X11 or Wayland desktop could be reached); start the "
                 "program on a desktop, or headless with VORLIN_HOST=headless and a VORLIN_SCRIPT\n");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

int WindowBackend::ChooseScale(int widthPx, int heightPx) const {
    // StartHost has refused a bad setting already.
    int requested = 0;
    std::string message;
    if (!ParseScaleSetting(GetEnvironment("VORLIN_SCALE"), requested, message)) requested = 0;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return std::max(requested, 1);
    const int scale = FittingScale(requested, widthPx, heightPx, usable.w, usable.h);
    if (requested > scale && !scaleCapSaid_) {
        scaleCapSaid_ = true;
        std::fprintf(stderr,
                     "host: VORLIN_SCALE=%d makes a window larger than the screen; the factor %d is used\n",
                     requested, scale);
    }
    return scale;
}

bool WindowBackend::ModeChanged(int widthPx, int heightPx) {
    if (!StartSdl()) return false;
    int scale = ChooseScale(widthPx, heightPx);
    if (!window_) {
        std::string path = ProgramPath();
        std::string title = path.substr(path.rfind('/') + 1);
        window_ = SDL_CreateWindow(title.empty() ? "vorlin" : title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, widthPx * scale, heightPx * scale,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            std::fprintf(stderr, "host: cannot open a window: %s\n", SDL_GetError());
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            std::fprintf(stderr, "host: cannot draw into the window: %s\n", SDL_GetError());
            CloseWindow();
            return false;
        }
        SDL_ShowCursor(SDL_DISABLE);  // over our window only; the driver draws its own pointer
        SDL_StartTextInput();
    } else if (widthPx != widthPx_ || heightPx != heightPx_) {
        SDL_SetWindowSize(window_, widthPx * scale, heightPx * scale);
    }
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, widthPx,
                                 heightPx);
    if (!texture_) {
        std::fprintf(stderr, "host: cannot make the screen texture: %s\n", SDL_GetError());
        CloseWindow();
        return false;
    }
    widthPx_ = widthPx;
    heightPx_ = heightPx;
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
        frameMicros_ = 1000000u / static_cast<uint64_t>(mode.refresh_rate);
    forcePresent_ = true;
    UpdateDestination();
    return true;
}

void WindowBackend::CloseWindow() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    widthPx_ = heightPx_ = 0;
}

void WindowBackend::Stop() {
    // No SDL_Quit: the process ends right after, which releases everything, while SDL_Quit would
    // unload the libraries SDL opened, and a sanitizer build would then blame their start-up
    // allocations on unknown code.
    CloseWindow();
}

void WindowBackend::UpdateDestination() {
    if (!renderer_ || widthPx_ == 0) return;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    // As large as fits with the picture's proportions, centred.
    double scale = std::min(static_cast<double>(outW) / widthPx_, static_cast<double>(outH) / heightPx_);
    int w = std::max(1, static_cast<int>(widthPx_ * scale));
    int h = std::max(1, static_cast<int>(heightPx_ * scale));
    destination_ = SDL_Rect{(outW - w) / 2, (outH - h) / 2, w, h};
}

void WindowBackend::WindowToScreen(int wx, int wy, int& x, int& y) const {
    // Window coordinates are in points; the renderer's output may have more pixels (HiDPI).
    int winW = 1, winH = 1, outW = 1, outH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    double px = static_cast<double>(wx) * outW / std::max(1, winW);
    double py = static_cast<double>(wy) * outH / std::max(1, winH);
    x = static_cast<int>((px - destination_.x) * widthPx_ / std::max(1, destination_.w));
    y = static_cast<int>((py - destination_.y) * heightPx_ / std::max(1, destination_.h));
}

void WindowBackend::PointerSet(int x, int y) {
    if (!window_ || SDL_GetMouseFocus() != window_) {
        relative_ = true;
        return;
    }
    int winW = 1, winH = 1, outW = 1, outH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    double px = destination_.x + (x + 0.5) * destination_.w / std::max(1, widthPx_);
    double py = destination_.y + (y + 0.5) * destination_.h / std::max(1, heightPx_);
    warpX_ = static_cast<int>(px * winW / std::max(1, outW));
    warpY_ = static_cast<int>(py * winH / std::max(1, outH));
    warpPending_ = true;
    warpAt_ = NowMicroseconds();
    relative_ = true;  // until the warp shows up in a motion event
    SDL_WarpMouseInWindow(window_, warpX_, warpY_);
}

void WindowBackend::UpdateShift() {
    uint8_t bits = ShiftBitsFromSdl(SDL_GetModState());
    SetShiftState(static_cast<uint8_t>(bits | (insertOn_ ? ksInsert : 0)));
}

void WindowBackend::HandleKeyDown(const SDL_KeyboardEvent& event) {
    if (event.keysym.scancode == SDL_SCANCODE_F11) {
        if (!event.repeat) {
            bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            forcePresent_ = true;
        }
        return;
    }
    uint8_t scan = ScanForSdlKey(event.keysym);
    if (scan == 0) return;
    UpdateShift();
    uint8_t state = ShiftState();
    if (scan == kScanInsert && !(IsKeypadDigit(event.keysym.scancode) && (state & ksNumLock)) &&
        !event.repeat) {
        insertOn_ = !insertOn_;
        UpdateShift();
    }
    BiosKey key;
    if (!TranslateKey(scan, state, key)) return;
    bool keypadText =
        IsKeypadDigit(event.keysym.scancode) && (state & ksNumLock) && !(state & (ksCtrl | ksAlt));
    bool printable = key.character >= 32 && key.character < 127 && !(state & (ksCtrl | ksAlt));
    if (printable || keypadText) {
        // The character comes with the text event, in the host's keyboard layout.
        pendingScan_ = scan;
        return;
    }
    PushKey(key);
}

void WindowBackend::HandleText(const char* text) {
    if (SDL_GetModState() & (KMOD_CTRL | KMOD_ALT)) return;  // those keys went in as combinations
    for (const char* p = text; *p; ++p) {
        unsigned char ch = static_cast<unsigned char>(*p);
        if (ch < 32 || ch >= 127) continue;  // the program's character set is ASCII here
        uint8_t scan = pendingScan_;
        bool shift = false;
        if (scan == 0) KeyForCharacter(static_cast<char>(ch), scan, shift);
        PushKey(BiosKey{ch, scan});
    }
    pendingScan_ = 0;
}

// ---- files dropped on the window ------------------------------------------------------------

// The dropped file's name goes up to the host layer, where the program's main loop takes it.
void WindowBackend::HandleDropFile(const SDL_DropEvent& event) {
    if (event.file == nullptr) return;
    PushDroppedFile(event.file);
    SDL_free(event.file);
}

// ---- events -----------------------------------------------------------------------------------

void WindowBackend::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            // Closing the window asks the program the way Alt+F4 does.
            PushKey(BiosKey{0, 0x6B});
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_ENTER) {
                relative_ = false;
                warpPending_ = false;
            }
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                UpdateDestination();
                forcePresent_ = true;
            }
            break;
        case SDL_KEYDOWN:
            HandleKeyDown(event.key);
            break;
        case SDL_KEYUP:
            UpdateShift();
            break;
        case SDL_TEXTINPUT:
            HandleText(event.text.text);
            break;
        case SDL_MOUSEMOTION: {
            if (warpPending_) {
                if (event.motion.x == warpX_ && event.motion.y == warpY_) {
                    warpPending_ = false;  // the host moved its pointer: absolute again
                    relative_ = false;
                    break;
                }
                // Motion of an earlier warp on its way; a host that refuses to warp never sends
                // the target, and after a moment its motion counts again (relatively).
                if (NowMicroseconds() - warpAt_ < kWarpWaitMicros) break;
                warpPending_ = false;
            }
            if (relative_) {
                // Motion comes in window points, the picture's scale is in output pixels.
                int winW = 1, winH = 1, outW = 1, outH = 1;
                SDL_GetWindowSize(window_, &winW, &winH);
                SDL_GetRendererOutputSize(renderer_, &outW, &outH);
                double sx =
                    static_cast<double>(destination_.w) / std::max(1, widthPx_) * winW / std::max(1, outW);
                double sy =
                    static_cast<double>(destination_.h) / std::max(1, heightPx_) * winH / std::max(1, outH);
                remainderX_ += static_cast<float>(event.motion.xrel / std::max(0.01, sx));
                remainderY_ += static_cast<float>(event.motion.yrel / std::max(0.01, sy));
                int dx = static_cast<int>(remainderX_);
                int dy = static_cast<int>(remainderY_);
                remainderX_ -= static_cast<float>(dx);
                remainderY_ -= static_cast<float>(dy);
                MoveMouseBy(dx, dy);
            } else {
                int x = 0, y = 0;
                WindowToScreen(event.motion.x, event.motion.y, x, y);
                MoveMouseTo(x, y);
            }
            break;
        }
        case SDL_DROPFILE:
            HandleDropFile(event.drop);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            uint16_t bit = event.button.button == SDL_BUTTON_LEFT     ? mbLeft
                           : event.button.button == SDL_BUTTON_RIGHT  ? mbRight
                           : event.button.button == SDL_BUTTON_MIDDLE ? mbMiddle
                                                                      : 0;
            int x = 0, y = 0;
            uint16_t buttons = 0;
            MouseStateNow(x, y, buttons);
            const uint16_t now = event.type == SDL_MOUSEBUTTONDOWN ? (buttons | bit) : (buttons & ~bit);
            if (now != buttons) buttonsUnseen_ = true;
            SetMouseButtons(now);
            break;
        }
        default:
            break;
    }
}

bool WindowBackend::PumpEvents() {
    // Bounded per poll; what is left waits for the next poll.
    bool any = DeliverHeldBack();
    SDL_Event event;
    for (int i = 0; i < 256 && SDL_PollEvent(&event); ++i) {
        any = true;
        if (HoldsBack(event)) continue;
        HandleEvent(event);
    }
    return any;
}

// ---- quick clicks -----------------------------------------------------------------------------

bool IsMouseEvent(const SDL_Event& event) {
    return event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
           event.type == SDL_MOUSEMOTION;
}

// True when the event has to wait for a mouse read (it is then kept in heldBack_).
// A motion waits too: applied before the program has read the change, it would move a press or
// a release away from the place where it happened (a click on a button followed by a quick move
// away would be a release outside the button).
bool WindowBackend::HoldsBack(const SDL_Event& event) {
    if (heldBack_.empty() && !(IsMouseEvent(event) && buttonsUnseen_)) return false;
    if (heldBack_.empty()) heldBackSince_ = NowMicroseconds();
    heldBack_.push_back(event);
    return true;
}

// Hands on the events held back, up to the next button event that has to wait; true when any
// went on.
bool WindowBackend::DeliverHeldBack() {
    if (heldBack_.empty()) return false;
    if (NowMicroseconds() - heldBackSince_ >= kHoldBackMicros) buttonsUnseen_ = false;
    bool any = false;
    while (!heldBack_.empty()) {
        const SDL_Event& event = heldBack_.front();
        if (IsMouseEvent(event) && buttonsUnseen_) break;
        HandleEvent(event);
        heldBack_.pop_front();
        any = true;
    }
    if (!heldBack_.empty()) heldBackSince_ = NowMicroseconds();
    return any;
}

void WindowBackend::Poll(PollKind kind) {
    if (!window_) return;
    // The mouse read right after this call sees what the buttons are now.
    struct SeenOnRead {
        WindowBackend& backend;
        PollKind kind;
        ~SeenOnRead() {
            if (kind == PollKind::mouseRead) backend.buttonsUnseen_ = false;
        }
    } seen{*this, kind};
    if (!heldBack_.empty() && DeliverHeldBack()) lastEventAt_ = NowMicroseconds();
    uint64_t now = NowMicroseconds();
    // Asking the host for events costs microseconds; a thousand times a second is plenty.
    if (now - lastPumpAt_ >= 1000) {
        lastPumpAt_ = now;
        if (PumpEvents()) lastEventAt_ = now;
    }
    if (now - lastPresentAt_ >= frameMicros_) PresentNow(false);
    RestWhenIdle(now);
}

// ---- idle -------------------------------------------------------------------------------------

// A program that polls many times within a few milliseconds without getting input is waiting
// for the user: it sleeps in the host's event wait until input comes. The first rests are short,
// so that a program between two steps of its own goes on at once; once nothing has come for a
// while the rests are long, and an idle program costs next to nothing (an event ends any rest
// at once, so the user waits no longer).
void WindowBackend::RestWhenIdle(uint64_t now) {
    const int rest = idle_.Poll(now, lastEventAt_);
    if (rest == 0) return;
    // What the program drew before it began to wait is shown before the rest.
    PresentNow(false);
    SDL_WaitEventTimeout(nullptr, rest);
    idle_.Rested(NowMicroseconds());
}

bool WindowBackend::WaitForInput() {
    if (!window_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return true;
    }
    SDL_WaitEventTimeout(nullptr, 10);
    PumpEvents();
    if (NowMicroseconds() - lastPresentAt_ >= frameMicros_) PresentNow(false);
    return true;
}

void WindowBackend::WaitRetrace() {
    if (!window_) return;
    uint64_t now = NowMicroseconds();
    uint64_t due = lastPresentAt_ + frameMicros_;
    if (now < due)
        std::this_thread::sleep_for(std::chrono::microseconds(std::min<uint64_t>(due - now, frameMicros_)));
    PumpEvents();
    PresentNow(false);
}

bool WindowBackend::DacAsShown() const {
    for (int i = 0; i < 256; ++i) {
        uint8_t rgb[3];
        ReadDac(static_cast<uint8_t>(i), rgb[0], rgb[1], rgb[2]);
        if (std::memcmp(rgb, shownDac_[i], 3) != 0) return false;
    }
    return true;
}

// The framebuffer, the pointer and the palette as they were last shown: while they stay so,
// there is nothing to compose (an idle program is asked to present many times a second).
bool WindowBackend::ShownPictureCurrent() {
    const Framebuffer frame = CurrentFramebuffer();
    int x = 0, y = 0;
    uint16_t buttons = 0;
    MouseStateNow(x, y, buttons);
    const PointerShape shape = MouseShape();
    PointerSeen pointer{x, y, MousePointerVisible() ? 1 : 0, {}};
    std::memcpy(pointer.shape, &shape, sizeof pointer.shape);
    const size_t size = frame.pixels != nullptr ? static_cast<size_t>(frame.pitchBytes) * frame.heightPx : 0;
    const bool same = size == shownFrame_.size() &&
                      std::memcmp(&pointer, &shownPointer_, sizeof pointer) == 0 &&
                      (size == 0 || std::memcmp(frame.pixels, shownFrame_.data(), size) == 0);
    if (!same) {
        shownFrame_.assign(frame.pixels, frame.pixels + size);
        shownPointer_ = pointer;
    }
    return same;
}

void WindowBackend::PresentNow(bool force) {
    if (!window_ || !texture_) return;
    lastPresentAt_ = NowMicroseconds();
    // The palette is compared below, after the composing that this check spares.
    if (ShownPictureCurrent() && !force && !forcePresent_ && DacAsShown()) return;
    ComposeIndices(indices_, true);
    uint8_t dac[256][3];
    for (int i = 0; i < 256; ++i) ReadDac(static_cast<uint8_t>(i), dac[i][0], dac[i][1], dac[i][2]);
    bool same = indices_ == shownIndices_ && std::memcmp(dac, shownDac_, sizeof dac) == 0;
    if (same && !force && !forcePresent_) return;  // an idle program costs no drawing
    forcePresent_ = false;
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = 0xFF000000u | (static_cast<uint32_t>(Scale6To8(dac[i][0])) << 16) |
                     (static_cast<uint32_t>(Scale6To8(dac[i][1])) << 8) | Scale6To8(dac[i][2]);
    argb_.resize(indices_.size());
    for (size_t i = 0; i < indices_.size(); ++i) argb_[i] = colours[indices_[i]];
    if (!argb_.empty()) SDL_UpdateTexture(texture_, nullptr, argb_.data(), widthPx_ * 4);
    shownIndices_.swap(indices_);
    std::memcpy(shownDac_, dac, sizeof dac);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &destination_);
    SDL_RenderPresent(renderer_);
}

}  // namespace

// The session bus library keeps an allocation for the life of the process; sanitizer builds
// should not count it as our leak.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

// ---- factory ----------------------------------------------------------------------------------

std::unique_ptr<HostBackend> MakeWindowBackend() {
    auto backend = std::make_unique<WindowBackend>();
    if (!backend->StartSdl()) return nullptr;
    return backend;
}

}  // namespace host
