/*
 * Holds the two ways a reader gives up on a file.
 */
#include "formats/ReaderSupport.h"

#include "formats/FileError.h"

// Overwrites an error already set, unlike SetReaderError.
void RefuseFile(Model& model) {
    model.VertexCount = 0;
    model.JoinCount = 0;
    model.PolygonCount = 0;
    model.SelectedCount = 0;
    ModelError = meBadFormat;
}

bool OpenForReading(const std::string& fileName, BufferedFile& file) {
    if (OpenBuffered(fileName, file)) return true;
    ModelError = meFileError;
    return false;
}
