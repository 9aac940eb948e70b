/*
 * Picks the attribute whose shown colour lies closest to a given one, by trying each attribute and
 * keeping the smallest weighted distance.
 */
#include "formats/GltfSupport.h"

#include <cstdlib>

uint8_t NearestAttribute(int red, int green, int blue) {
    int best = 0;
    int bestDistance = 0;
    for (int i = 0; i < kAttributeCount; ++i) {
        const PaletteColour c = AttributeColour(static_cast<uint8_t>(i));
        const int distance =
            26 * std::abs(green - c.green) + 14 * std::abs(blue - c.blue) + 12 * std::abs(red - c.red);
        // Attribute 0 is taken unconditionally, because bestDistance starts at 0 and no distance
        // is below that.
        if (i == 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<uint8_t>(best);
}
