// Our glTF files in the programs people use, and theirs in ours: the Khronos validator finds no
// error in what we write, Blender imports it with the counts and the box we expect (upright and
// facing its front view) and exports its own primitives for our reader, and assimp reads it.
// Each test skips with a message when its program is not installed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>

#include "FormatTestSupport.h"
#include "GltfTestSupport.h"
#include "formats/GltfFile.h"
#include "host/BuildConfig.h"
#include "model/Primitives.h"

namespace format_tests {
namespace {

using nlohmann::json;

// The folder holding the validator's npm package: VORLIN_GLTF_VALIDATOR_MODULES, the build's own
// node_modules (npm install --prefix build gltf-validator) or the global one.
std::string ValidatorModules() {
    // Tried in order, so the environment variable wins over the project's folders, and those over
    // the global ones.
    std::vector<std::string> candidates;
    if (const char* given = std::getenv("VORLIN_GLTF_VALIDATOR_MODULES")) candidates.push_back(given);
    candidates.push_back(std::string(VORLIN_SOURCE_DIR) + "/build/node_modules");
    candidates.push_back(std::string(VORLIN_BIN_DIR) + "/../node_modules");
    candidates.push_back(std::string(VORLIN_BIN_DIR) + "/../../node_modules");
    candidates.push_back("/usr/local/lib/node_modules");
    candidates.push_back("/usr/lib/node_modules");
    for (const std::string& dir : candidates) {
        // Looks for the package's own package.json, as a node_modules folder may exist without the
        // validator in it. The empty result further down makes the test skip.
        if (std::filesystem::exists(dir + "/gltf-validator/package.json")) return dir;
    }
    return "";
}

// What a .glb holds, by the numbers the programs report: vertices, faces (triangles, lines and
// points) and triangles.
struct GlbCounts {
    int vertices = 0, faces = 0, triangles = 0;
};

// Works out from the file's JSON what another program should report, so the expected numbers come
// from the file as written and not from the model, whose quads are triangles in the file.
GlbCounts CountsOf(const std::string& path) {
    std::string binary;
    const json document = GlbJson(ReadFileBytes(path), binary);
    GlbCounts counts;
    // A file written from an empty model may have no mesh at all; its counts stay zero.
    if (!document.contains("meshes")) return counts;
    // Only the first mesh is counted, with the numbers of all its primitives added up.
    for (const json& primitive : document["meshes"][0]["primitives"]) {
        const int vertices = document["accessors"][primitive["attributes"]["POSITION"].get<int>()]["count"];
        // A primitive without indices uses its vertices in order, so its element count is the
        // vertex count.
        const int elements = primitive.contains("indices")
                                 ? document["accessors"][primitive["indices"].get<int>()]["count"].get<int>()
                                 : vertices;
        counts.vertices += vertices;
        // glTF takes mode 4, triangles, when none is given; mode 1 is separate lines, and anything
        // else is counted as points here. With 36 elements, mode 4 gives 12 faces, mode 1 gives 18
        // and points give 36.
        const int mode = primitive.value("mode", 4);
        const int faces = mode == 4 ? elements / 3 : mode == 1 ? elements / 2 : elements;
        counts.faces += faces;
        if (mode == 4) counts.triangles += faces;
    }
    return counts;
}

struct Box {
    double low[3], high[3];
};

Box ModelBox(const Model& model) {
    Box box;
    for (int c = 0; c < 3; ++c) {
        // Starts inside out, so the first vertex sets both ends. A model without vertices keeps
        // low at infinity and high at minus infinity.
        box.low[c] = std::numeric_limits<double>::infinity();
        box.high[c] = -box.low[c];
    }
    for (uint16_t i = 0; i < model.VertexCount; ++i) {
        const Vector3& p = model.Vertices[i].Position;
        const double v[3] = {p.x.ToDouble(), p.y.ToDouble(), p.z.ToDouble()};
        for (int c = 0; c < 3; ++c) {
            box.low[c] = std::min(box.low[c], v[c]);
            box.high[c] = std::max(box.high[c], v[c]);
        }
    }
    return box;
}

// The name serves as the file's stem and, through the Blender script, as the key of its result
// line, so it must be unique and free of spaces.
struct ExportedModel {
    const char* name;
    void (*make)(Model&);
};

// A square as the Square tool makes it in the Front view, towards the viewer of that view.
void MakeFrontSquare(Model& model) {
    CurrentAttribute = 11;
    // The y range from -10 to 30 is not symmetric, so a missing flip of that axis shows up in the
    // box that Blender reports.
    MakeRectangle(model, -20, -10, 20, 30, -5, pfClosed);
}

// The order matters: WriteAll returns its paths in the same order, and the Blender import test
// pairs the two by index.
const ExportedModel kExported[] = {
    {"cube", MakeCubeModel},
    {"sphere", MakeSmoothSphereModel},
    {"lines", MakeLinesAndDoubleSidedModel},
    {"capacity", MakeCapacityModel},
    {"square", MakeFrontSquare},
};

class GltfRealPrograms : public FormatTest {
  protected:
    void SetUp() override {
        FormatTest::SetUp();
        SetUpInterfacePalette();
    }
    void TearDown() override {
        TearDownPalette();
        FormatTest::TearDown();
    }
    // Writes every exported model; the file names in kExported order.
    std::vector<std::string> WriteAll() {
        std::vector<std::string> files;
        for (const ExportedModel& e : kExported) {
            // Each model is made from the same state and palette. The Blender import test repeats
            // these steps to rebuild the model it measures.
            ResetModelState();
            SetUpInterfacePalette();
            auto model = NewModel();
            e.make(*model);
            files.push_back(PathOf(std::string(e.name) + ".glb"));
            SaveGltfFile(files.back(), *model);
            // Not an assertion, so the remaining files are still written and the list keeps its
            // full length.
            EXPECT_EQ(ModelError, 0) << e.name;
        }
        return files;
    }
};

TEST_F(GltfRealPrograms, KhronosValidatorFindsNoErrorInWhatWeWrite) {
    const std::string modules = ValidatorModules();
    if (modules.empty() || !HaveCommand("node")) {
        GTEST_SKIP() << "the glTF validator is not installed (npm install --prefix build gltf-validator)";
    }
    std::vector<std::string> files = WriteAll();
    auto model = NewModel();
    // Adds the .gltf form of a model that WriteAll has already written as .glb, and after it a
    // file from a model with no vertices, which a strict validator could reject for empty arrays.
    MakeLinesAndDoubleSidedModel(*model);
    files.push_back(PathOf("lines.gltf"));
    SaveGltfFile(files.back(), *model);
    files.push_back(PathOf("empty.glb"));
    SaveGltfFile(files.back(), *NewModel());
    // Exits with 0 when no file has errors, 1 when at least one has, and 2 when the validator
    // itself fails. Severities 0 and 1 are errors and warnings; at most ten messages are printed
    // for each file, and warnings do not fail the run.
    WriteFileBytes(PathOf("validate.js"), R"(
const fs = require('fs');
const validator = require('gltf-validator');
(async () => {
    let failed = 0;
    for (const file of process.argv.slice(2)) {
        const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)));
        console.log(file + ': errors ' + report.issues.numErrors + ', warnings ' + report.issues.numWarnings);
        for (const m of report.issues.messages.filter(m => m.severity <= 1).slice(0, 10))
            console.log('  ' + m.code + ' ' + m.message + ' ' + (m.pointer || ''));
        if (report.issues.numErrors > 0) failed++;
    }
    process.exit(failed ? 1 : 0);
})().catch(e => { console.log('validator failed: ' + e); process.exit(2); });
)");
    // The script lies in the scratch directory, from where require would not find the package, so
    // NODE_PATH points to the folder that was found.
    std::string command = "NODE_PATH='" + modules + "' node '" + PathOf("validate.js") + "'";
    for (const std::string& file : files) command += " '" + file + "'";
    const CommandResult run = RunCommand(command, PathOf("validator.log"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Looks for a line about each file, which shows that the validator really took it up; the exit
    // code alone would also be 0 for an empty list.
    for (const std::string& file : files)
        EXPECT_NE(run.output.find(file + ": errors 0,"), std::string::npos) << run.output;
}

TEST_F(GltfRealPrograms, AssimpReadsEveryFileWeWrite) {
    if (!HaveCommand("assimp")) GTEST_SKIP() << "assimp is not installed (Debian package assimp-utils)";
    // Here every file gets its own run, so a failure names the file with its own output.
    for (const std::string& file : WriteAll()) {
        const CommandResult run = RunCommand("assimp info '" + file + "'", PathOf("assimp.log"));
        EXPECT_EQ(run.exitCode, 0) << file << "\n" << run.output;
        // assimp joins identical vertices, so its vertex count is its own; its faces are ours.
        const GlbCounts counts = CountsOf(file);
        // Matches assimp's own column spacing, so a change in its layout fails this too. The line
        // break after the number keeps 12 from matching 120.
        EXPECT_NE(run.output.find("Faces:              " + std::to_string(counts.faces) + "\n"),
                  std::string::npos)
            << file << "\n"
            << run.output;
    }
}

// Blender's lines of the form "RESULT name key=value ..." as a table of numbers.
std::map<std::string, std::map<std::string, double>> BlenderResults(const std::string& output) {
    // Blender prints much else on the same output, so the scripts mark their own lines. "RESULT
    // cube faces=12 lx=-1.0" gives results["cube"]["faces"] = 12 and ["lx"] = -1.
    std::map<std::string, std::map<std::string, double>> results;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("RESULT ", 0) != 0) continue;
        // Skips the seven characters of "RESULT "; the first word left is the name, and the rest
        // are pairs split at spaces.
        std::istringstream words(line.substr(7));
        std::string name, pair;
        words >> name;
        while (words >> pair) {
            const size_t equals = pair.find('=');
            // stod throws on text that is not a number, so the scripts must print plain numbers
            // after each equals sign.
            if (equals != std::string::npos)
                results[name][pair.substr(0, equals)] = std::stod(pair.substr(equals + 1));
        }
    }
    return results;
}

