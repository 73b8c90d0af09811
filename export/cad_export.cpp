#include "cad_export.h"

#include "dxf_text.h"

#include <dl_dxf.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace gear::cad {

namespace {

// The drawing's extents. LibreOffice does not open a drawing whose header
// leaves them out, and a CAD program zooms to them.
void WriteExtents(DL_WriterA& dw, const std::vector<GearOutline>& outlines) {
    double low[2] = {0, 0}, high[2] = {0, 0};
    for (const GearOutline& outline : outlines) {
        for (const form::Point& p : outline.points) {
            low[0] = std::min(low[0], p.x);
            low[1] = std::min(low[1], p.y);
            high[0] = std::max(high[0], p.x);
            high[1] = std::max(high[1], p.y);
        }
    }
    for (const auto& [name, corner] : {std::pair{"$EXTMIN", low}, std::pair{"$EXTMAX", high}}) {
        dw.dxfString(9, name);
        dw.dxfReal(10, corner[0]);
        dw.dxfReal(20, corner[1]);
        dw.dxfReal(30, 0.0);
    }
}

// The tables section a DXF 2000 reader expects, with one layer per outline.
void WriteTables(DL_Dxf& dxf, DL_WriterA& dw, const std::vector<GearOutline>& outlines) {
    dw.sectionTables();
    dxf.writeVPort(dw);

    dw.tableLinetypes(3);
    WriteBasicLinetypes(dxf, dw);
    dw.tableEnd();

    dw.tableLayers(static_cast<int>(outlines.size()) + 1);
    dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 7, 0x00000000, -1, "CONTINUOUS"));
    for (const GearOutline& outline : outlines)
        dxf.writeLayer(dw, DL_LayerData(outline.layer, 0),
                       DL_Attributes("", 7, 0x00000000, -1, "CONTINUOUS"));
    dw.tableEnd();

    dw.tableStyle(1);
    WriteStandardStyle(dxf, dw);
    dw.tableEnd();
    WriteTablesEnd(dxf, dw);
}

void WriteOutline(DL_Dxf& dxf, DL_WriterA& dw, const GearOutline& outline) {
    constexpr int Closed = 1;
    dxf.writePolyline(dw, DL_PolylineData(static_cast<int>(outline.points.size()), 0, 0, Closed),
                      DL_Attributes(outline.layer, 256, -1, "BYLAYER", 1.0));
    for (const form::Point& p : outline.points)
        dxf.writeVertex(dw, DL_VertexData(p.x, p.y, 0.0, 0.0));
    dxf.writePolylineEnd(dw);
}

} // namespace

std::vector<form::Point> CirclePoints(double radius, double chordTolerance) {
    // A chord of angle 2 pi / n strays r (1 - cos(pi / n)) from its arc.
    const double half = std::acos(std::max(-1.0, 1 - chordTolerance / radius));
    const int n = std::max(8, static_cast<int>(std::ceil(std::numbers::pi / half)));
    std::vector<form::Point> points;
    points.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double angle = 2 * std::numbers::pi * i / n;
        points.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return points;
}

void PlaceInMesh(const TGearResults& g, std::vector<GearOutline>& wheel) {
    const double pitch = 2 * std::numbers::pi / g.Z2;
    // Each outline has a tooth centred on +x; the pinion's faces the wheel.
    const double turn = g.Internal ? pitch / 2 : std::numbers::pi + pitch / 2;
    const double centre = g.Internal ? -g.Aw : g.Aw;
    const double c = std::cos(turn), s = std::sin(turn);
    for (GearOutline& outline : wheel)
        for (form::Point& p : outline.points)
            p = {centre + c * p.x - s * p.y, s * p.x + c * p.y};
}

std::string DxfText(const std::vector<GearOutline>& outlines) {
    DL_Dxf dxf;
    DxfTextWriter writer;
    DL_WriterA* const dw = &writer;

    // dxflib's own header opens with a comment line, and LibreOffice takes a
    // DXF only when it opens with its first section; the same header without it.
    dw->sectionHeader();
    dw->dxfString(9, "$ACADVER");
    dw->dxfString(1, "AC1015");
    dw->dxfString(9, "$HANDSEED");
    dw->dxfHex(5, 0xFFFF);
    WriteExtents(*dw, outlines);
    // Drawing units: millimetres.
    dw->dxfString(9, "$INSUNITS");
    dw->dxfInt(70, 4);
    dw->dxfString(9, "$MEASUREMENT");
    dw->dxfInt(70, 1);
    dw->sectionEnd();

    WriteTables(dxf, *dw, outlines);
    WriteSpaceBlocks(dxf, *dw);

    dw->sectionEntities();
    for (const GearOutline& outline : outlines)
        WriteOutline(dxf, *dw, outline);
    dw->sectionEnd();

    dxf.writeObjects(*dw);
    dxf.writeObjectsEnd(*dw);
    dw->dxfEOF();
    return std::move(writer.text);
}

} // namespace gear::cad
