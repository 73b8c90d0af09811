#include "shift_map_values.h"

#include "basic_geometry.h"
#include "entries.h"
#include "faults.h"
#include "store_calculation.h"
#include "tooth_blocks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace gear::shiftmap {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

PointValues FromStore(const TGearResults& g, double x1, double x2) {
    PointValues p;
    p.ok = true;
    p.x1 = x1;
    p.x2 = x2;
    p.aw = g.Aw;
    p.epsAlpha = g.EpsAlpha;
    p.sna1 = g.Sna1;
    p.sna2 = g.Sna2;
    p.xMin1 = g.XMin1;
    p.xMin2 = g.XMin2;
    p.rhoL1 = g.RhoL1;
    p.rhoP1 = g.RhoP1;
    p.rhoL2 = g.RhoL2;
    p.rhoP2 = g.RhoP2;
    p.noUndercut1 = g.NoUndercut1 != 0;
    p.noUndercut2 = g.NoUndercut2 != 0;
    p.noInterference1 = g.NoInterference1 != 0;
    p.noInterference2 = g.NoInterference2 != 0;
    p.onInvolute1 = g.BoundaryOnInvolute1 != 0;
    p.onInvolute2 = g.BoundaryOnInvolute2 != 0;
    p.internal = g.Internal != 0;
    p.involuteClear = g.InvoluteClear != 0;
    p.tipClear = g.TipClear != 0;
    p.cutterTipClear = g.CutterTipClear != 0;
    p.tipOutsideN0 = g.TipOutsideN0 != 0;
    p.noTrimming = g.NoTrimming != 0;
    p.radialAssemblyClear = g.RadialAssemblyClear != 0;
    return p;
}

} // namespace

TGearInput AtShifts(const TGearInput& pair, double x1, double x2) {
    TGearInput in = pair;
    in.Aw = 0;
    in.X1 = x1;
    in.X2 = x2;
    return in;
}

namespace {

// The refusals of the entries' reading for a pair whose basic geometry is in
// `g`, in its order: the pair check, then for an internal pair a gear whose
// involute does not reach its tip (the ring's, ended by the cutter's tip,
// depends on x2). An external pair's map keeps to the pair check.
std::optional<std::string> Refused(const TGearResults& g, const BasicAngles& taken,
                                   char separator) {
    if (auto refused = entries::CheckPair(g, taken, separator)) return std::move(refused->message);
    if (!g.Internal) return std::nullopt;
    for (int gear = 1; gear <= 2; ++gear)
        if (auto message = entries::InvoluteAboveTip(
                gear, entries::MeasuringRangeOf(g, taken, gear, separator), separator))
            return message;
    return std::nullopt;
}

// What a point of the map needs of the store: the basic geometry, the
// transverse profile and the meshing checks. Throws the calculation's fault,
// or the refusal of a pair that cannot be made: the rest would be stand-in
// values, no quantity to draw a line of.
void CalculatePoint(const TGearInput& pair, double x1, double x2, TGearResults& g,
                    char separator = '.') {
    BasicAngles taken;
    CalcBasicGeometry(AtShifts(pair, x1, x2), g, taken);
    if (auto refused = Refused(g, taken, separator)) throw GearError(*refused);
    const tooth::PairAngles a = tooth::AnglesOf(g, taken);
    const tooth::TipSines tips = tooth::TransverseProfile(g, a);
    tooth::MeshingChecks(g, a, tips);
}

} // namespace

PointValues EvaluatePoint(const TGearInput& pair, double x1, double x2) {
    TGearResults g;
    try {
        CalculatePoint(pair, x1, x2, g);
    } catch (const GearError&) {
        PointValues failed;
        failed.x1 = x1;
        failed.x2 = x2;
        return failed;
    }
    return FromStore(g, x1, x2);
}

