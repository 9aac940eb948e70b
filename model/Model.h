// The model store: the object being edited as fixed-capacity arrays of vertices, joins (lines
// between two vertices) and polygons of two to four vertices, with the vertex selection, the undo
// snapshot of the counts, the undo history of the commands (model/ModelHistory.h) and the
// selection's bounding box; and the module-wide state that goes with it (ModelError, the
// attributes and transform given to new records, ViewScale and the table of surface attributes).
//
// Sections: flags and records, module-wide state, the attribute table, the Model class.
//
// Storage is taken once, at the capacities, when a Model is built; adding and removing never
// allocate. Vertex, join and polygon references are 16-bit indices from 0 and are not checked
// against the counts by the add operations; operations that read vertex records through a
// polygon or the selection skip indices beyond the vertex capacity.
//
// Overflow. A new or moved vertex whose coordinates are too large for Real48 is refused:
// AddVertex adds nothing, TransformSelection puts every vertex back, and both set
// ModelError = meNumberOverflow. The command executor rolls back and reports it like the capacity
// errors (RealOverflow, numbers/Real48.h, stays raised until the executor resets it).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "numbers/Real.h"
#include "numbers/Real48.h"
#include "numbers/Transform.h"
#include "numbers/Vector3.h"

class ModelHistory;

// ---- flags and records -----------------------------------------------------------------------

// ModelVertex::Flags
inline constexpr uint8_t vfSelected = 0x02;

// ModelPolygon::Flags. The bits of 0x01FF are the surface flags that files store.
inline constexpr uint16_t pfDoubleSided = 0x0001;
inline constexpr uint16_t pfSmooth = 0x0002;
inline constexpr uint16_t pfOutline = 0x0008;
inline constexpr uint16_t pfClosed = 0x0010;
inline constexpr uint16_t pfAbsColour = 0x0020;
inline constexpr uint16_t pfKeepOrder = 0x0040;  // an argument of the add operations, never stored
inline constexpr uint16_t pfAllSelected = 0x0200;
inline constexpr uint16_t pfPartSelected = 0x0400;
inline constexpr uint16_t pfSurfaceMask = 0x01FF;

// Mode bits of AddStrip and AddPolygonFromList.
inline constexpr uint8_t smJoins = 0x01;        // add the joins along the run
inline constexpr uint8_t smPolygons = 0x02;     // add the polygons
inline constexpr uint8_t smUniqueJoins = 0x04;  // add the joins with AddUniqueJoin

struct ModelVertex {
    Vector3 Position;
    uint8_t Flags = 0;
};

struct Join {
    uint16_t First = 0;
    uint16_t Second = 0;
};

struct ModelPolygon {
    uint8_t Attribute = 0;    // index into AttributeTable; files may bring values of 100 and above
    uint8_t VertexCount = 0;  // 2, 3 or 4
    uint16_t Flags = 0;
    uint16_t Vertices[4] = {0, 0, 0, 0};
    Vector3 Normal;  // read only by the OpenGL writer; the add operations leave it as it was
};

// Per-vertex screen position, written and read by the renderer only.
struct ScreenPoint {
    int16_t x = 0;
    int16_t y = 0;
};

// The same point before it was held to the 16-bit range of ScreenPoint: lines with an end far
// outside a view are cut at the view from these, so that they keep their direction.
struct FarScreenPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// A vertex's two coordinates in a flat view, in pixels from the view's origin.
struct ViewPoint {
    int32_t h = 0;
    int32_t v = 0;
};

// Flat view planes: which two coordinates a view shows as (h, v).
inline constexpr int kPlaneZY = 0;
inline constexpr int kPlaneXZ = 1;
inline constexpr int kPlaneXY = 2;

// ---- module-wide state -----------------------------------------------------------------------

