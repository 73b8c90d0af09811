// Tests that run calculations work on a zeroed store of their own.
#pragma once

#include "gear_data.h"
#include "start_values.h"

#include <gtest/gtest.h>

namespace gear::testing {

class StoreTest : public ::testing::Test {
protected:
    TGearResults g{};
};

} // namespace gear::testing
