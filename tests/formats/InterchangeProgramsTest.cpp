// Wavefront OBJ and STL files checked by the programs people use them with: Blender imports what
// we write with the counts and the bounding box we expect and the front face towards its front
// view; Blender's own primitives, exported as OBJ and STL, load here with Blender's counts; and
// assimp reads every file we write. Each test skips with a message when its program is absent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "FormatTestSupport.h"
#include "formats/StlFile.h"
#include "formats/WavefrontFile.h"
#include "model/Primitives.h"

namespace format_tests {
namespace {

// The numbers of every output line that starts with "RESULT name", by name.
std::map<std::string, std::vector<double>> Results(const std::string& output) {
    std::map<std::string, std::vector<double>> results;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string tag, name;
        if (!(words >> tag >> name) || tag != "RESULT") continue;
        for (double value; words >> value;) results[name].push_back(value);
    }
    return results;
}

struct Box {
    double min[3] = {1e300, 1e300, 1e300}, max[3] = {-1e300, -1e300, -1e300};
};

// The model's bounding box in Blender's axes, where both formats put model (x, y, z) at
// (x, z, -y): Z up, the front towards -Y.
Box BlenderBox(const Model& m, bool onlyFaces) {
    Box box;
    for (int i = 0; i < m.VertexCount; ++i) {
        bool used = !onlyFaces;
        for (int p = 0; p < m.PolygonCount && !used; ++p)
            for (int k = 0; k < m.Polygons[p].VertexCount && m.Polygons[p].VertexCount > 2; ++k)
                used = used || m.Polygons[p].Vertices[k] == i;
        if (!used) continue;
        const double b[3] = {static_cast<double>(X(m, i)), static_cast<double>(Z(m, i)),
                             -static_cast<double>(Y(m, i))};
        for (int c = 0; c < 3; ++c) {
            box.min[c] = std::min(box.min[c], b[c]);
            box.max[c] = std::max(box.max[c], b[c]);
        }
    }
    return box;
}

constexpr char kBlenderImport[] = R"(
import bpy, sys, os
for path in sys.argv[sys.argv.index("--") + 1:]:
    bpy.ops.wm.read_factory_settings(use_empty=True)
    if path.endswith(".obj"):
        bpy.ops.wm.obj_import(filepath=path)
    else:
        bpy.ops.import_mesh.stl(filepath=path)
    meshes = [o for o in bpy.context.scene.objects if o.type == 'MESH']
    v = sum(len(o.data.vertices) for o in meshes)
    f = sum(len(o.data.polygons) for o in meshes)
    e = sum(len(o.data.edges) for o in meshes)
    points = [o.matrix_world @ p.co for o in meshes for p in o.data.vertices]
    lo = [min(p[c] for p in points) for c in range(3)]
    hi = [max(p[c] for p in points) for c in range(3)]
    n = meshes[0].matrix_world.to_3x3() @ meshes[0].data.polygons[0].normal
    print("RESULT", os.path.basename(path), v, f, e, *lo, *hi, n[0], n[1], n[2])
)";

constexpr char kBlenderExport[] = R"(
import bpy, sys, os
out = sys.argv[sys.argv.index("--") + 1]
def cube_with_bevel():
    bpy.ops.mesh.primitive_cube_add(size=2)
    o = bpy.context.object
    m = o.modifiers.new("Bevel", 'BEVEL')
    m.width = 0.25
    m.segments = 3
    bpy.ops.object.modifier_apply(modifier="Bevel")
makers = {"monkey": bpy.ops.mesh.primitive_monkey_add, "torus": bpy.ops.mesh.primitive_torus_add,
          "bevelcube": cube_with_bevel}
for name, make in makers.items():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    make()
    o = bpy.context.object
    d = o.data
    t = sum(len(p.vertices) - 2 for p in d.polygons)
    lo = [min(p.co[c] for p in d.vertices) for c in range(3)]
    hi = [max(p.co[c] for p in d.vertices) for c in range(3)]
    counts = [len(d.vertices), len(d.polygons), len(d.edges), t, *lo, *hi]
    bpy.ops.wm.obj_export(filepath=os.path.join(out, name + ".obj"), export_materials=True)
    bpy.ops.export_mesh.stl(filepath=os.path.join(out, name + ".stl"), ascii=False)
    bpy.ops.export_mesh.stl(filepath=os.path.join(out, name + "-ascii.stl"), ascii=True)
    # What Blender itself makes of its STL file: it welds coincident corners too.
    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.ops.import_mesh.stl(filepath=os.path.join(out, name + ".stl"))
    s = bpy.context.object.data
    print("RESULT", name, *counts, len(s.vertices), len(s.polygons))
)";

