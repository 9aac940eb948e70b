// Message and confirmation boxes: the small movable "System message" boxes of every error,
// warning and question. They are modeless: the caller inserts one and goes on; the answer
// arrives later as the command bound to the pressed button, sent to the box's owner, after
// which the box closes itself.
//
// Module-wide state: WarningPicture, set at start-up when "warn.pcx" loaded (owned by the
// application), read by every box's Draw.
#pragma once

#include <cstdint>

#include "ui/Group.h"

struct ImageBuffer;
class TextButton;

// Drawn in every box when present; null otherwise.
extern ImageBuffer* WarningPicture;

inline constexpr int kMessageBoxWidth = 200;

class MessageBox : public Group {
  public:
    // Group routing, then: the title drags the box within its owner; the answer commands are
    // reported to the owner and close the box.
    void HandleEvent(Event& event) override;
    // The panel below the title bar, the warning picture, the children.
    void Draw() override;

    uint16_t okCommand;
    uint16_t cancelCommand;  // 0 for an information box
    TextButton* okButton = nullptr;
    TextButton* cancelButton = nullptr;

  protected:
    MessageBox(int x, int y, uint16_t cancelCommand, uint16_t okCommand, const char* text);
};

// "Ok" and "Cancel".
class ConfirmBox : public MessageBox {
  public:
    ConfirmBox(int x, int y, uint16_t cancelCommand, uint16_t okCommand, const char* text);
};

// "Ok" alone.
class InfoBox : public MessageBox {
  public:
    InfoBox(int x, int y, uint16_t okCommand, const char* text);
};

// Shows a confirmation box (cancelCommand != 0) or an information box centred in group, with
// id as its InsertChild id (so asking again brings the first box to the front), and focuses its
// "Ok". Returns the box now in the group.
MessageBox* ShowMessage(uint16_t cancelCommand, uint16_t okCommand, const char* text, int16_t id,
                        Group& group);
