/*
 * Gives the format tests their file access, shell commands and fixture. Files are read and written
 * as raw bytes, so the tests see the exact line ends. FormatTest resets the global model state
 * before and after each test and gives it a directory of its own, to which PathOf leads.
 */
#include "FormatTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host/BuildConfig.h"

namespace format_tests {

std::string ReadFileBytes(const std::string& path) {
    // A file that cannot be opened yields an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool HaveCommand(const std::string& name) {
    return std::system(("command -v " + name + " > /dev/null 2>&1").c_str()) == 0;
}

CommandResult RunCommand(const std::string& command, const std::string& outputFile) {
    CommandResult result;
    const int status = std::system((command + " > '" + outputFile + "' 2>&1").c_str());
    // A command ended by a signal has no exit code and is reported as -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = ReadFileBytes(outputFile);
    return result;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> SplitCrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

void PutPolygon(Model& model, std::vector<uint16_t> vertices, uint8_t attribute, uint16_t flags) {
    ModelPolygon& polygon = model.Polygons[model.PolygonCount++];
    polygon = ModelPolygon{};
    polygon.Attribute = attribute;
    polygon.VertexCount = static_cast<uint8_t>(vertices.size());
    polygon.Flags = flags;
    // Stores at most four indices, although VertexCount keeps the full size: five vertices give a
    // count of 5 with four stored.
    for (size_t k = 0; k < vertices.size() && k < 4; ++k) polygon.Vertices[k] = vertices[k];
}

void FormatTest::SetUp() {
    ResetModelState();
    static int counter = 0;
    // The process id separates test programs running at once, and the counter separates the tests
    // within one.
    directory_ = std::filesystem::temp_directory_path() /
                 ("vorlin-formats-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directories(directory_);
    model_ = NewModel();
}

void FormatTest::TearDown() {
    // A test may have taken away permissions, which would block the removal, so they are restored
    // first. Errors are ignored to let the state reset run.
    std::error_code ignored;
    std::filesystem::permissions(directory_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(directory_, ignored);
    ResetModelState();
}

std::unique_ptr<Model> FormatTest::NewModel() const {
    return std::make_unique<Model>(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
}

}  // namespace format_tests
