// vorlin-convert through its command line: batches of every readable format into every writable
// one, failures among good files, the options and their mistakes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "formats/FormatDispatch.h"
#include "host/BuildConfig.h"
#include "model/Primitives.h"
#include "tests/support/RunProgram.h"

namespace {

using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::RunProgram;

// Files are named in two ways here: the converter runs with dir_ as its working directory and gets
// bare names, while saves and loads made inside the test process go through PathOf. A bare name
// passed to SaveInFormat or LoadInFormat would be looked up in the test's own working directory
// instead.
class ConverterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetModelState();
        // Process id and test name together keep tests that run at the same time out of each
        // other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("vorlin-convert-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a directory left by a killed run could carry the same
        // name; removing one that does not exist is no error.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        ResetModelState();
    }
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    // Because the arguments stay relative, the converter's messages show the names as given, such
    // as "bad.stl", and the tests can compare whole lines without knowing the temporary path.
    ProgramResult Convert(std::vector<std::string> arguments) const {
        ProgramRun run;
        run.program = "vorlin-convert";
        run.arguments = std::move(arguments);
        run.workingDirectory = dir_.string();
        return RunProgram(run);
    }

    // Each save or load gets a model of its own, so the counts checked afterwards come from that
    // one file.
    std::unique_ptr<Model> NewModel() const {
        return std::make_unique<Model>(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
    }

    // A cube saved as name in the format.
    void SaveCube(const std::string& name, uint16_t format) const {
        auto model = NewModel();
        MakeBox(*model, -20, -20, -20, 20, 20, 20, pfClosed);
        SaveInFormat(format, PathOf(name), *model);
        // Saving reports through ModelError, not through a return value. A fatal failure here
        // leaves only SaveCube; the calling test goes on.
        ASSERT_EQ(ModelError, 0) << name;
    }

    std::filesystem::path dir_;
};

// The newline at the end of the text adds no empty last line, and empty text gives no lines at
// all, so callers check the size or use at() before they read one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Every readable format by its extension.
const struct Input {
    // The stems must differ, since with -d an output is named after its input's stem and a second
    // file of the same name is refused. Two entries end in .obj but hold different formats, so the
    // extension alone does not tell them apart.
    const char* name;
    uint16_t format;
} kInputs[] = {
    {"native.3d", kFormatNative}, {"script.rwx", kFormatRwx},   {"indexed.obj", kFormatObj},
    {"list.geo", kFormatGeo},     {"polygons.gor", kFormatGor}, {"wavefront.obj", kFormatWavefront},
    {"printed.stl", kFormatStl},
};

// Every writable format by name, with the extension its outputs get and whether it reads back.
const struct Output {
    const char* name;
    const char* extension;
    // The batch test skips reading back on 0, so a readable format must have a constant other than
    // 0 to be checked.
    uint16_t readBack;  // 0: write only
} kOutputs[] = {
    {"3d", ".3d", kFormatNative}, {"rwx", ".rwx", kFormatRwx}, {"pov", ".pov", 0},
    {"obj", ".obj", kFormatObj},  {"geo", ".geo", kFormatGeo}, {"vrml", ".wrl", 0},
    {"plg", ".plg", 0},           {"3ds", ".asc", 0},          {"gor", ".gor", kFormatGor},
    {"java", ".jav", 0},          {"opengl", ".c", 0},         {"wobj", ".obj", kFormatWavefront},
    {"stl", ".stl", kFormatStl},
};

