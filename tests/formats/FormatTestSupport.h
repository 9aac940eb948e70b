// Helpers of the file format tests: a scratch directory, whole-file reads and writes, a model of
// the main build's capacities, small builders for vertices and polygons, and the run of an outside
// program.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/Model.h"
#include "numbers/Real48.h"

namespace format_tests {

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
// The file's text split at CR LF; a final line without CR LF is kept as the last entry.
std::vector<std::string> SplitCrLfLines(const std::string& text);

inline Vector3 Point(long double x, long double y, long double z) {
    return Vector3{Real48(x), Real48(y), Real48(z)};
}
inline long double X(const Model& m, int i) {
    return m.Vertices[i].Position.x.ToDouble();
}
inline long double Y(const Model& m, int i) {
    return m.Vertices[i].Position.y.ToDouble();
}
inline long double Z(const Model& m, int i) {
    return m.Vertices[i].Position.z.ToDouble();
}

// The programs the files are checked with: true when the command is found on the search path.
bool HaveCommand(const std::string& name);

struct CommandResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

// Runs the shell command with both its outputs going to outputFile, then reads them back.
CommandResult RunCommand(const std::string& command, const std::string& outputFile);

// Stores a polygon record directly (any vertex count, attribute and flags), as files can bring.
void PutPolygon(Model& model, std::vector<uint16_t> vertices, uint8_t attribute, uint16_t flags);

// Each test starts from the start-up model state in its own scratch directory.
class FormatTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::string PathOf(const std::string& name) const { return (directory_ / name).string(); }
    std::unique_ptr<Model> NewModel() const;

    std::filesystem::path directory_;
    std::unique_ptr<Model> model_;
};

}  // namespace format_tests
