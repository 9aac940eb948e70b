// NoticeWindow: a panel with a scrollable text viewer, a vertical and a horizontal scroll bar and
// an "OK" button (command 12) that closes it. It has no title bar and cannot be moved. The
// start-up notice and the information and help texts are shown in one.
#pragma once

#include <memory>

#include "ui/Group.h"

class ScrollBar;
class TextButton;
class TextViewer;

class NoticeWindow : public Group {
  public:
    // Shows a text that the caller keeps alive for the window's life.
    NoticeWindow(int x1, int y1, int x2, int y2, const char* text);
    // Shows a text that the window owns: it is released when "OK" closes the window (or when the
    // window is destroyed with its owner).
    NoticeWindow(int x1, int y1, int x2, int y2, std::unique_ptr<char[]> text);

    // "OK" closes the window; a scroll bar's change scrolls the viewer on its axis.
    void HandleEvent(Event& event) override;

    bool ownsText;
    TextViewer* viewer = nullptr;
    ScrollBar* vBar = nullptr;
    ScrollBar* hBar = nullptr;
    TextButton* okButton = nullptr;

  private:
    void Build(int x1, int y1, int x2, int y2, const char* text);
    std::unique_ptr<char[]> ownedText_;
};
