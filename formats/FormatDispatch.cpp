#include "formats/FormatDispatch.h"

#include "formats/AsciiMeshWriter.h"
#include "formats/GeoFile.h"
#include "formats/GltfFile.h"
#include "formats/GorFile.h"
#include "formats/JavaWriter.h"
#include "formats/NativeFile.h"
#include "formats/ObjFile.h"
#include "formats/OpenGlWriter.h"
#include "formats/PlgWriter.h"
#include "formats/PovWriter.h"
#include "formats/RenderWareFile.h"
#include "formats/VrmlWriter.h"
#include "host/BuildConfig.h"

bool FormatHasWriter(uint16_t code) {
    if (code == kFormatJava || code == kFormatOpenGl) return build::kHasCodeExporters;
    if (code == kFormatGltf) return true;
    return code >= kFormatNative && code <= kFormatGor;
}

bool FormatHasReader(uint16_t code) {
    return code == kFormatNative || code == kFormatRwx || code == kFormatObj || code == kFormatGeo ||
           code == kFormatGor || code == kFormatGltf;
}

void SaveInFormat(uint16_t code, const std::string& fileName, Model& model) {
    switch (code) {
        case kFormatNative:
            return SaveNativeFile(fileName, model);
        case kFormatRwx:
            return SaveRwxFile(fileName, model);
        case kFormatPov:
            return SavePovFile(fileName, model);
        case kFormatObj:
            return SaveObjFile(fileName, model);
        case kFormatGeo:
            return SaveGeoFile(fileName, model);
        case kFormatVrml:
            return SaveVrmlFile(fileName, model);
        case kFormatPlg:
            return SavePlgFile(fileName, model);
        case kFormatAscii:
            return SaveAsciiMeshFile(fileName, model);
        case kFormatGor:
            return SaveGorFile(fileName, model);
        case kFormatJava:
            if constexpr (build::kHasCodeExporters) SaveJavaFile(fileName, model);
            return;
        case kFormatOpenGl:
            if constexpr (build::kHasCodeExporters) SaveOpenGLFile(fileName, model);
            return;
        case kFormatGltf:
            return SaveGltfFile(fileName, model);
    }
}

void LoadInFormat(uint16_t code, const std::string& fileName, bool append, Model& model) {
    switch (code) {
        case kFormatNative:
            return LoadNativeFile(fileName, append, model);
        case kFormatRwx:
            return LoadRwxFile(fileName, model);
        case kFormatObj:
            return LoadObjFile(fileName, model);
        case kFormatGeo:
            return LoadGeoFile(fileName, model);
        case kFormatGor:
            return LoadGorFile(fileName, append, model);
        case kFormatGltf:
            return LoadGltfFile(fileName, append, model);
    }
}
