// The Object information text: the model's counts, one a line, as the system menu's "Object
// information" shows them in a text window (the full build only: build::kHasObjectInformation).
#pragma once

#include <span>

class Model;

// Writes "Polygon count:", "vertex count:", "Join count:" and "Selected vertex count:", each
// followed directly by its number, the lines separated by character 13, into buf as a
// zero-terminated text (cut where buf ends).
void BuildObjectInformation(const Model& model, std::span<char> buf);
