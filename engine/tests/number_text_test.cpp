#include "faults.h"
#include "number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace gear {
namespace {

// Every case runs with the point and with the comma as the regional separator.
class WithSeparator : public ::testing::TestWithParam<char> {
protected:
    // The expected text as written with a point, in this run's separator.
    std::string Local(std::string text) const {
        for (char& c : text)
            if (c == '.') c = GetParam();
        return text;
    }
};

struct FormatCase {
    double value;
    int p, d;
    const char* text;
};

const FormatCase kFormatCases[] = {
    {123.45678, 7, 3, "123.457"},
    {12345.6789, 7, 3, "12345.680"},
    {20, 7, 4, "20.0000"},
    {-0.0004, 7, 3, "0.000"},
    {-0.0005, 7, 3, "-0.001"},
    {0.0005, 7, 3, "0.001"},
    {12345678.9, 7, 3, "1.234568E7"},
    {17.5, 3, 0, "18"},
    {2.5, 3, 0, "3"},
    {-2.5, 3, 0, "-3"},
    {1234, 3, 0, "1.23E3"},
    {999.6, 3, 0, "1E3"},
    {0.0, 7, 3, "0.000"},
    {-0.0, 7, 4, "0.0000"},
    {1e-300, 7, 3, "0.000"},
    {9999999.4, 7, 3, "9999999.000"},
    {9999999.6, 7, 3, "1E7"},
    {1e20, 7, 3, "1E20"},
    {-123456789012.0, 7, 3, "-1.234568E11"},
    {99999, 7, 4, "99999.0000"},
    {5729520.6555, 7, 4, "5729521.0000"},
    {0.12345678, 7, 4, "0.1235"},
    {1.0000005, 7, 3, "1.000"},
    {3, 3, 0, "3"},
    // The largest double must not round up to a text beyond it.
    {1.7976931348623157e308, 3, 0, "1.79E308"},
    {1.7976931348623157e308, 7, 3, "1.797693E308"},
    {-1.7976931348623157e308, 3, 0, "-1.79E308"},
    {1.7e308, 3, 0, "1.7E308"},
};

TEST_P(WithSeparator, FormatFixedWritesTheTable) {
    for (const auto& c : kFormatCases) {
        EXPECT_EQ(FormatFixed(c.value, c.p, c.d, GetParam()), Local(c.text))
            << c.value << " " << c.p << "/" << c.d;
    }
}

TEST_P(WithSeparator, EveryFormattedTextReadsBack) {
    for (const auto& c : kFormatCases) {
        const std::string text = FormatFixed(c.value, c.p, c.d, GetParam());
        const double back = TextToNumber(text, GetParam());
        EXPECT_EQ(FormatFixed(back, c.p, c.d, GetParam()), text) << text;
    }
}

struct ReadCase {
    const char* text;
    double value;
};

TEST_P(WithSeparator, TextToNumberAccepts) {
    const ReadCase cases[] = {
        {"18", 18},  {"  18  ", 18}, {"1e1", 10},        {"+2.5", 2.5}, {"-0.25", -0.25},
        {".5", 0.5}, {"5.", 5},      {"1.5E-3", 0.0015}, {"2e+2", 200}, {"1.234568E7", 12345680},
        {"0", 0},    {"1e-400", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TextToNumber(Local(c.text), GetParam()), c.value) << c.text;
}

TEST_P(WithSeparator, TextToNumberRefuses) {
    const char other = GetParam() == '.' ? ',' : '.';
    const std::string refused[] = {
        "",
        "   ",
        "abc",
        "12abc",
        "1e",
        "e5",
        "--1",
        "1 000",
        "\t18",
        "18\t",
        "1.5.5",
        "+",
        "1e+",
        "0x10",
        "1,000.5",
        "inf",
        std::string("2") + other + "5",
    };
    for (const auto& text : refused) {
        const std::string local = text.find(other) == std::string::npos ? Local(text) : text;
        try {
            TextToNumber(local, GetParam());
            ADD_FAILURE() << "accepted '" << local << "'";
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.what(), "Текст «" + local + "» не является числом.");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Separators, WithSeparator, ::testing::Values('.', ','),
                         [](const auto& row) { return row.param == '.' ? "point" : "comma"; });

TEST(TextToNumber, BeyondTheLargestDoubleIsAnOverflowNotAConversionError) {
    try {
        TextToNumber("2e308", '.');
        FAIL() << "expected an overflow";
    } catch (const ArithmeticFault& e) {
        EXPECT_EQ(e.kind(), FaultKind::Overflow);
        EXPECT_STREQ(e.what(), "Расчет не выполнен: число вне пределов разрядной сетки.");
    }
    EXPECT_EQ(TextToNumber("1.7976931348623157e308", '.'), std::numeric_limits<double>::max());
}

// The reader without exceptions gives the verdict the throwing one throws,
// and the same value where it reads one.
TEST(ReadTypedNumber, GivesTheVerdictTypedTextToNumberThrows) {
    const std::string texts[] = {
        "18",
        "7,5",
        "7.5",
        " 0.0 ",
        "-0",
        "+0,000",
        ".",
        ",",
        "",
        " ",
        "abc",
        "1e",
        "1,5.5",
        "2e308",
        "-2e308",
        "1e-400",
        "0e5",
        "1e400x",
        "123456789012345678",
        "00000000000000000000.5",
        "1234567890123456789",
        "9999999999999999999999",
        "\x01",
    };
    for (const std::string& text : texts) {
        double value = -1;
        const NumberRead read = ReadTypedNumber(text, value);
        try {
            const double thrown = TypedTextToNumber(text);
            EXPECT_EQ(read, NumberRead::Ok) << text;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(thrown))
                << text;
        } catch (const ConversionError&) {
            EXPECT_EQ(read, NumberRead::NotANumber) << text;
        } catch (const ArithmeticFault& e) {
            EXPECT_EQ(e.kind(), FaultKind::Overflow) << text;
            EXPECT_EQ(read, NumberRead::Overflow) << text;
        }
    }
}

TEST(NumberText, IgnoresTheCLibraryLocale) {
    // Under a comma locale the C library reads "2.5" as 2; our texts must not care.
    EXPECT_EQ(TextToNumber("2.5", '.'), 2.5);
    EXPECT_EQ(FormatFixed(2.5, 7, 3, '.'), "2.500");
    EXPECT_EQ(TextToNumber("2,5", ','), 2.5);
}

TEST(NumberText, TheSeparatorGivenIsTheOnlyOneRead) {
    EXPECT_EQ(FormatFixed(145.0777, 7, 3, ','), "145,078");
    EXPECT_EQ(TextToNumber("145,078", ','), 145.078);
    EXPECT_THROW(TextToNumber("145.078", ','), ConversionError);
    EXPECT_THROW(TextToNumber("145,078", '.'), ConversionError);
}

} // namespace
} // namespace gear
