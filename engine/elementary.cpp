#include "elementary.h"

#include "gear_data.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace gear {

using ext::Ext;

double DegToRad(double degrees) { return ext::Store(Ext(degrees) * ext::Pi / 180); }

double RadToDeg(double radians) { return ext::Store(Ext(radians) * 180 / ext::Pi); }

double TanOf(Ext sine, Ext cosine) {
    if (static_cast<double>(cosine) == 0.0) return NoValue;
    return ext::Store(sine / cosine);
}

double SafeTan(double x) { return TanOf(ext::Sin(x), ext::Cos(x)); }

double CotOf(Ext sine, Ext cosine) {
    if (static_cast<double>(sine) == 0.0) return NoValue;
    return ext::Store(cosine / sine);
}

double SafeCot(double x) {
    const Ext s = ext::Sin(x);
    if (static_cast<double>(s) == 0.0) return NoValue;
    return ext::Store(ext::Cos(x) / s);
}

double SafeArcSin(double x) {
    Ext v = x;
    const bool negative = v < 0;
    if (negative) v = -v;
    if (v > 1) return NoValue;
    const Ext t = ext::Sqrt(1 - v * v);
    // At |x| = 1 the quotient x / t has no value; its limit is pi/2.
    const Ext r = t == 0 ? ext::HalfPi : ext::ArcTan(v / t);
    return ext::Store(negative ? -r : r);
}

double SafeArcCos(double x) {
    if (x < -1.0 || x > 1.0) return NoValue;
    return ext::Store(ext::HalfPi - Ext(SafeArcSin(x)));
}

