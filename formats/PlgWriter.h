// "PLG": a polygon file with integer coordinates (times 10, y negated) and the one colour code
// 0x1955 for every polygon; the vertex indices count from 0 and run in reverse stored order.
#pragma once

#include <string>

#include "model/Model.h"

void SavePlgFile(const std::string& fileName, const Model& model);
