// A pinion rolled inside a ring, and a cutter fed radially into a finished
// ring, simulated directly on their outlines: plain numbers and polylines in,
// gaps, contacts and overlaps out. Bounded by the count of steps.
//
// Frame: the ring's centre at the origin, the pinion's (or cutter's) centre
// at (aw, 0); the pitch point lies beyond it on +x. The pinion turns by phi
// counter-clockwise about its centre and the ring by phi z1 / z2 the same
// way. At phi = 0 a pinion tooth (its middle on +x in its own frame) stands
// in a ring space (the ring's tooth outline turned by pi / z2).
#pragma once

#include "tooth_form.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <vector>

namespace gear::testing::ring {

using form::Point;

// One tooth's outline (centred on +x, from -pi/z to pi/z) as a function of
// the angle: the largest radius of the outline on each ray from the centre.
// The ring's outline is one by construction; for the pinion it is where its
// material ends on the ray, which is the whole story wherever the flank has
// no overhang.
class PolarTooth {
public:
    PolarTooth(const std::vector<Point>& tooth, int z) : half_(std::numbers::pi / z), z_(z) {
        for (std::size_t i = 0; i + 1 < tooth.size(); ++i) {
            const Point a = tooth[i], b = tooth[i + 1];
            const double a0 = std::atan2(a.y, a.x), a1 = std::atan2(b.y, b.x);
            segments_.push_back({a, b, std::min(a0, a1), std::max(a0, a1)});
        }
        buckets_.resize(Buckets);
        for (std::size_t i = 0; i < segments_.size(); ++i)
            for (int k = Bucket(segments_[i].low); k <= Bucket(segments_[i].high); ++k)
                buckets_[static_cast<std::size_t>(k)].push_back(i);
    }

    // The tooth's angle of a direction: folded into [-pi/z, pi/z].
    double Fold(double angle) const { return std::remainder(angle, 2 * half_); }
    int Teeth() const { return z_; }

