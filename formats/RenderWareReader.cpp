// The RenderWare script reader. Sections: reader state, operands, statements, the keyword table,
// LoadRwxFile.
#include <string>
#include <string_view>
#include <vector>

#include "formats/IndexedText.h"
#include "formats/ReaderSupport.h"
#include "formats/RenderWareFile.h"
#include "formats/RenderWareTokenizer.h"
#include "model/Primitives.h"
#include "numbers/NumberText.h"
#include "numbers/Transform.h"
#include "palette/Palette.h"

namespace {

// ---- reader state ----------------------------------------------------------------------------

struct Prototype {
    std::string name;
    int32_t position;  // right after the name in its ProtoBegin
};

struct ReturnPoint {
    int32_t position;  // where reading resumes after the instance
    size_t prototype;  // index in the prototype table of the instance being read
};

// Points CurrentTransform at the reader's transform for the whole parse and back at the
// identity whatever way the parse ends.
class CurrentTransformGuard {
  public:
    explicit CurrentTransformGuard(const Transform& t) { CurrentTransform = &t; }
    ~CurrentTransformGuard() { CurrentTransform = &IdentityTransform; }
    CurrentTransformGuard(const CurrentTransformGuard&) = delete;
    CurrentTransformGuard& operator=(const CurrentTransformGuard&) = delete;
};

class RwxReader {
  public:
    RwxReader(BufferedFile& file, Model& model);
    void Run();

  private:
    // ---- operands
    bool Operand(std::string& token);
    bool Reals(Real48* values, int count);
    bool Integer(int16_t& value);

    // ---- statements
    void Dispatch(const std::string& keyword);
    void OpenBlock(std::string_view name);
    bool CloseBlock(std::string_view name);
    void Apply(const Transform& t) { ComposeTransform(t, kComposeQThenP, current_); }
    void PolygonStatement(int count, uint16_t flags);
    bool RoomFor(int64_t vertices);
    void Primitive(const std::string& keyword);
    void LightSampling();
    void GeometrySampling();
    void Colour();
    void ProtoBegin();
    void ProtoInstance(bool geometry);
    void ProtoEnd();
    void MatrixStatement();

    void ParseError() { SetReaderError(meParseError); }
    // Takes cost tokens from the budget after adding the share of the tokens read first since
    // the last call; false once it is spent.
    bool Spend(int64_t cost);
    void Jump(int32_t position);

    Model& model_;
    RwxTokenizer tokens_;
    Transform current_;
    Transform base_;
    Transform primitiveRotation_;
    uint16_t vertexBase_ = 0;
    uint16_t polygonFlags_ = pfClosed;
    std::vector<std::string> blocks_;
    std::vector<Transform> savedTransforms_;
    std::vector<Prototype> prototypes_;
    std::vector<ReturnPoint> returns_;
    int64_t tokenBudget_;
    int64_t freshTokensPaid_ = 0;  // the fresh tokens already added to the budget
    bool stop_ = false;            // reading ends: capacity, overflow or a spent budget
};

RwxReader::RwxReader(BufferedFile& file, Model& model)
    : model_(model), tokens_(file), tokenBudget_(kRwxBaseTokenBudget) {
    // Scale first, then the half turn about x.
    Transform rotation;
    BuildRotation(rotation, Real(FullTurn) / 2, 0, 0);
    SetScale(current_, 100, 100, 100);
    ComposeTransform(rotation, kComposeQThenP, current_);
    base_ = current_;
    BuildRotation(primitiveRotation_, -(Real(FullTurn) / 4), 0, 0);
}

bool RwxReader::Spend(int64_t cost) {
    const int64_t fresh = tokens_.FreshTokens();
    tokenBudget_ += (fresh - freshTokensPaid_) * kRwxBudgetPerFreshToken;
    freshTokensPaid_ = fresh;
    tokenBudget_ -= cost;
    return tokenBudget_ >= 0;
}

// Continues reading at position, at the price of a buffer refill.
void RwxReader::Jump(int32_t position) {
    if (!Spend(kRwxTokensPerJump)) {
        ParseError();
        stop_ = true;
        return;
    }
    tokens_.Seek(position);
}

// ---- operands --------------------------------------------------------------------------------

// The next token as an operand; a statement cut off by the end of the file is a parse error.
bool RwxReader::Operand(std::string& token) {
    if (!Spend(1)) {
        ParseError();
        stop_ = true;
        return false;
    }
    if (tokens_.Next(token)) return true;
    ParseError();
    return false;
}

bool RwxReader::Reals(Real48* values, int count) {
    std::string token;
    for (int i = 0; i < count; ++i) {
        if (!Operand(token)) return false;
        values[i] = TextToReal(token);
    }
    return true;
}

// Integers are 16-bit: the converter's 32-bit result is cut to its low 16 bits.
bool RwxReader::Integer(int16_t& value) {
    std::string token;
    if (!Operand(token)) return false;
    value = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(TextToLong(token))));
    return true;
}

