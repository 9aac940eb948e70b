// The perspective frame pinned exactly in vorlin-lite (the cases are shared with tests/render).
#include "tests/support/RenderExactness.h"
