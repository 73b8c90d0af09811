// Measuring a tooth outline the way the shop measures a gear: radii, the
// chord across a tooth on a circle, a caliper over spanned teeth, a roller in
// a space. Written from the outline's points alone, not from the generator.
#pragma once

#include "tooth_form.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

namespace gear::testing {

using form::Point;

inline double Radius(Point p) { return std::hypot(p.x, p.y); }

inline double LargestRadius(const std::vector<Point>& outline) {
    double r = 0;
    for (Point p : outline)
        r = std::max(r, Radius(p));
    return r;
}

inline double SmallestRadius(const std::vector<Point>& outline) {
    double r = std::numeric_limits<double>::max();
    for (Point p : outline)
        r = std::min(r, Radius(p));
    return r;
}

// Where the segment from a to b meets the circle of radius r (first meeting).
inline std::optional<Point> OnCircle(Point a, Point b, double r) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double qa = dx * dx + dy * dy, qb = 2 * (a.x * dx + a.y * dy);
    const double qc = a.x * a.x + a.y * a.y - r * r;
    const double disc = qb * qb - 4 * qa * qc;
    if (qa == 0 || disc < 0) return std::nullopt;
    for (double sign : {-1.0, 1.0}) {
        const double t = (-qb + sign * std::sqrt(disc)) / (2 * qa);
        if (t >= 0 && t <= 1) return Point{a.x + t * dx, a.y + t * dy};
    }
    return std::nullopt;
}

// The chord across the tooth centred on +x on the circle of diameter dy:
// the distance between the two flanks' points on that circle.
inline double ChordAcrossTooth(const std::vector<Point>& tooth, double dy) {
    std::vector<Point> hits;
    for (std::size_t i = 0; i + 1 < tooth.size(); ++i)
        if (auto p = OnCircle(tooth[i], tooth[i + 1], dy / 2)) {
            // A vertex on the circle, within rounding, ends one segment and
            // starts the next: one point.
            if (hits.empty() || std::hypot(p->x - hits.back().x, p->y - hits.back().y) > 1e-9)
                hits.push_back(*p);
        }
    if (hits.size() != 2) return std::numeric_limits<double>::quiet_NaN();
    return std::hypot(hits[0].x - hits[1].x, hits[0].y - hits[1].y);
}

// A caliper over the teeth whose middles lie at angles 0 .. (zw - 1) 2 pi/z:
// the distance between two parallel lines, parallel to the span's bisector,
// touching the outer flanks. The jaws are small: they touch the flanks in the
// band of radii [rLow, rHigh] and nothing else of the gear.
inline double CaliperOverTeeth(const std::vector<Point>& outline, int z, int zw, double rLow,
                               double rHigh) {
    const double pitch = 2 * std::numbers::pi / z;
    const double bisector = (zw - 1) * pitch / 2;
    const double nx = -std::sin(bisector), ny = std::cos(bisector);
    double low = std::numeric_limits<double>::max(), high = -low;
    for (Point p : outline) {
        if (Radius(p) < rLow || Radius(p) > rHigh) continue;
        const double off = std::remainder(std::atan2(p.y, p.x) - bisector, 2 * std::numbers::pi);
        const double along = p.x * nx + p.y * ny;
        if (off > -bisector - pitch / 2 && off < -bisector) low = std::min(low, along);
        if (off < bisector + pitch / 2 && off > bisector) high = std::max(high, along);
    }
    return high - low;
}

inline double DistanceToSegment(Point c, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((c.x - a.x) * dx + (c.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(c.x - a.x - t * dx, c.y - a.y - t * dy);
}

inline double DistanceToOutline(Point c, const std::vector<Point>& outline) {
    double d = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < outline.size(); ++i)
        d = std::min(d, DistanceToSegment(c, outline[i], outline[(i + 1) % outline.size()]));
    return d;
}

// The circle of radius rollerRadius resting in the space above the tooth on
// +x (its middle at angle pi/z), touching both flanks: the diameter of the
// circle through its centre, found by bisection on the centre's radius.
inline double RollerCentreDiameter(const std::vector<Point>& outline, int z, double rollerRadius,
                                   double outer) {
    const double angle = std::numbers::pi / z;
    const auto gap = [&](double r) {
        return DistanceToOutline({r * std::cos(angle), r * std::sin(angle)}, outline) -
               rollerRadius;
    };
    // The roller is wedged at `inside` and free at `outside`.
    double inside = SmallestRadius(outline), outside = outer;
    for (int i = 0; i < 60; ++i) {
        const double middle = 0.5 * (inside + outside);
        (gap(middle) < 0 ? inside : outside) = middle;
    }
    return inside + outside;
}

// Signed distance (mm) of p from the ideal involute flank of the upper side
// of the tooth centred on +x, positive out into the space. The flank's polar
// angle at radius r is the half angular thickness on the reference circle
// plus inv(alpha_t) - inv(alpha_r), cos(alpha_r) = rb / r; the involute's
// normal is tangent to the base circle, so an angular error shows by the
// factor r cos(alpha_r).
inline double FromInvolute(Point p, double rb, double halfAngleOnReference, double invAlphaT) {
    const double r = Radius(p);
    const double alphaR = std::acos(std::min(1.0, rb / r));
    const double flank = halfAngleOnReference + invAlphaT - (std::tan(alphaR) - alphaR);
    return (std::atan2(p.y, p.x) - flank) * r * std::cos(alphaR);
}

} // namespace gear::testing
