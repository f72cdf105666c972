/*
 * Tests a 128-bit unsigned integer made of two 64-bit words, first with hand-picked values at the
 * word boundary and then with random ones. The random test converts between QV_UINT128 and the
 * compiler's wide type, whose results serve as the reference. Operations come in a copy form that
 * returns a result and a pointer form that changes its argument.
 */
#include <gtest/gtest.h>

#include <random>

#include "toolkit/core/QV_Uint128.h"

namespace {

using Wide = unsigned __int128;

Wide ToWide(const QV_UINT128& v)
{
    return (Wide(v.high) << 64) | v.low;
}

QV_UINT128 FromWide(Wide v)
{
    // The low word comes first in the braces, so QV_UINT128{0, 1} is 2 to the power 64.
    return QV_UINT128{uint64_t(v), uint64_t(v >> 64)};
}

constexpr uint64_t kAll = ~uint64_t(0);

} // namespace

TEST(QV_Uint128, CarriesBorrowsAndHighWords)
{
    const QV_UINT128 sum = QV_Uint128Add(QV_UINT128{kAll, 0}, QV_UINT128{1, 0});
    EXPECT_EQ(sum.low, 0u);
    EXPECT_EQ(sum.high, 1u);
    QV_UINT128 top{kAll, kAll};
    // The pointer form returns whether the sum ran past 128 bits, while the value wraps to zero.
    EXPECT_TRUE(QV_Uint128Add(&top, QV_UINT128{1, 0})) << "carry out of the high word";
    EXPECT_EQ(top.low | top.high, 0u);
    QV_UINT128 one{1, 0};
    EXPECT_FALSE(QV_Uint128Add(&one, QV_UINT128{1, 0}));

    const QV_UINT128 minusOne = QV_Uint128Negate(QV_UINT128{1, 0});
    EXPECT_EQ(minusOne.low, kAll);
    EXPECT_EQ(minusOne.high, kAll);
    const QV_UINT128 zero = QV_Uint128Negate(QV_UINT128{});
    EXPECT_EQ(zero.low | zero.high, 0u);

    QV_UINT128 borrow{0, 1};
    // The borrow crosses the words: 2 to the power 64 less one leaves the low word full and the
    // high word 0.
    QV_Uint128Decrement(&borrow);
    EXPECT_EQ(borrow.low, kAll);
    EXPECT_EQ(borrow.high, 0u);
    QV_Uint128Increment(&borrow);
    EXPECT_EQ(borrow.low, 0u);
    EXPECT_EQ(borrow.high, 1u);

    // The high word decides before the low word.
    EXPECT_TRUE(QV_Uint128Less(QV_UINT128{kAll, 0}, QV_UINT128{0, 1}));
    EXPECT_FALSE(QV_Uint128Less(QV_UINT128{0, 1}, QV_UINT128{kAll, 0}));
    EXPECT_TRUE(QV_Uint128Less(QV_UINT128{1, 5}, QV_UINT128{2, 5}));
    EXPECT_FALSE(QV_Uint128Less(QV_UINT128{2, 5}, QV_UINT128{2, 5}));
    EXPECT_TRUE(QV_Uint128LessOrEqual(QV_UINT128{2, 5}, QV_UINT128{2, 5}));
    EXPECT_TRUE(QV_Uint128Greater(QV_UINT128{0, 2}, QV_UINT128{kAll, 1}));
    EXPECT_TRUE(QV_Uint128GreaterOrEqual(QV_UINT128{0, 2}, QV_UINT128{0, 2}));

    QV_UINT128 same{7, 9};
    QV_Uint128ShiftRight(&same, 0);
    QV_Uint128ShiftRight(&same, -3);
    EXPECT_EQ(ToWide(same), ToWide(QV_UINT128{7, 9})) << "counts of 0 or less change nothing";
    EXPECT_EQ(QV_Uint128ShiftLeft(QV_UINT128{kAll, kAll}, 4), kAll << 4) << "the copy form answers the low word";
}

// Every operation against the compiler's own 128-bit arithmetic.
TEST(QV_Uint128, AgreesWithTheCompilersWideIntegers)
{
    std::mt19937_64 random(128);
    for (int i = 0; i < 2000; ++i) {
        // The two random() calls may run in either order, which does no harm because both sides of
        // each check use the same a and b.
        const Wide a = (Wide(random()) << 64) | random(), b = (Wide(random()) << 64) | random();
        // Ranges from 0 to 129, so counts equal to and above the full width occur too.
        const int count = int(random() % 130);
        const QV_UINT128 x = FromWide(a), y = FromWide(b);
        EXPECT_EQ(ToWide(QV_Uint128Add(x, y)), a + b);
        EXPECT_EQ(ToWide(QV_Uint128Subtract(x, y)), a - b);
        QV_UINT128 in = x;
        // The pointer form returns the borrow, which is set exactly when a is less than b.
        EXPECT_EQ(QV_Uint128Subtract(&in, y), a < b);
        EXPECT_EQ(ToWide(QV_Uint128Negate(x)), Wide(0) - a);
        EXPECT_EQ(ToWide(QV_Uint128And(x, y)), a & b);
        EXPECT_EQ(ToWide(QV_Uint128Or(x, y)), a | b);
        EXPECT_EQ(ToWide(QV_Uint128Xor(x, y)), a ^ b);
        EXPECT_EQ(ToWide(QV_Uint128Not(x)), ~a);
        EXPECT_EQ(QV_Uint128Less(x, y), a < b);
        EXPECT_EQ(QV_Uint128GreaterOrEqual(x, y), a >= b);
        // Shifting the built-in type by its full width or more is undefined, so the expected 0 is
        // given directly.
        const Wide right = count >= 128 ? 0 : (count == 0 ? a : a >> count);
        const Wide left = count >= 128 ? 0 : (count == 0 ? a : a << count);
        EXPECT_EQ(ToWide(QV_Uint128ShiftRight(x, count)), right) << count;
        QV_UINT128 l = x;
        QV_Uint128ShiftLeft(&l, count);
        EXPECT_EQ(ToWide(l), left) << count;
        QV_UINT128 inPlace = x;
        QV_Uint128Xor(&inPlace, y);
        QV_Uint128And(&inPlace, x);
        QV_Uint128Or(&inPlace, y);
        // Chains the three pointer forms. With a = 1100 and b = 1010 in binary, the xor gives
        // 0110, the and with a 0100, and the or with b 1110.
        EXPECT_EQ(ToWide(inPlace), ((a ^ b) & a) | b);
    }
}
