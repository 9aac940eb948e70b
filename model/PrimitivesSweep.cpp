// The two sweeps that build geometry from the selection: rotation about an axis (a lathe) and
// copies along a ring.
#include "model/Editing.h"
#include "model/EditingSupport.h"
#include "model/Primitives.h"
#include "numbers/Transform.h"

using editing::NumberWatch;

namespace {

// BuildRotation by `angle` about one axis (0 x, 1 y, 2 z) and 0 about the other two.
void AxisRotation(Transform& t, int axis, Real angle) {
    const Real zero = Real(0);
    BuildRotation(t, axis == 0 ? angle : zero, axis == 1 ? angle : zero, axis == 2 ? angle : zero);
}

}  // namespace

void RotateAround(Model& model, int axis, uint16_t segments, uint16_t flags) {
    if (model.SelectedCount == 0) {
        ModelError = meNoSelection;
        return;
    }
    if (segments == 0) return;
    const uint16_t profile = model.SelectedCount;
    if (!editing::RoomForVertices(model, uint64_t(segments) * profile)) return;
    NumberWatch watch;
    const uint16_t first = model.VertexCount;
    Transform rotation;
    CurrentTransform = &rotation;
    for (uint16_t s = 0; s < segments; ++s) {
        AxisRotation(rotation, axis, Real(s) * Real(FullTurn) / Real(segments));
        const uint16_t ring = model.VertexCount;
        model.AddStrip(ring, profile, flags, smJoins);
        // Each copy is bridged to the next; the last one back to the first copy.
        const uint16_t next = s + 1 < segments ? static_cast<uint16_t>(ring + profile) : first;
        model.BridgeRings(ring, next, profile, flags ^ pfKeepOrder, true);
        for (uint16_t j = 0; j < profile; ++j) {
            const uint16_t v = model.Selection[j];
            model.AddVertex(v < model.VertexCapacity ? model.Vertices[v].Position : Vector3{});
        }
    }
    CurrentTransform = &IdentityTransform;
}

void RingCopies(Model& model, const Model& ring, uint16_t flags, bool connect, int copiesAxis) {
    if (model.SelectedCount == 0 || ring.JoinCount == 0) {
        ModelError = meNoSelection;
        return;
    }
    NumberWatch watch;
    Vector3 centre;
    const Real minX = model.SelectionMin.x, minY = model.SelectionMin.y, minZ = model.SelectionMin.z;
    SetVector(minX + (Real(model.SelectionMax.x) - minX) / Real(2),
              minY + (Real(model.SelectionMax.y) - minY) / Real(2),
              minZ + (Real(model.SelectionMax.z) - minZ) / Real(2), centre);
    const Real cx = centre.x, cy = centre.y, cz = centre.z;
    Transform shift;
    SetTranslation(shift, -cx, -cy, -cz);
    model.TransformSelection(shift);
    if (ModelError != 0) return;  // the selection could not be moved; nothing was added

    const uint16_t first = model.VertexCount;
    const uint16_t copies = ring.VertexCount;
    Transform place;
    for (uint16_t i = 0; i < copies; ++i) {
        const Vector3& at = ring.Vertices[i].Position;
        SetTranslation(place, at.x, at.y, at.z);
        Transform turn;
        // The copy turns as its ring point turned from point 0. The rings of the Side and Plan
        // views reach the model through a change of handedness about their depth axis, so there
        // that is the negative angle; the Front view's ring is not mirrored and turns the other way.
        const Real angle = Real(i) * Real(FullTurn) / Real(copies);
        AxisRotation(turn, copiesAxis, copiesAxis == 2 ? angle : -angle);
        // Turned about its own centre first, then moved onto the ring point: p -> turn * p + at.
        // (Turning after the move, turn * (p + at), would carry every copy back onto the first
        // ring point, since the turn is exactly the one that takes ring point i to point 0.)
        ComposeTransform(turn, kComposePThenQ, place);
        CurrentTransform = &place;
        if (connect) {
            CopySelection(model, cpJoins, false, false);
            const uint16_t count = model.SelectedCount;
            const uint16_t copy = static_cast<uint16_t>(model.VertexCount - count);
            const uint16_t next = i + 1 < copies ? model.VertexCount : first;
            model.BridgeRings(next, copy, count, flags, true);
        } else {
            CopySelection(model, cpJoins | cpPolygons, false, false);
        }
    }
    CurrentTransform = &IdentityTransform;
    SetTranslation(shift, cx, cy, cz);
    model.TransformSelection(shift);
}
