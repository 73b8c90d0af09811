// The sheet as an AutoCAD 2000 DXF through dxflib: the lines on layers by
// their stroke, the texts in a TrueType style.
#include "drawing_sheet.h"

#include "checked_file.h"
#include "dxf_text.h"

#include <dl_dxf.h>

#include <cstdio>
#include <numbers>
#include <tuple>

namespace gear::sheet {

namespace {

// Layer names in ASCII, as the outline export keeps them.
constexpr const char* MainLayer = "MAIN";
constexpr const char* ThinLayer = "THIN";
constexpr const char* AxisLayer = "AXIS";
constexpr const char* TextLayer = "TEXT";
constexpr const char* ChainLinetype = "CENTER";
// Arial is on every Windows, and fontconfig gives Liberation Sans for it
// elsewhere; both have Cyrillic letters, which the SHX fonts of a plain
// style lack.
constexpr const char* TextStyle = "KORVEL";
constexpr const char* TextFont = "arial.ttf";

// Line weights in hundredths of a millimetre.
constexpr int MainWeight = 50, ThinWeight = 25;

const char* LayerOf(Stroke stroke) {
    switch (stroke) {
    case Stroke::Main:
        return MainLayer;
    case Stroke::Thin:
        return ThinLayer;
    case Stroke::Chain:
        break;
    }
    return AxisLayer;
}

// A 2000 DXF's strings are in the reader's code page; \U+XXXX reads the same
// everywhere.
std::string Escaped(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        unsigned code = c & (0x3Fu >> extra);
        for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
            code = (code << 6) |
                   (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3Fu);
        i += static_cast<std::size_t>(extra) + 1;
        char hex[12];
        std::snprintf(hex, sizeof hex, "\\U+%04X", code);
        out += hex;
    }
    return out;
}

void WriteHeader(DL_WriterA& dw, const Sheet& sheet) {
    // dxflib's own header opens with a comment line, which LibreOffice refuses.
    dw.sectionHeader();
    dw.dxfString(9, "$ACADVER");
    dw.dxfString(1, "AC1015");
    dw.dxfString(9, "$HANDSEED");
    dw.dxfHex(5, 0xFFFF);
    dw.dxfString(9, "$DWGCODEPAGE");
    dw.dxfString(3, "ANSI_1251");
    for (const auto& [name, x, y] :
         {std::tuple{"$EXTMIN", 0.0, 0.0}, std::tuple{"$EXTMAX", sheet.width, sheet.height},
          std::tuple{"$LIMMIN", 0.0, 0.0}, std::tuple{"$LIMMAX", sheet.width, sheet.height}}) {
        dw.dxfString(9, name);
        dw.dxfReal(10, x);
        dw.dxfReal(20, y);
        if (name[1] == 'E') dw.dxfReal(30, 0.0);
    }
    dw.dxfString(9, "$INSUNITS");
    dw.dxfInt(70, 4);
    dw.dxfString(9, "$MEASUREMENT");
    dw.dxfInt(70, 1);
    dw.dxfString(9, "$LTSCALE");
    dw.dxfReal(40, 1.0);
    dw.sectionEnd();
}

void WriteTables(DL_Dxf& dxf, DL_WriterA& dw) {
    dw.sectionTables();
    dxf.writeVPort(dw);

    dw.tableLinetypes(4);
    cad::WriteBasicLinetypes(dxf, dw);
    // The chain line of axes and pitch circles: 12 mm dashes, dots between.
    double chain[] = {12.0, -2.0, 0.0, -2.0};
    dxf.writeLinetype(dw,
                      DL_LinetypeData(ChainLinetype, "Center ____ _ ____ _", 0, 4, 16.0, chain));
    dw.tableEnd();

    dw.tableLayers(5);
    dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 7, 0x00000000, -1, "CONTINUOUS"));
    dxf.writeLayer(dw, DL_LayerData(MainLayer, 0),
                   DL_Attributes("", 7, 0x00000000, MainWeight, "CONTINUOUS"));
    dxf.writeLayer(dw, DL_LayerData(ThinLayer, 0),
                   DL_Attributes("", 7, 0x00000000, ThinWeight, "CONTINUOUS"));
    dxf.writeLayer(dw, DL_LayerData(AxisLayer, 0),
                   DL_Attributes("", 1, 0x00000000, ThinWeight, ChainLinetype));
    dxf.writeLayer(dw, DL_LayerData(TextLayer, 0),
                   DL_Attributes("", 7, 0x00000000, ThinWeight, "CONTINUOUS"));
    dw.tableEnd();

    dw.tableStyle(2);
    cad::WriteStandardStyle(dxf, dw);
    // dxflib keeps a style's font in its extended data alone, where only
    // AutoCAD looks; the font file goes in the record itself too.
    dw.dxfString(0, "STYLE");
    dw.handle();
    dw.dxfString(100, "AcDbSymbolTableRecord");
    dw.dxfString(100, "AcDbTextStyleTableRecord");
    dw.dxfString(2, TextStyle);
    dw.dxfInt(70, 0);
    dw.dxfReal(40, 0.0);
    dw.dxfReal(41, 1.0);
    dw.dxfReal(50, 0.0);
    dw.dxfInt(71, 0);
    dw.dxfReal(42, 3.5);
    dw.dxfString(3, TextFont);
    dw.dxfString(4, "");
    dw.dxfString(1001, "ACAD");
    dw.dxfString(1000, "Arial");
    dw.dxfInt(1071, 34);
    dw.tableEnd();
    // The tables after the styles as every DXF of ours writes them, but the
    // dimension style in the sheet's sizes: arrows 3.5 mm long, extension
    // lines 2 mm past the dimension line from the outline itself, the text
    // in the table's height 1 mm clear of its line.
    dxf.writeView(dw);
    dxf.writeUcs(dw);
    dw.tableAppid(1);
    dxf.writeAppid(dw, "ACAD");
    dw.tableEnd();
    dxf.writeDimStyle(dw, 3.5, 2, 0, 1, TableTextHeight);
    dxf.writeBlockRecord(dw);
    dw.tableEnd();
    dw.sectionEnd();
}

