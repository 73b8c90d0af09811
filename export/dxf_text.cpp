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

} // namespace gear::cad
