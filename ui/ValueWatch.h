// ValueWatch: a small box showing one byte (the keyboard-flags byte) that the main loop polls
// and repaints when it changes; it can be dragged within its owner.
#pragma once

#include <cstdint>

#include "ui/View.h"

class ValueWatch : public View {
  public:
    // Watches a byte in memory, owned by the caller.
    ValueWatch(const Rect& bounds, const uint8_t* watched);
    // Watches a byte the host keeps behind a service (the BIOS keyboard flags).
    ValueWatch(const Rect& bounds, uint8_t (*source)());

    void Draw() override;
    // A press starts a move drag within the owner.
    void HandleEvent(Event& event) override;
    // Called by the main loop: repaints when the byte differs from the one shown.
    void Idle();

    uint8_t Value() const;

    const uint8_t* watched = nullptr;
    uint8_t (*source)() = nullptr;
    uint8_t shown = 0;
};
