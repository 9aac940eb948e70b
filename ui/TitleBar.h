// TitleBar: the three buttons along the top 20 pixels of a dialog or window: the title (drag),
// the menu box at the left and the zoom box at the right.
#pragma once

#include <string_view>

#include "ui/Group.h"

// The picture of the menu box (a horizontal bar) and of the zoom box (an up-and-down arrow).
extern const uint8_t kMenuBoxPicture[8];
extern const uint8_t kZoomBoxPicture[8];
// The hot scan code of the menu box: no key produces it.
inline constexpr uint8_t kMenuBoxHotScan = 200;

void TitleBar(Group& group, std::string_view title);