// Thirteen runs of seven inputs each give 91 files; the seven formats that read back account for
// 49 loads.
TEST_F(ConverterTest, BatchOfEveryReadableFormatIntoEveryWritableOne) {
    std::vector<std::string> inputs;
    for (const Input& input : kInputs) {
        SaveCube(input.name, input.format);
        inputs.push_back(input.name);
    }
    for (const Output& output : kOutputs) {
        SCOPED_TRACE(output.name);
        std::vector<std::string> arguments = inputs;
        // Named after the format and not the extension, because obj and wobj both write .obj files
        // and would meet in one directory.
        const std::string directory = std::string("out-") + output.name;
        std::filesystem::create_directories(dir_ / directory);
        arguments.insert(arguments.end(), {"--to", output.name, "-d", directory});
        const ProgramResult result = Convert(arguments);
        EXPECT_EQ(result.exitCode, 0) << result.standardError;
        EXPECT_EQ(result.standardError, "");
        for (const Input& input : kInputs) {
            // For example, native.3d converted to vrml is expected as out-vrml/native.wrl.
            const std::string written = PathOf(
                directory + "/" + std::filesystem::path(input.name).stem().string() + output.extension);
            // Fatal, because file_size below throws when the file is missing.
            ASSERT_TRUE(std::filesystem::exists(written)) << written;
            EXPECT_GT(std::filesystem::file_size(written), 0u) << written;
            if (output.readBack == 0) continue;
            auto model = NewModel();
            LoadInFormat(output.readBack, written, false, *model);
            EXPECT_EQ(ModelError, 0) << written;
            // This holds for STL too, which stores the cube as 12 triangles: the pairs must have
            // been joined into six faces again.
            EXPECT_EQ(model->PolygonCount, 6) << written << ": the cube's six faces";
            ResetModelState();
        }
    }
}

TEST_F(ConverterTest, FormatsFollowTheExtensionsUnlessGiven) {
    SaveCube("cube.3d", kFormatNative);
    ProgramResult result = Convert({"cube.3d", "-o", "cube.stl"});
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    // 12 triangles of 50 bytes behind the 84-byte header: binary STL.
    EXPECT_EQ(std::filesystem::file_size(PathOf("cube.stl")), 84u + 12 * 50);
    // Takes the output of the conversion above as its input, so the order of these steps matters.
    result = Convert({"cube.stl", "-o", "cube.obj"});
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_TRUE(std::filesystem::exists(PathOf("cube.mtl")))
        << "an .obj is written as Wavefront, with its MTL";
    // An extension of none of the formats, with the format given.
    std::filesystem::copy_file(PathOf("cube.stl"), PathOf("cube.bin"));
    // The format name is given in capitals on purpose: --from must accept it as well as "stl".
    result = Convert({"--from", "STL", "cube.bin", "--to", "geo", "-o", "cube.txt"});
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    auto model = NewModel();
    LoadInFormat(kFormatGeo, PathOf("cube.txt"), false, *model);
    EXPECT_EQ(model->PolygonCount, 6);
}

TEST_F(ConverterTest, EachFailingFileGetsOneLineAndTheOthersStillConvert) {
    SaveCube("good.stl", kFormatStl);
    SaveCube("fine.3d", kFormatNative);
    std::ofstream(PathOf("bad.stl"))
        << "this is not an STL file, though it is named like one.......................";
    std::ofstream(PathOf("notes.txt")) << "hello";
    std::filesystem::create_directories(dir_ / "out");
    // The failing files stand between the two good ones, so fine.3d is converted only if the batch
    // goes on after three failures.
    const ProgramResult result =
        Convert({"good.stl", "bad.stl", "missing.3d", "notes.txt", "fine.3d", "--to", "wobj", "-d", "out"});
    // One failed file is enough for exit code 1, even though others were written.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardOutput, "");
    const std::vector<std::string> lines = Lines(result.standardError);
    ASSERT_EQ(lines.size(), 3u) << result.standardError;
    // The lines follow the order of the arguments.
    EXPECT_EQ(lines[0], "vorlin-convert: bad.stl: The file format is not understood.");
    EXPECT_EQ(lines[1], "vorlin-convert: missing.3d: Sorry, the file was not found.");
    EXPECT_EQ(lines[2], "vorlin-convert: notes.txt: unknown extension; give --from FORMAT");
    EXPECT_TRUE(std::filesystem::exists(PathOf("out/good.obj")));
    EXPECT_TRUE(std::filesystem::exists(PathOf("out/fine.obj")));
    EXPECT_FALSE(std::filesystem::exists(PathOf("out/bad.obj")));
}

// Both inputs have the stem "cube" and so lead to ./cube.stl; the first keeps it and the second is
// reported as failed.
TEST_F(ConverterTest, TwoInputsOfOneNameDoNotOverwriteEachOther) {
    SaveCube("cube.3d", kFormatNative);
    SaveCube("cube.gor", kFormatGor);
    const ProgramResult result = Convert({"cube.3d", "cube.gor", "--to", "stl", "-d", "."});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardError,
              "vorlin-convert: cube.gor: would overwrite ./cube.stl, written from cube.3d\n");
    EXPECT_TRUE(std::filesystem::exists(PathOf("cube.stl")));
}

