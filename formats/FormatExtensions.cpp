/*
 * Ties file-name endings to format codes through one constant table, which both lookups scan from
 * the top so that the first match decides.
 */
#include "formats/FormatExtensions.h"

#include <cctype>
#include <filesystem>

#include "formats/FormatDispatch.h"

namespace {

constexpr FormatExtension kExtensions[] = {
    {".3d", kFormatNative, kFormatNative}, {".rwx", kFormatRwx, kFormatRwx},
    {".pov", kFormatPov, kFormatPov},      {".obj", kFormatObj, kFormatWavefront},
    {".geo", kFormatGeo, kFormatGeo},      {".wrl", kFormatVrml, kFormatVrml},
    {".plg", kFormatPlg, kFormatPlg},      {".asc", kFormatAscii, kFormatAscii},
    {".gor", kFormatGor, kFormatGor},      {".jav", kFormatJava, kFormatJava},
    {".c", kFormatOpenGl, kFormatOpenGl},  {".stl", kFormatStl, kFormatStl},
    {".glb", kFormatGltf, kFormatGltf},    {".gltf", kFormatGltf, kFormatGltf},
};

}  // namespace

std::span<const FormatExtension> FormatExtensions() {
    return kExtensions;
}

const FormatExtension* FormatExtensionOf(const std::string& fileName) {
    // The extension starts at the last dot of the last path component, so "a.b.GLB" is looked up
    // as ".glb", and a name without a dot matches nothing.
    std::string extension = std::filesystem::path(fileName).extension().string();
    // tolower is defined only for unsigned char values and EOF, hence the inner cast.
    for (char& ch : extension) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const FormatExtension& entry : kExtensions) {
        if (entry.extension == extension) return &entry;
    }
    return nullptr;
}

std::string_view ExtensionForWriting(uint16_t format) {
    for (const FormatExtension& entry : kExtensions) {
        // kFormatGltf gives ".glb", because that entry stands before ".gltf".
        if (entry.writeFormat == format) return entry.extension;
    }
    return ".obj";  // the program's own OBJ text, whose ending Wavefront also writes
}