// ModelError values.
inline constexpr uint16_t meVerticesFull = 1;
inline constexpr uint16_t meJoinsFull = 2;
inline constexpr uint16_t mePolygonsFull = 3;
inline constexpr uint16_t meNoSelection = 4;
inline constexpr uint16_t meBadFormat = 5;
inline constexpr uint16_t meTooFewPoints = 6;
inline constexpr uint16_t meParseError = 7;
inline constexpr uint16_t meNumberOverflow = 8;  // a coordinate too large to store; nothing changed

// Set by model and file operations, never cleared by them; the command executor reports and
// resets it after every command. 0 means no error.
extern uint16_t ModelError;
// Attribute of every polygon added (initial 15); operations that copy a polygon's attribute set
// it for a moment and restore it.
extern uint8_t CurrentAttribute;
// The alternate attribute of the checkered grid (initial 0).
extern uint8_t SecondAttribute;
// Applied to every vertex when it is added. Points at IdentityTransform except while a creation
// command runs (the executor points it at the creating view's transform) and inside rotated
// copies; every command ends by pointing it back.
extern const Transform* CurrentTransform;
// Pixels per model unit in the flat views (initial 0.3); changed by zooming and by New.
extern Real48 ViewScale;

// Puts ModelError, CurrentAttribute, SecondAttribute, CurrentTransform, ViewScale and the
// attribute table back to their start-up values (and clears RealOverflow).
void ResetModelState();

// ---- the attribute table ---------------------------------------------------------------------

struct SurfaceAttribute {
    uint8_t Specular = 255;  // surface coefficients in 256ths, never changed
    uint8_t Diffuse = 200;
    uint8_t Ambient = 100;
    uint8_t ColourIndex = 0;  // palette colour at the base of the polygon's shading ramp
    uint8_t Red = 0;          // 0 to 63
    uint8_t Green = 0;
    uint8_t Blue = 0;
};

inline constexpr int kAttributeCount = 100;

extern std::array<SurfaceAttribute, kAttributeCount> AttributeTable;

// Start-up initialisation: every entry gets its own index as ColourIndex; entries 0 to 15 also
// get the given palette colours 0 to 15 (red, green, blue, 0 to 63), entries 16 to 99 stay black.
void InitAttributeTable(const std::array<std::array<uint8_t, 3>, 16>& paletteColours);

// The entry for a polygon's attribute. A polygon can carry any byte (files store one), but the
// table has 100 entries: an attribute of 100 or more answers a fixed entry that looks like an
// entry the table never set (colour 0, black, the usual coefficients). The polygon keeps its
// value, so files written back carry it unchanged. Every reader of the table goes through here.
const SurfaceAttribute& LookUpAttribute(uint8_t attribute);

// ---- the Model class -------------------------------------------------------------------------

class Model {
  public:
    Model(uint16_t vertexCapacity, uint16_t joinCapacity, uint16_t polygonCapacity);
    virtual ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Replaces each selected vertex's position by t applied to it, in Selection order, then
    // recomputes the selection box; nothing happens without a selection. Refused as a whole
    // (ModelError = meNumberOverflow, every position as before) when a result cannot be stored.
    virtual void TransformSelection(const Transform& t);

    // Adding. At capacity each add sets its ModelError (1, 2 or 3) and changes nothing.
    void AddVertex(const Vector3& position);  // stores CurrentTransform applied to position
    void AddJoin(uint16_t a, uint16_t b);
    void AddUniqueJoin(uint16_t a, uint16_t b);  // nothing if (a, b) or (b, a) exists
    // Polygons get CurrentAttribute and flags without pfKeepOrder. Without pfKeepOrder quads and
    // triangles are stored in reverse order; a polygon naming a vertex twice is silently dropped.
    void AddQuad(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t flags);
    void AddTriangle(uint16_t a, uint16_t b, uint16_t c, uint16_t flags);
    void AddLine(uint16_t a, uint16_t b, uint16_t flags);
    // Joins and polygons over the vertices first .. first+count-1 (count >= 2): the n-gon is cut
    // into quads from both ends towards the middle, with a triangle in the middle when n is odd.
    void AddStrip(uint16_t first, uint16_t count, uint16_t flags, uint8_t mode);
    // The same over an explicit list (a two-entry list gives the line (list[1], list[0])), then
    // UpdatePolygonSelection.
    void AddPolygonFromList(const uint16_t* list, uint16_t count, uint16_t flags, uint8_t mode);
    // Joins a+i to b+i and quads between two runs of count vertices; closed adds the last quad.
    void BridgeRings(uint16_t firstA, uint16_t firstB, uint16_t count, uint16_t flags, bool closed);
    // Joins and triangles from a closed ring of count vertices to the apex.
    void FanToApex(uint16_t first, uint16_t apex, uint16_t count, uint16_t flags);

