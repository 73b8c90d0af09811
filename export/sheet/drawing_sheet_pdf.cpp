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
        for (const Text& t : sheet.texts) {
            QFont font(QStringLiteral("Liberation Sans"));
            font.setPixelSize(std::max(1, static_cast<int>(t.height / CapHeight * DotsPerMm)));
            painter.setFont(font);
            const QString text = QString::fromStdString(t.text);
            QPointF base = at(t.at);
            if (t.align == Align::Centre)
                base.rx() -= QFontMetricsF(font, &writer).horizontalAdvance(text) / 2;
            painter.drawText(base, text);
        }
        return painter.end();
    });
    if (failure) return file::WriteRefusal{{}, failure};
    return std::nullopt;
}

} // namespace gear::sheet
