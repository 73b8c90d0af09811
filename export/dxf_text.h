// dxflib's writer into a string instead of a file, so that every DXF the
// programs write is complete in memory before the checked writer commits it:
// dxflib's own file writer is an std::ofstream that never notices a short
// write.
#pragma once

#include <dl_writer_ascii.h>

#include <string>

namespace gear::cad {

// Formats as dxflib's file writer does (a real to 16 decimals, trailing zeros
// cut), but without the C library's locale.
class DxfTextWriter : public DL_WriterA {
public:
    // No file name: the base's file stays closed and unused.
    DxfTextWriter();
    mutable std::string text;

    void dxfReal(int gc, double value) const override;
    void dxfInt(int gc, int value) const override;
    void dxfHex(int gc, int value) const override;
    void dxfString(int gc, const char* value) const override;
    void dxfString(int gc, const std::string& value) const override;
};

} // namespace gear::cad
