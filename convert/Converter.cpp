// Sections: the format tables, the command line, converting one file, the run.
#include "convert/Converter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "app/CommandExecutor.h"
#include "app/MainWindow.h"
#include "formats/FileError.h"
#include "formats/FormatDispatch.h"
#include "formats/FormatExtensions.h"
#include "gfx/DriverTable.h"
#include "host/BuildConfig.h"
#include "model/Model.h"
#include "palette/Palette.h"
#include "ui/FileUtils.h"

namespace {

// ---- the format tables ---------------------------------------------------------------------------

// The names of --from and --to: the format menu's, in any case.
struct NameEntry {
    // Must be in lower case, because FormatNamed lowers only the text it looks up, and at most 8
    // characters long, because WriteHelp pads it with 8 minus its length, which would wrap round
    // for a longer name.
    std::string_view name;
    uint16_t format;
    std::string_view description;
};
constexpr NameEntry kNames[] = {
    {"3d", kFormatNative, "Vorlin's own binary object (.3d)"},
    {"rwx", kFormatRwx, "RenderWare script (.rwx)"},
    {"pov", kFormatPov, "POV-Ray scene (.pov), write only"},
    {"obj", kFormatObj, "Vorlin's own indexed OBJ text (.obj)"},
    {"geo", kFormatGeo, "GEO indexed text (.geo)"},
    {"vrml", kFormatVrml, "VRML 1.0 world (.wrl), write only"},
    {"plg", kFormatPlg, "PLG polygon file (.plg), write only"},
    {"3ds", kFormatAscii, "3D Studio ASCII mesh (.asc), write only"},
    {"gor", kFormatGor, "GOR polygon list (.gor)"},
    {"java", kFormatJava, "Java class text (.jav), write only"},
    {"opengl", kFormatOpenGl, "OpenGL C code (.c), write only"},
    {"wobj", kFormatWavefront, "Wavefront OBJ with its MTL file (.obj)"},
    {"stl", kFormatStl, "STL, binary written, binary or ASCII read (.stl)"},
    {"gltf", kFormatGltf, "glTF 2.0, binary (.glb) or one JSON text (.gltf)"},
};

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    // The detour through unsigned char is needed because tolower is undefined for negative values,
    // which a plain char above 127 can have.
    for (char& ch : lowered) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lowered;
}

// Compares the lowered name with the table in order, so "WOBJ" gives kFormatWavefront. An empty or
// unknown name gives nullopt, which ParseArguments turns into a message.
std::optional<uint16_t> FormatNamed(std::string_view name) {
    const std::string lowered = Lowered(name);
    for (const NameEntry& entry : kNames) {
        if (entry.name == lowered) return entry.format;
    }
    return std::nullopt;
}

// The reverse of FormatNamed, for messages. A code outside the table gives "?", so a message can
// be built for whatever code an extension led to.
std::string_view NameOf(uint16_t format) {
    for (const NameEntry& entry : kNames) {
        if (entry.format == format) return entry.name;
    }
    return "?";
}

// ---- the command line ----------------------------------------------------------------------------

constexpr char kUsage[] =
    "usage: vorlin-convert [--from FORMAT] [--to FORMAT] [--scale FACTOR] INPUT... (-o OUTPUT | -d "
    "DIRECTORY)\n";

// What ParseArguments understood. An empty from or to means that RunConverter takes the format
// from the file's extension. When parsing succeeds without help or version, exactly one of output
// and directory is filled, and directory comes only together with to.
struct Options {
    std::optional<uint16_t> from, to;
    double scale = 1;
    std::vector<std::string> inputs;
    std::string output, directory;
};

void WriteHelp(std::ostream& out) {
    out << kUsage
        << "\nConverts model files with the readers and writers of vorlin and its capacities\n"
           "(4900 points, 4200 lines, 4200 polygons).\n\n"
           "  --from FORMAT    read every input in FORMAT instead of by its extension\n"
           "  --to FORMAT      write in FORMAT instead of by the output's extension\n"
           "  --scale FACTOR   multiply every coordinate by FACTOR on the way\n"
           "  -o OUTPUT        the output file (one input only)\n"
           "  -d DIRECTORY     one output per input in DIRECTORY, named after the input\n"
           "                   (needs --to)\n"
           "  --help, --version\n\n"
           "Formats (readable ones read, all written unless said):\n";
    for (const NameEntry& entry : kNames) {
        // Pads the names to one column: "rwx" gets 5 spaces and "opengl" 2.
        out << "  " << entry.name << std::string(8 - entry.name.size(), ' ') << entry.description << "\n";
    }
    out << "\nExtensions: .3d .rwx .pov .obj .geo .wrl .plg .asc .gor .jav .c .stl .glb .gltf; an .obj\n"
           "is read as either OBJ kind and written as Wavefront (wobj).\n";
}

