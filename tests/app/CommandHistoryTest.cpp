// The undo history of the command executor in vorlin (the cases: CommandHistoryCases.h).
#include "tests/app/CommandHistoryCases.h"
