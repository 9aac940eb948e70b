// NoticeWindow: construction, closing with "OK" and scrolling by its bars.
#include "ui/NoticeWindow.h"

#include "ui/Button.h"
#include "ui/EventLoop.h"
#include "ui/Input.h"
#include "ui/Panel.h"
#include "ui/ScrollBar.h"
#include "ui/TextViewer.h"

NoticeWindow::NoticeWindow(int x1, int y1, int x2, int y2, const char* text) : ownsText(false) {
    Build(x1, y1, x2, y2, text);
}

NoticeWindow::NoticeWindow(int x1, int y1, int x2, int y2, std::unique_ptr<char[]> text)
    : ownsText(true), ownedText_(std::move(text)) {
    Build(x1, y1, x2, y2, ownedText_.get());
}

void NoticeWindow::Build(int x1, int y1, int x2, int y2, const char* text) {
    Assign(bounds, x1, y1, x2, y2);
    options |= ofTopSelect;
    const int width = x2 - x1;
    const int height = y2 - y1;
    // The panel is the back-most child, so closing anything in front of it repaints it.
    Insert(*this, std::make_unique<Panel>(bounds));
    viewer = Insert(*this, std::make_unique<TextViewer>(text, tsFramed, ownsText));
    vBar = Insert(*this, std::make_unique<ScrollBar>(x2 - 20, y1 + 9, 15, height - 38, 0, 0, 0, false));
    hBar = Insert(*this, std::make_unique<ScrollBar>(x1 + 5, y2 - 44, width - 27, 15, 0, 0, 0, true));
    viewer->vTrack = vBar->track;
    viewer->hTrack = hBar->track;
    okButton = Insert(*this, std::make_unique<TextButton>(x2 - 45, y2 - 25, 40, 20, 4, 1, bkRelease, 1,
                                                          cmCloseNotice, "OK"));
    Rect inside;
    Assign(inside, x1 + 5, y1 + 5, x2 - 25, y2 - 49);
    viewer->ChangeBounds(inside);
}

void NoticeWindow::HandleEvent(Event& event) {
    Group::HandleEvent(event);
    // Enter and Esc that no child took close the window as its "OK" does.
    const bool closingKey = event.what == evKeyDown && (KeyChar == kcEnter || KeyChar == kcEsc);
    if (event.what != evCommand && !closingKey) return;
    if (closingKey || event.command == cmCloseNotice) {
        event.what = 0;
        if (ownsText) {
            // The viewer stays alive until the dispatch ends; it must not point at freed bytes.
            viewer->SetText(nullptr);
            ownedText_.reset();
        }
        CloseView(this);
    } else if (event.command == cmValueChanged) {
        event.what = 0;
        if (event.info == viewer->hTrack) {
            viewer->ScrollTo(viewer->hTrack->value, viewer->scrollY);
        } else if (event.info == viewer->vTrack) {
            viewer->ScrollTo(viewer->scrollX, viewer->vTrack->value);
        }
    }
}
