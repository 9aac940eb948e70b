// Button: a push button in one of four behaviours, with a text (TextButton) or an 8 x 8
// picture (PictureButton). A button fires by sending its command to its owner.
#pragma once

#include <cstdint>
#include <string>

#include "ui/View.h"

// Behaviours (Button::kind).
inline constexpr uint8_t bkPress = 1;    // fires when pressed
inline constexpr uint8_t bkRelease = 2;  // fires when released over it
inline constexpr uint8_t bkRepeat = 3;   // fires when pressed and again while held
inline constexpr uint8_t bkLatch = 4;    // toggles between up and down, firing each time

// Draw flags (Button::drawFlags).
inline constexpr uint8_t bdPressed = 0x01;    // shown pressed
inline constexpr uint8_t bdFrameOnly = 0x02;  // repaint only the focus frame

// Ticks an auto-repeat button waits after the press before it repeats.
inline constexpr uint16_t kRepeatDelayTicks = 2;

class Button : public View {
  public:
    // Bounds (x, y, x + width, y + height).
    Button(int x, int y, int width, int height, uint8_t fillColour, uint8_t frameWidth, uint8_t kind,
           uint16_t command, uint8_t hotScan);

    // Repaints the focus frame when the focus bit changes.
    void SetState(uint8_t bits, bool enable) override;
    // The focus frame and the raised or sunken face.
    void Draw() override;
    void HandleEvent(Event& event) override;

    bool IsPressed() const { return (drawFlags & bdPressed) != 0; }

    uint8_t fillColour;
    uint8_t frameWidth;  // 0: no focus frame
    uint8_t kind;
    uint8_t drawFlags = 0;
    uint16_t command;
    uint8_t hotScan;  // 0: no hot key

  protected:
    // True when only the focus frame is being repainted.
    bool FrameOnly() const { return (drawFlags & bdFrameOnly) != 0; }

  private:
    void Redraw();
};

// The scan code that fires a button whose hot character is c: the key's scan code for a
// letter, the Alt+digit code for a digit, 0 for anything else.
uint8_t HotScanFor(char c);

class TextButton : public Button {
  public:
    static constexpr size_t kMaxTitle = 20;

    // hotIndex: 1-based position of the hot character in the title, 0 for none.
    TextButton(int x, int y, int width, int height, uint8_t fillColour, uint8_t frameWidth, uint8_t kind,
               uint8_t hotIndex, uint16_t command, std::string_view title);
    void Draw() override;

    std::string title;
    uint8_t hotIndex;
};

class PictureButton : public Button {
  public:
    // picture: 8 rows of 8 pixels, bit 7 leftmost; it must outlive the button.
    PictureButton(int x, int y, int width, int height, uint8_t fillColour, uint8_t frameWidth, uint8_t kind,
                  uint16_t command, uint8_t hotScan, const uint8_t* picture);
    void Draw() override;

    const uint8_t* picture;
};
