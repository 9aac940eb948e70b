// Cost of the arithmetic: loading and storing the 6-byte real, the software operations against
// the extended ones, and one point transformation with the build's working number.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "numbers/Real.h"
#include "numbers/SoftReal.h"
#include "numbers/Transform.h"
#include "numbers/Vector3.h"

namespace {

// The fixed seed gives the same sequence on each call, so the software and the extended runs work
// on the same inputs. The values lie between -1000 and 1000, rounded to the 6-byte format.
std::vector<Real48> RandomReals(size_t n) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> spread(-1000.0, 1000.0);
    std::vector<Real48> values(n);
    for (Real48& r : values) r = Real48(static_cast<long double>(spread(random)));
    return values;
}

void BM_Real48LoadStoreExtended(benchmark::State& state) {
    const std::vector<Real48> values = RandomReals(1024);
    std::vector<Real48> out(values.size());
    for (auto _ : state) {
        // Each element is loaded, multiplied by 1.5 and stored, so the figure includes one
        // extended multiplication besides the conversions.
        for (size_t i = 0; i < values.size(); ++i)
            out[i] = Real48::FromExtended(static_cast<long double>(values[i].ToDouble()) * 1.5L);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(values.size()));
}
BENCHMARK(BM_Real48LoadStoreExtended);

template <typename Operation>
void RunSoft(benchmark::State& state, Operation op) {
    // 1025 values make 1024 neighbouring pairs: out[0] comes from values[0] and values[1], out[1]
    // from values[1] and values[2]. The items counted below are pairs, so the rate is in
    // operations per second.
    const std::vector<Real48> values = RandomReals(1025);
    std::vector<Real48> out(values.size() - 1);
    for (auto _ : state) {
        for (size_t i = 0; i < out.size(); ++i) out[i] = op(SoftReal(values[i]), SoftReal(values[i + 1]));
        // Keeps the stores into out from being dropped as unused results.
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(out.size()));
}

// Takes the same pairs as RunSoft, but widens the operands to long double and rounds the result
// back to 6 bytes, so each figure holds those conversions besides the operation.
template <typename Operation>
void RunExtended(benchmark::State& state, Operation op) {
    const std::vector<Real48> values = RandomReals(1025);
    std::vector<Real48> out(values.size() - 1);
    for (auto _ : state) {
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = Real48::FromExtended(op(static_cast<long double>(values[i].ToDouble()),
                                             static_cast<long double>(values[i + 1].ToDouble())));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(out.size()));
}

void BM_SoftAdd(benchmark::State& s) {
    RunSoft(s, [](SoftReal a, SoftReal b) { return a + b; });
}
void BM_SoftMultiply(benchmark::State& s) {
    RunSoft(s, [](SoftReal a, SoftReal b) { return a * b; });
}
void BM_SoftDivide(benchmark::State& s) {
    RunSoft(s, [](SoftReal a, SoftReal b) { return a / b; });
}
// About half the inputs are negative, so Abs comes first; its cost is part of the figure, here and
// in BM_ExtendedSqrt. The second operand is ignored.
void BM_SoftSqrt(benchmark::State& s) {
    RunSoft(s, [](SoftReal a, SoftReal) { return Sqrt(Abs(a)); });
}
// The arguments reach up to 1000 either side of zero, well beyond one period.
void BM_SoftSin(benchmark::State& s) {
    RunSoft(s, [](SoftReal a, SoftReal) { return Sin(a); });
}
void BM_ExtendedAdd(benchmark::State& s) {
    RunExtended(s, [](long double a, long double b) { return a + b; });
}
void BM_ExtendedMultiply(benchmark::State& s) {
    RunExtended(s, [](long double a, long double b) { return a * b; });
}
void BM_ExtendedDivide(benchmark::State& s) {
    RunExtended(s, [](long double a, long double b) { return a / b; });
}
void BM_ExtendedSqrt(benchmark::State& s) {
    RunExtended(s, [](long double a, long double) { return Sqrt(Abs(a)); });
}
void BM_ExtendedSin(benchmark::State& s) {
    RunExtended(s, [](long double a, long double) { return Sin(a); });
}
// Benchmarks run in the order of registration, so each software figure appears directly before its
// extended counterpart.
BENCHMARK(BM_SoftAdd);
BENCHMARK(BM_ExtendedAdd);
BENCHMARK(BM_SoftMultiply);
BENCHMARK(BM_ExtendedMultiply);
BENCHMARK(BM_SoftDivide);
BENCHMARK(BM_ExtendedDivide);
BENCHMARK(BM_SoftSqrt);
BENCHMARK(BM_ExtendedSqrt);
BENCHMARK(BM_SoftSin);
BENCHMARK(BM_ExtendedSin);

// One TransformPoint with the build's working number (long double in vorlin, SoftReal in lite).
void BM_TransformPoint(benchmark::State& state) {
    Transform t;
    BuildTransform(t, 0.3, 1.2, -0.7, 5, 6, 7);
    const std::vector<Real48> values = RandomReals(3 * 1024);
    std::vector<Vector3> points(1024);
    // Three consecutive reals make a point: points[1] takes values[3], values[4] and values[5].
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = Vector3{values[3 * i], values[3 * i + 1], values[3 * i + 2]};
    for (auto _ : state) {
        for (Vector3& p : points) {
            // The copy keeps the points unchanged; transforming them in place would apply the
            // transform again on each pass and let the coordinates drift.
            Vector3 q = p;
            TransformPoint(t, q);
            benchmark::DoNotOptimize(q);
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(points.size()));
    state.SetLabel(build::kSoftwareArithmetic ? "software 6-byte" : "extended");
}
BENCHMARK(BM_TransformPoint);

}  // namespace
