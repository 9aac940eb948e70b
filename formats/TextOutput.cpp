/*
 * Turns numbers into text through the NumberText routines and hands the gathered text to
 * WriteWholeFile in one piece, reporting a failed write through ModelError.
 */
#include "formats/TextOutput.h"

#include "formats/FileError.h"
#include "formats/SafeFileWriter.h"
#include "model/Model.h"
#include "numbers/NumberText.h"

TextOutput& TextOutput::operator<<(int32_t n) {
    text_ += LongToText(n);
    return *this;
}

bool TextOutput::SaveAs(const std::string& fileName) const {
    if (WriteWholeFile(fileName, text_)) return true;
    ModelError = meFileError;
    return false;
}

std::string Fixed(const Real48& x, int width, int decimals) {
    return RealToText(x, width, decimals);
}