TEST_F(ConverterTest, AFileTooLargeForTheCapacitiesFails) {
    // 5000 points are more than vorlin holds.
    std::string text;
    // All points differ, so joining equal ones could not bring the number down.
    for (int i = 0; i < 5000; ++i) text += "v " + std::to_string(i) + " 0 0\n";
    std::ofstream(PathOf("many.obj")) << text;
    const ProgramResult result = Convert({"many.obj", "-o", "many.3d"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardError, "vorlin-convert: many.obj: Sorry, object too large: out of memory.\n");
    EXPECT_FALSE(std::filesystem::exists(PathOf("many.3d")));
}

TEST_F(ConverterTest, ScaleChangesTheUnitsOnTheWay) {
    std::ofstream(PathOf("small.obj")) << "v 0 0 0\nv 2 0 0\nv 0 -1.5 0\nf 1 2 3\n";
    const ProgramResult result = Convert({"--scale", "100", "small.obj", "-o", "big.obj"});
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    auto model = NewModel();
    LoadInFormat(kFormatWavefront, PathOf("big.obj"), false, *model);
    ASSERT_EQ(model->VertexCount, 3);
    EXPECT_EQ(model->Vertices[1].Position.x.ToDouble(), 200);
    // The file's y is -1.5, and times 100 that is -150, yet 150 is expected: after reading,
    // writing and reading again, y has the opposite sign in the model.
    EXPECT_EQ(model->Vertices[2].Position.y.ToDouble(), 150);
    // A factor that takes a coordinate beyond what can be stored fails that file.
    const ProgramResult huge = Convert({"--scale", "1e38", "big.obj", "-o", "huge.obj"});
    EXPECT_EQ(huge.exitCode, 1);
    EXPECT_EQ(huge.standardError, "vorlin-convert: big.obj: Sorry, a coordinate is too large.\n");
}

TEST_F(ConverterTest, HelpVersionAndCommandLineMistakes) {
    ProgramResult result = Convert({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* name : {"3d", "rwx", "obj", "wobj", "stl", "--scale", "-d DIRECTORY"}) {
        EXPECT_NE(result.standardOutput.find(name), std::string::npos) << name;
    }
    result = Convert({"--version"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardOutput, "vorlin-convert 2.45 (the readers and writers of Vorlin V2.45)\n");
    const struct Mistake {
        std::vector<std::string> arguments;
        const char* message;
    } mistakes[] = {
        {{}, "no input file"},
        {{"a.3d"}, "give either -o OUTPUT or -d DIRECTORY"},
        {{"a.3d", "b.3d", "-o", "c.stl"}, "-o takes one input; use -d for several"},
        {{"a.3d", "-d", "."}, "-d needs --to FORMAT"},
        {{"a.3d", "--to", "png", "-d", "."}, "unknown format \"png\" (see --help)"},
        {{"a.3d", "--scale", "x", "-o", "b.3d"}, "--scale needs a number other than 0, not \"x\""},
        {{"a.3d", "--frobnicate"}, "unknown option --frobnicate"},
    };
    for (const Mistake& m : mistakes) {
        SCOPED_TRACE(m.message);
        // No a.3d or b.3d exists in this test, so each mistake must be reported before an input is
        // opened, or the message would be about a missing file.
        result = Convert(m.arguments);
        // Code 2 means a mistake in the command line, as against 1 for a file that failed.
        EXPECT_EQ(result.exitCode, 2);
        // Only the first line is compared, so more text may follow it; at() throws and fails the
        // test if nothing was printed.
        EXPECT_EQ(Lines(result.standardError).at(0), std::string("vorlin-convert: ") + m.message);
    }
    // A write-only format as input is a failure of that file.
    std::ofstream(PathOf("scene.pov")) << "camera {}";
    // The .pov extension is known, so the message differs from the "unknown extension" that
    // notes.txt gets.
    result = Convert({"scene.pov", "-o", "scene.3d"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardError, "vorlin-convert: scene.pov: no reader for pov files\n");
}

}  // namespace
