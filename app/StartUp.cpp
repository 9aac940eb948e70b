#include "app/StartUp.h"

#include <string>

#include "app/AppState.h"
#include "host/BuildConfig.h"
#include "host/Disk.h"
#include "numbers/NumberText.h"

namespace {

constexpr int32_t kMemoryNeededBytes = 200000;
// The figures shown are the heap figures plus what the program's code and data took.
constexpr int64_t kProgramImageBytes = 150848;

constexpr char kSeparator = '/';

void WriteLine(std::string_view text) {
    std::string line(text);
    line += '\n';
    host::WriteStandardOutput(line);
}

bool EnoughMemory() {
    int32_t freeBytes = host::FreeMemoryBytes();
    if (freeBytes >= kMemoryNeededBytes) return true;
    WriteLine(std::string(kNotEnoughMemoryStart) + std::to_string(kMemoryNeededBytes + kProgramImageBytes) +
              " bytes.");
    WriteLine(std::to_string(int64_t{freeBytes} + kProgramImageBytes) + " bytes are available.");
    return false;
}

}  // namespace

std::string DirectoryOfPath(std::string_view path) {
    size_t last = path.rfind(kSeparator);
    if (last == std::string_view::npos) return std::string();
    return std::string(path.substr(0, last + 1));
}

std::string WithTrailingSeparator(std::string directory) {
    if (directory.empty() || directory.back() != kSeparator) directory += kSeparator;
    return directory;
}

ModeArgument ParseModeArgument(const char* argument) {
    ModeArgument result;
    if (argument == nullptr || argument[0] != 'v') return result;
    // The rest is read as digits without checking them, as the number parser does; the
    // argument is a string of at most 255 characters.
    std::string rest(argument + 1);
    if (rest.size() > 255) rest.resize(255);
    int32_t number = TextToLong(rest);
    if (number < 1 || number > 6) {
        result.usable = false;
        return result;
    }
    result.mode = static_cast<uint16_t>(number);
    result.isExplicit = true;
    return result;
}

StartUpOutcome StartUp(int argumentCount, char** arguments, bool (*startGraphics)()) {
    if (!EnoughMemory()) return StartUpOutcome::Stop;

    // The variables are kept whole: a Linux data directory is often longer than the 80
    // characters a DOS string held, and cutting it would point the program elsewhere.
    std::string dataDirectory = host::GetEnvironment("VORL_dir");
    std::string fontPath = host::GetEnvironment("KIVO_fontdir");
    if (dataDirectory.empty() || fontPath.empty()) {
        WriteLine(kEnvironmentMessage);
        host::WaitForConsoleKey();
    }

    AppState.ExeDir = DirectoryOfPath(host::ProgramPath());
    // The separator is appended even when the value already ends in one.
    AppState.ProgramDir = dataDirectory.empty() ? AppState.ExeDir : dataDirectory + kSeparator;

    std::string current = WithTrailingSeparator(host::CurrentDirectory());
    AppState.FontDir = current;
    AppState.ModelDir = current;

    AppState.InterfaceFontPath = fontPath.empty() ? AppState.ExeDir + "sansf16b.fnt" : fontPath;

    ModeArgument mode = ParseModeArgument(argumentCount > 1 ? arguments[1] : nullptr);
    if (!mode.usable) {
        WriteLine(kUnusableModeMessage);
        return StartUpOutcome::Stop;
    }
    AppState.RequestedMode = mode.mode;
    AppState.ModeExplicit = mode.isExplicit;

    if (startGraphics != nullptr && !startGraphics()) {
        WriteLine(kUnusableModeMessage);
        return StartUpOutcome::Stop;
    }

    AppState.Model =
        std::make_unique<Model>(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
    return StartUpOutcome::Continue;
}

void ShutDown(void (*afterModel)()) {
    AppState.Model.reset();
    if (afterModel != nullptr) afterModel();
    WriteLine(kFarewellLine);
}
