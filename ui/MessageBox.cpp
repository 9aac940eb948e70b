// Message and confirmation boxes: construction, drawing, dragging and answering.
#include "ui/MessageBox.h"

#include "gfx/DriverTable.h"
#include "gfx/Primitives.h"
#include "ui/Button.h"
#include "ui/EventLoop.h"
#include "ui/StaticText.h"
#include "ui/TitleBar.h"

ImageBuffer* WarningPicture = nullptr;

// The cancel command comes before the ok command here, while the members are declared the other
// way round; both are uint16_t, so swapped arguments compile without a warning.
MessageBox::MessageBox(int x, int y, uint16_t cancelCommand, uint16_t okCommand, const char* text)
    : okCommand(okCommand), cancelCommand(cancelCommand) {
    const int h = WrappedHeight(kMessageBoxWidth, text);
    // The 90 pixels beyond h include the 21 above the text area and the 30 below it: with h = 24
    // the box is 114 high and the text area 63.
    Assign(bounds, x, y, x + kMessageBoxWidth, y + h + 90);
    const Rect& b = bounds;
    // A cancel command of 0 selects the single centred button and leaves cancelButton null. With
    // two buttons, "Ok" spans 30 to 90 and "Cancel" 110 to 170 of the 200 pixels, so both keep the
    // same distance from their edge.
    if (cancelCommand != 0) {
        options |= ofTiled | ofTopSelect | ofAllKeys | ofTabStop;
        okButton = Insert(*this, std::make_unique<TextButton>(b.x1 + 30, b.y2 - 30, 60, 20, 4, 1, bkRelease,
                                                              1, okCommand, "Ok"));
        cancelButton = Insert(*this, std::make_unique<TextButton>(b.x2 - 90, b.y2 - 30, 60, 20, 4, 1,
                                                                  bkRelease, 1, cancelCommand, "Cancel"));
    } else {
        options |= ofTiled | ofTopSelect | ofAllKeys;
        okButton = Insert(*this, std::make_unique<TextButton>(b.x1 + HalfWidth(b) - 30, b.y2 - 30, 60, 20, 4,
                                                              1, bkRelease, 1, okCommand, "Ok"));
    }
    Insert(*this, std::make_unique<StaticText>(b.x1 + 40, b.y1 + 21, b.x2 - 8, b.y2 - 30,
                                               stCentreVertically | stCentreHorizontally, text));
    TitleBar(*this, "System message");
}

ConfirmBox::ConfirmBox(int x, int y, uint16_t cancelCommand, uint16_t okCommand, const char* text)
    : MessageBox(x, y, cancelCommand, okCommand, text) {}

InfoBox::InfoBox(int x, int y, uint16_t okCommand, const char* text) : MessageBox(x, y, 0, okCommand, text) {}

void MessageBox::Draw() {
    DrawRaisedBox(bounds.x1, bounds.y1 + 21, bounds.x2, bounds.y2);
    if (WarningPicture != nullptr) {
        Driver.PutImage(static_cast<int16_t>(bounds.x1 + 8), static_cast<int16_t>(bounds.y1 + 40),
                        *WarningPicture);
    }
    // The children are drawn last because the raised box would otherwise cover them.
    Group::Draw();
}

void MessageBox::HandleEvent(Event& event) {
    // The children go first, and the tests below look at what they left in the event, so an answer
    // can be handled in the same call.
    Group::HandleEvent(event);
    if (event.what != evCommand) return;
    const uint16_t command = event.command;
    if (command == cmDragTitle) {
        DragWithinOwner(this);
        // The test for a non-zero cancelCommand keeps a stray command 0 from matching the missing
        // "Cancel" of an information box.
        event.what = 0;
    } else if (command == okCommand || (cancelCommand != 0 && command == cancelCommand)) {
        event.what = 0;
        // The owner is told while the box is still linked to it, so this has to come before
        // CloseView.
        NotifyOwner(this, command);
        // The box is unlinked here and destroyed once the current dispatch has returned, so
        // this handler and the button's, still on the stack, touch live memory.
        CloseView(this);
    }
}

MessageBox* ShowMessage(uint16_t cancelCommand, uint16_t okCommand, const char* text, int16_t id,
                        Group& group) {
    std::unique_ptr<MessageBox> box;
    if (cancelCommand != 0) {
        box = std::make_unique<ConfirmBox>(0, 0, cancelCommand, okCommand, text);
    } else {
        box = std::make_unique<InfoBox>(0, 0, okCommand, text);
    }
    // The position 0, 0 is only provisional, as plCentre places the box. If the id is already in
    // use, the view returned is the earlier one and not the box built above, so its buttons keep
    // their first commands. The result is null when that view is no MessageBox.
    View* shown = InsertChild(group, std::move(box), plCentre, id);
    // A view of another kind holding the id is left alone.
    auto* messageBox = dynamic_cast<MessageBox*>(shown);
    if (messageBox != nullptr) SelectView(messageBox->okButton);
    return messageBox;
}
