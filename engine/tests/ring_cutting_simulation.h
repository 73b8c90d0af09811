// A direct simulation of a shaper cutter cutting a ring gear, written from
// the machine's motion alone and not from the envelope the engine computes:
// the cutter's whole tooth outline is drawn as a fine polygon from its
// definition (involute flanks, tip rounding, radial flank below the base
// circle, root circle), its teeth are stepped through one turn of the ring,
// and the ring's material is a set of rays from its centre, each keeping the
// largest radius any cutter position has reached on it. Plain numbers in,
// radii out; bounded by the count of steps.
#pragma once

#include "tooth_form.h"
#include "tooth_form_cutter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <vector>

namespace gear::testing::ring {

using form::CutterSetup;
using form::Point;

constexpr double Pi = std::numbers::pi;

inline double InvoluteOf(double a) { return std::tan(a) - a; }

// The angle whose involute is v (bisection: slow and plainly right).
inline double InvoluteInverseOf(double v) {
    double low = 0, high = Pi / 2 - 1e-12;
    for (int i = 0; i < 200; ++i) {
        const double middle = 0.5 * (low + high);
        (InvoluteOf(middle) < v ? low : high) = middle;
    }
    return 0.5 * (low + high);
}

// The machine mesh written from the method note (section 1.2, GOST 19274-73):
// inv(alpha_tw0) = 2 (x2 - x0) tan(alpha) / (z2 - z0) + inv(alpha_t),
// aw0 = m (z2 - z0) cos(alpha_t) / (2 cos(beta) cos(alpha_tw0)).
struct Machine {
    double alphaT, alphaTw0, aw0;
};

inline Machine MachineOf(const CutterSetup& s) {
    const double alphaT = std::atan(std::tan(s.alpha) / std::cos(s.beta));
    const double inv = 2 * (s.x - s.x0) * std::tan(s.alpha) / (s.z - s.z0) + InvoluteOf(alphaT);
    const double alphaTw0 = InvoluteInverseOf(inv);
    return {alphaT, alphaTw0,
            s.m * (s.z - s.z0) * std::cos(alphaT) / (2 * std::cos(s.beta) * std::cos(alphaTw0))};
}

// Points of an arc of radius r about c from angle a0 to a1, chords within sag.
inline void AppendArc(std::vector<Point>& out, Point c, double r, double a0, double a1,
                      double sag) {
    const double step = r > sag ? 2 * std::acos(1 - sag / r) : Pi;
    const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(a1 - a0) / step)));
    for (int i = 0; i <= n; ++i) {
        const double a = a0 + (a1 - a0) * i / n;
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
}

