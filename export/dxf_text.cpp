#include "dxf_text.h"

#include <algorithm>
#include <charconv>

namespace gear::cad {

DxfTextWriter::DxfTextWriter() : DL_WriterA("", DL_Codes::AC1015) {}

void DxfTextWriter::dxfReal(int gc, double value) const {
    char digits[400];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 16).ptr;
    std::string number(digits, end);
    const auto point = number.find('.');
    if (point != std::string::npos) {
        const auto last = number.find_last_not_of('0');
        number.resize(std::max(last + 1, point + 2));
    }
    dxfString(gc, number);
}

void DxfTextWriter::dxfInt(int gc, int value) const { dxfString(gc, std::to_string(value)); }

void DxfTextWriter::dxfHex(int gc, int value) const {
    char digits[16];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, static_cast<unsigned>(value), 16).ptr;
    std::string hex(digits, end);
    for (char& c : hex)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    dxfString(gc, hex);
}

void DxfTextWriter::dxfString(int gc, const char* value) const {
    dxfString(gc, std::string(value));
}

void DxfTextWriter::dxfString(int gc, const std::string& value) const {
    const std::string code = std::to_string(gc);
    text.append(code.size() >= 3 ? 0 : 3 - code.size(), ' ');
    text.append(code).append("\n").append(value).append("\n");
}

void WriteBasicLinetypes(DL_Dxf& dxf, DL_WriterA& dw) {
    dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
}

void WriteStandardStyle(DL_Dxf& dxf, DL_WriterA& dw) {
    dxf.writeStyle(dw, DL_StyleData("Standard", 0, 2.5, 1.0, 0.0, 0, 2.5, "txt", ""));
}

void WriteTablesEnd(DL_Dxf& dxf, DL_WriterA& dw) {
    dxf.writeView(dw);
    dxf.writeUcs(dw);
    dw.tableAppid(1);
    dxf.writeAppid(dw, "ACAD");
    dw.tableEnd();
    dxf.writeDimStyle(dw, 1, 1, 1, 1, 1);
    dxf.writeBlockRecord(dw);
    dw.tableEnd();
    dw.sectionEnd();
}

void WriteSpaceBlocks(DL_Dxf& dxf, DL_WriterA& dw) {
    dw.sectionBlocks();
    for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
        dxf.writeBlock(dw, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(dw, name);
    }
    dw.sectionEnd();
}

} // namespace gear::cad
