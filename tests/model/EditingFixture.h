// A model of modest capacities and the module state reset around every test of the editing
// operations and primitive generators, with helpers to build and inspect small objects.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "model/Model.h"
#include "numbers/Vector3.h"

// Gives each test its own model, plus short calls that build geometry and read it back. The
// inspecting helpers return copies of the used part of the model's arrays, so a result taken
// before an operation can be compared with the state after it. Tests write module variables such
// as ViewScale, CurrentAttribute and ModelError, so the reset runs both before the model is
// created and after the test body. Indices passed to the helpers are not range checked.
class EditingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetModelState();
        model = std::make_unique<Model>(200, 200, 200);
    }
    void TearDown() override { ResetModelState(); }

    static Vector3 V(long double x, long double y, long double z) {
        Vector3 v;
        SetVector(x, y, z, v);
        return v;
    }
    // Returns the index of the last vertex, so it is the new point's index only if the point was
    // really added.
    uint16_t AddVertex(long double x, long double y, long double z) {
        model->AddVertex(V(x, y, z));
        return static_cast<uint16_t>(model->VertexCount - 1);
    }
    std::vector<uint16_t> PolygonVertices(int p) const {
        const ModelPolygon& polygon = model->Polygons[p];
        return std::vector<uint16_t>(polygon.Vertices, polygon.Vertices + polygon.VertexCount);
    }
    std::vector<std::pair<uint16_t, uint16_t>> Joins() const {
        std::vector<std::pair<uint16_t, uint16_t>> joins;
        for (uint16_t j = 0; j < model->JoinCount; ++j)
            joins.emplace_back(model->Joins[j].First, model->Joins[j].Second);
        return joins;
    }
    std::vector<uint16_t> SelectionList() const {
        return std::vector<uint16_t>(model->Selection.get(), model->Selection.get() + model->SelectedCount);
    }
    // Adds to the current selection without clearing it. Select({}) therefore only refreshes the
    // box and the polygon flags.
    void Select(std::initializer_list<uint16_t> vertices) {
        for (uint16_t v : vertices) model->SelectVertex(v);
        model->ComputeSelectionBox();
        model->UpdatePolygonSelection();
    }
    bool HasJoin(uint16_t a, uint16_t b) const {
        for (auto [x, y] : Joins())
            if ((x == a && y == b) || (x == b && y == a)) return true;
        return false;
    }
    long double X(uint16_t v) const { return model->Vertices[v].Position.x; }
    long double Y(uint16_t v) const { return model->Vertices[v].Position.y; }
    long double Z(uint16_t v) const { return model->Vertices[v].Position.z; }
    int CountPolygons(int vertexCount) const {
        int n = 0;
        for (uint16_t p = 0; p < model->PolygonCount; ++p) n += model->Polygons[p].VertexCount == vertexCount;
        return n;
    }

    // The sign of every polygon's normal (by the right-hand rule of its first three vertices)
    // against the direction from `centre` to the polygon: +1 if all face away from it, -1 if all
    // face towards it, 0 if they disagree.
    int FacingOfAllPolygons(long double cx, long double cy, long double cz) const {
        int facing = 0;
        for (uint16_t p = 0; p < model->PolygonCount; ++p) {
            const ModelPolygon& polygon = model->Polygons[p];
            if (polygon.VertexCount < 3) continue;
            const uint16_t a = polygon.Vertices[0], b = polygon.Vertices[1], c = polygon.Vertices[2];
            // Both edges start at b. With a = (1,0,0), b = (0,0,0) and c = (0,1,0), the product
            // below is (0,0,1).
            const long double ux = X(a) - X(b), uy = Y(a) - Y(b), uz = Z(a) - Z(b);
            const long double wx = X(c) - X(b), wy = Y(c) - Y(b), wz = Z(c) - Z(b);
            const long double nx = uy * wz - uz * wy, ny = uz * wx - ux * wz, nz = ux * wy - uy * wx;
            long double mx = 0, my = 0, mz = 0;
            for (int s = 0; s < polygon.VertexCount; ++s) {
                mx += X(polygon.Vertices[s]) / polygon.VertexCount;
                my += Y(polygon.Vertices[s]) / polygon.VertexCount;
                mz += Z(polygon.Vertices[s]) / polygon.VertexCount;
            }
            const long double dot = nx * (mx - cx) + ny * (my - cy) + nz * (mz - cz);
            // A dot product of exactly 0, as for a degenerate polygon, counts as facing the
            // centre.
            const int sign = dot > 0 ? 1 : -1;
            // 0 means that no polygon has been judged yet, so a model without polygons of three or
            // more vertices also returns 0.
            if (facing == 0) facing = sign;
            if (facing != sign) return 0;
        }
        return facing;
    }

    // Tests that need other capacities assign a new model here, and the helpers then work on that
    // one.
    std::unique_ptr<Model> model;
};