// The diameter's sign in the notation every CAD program reads in a size.
std::string SizeText(const std::string& text) {
    const std::string sign = "Ø";
    return text.rfind(sign, 0) == 0 ? "%%c" + text.substr(sign.size()) : text;
}

void WriteEntities(DL_Dxf& dxf, DL_WriterA& dw, const Sheet& sheet) {
    dw.sectionEntities();
    for (const Line& l : sheet.lines)
        dxf.writeLine(dw, DL_LineData(l.a.x, l.a.y, 0.0, l.b.x, l.b.y, 0.0),
                      DL_Attributes(LayerOf(l.stroke), 256, -1, "BYLAYER", 1.0));
    for (const Circle& c : sheet.circles)
        dxf.writeCircle(dw, DL_CircleData(c.centre.x, c.centre.y, 0.0, c.radius),
                        DL_Attributes(LayerOf(c.stroke), 256, -1, "BYLAYER", 1.0));
    if (!sheet.outline.empty()) {
        constexpr int Closed = 1;
        dxf.writePolyline(dw, DL_PolylineData(static_cast<int>(sheet.outline.size()), 0, 0, Closed),
                          DL_Attributes(MainLayer, 256, -1, "BYLAYER", 1.0));
        for (const form::Point& p : sheet.outline)
            dxf.writeVertex(dw, DL_VertexData(p.x, p.y, 0.0, 0.0));
        dxf.writePolylineEnd(dw);
    }
    for (const Text& t : sheet.texts) {
        // Centred text is placed by its alignment point, left text by its start.
        const int horizontal = t.align == Align::Centre ? 1 : 0;
        dxf.writeText(dw,
                      DL_TextData(t.at.x, t.at.y, 0.0, t.at.x, t.at.y, 0.0, t.height, t.width, 0,
                                  horizontal, 0, Escaped(t.text), TextStyle, 0.0),
                      DL_Attributes(TextLayer, 256, -1, "BYLAYER", 1.0));
    }
    // The sizes as dimensions, which a CAD program keeps associated: the
    // measured points, the dimension line through the definition point, the
    // size in the gear's millimetres through the linear factor.
    for (const Dimension& d : sheet.dimensions) {
        const form::Point on =
            d.vertical ? form::Point{d.line, d.to.y} : form::Point{d.to.x, d.line};
        const form::Point middle =
            d.vertical ? form::Point{d.line - 1 - TableTextHeight / 2, (d.from.y + d.to.y) / 2}
                       : form::Point{(d.from.x + d.to.x) / 2, d.line + 1 + TableTextHeight / 2};
        constexpr int Rotated = 0, MiddleCentre = 5, AtLeast = 1;
        DL_DimensionData data(on.x, on.y, 0.0, middle.x, middle.y, 0.0, Rotated, MiddleCentre,
                              AtLeast, 1.0, Escaped(SizeText(d.text)), "Standard", 0.0,
                              1 / sheet.scale, 1.0);
        // dxflib's constructor leaves the arrows' flags unset, and the writer
        // writes them: stray memory in the file, different on every run.
        data.arrow1Flipped = false;
        data.arrow2Flipped = false;
        dxf.writeDimLinear(dw, data,
                           DL_DimLinearData(d.from.x, d.from.y, 0.0, d.to.x, d.to.y, 0.0,
                                            d.vertical ? std::numbers::pi / 2 : 0.0, 0.0),
                           DL_Attributes(ThinLayer, 256, -1, "BYLAYER", 1.0));
    }
    dw.sectionEnd();
}

} // namespace

std::optional<file::WriteRefusal> WriteSheetDxf(const std::string& path, const Sheet& sheet) {
    DL_Dxf dxf;
    cad::DxfTextWriter dw;
    WriteHeader(dw, sheet);
    WriteTables(dxf, dw);
    cad::WriteSpaceBlocks(dxf, dw);
    WriteEntities(dxf, dw, sheet);
    dxf.writeObjects(dw);
    dxf.writeObjectsEnd(dw);
    dw.dxfEOF();
    if (const auto failure = file::WriteChecked(path, dw.text))
        return file::WriteRefusal{{}, failure};
    return std::nullopt;
}

} // namespace gear::sheet