// The upper side of one cutter tooth (tooth's middle on +x, the cutter's
// centre at the origin), from the tip's middle to the space's middle. The
// involute is written by its polar form: at radius r its angle is
// theta_b - inv(alpha_r), theta_b = (pi/2 + 2 x0 tan a)/z0 + inv(alpha_t).
inline std::vector<Point> CutterUpperSide(const CutterSetup& s, double sag) {
    const Machine mc = MachineOf(s);
    const double rb = s.z0 * s.m / (2 * std::cos(s.beta)) * std::cos(mc.alphaT);
    const double ra = s.da0 / 2, rho = s.tipRadius;
    const double rf = s.df0 > 0 ? s.df0 / 2 : ra - 2.5 * s.m;
    const double thetaB = (Pi / 2 + 2 * s.x0 * std::tan(s.alpha)) / s.z0 + InvoluteOf(mc.alphaT);
    const auto flankAngle = [&](double r) {
        return thetaB - InvoluteOf(std::acos(std::min(1.0, rb / r)));
    };
    // The rounding's centre: ra - rho from the centre, rho from the flank.
    // Along the flank the distance to a point at radius ra - rho is found by
    // bisection on that point's angle: the centre lies where the circle of
    // radius rho about it just touches the involute.
    const auto distanceToFlank = [&](Point c) {
        // The involute's normal at roll u passes through the base circle's
        // tangent point; the distance from c is minimised over u.
        double best = std::numeric_limits<double>::max();
        const double uMax = std::sqrt(ra * ra / (rb * rb) - 1) + 0.1;
        double low = 0, high = uMax;
        for (int pass = 0; pass < 6; ++pass) {
            const int n = 200;
            double bestU = low;
            for (int i = 0; i <= n; ++i) {
                const double u = low + (high - low) * i / n;
                const double r = rb * std::sqrt(1 + u * u);
                const double a = flankAngle(r);
                const double d = std::hypot(c.x - r * std::cos(a), c.y - r * std::sin(a));
                if (d < best) best = d, bestU = u;
            }
            const double width = (high - low) / n;
            low = std::max(0.0, bestU - width);
            high = bestU + width;
        }
        return best;
    };
    double centreAngle = 0, centreLow = 0, centreHigh = flankAngle(ra);
    Point centre{ra, 0};
    if (rho > 0) {
        for (int i = 0; i < 80; ++i) {
            centreAngle = 0.5 * (centreLow + centreHigh);
            const Point c{(ra - rho) * std::cos(centreAngle), (ra - rho) * std::sin(centreAngle)};
            (distanceToFlank(c) > rho ? centreLow : centreHigh) = centreAngle;
        }
        centre = {(ra - rho) * std::cos(centreAngle), (ra - rho) * std::sin(centreAngle)};
    }
    std::vector<Point> side;
    double flankTop = ra;
    if (rho > 0) {
        AppendArc(side, {0, 0}, ra, 0, centreAngle, sag);
        // The rounding ends where its radius is normal to the involute: the
        // point of the circle nearest the flank, found on a fine grid of the
        // circle's angle refined twice.
        double low = centreAngle, high = centreAngle + Pi;
        double endAngle = low;
        for (int pass = 0; pass < 6; ++pass) {
            double best = std::numeric_limits<double>::max();
            const int n = 400;
            for (int i = 0; i <= n; ++i) {
                const double a = low + (high - low) * i / n;
                const Point p{centre.x + rho * std::cos(a), centre.y + rho * std::sin(a)};
                const double r = std::hypot(p.x, p.y);
                const double off = std::fabs(std::atan2(p.y, p.x) - flankAngle(r)) * r;
                if (off < best) best = off, endAngle = a;
            }
            const double width = (high - low) / n;
            low = endAngle - width;
            high = endAngle + width;
        }
        AppendArc(side, centre, rho, centreAngle, endAngle, sag);
        flankTop =
            std::hypot(centre.x + rho * std::cos(endAngle), centre.y + rho * std::sin(endAngle));
        side.pop_back();
    } else {
        AppendArc(side, {0, 0}, ra, 0, flankAngle(ra), sag);
        side.pop_back();
    }
    // The involute down to the base circle (or the root circle above it), in
    // small steps of radius, finer near the base where it turns fastest.
    const double flankBottom = std::max(rb, rf);
    const int n = 1500;
    for (int i = 0; i <= n; ++i) {
        const double q = static_cast<double>(i) / n;
        const double r = flankBottom + (flankTop - flankBottom) * (1 - q) * (1 - q);
        const double a = flankAngle(r);
        side.push_back({r * std::cos(a), r * std::sin(a)});
    }
    double rootFrom = flankAngle(flankBottom);
    if (rf < rb) {
        side.push_back({rf * std::cos(thetaB), rf * std::sin(thetaB)});
        rootFrom = thetaB;
    }
    AppendArc(side, {0, 0}, rf, rootFrom, Pi / s.z0, sag);
    return side;
}

// One tooth of the cutter as a closed polygon of its material: both sides and
// an inner arc at the radius `inner`, well inside the root circle.
inline std::vector<Point> CutterToothPolygon(const CutterSetup& s, double sag) {
    const std::vector<Point> upper = CutterUpperSide(s, sag);
    std::vector<Point> polygon;
    for (auto it = upper.rbegin(); it != upper.rend(); ++it)
        polygon.push_back({it->x, -it->y});
    for (std::size_t i = 1; i < upper.size(); ++i)
        polygon.push_back(upper[i]);
    const double rf = std::hypot(upper.back().x, upper.back().y);
    AppendArc(polygon, {0, 0}, 0.8 * rf, Pi / s.z0, -Pi / s.z0, sag);
    return polygon;
}

// The ring's material as rays from its centre at angles from..to.
struct RayMaterial {
    double from = 0, to = 0, bore = 0;
    std::vector<double> radius; // largest radius cut on each ray

    RayMaterial(double from_, double to_, int count, double bore_)
        : from(from_), to(to_), bore(bore_), radius(static_cast<std::size_t>(count), bore_) {}
    double Angle(std::size_t j) const {
        return from + (to - from) * static_cast<double>(j) / static_cast<double>(radius.size() - 1);
    }
    Point At(std::size_t j) const {
        return {radius[j] * std::cos(Angle(j)), radius[j] * std::sin(Angle(j))};
    }