// ---- statements ------------------------------------------------------------------------------

void RwxReader::OpenBlock(std::string_view name) {
    if (static_cast<int>(blocks_.size()) >= kRwxMaxBlockDepth) {
        ParseError();
        return;
    }
    blocks_.emplace_back(name);
    if (name == "TRANSFORMBEGIN") savedTransforms_.push_back(current_);
}

// Pops the innermost block if it is the named one; otherwise (also with no open block) a
// mismatch.
bool RwxReader::CloseBlock(std::string_view name) {
    if (blocks_.empty() || blocks_.back() != name) {
        ParseError();
        return false;
    }
    blocks_.pop_back();
    return true;
}

// Triangle, Quad and Polygon: script indices count from 1 at the vertex base. A statement that
// names no vertex of the model, or fewer than two vertices, adds nothing.
void RwxReader::PolygonStatement(int count, uint16_t flags) {
    uint16_t list[256];
    bool valid = count >= 2;
    for (int k = 0; k < count; ++k) {
        int16_t index = 0;
        if (!Integer(index)) return;
        const int32_t vertex = int32_t{vertexBase_} + index - 1;
        valid = valid && vertex >= 0 && NamesVertex(model_, static_cast<uint32_t>(vertex));
        list[k] = static_cast<uint16_t>(vertex);
    }
    if (valid) {
        model_.AddPolygonFromList(list, static_cast<uint16_t>(count), flags,
                                  smJoins | smPolygons | smUniqueJoins);
    }
}

// A primitive whose vertices cannot all fit is a capacity error before anything is generated,
// so a huge segment count costs no time.
bool RwxReader::RoomFor(int64_t vertices) {
    if (model_.VertexCount + vertices <= model_.VertexCapacity) return true;
    SetReaderError(meVerticesFull);
    return false;
}

void RwxReader::Primitive(const std::string& keyword) {
    const uint16_t flags = polygonFlags_ | pfClosed;
    Real48 r[3];
    int16_t n = 0;
    if (keyword == "BLOCK") {
        if (!Reals(r, 3) || !RoomFor(8)) return;
        const Real w = Real(r[0]) / 2, h = Real(r[1]) / 2, d = Real(r[2]) / 2;
        MakeBox(model_, -w, -h, -d, w, h, d, flags);
        return;
    }
    // The round primitives lie along the script's y axis: the quarter turn about x acts after the
    // current transform while they are generated.
    const Transform saved = current_;
    Apply(primitiveRotation_);
    if (keyword == "CONE") {
        if (Reals(r, 2) && Integer(n) && n > 0 && RoomFor(int64_t{n} + 1)) {
            const Real radius = -Real(r[1]);
            MakeCone(model_, 0, 0, radius, radius, 0, -Real(r[0]), static_cast<uint16_t>(n), 0, flags);
        }
    } else if (keyword == "CYLINDER") {
        if (Reals(r, 3) && Integer(n) && n > 0 && RoomFor(2 * int64_t{n})) {
            const Real bottom = -Real(r[1]), top = -Real(r[2]);
            MakeCylinder(model_, 0, 0, bottom, bottom, top, top, 0, -Real(r[0]), static_cast<uint16_t>(n), 0,
                         flags);
        }
    } else if (keyword == "SPHERE") {
        // 2n points per ring and n levels: 2 + (n - 2) * 2n vertices.
        if (Reals(r, 1) && Integer(n) && n > 0 && RoomFor(2 + (int64_t{n} - 2) * 2 * n)) {
            const Real radius = -Real(r[0]);
            Vector3 radii;
            SetVector(radius, radius, radius, radii);
            MakeSphere(model_, Vector3{}, radii, static_cast<uint16_t>(2 * n), static_cast<uint16_t>(n), 0,
                       flags);
        }
    } else if (keyword == "DISC") {
        if (Reals(r, 2) && Integer(n) && n > 0 && RoomFor(n)) {
            MakeRing(model_, 0, 0, Real(r[1]), Real(r[1]), -Real(r[0]), static_cast<uint16_t>(n), 3, 0,
                     flags);
        }
    }
    current_ = saved;
}

