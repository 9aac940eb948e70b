/*
 * Inserts three buttons into a group, laid out from its bounds at the time of the call, with grow
 * modes for later resizes. Each button only carries a command; for a window, Window::HandleEvent
 * carries it out.
 */
#include "ui/TitleBar.h"

#include "ui/Button.h"

const uint8_t kMenuBoxPicture[8] = {0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00};
const uint8_t kZoomBoxPicture[8] = {0x18, 0x3C, 0x7E, 0x18, 0x18, 0x7E, 0x3C, 0x18};

void TitleBar(Group& group, std::string_view title) {
    const Rect& g = group.bounds;
    auto* text = Insert(group, std::make_unique<TextButton>(g.x1 + 16, g.y1, (g.x2 - 16) - (g.x1 + 16), 20, 9,
                                                            0, bkPress, 0, cmDragTitle, title));
    // 0x27 is gmGrowLeft, gmGrowTop, gmGrowRight and gmKeepHeight: both side edges follow the
    // group, the height stays.
    text->growMode = 0x27;
    auto* menuBox =
        Insert(group, std::make_unique<PictureButton>(g.x1, g.y1, 15, 20, 4, 0, bkPress, cmWindowMenu,
                                                      kMenuBoxHotScan, kMenuBoxPicture));
    menuBox->growMode = 0x33;
    auto* zoomBox = Insert(group, std::make_unique<PictureButton>(g.x2 - 15, g.y1, 15, 20, 4, 0, bkRelease,
                                                                  cmZoom, 0, kZoomBoxPicture));
    // Tied to the right edge, where the menu box's 0x33 has gmGrowLeft instead.
    zoomBox->growMode = 0x36;
    // The title bar is worked with the mouse: Tab passes over it to the dialog's own buttons.
    for (Button* b :
         {static_cast<Button*>(text), static_cast<Button*>(menuBox), static_cast<Button*>(zoomBox)}) {
        b->options &= static_cast<uint16_t>(~ofTabStop);
    }
}