    double RadiusAt(double angle) const {
        const double t = Fold(angle);
        const double dx = std::cos(t), dy = std::sin(t);
        double best = 0;
        for (std::size_t i : buckets_[static_cast<std::size_t>(Bucket(t))]) {
            const Seg& s = segments_[i];
            if (t < s.low || t > s.high) continue;
            const double ex = s.b.x - s.a.x, ey = s.b.y - s.a.y;
            const double den = dx * ey - dy * ex;
            const double r = den != 0
                                 ? (s.a.x * ey - s.a.y * ex) / den
                                 : std::max(std::hypot(s.a.x, s.a.y), std::hypot(s.b.x, s.b.y));
            best = std::max(best, r);
        }
        return best;
    }

private:
    static constexpr int Buckets = 1024;
    int Bucket(double angle) const {
        const double f = (angle + half_) / (2 * half_) * Buckets;
        return static_cast<int>(std::clamp(std::floor(f), 0.0, static_cast<double>(Buckets - 1)));
    }
    struct Seg {
        Point a, b;
        double low, high;
    };
    std::vector<Seg> segments_;
    std::vector<std::vector<std::size_t>> buckets_;
    double half_;
    int z_;
};

inline Point Turn(Point p, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// What a pinion tooth and the ring do at one step, per side of the pinion's
// tooth (side 0: its upper flank, y > 0 in its own frame; side 1 the lower).
struct ToothContact {
    double gap[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    // Where the gap is least: the radius on the pinion and on the ring.
    double pinionRadius[2] = {0, 0}, ringRadius[2] = {0, 0};
};

struct MeshGeometry {
    const std::vector<Point>& pinionTooth; // rack-cut, external
    int z1;
    const std::vector<Point>& ringTooth; // cutter-cut, internal
    int z2;
    double aw;
};

// The radial gap between the pinion's tooth k and the ring at the pinion's
// turn phi: from each pinion outline point to the ring's material along the
// ring's ray, and from each ring outline point to the pinion's material along
// the pinion's ray; negative where one lies inside the other. A radial gap is
// never smaller than the distance it stands for, and is zero exactly where
// the outlines touch.
inline ToothContact ContactOf(const MeshGeometry& g, const PolarTooth& pinion,
                              const PolarTooth& ringPolar, double phi, int k) {
    ToothContact c;
    const double pinionTurn = phi + 2 * std::numbers::pi * k / g.z1;
    const double ringTurn = phi * g.z1 / g.z2 + std::numbers::pi / g.z2;
    const double pinionTip = pinion.RadiusAt(0);
    const double ringTip = ringPolar.RadiusAt(0);
    const auto keep = [&](int side, double gap, double rPinion, double rRing) {
        if (gap < c.gap[side]) {
            c.gap[side] = gap;
            c.pinionRadius[side] = rPinion;
            c.ringRadius[side] = rRing;
        }
    };
    const double cp = std::cos(pinionTurn), sp = std::sin(pinionTurn);
    // Pinion points against the ring.
    for (Point p : g.pinionTooth) {
        const Point q{cp * p.x - sp * p.y + g.aw, sp * p.x + cp * p.y};
        const double r = std::hypot(q.x, q.y);
        if (r < ringTip * (1 - 1e-3)) continue;
        const double angle = std::atan2(q.y, q.x) - ringTurn;
        keep(p.y > 0 ? 0 : 1, ringPolar.RadiusAt(angle) - r, std::hypot(p.x, p.y), r);
    }
    // Ring points of the teeth beside this pinion tooth against the pinion.
    const Point toothMiddle = Turn({pinionTip, 0}, pinionTurn);
    const double middleAngle = std::atan2(toothMiddle.y, toothMiddle.x + g.aw);
    const double pitch2 = 2 * std::numbers::pi / g.z2;
    const long nearest = std::lround((middleAngle - ringTurn) / pitch2);
    for (long j = nearest - 1; j <= nearest + 1; ++j) {
        const double turn = ringTurn + static_cast<double>(j) * pitch2;
        const double cr = std::cos(turn), sr = std::sin(turn);
        for (Point p : g.ringTooth) {
            const double qx = cr * p.x - sr * p.y - g.aw, qy = sr * p.x + cr * p.y;
            const Point inPinion{cp * qx + sp * qy, -sp * qx + cp * qy};
            const double r = std::hypot(inPinion.x, inPinion.y);
            if (r > pinionTip * (1 + 1e-3)) continue;
            const double angle = std::atan2(inPinion.y, inPinion.x);
            // Only this tooth's half-pitch on either side.
            if (std::fabs(angle) > std::numbers::pi / g.z1) continue;
            keep(angle > 0 ? 0 : 1, r - pinion.RadiusAt(angle), r, std::hypot(p.x, p.y));
        }
    }
    return c;
}

// The pinion turned through one of its pitches in `steps` steps, every tooth
// near the ring looked at.
struct MeshScan {
    double leastGap = std::numeric_limits<double>::max();
    // Contacts (gap within `touch`) on the upper flanks: their radii.
    double pinionLow = std::numeric_limits<double>::max(), pinionHigh = 0;
    double ringLow = std::numeric_limits<double>::max(), ringHigh = 0;
    // For each of the gaps counted as touching: the pairs in contact on the
    // upper flanks averaged over the steps, and the share of steps with two
    // or more such pairs. At the ends of a contact the gap opens with the
    // square of the turn, so these grow as sqrt(touch) (see Extrapolated).
    std::vector<double> meanPairs, twoPairShare;
    double deepestOverlap = 0; // the largest negative gap, as a positive depth
    // Where the deepest overlap lies on each gear (radius).
    double overlapPinionRadius = 0, overlapRingRadius = 0;
};

inline MeshScan ScanMesh(const MeshGeometry& g, long steps, const std::vector<double>& touches) {
    const PolarTooth pinion(g.pinionTooth, g.z1), ringPolar(g.ringTooth, g.z2);
    MeshScan scan;
    std::vector<long> twoPairs(touches.size(), 0), pairs(touches.size(), 0);
    const double touch = touches.front();
    // The largest reach of a pinion's tooth and the ring's bore, a little
    // widened: a tooth whose tip stays inside the bore touches nothing.
    const double pinionTipRadius = pinion.RadiusAt(0) * (1 + 1e-3);
    const double ringBore = ringPolar.RadiusAt(0) - 0.02 * pinion.RadiusAt(0);
    const double pitch1 = 2 * std::numbers::pi / g.z1;
    for (long i = 0; i < steps; ++i) {
        const double phi = pitch1 * static_cast<double>(i) / static_cast<double>(steps);
        std::vector<int> inContact(touches.size(), 0);
        for (int k = 0; k < g.z1; ++k) {
            // Teeth turned away from the ring's teeth cannot reach them.
            const double toothAngle = std::remainder(phi + pitch1 * k, 2 * std::numbers::pi);
            if (std::fabs(toothAngle) > std::numbers::pi / 2) continue;
            const double tipReach = std::hypot(g.aw + pinionTipRadius * std::cos(toothAngle),
                                               pinionTipRadius * std::sin(toothAngle));
            if (tipReach < ringBore) continue;
            const ToothContact c = ContactOf(g, pinion, ringPolar, phi, k);
            for (int side : {0, 1}) {
                scan.leastGap = std::min(scan.leastGap, c.gap[side]);
                if (-c.gap[side] > scan.deepestOverlap) {
                    scan.deepestOverlap = -c.gap[side];
                    scan.overlapPinionRadius = c.pinionRadius[side];
                    scan.overlapRingRadius = c.ringRadius[side];
                }
            }
            for (std::size_t t = 0; t < touches.size(); ++t)
                if (c.gap[0] <= touches[t]) ++inContact[t];
            if (c.gap[0] <= touch) {
                scan.pinionLow = std::min(scan.pinionLow, c.pinionRadius[0]);
                scan.pinionHigh = std::max(scan.pinionHigh, c.pinionRadius[0]);
                scan.ringLow = std::min(scan.ringLow, c.ringRadius[0]);
                scan.ringHigh = std::max(scan.ringHigh, c.ringRadius[0]);
            }
        }
        for (std::size_t t = 0; t < touches.size(); ++t) {
            pairs[t] += inContact[t];
            if (inContact[t] >= 2) ++twoPairs[t];
        }
    }
    for (std::size_t t = 0; t < touches.size(); ++t) {
        scan.meanPairs.push_back(static_cast<double>(pairs[t]) / static_cast<double>(steps));
        scan.twoPairShare.push_back(static_cast<double>(twoPairs[t]) / static_cast<double>(steps));
    }
    return scan;
}

// A count that grows as sqrt(touch), read at touch t and 4 t, taken to
// touch 0 (Richardson's step: v(0) = 2 v(t) - v(4 t)).
inline double Extrapolated(double atT, double at4T) { return 2 * atT - at4T; }

// The cutter (its whole outline, teeth centred at 2 pi k / z0 in its frame)
// fed along the line of centres from `fromAw` to `toAw` in `steps` steps at a
// fixed turn: the cutter by phi, the ring by phi z0 / z2 + pi / z2. Returns
// how deep any cutter point goes into the finished ring's material.
inline double RadialFeedDepth(const std::vector<Point>& cutterTooth, int z0,
                              const std::vector<Point>& ringTooth, int z2, double phi,
                              double fromAw, double toAw, long steps) {
    const PolarTooth ringPolar(ringTooth, z2);
    const double ringTurn = phi * z0 / z2 + std::numbers::pi / z2;
    const double bore = ringPolar.RadiusAt(0) * (1 - 1e-3);
    double deepest = 0;
    for (long i = 0; i <= steps; ++i) {
        const double aw =
            fromAw + (toAw - fromAw) * static_cast<double>(i) / static_cast<double>(steps);
        for (int k = 0; k < z0; ++k) {
            const double turn = phi + 2 * std::numbers::pi * k / z0;
            if (std::fabs(std::remainder(turn, 2 * std::numbers::pi)) > std::numbers::pi / 2)
                continue;
            for (Point p : cutterTooth) {
                const Point t = Turn(p, turn);
                const Point q{t.x + aw, t.y};
                const double r = std::hypot(q.x, q.y);
                if (r < bore) continue;
                deepest =
                    std::max(deepest, r - ringPolar.RadiusAt(std::atan2(q.y, q.x) - ringTurn));
            }
        }
    }
    return deepest;
}

} // namespace gear::testing::ring
