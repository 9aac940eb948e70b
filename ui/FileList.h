// FileList: a list box with a vertical scroll bar beside it, as the file dialog shows its files
// and its directories. It keeps the two in step and passes the list's reports on to the dialog
// with itself as the sender.
#pragma once

#include <memory>

#include "ui/Group.h"
#include "ui/ListBox.h"

class ScrollBar;
class ScrollTrack;

class FileList : public Group {
  public:
    static constexpr int kBarWidth = 15;

    // Group (x, y, x + width + gap + 15, y + height); the list box (which owns entries) at
    // (x, y, width, height); the scroll bar at x + width + gap with the range
    // 1 ... max(count - visibleRows, 0) + 1.
    FileList(int x, int y, int width, int height, std::unique_ptr<ListItems> entries, int count, int gap);

    // New entries for the list, the bar's range fitted to them and its value 1.
    void Reload(std::unique_ptr<ListItems> entries, int count);

    void HandleEvent(Event& event) override;

    ListBox* listBox = nullptr;
    ScrollBar* bar = nullptr;
    ScrollTrack* track = nullptr;

  private:
    void FitTrack();
};
