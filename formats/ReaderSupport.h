// Rules shared by every reader of the program, because every file is outside input.
//
// - A join or polygon record whose vertex indices (with the base of an append added) do not all
//   name a vertex of the model is dropped; the rest of the file is still read. The renderer and
//   the writers index the vertex array through these records, so none may point past it.
// - A file that is refused as not understood leaves the model empty (the three counts and the
//   selection 0) with ModelError = meBadFormat; the command executor's snapshot brings the
//   previous object back with Undo.
// - A file that cannot be opened sets meFileError and changes nothing.
#pragma once

#include <cstdint>
#include <string>

#include "model/Model.h"
#include "records/BufferedFile.h"

// True when index names one of the model's vertices.
inline bool NamesVertex(const Model& model, uint32_t index) {
    return index < model.VertexCount;
}

// Empties the model and sets ModelError = meBadFormat.
void RefuseFile(Model& model);

// Opens fileName for reading; on failure sets ModelError = meFileError and returns false.
bool OpenForReading(const std::string& fileName, BufferedFile& file);

// True for the errors after which the command executor rolls the object back: a capacity
// reached or a coordinate too large to store.
inline bool NeedsRollBack(uint16_t error) {
    return error == meVerticesFull || error == meJoinsFull || error == mePolygonsFull ||
           error == meNumberOverflow;
}

// Sets ModelError to error unless an error is already set: the first error of a reader is the
// one reported, so a later parse error cannot hide a capacity error that needs the roll-back.
// A capacity or overflow error does replace an earlier parse error, for the same reason.
inline void SetReaderError(uint16_t error) {
    if (ModelError == 0 || (ModelError == meParseError && NeedsRollBack(error))) ModelError = error;
}
