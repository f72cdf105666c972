/*
 * Does unsigned arithmetic modulo 2^128 by moving carries, borrows and shifted bits between two
 * 64-bit words. The copying shifts, add and subtract run the in-place form on a local copy, while
 * in-place and, or and xor go through the copying form. In-place forms ignore a null pointer.
 */
#include "toolkit/core/QV_Uint128.h"

QV_UINT128 QV_Uint128ShiftRight(const QV_UINT128& a, int count)
{
    QV_UINT128 r = a;
    QV_Uint128ShiftRight(&r, count);
    return r;
}

void QV_Uint128ShiftRight(QV_UINT128* pA, int count)
{
    if (!pA || count <= 0)
        return;
    if (count >= 128) {
        *pA = {};
    } else if (count >= 64) {
        // The low word is shifted out entirely: a count of 68 leaves the old high word shifted by
        // 4.
        pA->low = pA->high >> (count - 64);
        pA->high = 0;
    } else {
        // The low word goes first because it takes the high word's lowest bits before they are
        // shifted away. Count is 1 to 63 here, so 64 - count is a valid shift too; with high 1,
        // low 0 and count 4, low becomes 2^60.
        pA->low = (pA->low >> count) | (pA->high << (64 - count));
        pA->high >>= count;
    }
}

uint64_t QV_Uint128ShiftLeft(const QV_UINT128& a, int count)
{
    QV_UINT128 r = a;
    QV_Uint128ShiftLeft(&r, count);
    return r.low;
}

void QV_Uint128ShiftLeft(QV_UINT128* pA, int count)
{
    if (!pA || count <= 0)
        return;
    if (count >= 128) {
        *pA = {};
    } else if (count >= 64) {
        pA->high = pA->low << (count - 64);
        pA->low = 0;
    } else {
        // Mirror of the right shift: the high word must take the top bits of low before low
        // changes.
        pA->high = (pA->high << count) | (pA->low >> (64 - count));
        pA->low <<= count;
    }
}

QV_UINT128 QV_Uint128Add(const QV_UINT128& a, const QV_UINT128& b)
{
    QV_UINT128 r = a;
    QV_Uint128Add(&r, b);
    return r;
}

bool QV_Uint128Add(QV_UINT128* pA, const QV_UINT128& b)
{
    if (!pA)
        return false;
    const uint64_t low = pA->low + b.low;
    // An unsigned sum wrapped exactly when it is smaller than an operand: 2^64 - 1 plus 1 gives 0,
    // which is below 1.
    const uint64_t carry = low < b.low ? 1 : 0;
    const uint64_t high = pA->high + b.high;
    bool out = high < b.high;
    const uint64_t highWithCarry = high + carry;
    // Adding the carry can wrap as well, when the high sum is all ones.
    out = out || highWithCarry < high;
    pA->low = low;
    pA->high = highWithCarry;
    return out;
}

void QV_Uint128Increment(QV_UINT128* pA)
{
    QV_Uint128Add(pA, QV_UINT128{1, 0});
}

QV_UINT128 QV_Uint128Subtract(const QV_UINT128& a, const QV_UINT128& b)
{
    QV_UINT128 r = a;
    QV_Uint128Subtract(&r, b);
    return r;
}

bool QV_Uint128Subtract(QV_UINT128* pA, const QV_UINT128& b)
{
    if (!pA)
        return false;
    // Taken before the low word is overwritten, as both the result flag and the high word depend
    // on it.
    const uint64_t borrow = pA->low < b.low ? 1 : 0;
    // With equal high words the low borrow decides: 0 - 1 answers true and leaves all bits set.
    const bool out = pA->high < b.high || (pA->high == b.high && borrow);
    pA->low -= b.low;
    pA->high = pA->high - b.high - borrow;
    return out;
}

void QV_Uint128Decrement(QV_UINT128* pA)
{
    QV_Uint128Subtract(pA, QV_UINT128{1, 0});
}

QV_UINT128 QV_Uint128Not(const QV_UINT128& a)
{
    return QV_UINT128{~a.low, ~a.high};
}

QV_UINT128 QV_Uint128Negate(const QV_UINT128& a)
{
    QV_UINT128 r = QV_Uint128Not(a);
    // For zero the complement is all ones, and the increment wraps it back to zero.
    QV_Uint128Increment(&r);
    return r;
}

QV_UINT128 QV_Uint128And(const QV_UINT128& a, const QV_UINT128& b) { return QV_UINT128{a.low & b.low, a.high & b.high}; }
void QV_Uint128And(QV_UINT128* pA, const QV_UINT128& b)
{
    if (pA)
        *pA = QV_Uint128And(*pA, b);
}
QV_UINT128 QV_Uint128Or(const QV_UINT128& a, const QV_UINT128& b) { return QV_UINT128{a.low | b.low, a.high | b.high}; }
void QV_Uint128Or(QV_UINT128* pA, const QV_UINT128& b)
{
    if (pA)
        *pA = QV_Uint128Or(*pA, b);
}
QV_UINT128 QV_Uint128Xor(const QV_UINT128& a, const QV_UINT128& b) { return QV_UINT128{a.low ^ b.low, a.high ^ b.high}; }
void QV_Uint128Xor(QV_UINT128* pA, const QV_UINT128& b)
{
    if (pA)
        *pA = QV_Uint128Xor(*pA, b);
}

bool QV_Uint128Less(const QV_UINT128& a, const QV_UINT128& b)
{
    return a.high != b.high ? a.high < b.high : a.low < b.low;
}
bool QV_Uint128Greater(const QV_UINT128& a, const QV_UINT128& b) { return QV_Uint128Less(b, a); }
bool QV_Uint128LessOrEqual(const QV_UINT128& a, const QV_UINT128& b) { return !QV_Uint128Less(b, a); }
bool QV_Uint128GreaterOrEqual(const QV_UINT128& a, const QV_UINT128& b) { return !QV_Uint128Less(a, b); }
