#include "shift_map_values.h"

#include "basic_geometry.h"
#include "entries.h"
#include "faults.h"
#include "store_calculation.h"
#include "tooth_blocks.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// What a point of the map needs of the store: the basic geometry, the
// transverse profile and the meshing checks. Throws the calculation's fault,
// or the refusal of a pair that cannot be made: the rest would be stand-in
// values, no quantity to draw a line of.
void CalculatePoint(const TGearInput& pair, double x1, double x2, TGearResults& g,
                    char separator = '.') {
    CalcBasicGeometry(AtShifts(pair, x1, x2), g);
    if (auto refused = entries::CheckPair(g, separator)) throw GearError(refused->message);
    const tooth::PairAngles a = tooth::AnglesOf(g);
    tooth::TransverseProfile(g, a);
    tooth::MeshingChecks(g, a);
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
    if (!basic.Ok() || entries::CheckPair(basic.store, '.')) return failed;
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
    case LineKind::Fails:
        break;
    }
    return NaN;
}

bool Continuous(LineKind kind) {
    return kind != LineKind::Fails && kind != LineKind::Undercut1 && kind != LineKind::Undercut2;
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

std::vector<LineDefinition> MapLines(double awLow, double awHigh) {
    std::vector<LineDefinition> lines{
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