// A message for the command line, or "" when it was understood.
std::string ParseArguments(const std::vector<std::string>& arguments, Options& options, bool& help,
                           bool& version) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it again as an option or input. It accepts text that begins with '-', which lets
        // "--scale -1" through, and returns false only when the list has ended.
        auto value = [&](std::string& into) {
            if (i + 1 >= arguments.size()) return false;
            into = arguments[++i];
            return true;
        };
        std::string text;
        if (argument == "--help" || argument == "-h") {
            // Parsing goes on after --help and --version, so a bad option later in the line is
            // still reported instead.
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else if (argument == "--from" || argument == "--to") {
            if (!value(text)) return argument + " needs a format";
            const std::optional<uint16_t> format = FormatNamed(text);
            if (!format) return "unknown format \"" + text + "\" (see --help)";
            (argument == "--from" ? options.from : options.to) = format;
        } else if (argument == "--scale") {
            if (!value(text)) return "--scale needs a factor";
            // from_chars ignores the locale and stops at the first character that does not fit, so
            // the end must be compared with the text's end: "2.5x" would otherwise pass as 2.5. It
            // also reads "inf" and "nan", which is why isfinite is asked as well. Negative factors
            // are accepted.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), options.scale);
            if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(options.scale) ||
                options.scale == 0) {
                return "--scale needs a number other than 0, not \"" + text + "\"";
            }
        } else if (argument == "-o") {
            if (!value(options.output)) return "-o needs a file name";
        } else if (argument == "-d") {
            if (!value(options.directory)) return "-d needs a directory";
        } else if (argument.size() > 1 && argument[0] == '-') {
            return "unknown option " + argument;
        } else {
            options.inputs.push_back(argument);
        }
    }
    // Has to come before the checks below, or "--help" alone would be refused for having no input.
    if (help || version) return "";
    if (options.inputs.empty()) return "no input file";
    // The two are equal when both are missing or both are given, and either case is refused.
    if (options.output.empty() == options.directory.empty()) return "give either -o OUTPUT or -d DIRECTORY";
    if (!options.output.empty() && options.inputs.size() > 1) return "-o takes one input; use -d for several";
    // With -d the output's name is built from the format, so there is no output extension to take
    // the format from.
    if (!options.directory.empty() && !options.to) return "-d needs --to FORMAT";
    // Covers only a format named with --to. One that comes from the output's extension is checked
    // in RunConverter.
    if (options.to && !FormatHasWriter(*options.to)) return "no writer for that format";
    return "";
}

// ---- converting one file -------------------------------------------------------------------------

// The start-up state of vorlin in its first mode: the default interface colours, the attribute
// table made from them, the model state.
void StartState() {
    // InitPalette runs once per process, while the steps below are repeated for every file so that
    // nothing the previous one changed in them carries over.
    static bool paletteReady = false;
    if (!paletteReady) {
        InitPalette(16);
        paletteReady = true;
    }
    SetPaletteRange(kDefaultPalette, 0, kInterfaceColours);
    ResetModelState();
    std::array<std::array<uint8_t, 3>, 16> colours{};
    for (int i = 0; i < kInterfaceColours; ++i) {
        // The palette holds three bytes per colour, so colour 2 is read from bytes 6, 7 and 8.
        // kInterfaceColours must not exceed the 16 entries of the array; entries it does not reach
        // stay 0.
        for (int c = 0; c < 3; ++c) colours[i][c] = kDefaultPalette[i * 3 + c];
    }
    InitAttributeTable(colours);
    ColourCount = 16;
}

std::string ErrorText(uint16_t error) {
    const Notice notice = NoticeForError(error);
    // An error without a notice text is shown by its number, as in "error 9".
    return notice.text != nullptr ? notice.text : "error " + std::to_string(error);
}

// Multiplies every coordinate by factor; false (nothing changed) when one would be too large.
bool ScaleModel(Model& model, double factor) {
    // The results are kept apart until every coordinate has been converted, since an overflow may
    // show only at the last vertex, when earlier ones would already have been replaced.
    std::vector<Vector3> scaled(model.VertexCount);
    OverflowScope scope;
    for (uint16_t i = 0; i < model.VertexCount; ++i) {
        const Vector3& p = model.Vertices[i].Position;
        scaled[i] = Vector3{Real48(p.x.ToDouble() * static_cast<long double>(factor)),
                            Real48(p.y.ToDouble() * static_cast<long double>(factor)),
                            Real48(p.z.ToDouble() * static_cast<long double>(factor))};
    }
    if (scope.Overflowed()) {
        // Clears the overflow once it has been turned into the return value, so that it does not
        // linger into the next file's conversion.
        ResetRealOverflow();
        return false;
    }
    for (uint16_t i = 0; i < model.VertexCount; ++i) model.Vertices[i].Position = scaled[i];
    return true;
}

