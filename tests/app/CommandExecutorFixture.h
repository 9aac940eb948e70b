// Shared pieces of the command executor tests: the four views as recorders of every drawing
// (which view, with which DrawPasses, from which first new records), a view area for the
// notices, a model of chosen capacities and helpers to read positions and notices.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/CommandExecutor.h"
#include "host/Mouse.h"
#include "model/Model.h"
#include "numbers/Real48.h"
#include "tests/views/ViewsTestSupport.h"
#include "ui/Input.h"
#include "ui/MessageBox.h"
#include "ui/StaticText.h"

namespace executor_tests {

// True when the mouse driver shows the given pointer.
inline bool PointerIs(const PointerShape& shape) {
    const host::PointerShape shown = host::MouseShape();
    for (int i = 0; i < 16; ++i) {
        if (shown.screenMask[i] != shape.masks[i] || shown.cursorMask[i] != shape.masks[16 + i]) return false;
    }
    return shown.hotX == shape.hotX && shown.hotY == shape.hotY;
}

// One drawing of one view.
struct DrawCall {
    const View* view;
    uint8_t passes;
    uint16_t firstNewVertex, firstNewJoin, firstNewPolygon;
    bool busyPointer;  // the busy pointer was shown meanwhile
};

// The views record their drawings instead of painting them.
class LoggingEditView : public EditView {
  public:
    LoggingEditView(uint8_t plane, Model& model, std::vector<DrawCall>& log)
        : EditView(plane, model), log_(log) {}
    void Draw() override {
        log_.push_back({this, AppState.DrawPasses, model->FirstNewVertex, model->FirstNewJoin,
                        model->FirstNewPolygon, PointerIs(HourglassPointer)});
    }

  private:
    std::vector<DrawCall>& log_;
};

class LoggingPerspectiveView : public PerspectiveView {
  public:
    LoggingPerspectiveView(Model& model, std::vector<DrawCall>& log) : PerspectiveView(model), log_(log) {}
    void Draw() override {
        log_.push_back({this, AppState.DrawPasses, model->FirstNewVertex, model->FirstNewJoin,
                        model->FirstNewPolygon, PointerIs(HourglassPointer)});
    }

  private:
    std::vector<DrawCall>& log_;
};

inline double D(const Real48& r) {
    return static_cast<double>(static_cast<long double>(r));
}

inline Vector3 P(double x, double y, double z) {
    Vector3 v;
    SetVector(Real(x), Real(y), Real(z), v);
    return v;
}

// A command record of points.
inline ViewCommand Record(uint16_t code, std::initializer_list<Vector3> points, uint16_t number = 0) {
    ViewCommand c;
    c.code = code;
    c.number = number;
    for (const Vector3& p : points) c.AddPoint(p);
    return c;
}

// The model's three counts.
struct Counts {
    int vertices, joins, polygons;
    bool operator==(const Counts&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << c.vertices << " vertices, " << c.joins << " joins, " << c.polygons << " polygons";
}

class ExecutorTest : public ViewsTest {
  protected:
    void SetUp() override {
        ViewsTest::SetUp();
        ResetExecutorState();
        area = Insert(*root, std::make_unique<CommandLog>(R(0, 0, 639, 479)));
        AppState.ViewArea = area;
        directory = std::filesystem::temp_directory_path() /
                    ("vorlin-executor-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
        // The views go before the model they point at.
        root.reset();
        ResetExecutorState();
        ViewsTest::TearDown();
    }

    // Replaces the fixture's model (before the views are made) by one of the given capacities.
    void UseModel(uint16_t vertices, uint16_t joins, uint16_t polygons) {
        model = std::make_unique<Model>(vertices, joins, polygons);
    }
    // The three edit views and the perspective view in the view area, clear of its centre where
    // the notices appear. Returns the Front view.
    EditView& MakeViews() {
        const Rect places[3] = {R(0, 0, 199, 139), R(220, 0, 419, 139), R(440, 0, 639, 139)};
        for (uint8_t plane = 0; plane < 3; ++plane) {
            auto view = std::make_unique<LoggingEditView>(plane, *model, draws);
            view->ChangeBounds(places[plane]);
            flat[plane] = Insert(*area, std::move(view));
        }
        auto perspective = std::make_unique<LoggingPerspectiveView>(*model, draws);
        perspective->ChangeBounds(R(0, 340, 199, 479));
        this->perspective = Insert(*area, std::move(perspective));
        draws.clear();
        return *flat[kPlaneXY];
    }

    // The drawings of one view, passes only.
    std::vector<int> PassesOf(const View* view) const {
        std::vector<int> out;
        for (const DrawCall& d : draws) {
            if (d.view == view) out.push_back(d.passes);
        }
        return out;
    }

    // The message boxes in the view area, front first.
    std::vector<MessageBox*> Notices() const {
        std::vector<MessageBox*> out;
        for (View* v = area->First(); v != nullptr; v = v->Next()) {
            if (auto* box = dynamic_cast<MessageBox*>(v)) out.push_back(box);
        }
        return out;
    }
    static std::string TextOf(const MessageBox* box) {
        for (View* v = box->First(); v != nullptr; v = v->Next()) {
            if (auto* text = dynamic_cast<StaticText*>(v)) return text->text;
        }
        return {};
    }

    Counts CountsOf() const { return {model->VertexCount, model->JoinCount, model->PolygonCount}; }

    std::string PathOf(const std::string& name) const { return (directory / name).string(); }

    CommandLog* area = nullptr;
    EditView* flat[3] = {};
    PerspectiveView* perspective = nullptr;
    std::vector<DrawCall> draws;
    std::filesystem::path directory;

  private:
    static inline int counter_ = 0;
};

}  // namespace executor_tests