PointValues EvaluateFully(const TGearInput& pair, double x1, double x2) {
    const TGearInput in = AtShifts(pair, x1, x2);
    const StoreCalculation basic = CalculateBasicGeometry(in);
    PointValues failed;
    failed.x1 = x1;
    failed.x2 = x2;
    if (!basic.Ok() || Refused(basic.store, basic.angles, '.')) return failed;
    const StoreCalculation calc =
        CalculateToothDimensions(basic, {basic.store.Da1, basic.store.Da2});
    if (!calc.Ok()) return failed;
    return FromStore(calc.store, x1, x2);
}

std::string FaultAt(const TGearInput& pair, double x1, double x2, char separator) {
    TGearResults g;
    try {
        CalculatePoint(pair, x1, x2, g, separator);
    } catch (const GearError& e) {
        return e.what();
    }
    return {};
}

double LineValue(const LineDefinition& line, const PointValues& p, double module) {
    if (line.kind == LineKind::Fails) return p.ok ? 1.0 : -1.0;
    if (!p.ok) return NaN;
    // The undercut verdict gives the side; the distance to x_min leads the
    // search to where it flips.
    switch (line.kind) {
    case LineKind::Undercut1:
        return p.noUndercut1 ? std::max(0.0, p.x1 - p.xMin1) : std::min(-1e-300, p.x1 - p.xMin1);
    case LineKind::Undercut2:
        return p.noUndercut2 ? std::max(0.0, p.x2 - p.xMin2) : std::min(-1e-300, p.x2 - p.xMin2);
    case LineKind::Interference1:
        return (p.rhoP1 - p.rhoL1) / module;
    case LineKind::Interference2:
        return (p.rhoP2 - p.rhoL2) / module;
    case LineKind::BelowBase1:
        return p.rhoL1 / module;
    case LineKind::BelowBase2:
        return p.rhoL2 / module;
    case LineKind::Contact:
        return p.epsAlpha - line.level;
    case LineKind::TipThickness1:
        return p.sna1 / module - line.level;
    case LineKind::TipThickness2:
        return p.sna2 / module - line.level;
    case LineKind::CentreDistance:
        return p.aw - line.level;
    case LineKind::RingInterference2:
        return p.noInterference2 ? 1.0 : -1.0;
    case LineKind::InvoluteClear:
        return p.involuteClear ? 1.0 : -1.0;
    case LineKind::TipClear:
        return p.tipClear ? 1.0 : -1.0;
    case LineKind::CutterTipClear:
        return p.cutterTipClear ? 1.0 : -1.0;
    case LineKind::TipOutsideN0:
        return p.tipOutsideN0 ? 1.0 : -1.0;
    case LineKind::NoTrimming:
        return p.noTrimming ? 1.0 : -1.0;
    case LineKind::RadialAssembly:
        return p.radialAssemblyClear ? 1.0 : -1.0;
    case LineKind::Fails:
        break;
    }
    return NaN;
}

bool VerdictOnly(LineKind kind) {
    switch (kind) {
    case LineKind::Fails:
    case LineKind::RingInterference2:
    case LineKind::InvoluteClear:
    case LineKind::TipClear:
    case LineKind::CutterTipClear:
    case LineKind::TipOutsideN0:
    case LineKind::NoTrimming:
    case LineKind::RadialAssembly:
        return true;
    default:
        return false;
    }
}

bool Continuous(LineKind kind) {
    return !VerdictOnly(kind) && kind != LineKind::Undercut1 && kind != LineKind::Undercut2;
}

