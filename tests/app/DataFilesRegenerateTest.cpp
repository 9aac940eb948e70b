// The generators in tools/ rebuild the shipped data files byte for byte. The fonts come from
// Debian packages (console-setup-linux, hershey-fonts-data); where a package or python3 is
// missing the comparison is skipped with a message, since the committed files are what ships.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kSourceDir = VORLIN_SOURCE_DIR;

std::vector<char> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// Runs an empty program, so the result is true only if the interpreter really starts and exits
// with 0, not merely if a file of that name exists.
bool HavePython() {
    return std::system("python3 -c pass >/dev/null 2>&1") == 0;
}

bool AnyFileMatches(const std::string& dir, const std::string& suffix) {
    std::error_code error;
    // The error_code overload gives an empty range for a directory that is missing, where the
    // plain one would throw; the caller then sees false and skips.
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        // The length test must come first, since the subtraction would wrap around for a name
        // shorter than the suffix.
        if (name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return true;
    }
    return false;
}

class Regenerate : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip here keeps the test body from running, but TearDown still follows, with outDir
        // empty.
        if (!HavePython()) GTEST_SKIP() << "python3 is not installed; the generators cannot run";
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/vorlin-data-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        outDir = pattern;
    }
    void TearDown() override {
        // Empty means that SetUp never got a directory, so there is nothing to remove.
        if (!outDir.empty()) std::filesystem::remove_all(outDir);
    }

    // Runs tools/<tool> with the arguments and compares each output file with data/<name>.
    void RunAndCompare(const std::string& tool, const std::string& arguments,
                       const std::vector<std::string>& names) {
        // The arguments go to the shell as they stand, so one string can carry several options.
        const std::string command = "python3 '" + kSourceDir + "/tools/" + tool + "' " + arguments + " 2>&1";
        // A failed assertion leaves only this helper, not the test that called it, so the call
        // should stay the last statement there.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            std::vector<char> made = ReadWhole(outDir + "/" + name);
            // Two unreadable files would both come back empty and compare equal; this stops such a
            // match from passing.
            ASSERT_FALSE(made.empty());
            EXPECT_TRUE(made == ReadWhole(kSourceDir + "/data/" + name))
                << "data/" << name << " differs from what tools/" << tool << " makes";
        }
    }

    std::string outDir;
};

}  // namespace

TEST_F(Regenerate, InterfaceFontFromTheTerminusConsoleFonts) {
    const std::string fontDir = "/usr/share/consolefonts";
    if (!AnyFileMatches(fontDir, "-TerminusBoldVGA16.psf.gz"))
        GTEST_SKIP() << "console-setup-linux is not installed (no " << fontDir
                     << "/*-TerminusBoldVGA16.psf.gz); data/sansf16b.fnt not compared";
    RunAndCompare("make_uifont.py", "--fontdir " + fontDir + " --output " + outDir + "/sansf16b.fnt",
                  {"sansf16b.fnt"});
}

TEST_F(Regenerate, StrokedFontFromTheHersheyRomanSimplex) {
    const std::string source = "/usr/share/hershey-fonts/futural.jhf";
    if (!std::filesystem::exists(source))
        GTEST_SKIP() << "hershey-fonts-data is not installed (no " << source
                     << "); data/simp.chr not compared";
    RunAndCompare("make_strokefont.py", "--source " + source + " --output " + outDir + "/simp.chr",
                  {"simp.chr"});
}

TEST_F(Regenerate, WarningPicture) {
    // No package check is needed, as the tool is given nothing but an output path.
    RunAndCompare("make_warnpcx.py", "--output " + outDir + "/warn.pcx", {"warn.pcx"});
}

TEST_F(Regenerate, TextsFromTheirSources) {
    // One run writes all three texts, so the tool is given the directory instead of a file name.
    RunAndCompare("make_texts.py", "--outdir " + outDir, {"help.txt", "info.txt", "register.txt"});
}
