// A small model and the module state reset around every test of the model store.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/Model.h"

class ModelStore : public ::testing::Test {
  protected:
    // Room for 8 vertices, 6 joins and 5 polygons lets a short loop fill each array. Some tests
    // call this again part-way through to start over with a fresh model and default globals.
    void SetUp() override {
        ResetModelState();
        model = std::make_unique<Model>(8, 6, 5);
    }
    void TearDown() override { ResetModelState(); }

    static Vector3 V(long double x, long double y, long double z) {
        Vector3 v;
        SetVector(x, y, z, v);
        return v;
    }
    // Vertex i lies at (i, 2i, -i), so a coordinate read back tells which vertex it belongs to.
    void AddVertices(int n) {
        for (int i = 0; i < n; ++i) model->AddVertex(V(i, 2 * i, -i));
    }
    std::vector<uint16_t> PolygonVertices(int p) const {
        const ModelPolygon& polygon = model->Polygons[p];
        return std::vector<uint16_t>(polygon.Vertices, polygon.Vertices + polygon.VertexCount);
    }

    std::unique_ptr<Model> model;
};
