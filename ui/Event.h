// The event record that the event loop hands to the view tree, the event kinds and the
// toolkit's own command numbers.
//
// Mouse and key events carry no data: handlers read the pointer and the last key from the
// input module (ui/Input.h). Command events carry the command number and either the sending
// view or, for commands that carry a number, that number.
#pragma once

#include <cstdint>

class View;

// Event kinds (bits of Event::what; several mouse bits can be set in one event).
inline constexpr uint8_t evMouseDown = 0x01;  // a button went down since the last poll
inline constexpr uint8_t evMouseUp = 0x02;    // all buttons went up since the last poll
inline constexpr uint8_t evMouseMove = 0x04;  // the pointer moved since the last poll
inline constexpr uint8_t evMouseHeld = 0x08;  // some button is down
inline constexpr uint8_t evKeyDown = 0x10;    // a key was read
inline constexpr uint8_t evCommand = 0x20;    // a view sent a command
inline constexpr uint8_t evMouse = evMouseDown | evMouseUp | evMouseMove | evMouseHeld;

struct Event {
    uint8_t what = 0;  // 0: handled, travels no further
    uint16_t command = 0;
    View* info = nullptr;     // evCommand: the sending view
    uint16_t infoNumber = 0;  // evCommand: the number of a command that carries one (cmSetValue)
};

// Commands the toolkit's own widgets send. Application commands start at 0x190.
inline constexpr uint16_t cmZoom = 1;           // title bar's zoom box
inline constexpr uint16_t cmWindowMenu = 2;     // title bar's menu box
inline constexpr uint16_t cmDragTitle = 3;      // title bar's title: drag the owner
inline constexpr uint16_t cmResize = 4;         // window's resize box
inline constexpr uint16_t cmStepBack = 5;       // back arrow of a scroll bar or spinner
inline constexpr uint16_t cmStepForward = 6;    // forward arrow of a scroll bar or spinner
inline constexpr uint16_t cmListMoved = 7;      // list box: selection moved
inline constexpr uint16_t cmListScrolled = 8;   // list box: list scrolled
inline constexpr uint16_t cmListChosen = 9;     // list box: item chosen (double click, Enter)
inline constexpr uint16_t cmValueChanged = 10;  // scroll track, number field; info = the control
inline constexpr uint16_t cmSetValue = 11;      // set a value; the value is in infoNumber
inline constexpr uint16_t cmCloseNotice = 12;   // notice window's "OK"
inline constexpr uint16_t cmInputEnter = 14;    // input line: Enter pressed
inline constexpr uint16_t cmInputKey = 15;      // input line: a key was handled
inline constexpr uint16_t cmScrollHome = 16;    // scroll a scroller to its start
