// The undo history of the command executor in vorlin-lite, with its capacities and memory bound
// (the cases: tests/app/CommandHistoryCases.h).
#include "tests/app/CommandHistoryCases.h"
