// The tools' command codes and the Select tool's settings: the one definition of each, used by the
// views' gestures, the tool bar, the option panels and the command executor.
#pragma once

#include <cstdint>

// Tools: 6140 + the tool number 0 (Select) to 11 (Text). The codes from Square on are also the
// creation commands that the executor carries out.
inline constexpr int kToolCount = 12;
inline constexpr uint16_t kToolSelect = 6140;
inline constexpr uint16_t kToolSquare = 6141;
inline constexpr uint16_t kToolCube = 6142;
inline constexpr uint16_t kToolDot = 6143;
inline constexpr uint16_t kToolLine = 6144;
inline constexpr uint16_t kToolCone = 6145;
inline constexpr uint16_t kToolCircle = 6146;
inline constexpr uint16_t kToolCylinder = 6147;
inline constexpr uint16_t kToolSphere = 6148;
inline constexpr uint16_t kToolRotate = 6149;
inline constexpr uint16_t kToolGrid = 6150;
inline constexpr uint16_t kToolText = 6151;
static_assert(kToolText == kToolSelect + kToolCount - 1);

// The command code of tool number tool.
constexpr uint16_t ToolCommand(int tool) {
    return static_cast<uint16_t>(kToolSelect + tool);
}

// The Select tool's settings: what a drag near the selection box does (SelectMode: move and resize,
// rotate, deform) and how a selection is made (SelectKind: by rectangle, by shape, which takes the
// connected vertices).
inline constexpr uint16_t kSelectMoveResize = 160;
inline constexpr uint16_t kSelectRotate = 161;
inline constexpr uint16_t kSelectDeform = 162;
inline constexpr uint16_t kSelectByRectangle = 163;
inline constexpr uint16_t kSelectByShape = 164;
