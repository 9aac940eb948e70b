// Pieces shared by the OBJ, GEO and GOR readers and writers: vertex lines, polygon index lists and
// the handling of what a text file can hold that the model cannot.
#pragma once

#include <cstdint>

#include "formats/TextOutput.h"
#include "formats/TextScanner.h"
#include "model/Model.h"

// What a reading step found.
enum class ReadStep : uint8_t {
    rsDone,    // the step read what it wanted
    rsEnd,     // the file ended before the step was complete: the load ends there, quietly
    rsRefuse,  // a token was not a number of the asked kind: the file is refused
    rsStop,    // ModelError is set (capacity or overflow): reading stops, the executor rolls back
};

// Decimal coordinates are written with 5 decimals in a field of at least 3.
inline constexpr int kCoordinateWidth = 3;
inline constexpr int kCoordinateDecimals = 5;

// Appends "x y -z" of a vertex (the z axis is negated in OBJ and GEO) and the line end.
void WriteVertexLine(TextOutput& out, const Vector3& position);

// Reads x, y and z and skips the rest of the line. A coordinate too large to store sets
// ModelError = meNumberOverflow (rsStop).
ReadStep ReadCoordinates(TextScanner& in, Real48& x, Real48& y, Real48& z);

// Reads one count and skips the rest of its line; a negative count is refused.
ReadStep ReadCount(TextScanner& in, int32_t& count);

// Maps a scanner result that is not srNumber to the step it means.
ReadStep StepFor(ScanResult result);

// Reads n 1-based vertex indices and, when all of them name vertices of the model and n is at
// least 2, adds the polygon with AddPolygonFromList (flags 0, joins and polygons). n is 0..255.
ReadStep ReadIndexedPolygon(TextScanner& in, Model& model, int n);

// The polygon's meaningful vertex slots (its vertex count, at most the four slots it has).
inline int SlotCount(const ModelPolygon& polygon) {
    return polygon.VertexCount < 4 ? polygon.VertexCount : 4;
}

// Appends " i" for each vertex of the polygon, 1-based, in reverse stored order.
void WriteReversedIndices(TextOutput& out, const ModelPolygon& polygon);

// True when ModelError holds an error that ends a load (capacity or overflow).
bool LoadMustStop();
