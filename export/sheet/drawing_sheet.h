// The drawing sheet of one gear: its front view (the cut outline with the
// reference, tip and root circles) and the parameter table of the drawings of
// cylindrical gears in the upper right corner of the field. The sheet is laid
// out once, in millimetres with y upwards, and written as DXF (dxflib) or PDF
// (Qt's writer).
#pragma once

#include "checked_file.h"
#include "gear_data.h"
#include "tooth_form.h"

#include <optional>
#include <string>
#include <vector>

namespace gear::sheet {

// The size the second part of the table gives for checking the teeth.
enum class ControlSize {
    CommonNormal, // W with its span zw
    Rollers,      // M with the roller's diameter
    Chordal,      // the chordal thickness with its height at Dy
};

// What the engineer types: no tolerance tables stand behind the calculation.
struct SheetChoices {
    form::Member member = form::Member::Pinion;
    ControlSize control = ControlSize::CommonNormal;
    std::string accuracy;     // e.g. "7-C"; the standard's number is added when missing
    std::string upper, lower; // the control size's deviations as typed, e.g. "-0.060"
    std::string hand; // the direction box's text: "Правое", "Левое", "Прямое"
    form::TipModification tip = form::TipModification::None;
    char separator = '.';
};

// The three parts of the table, each ruled off by a main line.
enum class Part { Basic, Control, Reference };

struct TableRow {
    Part part;
    std::string name, symbol, value;
    std::string upper, lower; // the deviations set small beside the value
};

// The table's rows for one gear of a calculated pair.
std::vector<TableRow> TableRows(const TGearResults& g, const SheetChoices& choices);

enum class Stroke { Main, Thin, Chain };
enum class Align { Left, Centre };

struct Line {
    form::Point a, b;
    Stroke stroke;
};
struct Circle {
    form::Point centre;
    double radius;
    Stroke stroke;
};
struct Text {
    form::Point at; // the base line's left end, or its middle when centred
    double height;
    Align align;
    std::string text;
};

struct Sheet {
    double width = 420, height = 297; // A3 across
    std::vector<Line> lines;
    std::vector<Circle> circles;
    std::vector<form::Point> outline; // the gear's, closed, main line
    std::vector<Text> texts;
};

// The table's layout: 110 mm wide in columns of 65, 10 and 35 mm, rows of
// 8 mm, its top right corner on the frame's.
inline constexpr double ColumnWidths[3] = {65, 10, 35};
inline constexpr double RowHeight = 8;
inline constexpr double TableTextHeight = 3.5;

// The whole sheet; throws std::domain_error when the gear cuts no outline.
Sheet ComposeSheet(const TGearResults& g, const SheetChoices& choices);

// The "7-C" the user typed as the table's value: "7-C ГОСТ 1643-81".
std::string AccuracyText(const std::string& typed);

// Writers: nothing when written, otherwise why not. Each goes through the
// checked writer: an old file is replaced only by a complete one.
std::optional<file::WriteRefusal> WriteSheetDxf(const std::string& path, const Sheet& sheet);
std::optional<file::WriteRefusal> WriteSheetPdf(const std::string& path, const Sheet& sheet);

} // namespace gear::sheet
