// The exported scenes and code read by the real programs that read them: POV-Ray renders the
// scene, Coin3D reads the VRML 1.0 world, javac compiles the Java text inside a class of ours and
// gcc with OSMesa compiles the OpenGL text inside a drawing function of ours and draws it. Each
// test skips with a message when its program or library is not installed.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FormatTestSupport.h"
#include "formats/JavaWriter.h"
#include "formats/OpenGlWriter.h"
#include "formats/PovWriter.h"
#include "formats/VrmlWriter.h"
#include "gfx/DriverTable.h"
#include "host/Display.h"
#include "model/Primitives.h"
#include "palette/Palette.h"

namespace format_tests {
namespace {

bool HaveFile(const char* path) {
    return std::filesystem::exists(path);
}

class RealProgramsTest : public FormatTest {
  protected:
    void SetUp() override {
        FormatTest::SetUp();
        ResetPalette();
        for (int i = 0; i < 256; ++i)
            host::WriteDac(static_cast<uint8_t>(i), i % 64, (i * 7) % 64, 63 - i % 64);
        InitPalette(16);
        ReservePalette(0, kInterfaceColours);
        SetPaletteRange(kDefaultPalette, 0, kInterfaceColours);
        ColourCount = 16;
        // A cube, a cone, a quad and a line, with attributes beyond the 16 colours of the mode.
        CurrentAttribute = 20;
        MakeBox(*model_, -40, -40, -40, 40, 40, 40, pfClosed);
        CurrentAttribute = 3;
        MakeCone(*model_, 0, 0, 20, 20, 50, 90, 8, 0, pfClosed | pfSmooth);
        CurrentAttribute = 255;
        for (int i = 0; i < 4; ++i) model_->AddVertex(Point(i == 1 || i == 2 ? 60 : 45, i < 2 ? 0 : 15, -50));
        model_->AddQuad(model_->VertexCount - 4, model_->VertexCount - 3, model_->VertexCount - 2,
                        model_->VertexCount - 1, pfKeepOrder | pfDoubleSided);
        model_->AddLine(0, 1, 0);
    }
    void TearDown() override {
        ResetPalette();
        ColourCount = 0;
        FormatTest::TearDown();
    }
    // Triangles of the model's surfaces: quads count twice, lines not at all.
    int SurfaceTriangles() const {
        int triangles = 0;
        for (int i = 0; i < model_->PolygonCount; ++i) {
            const int n = model_->Polygons[i].VertexCount;
            triangles += n == 4 ? 2 : n == 3 ? 1 : 0;
        }
        return triangles;
    }
};

TEST_F(RealProgramsTest, PovRayRendersTheSceneWithoutAParseError) {
    if (!HaveCommand("povray")) GTEST_SKIP() << "povray is not installed (Debian package povray)";
    const std::string scene = PathOf("scene.pov");
    SavePovFile(scene, *model_);
    ASSERT_EQ(ModelError, 0);
    const std::string image = PathOf("scene.png");
    const CommandResult run =
        RunCommand("cd '" + directory_.string() + "' && HOME='" + directory_.string() + "' povray +I'" +
                       scene + "' +O'" + image + "' +W80 +H60 -D +FN -V +A0.3",
                   PathOf("povray.log"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("Parse Error"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(image)) << run.output;
    EXPECT_GT(std::filesystem::file_size(image), 0u);
}

// The scene's camera once stood at a fixed point 200 units before the origin: inside an object
// of a few hundred units (as drawn at the start zoom), and far from one away from the origin.
// Each object is rendered small and must show whole: lit pixels, none on the picture's border.
TEST_F(RealProgramsTest, PovRayShowsTheWholeObjectWhateverItsSizeAndPlace) {
    if (!HaveCommand("povray")) GTEST_SKIP() << "povray is not installed (Debian package povray)";
    struct Case {
        const char* name;
        int half;     // half the cube's edge
        int x, y, z;  // its centre
    };
    const Case cases[] = {
        {"small at the origin", 3, 0, 0, 0},
        {"drawn at the start zoom", 300, 0, 0, 0},
        {"far from the origin", 80, 2000, -1500, 900},
    };
    constexpr int kWidthPx = 80, kHeightPx = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model_->ClearModel();
        CurrentAttribute = 9;
        MakeBox(*model_, c.x - c.half, c.y - c.half, c.z - c.half, c.x + c.half, c.y + c.half, c.z + c.half,
                pfClosed);
        const std::string scene = PathOf("whole.pov"), image = PathOf("whole.ppm");
        std::filesystem::remove(image);
        SavePovFile(scene, *model_);
        const CommandResult run =
            RunCommand("cd '" + directory_.string() + "' && HOME='" + directory_.string() + "' povray +I'" +
                           scene + "' +O'" + image + "' +W" + std::to_string(kWidthPx) + " +H" +
                           std::to_string(kHeightPx) + " -D +FP -V",
                       PathOf("povray.log"));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // A binary PPM: "P6", the width, the height and 255, with "#" comments between them, one
        // blank, then the pixels.
        const std::string ppm = ReadFileBytes(image);
        std::vector<int> header;
        size_t at = 2;
        ASSERT_EQ(ppm.substr(0, 2), "P6");
        while (header.size() < 3 && at < ppm.size()) {
            if (ppm[at] == '#') {
                at = ppm.find('\n', at);
                if (at == std::string::npos) break;
            } else if (std::isdigit(static_cast<unsigned char>(ppm[at]))) {
                size_t used = 0;
                header.push_back(std::stoi(ppm.substr(at, 12), &used));
                at += used;
                continue;
            }
            ++at;
        }
        ASSERT_EQ(header.size(), 3u);
        const int w = header[0], h = header[1];
        ASSERT_EQ(w, kWidthPx);
        ASSERT_EQ(h, kHeightPx);
        const size_t start = at + 1;
        ASSERT_GE(ppm.size(), start + static_cast<size_t>(w) * h * 3);
        int lit = 0, onBorder = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const size_t i = start + (static_cast<size_t>(y) * w + x) * 3;
                const bool shown = ppm[i] != 0 || ppm[i + 1] != 0 || ppm[i + 2] != 0;
                lit += shown;
                if (shown && (x == 0 || y == 0 || x == w - 1 || y == h - 1)) ++onBorder;
            }
        }
        EXPECT_GT(lit, w * h / 20) << "the object is missing or tiny";
        EXPECT_EQ(onBorder, 0) << "the object is cut at the picture's edge";
    }
}

TEST_F(RealProgramsTest, CoinReadsTheVrmlWorldWithEveryFace) {
    if (!HaveFile("/usr/include/Inventor/SoDB.h") || !HaveCommand("c++")) {
        GTEST_SKIP() << "Coin3D is not installed (Debian package libcoin-dev)";
    }
    const std::string world = PathOf("world.wrl");
    SaveVrmlFile(world, *model_);
    ASSERT_EQ(ModelError, 0);
    // Reads the world and counts the triangles Coin makes of its faces.
    WriteFileBytes(PathOf("count_faces.cpp"), R"(
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/actions/SoGetPrimitiveCountAction.h>
#include <Inventor/nodes/SoSeparator.h>
#include <cstdio>
int main(int argc, char** argv) {
    SoDB::init();
    SoInput in;
    if (!in.openFile(argv[1])) return 2;
    if (!in.isValidFile()) return 3;
    SoSeparator* root = SoDB::readAll(&in);
    if (root == nullptr) return 4;
    root->ref();
    SoGetPrimitiveCountAction count;
    count.apply(root);
    std::printf("triangles %d\n", count.getTriangleCount());
    root->unref();
    return 0;
}
)");
    const std::string program = PathOf("count_faces");
    const CommandResult build = RunCommand(
        "c++ -o '" + program + "' '" + PathOf("count_faces.cpp") + "' -lCoin", PathOf("build.log"));
    ASSERT_EQ(build.exitCode, 0) << build.output;
    const CommandResult run = RunCommand("'" + program + "' '" + world + "'", PathOf("run.log"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("triangles " + std::to_string(SurfaceTriangles())), std::string::npos)
        << run.output;
}

TEST_F(RealProgramsTest, JavacCompilesTheJavaTextAsAConstructorBody) {
    if (!HaveCommand("javac") || !HaveCommand("java"))
        GTEST_SKIP() << "no JDK (Debian package default-jdk-headless)";
    const std::string text = PathOf("model.jav");
    SaveJavaFile(text, *model_);
    ASSERT_EQ(ModelError, 0);
    // A base class with what the text calls, and a class whose constructor is the text.
    const std::string body = ReadFileBytes(text);
    WriteFileBytes(PathOf("Exported.java"), R"(
class Base {
    float cred, cgreen, cblue;
    float[][] points;
    int vertices, triangles, declaredTriangles;
    Base(int vertexCount, int triangleCount) {
        points = new float[vertexCount][];
        declaredTriangles = triangleCount;
    }
    void addvertex(float x, float y, float z) { points[vertices++] = new float[] {x, y, z}; }
    void addtriangle(int doubleSided, float[] a, float[] b, float[] c) { triangles += 1; }
    void addquad(int doubleSided, float[] a, float[] b, float[] c, float[] d) { triangles += 2; }
}
public class Exported extends Base {
    Exported() {
)" + body + R"(
    }
    public static void main(String[] args) {
        Exported e = new Exported();
        System.out.println("vertices " + e.vertices + " triangles " + e.triangles + " declared " + e.declaredTriangles);
    }
}
)");
    const CommandResult build =
        RunCommand("cd '" + directory_.string() + "' && javac Exported.java", PathOf("javac.log"));
    ASSERT_EQ(build.exitCode, 0) << build.output;
    const CommandResult run =
        RunCommand("cd '" + directory_.string() + "' && java Exported", PathOf("java.log"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string counts = "vertices " + std::to_string(model_->VertexCount) + " triangles " +
                               std::to_string(SurfaceTriangles()) + " declared " +
                               std::to_string(SurfaceTriangles());
    EXPECT_NE(run.output.find(counts), std::string::npos) << run.output;
}

TEST_F(RealProgramsTest, OsMesaCompilesAndDrawsTheOpenGlText) {
    if (!HaveFile("/usr/include/GL/osmesa.h") || !HaveCommand("cc")) {
        GTEST_SKIP() << "OSMesa is not installed (Debian package libosmesa6-dev)";
    }
    const std::string code = PathOf("model.c");
    SaveOpenGLFile(code, *model_);
    ASSERT_EQ(ModelError, 0);
    // Draws the model into a 64 by 64 off-screen buffer and counts the pixels it covered.
    WriteFileBytes(PathOf("draw.c"), R"(
#include <GL/osmesa.h>
#include <GL/gl.h>
#include <stdio.h>
#include <stdlib.h>
enum { kSize = 64 };
static void DrawModel(void) {
#include "model.c"
}
int main(void) {
    static unsigned char pixels[kSize * kSize * 4];
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, NULL);
    if (!context || !OSMesaMakeCurrent(context, pixels, GL_UNSIGNED_BYTE, kSize, kSize)) return 2;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-100, 100, -100, 100, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    DrawModel();
    glFinish();
    if (glGetError() != GL_NO_ERROR) return 3;
    int covered = 0;
    for (int i = 0; i < kSize * kSize; ++i)
        if (pixels[4 * i] || pixels[4 * i + 1] || pixels[4 * i + 2]) ++covered;
    printf("covered %d\n", covered);
    OSMesaDestroyContext(context);
    return 0;
}
)");
    const std::string program = PathOf("draw");
    const CommandResult build = RunCommand(
        "cd '" + directory_.string() + "' && cc -Wall -o draw draw.c -lOSMesa -lGL", PathOf("build.log"));
    if (build.exitCode != 0) {
        // Some OSMesa builds bring their own GL entry points: try without libGL.
        const CommandResult again = RunCommand(
            "cd '" + directory_.string() + "' && cc -Wall -o draw draw.c -lOSMesa", PathOf("build2.log"));
        ASSERT_EQ(again.exitCode, 0) << build.output << again.output;
    }
    const CommandResult run = RunCommand("'" + program + "'", PathOf("run.log"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int covered = 0;
    ASSERT_EQ(std::sscanf(run.output.c_str(), "covered %d", &covered), 1) << run.output;
    // The 80-unit cube alone covers a good part of the 200-unit view.
    EXPECT_GT(covered, 64 * 64 / 10) << run.output;
}

}  // namespace
}  // namespace format_tests