class InterchangeProgramsTest : public FormatTest {
  protected:
    // Runs Blender in the background on the script with the arguments.
    CommandResult Blender(const char* script, const std::string& arguments) {
        WriteFileBytes(PathOf("script.py"), script);
        return RunCommand("HOME='" + directory_.string() + "' blender -b --factory-startup --python '" +
                              PathOf("script.py") + "' -- " + arguments,
                          PathOf("blender.log"));
    }
};

// Our test models: a cube, a smooth sphere and a model with lines, loose joins and a
// double-sided square beside a triangle; and a square facing the Front view's viewer.
struct OurModel {
    const char* name;
    void (*build)(Model&);
    int looseVertices;  // vertices in no face (kept by OBJ, dropped by STL)
};
const OurModel kOurModels[] = {
    {"cube", [](Model& m) { MakeBox(m, -40, -30, -20, 40, 30, 20, pfClosed); }, 0},
    {"sphere",
     [](Model& m) { MakeSphere(m, Point(10, -20, 5), Point(50, 60, 70), 12, 8, 0, pfClosed | pfSmooth); }, 0},
    {"lines",
     [](Model& m) {
         MakeRectangle(m, 0, 0, 30, 20, 10, pfDoubleSided | pfClosed);
         for (const Vector3& p : {Point(-10, 0, 0), Point(-30, 0, 0), Point(-20, -15, 0), Point(50, 50, 50)})
             m.AddVertex(p);
         m.AddTriangle(4, 5, 6, pfDoubleSided | pfKeepOrder);
         m.AddLine(6, 7, 0);
         m.AddJoin(4, 7);
     },
     1},
    {"front", [](Model& m) { MakeRectangle(m, 0, -20, 10, 0, -5, 0); }, 0},
};

TEST_F(InterchangeProgramsTest, BlenderImportsWhatWeWriteUprightAndFacingItsFrontView) {
    if (!HaveCommand("blender")) GTEST_SKIP() << "blender is not installed (Debian package blender)";
    std::string files;
    std::map<std::string, std::unique_ptr<Model>> models;
    for (const OurModel& ours : kOurModels) {
        auto m = NewModel();
        ours.build(*m);
        SaveWavefrontFile(PathOf(std::string(ours.name) + ".obj"), *m);
        SaveStlFile(PathOf(std::string(ours.name) + ".stl"), *m);
        ASSERT_EQ(ModelError, 0);
        files += " '" + PathOf(std::string(ours.name) + ".obj") + "' '" +
                 PathOf(std::string(ours.name) + ".stl") + "'";
        models[ours.name] = std::move(m);
    }
    const CommandResult run = Blender(kBlenderImport, files);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto results = Results(run.output);
    for (const OurModel& ours : kOurModels) {
        const Model& m = *models[ours.name];
        int faces = 0, triangles = 0;
        for (int p = 0; p < m.PolygonCount; ++p) {
            faces += m.Polygons[p].VertexCount > 2;
            triangles += m.Polygons[p].VertexCount == 4 ? 2 : m.Polygons[p].VertexCount == 3;
        }
        for (const char* extension : {".obj", ".stl"}) {
            const std::string name = std::string(ours.name) + extension;
            SCOPED_TRACE(name);
            const bool stl = std::string(extension) == ".stl";
            ASSERT_EQ(results.count(name), 1u) << run.output;
            const std::vector<double>& r = results.at(name);
            ASSERT_EQ(r.size(), 12u);
            EXPECT_EQ(r[0], stl ? m.VertexCount - ours.looseVertices : m.VertexCount) << "vertices";
            EXPECT_EQ(r[1], stl ? triangles : faces) << "faces";
            const Box box = BlenderBox(m, stl);
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(r[3 + c], box.min[c], 1e-3) << "minimum on axis " << c;
                EXPECT_NEAR(r[6 + c], box.max[c], 1e-3) << "maximum on axis " << c;
            }
            if (std::string(ours.name) == "front") {
                // The square faces the camera of Blender's front view, which looks along +Y.
                EXPECT_NEAR(r[9], 0, 1e-4);
                EXPECT_NEAR(r[10], -1, 1e-4);
                EXPECT_NEAR(r[11], 0, 1e-4);
                // Upright: its top (model y = -20) is at Blender Z = 20.
                EXPECT_NEAR(r[8], 20, 1e-4);
            }
        }
    }
}

