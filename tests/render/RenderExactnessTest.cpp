// The perspective frame pinned exactly in vorlin; the cases live in tests/support so that
// tests/lite runs them on vorlin-lite too.
#include "tests/support/RenderExactness.h"
