// The map of shift coefficients: the x1-x2 plane of a gear pair with the
// boundaries of the meshing checks (the blocking contour). Every value comes
// from the engine's own calculation at the point; the lines are traced
// between grid points to a small fraction of the grid step.
#pragma once

#include "gear_input.h"

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace gear::shiftmap {

// What the meshing checks say at one point (x1, x2).
struct PointValues {
    bool ok = false; // the calculation ran to its end
    double x1 = 0, x2 = 0;
    double aw = 0, epsAlpha = 0, sna1 = 0, sna2 = 0;
    double xMin1 = 0, xMin2 = 0;
    double rhoL1 = 0, rhoP1 = 0, rhoL2 = 0, rhoP2 = 0;
    bool noUndercut1 = false, noUndercut2 = false;
    bool noInterference1 = false, noInterference2 = false;
    bool onInvolute1 = false, onInvolute2 = false;
};

// The pair with the shift coefficients given as x1, x2.
TGearInput AtShifts(const TGearInput& pair, double x1, double x2);

// The checks at (x1, x2) through the basic geometry, the transverse profile
// and the meshing checks only: the blocks they read, nothing else.
PointValues EvaluatePoint(const TGearInput& pair, double x1, double x2);

// The same through the whole calculation (measured at the tip circles), as a
// reference for the short path.
PointValues EvaluateFully(const TGearInput& pair, double x1, double x2);

enum class LineKind {
    Fails,         // the calculation cannot be made on one side
    Undercut1,     // undercut of the pinion
    Undercut2,     // of the wheel
    Interference1, // interference of the pinion
    Interference2,
    BelowBase1, // boundary point below the base circle
    BelowBase2,
    Contact,       // transverse contact ratio = level
    TipThickness1, // normal tip thickness of the pinion = level * m
    TipThickness2,
    CentreDistance, // working centre distance = level (mm)
};

struct LineDefinition {
    LineKind kind = LineKind::Fails;
    double level = 0;
    bool bounds = false; // a boundary of the allowed region (drawn solid)
};

// The value of a line at a point: positive on the side a check allows,
// negative on the other, 0 on the line; NaN where the calculation fails
// (except for the Fails line itself). Flags give +1 / -1.
double LineValue(const LineDefinition& line, const PointValues& p, double module);

struct Window {
    double x1Min = -1, x1Max = 2, x2Min = -1, x2Max = 2;
};

struct TracedPoint {
    double x1 = 0, x2 = 0;
};

struct Segment {
    TracedPoint a, b;
};

struct TracedLine {
    LineDefinition definition;
    std::vector<Segment> segments;
};

struct ShiftMap {
    TGearInput pair;
    Window window;
    int n1 = 0, n2 = 0;              // grid points along x1 and x2
    std::vector<PointValues> points; // index i + n1 * j
    std::vector<LineDefinition> definitions;
    std::vector<TracedLine> lines;
    // With the centre distance given: the one sum x1 + x2 it allows.
    std::optional<double> xSum;
    // The traced crossing of each line on each grid edge, where it has one:
    // along x1 at i + (n1 - 1) j, along x2 at i + n1 j.
    std::vector<std::vector<std::optional<TracedPoint>>> alongX1, alongX2;

    const PointValues& At(int i, int j) const {
        return points[static_cast<std::size_t>(i + n1 * j)];
    }
    double X1(int i) const;
    double X2(int j) const;
    // The side of line `k` at (x1, x2) the map shows: +1, -1, or 0 where the
    // grid cannot tell (outside the window, a cell the calculation fails in).
    int SideAt(std::size_t k, double x1, double x2) const;
    // True where every bounding line is on its allowed side.
    bool AllowedAt(double x1, double x2) const;
    // The allowed part of cell (i, j) as a convex polygon (empty if none).
    std::vector<TracedPoint> AllowedPolygon(int i, int j) const;
};

// Runs body(0) ... body(count - 1), in any order, possibly on many threads;
// returns when all have run.
using ParallelFor = std::function<void(int count, const std::function<void(int)>& body)>;

// Runs on std::thread, one per hardware thread.
void ThreadsFor(int count, const std::function<void(int)>& body);

// The lines of the map: the boundaries, and centre distances at round values
// spanning `awLow` .. `awHigh`.
std::vector<LineDefinition> MapLines(double awLow, double awHigh);

// The window in which the boundaries of the pair lie, from a coarse look at
// a wide square.
Window SuggestWindow(const TGearInput& pair, const ParallelFor& parallel = ThreadsFor);

// The map of `pair` (its shift coefficients ignored) on an n x n grid over
// `window`, every line traced to 1e-4 in x. Gives nothing when `cancel` is
// set before it ends.
std::optional<ShiftMap> ComputeMap(const TGearInput& pair, const Window& window, int n,
                                   const ParallelFor& parallel = ThreadsFor,
                                   const std::atomic<bool>* cancel = nullptr);

// Where the traced point of a line is: the bracket it was found in.
inline constexpr double TraceTolerance = 1e-4;

} // namespace gear::shiftmap