TEST_F(InterchangeProgramsTest, BlenderPrimitivesLoadWithBlendersCounts) {
    if (!HaveCommand("blender")) GTEST_SKIP() << "blender is not installed (Debian package blender)";
    const CommandResult run = Blender(kBlenderExport, "'" + directory_.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto results = Results(run.output);
    ASSERT_EQ(results.size(), 3u) << run.output;
    for (const auto& [name, r] : results) {
        SCOPED_TRACE(name);
        ASSERT_EQ(r.size(), 12u);
        const int vertices = static_cast<int>(r[0]), faces = static_cast<int>(r[1]),
                  edges = static_cast<int>(r[2]), triangles = static_cast<int>(r[3]),
                  stlVertices = static_cast<int>(r[10]), stlTriangles = static_cast<int>(r[11]);
        // OBJ: every vertex, every face (cut into what the model holds: the same triangles) and
        // every edge as one join; the object upright: Blender's Z is the model's -y.
        auto m = NewModel();
        LoadWavefrontFile(PathOf(name + ".obj"), false, *m);
        ASSERT_EQ(ModelError, 0);
        EXPECT_EQ(m->VertexCount, vertices);
        EXPECT_EQ(m->TriangleCount(), triangles);
        EXPECT_LE(m->PolygonCount, faces * 2);
        EXPECT_EQ(m->JoinCount, edges);
        const Box box = BlenderBox(*m, false);
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(box.min[c], r[4 + c], 1e-5) << c;
            EXPECT_NEAR(box.max[c], r[7 + c], 1e-5) << c;
        }
        // STL, binary and ASCII: the corners welded as Blender welds them, every triangle.
        EXPECT_EQ(stlTriangles, triangles);
        for (const std::string& file : {name + ".stl", name + "-ascii.stl"}) {
            SCOPED_TRACE(file);
            auto s = NewModel();
            LoadStlFile(PathOf(file), false, *s);
            ASSERT_EQ(ModelError, 0);
            EXPECT_EQ(s->VertexCount, stlVertices);
            EXPECT_EQ(s->TriangleCount(), triangles);
            const Box stlBox = BlenderBox(*s, false);
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(stlBox.min[c], r[4 + c], 1e-5) << c;
                EXPECT_NEAR(stlBox.max[c], r[7 + c], 1e-5) << c;
            }
        }
    }
}

TEST_F(InterchangeProgramsTest, AssimpReadsEveryFileWeWrite) {
    if (!HaveCommand("assimp")) GTEST_SKIP() << "assimp is not installed (Debian package assimp-utils)";
    for (const OurModel& ours : kOurModels) {
        auto m = NewModel();
        ours.build(*m);
        int triangles = 0;
        for (int p = 0; p < m->PolygonCount; ++p)
            triangles += m->Polygons[p].VertexCount == 4 ? 2 : m->Polygons[p].VertexCount == 3;
        for (const char* extension : {".obj", ".stl"}) {
            const std::string file = PathOf(std::string(ours.name) + extension);
            SCOPED_TRACE(file);
            if (std::string(extension) == ".obj") {
                SaveWavefrontFile(file, *m);
            } else {
                SaveStlFile(file, *m);
            }
            ASSERT_EQ(ModelError, 0);
            const CommandResult run = RunCommand("assimp info '" + file + "'", PathOf("assimp.log"));
            EXPECT_EQ(run.exitCode, 0) << run.output;
            EXPECT_NE(run.output.find("Importing file ...                   OK"), std::string::npos)
                << run.output;
            EXPECT_EQ(run.output.find("rror"), std::string::npos) << run.output;
            if (std::string(extension) == ".stl") {
                EXPECT_NE(run.output.find("Faces:              " + std::to_string(triangles) + "\n"),
                          std::string::npos)
                    << run.output;
            }
        }
    }
}

}  // namespace
}  // namespace format_tests
