// The sheet as a one-page PDF through Qt's writer, full size: printed at 100 %
// it measures as the drawing.
#include "drawing_sheet.h"

#include "checked_file.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPen>

#include <cmath>
#include <utility>

namespace gear::sheet {

namespace {

constexpr int DotsPerInch = 1200;
constexpr double DotsPerMm = DotsPerInch / 25.4;
constexpr double MainWidth = 0.5, ThinWidth = 0.25; // mm
// The cap height of Liberation Sans in its em: a drawing's letter height is
// that of its capitals.
constexpr double CapHeight = 0.729;

QPen PenOf(Stroke stroke) {
    QPen pen(Qt::black, (stroke == Stroke::Main ? MainWidth : ThinWidth) * DotsPerMm);
    pen.setCapStyle(Qt::FlatCap);
    if (stroke == Stroke::Chain) {
        // In pen widths: 12 mm dashes, 2 mm gaps round a 1 mm dot.
        pen.setDashPattern({12 / ThinWidth, 2 / ThinWidth, 1 / ThinWidth, 2 / ThinWidth});
    }
    return pen;
}

// Arrows of the sizes: 3.5 mm long, 1 mm wide at the back.
constexpr double ArrowLength = 3.5, ArrowWidth = 1.0;
// Extension lines run 2 mm past the dimension line; the size stands 1 mm
// clear of it.
constexpr double Overshoot = 2, TextClearance = 1;

QFont DrawingFont(double height) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(std::max(1, static_cast<int>(height / CapHeight * DotsPerMm)));
    return font;
}

// A text on its base line at `base` (dots), narrowed by `width`, turned a
// quarter anticlockwise when `upright`.
void DrawText(QPainter& painter, QPointF base, const QString& text, double height, double width,
              Align align, bool upright) {
    const QFont font = DrawingFont(height);
    painter.save();
    painter.setFont(font);
    painter.translate(base);
    if (upright) painter.rotate(-90);
    painter.scale(width, 1);
    const double advance = QFontMetricsF(font, painter.device()).horizontalAdvance(text);
    painter.drawText(QPointF(align == Align::Centre ? -advance / 2 : 0, 0), text);
    painter.restore();
}

// A size as the standard draws it: thin extension and dimension lines, a
// filled arrow at either end inside, the size above the line (left of it,
// reading upwards, when the line is upright).
template <typename At> void DrawDimension(QPainter& painter, const Dimension& d, const At& at) {
    const form::Point a =
        d.vertical ? form::Point{d.line, d.from.y} : form::Point{d.from.x, d.line};
    const form::Point b = d.vertical ? form::Point{d.line, d.to.y} : form::Point{d.to.x, d.line};
    const double past = d.vertical ? (d.line > d.from.x ? Overshoot : -Overshoot)
                                   : (d.line > d.from.y ? Overshoot : -Overshoot);
    painter.setPen(PenOf(Stroke::Thin));
    for (const auto& [from, foot] : {std::pair{d.from, a}, std::pair{d.to, b}}) {
        const form::Point end =
            d.vertical ? form::Point{foot.x + past, foot.y} : form::Point{foot.x, foot.y + past};
        painter.drawLine(at(from), at(end));
    }
    painter.drawLine(at(a), at(b));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length > 0) {
        const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
        for (const auto& [tip, sign] : {std::pair{a, 1.0}, std::pair{b, -1.0}}) {
            const form::Point back{tip.x + sign * ux * ArrowLength,
                                   tip.y + sign * uy * ArrowLength};
            const QPointF points[] = {
                at(tip), at({back.x - uy * ArrowWidth / 2, back.y + ux * ArrowWidth / 2}),
                at({back.x + uy * ArrowWidth / 2, back.y - ux * ArrowWidth / 2})};
            painter.drawPolygon(points, 3);
        }
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    const form::Point middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
    const form::Point base = d.vertical ? form::Point{middle.x - TextClearance, middle.y}
                                        : form::Point{middle.x, middle.y + TextClearance};
    DrawText(painter, at(base), QString::fromStdString(d.text), TableTextHeight, 1, Align::Centre,
             d.vertical);
}

} // namespace

std::optional<file::WriteRefusal> WriteSheetPdf(const std::string& path, const Sheet& sheet) {
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    const auto failure = file::WriteChecked(name, [&sheet](QIODevice& device) {
        QPdfWriter writer(&device);
        writer.setCreator(QStringLiteral("Korvel"));
        writer.setTitle(QStringLiteral("Чертеж зубчатого колеса"));
        writer.setResolution(DotsPerInch);
        writer.setPageLayout(
            QPageLayout(QPageSize(QSizeF(sheet.width, sheet.height), QPageSize::Millimeter),
                        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer)) return false;
        painter.setRenderHint(QPainter::Antialiasing);
        auto at = [&sheet](form::Point p) {
            return QPointF(p.x * DotsPerMm, (sheet.height - p.y) * DotsPerMm);
        };
        for (const Line& l : sheet.lines) {
            painter.setPen(PenOf(l.stroke));
            painter.drawLine(at(l.a), at(l.b));
        }
        painter.setBrush(Qt::NoBrush);
        for (const Circle& c : sheet.circles) {
            painter.setPen(PenOf(c.stroke));
            const double r = c.radius * DotsPerMm;
            painter.drawEllipse(at(c.centre), r, r);
        }
        if (!sheet.outline.empty()) {
            QPainterPath outline(at(sheet.outline.front()));
            for (const form::Point& p : sheet.outline)
                outline.lineTo(at(p));
            outline.closeSubpath();
            QPen pen = PenOf(Stroke::Main);
            pen.setJoinStyle(Qt::RoundJoin);
            painter.setPen(pen);
            painter.drawPath(outline);
        }
        painter.setPen(Qt::black);
        for (const Text& t : sheet.texts)
            DrawText(painter, at(t.at), QString::fromStdString(t.text), t.height, t.width, t.align,
                     false);
        for (const Dimension& d : sheet.dimensions)
            DrawDimension(painter, d, at);
        return painter.end();
    });
    if (failure) return file::WriteRefusal{{}, failure};
    return std::nullopt;
}

} // namespace gear::sheet
