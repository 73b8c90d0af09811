#include "report.h"

namespace gear {

void BuildReport(ReportSink& view, const ReportSections&) { view.RemoveAllLines(); }

} // namespace gear
