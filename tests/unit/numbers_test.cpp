#include <gtest/gtest.h>

#include "base/numbers.hpp"

TEST(Numbers, RoundHalfEvenToIntegers) {
    struct Case {
        double v;
        int64_t want;
    };
    for (Case c : {Case{2.5, 2},
                   {3.5, 4},
                   {-2.5, -2},
                   {-3.5, -4},
                   {0.5, 0},
                   {1.5, 2},
                   {2.4999, 2},
                   {2.5001, 3},
                   {-0.4, 0},
                   {226.5, 226},
                   {227.5, 228},
                   {32.5, 32},
                   {246.75, 247}})
        EXPECT_EQ(RoundHalfEven(c.v), c.want) << c.v;
}

TEST(Numbers, IntIsFloor) {
    EXPECT_EQ(Int(1.99f), 1);
    EXPECT_EQ(Int(-0.01), -1);
    EXPECT_EQ(Int(0.0), 0);
}

TEST(Numbers, FixedProductsAndQuotientsRoundToFourDecimalsTiesToEven) {
    struct Case {
        const char* a;
        char op;
        const char* b;
        const char* want;
    };
    const Case cases[] = {
        {"1.5", '*', "1.06", "1.59"},
        {"1.59", '*', "1.06", "1.6854"},
        {"1.6854", '*', "1.06", "1.7865"},
        {"5.7293", '*', "1.06", "6.0731"},
        {"0.0005", '/', "1.1", "0.0005"},
        {"6", '/', "1.1", "5.4545"},
        {"-0.0005", '/', "1.1", "-0.0005"},
        {"0.0006", '/', "1.1", "0.0005"},
        {"1.0001", '*', "1.06", "1.0601"},
        // 0.00055 is a tie: to even gives 0.0006; 0.00045 gives 0.0004.
        {"0.0011", '/', "2", "0.0006"},
        {"0.0009", '/', "2", "0.0004"},
        {"-0.0011", '/', "2", "-0.0006"},
    };
    for (const Case& c : cases) {
        Fixed a = FixedLit(c.a), b = FixedLit(c.b);
        Fixed r = c.op == '*' ? a * b : a / b;
        EXPECT_EQ(r.ToString(), c.want) << c.a << c.op << c.b;
    }
}

// A double holds a decimal like 0.03545 only approximately. Scaled by 10000 in double precision
// such values land exactly on a half and would round as a tie; their exact value lies above or
// below it. Only values a double holds exactly (1/32 = 0.03125) are true ties, going to even.
TEST(Numbers, FixedFromDoubleRoundsTheExactValue) {
    struct Case {
        double v;
        const char* want;
    };
    const Case cases[] = {
        {0.3545 * 0.1, "0.0355"},  // the bomb drift step at 0.3545: 0.035450000000000002...
        {0.03545, "0.0355"},
        {-0.03545, "-0.0355"},
        {0.00005, "0.0001"},
        {0.00025, "0.0003"},
        {0.00035, "0.0003"},
        {-0.00035, "-0.0003"},
        {0.00155, "0.0015"},
        {0.03125, "0.0312"},
        {0.09375, "0.0938"},
        {-0.03125, "-0.0312"},
        {0.36, "0.36"},
        {0.26244, "0.2624"},
        {-4.0, "-4"},
        {0.0, "0"},
        {123456.78915, "123456.7891"},
        {1e-300, "0"},
        {0.00004999, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Fixed::FromDouble(c.v).ToString(), c.want) << c.v;
}

TEST(Numbers, FixedPrintedFormAndParsing) {
    EXPECT_EQ(Fixed::FromInt(6).ToString(), "6");
    EXPECT_EQ(FixedLit("2.5").Rounded(), 2);
    EXPECT_EQ(FixedLit("3.5").Rounded(), 4);
    EXPECT_EQ(FixedLit("-2.5").Rounded(), -2);
    EXPECT_EQ(FixedLit("0.4576").Rounded(), 0);
    Fixed f;
    EXPECT_FALSE(Fixed::Parse("1.2.3", f));
    EXPECT_FALSE(Fixed::Parse("", f));
    EXPECT_FALSE(Fixed::Parse("abc", f));
    ASSERT_TRUE(Fixed::Parse("0.00005", f));  // a tie below the fourth decimal: to even
    EXPECT_EQ(f.raw, 0);
    ASSERT_TRUE(Fixed::Parse("0.00015", f));
    EXPECT_EQ(f.raw, 2);
}
