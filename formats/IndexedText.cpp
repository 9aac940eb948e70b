/*
 * Supplies the steps that text readers and writers have in common. The reading steps turn a failed
 * scan into a ReadStep through StepFor and return at once, so a caller need only pass on what is
 * not rsDone. Trouble in storing a value travels through ModelError instead.
 */
#include "formats/IndexedText.h"

#include "formats/ReaderSupport.h"

void WriteVertexLine(TextOutput& out, const Vector3& position) {
    out << Fixed(position.x, kCoordinateWidth, kCoordinateDecimals) << ' '
        << Fixed(position.y, kCoordinateWidth, kCoordinateDecimals) << ' '
        << Fixed(position.z.Negated(), kCoordinateWidth, kCoordinateDecimals);
    out.EndLine();
}

ReadStep StepFor(ScanResult result) {
    switch (result) {
        case ScanResult::srNumber:
            return ReadStep::rsDone;
        case ScanResult::srEndOfFile:
            return ReadStep::rsEnd;
        case ScanResult::srNotANumber:
            break;
    }
    return ReadStep::rsRefuse;
}

ReadStep ReadCoordinates(TextScanner& in, Real48& x, Real48& y, Real48& z) {
    // The values wait here until all three are read, so a line cut short leaves x, y and z
    // untouched.
    long double values[3];
    for (long double& value : values) {
        const ScanResult result = in.ReadReal(value);
        if (result != ScanResult::srNumber) return StepFor(result);
    }
    in.SkipLine();
    OverflowScope scope;
    x = Real48::FromExtended(values[0]);
    y = Real48::FromExtended(values[1]);
    z = Real48::FromExtended(values[2]);
    if (scope.Overflowed()) {
        SetReaderError(meNumberOverflow);
        return ReadStep::rsStop;
    }
    return ReadStep::rsDone;
}

ReadStep ReadCount(TextScanner& in, int32_t& count) {
    const ScanResult result = in.ReadInteger(count);
    if (result != ScanResult::srNumber) return StepFor(result);
    // Zero passes and simply means an empty list.
    if (count < 0) return ReadStep::rsRefuse;
    in.SkipLine();
    return ReadStep::rsDone;
}

ReadStep ReadIndexedPolygon(TextScanner& in, Model& model, int n) {
    uint16_t list[256];
    bool valid = n >= 2;
    for (int k = 0; k < n; ++k) {
        int32_t index = 0;
        const ScanResult result = in.ReadInteger(index);
        if (result != ScanResult::srNumber) return StepFor(result);
        // Widening first keeps the lowest 32-bit index from overflowing when 1 is taken off. Index
        // 0 becomes -1 and fails the range test.
        const int64_t vertex = int64_t{index} - 1;
        // A bad index does not end the loop: the remaining ones are still read, so the scanner
        // stays in step with the file. The polygon is then left out and the load goes on.
        valid = valid && vertex >= 0 && NamesVertex(model, static_cast<uint32_t>(vertex));
        list[k] = static_cast<uint16_t>(vertex);
    }
    if (valid) model.AddPolygonFromList(list, static_cast<uint16_t>(n), 0, smJoins | smPolygons);
    return LoadMustStop() ? ReadStep::rsStop : ReadStep::rsDone;
}

void WriteReversedIndices(TextOutput& out, const ModelPolygon& polygon) {
    for (int k = SlotCount(polygon) - 1; k >= 0; --k) {
        out << ' ' << static_cast<int32_t>(polygon.Vertices[k] + 1);
    }
}

// Other errors, such as meFileError, do not count here.
bool LoadMustStop() {
    return ModelError == meVerticesFull || ModelError == meJoinsFull || ModelError == mePolygonsFull ||
           ModelError == meNumberOverflow;
}
