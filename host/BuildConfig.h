// The one place where vorlin and vorlin-lite differ. Every source above host/ is compiled twice,
// with VORLIN_LITE set to 0 (vorlin) or 1 (vorlin-lite); code asks these constants instead of
// testing the macro itself. Sources of host/ are shared by both builds and never include this.
#pragma once

#ifndef VORLIN_LITE
#error "VORLIN_LITE must be defined by the build (0 for vorlin, 1 for vorlin-lite)"
#endif

namespace build {

inline constexpr bool kLite = VORLIN_LITE != 0;

// Model capacities: vertices, joins, polygons.
inline constexpr int kVertexCapacity = kLite ? 2900 : 4900;
inline constexpr int kJoinCapacity = kLite ? 3200 : 4200;
inline constexpr int kPolygonCapacity = kLite ? 3200 : 4200;

// vorlin-lite computes on the 6-byte real in software; vorlin in extended precision.
inline constexpr bool kSoftwareArithmetic = kLite;

// vorlin-lite has only the 16-colour driver (modes v1 and v2).
inline constexpr bool kHas256ColourDriver = !kLite;

// vorlin-lite leaves out the Java and OpenGL writers and the "Object information" item.
inline constexpr bool kHasCodeExporters = !kLite;
inline constexpr bool kHasObjectInformation = !kLite;

inline constexpr const char* kProgramName = kLite ? "vorlin-lite" : "vorlin";

}  // namespace build
