// Tooth dimensions for making and measuring the pair: transverse profile,
// constant chord, common normal, chordal thickness, dimension over rollers,
// pitches and the meshing quality checks.
#pragma once

namespace gear {

// Computes every block from the store's basic geometry and measuring
// diameters, in the fixed order, into the store.
void CalcToothDimensions();

} // namespace gear