void RwxReader::LightSampling() {
    std::string word;
    if (!Operand(word)) return;
    if (word == "VERTEX") polygonFlags_ |= pfSmooth;
    if (word == "FACET") polygonFlags_ &= static_cast<uint16_t>(~pfSmooth);
}

void RwxReader::GeometrySampling() {
    std::string word;
    if (!Operand(word)) return;
    if (word == "SOLID") polygonFlags_ &= static_cast<uint16_t>(~pfOutline);
    if (word == "WIREFRAME") polygonFlags_ |= pfOutline;
}

void RwxReader::Colour() {
    Real48 rgb[3];
    if (!Reals(rgb, 3)) return;
    uint8_t component[3];
    for (int i = 0; i < 3; ++i) {
        // Components are 0..1 in the script; what is far outside is held to the byte's range
        // (the palette takes anything above 63 as 63).
        const int32_t value = RoundReal(Real(rgb[i]) * 64);
        component[i] = static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
    }
    CurrentAttribute = AllocColour(component[0], component[1], component[2]);
}

void RwxReader::ProtoBegin() {
    std::string name;
    if (!Operand(name)) return;
    const int32_t position = tokens_.Position();
    bool known = false;
    for (const Prototype& p : prototypes_) known = known || (p.name == name && p.position == position);
    // A definition read again while its surroundings are replayed is the same definition.
    if (!known) {
        if (static_cast<int>(prototypes_.size()) >= kRwxMaxPrototypes) {
            ParseError();
        } else {
            prototypes_.push_back(Prototype{name, position});
        }
    }
    std::string token;
    do {
        if (!Operand(token)) return;  // a prototype without its ProtoEnd ends the file
    } while (token != "PROTOEND");
}

void RwxReader::ProtoInstance(bool geometry) {
    std::string name;
    if (!Operand(name)) return;
    size_t found = prototypes_.size();
    for (size_t i = 0; i < prototypes_.size() && found == prototypes_.size(); ++i) {
        if (prototypes_[i].name == name) found = i;
    }
    if (found == prototypes_.size()) {
        ParseError();
        return;
    }
    // A prototype that is being read already would instance itself without end.
    for (const ReturnPoint& r : returns_) {
        if (r.prototype == found) {
            ParseError();
            return;
        }
    }
    if (static_cast<int>(returns_.size()) >= kRwxMaxInstanceDepth) {
        ParseError();
        return;
    }
    if (geometry) vertexBase_ = model_.VertexCount;
    returns_.push_back(ReturnPoint{tokens_.Position(), found});
    Jump(prototypes_[found].position);
}

void RwxReader::ProtoEnd() {
    if (returns_.empty()) return;
    vertexBase_ = model_.VertexCount;
    Jump(returns_.back().position);
    returns_.pop_back();
}

// Rows 1 to 3 of the 4 by 4 matrix give the 3 by 3 part, row 4 the translation; the fourth
// number of each row is ignored. The matrix acts after the base transform.
void RwxReader::MatrixStatement() {
    Real48 values[16];
    if (!Reals(values, 16)) return;
    Transform matrix;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) matrix.m[3 * row + column] = values[4 * row + column];
    }
    matrix.t = Vector3{values[12], values[13], values[14]};
    current_ = base_;
    Apply(matrix);
}

// ---- the keyword table -----------------------------------------------------------------------

