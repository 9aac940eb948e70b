// The backend behind the host services: the window (SDL), the browser page (WebAssembly) or
// the headless one. The services of Display.h, Keyboard.h, Mouse.h and Timer.h keep the emulated
// machine's state themselves and call the active backend only to present it, to collect input
// and to tell time.
//
// Call order: the backend is made by StartHost (or on first use, headless), then receives
// ModeChanged / TextModeSet as the program changes modes, Poll on every input service, WaitRetrace
// and Present from the display services, and Stop once from StopHost.
#pragma once

#include <cstdint>
#include <memory>

namespace host {

enum class PollKind {
    mouseRead,  // mouse function 3: the position and buttons are reported right after
    keyCheck,   // keyboard service 1
    keyWait,    // keyboard service 0 with an empty buffer
    retrace,    // the wait for vertical retrace
};

class HostBackend {
  public:
    virtual ~HostBackend() = default;

    // A graphics mode of this size is being set; the framebuffer is already allocated and
    // cleared. The window backend opens or resizes its window here (never before the first
    // mode); false when it cannot, and the mode change then fails.
    virtual bool ModeChanged(int widthPx, int heightPx) = 0;

    // Text mode was set: the window backend closes its window.
    virtual void TextModeSet() = 0;

    // Called by every input service before it reads the emulated state: deliver pending host
    // input (keys into the BIOS buffer, motion and buttons into the mouse driver) and present
    // the picture when it is due. Returns quickly; may sleep briefly when the program is idle.
    virtual void Poll(PollKind kind) = 0;

    // Keyboard service 0 found the buffer empty: wait until input may have arrived (a short,
    // bounded wait). False when no key can ever arrive (headless script exhausted in-process).
    virtual bool WaitForInput() = 0;

    // The wait for vertical retrace; presents the picture.
    virtual void WaitRetrace() = 0;

    // Shows the current picture now.
    virtual void Present() = 0;

    // The program moved the pointer (mouse function 4): the window backend tries to move the
    // host's pointer along and copes when the host refuses.
    virtual void PointerSet(int x, int y) = 0;

    // Microseconds since the backend started (virtual in the headless backend).
    virtual uint64_t NowMicroseconds() = 0;

    // The console key wait before graphics: false when the backend does not read the terminal.
    virtual bool ReadsTerminal() const = 0;

    // Last call: release the window and the host's resources.
    virtual void Stop() = 0;
};

// The active backend; the headless one is made on first use when StartHost has not run.
HostBackend& ActiveBackend();

// Replaces the active backend (tests and StartHost).
void InstallBackend(std::unique_ptr<HostBackend> backend);

// True when the active backend is the headless one.
bool ActiveBackendIsHeadless();

#if VORLIN_HAS_WINDOW
// Made in SdlBackend.cpp with SDL's video started; null, with the reason on standard error, when
// there is no display to open a window on.
std::unique_ptr<HostBackend> MakeWindowBackend();
#endif

#if VORLIN_HAS_BROWSER
// Made in BrowserBackend.cpp (the WebAssembly build): the page's canvas, keys and mouse.
std::unique_ptr<HostBackend> MakeBrowserBackend();
#endif

}  // namespace host
