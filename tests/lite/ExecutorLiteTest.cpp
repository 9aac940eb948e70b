// The command executor in vorlin-lite: the same commands build the same shapes with the software
// arithmetic, and the smaller capacities turn a shape that vorlin could hold into the
// out-of-memory notice with the object left as it was.
#include <cmath>

#include "host/BuildConfig.h"
#include "tests/app/CommandExecutorFixture.h"

namespace executor_tests {
namespace {

using LiteExecutor = ExecutorTest;

TEST_F(LiteExecutor, CubeLandsOnItsCornersInTheCreatingPlane) {
    MakeViews();
    struct Case {
        uint8_t plane;
        double x, y, z;  // the model point the cube's first corner lands on
    } cases[] = {{kPlaneZY, 5, 10, 20}, {kPlaneXZ, 20, 5, 10}, {kPlaneXY, 20, 10, -5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.plane));
        model->ClearModel();
        ViewCommand record;
        record.code = 6142;
        record.AddPoint(P(20, 10, -5));
        record.AddPoint(P(40, 30, 5));
        ExecuteCommand(record, *flat[c.plane]);
        ASSERT_EQ(CountsOf(), (Counts{8, 12, 6}));
        bool found = false;
        for (uint16_t i = 0; i < model->VertexCount; ++i) {
            const Vector3& p = model->Vertices[i].Position;
            // The quarter turns of the view transforms leave residues of the 6-byte sine and
            // cosine, far below a model unit.
            found = found || (std::fabs(D(p.x) - c.x) < 1e-6 && std::fabs(D(p.y) - c.y) < 1e-6 &&
                              std::fabs(D(p.z) - c.z) < 1e-6);
        }
        EXPECT_TRUE(found) << "no corner at (" << c.x << ", " << c.y << ", " << c.z << ")";
        EXPECT_EQ(CurrentTransform, &IdentityTransform);
    }
}

TEST_F(LiteExecutor, ASphereBeyondTheLiteCapacitiesIsRefusedWithTheNotice) {
    static_assert(build::kLite, "these tests run against the reduced build");
    UseModel(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
    EditView& front = MakeViews();
    ViewCommand cube;
    cube.code = 6142;
    cube.AddPoint(P(0, 0, -5));
    cube.AddPoint(P(20, 10, 5));
    ExecuteCommand(cube, front);
    ASSERT_EQ(CountsOf(), (Counts{8, 12, 6}));

    // 60 segments and 60 levels need about 3500 vertices: vorlin holds 4900, vorlin-lite 2900.
    AppState.SphereLevels = 60;
    ViewCommand sphere;
    sphere.code = 6148;
    sphere.number = 60;
    sphere.AddPoint(P(0, 0, 0));
    sphere.AddPoint(P(50, 50, 50));
    ExecuteCommand(sphere, front);
    EXPECT_EQ(CountsOf(), (Counts{8, 12, 6})) << "the partly added sphere is taken away";
    const std::vector<MessageBox*> notices = Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(TextOf(notices[0]), kOutOfMemoryNotice);
    EXPECT_EQ(notices[0]->id, kIdOutOfMemoryNotice);
    EXPECT_EQ(ModelError, 0);
}

}  // namespace
}  // namespace executor_tests
