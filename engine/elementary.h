// Angle conversion, guarded trigonometry and the inverse involute.
// Pure functions of doubles; each rounds its result to double on return.
#pragma once

#include "extended.h"
#include "faults.h"

namespace gear {

double DegToRad(double degrees);
double RadToDeg(double radians);

// The sine and cosine of an angle (a stored double), taken once and handed
// to every later formula that needs them: the very values each would have
// taken itself, so no digit changes and no kernel runs twice.
struct SinCos {
    ext::Ext sin = 0;
    ext::Ext cos = 0;
};
inline SinCos SinCosOf(double x) { return {ext::Sin(x), ext::Cos(x)}; }

// tan x, or NoValue where the cosine (rounded to double) is exactly 0.
double SafeTan(double x);
// SafeTan(x) from sin x and cos x already taken.
double TanOf(ext::Ext sine, ext::Ext cosine);
inline double TanOf(const SinCos& x) { return TanOf(x.sin, x.cos); }
// cot x, or NoValue where the sine is exactly 0 (x = 0, |x| >= 2^63).
double SafeCot(double x);
// SafeCot(x) from sin x and cos x already taken.
double CotOf(ext::Ext sine, ext::Ext cosine);
// arcsin x in [-pi/2, pi/2]; NoValue (always positive) for |x| > 1.
double SafeArcSin(double x);
// arccos x in [0, pi]; NoValue outside [-1, 1].
double SafeArcCos(double x);

// The involute function inv(a) = tan a - a (a in radians), with the tangent
// rounded to double first as every stored tangent is.
inline ext::Ext Involute(double a) { return ext::Ext(SafeTan(a)) - a; }

// Most evaluations InvoluteInverse may spend before giving up. A target of
// 10^5 needs about a million; anything typed by mistake needs far more. One
// calculation searches up to three times, and at this bound all three
// together stay well under a tenth of a second.
inline constexpr long InvoluteWorkLimit = 2'000'000;

// The angle alpha (radians) whose involute tan(alpha) - alpha lies within 1e-7
// of v, found by stepping upward from 0 with steps 0.1 ... 1e-7. Targets
// beyond tan(1.5) - 1.5 are met on a later branch of the tangent. Past the
// work limit it raises SearchLimitError naming `what`.
double InvoluteInverse(double v, SearchQuantity what = SearchQuantity::WorkingPressureAngle);
// The same angle, and in `atAngle` its sine and cosine: those of the
// search's last evaluation where it ended on the angle it evaluated (the
// usual end), else taken now.
double InvoluteInverse(double v, SearchQuantity what, SinCos& atAngle);

} // namespace gear
