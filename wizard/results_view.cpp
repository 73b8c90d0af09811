#include "results_view.h"

#include <QPlainTextEdit>

namespace korvel {

void ResultsView::RemoveAllLines() { view_->clear(); }

void ResultsView::AppendLine(const std::string& line) {
    view_->appendPlainText(QString::fromStdString(line));
}

} // namespace korvel
