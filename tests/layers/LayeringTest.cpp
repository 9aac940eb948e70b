// The layers of the tree: every source of a folder includes only headers of its own folder and of
// the folders beneath it. Folders on the same level are siblings and do not include each other, so
// there is no include loop between folders. docs/architecture.md states the same order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folders from the bottom up, with their level.
const std::map<std::string, int> kFolderLevels = {
    {"host", 0},                                     // the platform stand-in
    {"numbers", 1}, {"records", 1}, {"palette", 1},  // the shared records
    {"gfx", 2},                                      // the driver table and the primitives
    {"model", 3},   {"ui", 3},                       // the object; the toolkit
    {"render", 4},                                   // projection and renderers of the model
    {"formats", 5},                                  // the object's files
    {"views", 6},                                    // the edit views and the gestures
    {"app", 7},                                      // the application shell
    {"convert", 8},                                  // vorlin-convert, a program beside the shell
};

// Top folders that hold no part of the programs.
const std::vector<std::string> kOutsideFolders = {"tests", "bench", "tools", "docs", "data", "web"};

struct Violation {
    std::string where;  // file:line
    std::string text;   // what it includes and why that is not allowed
};

bool IsSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".cpp" || ext == ".h" || ext == ".inc";
}

// The folder of a quoted include with a folder ("gfx/Primitives.h" gives "gfx"), or "" for any
// other line.
std::string IncludedFolder(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return "";
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return "";
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || line[i] != '"') return "";
    const size_t slash = line.find_first_of("/\"", i + 1);
    if (slash == std::string::npos || line[slash] != '/') return "";
    return line.substr(i + 1, slash - i - 1);
}

// Every include of a folder's header that runs upwards or sideways, in the tree under root.
std::vector<Violation> FindViolations(const fs::path& root) {
    std::vector<Violation> found;
    for (const auto& [folder, level] : kFolderLevels) {
        const fs::path dir = root / folder;
        if (!fs::is_directory(dir)) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file);
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                const std::string target = IncludedFolder(line);
                if (target.empty()) continue;
                const auto it = kFolderLevels.find(target);
                if (it == kFolderLevels.end() || target == folder || it->second < level) continue;
                const std::string where =
                    fs::relative(file, root).generic_string() + ":" + std::to_string(number);
                const char* how = it->second > level ? "a higher layer" : "a sibling on the same level";
                found.push_back({where, "includes " + target + "/ (" + how + "): " + line});
            }
        }
    }
    return found;
}

std::string Describe(const std::vector<Violation>& found) {
    std::string text;
    for (const Violation& v : found) text += "  " + v.where + " " + v.text + "\n";
    return text;
}

TEST(Layering, NoSourceIncludesAHigherLayerOrASibling) {
    const std::vector<Violation> found = FindViolations(VORLIN_SOURCE_DIR);
    EXPECT_TRUE(found.empty()) << "includes against the layer order:\n" << Describe(found);
}

TEST(Layering, EveryFolderOfTheProgramsHasAPlaceInTheOrder) {
    for (const auto& entry : fs::directory_iterator(VORLIN_SOURCE_DIR)) {
        if (!entry.is_directory()) continue;
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".") || name.starts_with("build")) continue;
        if (std::find(kOutsideFolders.begin(), kOutsideFolders.end(), name) != kOutsideFolders.end())
            continue;
        bool hasSources = false;
        for (const auto& file : fs::recursive_directory_iterator(entry.path())) {
            hasSources = hasSources || (file.is_regular_file() && IsSource(file.path()));
        }
        if (hasSources) {
            EXPECT_TRUE(kFolderLevels.contains(name))
                << name << "/ holds sources but has no place in the layer order (tests/layers)";
        }
    }
}

// The checker itself, on a small tree: an upward include, a sibling include and allowed ones.
class LayeringChecker : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ =
            fs::temp_directory_path() /
            ("vorlin-layers-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(const std::string& name, const std::string& text) {
        fs::create_directories((root_ / name).parent_path());
        std::ofstream(root_ / name) << text;
    }

    fs::path root_;
};

TEST_F(LayeringChecker, NamesFileAndLineOfAnUpwardAndASidewaysInclude) {
    Write("gfx/Primitives.h", "#pragma once\n#include \"records/Rect.h\"\n#include \"ui/View.h\"\n");
    Write("model/Model.cpp", "#include \"model/Model.h\"\n\n  #  include \"ui/Rect.h\"\n#include <vector>\n");
    Write("app/Main.cpp", "#include \"views/EditView.h\"\n#include \"host/Disk.h\"\n");
    Write("tests/ui/ViewTest.cpp", "#include \"app/AppState.h\"\n");
    const std::vector<Violation> found = FindViolations(root_);
    ASSERT_EQ(found.size(), 2u) << Describe(found);
    EXPECT_EQ(found[0].where, "gfx/Primitives.h:3");
    EXPECT_NE(found[0].text.find("higher layer"), std::string::npos) << found[0].text;
    EXPECT_EQ(found[1].where, "model/Model.cpp:3");
    EXPECT_NE(found[1].text.find("sibling"), std::string::npos) << found[1].text;
}

TEST_F(LayeringChecker, AcceptsIncludesOfTheOwnFolderAndOfEveryLowerLevel) {
    Write("app/Main.cpp",
          "#include \"app/AppState.h\"\n#include \"views/EditView.h\"\n#include \"formats/ObjFile.h\"\n"
          "#include \"render/Renderers.h\"\n#include \"model/Model.h\"\n#include \"ui/View.h\"\n"
          "#include \"gfx/Primitives.h\"\n#include \"numbers/Real48.h\"\n#include \"host/Disk.h\"\n");
    Write("records/Rect.cpp", "#include \"records/Rect.h\"\n#include \"host/Disk.h\"\n");
    EXPECT_TRUE(FindViolations(root_).empty()) << Describe(FindViolations(root_));
}

}  // namespace
