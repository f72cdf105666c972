// Arithmetic and mathematical operators. Integer results wrap in 64 bits; real
// results of undefined operations are the infinities and NaNs of the arithmetic.
#include "app/files/postscript/CQV_PostscriptVM_Object_Operator.h"
#include "app/files/postscript/QV_PostscriptVM_p.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;


// Pops num2 then num1, checking the top one before the second is popped.
bool PopTwoNumbers(CQV_PostscriptVM& vm, QV_PSVM_Ref& num1, QV_PSVM_Ref& num2)
{
    if (!QV_PSVM_PopNumber(vm, num2))
        return false;
    if (!QV_PSVM_PopNumber(vm, num1)) {
        num2.Reset();
        return false;
    }
    return true;
}

bool BothInt(const QV_PSVM_Ref& a, const QV_PSVM_Ref& b)
{
    return a->m_nType == QV_PSVM_TYPE_INTEGER && b->m_nType == QV_PSVM_TYPE_INTEGER;
}

int64_t Wrap(uint64_t n)
{
    return static_cast<int64_t>(n);
}

template <typename IntOp, typename RealOp>
bool Binary(CQV_PostscriptVM& vm, IntOp intOp, RealOp realOp)
{
    QV_PSVM_Ref num1, num2;
    if (!PopTwoNumbers(vm, num1, num2))
        return false;
    // A first operand that nothing else holds carries the result: one object less
    // made and freed per operation.
    const bool bOwned = num1->m_nRefCount == 1;
    if (BothInt(num1, num2)) {
        const int64_t nResult = intOp(num1->GetInt(), num2->GetInt());
        if (!bOwned)
            QV_PSVM_PushInt(vm, nResult);
        else
            num1->SetInt(nResult), vm.m_OperandStack.Push(num1.Take());
    } else {
        const double fResult = realOp(num1->GetReal(), num2->GetReal());
        if (!bOwned || num1->m_nType != QV_PSVM_TYPE_REAL)
            QV_PSVM_PushReal(vm, fResult);
        else
            num1->SetReal(fResult), vm.m_OperandStack.Push(num1.Take());
    }
    return true;
}

template <typename RealOp>
bool UnaryReal(CQV_PostscriptVM& vm, RealOp realOp)
{
    QV_PSVM_Ref num;
    if (!QV_PSVM_PopNumber(vm, num))
        return false;
    QV_PSVM_PushReal(vm, realOp(num->GetReal()));
    return true;
}

// ceiling, floor, round, truncate: integers stay integers.
template <typename RealOp>
bool Rounding(CQV_PostscriptVM& vm, RealOp realOp)
{
    QV_PSVM_Ref num;
    if (!QV_PSVM_PopNumber(vm, num))
        return false;
    if (num->m_nType == QV_PSVM_TYPE_INTEGER)
        QV_PSVM_PushInt(vm, num->GetInt());
    else
        QV_PSVM_PushReal(vm, realOp(num->GetReal()));
    return true;
}

// idiv and mod on the integer values; a zero divisor is undefinedresult rather
// than the processor's division trap.
template <typename IntOp>
bool IntegerDivision(CQV_PostscriptVM& vm, IntOp intOp)
{
    QV_PSVM_Ref num1, num2;
    if (!PopTwoNumbers(vm, num1, num2))
        return false;
    const int64_t nDivisor = num2->GetInt();
    if (nDivisor == 0)
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_UNDEFINEDRESULT);
    QV_PSVM_PushInt(vm, intOp(num1->GetInt(), nDivisor));
    return true;
}

} // namespace

bool CQV_PostscriptVM_Object_Operator_Add::Execute(CQV_PostscriptVM& vm)
{
    return Binary(
        vm, [](int64_t a, int64_t b) { return Wrap(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); },
        [](double a, double b) { return a + b; });
}

bool CQV_PostscriptVM_Object_Operator_Sub::Execute(CQV_PostscriptVM& vm)
{
    return Binary(
        vm, [](int64_t a, int64_t b) { return Wrap(static_cast<uint64_t>(a) - static_cast<uint64_t>(b)); },
        [](double a, double b) { return a - b; });
}

bool CQV_PostscriptVM_Object_Operator_Mul::Execute(CQV_PostscriptVM& vm)
{
    return Binary(
        vm, [](int64_t a, int64_t b) { return Wrap(static_cast<uint64_t>(a) * static_cast<uint64_t>(b)); },
        [](double a, double b) { return a * b; });
}

