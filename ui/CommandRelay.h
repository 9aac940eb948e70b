// CommandRelay: a group that passes the commands its children send, once its own routing is
// done, on to its owner (a panel of buttons inside a dialog).
#pragma once

#include "ui/Group.h"

class CommandRelay : public Group {
  public:
    using Group::Group;
    void HandleEvent(Event& event) override;
};
