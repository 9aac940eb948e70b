// FileList: the list box and its scroll bar kept in step, the reports passed on to the dialog.
#include "ui/FileList.h"

#include <algorithm>

#include "ui/EventLoop.h"
#include "ui/ScrollBar.h"

FileList::FileList(int x, int y, int width, int height, std::unique_ptr<ListItems> entries, int count,
                   int gap) {
    Assign(bounds, x, y, x + width + gap + kBarWidth, y + height);
    options |= ofAllKeys | ofTiled | ofTabStop;
    listBox = Insert(*this, std::make_unique<ListBox>(x, y, width, height, std::move(entries), count));
    listBox->growMode = 0x0C;
    // The track counts first visible rows from 1: 40 entries with 12 rows visible give 1 to 29,
    // and a list that fits gives 1 to 1.
    const int last = std::max(listBox->count - listBox->visibleRows, 0) + 1;
    bar =
        Insert(*this, std::make_unique<ScrollBar>(x + width + gap, y, kBarWidth, height, 1, last, 1, false));
    bar->growMode = 0x1E;
    track = bar->track;
}

void FileList::FitTrack() {
    track->SetParams(1, std::max(listBox->count - listBox->visibleRows, 0) + 1, 1);
}

void FileList::Reload(std::unique_ptr<ListItems> entries, int count) {
    // The list must be reloaded first, because FitTrack reads its new count.
    listBox->Reload(std::move(entries), count);
    FitTrack();
}

void FileList::HandleEvent(Event& event) {
    Group::HandleEvent(event);
    if (event.what != evCommand) return;
    const uint16_t command = event.command;
    // Cleared up front, so a report never travels on as it came; the owner gets a new command from
    // NotifyOwner.
    event.what = 0;
    switch (command) {
        case cmListScrolled:
            track->SetValue(listBox->top);
            break;
        case cmValueChanged:
            if (event.info == track) {
                // The event is already cleared, so the copy gets its kind back before the list box
                // can act on it.
                Event toList = event;
                toList.what = evCommand;
                listBox->HandleEvent(toList);
            }
            NotifyOwner(this, cmValueChanged);
            break;
        default:
            NotifyOwner(this, command);
            break;
    }
}
