// Sections: number text, the line reader, materials, the writer, the reader, the OBJ-entry test.
#include "formats/WavefrontFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "formats/FileError.h"
#include "formats/Interchange.h"
#include "formats/ReaderSupport.h"
#include "formats/SafeFileWriter.h"
#include "formats/TextOutput.h"
#include "records/BufferedFile.h"

namespace {

// ---- number text -------------------------------------------------------------------------------

// 14 significant digits tell every Real48 (40 bits of fraction) from its neighbours, so a save
// and a load give back the same coordinates.
std::string NumberText(double value, int digits = 14) {
    // Room enough: a sign, 14 digits, a point and an exponent, or the leading zeros of a small
    // number, stay well below 40 characters.
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, value + 0.0);  // + 0.0: no "-0"
    return text;
}

// True only if the whole word is one finite number. The plus sign is removed first because
// from_chars does not take it, and isfinite turns away "inf" and "nan", which it does take. On
// false the value may already be overwritten, so callers must not use it.
bool ParseReal(std::string_view text, double& value) {
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// Takes the whole word or nothing: "12a" fails, and so does a number beyond 64 bits.
bool ParseInteger(std::string_view text, int64_t& value) {
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool IsBlank(char ch) {
    // Without the cast, bytes above 127 would be negative where char is signed, and the letters of
    // a UTF-8 name would count as blanks.
    return static_cast<unsigned char>(ch) <= ' ';
}

// The blank-separated words of a line.
std::vector<std::string_view> Words(std::string_view line) {
    // The words are views into the caller's line and become invalid when that line is read anew.
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Keeps blanks inside the text, which material and file names may contain.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// ---- the line reader ---------------------------------------------------------------------------

// No sensible file has a longer line (Blender's longest are faces of a few hundred corners); a
// longer one refuses the file instead of growing without bound.
constexpr size_t kMaxLineLength = 1 << 16;

// lrTooLong leaves the rest of the line unread, so the source is of no use for further lines after
// it.
enum class LineResult : uint8_t { lrLine, lrEnd, lrTooLong };

// The bytes of a file with one byte of look-ahead, read line by line.
class LineSource {
  public:
    explicit LineSource(BufferedFile& file) : file_(file) {}

    // Reads the next line (LF, CR LF or CR ends it) with a backslash continuation joined, without the
    // line end.
    LineResult Next(std::string& line) {
        line.clear();
        // Tells an empty line from the end of the file. A last line without a line end is still
        // returned, and lrEnd follows on the next call.
        bool any = false;
        for (int ch = Get(); ch >= 0; ch = Get()) {
            any = true;
            if (ch == '\r' || ch == '\n') {
                if (ch == '\r') {
                    const int next = Get();
                    // After a lone CR this byte belongs to the next line. The end mark -1 can be
                    // put back too, since kNone is a different value.
                    if (next != '\n') pending_ = next;
                }
                // Only a backslash directly before the line end joins: "f 1 2 \" followed by "3 4"
                // gives "f 1 2 3 4". If the file ends after the backslash, the text gathered so
                // far is returned.
                if (!line.empty() && line.back() == '\\') {
                    line.pop_back();
                    continue;
                }
                return LineResult::lrLine;
            }
            // The limit holds for the joined line, so continuations cannot get round it.
            if (line.size() >= kMaxLineLength) return LineResult::lrTooLong;
            line.push_back(static_cast<char>(ch));
        }
        return any ? LineResult::lrLine : LineResult::lrEnd;
    }

  private:
    int Get() {
        if (pending_ != kNone) {
            const int ch = pending_;
            pending_ = kNone;
            return ch;
        }
        const uint8_t byte = ReadByte(file_);
        return file_.atEnd ? -1 : byte;
    }

    // Must be neither a byte value nor -1, since both can be pending.
    static constexpr int kNone = -2;
    BufferedFile& file_;
    int pending_ = kNone;
};

// ---- materials ---------------------------------------------------------------------------------

constexpr std::string_view kMaterialPrefix = "attribute_";
// More materials than attributes exist make no difference to the model; the table is bounded.
constexpr size_t kMaxMaterials = 4096;

std::string MaterialName(uint8_t attribute) {
    std::string name(kMaterialPrefix);
    name += std::to_string(attribute);
    return name;
}

// The attribute a material of ours names (attribute_N, N 0 to 255), or -1.
int NamedAttribute(std::string_view name) {
    // The reverse of MaterialName: "attribute_12" gives 12, while "attribute_300" and
    // "attribute_x" give -1 and are treated as foreign names.
    if (!name.starts_with(kMaterialPrefix)) return -1;
    int64_t n = 0;
    if (!ParseInteger(name.substr(kMaterialPrefix.size()), n) || n < 0 || n > 255) return -1;
    return static_cast<int>(n);
}

using MaterialTable = std::unordered_map<std::string, uint8_t>;

// Reads the materials of an MTL file into the table. An MTL file that is missing or says things
// we do not use changes nothing: the faces then keep the attribute in force.
void ReadMaterialFile(const std::string& fileName, MaterialTable& materials) {
    BufferedFile file;
    if (!OpenBuffered(fileName, file)) return;
    LineSource source(file);
    // current is the material that the following Kd lines belong to; it is empty until the first
    // newmtl.
    std::string line, current;
    // An overlong line ends the reading as well, and the materials found before it stay in the
    // table.
    while (source.Next(line) == LineResult::lrLine) {
        const std::vector<std::string_view> words = Words(line);
        if (words.empty()) continue;
        if (words[0] == "newmtl" && words.size() >= 2) {
            // Takes the rest of the line, not the second word, so that a name with blanks stays
            // whole; 6 is the length of "newmtl".
            current = std::string(Trimmed(std::string_view(line).substr(line.find("newmtl") + 6)));
            // A name of ours gives the attribute directly. Its Kd is ignored below, because
            // matching by colour could land on another attribute of a similar colour.
            const int named = NamedAttribute(current);
            if (named >= 0 && materials.size() < kMaxMaterials)
                materials[current] = static_cast<uint8_t>(named);
        } else if (words[0] == "Kd" && words.size() >= 4 && !current.empty() && NamedAttribute(current) < 0) {
            double rgb[3];
            bool numbers = true;
            // Stops parsing at the first bad number, and rgb is then not used.
            for (int c = 0; c < 3; ++c) numbers = numbers && ParseReal(words[1 + c], rgb[c]);
            if (numbers && materials.size() < kMaxMaterials) {
                materials[current] = NearestAttribute(rgb[0], rgb[1], rgb[2]);
            }
        }
    }
    CloseBuffered(file);
}

std::string DirectoryOf(const std::string& fileName) {
    // Keeps the slash, so a name can be appended directly: "models/a.obj" gives "models/", and a
    // bare name gives an empty string.
    const size_t slash = fileName.rfind('/');
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

std::string MaterialFileFor(const std::string& objName) {
    const size_t slash = objName.rfind('/');
    const size_t dot = objName.rfind('.');
    // A dot before the last slash belongs to a directory: "v1.2/cube" becomes "v1.2/cube.mtl", not
    // "v1.mtl".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    std::string name = hasExtension ? objName.substr(0, dot) : objName;
    name += ".mtl";
    return name;
}

// ---- the writer --------------------------------------------------------------------------------

uint32_t EdgeKey(uint16_t a, uint16_t b) {
    // The smaller index goes into the upper half, so an edge has one key in both directions: 3-7
    // and 7-3 both give 3 * 65536 + 7 = 196615.
    return a < b ? (uint32_t{a} << 16 | b) : (uint32_t{b} << 16 | a);
}

std::string MaterialText(const Model& model) {
    bool used[256] = {};
    // Only attributes that some polygon has get a material.
    for (uint16_t i = 0; i < model.PolygonCount; ++i) used[model.Polygons[i].Attribute] = true;
    std::string text = "# Vorlin materials: one per attribute, coloured as it shows\r\n";
    for (int a = 0; a < 256; ++a) {
        if (!used[a]) continue;
        uint8_t rgb[3];
        AttributeColour(static_cast<uint8_t>(a), rgb[0], rgb[1], rgb[2]);
        text += "\r\nnewmtl ";
        text += MaterialName(static_cast<uint8_t>(a));
        text += "\r\nKd";
        for (uint8_t c : rgb) {
            text += ' ';
            // Scales a component so that 63 becomes 1; 21 is written as 0.333333.
            text += NumberText(c / 63.0, 6);
        }
        text += "\r\nKa 0 0 0\r\nKs 0 0 0\r\nd 1\r\nillum 1\r\n";
    }
    return text;
}

}  // namespace

// Writes the material file first, then the vertices, the polygons and the joins no polygon covers.
// If the material file fails, the OBJ file is not touched, so a new OBJ never refers to materials
// that could not be saved.
void SaveWavefrontFile(const std::string& fileName, const Model& model) {
    const bool hasPolygons = model.VertexCount > 0 && model.PolygonCount > 0;
    const std::string materialFile = MaterialFileFor(fileName);
    if (hasPolygons && !WriteWholeFile(materialFile, MaterialText(model))) {
        ModelError = meFileError;
        return;
    }
    TextOutput out;
    out.Line("# Vorlin 2.45, Wavefront OBJ: Y up, counter-clockwise faces");
    if (hasPolygons) {
        // The name goes in without its directory, because the reader looks for it beside the OBJ
        // file. With no slash, rfind gives npos, and npos + 1 is 0, so the whole name is kept.
        out << "mtllib " << materialFile.substr(materialFile.rfind('/') + 1);
        out.EndLine();
    }
    for (uint16_t i = 0; i < model.VertexCount; ++i) {
        const FilePoint p = ToFileAxes(model.Vertices[i].Position, InterchangeAxes::iaYUp);
        out << "v " << NumberText(p.x) << ' ' << NumberText(p.y) << ' ' << NumberText(p.z);
        out.EndLine();
    }
    // With no vertices there is nothing a face or line could refer to, so the header alone is
    // saved.
    if (model.VertexCount == 0) {
        out.SaveAs(fileName);
        return;
    }
    // The edges written so far, so that a join lying on one of them is not written again.
    std::unordered_set<uint32_t> edges;
    // -1 equals no attribute and no smoothing state, so the first polygon or face writes its own
    // statement.
    int attribute = -1, smooth = -1;
    for (uint16_t i = 0; i < model.PolygonCount; ++i) {
        const ModelPolygon& polygon = model.Polygons[i];
        const int n = polygon.VertexCount < 4 ? polygon.VertexCount : 4;
        if (n < 2) continue;
        // usemtl and s hold until the next one, so they are written only on a change.
        if (polygon.Attribute != attribute) {
            attribute = polygon.Attribute;
            out << "usemtl " << MaterialName(polygon.Attribute);
            out.EndLine();
        }
        const int isSmooth = (polygon.Flags & pfSmooth) != 0 ? 1 : 0;
        // Smoothing means nothing for a line, so a two-vertex polygon neither writes nor changes
        // the state.
        if (n > 2 && isSmooth != smooth) {
            smooth = isSmooth;
            out.Line(isSmooth ? "s 1" : "s off");
        }
        out << (n == 2 ? "l" : "f");
        // Reverses the stored order and counts from 1, as OBJ does: stored 0, 1, 2 becomes "f 3 2
        // 1".
        for (int k = n - 1; k >= 0; --k) out << ' ' << static_cast<int32_t>(polygon.Vertices[k] + 1);
        out.EndLine();
        // The modulo adds the closing edge from last to first. For a line that is the same edge
        // again, which the set absorbs.
        for (int k = 0; k < n; ++k) edges.insert(EdgeKey(polygon.Vertices[k], polygon.Vertices[(k + 1) % n]));
    }
    // Joins that are no polygon edge: lines of their own.
    for (uint16_t i = 0; i < model.JoinCount; ++i) {
        const Join& join = model.Joins[i];
        // insert tests and records in one step, so a repeated join is written once; a join from a
        // vertex to itself is left out.
        if (join.First == join.Second || !edges.insert(EdgeKey(join.First, join.Second)).second) continue;
        out << "l " << static_cast<int32_t>(join.First + 1) << ' ' << static_cast<int32_t>(join.Second + 1);
        out.EndLine();
    }
    out.SaveAs(fileName);
}

namespace {

// ---- the reader --------------------------------------------------------------------------------

// The statements of the format that carry nothing the model holds; any other unknown word
// refuses the file, so that a file of another kind is not taken for an empty object.
const std::unordered_set<std::string_view> kIgnoredStatements = {
    "vt",    "vn",    "vp",       "o",        "g",      "mg",     "p",          "cstype",    "deg",
    "bmat",  "step",  "curv",     "curv2",    "surf",   "parm",   "trim",       "hole",      "scrv",
    "sp",    "end",   "con",      "lod",      "usemap", "maplib", "shadow_obj", "trace_obj", "ctech",
    "stech", "bevel", "c_interp", "d_interp", "call",   "csh",    "fo"};

// A face or line corner: the vertex index before the first "/", with an optional texture and
// normal index after it (i, i/t, i//n, i/t/n). Only the vertex index is used.
bool ParseCorner(std::string_view word, int64_t& vertex) {
    // Without a slash, find gives npos and substr returns the whole word.
    const size_t slash = word.find('/');
    // Zero names nothing: positive indices count from 1, negative ones back from the latest
    // vertex.
    if (!ParseInteger(word.substr(0, slash), vertex) || vertex == 0) return false;
    if (slash == std::string_view::npos) return true;
    std::string_view rest = word.substr(slash + 1);
    const size_t second = rest.find('/');
    int64_t other = 0;
    const std::string_view texture = rest.substr(0, second);
    if (!texture.empty() && (!ParseInteger(texture, other) || other == 0)) return false;
    // One slash needs a texture index and two need a normal index: "5/2", "5//3" and "5/2/3" pass,
    // while "5/", "5//" and "5/2/" are refused.
    if (second == std::string_view::npos) return !texture.empty();
    const std::string_view normal = rest.substr(second + 1);
    return ParseInteger(normal, other) && other != 0;
}

// stDone goes on to the next line, stRefuse marks a malformed file, and stStop ends the reading
// because the builder takes no more, without calling the file malformed.
enum class Statement : uint8_t { stDone, stRefuse, stStop };

// Reads the statements in file order and passes vertices, faces and joins to the builder. The
// attribute, the smoothing state and the materials carry over from line to line and apply to the
// faces after them, so the order of the statements matters.
class WavefrontReader {
  public:
    WavefrontReader(const std::string& fileName, bool append, Model& model)
        : fileName_(fileName),
          builder_(model, append, InterchangeAxes::iaYUp),
          attribute_(CurrentAttribute) {}

    // The first statement that is not stDone ends the loop; what was built before it is already in
    // the builder.
    Statement Read(BufferedFile& file) {
        LineSource source(file);
        std::string line;
        for (;;) {
            const LineResult result = source.Next(line);
            if (result == LineResult::lrEnd) return Statement::stDone;
            if (result == LineResult::lrTooLong) return Statement::stRefuse;
            const Statement statement = ReadStatement(line);
            if (statement != Statement::stDone) return statement;
        }
    }

  private:
    Statement ReadStatement(const std::string& line) {
        // Cuts off a comment, also one that follows a statement. content and words point into
        // line, which stays unchanged until the statement is done.
        const std::string_view content = std::string_view(line).substr(0, line.find('#'));
        const std::vector<std::string_view> words = Words(content);
        if (words.empty()) return Statement::stDone;
        const std::string_view keyword = words[0];
        if (keyword == "v") return ReadVertex(words);
        if (keyword == "f" || keyword == "l") return ReadCorners(words, keyword == "l");
        if (keyword == "s") {
            // Any group other than "off" or "0" turns smoothing on; a bare "s" turns it off.
            smooth_ = words.size() >= 2 && words[1] != "off" && words[1] != "0";
            return Statement::stDone;
        }
        if (keyword == "usemtl") {
            const std::string name(Trimmed(content.substr(content.find("usemtl") + 6)));
            // The table comes first, then a name of ours, which works even without its MTL file.
            // An unknown name leaves the attribute in force.
            const auto found = materials_.find(name);
            if (found != materials_.end()) {
                attribute_ = found->second;
            } else if (NamedAttribute(name) >= 0) {
                attribute_ = static_cast<uint8_t>(NamedAttribute(name));
            }
            return Statement::stDone;
        }
        if (keyword == "mtllib") {
            const std::string directory = DirectoryOf(fileName_);
            const std::string whole(Trimmed(content.substr(content.find("mtllib") + 6)));
            // The statement may list several files, but one name may also contain blanks. The
            // whole rest is therefore tried as one file first, and only if that cannot be opened
            // is each word taken as a file.
            if (FileExistsForReading(directory + whole)) {
                ReadMaterialFile(directory + whole, materials_);
            } else {
                for (size_t i = 1; i < words.size(); ++i)
                    ReadMaterialFile(directory + std::string(words[i]), materials_);
            }
            return Statement::stDone;
        }
        return kIgnoredStatements.contains(keyword) ? Statement::stDone : Statement::stRefuse;
    }

    static bool FileExistsForReading(const std::string& name) {
        BufferedFile probe;
        const bool exists = OpenBuffered(name, probe);
        CloseBuffered(probe);
        return exists;
    }

    Statement ReadVertex(const std::vector<std::string_view>& words) {
        double xyz[3];
        // Words after the third coordinate are ignored.
        if (words.size() < 4) return Statement::stRefuse;
        for (int c = 0; c < 3; ++c) {
            if (!ParseReal(words[1 + c], xyz[c])) return Statement::stRefuse;
        }
        // The numbers were good, so a failure here is the builder's and stops the load without
        // refusing the file.
        return builder_.AddVertex(xyz[0], xyz[1], xyz[2]) ? Statement::stDone : Statement::stStop;
    }

    Statement ReadCorners(const std::vector<std::string_view>& words, bool line) {
        corners_.clear();
        bool named = true;
        for (size_t i = 1; i < words.size(); ++i) {
            int64_t index = 0;
            if (!ParseCorner(words[i], index)) return Statement::stRefuse;
            const int64_t count = builder_.VertexCount();
            // With 8 vertices read, 1 gives 0, 8 gives 7, -1 gives 7 and -8 gives 0. Because count
            // is the number read so far, a negative index depends on where the face stands in the
            // file.
            const int64_t vertex = index > 0 ? index - 1 : count + index;
            // A corner naming no vertex read so far drops the face; the rest is still read.
            if (vertex < 0 || vertex >= count) named = false;
            // Once a corner fails, the loop goes on only to check the spelling of the others,
            // since a malformed one still refuses the file.
            if (named) corners_.push_back(builder_.ModelIndex(static_cast<uint32_t>(vertex)));
        }
        if (!named) return Statement::stDone;
        // The builder's calls take no attribute, so it is handed over in the global;
        // LoadWavefrontFile restores the old value.
        CurrentAttribute = attribute_;
        if (line) {
            // Joins neighbours only, without closing the line: "l 1 2 3" gives 1-2 and 2-3, and a
            // single corner gives nothing.
            for (size_t i = 1; i < corners_.size(); ++i) builder_.AddJoin(corners_[i - 1], corners_[i]);
        } else {
            const uint16_t flags = static_cast<uint16_t>(pfClosed | (smooth_ ? pfSmooth : 0));
            builder_.AddFace(corners_.data(), static_cast<int>(corners_.size()), flags);
        }
        return builder_.Stopped() ? Statement::stStop : Statement::stDone;
    }

    // A reference, so the caller's string must outlive the reader.
    const std::string& fileName_;
    MeshBuilder builder_;
    // Starts as the CurrentAttribute at construction, which faces before the first usemtl get.
    uint8_t attribute_;
    bool smooth_ = false;
    // Shared by all mtllib statements; a later definition of a name replaces the earlier one.
    MaterialTable materials_;
    // Kept between statements only to reuse its memory; each face or line starts by clearing it.
    std::vector<uint16_t> corners_;
};

}  // namespace

void LoadWavefrontFile(const std::string& fileName, bool append, Model& model) {
    // Set before the file is opened, so the model carries the new name even if opening fails.
    model.FileName = fileName;
    BufferedFile file;
    if (!OpenForReading(fileName, file)) return;
    // ReadCorners overwrites the global for each face, so the user's choice is kept here and put
    // back after every outcome.
    const uint8_t attributeBefore = CurrentAttribute;
    Statement result;
    {
        // The inner block ends the reader and its builder before RefuseFile or
        // UpdatePolygonSelection touches the model.
        WavefrontReader reader(fileName, append, model);
        result = reader.Read(file);
    }
    CurrentAttribute = attributeBefore;
    // Only a malformed file is refused; after stStop the model is left as the builder had it.
    if (result == Statement::stRefuse) RefuseFile(model);
    model.UpdatePolygonSelection();
    CloseBuffered(file);
}

// ---- the OBJ-entry test ------------------------------------------------------------------------

bool IsPlainlyWavefront(const std::string& fileName) {
    // Answers true only if the first line opens like an OBJ statement or comment and the next word
    // in the file is no integer. "# cube" followed by "v 0 0 0" is OBJ; "# cube" followed by "12"
    // is not. A file that cannot be opened gives false.
    BufferedFile file;
    if (!OpenBuffered(fileName, file)) return false;
    LineSource source(file);
    std::string line;
    bool wavefront = false;
    // The program's own text: the name line, then a count as the first token.
    if (source.Next(line) == LineResult::lrLine) {
        const std::vector<std::string_view> first = Words(line);
        static const std::unordered_set<std::string_view> kOpening = {
            "v", "vt", "vn", "vp", "f", "l", "p", "o", "g", "s", "usemtl", "mtllib"};
        // Not enough alone, since a name line may itself begin with "#" or be a word such as "o".
        const bool firstIsStatement =
            !first.empty() && (kOpening.contains(first[0]) || first[0].starts_with("#"));
        std::string_view token;
        // Skips blank lines, but at most 1000 of them. The loop ends as soon as token is set,
        // which it must, because token points into line and the next read would overwrite it.
        for (int lines = 0; lines < 1000 && token.empty(); ++lines) {
            if (source.Next(line) != LineResult::lrLine) break;
            const std::vector<std::string_view> words = Words(line);
            if (!words.empty()) token = words[0];
        }
        int64_t count = 0;
        const bool countFollows = !token.empty() && ParseInteger(token, count);
        // With no second word the case stays open, and the answer is false.
        wavefront = firstIsStatement && !token.empty() && !countFollows;
    }
    CloseBuffered(file);
    return wavefront;
}
