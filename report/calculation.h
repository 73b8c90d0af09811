// One calculation as a value, from the typed numbers to the report's lines.
#pragma once

#include "entry_input.h"
#include "report.h"
#include "store_calculation.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gear {

struct Calculation {
    TGearResults store;
    Report report; // empty after a fault
    std::optional<CalcFault> fault;
    bool Ok() const { return !fault; }
};

// The whole calculation of one pair and its report with the ticked sections,
// numbers written with `separator`. Touches nothing but its result.
Calculation Calculate(const TGearInput& input, MeasuringDiameters dy,
                      const ReportSections& sections, char separator);

// The same from the store of a basic geometry already calculated (the tip
// and root diameters were needed first to choose `dy`).
Calculation Calculate(StoreCalculation basic, MeasuringDiameters dy, const ReportSections& sections,
                      char separator);

// The same without the report's lines (`report` stays empty), for a caller
// that composes the report from the store straight to where it goes.
Calculation CalculateWithoutReport(StoreCalculation basic, MeasuringDiameters dy);

// Everything an output needs of one calculated pair: the entries as they were
// calculated (with the sections and the separator), the input record with the
// tip modification and the hands, the results and the report's lines. The
// window, the map, files, korvel-cli and the batch all make it by
// CalculatePair; every output is written from it, so nothing downstream
// reads a widget's text or a box's raw text again.
struct CalculatedPair {
    entries::TypedEntries typed;
    // The basic geometry of `record` has gone on into `calc.store`.
    entries::InputRecord record;
    // The direction of each gear's teeth as its list spells it ("Правое").
    std::array<std::string, 2> hands;
    Calculation calc;
    // What the calculation changed of the entries unasked (a face width the
    // method raised), said beside the report, on standard error and in JSON.
    std::vector<std::string> notices;
    // Why the entries give no calculation; `calc` is empty then.
    std::optional<entries::Refusal> refusal;

    bool Ok() const { return !refusal && calc.Ok(); }
    ReportSections Sections() const;
    char Separator() const { return typed.separator; }
    form::TipModification Modification() const { return record.modification; }
    const std::string& Hand(form::Member member) const {
        return hands[member == form::Member::Pinion ? 0 : 1];
    }
    // The message of a refusal or fault worded for where it is shown, and the
    // entry it names (empty for a fault of the calculation itself); both empty
    // when Ok.
    std::string Message(entries::Shown shown = entries::Shown::Message) const;
    const std::string& Field() const;
};

// Whether the report's lines are composed into the value, or left to a writer
// that composes them from the store straight to where they go (the batch).
enum class ReportLines { Composed, Left };

// The one way from typed entries, whatever their source, to a calculation:
// the input record by entries::ReadInput, then the calculation continued from
// the basic geometry it checked. An engine error outside a calculating step
// is a refusal of the calculation too: the caller always gets a value.
// The entries are taken by value: a caller that gives them up moves them in.
CalculatedPair CalculatePair(entries::TypedEntries typed,
                             ReportLines lines = ReportLines::Composed);
// The same of `pair.typed` in place, the rest of `pair` as constructed: for
// the batch, which reads the entries into the value that calculates them.
void CalculatePairIn(CalculatedPair& pair, ReportLines lines = ReportLines::Composed);

} // namespace gear
