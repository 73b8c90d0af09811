#include "calculation.h"
#include "faults.h"
#include "width_notice.h"

namespace gear {

namespace {

Calculation WithReport(StoreCalculation computed, const ReportSections& sections, char separator) {
    Calculation calc{computed.store, {}, std::move(computed.fault)};
    if (calc.Ok()) calc.report = ComposedReport(calc.store, sections, separator);
    return calc;
}

} // namespace

Calculation Calculate(const TGearInput& input, MeasuringDiameters dy,
                      const ReportSections& sections, char separator) {
    return WithReport(CalculateStore(input, dy), sections, separator);
}

Calculation Calculate(StoreCalculation basic, MeasuringDiameters dy, const ReportSections& sections,
                      char separator) {
    return WithReport(CalculateToothDimensions(std::move(basic), dy), sections, separator);
}

Calculation CalculateWithoutReport(StoreCalculation basic, MeasuringDiameters dy) {
    StoreCalculation computed = CalculateToothDimensions(std::move(basic), dy);
    return Calculation{computed.store, {}, std::move(computed.fault)};
}

ReportSections CalculatedPair::Sections() const {
    ReportSections sections;
    sections.ticked = typed.sections;
    return sections;
}

std::string CalculatedPair::Message(entries::Shown shown) const {
    if (refusal) return entries::RefusalText(*refusal, shown);
    return calc.fault ? calc.fault->message : std::string();
}

const std::string& CalculatedPair::Field() const {
    static const std::string none;
    if (refusal) return refusal->field;
    return calc.fault ? calc.fault->field : none;
}

void CalculatePairIn(CalculatedPair& pair, ReportLines lines) {
    try {
        // Read into the pair's own record: a batch moved some two kilobytes
        // of it twice a pair.
        if (auto refused = entries::ReadInput(pair.typed, pair.record)) {
            pair.refusal = std::move(*refused);
            // Nothing of the entries read, as before the record was the pair's.
            pair.record = entries::InputRecord{};
            return;
        }
        // Continued from the basic geometry ReadInput computed: computing it
        // again would cost a batch a fifth of its time.
        pair.calc = lines == ReportLines::Composed
                        ? Calculate(std::move(pair.record.basic), pair.record.dy, pair.Sections(),
                                    pair.typed.separator)
                        : CalculateWithoutReport(std::move(pair.record.basic), pair.record.dy);
    } catch (const GearError& error) {
        // The diameters the program wrote itself failing to read back, or an
        // engine error outside a calculating step: still one message.
        pair.refusal.emplace();
        pair.refusal->kind = entries::Refusal::Kind::Calculation;
        pair.refusal->message = error.what();
        return;
    }
    for (std::size_t gear = 0; gear < 2; ++gear)
        pair.hands[gear] = std::string(pair.record.hands[gear]);
    if (pair.calc.Ok())
        pair.notices = RaisedWidthNotices(pair.record.input, pair.calc.store, pair.typed.separator);
}

CalculatedPair CalculatePair(entries::TypedEntries typed, ReportLines lines) {
    CalculatedPair pair;
    pair.typed = std::move(typed);
    CalculatePairIn(pair, lines);
    return pair;
}

} // namespace gear
