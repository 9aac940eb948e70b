// RenderWare scripts (".rwx"): a keyword language with nested blocks, transformations,
// prototypes, primitives and materials.
//
// The model is 100 times larger than the script, with its y and z axes reversed: the writer
// divides by 100 and negates y and z; the reader starts from a transform that scales by 100 and
// turns half a turn about x.
#pragma once

#include <cstdint>
#include <string>

#include "model/Model.h"

// Bounds that keep a hostile script finite. Going past one is a parse error (meParseError).
inline constexpr int kRwxMaxBlockDepth = 256;    // open blocks (and saved transforms)
inline constexpr int kRwxMaxPrototypes = 4096;   // prototype definitions
inline constexpr int kRwxMaxInstanceDepth = 64;  // prototype instances inside instances
// The work of a script is bounded by the tokens it holds, not by its size in bytes (blanks
// cost nothing): tokens read, replays included, may not pass the base budget plus a share for
// every token read for the first time. Every jump into or out of a prototype refills the
// reader's buffer, so it is charged as that many tokens.
inline constexpr int64_t kRwxBaseTokenBudget = 1 << 18;
inline constexpr int kRwxBudgetPerFreshToken = 16;
inline constexpr int kRwxTokensPerJump = 64;

// Replaces the model with the script's geometry (the dispatch appends through a scratch model) and sets the
// model's FileName. A closing keyword that does not match the innermost open block, an instance
// of an unknown prototype, a prototype that instances itself (directly or through others), a
// prototype or statement cut off by the end of the file and a bound above set ModelError =
// meParseError after the whole file is read; the geometry read so far stays. Capacity errors and
// coordinates too large to store end the reading at once (the executor rolls back).
// CurrentAttribute is left at the last "Color" statement's colour; CurrentTransform ends at
// IdentityTransform.
void LoadRwxFile(const std::string& fileName, Model& model);

// Writes the model as one clump: the header lines, every vertex, then every polygon with the
// color, Surface and sampling lines that change before it. The model is not changed.
void SaveRwxFile(const std::string& fileName, const Model& model);
