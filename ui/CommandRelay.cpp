/*
 * Forwards a command still uncleared after group routing; ownerless, it stops here.
 */
#include "ui/CommandRelay.h"

void CommandRelay::HandleEvent(Event& event) {
    Group::HandleEvent(event);
    if (event.what == evCommand && Owner() != nullptr) Owner()->HandleEvent(event);
}
