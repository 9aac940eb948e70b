// What the interchange formats (Wavefront OBJ, STL) share: the mapping between the model's axes
// and theirs, the nearest attribute to a colour, and MeshBuilder, which turns the faces a reader
// finds into the model's joins and polygons.
//
// Axes and winding. The model's x grows to the right, y downwards and z away from the viewer of
// the Front view, and a front face runs clockwise on the screen. The interchange formats are
// right-handed with counter-clockwise front faces: Wavefront OBJ is Y-up with the front towards
// +Z, STL is Z-up with the front towards -Y (as 3D printing software and Blender take it). Both
// mappings are rotations, so no object is mirrored:
//
//   Wavefront (X, Y, Z) = (x, -y, -z)        STL (X, Y, Z) = (x, z, -y)
//
// and the corners of every polygon are written in reverse stored order, which turns the
// clockwise front face into a counter-clockwise one. Readers undo both.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/Model.h"

enum class InterchangeAxes : uint8_t {
    iaYUp,  // Wavefront OBJ
    iaZUp,  // STL
};

struct FilePoint {
    double x = 0, y = 0, z = 0;
};

// The model position in the format's axes.
FilePoint ToFileAxes(const Vector3& position, InterchangeAxes axes);

// The attribute whose shown colour (its palette entry) is nearest to the colour (components 0 to
// 1); ties go to the lower attribute.
uint8_t NearestAttribute(double red, double green, double blue);
// The colour an attribute shows, each component 0 to 63.
void AttributeColour(uint8_t attribute, uint8_t& red, uint8_t& green, uint8_t& blue);

// Builds what a reader finds into the model. Load empties the model first (the command
// executor's snapshot keeps the old object for Undo and for the roll-back); Append adds to it.
// Once ModelError holds a capacity or overflow error every further call does nothing and Stopped
// answers true, so the reader ends and the executor rolls back.
class MeshBuilder {
  public:
    MeshBuilder(Model& model, bool append, InterchangeAxes axes);

    // Adds a vertex given in the format's axes; false when it could not be added (capacity, or a
    // coordinate too large to store: meNumberOverflow).
    bool AddVertex(double x, double y, double z);
    // Vertices added so far by this builder.
    uint32_t VertexCount() const { return model_.VertexCount - base_; }
    // The model index of the builder's vertex i (0-based).
    uint16_t ModelIndex(uint32_t i) const { return static_cast<uint16_t>(base_ + i); }

    // A face of counter-clockwise corners (model indices). Two corners give a join; more give
    // polygons the model can hold (stored in the model's clockwise order): a convex face is cut
    // into quads and a triangle, a concave one into triangles by ear clipping. Every edge of the
    // face becomes a join once. Faces naming a vertex twice in a row lose the repeat.
    void AddFace(const uint16_t* corners, int count, uint16_t flags);
    // A join between two vertices, once however often it is asked for.
    void AddJoin(uint16_t a, uint16_t b);

    bool Stopped() const;

  private:
    void AddConvex(const uint16_t* corners, int count, uint16_t flags);
    void AddEarClipped(const uint16_t* corners, int count, uint16_t flags);

    Model& model_;
    InterchangeAxes axes_;
    uint32_t base_;
    std::unordered_set<uint32_t> joins_;  // (smaller << 16) | larger of each join added
    std::vector<uint16_t> scratch_;
};
