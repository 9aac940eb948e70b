// The model module's globals and the table of surface attributes.
#include "model/Model.h"

namespace {

// 0.3 as stored: 0x7F 9A 99 99 99 19.
constexpr Real48 kInitialViewScale = Real48::FromBytes(0x7F, 0x9A, 0x99, 0x99, 0x99, 0x19);

// What an attribute beyond the table reads: an entry the table never set.
constexpr SurfaceAttribute kUnsetAttribute{};

}  // namespace

uint16_t ModelError = 0;
uint8_t CurrentAttribute = 15;
uint8_t SecondAttribute = 0;
const Transform* CurrentTransform = &IdentityTransform;
Real48 ViewScale = kInitialViewScale;
std::array<SurfaceAttribute, kAttributeCount> AttributeTable{};

void ResetModelState() {
    ModelError = 0;
    CurrentAttribute = 15;
    SecondAttribute = 0;
    CurrentTransform = &IdentityTransform;
    ViewScale = kInitialViewScale;
    AttributeTable.fill(SurfaceAttribute{});
    ResetRealOverflow();
}

void InitAttributeTable(const std::array<std::array<uint8_t, 3>, 16>& paletteColours) {
    // Every entry draws in the palette colour of its own number, as the exporters write it; in
    // a 256-colour mode entries 16 and above thus show the colours the mode loaded.
    for (int i = 16; i < kAttributeCount; ++i) AttributeTable[i].ColourIndex = uint8_t(i);
    for (int i = 0; i < 16; ++i) {
        SurfaceAttribute& entry = AttributeTable[i];
        entry.ColourIndex = uint8_t(i);
        entry.Red = paletteColours[i][0];
        entry.Green = paletteColours[i][1];
        entry.Blue = paletteColours[i][2];
    }
}

const SurfaceAttribute& LookUpAttribute(uint8_t attribute) {
    return attribute < kAttributeCount ? AttributeTable[attribute] : kUnsetAttribute;
}
