// dxflib's writer into a string instead of a file, so that every DXF the
// programs write is complete in memory before the checked writer commits it:
// dxflib's own file writer is an std::ofstream that never notices a short
// write.
#pragma once

#include <dl_dxf.h>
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

// The pieces every DXF of ours writes alike, in the order they are called;
// their handles follow the order, so a file stays the same from run to run.

// The line types BYBLOCK, BYLAYER and CONTINUOUS; the table's own opening
// (with its count) and end are the caller's.
void WriteBasicLinetypes(DL_Dxf& dxf, DL_WriterA& dw);
// The text style "Standard". By that name alone dxflib keeps its handle for
// the dimension style's reference to it (group 340); under any other name it
// writes whatever the memory held, a different file on every run.
void WriteStandardStyle(DL_Dxf& dxf, DL_WriterA& dw);
// The tables after the styles (view, UCS, application, dimension style,
// block records), then the end of the tables section.
void WriteTablesEnd(DL_Dxf& dxf, DL_WriterA& dw);
// The blocks section: model and paper space, empty.
void WriteSpaceBlocks(DL_Dxf& dxf, DL_WriterA& dw);

} // namespace gear::cad