void RwxReader::Dispatch(const std::string& keyword) {
    if (keyword == "MODELBEGIN") {
        OpenBlock(keyword);
    } else if (keyword == "CLUMPBEGIN") {
        OpenBlock(keyword);
        vertexBase_ = model_.VertexCount;
    } else if (keyword == "CLUMPEND") {
        vertexBase_ = model_.VertexCount;
        CloseBlock("CLUMPBEGIN");
    } else if (keyword == "MODELEND") {
        CloseBlock("MODELBEGIN");
    } else if (keyword == "TRANSFORMBEGIN") {
        OpenBlock(keyword);
    } else if (keyword == "TRANSFORMEND") {
        if (CloseBlock("TRANSFORMBEGIN")) {
            current_ = savedTransforms_.back();
            savedTransforms_.pop_back();
        }
    } else if (keyword == "TRANSFORM") {
        MatrixStatement();
    } else if (keyword == "SCALE" || keyword == "TRANSLATE") {
        Real48 v[3];
        if (!Reals(v, 3)) return;
        Transform t;
        if (keyword == "SCALE") {
            SetScale(t, Real(v[0]), Real(v[1]), Real(v[2]));
        } else {
            SetTranslation(t, Real(v[0]), Real(v[1]), Real(v[2]));
        }
        Apply(t);
    } else if (keyword == "ROTATE") {
        Real48 v[4];
        if (!Reals(v, 4)) return;
        const Real angle = Real(v[3]) * Real(FullTurn) / 360;
        Transform t;
        BuildRotation(t, Real(v[0]) * angle, Real(v[1]) * angle, Real(v[2]) * angle);
        Apply(t);
    } else if (keyword == "IDENTITY") {
        SetIdentity(current_);
    } else if (keyword == "VERTEX" || keyword == "VERTEXEXT") {
        Real48 v[3];
        if (Reals(v, 3)) model_.AddVertex(Vector3{v[0], v[1], v[2]});
    } else if (keyword == "TRIANGLE" || keyword == "TRIANGLEEXT") {
        PolygonStatement(3, polygonFlags_);
    } else if (keyword == "QUAD" || keyword == "QUADEXT") {
        PolygonStatement(4, polygonFlags_);
    } else if (keyword == "POLYGON" || keyword == "POLYGONEXT") {
        int16_t n = 0;
        if (Integer(n)) PolygonStatement(static_cast<uint16_t>(n) & 0xFF, polygonFlags_ | pfClosed);
    } else if (keyword == "BLOCK" || keyword == "CONE" || keyword == "CYLINDER" || keyword == "SPHERE" ||
               keyword == "DISC") {
        Primitive(keyword);
    } else if (keyword == "LIGHTSAMPLING") {
        LightSampling();
    } else if (keyword == "GEOMETRYSAMPLING") {
        GeometrySampling();
    } else if (keyword == "COLOR") {
        Colour();
    } else if (keyword == "PROTOBEGIN") {
        ProtoBegin();
    } else if (keyword == "PROTOINSTANCE") {
        ProtoInstance(false);
    } else if (keyword == "PROTOINSTANCEGEOMETRY") {
        ProtoInstance(true);
    } else if (keyword == "PROTOEND") {
        ProtoEnd();
    }
    // "MATERIALBEGIN", "MATERIALEND" and every other token: nothing, so the numbers of
    // unsupported statements are passed over one by one.
}

void RwxReader::Run() {
    CurrentTransformGuard guard(current_);
    std::string token;
    while (!stop_) {
        if (!Spend(1)) {
            ParseError();
            break;
        }
        if (!tokens_.Next(token)) {
            // The end of the file inside an instance: the replay ran past its prototype.
            if (!returns_.empty()) ParseError();
            break;
        }
        Dispatch(token);
        if (RealOverflow) SetReaderError(meNumberOverflow);
        if (LoadMustStop()) break;
    }
}

}  // namespace

// ---- LoadRwxFile -----------------------------------------------------------------------------

void LoadRwxFile(const std::string& fileName, Model& model) {
    model.FileName = fileName;
    BufferedFile file;
    if (!OpenForReading(fileName, file)) return;  // nothing else changes
    model.ClearModel();
    {
        OverflowScope scope;  // a transform that overflows ends the load like a vertex would
        RwxReader reader(file, model);
        reader.Run();
    }
    CloseBuffered(file);
}
