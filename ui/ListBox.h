// ListBox: a list of short strings with keyboard and mouse selection that can be coupled to a
// scroll bar. It tells its owner 7 after every selection change, 8 when a selection scrolled the
// list and 9 when an item is chosen (double click or Enter).
//
// The entries are a vector of count + 1 strings: entry 0 is not an item but the text shown when
// the list is empty (the file dialog puts "No files" or "No dirs" there); entries 1 ... count are
// the items. Names of any length are kept whole; drawing cuts them at the list's right edge.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/View.h"

using ListItems = std::vector<std::string>;

// Draw modes (ListBox::drawMode).
inline constexpr uint8_t ldFull = 1;       // every visible row
inline constexpr uint8_t ldSelection = 2;  // the previously and the newly selected rows
inline constexpr uint8_t ldSelected = 3;   // the selected row

inline constexpr int kListRowHeight = 16;

class ListBox : public View {
  public:
    // Bounds (x, y, x + width, y + height). The list owns items (null: count + 1 empty entries
    // are made). Entry 0 is cleared, also when the caller supplied it, so a supplied empty-list
    // text shows only after a Reload.
    ListBox(int x, int y, int width, int height, std::unique_ptr<ListItems> items, int count);
    // The same for entries that the caller keeps alive (the list does not free them).
    ListBox(int x, int y, int width, int height, ListItems* items, int count);

    // Count, entries and the start state: nothing selected yet, selected, top and prevSelected 1.
    void SetItems(int count, std::unique_ptr<ListItems> items);
    void SetItems(int count, ListItems* items);
    // Replaces the entries (the old ones are freed when owned) and redraws the whole list.
    void Reload(std::unique_ptr<ListItems> items, int count);
    void Reload(ListItems* items, int count);
    // Selects item i (held to 1 ... count), scrolling it into view; see ListBox.cpp.
    void Select(int i);

    void ChangeBounds(const Rect& rect) override;
    // Repaints the selected row when the focus bit changes.
    void SetState(uint8_t bits, bool enable) override;
    void Draw() override;
    void HandleEvent(Event& event) override;

    // Entry i (0 ... count); "" outside.
    const std::string& Entry(int i) const;
    const std::string& SelectedText() const { return Entry(selected); }
    // The rows that fit: (y2 - y1) div 16.
    int RowsThatFit() const { return Height(bounds) / kListRowHeight; }
    // The item under screen row y (not held to the list).
    int ItemAt(int y) const { return (y - bounds.y1 - 4) / kListRowHeight + top; }

    int16_t count = 0;
    int16_t visibleRows = 0;
    int16_t prevSelected = 1;
    int16_t selected = 1;
    int16_t top = 1;
    uint8_t drawMode = ldFull;
    bool ownsItems = false;
    bool selectedOnce = false;
    ListItems* items = nullptr;

  private:
    void Adopt(int count, ListItems* items);
    void DrawRow(int i);
    void Redraw(uint8_t mode);

    std::unique_ptr<ListItems> ownedItems_;
};