// "" on success, else the failure's message.
std::string ConvertOne(const std::string& input, const std::string& output, uint16_t from, uint16_t to,
                       double scale, Model& model) {
    if (!FileExists(input)) return kFileNotFoundNotice;
    if (!FormatHasReader(from)) return "no reader for " + std::string(NameOf(from)) + " files";
    // State and model are shared by all the files of a run, so both are reset before each load.
    // The load below then replaces rather than appends.
    StartState();
    model.ClearModel();
    LoadInFormat(from, input, false, model);
    // Any error ends the conversion here, a parse error included, so a file that was read only in
    // part is never written out. The text is made before ModelError is cleared, as it depends on
    // the value.
    if (ModelError != 0) {
        const std::string text = ErrorText(ModelError);
        ModelError = 0;
        ResetRealOverflow();
        return text;
    }
    // A factor of 1 skips the pass, so the coordinates are written just as they were read.
    if (scale != 1 && !ScaleModel(model, scale)) return ErrorText(meNumberOverflow);
    SaveInFormat(to, output, model);
    if (ModelError != 0) {
        // The caller's line begins with the input's name, so the output is added to show which of
        // the two files failed.
        const std::string text = ErrorText(ModelError) + " (writing " + output + ")";
        ModelError = 0;
        return text;
    }
    return "";
}

}  // namespace

// ---- the run ---------------------------------------------------------------------------------------

int RunConverter(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    Options options;
    bool help = false, version = false;
    const std::string problem = ParseArguments(arguments, options, help, version);
    if (!problem.empty()) {
        err << "vorlin-convert: " << problem << "\n" << kUsage;
        return 2;
    }
    // Help is tested first and wins when both options are given.
    if (help) {
        WriteHelp(out);
        return 0;
    }
    if (version) {
        out << "vorlin-convert 2.45 (the readers and writers of Vorlin V2.45)\n";
        return 0;
    }
    // One model serves the whole run; ConvertOne clears it before each file.
    auto model =
        std::make_unique<Model>(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
    int failures = 0;
    std::map<std::string, std::string> written;  // output (absolute) -> the input it came from
    // Reports one file and counts it; the loop then goes on with the next input, and the count
    // decides the result at the end.
    auto fail = [&](const std::string& file, const std::string& message) {
        err << "vorlin-convert: " << file << ": " << message << "\n";
        ++failures;
    };
    for (const std::string& input : options.inputs) {
        const FormatExtension* inputEntry = FormatExtensionOf(input);
        if (!options.from && inputEntry == nullptr) {
            fail(input, "unknown extension; give --from FORMAT");
            continue;
        }
        // inputEntry may be null here, but only when --from was given, and then it is not used.
        const uint16_t from = options.from ? *options.from : inputEntry->readFormat;
        std::string output = options.output;
        uint16_t to = 0;
        if (options.to) {
            to = *options.to;
        } else {
            // Reached only with -o, because ParseArguments insists on --to with -d; output
            // therefore already holds the name given.
            const FormatExtension* outputEntry = FormatExtensionOf(output);
            if (outputEntry == nullptr) {
                fail(output, "unknown extension; give --to FORMAT");
                continue;
            }
            to = outputEntry->writeFormat;
        }
        if (!FormatHasWriter(to)) {
            fail(output, "no writer for " + std::string(NameOf(to)) + " files");
            continue;
        }
        if (!options.directory.empty()) {
            // Only the last extension is dropped and the input's directory is left out:
            // "parts/a.b.obj" with "-d out" gives "out/a.b" followed by the extension of the
            // format written.
            const std::filesystem::path name = std::filesystem::path(input).stem();
            output = (std::filesystem::path(options.directory) / name).string() +
                     std::string(ExtensionForWriting(to));
        }
        // Two inputs of one name in different formats would write one output: the second fails.
        const std::string key = std::filesystem::absolute(output).lexically_normal().string();
        if (const auto earlier = written.find(key); earlier != written.end()) {
            fail(input, "would overwrite " + output + ", written from " + earlier->second);
            continue;
        }
        const std::string message = ConvertOne(input, output, from, to, options.scale, *model);
        if (message.empty()) {
            // Recorded only after success, so an input that failed does not keep a later one from
            // using the same output name.
            written.emplace(key, input);
        } else {
            fail(input, message);
        }
    }
    return failures == 0 ? 0 : 1;
}