namespace {

// The margin within which a double-precision estimate of the involute at r
// may not decide a verdict of the search: the tolerance, plus far more than
// the few units in the last place between the estimate and the extended
// evaluation.
double Margin(double v, double involute, double r) {
    return 1e-7 + 1e-12 * (std::fabs(involute) + std::fabs(v) + std::fabs(r));
}

// What a double-precision estimate proves about the point r: below the target
// by more than the tolerance, above it by more than the tolerance, or
// neither. Either proof fixes the step of the search without the exact
// evaluation, so skipping that cannot change the path of the search.
enum class Estimate { Below, Above, Unknown };

Estimate Classify(double v, double r) {
    if (std::fabs(r) >= 1e18) return Estimate::Unknown;
    const double involute = std::tan(r) - r;
    const double margin = Margin(v, involute, r);
    if (v - involute > margin) return Estimate::Below;
    if (involute - v > margin) return Estimate::Above;
    return Estimate::Unknown;
}

// On the first branch of the tangent, 0 <= r < pi/2, the involute rises, so
// one proof at a point carries over to every point below it (Below) or above
// it on the branch (Above). The search mostly steps across this branch.
constexpr double FirstBranchEnd = 1.5707963; // just below pi/2

// The angle on the first branch where tan a - a = t (t > 0), from above by
// Newton's method: the involute is convex there, and both cbrt(3t) (from
// tan a - a >= a^3/3) and atan(t + pi/2) lie above the root. Its error
// squares with each step, so after a step below 1e-10 of the angle what is
// left lies far below the 1e-9 of the angle the proofs keep clear of the
// root: the steps after it only chased the rounding of the tangent, up to
// forty of them for a small t. The root only places the proofs, and each
// proof is checked where it is made, so it decides no verdict. `slope` gets
// the involute's derivative, tan^2, at the last point the tangent was taken,
// within 1e-10 of the angle from the root.
double FirstBranchRoot(double t, double& slope) {
    double a = std::min(std::cbrt(3 * t), std::atan(t + FirstBranchEnd));
    slope = 0.0;
    for (int i = 0; i < 60; ++i) {
        const double tangent = std::tan(a);
        slope = tangent * tangent;
        const double step = (tangent - a - t) / slope;
        if (!(step > 1e-17 * a)) break;
        a -= step;
        if (step < 1e-10 * a) break;
    }
    return a;
}

double FirstBranchRoot(double t) {
    double slope = 0.0;
    return FirstBranchRoot(t, slope);
}

// The points of the first branch whose verdict is proven without evaluating
// the tangent: r <= below, and above <= r < FirstBranchEnd. A bound that
// cannot be proven stays out of reach (-1, or beyond the branch).
struct ProvenRange {
    double below = -1.0;
    double above = 2.0;
};

ProvenRange FirstBranchProofs(double v) {
    ProvenRange proven;
    if (!(v > 0) || v > 1e6) return proven;
    // The margin at any point of the branch below the root is at most this
    // one; a quarter of it more keeps the check at the proof point clear of
    // the few units in the last place of the estimate. A wider slack only
    // leaves more steps near the root to Classify.
    const double slack = 1.25 * Margin(v, v, FirstBranchEnd);
    // Both bounds from the one root of v, a slack / slope either side. The
    // involute is convex on the branch, so the point above lies at least the
    // slack above v; the one below lies the slack below v less the curvature
    // term f''d^2/2 = slack d / (sin a cos a) for d = slack / tan^2 a, and
    // while d stays under a hundredth of the root that is about a hundredth
    // of the slack (less near the pole), far inside the quarter margin the
    // slack keeps spare.
    // For tiny targets each bound gets its own root instead.
    double slope = 0.0;
    const double root = FirstBranchRoot(v, slope);
    const double distance = slack / slope;
    const bool near = distance < 0.01 * root;
    if (v - slack > 0) {
        const double below = (near ? root - distance : FirstBranchRoot(v - slack)) * (1 - 1e-9);
        if (below < FirstBranchEnd && Classify(v, below) == Estimate::Below) proven.below = below;
    }
    const double above = (near ? root + distance : FirstBranchRoot(v + slack)) * (1 + 1e-9);
    if (above < FirstBranchEnd && Classify(v, above) == Estimate::Above) proven.above = above;
    return proven;
}

// Store(Ext(r) + h) for 0 <= h and 0 <= r < 2^1000, the step of the search,
// mostly without the round trip through the x87 unit that dominated the
// loop. The sum rounded once to double, s, differs from the sum rounded to
// extended precision first only where that first rounding lands exactly on
// a midpoint between two doubles (then ties to even may pick the other
// neighbour). The exact remainder err = (r + h) - s comes from the two-sum;
// where s is not a power of two both neighbours lie one ulp(s) away and the
// extended rounding moves the sum by at most 2^-12 ulp(s), so
// |err| < (1/2 - 2^-12) ulp(s) keeps the extended sum strictly between the
// midpoints around s, and it rounds to s. Everything else, a power of two or
// a remainder near half an ulp (a few in a thousand), takes the extended
// sum itself.
double Step(double r, double h) {
    const double s = r + h;
    const double hPart = s - r;
    const double err = (r - (s - hPart)) + (h - hPart);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(s);
    constexpr std::uint64_t exponentBits = 0x7ff0000000000000u;
    const double ulp = std::bit_cast<double>(bits & exponentBits) * 0x1p-52;
    if ((bits & ~exponentBits) != 0 && std::fabs(err) < 0.4995 * ulp) return s;
    return ext::Store(Ext(r) + h);
}

// The steps from r (0 < r) that stay at or below `bound`, all taken at once:
// the count goes to `count` (0 where none is certain) and the last point is
// returned. Within one binade of doubles, [2^e, 2^(e+1)), every point the
// steps reach lies on the grid of ulp = 2^(e-52), so the exact sum r' + h of
// any of them is (r' + d) + err with the same increment d = s - r and the
// same remainder err as the first step: Step takes its quick path for each
// alike and returns r' + d. So while r + k d stays below the next power of
// two, the k-th step lands on r + k d exactly, and k d, a multiple of the
// ulp below 2^(e+1), is itself a double.
double StepsBelow(double r, double h, double bound, long& count) {
    count = 0;
    const double s = r + h;
    const double hPart = s - r;
    const double err = (r - (s - hPart)) + (h - hPart);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(s);
    constexpr std::uint64_t exponentBits = 0x7ff0000000000000u;
    const std::uint64_t binade = bits & exponentBits;
    if ((std::bit_cast<std::uint64_t>(r) & exponentBits) != binade || binade == 0) return r;
    const double power = std::bit_cast<double>(binade);
    const double ulp = power * 0x1p-52;
    if ((bits & ~exponentBits) == 0 || !(std::fabs(err) < 0.4995 * ulp)) return r;
    const double d = s - r;
    const double limit = std::min(bound, 2 * power - ulp);
    if (!(s <= limit)) return r;
    long k = static_cast<long>((limit - r) / d);
    while (k > 1 && r + static_cast<double>(k) * d > limit)
        --k;
    while (r + static_cast<double>(k + 1) * d <= limit)
        ++k;
    count = k;
    return r + static_cast<double>(k) * d;
}

// The search; with `atAngle` it also hands back the sine and cosine of the
// angle it returns.
double Search(double v, SearchQuantity what, SinCos* atAngle) {
    // The point last evaluated exactly (NaN before any) and its functions.
    double evaluated = std::numeric_limits<double>::quiet_NaN();
    SinCos taken;
    const auto found = [&](double angle) {
        if (atAngle) *atAngle = angle == evaluated ? taken : SinCosOf(angle);
        return angle;
    };
    const ProvenRange proven = FirstBranchProofs(v);
    double r = 0.0;
    double lo = 0.0;
    double h = 0.1;
    for (long evaluations = 1;; ++evaluations) {
        if (evaluations > InvoluteWorkLimit) throw SearchLimitError(what);
        if (r > 0 && r < proven.below) {
            // A run of steps all proven below: only their count and the last
            // point matter, as each makes it the new lower end.
            long count = 0;
            const double last = StepsBelow(r, h, proven.below, count);
            if (count > 0 && evaluations + count <= InvoluteWorkLimit) {
                r = last;
                lo = last;
                evaluations += count;
            }
        }
        r = Step(r, h);
        Estimate estimate = Estimate::Unknown;
        if (r <= proven.below) {
            estimate = Estimate::Below;
        } else if (r >= proven.above && r < FirstBranchEnd) {
            estimate = Estimate::Above;
        } else {
            estimate = Classify(v, r);
        }
        if (estimate == Estimate::Below) {
            lo = r;
            continue;
        }
        if (estimate != Estimate::Above) {
            // Involute(r), with its sine and cosine kept.
            taken = SinCosOf(r);
            evaluated = r;
            const double involute = ext::Store(Ext(TanOf(taken)) - r);
            const double e = ext::Store(Ext(v) - involute);
            if (std::fabs(Ext(e)) <= 1e-7L) return found(r);
            if (e > 0) {
                lo = r;
                continue;
            }
        }
        r = lo;
        h = ext::Store(Ext(h) * 0.1L);
        if (h < 1e-7L) return found(r);
    }
}

} // namespace

double InvoluteInverse(double v, SearchQuantity what) { return Search(v, what, nullptr); }

double InvoluteInverse(double v, SearchQuantity what, SinCos& atAngle) {
    return Search(v, what, &atAngle);
}

} // namespace gear
