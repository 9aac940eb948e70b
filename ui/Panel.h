// Panel: a group drawn as a raised box with its children on it.
#pragma once

#include "ui/Group.h"

class Panel : public Group {
  public:
    using Group::Group;
    void Draw() override;
};
