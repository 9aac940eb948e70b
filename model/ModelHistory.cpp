// The undo history: finding the run of records a command rewrote, folding changes that are no
// step into the current state, and the exchange that takes a step either way.
#include "model/ModelHistory.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

namespace {

// Records are compared and copied as bytes: none may have padding.
static_assert(std::has_unique_object_representations_v<ModelVertex>);
static_assert(std::has_unique_object_representations_v<Join>);
static_assert(std::has_unique_object_representations_v<ModelPolygon>);
static_assert(std::has_unique_object_representations_v<Vector3>);

// Bytes of one whole-model image of these capacities.
size_t ImageBytes(size_t vertices, size_t joins, size_t polygons) {
    return vertices * (sizeof(ModelVertex) + sizeof(uint16_t)) + joins * sizeof(Join) +
           polygons * sizeof(ModelPolygon);
}

// How many whole-model images the history may hold, its own image included.
constexpr size_t kImagesInBudget = 128;

// The first index and one past the last at which the n records of a and b differ; an empty
// run (first == last == n) when they are the same. Blocks are compared first, so an unchanged
// array costs one pass of memcmp.
template <typename Record>
std::pair<size_t, size_t> DifferingRun(const Record* a, const Record* b, size_t n) {
    constexpr size_t kBlock = 32;
    auto same = [a, b](size_t from, size_t count) {
        return std::memcmp(a + from, b + from, count * sizeof(Record)) == 0;
    };
    size_t first = 0;
    for (; first < n; first += std::min(kBlock, n - first)) {
        if (!same(first, std::min(kBlock, n - first))) break;
    }
    if (first == n) return {n, n};
    while (same(first, 1)) ++first;
    size_t last = n;
    for (; last > first; last -= std::min(kBlock, last - first)) {
        if (!same(last - std::min(kBlock, last - first), std::min(kBlock, last - first))) break;
    }
    while (same(last - 1, 1)) --last;
    return {first, last};
}

// run := the image's records where the model differs from it, and the image takes the model's.
// False when they do not differ.
template <typename Record, typename Run>
bool TakeRun(const Record* model, std::vector<Record>& image, Run& run) {
    const auto [first, last] = DifferingRun(model, image.data(), image.size());
    if (first == last) return false;
    run.first = static_cast<uint16_t>(first);
    run.records.assign(image.begin() + first, image.begin() + last);
    std::copy(model + first, model + last, image.begin() + first);
    return true;
}

// Widens a step's run to cover first .. last. Where the run did not reach, the step changed
// nothing, so the state on its other side holds there what the image holds.
template <typename Record, typename Run>
void Widen(Run& run, const std::vector<Record>& image, size_t first, size_t last) {
    if (run.records.empty()) {
        run.first = static_cast<uint16_t>(first);
        run.records.assign(image.begin() + first, image.begin() + last);
        return;
    }
    const size_t runFirst = run.first, runLast = runFirst + run.records.size();
    const size_t from = std::min(runFirst, first), to = std::max(runLast, last);
    if (from == runFirst && to == runLast) return;
    std::vector<Record> widened(image.begin() + from, image.begin() + to);
    std::copy(run.records.begin(), run.records.end(), widened.begin() + (runFirst - from));
    run.first = static_cast<uint16_t>(from);
    run.records = std::move(widened);
}

// Exchanges a step's run with the image's records and gives the model the image's.
template <typename Record, typename Run>
void ExchangeRun(Run& run, std::vector<Record>& image, Record* model) {
    if (run.records.empty()) return;
    const auto at = image.begin() + run.first;
    std::swap_ranges(run.records.begin(), run.records.end(), at);
    std::copy(at, at + static_cast<std::ptrdiff_t>(run.records.size()), model + run.first);
}

template <typename Run>
size_t RunBytes(const Run& run) {
    return run.records.capacity() * sizeof(typename decltype(run.records)::value_type);
}

bool SameVector(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a, &b, sizeof(Vector3)) == 0;
}

}  // namespace

size_t HistoryBudgetBytes(uint16_t vertexCapacity, uint16_t joinCapacity, uint16_t polygonCapacity) {
    return kImagesInBudget * ImageBytes(vertexCapacity, joinCapacity, polygonCapacity);
}

ModelHistory::ModelHistory(const Model& model)
    : budgetBytes_(HistoryBudgetBytes(model.VertexCapacity, model.JoinCapacity, model.PolygonCapacity)) {
    image_.vertices.assign(model.Vertices.get(), model.Vertices.get() + model.VertexCapacity);
    image_.joins.assign(model.Joins.get(), model.Joins.get() + model.JoinCapacity);
    image_.polygons.assign(model.Polygons.get(), model.Polygons.get() + model.PolygonCapacity);
    image_.selection.assign(model.Selection.get(), model.Selection.get() + model.VertexCapacity);
    image_.counts = CountsOf(model);
}

ModelHistory::~ModelHistory() = default;

ModelHistory::Counts ModelHistory::CountsOf(const Model& model) {
    Counts c;
    c.vertexCount = model.VertexCount;
    c.joinCount = model.JoinCount;
    c.polygonCount = model.PolygonCount;
    c.selectedCount = model.SelectedCount;
    c.selectionMax = model.SelectionMax;
    c.selectionMin = model.SelectionMin;
    c.fileName = model.FileName;
    return c;
}

bool ModelHistory::SameCounts(const Counts& a, const Counts& b) {
    return a.vertexCount == b.vertexCount && a.joinCount == b.joinCount && a.polygonCount == b.polygonCount &&
           a.selectedCount == b.selectedCount && SameVector(a.selectionMax, b.selectionMax) &&
           SameVector(a.selectionMin, b.selectionMin) && a.fileName == b.fileName;
}

