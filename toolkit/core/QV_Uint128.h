#pragma once
// Unsigned 128-bit integers as two 64-bit words, low word first: the PLT writer and
// a cut preview count in them. Copy forms answer a new value; in-place forms change
// the first operand.

#include <cstdint>

struct QV_UINT128 {
    uint64_t low = 0;
    uint64_t high = 0;
};

// A count of 0 or less leaves the value unchanged; 128 or more gives zero.
QV_UINT128 QV_Uint128ShiftRight(const QV_UINT128& a, int count);
void QV_Uint128ShiftRight(QV_UINT128* pA, int count);
// The copy form answers the low word of the shifted value.
uint64_t QV_Uint128ShiftLeft(const QV_UINT128& a, int count);
void QV_Uint128ShiftLeft(QV_UINT128* pA, int count);
QV_UINT128 QV_Uint128Add(const QV_UINT128& a, const QV_UINT128& b);
// Answers the carry out of the high word.
bool QV_Uint128Add(QV_UINT128* pA, const QV_UINT128& b);
void QV_Uint128Increment(QV_UINT128* pA);
QV_UINT128 QV_Uint128Subtract(const QV_UINT128& a, const QV_UINT128& b);
// Answers the borrow out of the high word.
bool QV_Uint128Subtract(QV_UINT128* pA, const QV_UINT128& b);
void QV_Uint128Decrement(QV_UINT128* pA);
// Two's complement: the complement plus one.
QV_UINT128 QV_Uint128Negate(const QV_UINT128& a);
QV_UINT128 QV_Uint128And(const QV_UINT128& a, const QV_UINT128& b);
void QV_Uint128And(QV_UINT128* pA, const QV_UINT128& b);
QV_UINT128 QV_Uint128Or(const QV_UINT128& a, const QV_UINT128& b);
void QV_Uint128Or(QV_UINT128* pA, const QV_UINT128& b);
QV_UINT128 QV_Uint128Xor(const QV_UINT128& a, const QV_UINT128& b);
void QV_Uint128Xor(QV_UINT128* pA, const QV_UINT128& b);
QV_UINT128 QV_Uint128Not(const QV_UINT128& a);
// High words first, then low words.
bool QV_Uint128Less(const QV_UINT128& a, const QV_UINT128& b);
bool QV_Uint128Greater(const QV_UINT128& a, const QV_UINT128& b);
bool QV_Uint128LessOrEqual(const QV_UINT128& a, const QV_UINT128& b);
bool QV_Uint128GreaterOrEqual(const QV_UINT128& a, const QV_UINT128& b);
