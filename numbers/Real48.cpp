/*
 * Holds the one overflow flag that Real48 stores share, initially clear.
 */
#include "numbers/Real48.h"

bool RealOverflow = false;

void ResetRealOverflow() {
    RealOverflow = false;
}
