// The results as a printed document: the export's header block with the
// entries, then the report, on A4 pages in a fixed-pitch face with the pair's
// title and page numbers. Written to PDF by Qt's own writer or sent to a
// printer, so that neither needs a word processor.
#pragma once

#include "checked_file.h"
#include "word_export.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

class QPagedPaintDevice;
class QPrinter;

namespace gear::document {

struct Document {
    QString title;     // on top of every page
    QStringList lines; // the header block, then the report
};

// The document of a report as the export composes it.
Document ResultsDocument(const EntryTexts& entries, const std::vector<std::string>& report);

// Where each page of `lines` starts, `perPage` lines a page at most: every
// page filled as far as the breaks allow, the last two sharing their lines
// evenly; never parting the wheel's value from the pinion's above it, nor a
// title (even with blank lines after it) from what it heads.
std::vector<qsizetype> PageStarts(const QStringList& lines, int perPage);

// Lays the document out on the device's pages.
void Paint(const Document& document, QPagedPaintDevice& device);

// Writes the PDF atomically: a failed write leaves a file that was there as
// it was. Gives nothing when written, otherwise why not.
std::optional<file::WriteRefusal> WritePdf(const Document& document, const QString& path);

// The printer as the print dialog set it up.
void Print(const Document& document, QPrinter& printer);

} // namespace gear::document