    // Removing closes the gap by moving the tail down; an index beyond the count does nothing.
    void RemoveJoin(uint16_t i);
    void RemovePolygon(uint16_t i);

    // Selection.
    void SelectVertex(uint16_t v);
    void SelectPolygon(uint16_t p);
    void ClearSelection();
    void SelectAll();
    void UpdatePolygonSelection();
    void ComputeSelectionBox();

    // Undo snapshot.
    void TakeSnapshot();
    void UndoAdditions();  // exchanges each count with its saved count; SelectedCount := 0
    void ClearModel();     // TakeSnapshot, then empties the model
    void RollBack();       // the three counts := the snapshot (after a capacity or overflow error)

    // The undo history of the commands (model/ModelHistory.h), made on first use from the model
    // as it is then, and kept with the model.
    ModelHistory& History();

    // Queries and flat-view operations.
    int32_t TriangleCount() const;  // quads count twice
    ViewPoint ProjectToView(int plane, uint16_t vertex) const;
    // Lowest-numbered vertex within 2 units of (h, v) on each axis, or -1.
    int32_t PickVertex(int plane, int32_t h, int32_t v, bool onlySelected) const;

    Transform ViewMatrix;
    std::string FileName;  // at most 80 characters
    uint16_t VertexCount = 0, JoinCount = 0, PolygonCount = 0;
    uint16_t SavedVertexCount = 0, SavedJoinCount = 0, SavedPolygonCount = 0;
    uint16_t FirstNewVertex = 0, FirstNewJoin = 0, FirstNewPolygon = 0;
    const uint16_t VertexCapacity, JoinCapacity, PolygonCapacity;
    uint16_t SelectedCount = 0;
    std::unique_ptr<uint16_t[]> Selection;              // VertexCapacity entries
    std::unique_ptr<ModelVertex[]> Vertices;            // VertexCapacity entries
    std::unique_ptr<Real48[]> VertexDepth;              // VertexCapacity entries, the renderer's
    std::unique_ptr<ScreenPoint[]> ScreenPoints;        // VertexCapacity entries, the renderer's
    std::unique_ptr<FarScreenPoint[]> FarScreenPoints;  // VertexCapacity entries, the renderer's
    std::unique_ptr<Join[]> Joins;                      // JoinCapacity entries
    std::unique_ptr<ModelPolygon[]> Polygons;           // PolygonCapacity entries
    std::unique_ptr<Real48[]> PolygonDepth;             // PolygonCapacity entries, the renderer's
    Vector3 SelectionMax, SelectionMin;

  private:
    void StorePolygon(uint8_t vertexCount, const uint16_t* vertices, uint16_t flags);

    // Positions before a TransformSelection, to put back when it is refused.
    std::unique_ptr<Vector3[]> savedPositions_;
    std::unique_ptr<ModelHistory> history_;
};

// The two coordinates of position for a flat view, each times ViewScale rounded to the nearest
// integer (a half away from zero): plane 0 gives (z, y), 1 gives (x, z), 2 gives (x, y).
ViewPoint ProjectToView(int plane, const Vector3& position);
// A copy of source with the plane's two coordinates replaced by h / ViewScale and v / ViewScale.
Vector3 UnprojectFromView(int plane, Real h, Real v, const Vector3& source);