    // The polygon (ring's frame) cuts: each ray takes the farthest point
    // where it crosses the polygon's edges.
    void Cut(const std::vector<Point>& polygon) {
        const double step = (to - from) / static_cast<double>(radius.size() - 1);
        const double middle = 0.5 * (from + to);
        const std::size_t n = polygon.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Point a = polygon[i], b = polygon[(i + 1) % n];
            // An edge inside the blank's bore cuts nothing new.
            if (a.x * a.x + a.y * a.y < bore * bore && b.x * b.x + b.y * b.y < bore * bore)
                continue;
            const double a0 = middle + std::remainder(std::atan2(a.y, a.x) - middle, 2 * Pi);
            const double a1 =
                a0 + std::remainder(std::atan2(b.y, b.x) - std::atan2(a.y, a.x), 2 * Pi);
            const double low = std::min(a0, a1), high = std::max(a0, a1);
            if (high < from || low > to) continue;
            const long j0 = std::max(0L, static_cast<long>(std::ceil((low - from) / step)));
            const long j1 = std::min(static_cast<long>(radius.size()) - 1,
                                     static_cast<long>(std::floor((high - from) / step)));
            const double ex = b.x - a.x, ey = b.y - a.y;
            for (long j = j0; j <= j1; ++j) {
                const double t = Angle(static_cast<std::size_t>(j));
                const double dx = std::cos(t), dy = std::sin(t);
                const double den = dx * ey - dy * ex;
                if (den == 0) continue;
                const double r = (a.x * ey - a.y * ex) / den;
                double& keep = radius[static_cast<std::size_t>(j)];
                keep = std::max(keep, r);
            }
        }
    }
};

// The cutter's teeth stepped through one whole turn of the ring at the
// centre distance `centre(phi)` (the machine's aw0, or a radial feed): the
// cutter turned by phi about its centre, the ring by phi z0/z about its own,
// `steps` equal steps. Only teeth whose reach touches the rays' window are
// drawn.
template <class CentreDistance>
void SimulateCutting(const CutterSetup& s, const std::vector<Point>& tooth, RayMaterial& rays,
                     double phiFrom, double phiTo, long steps, CentreDistance centre) {
    // A circle about the tooth's middle holding every point of the tooth
    // that can reach past the bore: the points the cutter's centre keeps
    // closer than bore - aw never can.
    double toothRadius = 0, rootRadius = std::numeric_limits<double>::max();
    for (Point p : tooth) {
        toothRadius = std::max(toothRadius, std::hypot(p.x, p.y));
        rootRadius = std::min(rootRadius, std::hypot(p.x, p.y));
    }
    double largestAw = 0;
    for (long i = 0; i <= steps; i += std::max(1L, steps / 1000))
        largestAw =
            std::max(largestAw, centre(phiFrom + (phiTo - phiFrom) * static_cast<double>(i) /
                                                     static_cast<double>(steps)));
    largestAw = std::max({largestAw, centre(phiFrom), centre(phiTo)});
    const double never = rays.bore - largestAw;
    const Point mid{0.5 * (toothRadius + std::max(0.0, never)), 0};
    double reach = 0;
    for (Point p : tooth)
        if (std::hypot(p.x, p.y) >= never)
            reach = std::max(reach, std::hypot(p.x - mid.x, p.y - mid.y));
    const double ratio = static_cast<double>(s.z0) / s.z;
    const double middle = 0.5 * (rays.from + rays.to), halfWindow = 0.5 * (rays.to - rays.from);
    const double bore = rays.bore;
    std::vector<Point> placed(tooth.size());
    for (long i = 0; i <= steps; ++i) {
        const double phi =
            phiFrom + (phiTo - phiFrom) * static_cast<double>(i) / static_cast<double>(steps);
        const double aw = centre(phi);
        const double ringTurn = -phi * ratio;
        for (int k = 0; k < s.z0; ++k) {
            const double turn = phi + 2 * Pi * k / s.z0;
            const double c = std::cos(turn), sn = std::sin(turn);
            const double cr = std::cos(ringTurn), sr = std::sin(ringTurn);
            const auto toRing = [&](Point p) {
                const double x = aw + c * p.x - sn * p.y, y = sn * p.x + c * p.y;
                return Point{cr * x - sr * y, sr * x + cr * y};
            };
            const Point m = toRing(mid);
            const double dm = std::hypot(m.x, m.y);
            if (dm + reach <= bore) continue; // inside the blank's bore
            if (dm > reach) {
                const double spread = std::asin(reach / dm);
                if (std::fabs(std::remainder(std::atan2(m.y, m.x) - middle, 2 * Pi)) >
                    halfWindow + spread)
                    continue;
            }
            for (std::size_t v = 0; v < tooth.size(); ++v)
                placed[v] = toRing(tooth[v]);
            rays.Cut(placed);
        }
    }
}

// Distance from p to a polyline.
inline double DistanceToPolyline(Point p, const std::vector<Point>& line) {
    double d = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Point a = line[i], b = line[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        const double t =
            len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
        d = std::min(d, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
    }
    return d;
}

} // namespace gear::testing::ring
