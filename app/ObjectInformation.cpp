/*
 * Builds the text of the model's four counts by emptying the caller's buffer and then appending
 * each label, number and line break in turn; a zero-length buffer is left untouched.
 */
#include "app/ObjectInformation.h"

#include "model/Model.h"
#include "numbers/NumberText.h"

void BuildObjectInformation(const Model& model, std::span<char> buf) {
    if (buf.empty()) return;
    buf[0] = 0;
    AppendText(buf, "Polygon count:");
    AppendLong(buf, model.PolygonCount);
    AppendChar(buf, 13);
    AppendText(buf, "vertex count:");
    AppendLong(buf, model.VertexCount);
    AppendChar(buf, 13);
    AppendText(buf, "Join count:");
    AppendLong(buf, model.JoinCount);
    AppendChar(buf, 13);
    AppendText(buf, "Selected vertex count:");
    AppendLong(buf, model.SelectedCount);
}
