#include "tooth_angles.h"

#include "formulas.h"

namespace gear::tooth {

double BaseHelixAngle(double beta, Ext cosAlpha) { return SafeArcSin(Store(Sin(beta) * cosAlpha)); }

PairAngles AnglesOf(const TGearResults& g, const BasicAngles& taken) {
    PairAngles a;
    a.cosAlpha = taken.alpha.cos;
    a.sinAlpha = taken.alpha.sin;
    a.tanAlpha = taken.tanAlpha;
    a.sinBeta = Sin(g.Beta);
    a.cosBeta = taken.cosBeta;
    a.tanBeta = TanOf(a.sinBeta, a.cosBeta);
    a.cosAlphaT = taken.alphaT.cos;
    a.sinAlphaT = taken.alphaT.sin;
    a.tanAlphaT = TanOf(taken.alphaT);
    a.betaB = SafeArcSin(Store(a.sinBeta * a.cosAlpha));
    a.cosBetaB = Cos(a.betaB);
    a.alphaTw = taken.alphaTw;
    a.alphaTw0 = taken.alphaTw0;
    return a;
}

PairAngles AnglesOf(const TGearResults& g) { return AnglesOf(g, BasicAnglesOf(g)); }

TipSines TipSinesOf(const TGearResults& g) { return {Sin(g.AlphaA1), Sin(g.AlphaA2)}; }

} // namespace gear::tooth
