// Tests that run calculations start from a zeroed store of their own.
#pragma once

#include "gear_data.h"
#include "start_values.h"

#include <gtest/gtest.h>

namespace gear::testing {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { Gear = TGearResults{}; }
    void TearDown() override { Gear = TGearResults{}; }
};

} // namespace gear::testing