Flag TGearResults::*StoreFlag(const LineDefinition& line) {
    using G = TGearResults;
    switch (line.kind) {
    case LineKind::Undercut1:
        return &G::NoUndercut1;
    case LineKind::Undercut2:
        return &G::NoUndercut2;
    case LineKind::Interference1:
        return &G::NoInterference1;
    case LineKind::Interference2:
    case LineKind::RingInterference2:
        return &G::NoInterference2;
    case LineKind::BelowBase1:
        return &G::BoundaryOnInvolute1;
    case LineKind::BelowBase2:
        return &G::BoundaryOnInvolute2;
    case LineKind::Contact:
        return line.level == 1.0 ? &G::ContactRatioOk : nullptr;
    case LineKind::TipThickness1:
    case LineKind::TipThickness2:
        return line.level == 0.0 ? &G::TipsNotPointed : nullptr;
    case LineKind::InvoluteClear:
        return &G::InvoluteClear;
    case LineKind::TipClear:
        return &G::TipClear;
    case LineKind::CutterTipClear:
        return &G::CutterTipClear;
    case LineKind::TipOutsideN0:
        return &G::TipOutsideN0;
    case LineKind::NoTrimming:
        return &G::NoTrimming;
    case LineKind::RadialAssembly:
        return &G::RadialAssemblyClear;
    case LineKind::Fails:
    case LineKind::CentreDistance:
        break;
    }
    return nullptr;
}

double Closeness(const LineDefinition& line) {
    switch (line.kind) {
    case LineKind::Contact:
    case LineKind::TipThickness1:
    case LineKind::TipThickness2:
        return 1e-9;
    case LineKind::CentreDistance:
        return 1e-9 * std::max(1.0, std::fabs(line.level));
    default:
        return 0;
    }
}

namespace {

std::vector<LineDefinition> InternalLines() {
    return {
        {LineKind::Fails, 0, true},
        {LineKind::Undercut1, 0, true},
        {LineKind::Interference1, 0, true},
        {LineKind::RingInterference2, 0, true},
        {LineKind::BelowBase1, 0, true},
        {LineKind::InvoluteClear, 0, true},
        {LineKind::TipClear, 0, true},
        {LineKind::CutterTipClear, 0, true},
        {LineKind::TipOutsideN0, 0, true},
        {LineKind::NoTrimming, 0, true},
        // A pinion that cannot go in radially goes in along its axis: the
        // report says so, the mesh is no worse for it.
        {LineKind::RadialAssembly, 0, false},
        {LineKind::Contact, 1.0, true},
        {LineKind::Contact, 1.2, false},
        {LineKind::TipThickness1, 0.0, true},
        {LineKind::TipThickness1, 0.25, false},
        {LineKind::TipThickness1, 0.4, false},
        {LineKind::TipThickness2, 0.0, true},
        {LineKind::TipThickness2, 0.25, false},
        {LineKind::TipThickness2, 0.4, false},
    };
}

} // namespace

std::vector<LineDefinition> MapLines(double awLow, double awHigh, PairKind pair) {
    std::vector<LineDefinition> lines = pair == PairKind::Internal
                                            ? InternalLines()
                                            : std::vector<LineDefinition>{
                                                  {LineKind::Fails, 0, true},
                                                  {LineKind::Undercut1, 0, true},
                                                  {LineKind::Undercut2, 0, true},
                                                  {LineKind::Interference1, 0, true},
                                                  {LineKind::Interference2, 0, true},
                                                  {LineKind::BelowBase1, 0, true},
                                                  {LineKind::BelowBase2, 0, true},
                                                  {LineKind::Contact, 1.0, true},
                                                  {LineKind::Contact, 1.2, false},
                                                  {LineKind::TipThickness1, 0.0, true},
                                                  {LineKind::TipThickness1, 0.25, false},
                                                  {LineKind::TipThickness1, 0.4, false},
                                                  {LineKind::TipThickness2, 0.0, true},
                                                  {LineKind::TipThickness2, 0.25, false},
                                                  {LineKind::TipThickness2, 0.4, false},
                                              };
    // Round centre distances, some eight of them across the map.
    const double span = awHigh - awLow;
    if (std::isfinite(span) && span > 0) {
        const double raw = span / 8;
        const double decade = std::pow(10.0, std::floor(std::log10(raw)));
        double step = decade;
        for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
            if (decade * factor >= raw) {
                step = decade * factor;
                break;
            }
        for (double k = std::ceil(awLow / step); k * step <= awHigh && lines.size() < 40; k += 1)
            lines.push_back({LineKind::CentreDistance, k * step, false});
    }
    return lines;
}

} // namespace gear::shiftmap
