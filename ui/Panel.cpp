/*
 * Draws the raised box first so that the children appear on it.
 */
#include "ui/Panel.h"

#include "gfx/Primitives.h"

void Panel::Draw() {
    DrawRaisedBox(bounds.x1, bounds.y1, bounds.x2, bounds.y2);
    Group::Draw();
}