// Debian's Blender 3.4 asks its glTF importer for numpy.bool, which newer numpy no longer has.
const char* kBlenderImport = R"(
import bpy, sys, os
import numpy
if not hasattr(numpy, 'bool'):
    numpy.bool = bool
from mathutils import Vector
for path in sys.argv[sys.argv.index('--') + 1:]:
    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.ops.import_scene.gltf(filepath=path)
    verts = faces = 0
    outward = 0
    front = 0
    low = [float('inf')] * 3
    high = [float('-inf')] * 3
    points = []
    for ob in bpy.context.scene.objects:
        if ob.type != 'MESH':
            continue
        me = ob.data
        m = ob.matrix_world
        verts += len(me.vertices)
        faces += len(me.polygons)
        for v in me.vertices:
            w = m @ v.co
            points.append(w)
            for c in range(3):
                low[c] = min(low[c], w[c])
                high[c] = max(high[c], w[c])
    centre = Vector(((low[0] + high[0]) / 2, (low[1] + high[1]) / 2, (low[2] + high[2]) / 2))
    for ob in bpy.context.scene.objects:
        if ob.type != 'MESH':
            continue
        m = ob.matrix_world
        for p in ob.data.polygons:
            n = (m.to_3x3() @ p.normal)
            if n.dot(m @ p.center - centre) > 0:
                outward += 1
            if n.y < -0.99:
                front += 1
    name = os.path.splitext(os.path.basename(path))[0]
    print('RESULT %s vertices=%d faces=%d outward=%d front=%d lx=%.6f ly=%.6f lz=%.6f hx=%.6f hy=%.6f hz=%.6f'
          % (name, verts, faces, outward, front, low[0], low[1], low[2], high[0], high[1], high[2]))
)";

