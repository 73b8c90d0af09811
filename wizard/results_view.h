// The results view as the report writer's line sink.
#pragma once

#include "report.h"

class QPlainTextEdit;

namespace korvel {

class ResultsView : public gear::ReportSink {
public:
    explicit ResultsView(QPlainTextEdit* view) : view_(view) {}
    void RemoveAllLines() override;
    void AppendLine(const std::string& line) override;

private:
    QPlainTextEdit* view_;
};

} // namespace korvel