void ModelHistory::GiveCounts(const Counts& counts, Model& model) {
    model.VertexCount = counts.vertexCount;
    model.JoinCount = counts.joinCount;
    model.PolygonCount = counts.polygonCount;
    model.SelectedCount = counts.selectedCount;
    model.SelectionMax = counts.selectionMax;
    model.SelectionMin = counts.selectionMin;
    model.FileName = counts.fileName;
}

void ModelHistory::TakeState(const Model& model) {
    Step* behind = cursor_ > 0 ? &steps_[cursor_ - 1] : nullptr;
    Step* ahead = cursor_ < steps_.size() ? &steps_[cursor_] : nullptr;
    for (Step* step : {behind, ahead}) {
        if (step != nullptr) stepBytes_ -= StepBytes(*step);
    }
    // Each step on either side must lead from (and back to) the state as it is now.
    auto fold = [behind, ahead](const auto* records, auto& image, auto runOf) {
        const auto [first, last] = DifferingRun(records, image.data(), image.size());
        if (first == last) return;
        for (Step* step : {behind, ahead}) {
            if (step != nullptr) Widen(runOf(*step), image, first, last);
        }
        std::copy(records + first, records + last, image.begin() + first);
    };
    fold(
        model.Vertices.get(), image_.vertices, [](Step & s) -> auto& { return s.vertices; });
    fold(
        model.Joins.get(), image_.joins, [](Step & s) -> auto& { return s.joins; });
    fold(
        model.Polygons.get(), image_.polygons, [](Step & s) -> auto& { return s.polygons; });
    fold(
        model.Selection.get(), image_.selection, [](Step & s) -> auto& { return s.selection; });
    // The steps keep the scalars of their other sides; only the current ones change.
    image_.counts = CountsOf(model);
    for (Step* step : {behind, ahead}) {
        if (step != nullptr) stepBytes_ += StepBytes(*step);
    }
    Trim();
}

bool ModelHistory::RecordStep(const Model& model) {
    Step step;
    bool changed = TakeRun(model.Vertices.get(), image_.vertices, step.vertices);
    changed = TakeRun(model.Joins.get(), image_.joins, step.joins) || changed;
    changed = TakeRun(model.Polygons.get(), image_.polygons, step.polygons) || changed;
    changed = TakeRun(model.Selection.get(), image_.selection, step.selection) || changed;
    Counts now = CountsOf(model);
    if (!changed && SameCounts(now, image_.counts)) return false;
    step.counts = std::move(image_.counts);
    image_.counts = std::move(now);

    while (steps_.size() > cursor_) {
        stepBytes_ -= StepBytes(steps_.back());
        steps_.pop_back();
    }
    stepBytes_ += StepBytes(step);
    steps_.push_back(std::move(step));
    cursor_ = steps_.size();
    lastMove_ = Move::forward;
    Trim();
    return true;
}

void ModelHistory::Restore(Model& model) const {
    std::copy(image_.vertices.begin(), image_.vertices.end(), model.Vertices.get());
    std::copy(image_.joins.begin(), image_.joins.end(), model.Joins.get());
    std::copy(image_.polygons.begin(), image_.polygons.end(), model.Polygons.get());
    std::copy(image_.selection.begin(), image_.selection.end(), model.Selection.get());
    GiveCounts(image_.counts, model);
}

void ModelHistory::Exchange(Step& step, Model& model) {
    stepBytes_ -= StepBytes(step);
    ExchangeRun(step.vertices, image_.vertices, model.Vertices.get());
    ExchangeRun(step.joins, image_.joins, model.Joins.get());
    ExchangeRun(step.polygons, image_.polygons, model.Polygons.get());
    ExchangeRun(step.selection, image_.selection, model.Selection.get());
    std::swap(step.counts, image_.counts);
    GiveCounts(image_.counts, model);
    stepBytes_ += StepBytes(step);
}

bool ModelHistory::StepBack(Model& model) {
    TakeState(model);
    if (cursor_ == 0) return false;
    --cursor_;
    Exchange(steps_[cursor_], model);
    lastMove_ = Move::back;
    return true;
}

bool ModelHistory::StepForward(Model& model) {
    TakeState(model);
    if (cursor_ == steps_.size()) return false;
    Exchange(steps_[cursor_], model);
    ++cursor_;
    lastMove_ = Move::forward;
    return true;
}

bool ModelHistory::ReverseLastMove(Model& model) {
    if (lastMove_ == Move::back && StepsForward() > 0) return StepForward(model);
    return StepBack(model);
}

size_t ModelHistory::Bytes() const {
    return image_.vertices.capacity() * sizeof(ModelVertex) + image_.joins.capacity() * sizeof(Join) +
           image_.polygons.capacity() * sizeof(ModelPolygon) +
           image_.selection.capacity() * sizeof(uint16_t) + stepBytes_;
}

size_t ModelHistory::StepBytes(const Step& step) const {
    return sizeof(Step) + RunBytes(step.vertices) + RunBytes(step.joins) + RunBytes(step.polygons) +
           RunBytes(step.selection) + step.counts.fileName.capacity();
}

void ModelHistory::Trim() {
    // The oldest steps go first; the step just behind and the one just ahead stay.
    while (Bytes() > budgetBytes_ && cursor_ > 1) {
        stepBytes_ -= StepBytes(steps_.front());
        steps_.pop_front();
        --cursor_;
    }
    while (Bytes() > budgetBytes_ && steps_.size() > cursor_ + 1) {
        stepBytes_ -= StepBytes(steps_.back());
        steps_.pop_back();
    }
}
