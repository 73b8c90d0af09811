// Tests that run calculations start from a zeroed store of their own.
#pragma once

#include "gear_data.h"

#include <gtest/gtest.h>

namespace gear::testing {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { Gear = TGearResults{}; }
    void TearDown() override { Gear = TGearResults{}; }
};

// The wizard's start values: Z1 = 18, Z2 = 60, m = 7, beta = 16, alpha = 20,
// ha* = 1, hl* = 2, c* = 0.25, zero shifts, b 105 / 100.
inline TGearInput StartValues() {
    TGearInput in;
    in.Z1 = 18;
    in.Z2 = 60;
    in.M = 7;
    in.Beta = 16;
    in.Alpha = 20;
    in.HaStar = 1;
    in.HlStar = 2;
    in.CStar = 0.25;
    in.B1 = 105;
    in.B2 = 100;
    return in;
}

} // namespace gear::testing
