/*
 * Builds a number field flanked by two repeating arrow buttons and turns their step commands into
 * changes of the field's value. The children handle an event first; what is left in it is then
 * read as a command or a key. Handled events are cleared so that they go no further.
 */
#include "ui/Spinner.h"

#include "ui/Input.h"

// The extern declarations in the header give these constants external linkage; on its own, const
// would keep them local.
const uint8_t kLeftTrianglePicture[8] = {0x04, 0x0C, 0x1C, 0x3C, 0x3C, 0x1C, 0x0C, 0x04};
const uint8_t kRightTrianglePicture[8] = {0x20, 0x30, 0x38, 0x3C, 0x3C, 0x38, 0x30, 0x20};

Spinner::Spinner(int x, int y, int width, int height, int arrowWidth, int min, int max, int16_t* valuePtr) {
    Assign(bounds, x, y, x + width, y + height);
    options |= ofTiled | ofAllKeys | ofFirstClick;
    const Rect& b = bounds;
    // Inserted first, which makes it the group's last child. It takes corners, the buttons a size:
    // for x 10, width 100 and arrowWidth 16, the field spans 27 to 93 and the right arrow starts
    // at 94.
    field = Insert(*this, std::make_unique<NumberField>(b.x1 + arrowWidth + 1, b.y1, b.x2 - arrowWidth - 1,
                                                        b.y2, min, max, valuePtr));
    field->growMode = 0x0E;
    rightArrow = Insert(
        *this, std::make_unique<PictureButton>(b.x2 - arrowWidth, b.y1, arrowWidth, height, 4, 0, bkRepeat,
                                               cmStepForward, scRight, kRightTrianglePicture));
    rightArrow->growMode = 0x13;
    leftArrow = Insert(*this, std::make_unique<PictureButton>(b.x1, b.y1, arrowWidth, height, 4, 0, bkRepeat,
                                                              cmStepBack, scLeft, kLeftTrianglePicture));
    leftArrow->growMode = 0x19;
}

void Spinner::HandleEvent(Event& event) {
    Group::HandleEvent(event);
    if (event.what == evCommand) {
        if (event.command == cmStepForward) {
            field->SetValue(field->Value() + 1);
            event.what = 0;
        } else if (event.command == cmStepBack) {
            field->SetValue(field->Value() - 1);
            event.what = 0;
        }
        return;
    }
    if ((event.what & evKeyDown) == 0 || KeyScan == 0) return;
    switch (KeyScan) {
        case scPageUp:
            field->SetValue(field->max);
            event.what = 0;
            break;
        case scPageDown:
            field->SetValue(field->min);
            event.what = 0;
            break;
        // Swallowed without changing the value.
        case scUp:
        case scDown:
            event.what = 0;
            break;
        default:
            break;
    }
}
