// Test entry point: take the locale from the environment as the windowed
// program does once its toolkit starts, so that the suite also runs with a
// comma as the C library's decimal point.
#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
