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

// A line that leads on to what follows: a title ("Длина общей нормали:",
// "Проверка коэффициента перекрытия"), a banner, or the first line of a
// label that goes on. Values hold '='; verdicts end a sentence.
bool Leads(const QString& line) {
    const QString text = line.trimmed();
    return !text.isEmpty() && !text.contains(QLatin1Char('=')) &&
           !text.endsWith(QLatin1Char('!')) && !text.endsWith(QLatin1Char('.'));
}

// A page may not end on a line that leads, even with blank lines after it,
// nor part a continued line (one that starts with blanks, the wheel's value
// under the pinion's) from the line above.
bool MayBreakBefore(const QStringList& lines, qsizetype i) {
    if (i <= 0 || i >= lines.size()) return true;
    const QString& next = lines[i];
    if (next.startsWith(QLatin1Char(' ')) && !next.trimmed().isEmpty()) return false;
    qsizetype last = i - 1;
    while (last > 0 && lines[last].trimmed().isEmpty())
        --last;
    return !Leads(lines[last]);
}

// The allowed break in (from, to] nearest to `wanted`, or -1.
qsizetype BreakNear(const QStringList& lines, qsizetype from, qsizetype to, qsizetype wanted) {
    qsizetype best = -1;
    for (qsizetype b = to; b > from; --b)
        if (MayBreakBefore(lines, b) &&
            (best < 0 || std::abs(b - wanted) < std::abs(best - wanted)))
            best = b;
    return best;
}

} // namespace

std::vector<qsizetype> PageStarts(const QStringList& lines, int perPage) {
    const qsizetype n = lines.size();
    const qsizetype most = std::max(perPage, 1);
    // Every page as full as the breaks allow ...
    std::vector<qsizetype> starts{0};
    while (n - starts.back() > most) {
        const qsizetype start = starts.back();
        const qsizetype best = BreakNear(lines, start, start + most, start + most);
        // A run of unbreakable lines longer than a page breaks where it must.
        starts.push_back(best < 0 ? start + most : best);
    }
    // ... but the last, which shares the lines of the last two pages with the
    // page before it, so that the document does not end on a stub.
    if (starts.size() >= 2) {
        const qsizetype from = starts[starts.size() - 2];
        const qsizetype middle = from + (n - from + 1) / 2;
        const qsizetype even =
            BreakNear(lines, std::max(from, n - most - 1), std::min(n - 1, from + most), middle);
        if (even > 0) starts.back() = even;
    }
    return starts;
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
    const qreal top = 2 * line, bottom = height - 1.5 * line;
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
        // The binding edge's 20 mm, 10 elsewhere: a report of the usual
        // length fills three pages.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(20, 10, 10, 10), QPageLayout::Millimeter));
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