bool CQV_PostscriptVM_Object_Operator_Div::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref num1, num2;
    if (!PopTwoNumbers(vm, num1, num2))
        return false;
    QV_PSVM_PushReal(vm, num1->GetReal() / num2->GetReal());
    return true;
}

bool CQV_PostscriptVM_Object_Operator_IDiv::Execute(CQV_PostscriptVM& vm)
{
    return IntegerDivision(vm, [](int64_t a, int64_t b) {
        // The most negative integer divided by -1 wraps to itself.
        return b == -1 ? Wrap(0 - static_cast<uint64_t>(a)) : a / b;
    });
}

bool CQV_PostscriptVM_Object_Operator_Mod::Execute(CQV_PostscriptVM& vm)
{
    return IntegerDivision(vm, [](int64_t a, int64_t b) { return b == -1 ? int64_t{0} : a % b; });
}

bool CQV_PostscriptVM_Object_Operator_Abs::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref num;
    if (!QV_PSVM_PopNumber(vm, num))
        return false;
    if (num->m_nType == QV_PSVM_TYPE_INTEGER) {
        const int64_t n = num->GetInt();
        QV_PSVM_PushInt(vm, n < 0 ? Wrap(0 - static_cast<uint64_t>(n)) : n);
    } else {
        QV_PSVM_PushReal(vm, std::fabs(num->GetReal()));
    }
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Neg::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref num;
    if (!QV_PSVM_PopNumber(vm, num))
        return false;
    if (num->m_nType == QV_PSVM_TYPE_INTEGER)
        QV_PSVM_PushInt(vm, Wrap(0 - static_cast<uint64_t>(num->GetInt())));
    else
        QV_PSVM_PushReal(vm, -num->GetReal());
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Ceiling::Execute(CQV_PostscriptVM& vm)
{
    return Rounding(vm, [](double f) { return std::ceil(f); });
}

bool CQV_PostscriptVM_Object_Operator_Floor::Execute(CQV_PostscriptVM& vm)
{
    return Rounding(vm, [](double f) { return std::floor(f); });
}

bool CQV_PostscriptVM_Object_Operator_Round::Execute(CQV_PostscriptVM& vm)
{
    return Rounding(vm, [](double f) { return std::floor(f + 0.5); });
}

bool CQV_PostscriptVM_Object_Operator_Truncate::Execute(CQV_PostscriptVM& vm)
{
    return Rounding(vm, [](double f) { return std::trunc(f); });
}

bool CQV_PostscriptVM_Object_Operator_Sqrt::Execute(CQV_PostscriptVM& vm)
{
    return UnaryReal(vm, [](double f) { return std::sqrt(f); });
}

bool CQV_PostscriptVM_Object_Operator_Ln::Execute(CQV_PostscriptVM& vm)
{
    return UnaryReal(vm, [](double f) { return std::log(f); });
}

bool CQV_PostscriptVM_Object_Operator_Log::Execute(CQV_PostscriptVM& vm)
{
    return UnaryReal(vm, [](double f) { return std::log10(f); });
}

bool CQV_PostscriptVM_Object_Operator_Sin::Execute(CQV_PostscriptVM& vm)
{
    return UnaryReal(vm, [](double f) { return std::sin(f * kRadiansPerDegree); });
}

bool CQV_PostscriptVM_Object_Operator_Cos::Execute(CQV_PostscriptVM& vm)
{
    return UnaryReal(vm, [](double f) { return std::cos(f * kRadiansPerDegree); });
}

bool CQV_PostscriptVM_Object_Operator_Exp::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref base, exponent;
    if (!PopTwoNumbers(vm, base, exponent))
        return false;
    QV_PSVM_PushReal(vm, std::pow(base->GetReal(), exponent->GetReal()));
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Atan::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref num, den;
    if (!PopTwoNumbers(vm, num, den))
        return false;
    const double fNum = num->GetReal();
    const double fDen = den->GetReal();
    double fAngle = 0;
    if (fNum != 0 || fDen != 0) {
        fAngle = std::atan2(fNum, fDen) * kDegreesPerRadian;
        if (fAngle < 0)
            fAngle += 360;
    }
    QV_PSVM_PushReal(vm, fAngle);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Rand::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_PushInt(vm, vm.NextRandom());
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Rrand::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_PushInt(vm, vm.NextRandom());
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Srand::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref seed;
    if (!QV_PSVM_PopNumber(vm, seed))
        return false;
    vm.SeedRandom(static_cast<uint32_t>(seed->GetInt() & 0xFFFFFFFF));
    return true;
}