TEST_F(GltfRealPrograms, BlenderImportsOurFilesUprightWithTheCountsAndBox) {
    if (!HaveCommand("blender")) GTEST_SKIP() << "Blender is not installed (Debian package blender)";
    const std::vector<std::string> files = WriteAll();
    WriteFileBytes(PathOf("import.py"), kBlenderImport);
    // HOME points to the scratch directory, to keep the user's own Blender settings out of the
    // run. Blender stops reading options at "--", and the script takes the paths that follow it.
    std::string command = "HOME='" + directory_.string() + "' blender -b --factory-startup --python '" +
                          PathOf("import.py") + "' --";
    for (const std::string& file : files) command += " '" + file + "'";
    const CommandResult run = RunCommand(command, PathOf("blender.log"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto results = BlenderResults(run.output);
    for (size_t i = 0; i < std::size(kExported); ++i) {
        const std::string name = kExported[i].name;
        // Blender can exit with 0 although its Python script raised an exception, so a missing
        // result line has to be caught here, before at() is called.
        ASSERT_TRUE(results.contains(name)) << run.output;
        const auto& r = results.at(name);
        const GlbCounts counts = CountsOf(files[i]);
        // Blender makes a face of every triangle; lines and points add vertices but no faces.
        EXPECT_EQ(r.at("vertices"), counts.vertices) << name;
        EXPECT_EQ(r.at("faces"), counts.triangles) << name;
        // Blender is z-up: its (X, Y, Z) is the model's (x, z, -y).
        ResetModelState();
        // Rebuilds the model under the same conditions as WriteAll, to take its box from the model
        // itself.
        SetUpInterfacePalette();
        auto model = NewModel();
        kExported[i].make(*model);
        const Box box = ModelBox(*model);
        // The tolerance covers the single-precision floats of the file and the six decimals
        // printed by the script.
        EXPECT_NEAR(r.at("lx"), box.low[0], 1e-3) << name;
        EXPECT_NEAR(r.at("hx"), box.high[0], 1e-3) << name;
        EXPECT_NEAR(r.at("ly"), box.low[2], 1e-3) << name;
        EXPECT_NEAR(r.at("hy"), box.high[2], 1e-3) << name;
        // Negating swaps the ends: Blender's lowest Z comes from the model's highest y. The
        // square's y range of -10 to 30 becomes -30 to 10.
        EXPECT_NEAR(r.at("lz"), -box.high[1], 1e-3) << name;
        EXPECT_NEAR(r.at("hz"), -box.low[1], 1e-3) << name;
    }
    // The closed solids face outward; the square of the Front view faces Blender's front view.
    EXPECT_EQ(results.at("cube").at("outward"), 12);
    // The number of triangles depends on how finely the sphere is divided, so the test compares
    // with the reported total.
    EXPECT_EQ(results.at("sphere").at("outward"), results.at("sphere").at("faces"));
    // Both triangles of the square. Blender's front view looks along +Y, so a face turned to it
    // has a normal near -Y, which the script tests as n.y < -0.99.
    EXPECT_EQ(results.at("square").at("front"), 2);
}

// Measures the mesh with its modifiers applied, and export_apply writes that same shape; otherwise
// the bevelled cube would be reported and exported differently. Positions are counted through a
// set, which merges equal coordinates. The monkey stands at (1, 2, 3), so mixed-up axes would move
// its box: in the model its place is (1, -3, 2).
const char* kBlenderExport = R"(
import bpy, sys, os
out = sys.argv[sys.argv.index('--') + 1]
def report(name):
    ob = bpy.context.active_object
    deps = bpy.context.evaluated_depsgraph_get()
    me = ob.evaluated_get(deps).to_mesh()
    me.calc_loop_triangles()
    low = [min((ob.matrix_world @ v.co)[c] for v in me.vertices) for c in range(3)]
    high = [max((ob.matrix_world @ v.co)[c] for v in me.vertices) for c in range(3)]
    positions = len(set(tuple(v.co) for v in me.vertices))
    print('RESULT %s vertices=%d positions=%d triangles=%d lx=%.6f ly=%.6f lz=%.6f hx=%.6f hy=%.6f hz=%.6f'
          % (name, len(me.vertices), positions, len(me.loop_triangles), low[0], low[1], low[2], high[0], high[1],
             high[2]))
    bpy.ops.export_scene.gltf(filepath=os.path.join(out, name + '.glb'), export_format='GLB', export_apply=True)
def fresh():
    bpy.ops.wm.read_factory_settings(use_empty=True)
fresh()
bpy.ops.mesh.primitive_monkey_add(size=2, location=(1, 2, 3))
report('monkey')
fresh()
bpy.ops.mesh.primitive_torus_add(major_radius=1.5, minor_radius=0.25, location=(0, 0, 0))
report('torus')
fresh()
bpy.ops.mesh.primitive_cube_add(size=2, location=(0, -1, 0.5))
mod = bpy.context.active_object.modifiers.new('bevel', 'BEVEL')
mod.width = 0.2
mod.segments = 3
report('bevelled_cube')
)";

TEST_F(GltfRealPrograms, BlenderPrimitivesReadWithBlendersCounts) {
    if (!HaveCommand("blender")) GTEST_SKIP() << "Blender is not installed (Debian package blender)";
    WriteFileBytes(PathOf("export.py"), kBlenderExport);
    // The directory after "--" is where the script saves its .glb files, under the names used in
    // the loop below.
    const CommandResult run =
        RunCommand("HOME='" + directory_.string() + "' blender -b --factory-startup --python '" +
                       PathOf("export.py") + "' -- '" + directory_.string() + "'",
                   PathOf("blender.log"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto results = BlenderResults(run.output);
    for (const char* name : {"monkey", "torus", "bevelled_cube"}) {
        ASSERT_TRUE(results.contains(name)) << run.output;
        const auto& r = results.at(name);
        ResetModelState();
        auto model = NewModel();
        LoadGltfFile(PathOf(std::string(name) + ".glb"), false, *model);
        // Stops at a failed load, as the comparisons after it would say nothing more about the
        // reader.
        ASSERT_EQ(ModelError, 0) << name;
        // Vertices at the same position are one vertex here (Blender's monkey has two such pairs).
        EXPECT_EQ(model->VertexCount, r.at("positions")) << name;
        // Keeps the comparison above meaningful: if Blender's meshes had many vertices at equal
        // positions, the count would mostly test the merging.
        EXPECT_LE(r.at("vertices") - r.at("positions"), 2) << name;
        // One polygon for each triangle, so merging vertices must not drop any; TriangleCount
        // agrees because none has become a quad.
        EXPECT_EQ(model->PolygonCount, r.at("triangles")) << name;
        EXPECT_EQ(model->TriangleCount(), r.at("triangles")) << name;
        // In a closed mesh each edge belongs to two triangles, so 12 triangles have 12 * 3 / 2 =
        // 18 edges. An open border adds edges with one triangle, hence at least.
        EXPECT_GE(model->JoinCount, r.at("triangles") * 3 / 2) << name << ": each triangle edge a join";
        // Blender's (X, Y, Z) is the model's (x, z, -y).
        const Box box = ModelBox(*model);
        EXPECT_NEAR(box.low[0], r.at("lx"), 1e-4) << name;
        EXPECT_NEAR(box.high[0], r.at("hx"), 1e-4) << name;
        EXPECT_NEAR(box.low[2], r.at("ly"), 1e-4) << name;
        EXPECT_NEAR(box.high[2], r.at("hy"), 1e-4) << name;
        // As in the import test, negating y swaps low and high.
        EXPECT_NEAR(box.low[1], -r.at("hz"), 1e-4) << name;
        EXPECT_NEAR(box.high[1], -r.at("lz"), 1e-4) << name;
    }
}

}  // namespace
}  // namespace format_tests
