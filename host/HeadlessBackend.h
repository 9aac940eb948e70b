// The headless backend: no window, virtual time, input from a script (docs/headless.md).
//
// Time rule: every poll (mouse read, key check, key wait, retrace wait) advances the virtual
// clock by 1 ms and applies at most one script step. A mouse step waits until the previous mouse
// step has been reported by a mouse read, so a press is always seen before its release; a key's
// modifiers stay held until the program has read the key. A step that waits longer than 1 s of
// virtual time for this goes ahead anyway, so a program that stops reading never stalls the
// script for good.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/HostBackend.h"
#include "host/Script.h"

namespace host {

enum class ScriptEnd {
    keepRunning,  // in-process: an exhausted script simply delivers no more input
    exitProgram,  // the program: ends with a message and exit status 3 some time after the end
};

class HeadlessBackend : public HostBackend {
  public:
    static constexpr uint64_t kPollMicroseconds = 1000;
    static constexpr uint64_t kStallMicroseconds = 1000000;
    // A screenshot waits this long after the last input so that the program has drawn its answer.
    static constexpr uint64_t kShotSettleMicroseconds = 50000;
    // How long the program may go on after the last step before the run counts as failed.
    static constexpr uint64_t kEndGraceMicroseconds = 5000000;

    HeadlessBackend();

    bool ModeChanged(int widthPx, int heightPx) override;
    void TextModeSet() override;
    void Poll(PollKind kind) override;
    bool WaitForInput() override;
    void WaitRetrace() override;
    void Present() override;
    void PointerSet(int, int) override {}
    uint64_t NowMicroseconds() override { return clock_; }
    bool ReadsTerminal() const override { return false; }
    // Reports a screenshot of the script that the program ended too early to take.
    void Stop() override;

    void Advance(uint64_t microseconds) { clock_ += microseconds; }
    void LoadSteps(std::vector<ScriptStep> steps, ScriptEnd end, std::string scriptName);
    bool Finished() const;
    int CurrentLine() const;
    // Relative screenshot names are taken from this directory (the one at host start).
    void SetBaseDirectory(std::string directory) { baseDirectory_ = std::move(directory); }
    const std::string& LastError() const { return lastError_; }

  private:
    void Step();
    bool Apply(const ScriptStep& step);
    void UpdateShiftState();
    void Fail(const std::string& message);

    uint64_t clock_ = 0;
    std::vector<ScriptStep> steps_;
    size_t next_ = 0;
    ScriptEnd end_ = ScriptEnd::keepRunning;
    std::string scriptName_;
    std::string baseDirectory_;
    std::string lastError_;

    bool mouseObserved_ = true;
    uint64_t lastMouseStepAt_ = 0;
    uint64_t lastInputAt_ = 0;
    uint64_t waitUntil_ = 0;
    bool keyPending_ = false;
    uint64_t keyTakenMark_ = 0;
    uint64_t keyPushedAt_ = 0;
    uint8_t keyModifiers_ = 0;
    uint8_t heldBits_ = 0;
    bool insertOn_ = false;
    bool finishedAtSet_ = false;
    uint64_t finishedAt_ = 0;
};

}  // namespace host
