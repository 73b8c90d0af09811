#include "report_document.h"

#include "checked_file.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gear::document {

namespace {

QFont FixedFace(qreal points) {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono"),
                      QStringLiteral("Courier New")});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(points);
    return font;
}

// A page may not end on a title or on the first line of a label that goes
// on (lines without '='), nor part a continued line (one that starts with
// blanks, the wheel's value under the pinion's) from the line above.
bool MayBreakBefore(const QStringList& lines, qsizetype i) {
    if (i <= 0 || i >= lines.size()) return true;
    const QString& next = lines[i];
    const QString& prev = lines[i - 1];
    const bool continues = next.startsWith(QLatin1Char(' ')) && !next.trimmed().isEmpty();
    const bool leads = !prev.trimmed().isEmpty() && !prev.contains(QLatin1Char('='));
    return !continues && !leads;
}

} // namespace

std::vector<qsizetype> PageStarts(const QStringList& lines, int perPage) {
    const qsizetype n = lines.size();
    perPage = std::max(perPage, 1);
    // The fewest pages the breaks allow, each near an even share.
    for (qsizetype pages = std::max<qsizetype>(1, (n + perPage - 1) / perPage);; ++pages) {
        const double share = static_cast<double>(n) / static_cast<double>(pages);
        std::vector<qsizetype> starts{0};
        qsizetype start = 0;
        while (n - start > perPage) {
            const qsizetype wanted = start + static_cast<qsizetype>(std::ceil(share));
            qsizetype best = -1;
            for (qsizetype b = start + perPage; b > start; --b)
                if (MayBreakBefore(lines, b) &&
                    (best < 0 || std::abs(b - wanted) < std::abs(best - wanted)))
                    best = b;
            // A run of unbreakable lines longer than a page breaks where it must.
            start = best < 0 ? start + perPage : best;
            starts.push_back(start);
        }
        if (static_cast<qsizetype>(starts.size()) <= pages || pages >= n) return starts;
    }
}

Document ResultsDocument(const EntryTexts& entries, const std::vector<std::string>& report) {
    Document document;
    document.title = QStringLiteral("Зубчатая передача: Z1 = %1, Z2 = %2, m = %3 мм")
                         .arg(QString::fromStdString(entries.eZ1).trimmed(),
                              QString::fromStdString(entries.eZ2).trimmed(),
                              QString::fromStdString(entries.eM).trimmed());
    for (const std::string& line : HeaderBlock(entries))
        document.lines << QString::fromStdString(line);
    for (const std::string& line : report)
        document.lines << QString::fromStdString(line);
    return document;
}

void Paint(const Document& document, QPagedPaintDevice& device) {
    QPainter painter(&device);
    const QFont body = FixedFace(10);
    QFont heading = FixedFace(10);
    heading.setBold(true);
    const QFontMetricsF metrics(body, &device);
    const qreal line = metrics.lineSpacing();
    const qreal width = device.width(), height = device.height();
    // Title and rule above, page number below; the body in between.
    const qreal top = 2.5 * line, bottom = height - 2 * line;
    const int perPage = std::max(1, static_cast<int>((bottom - top) / line));
    const std::vector<qsizetype> starts = PageStarts(document.lines, perPage);
    const int pages = static_cast<int>(starts.size());
    for (int page = 0; page < pages; ++page) {
        if (page > 0) device.newPage();
        painter.setFont(heading);
        painter.drawText(QRectF(0, 0, width, line), Qt::AlignLeft | Qt::AlignVCenter,
                         document.title);
        painter.drawLine(QPointF(0, 1.5 * line), QPointF(width, 1.5 * line));
        painter.setFont(body);
        const qsizetype first = starts[static_cast<std::size_t>(page)];
        const qsizetype last =
            page + 1 < pages ? starts[static_cast<std::size_t>(page + 1)] : document.lines.size();
        qreal y = top + metrics.ascent();
        for (qsizetype i = first; i < last; ++i, y += line)
            painter.drawText(QPointF(0, y), document.lines[i]);
        painter.drawText(QRectF(0, height - line, width, line), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Страница %1 из %2").arg(page + 1).arg(pages));
    }
}

std::optional<file::WriteRefusal> WritePdf(const Document& document, const QString& path) {
    const auto failure = gear::file::WriteChecked(path, [&document](QIODevice& device) {
        QPdfWriter writer(&device);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Korvel"));
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(20, 15, 15, 15), QPageLayout::Millimeter));
        Paint(document, writer);
        return true;
    });
    if (failure) return file::WriteRefusal{{}, *failure};
    return std::nullopt;
}

void Print(const Document& document, QPrinter& printer) {
    printer.setDocName(document.title);
    Paint(document, printer);
}

} // namespace gear::document
