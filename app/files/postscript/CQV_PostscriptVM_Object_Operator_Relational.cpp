// Relational, boolean and bitwise operators.
#include "app/files/postscript/CQV_PostscriptVM_Object_Operator.h"
#include "app/files/postscript/QV_PostscriptVM_p.h"

#include <cstdint>

namespace {

// Pops operands, compares or combines them and pushes a single result for the relational, boolean
// and bitwise operators. Two-operand operators take their operands through PopTwo, which fixes
// which one is the lower. The four ordering operators share Ordering, and, or and xor share
// Logical, and each supplies only a small lambda; eq and ne share Equal. Operands are already off
// the stack when their kinds are checked, so a typecheck failure does not leave them there.
bool PopTwo(CQV_PostscriptVM& vm, QV_PSVM_Ref& lower, QV_PSVM_Ref& upper)
{
    QV_PSVM_Ref operands[2];
    if (!QV_PSVM_PopOperands(vm, operands, 2))
        return false;
    // Index 0 holds the object popped first, the top of the stack. For "5 3 gt" lower is 5 and
    // upper is 3; swapping them would reverse the ordering operators and exchange value and shift
    // in bitshift.
    upper = std::move(operands[0]);
    lower = std::move(operands[1]);
    return true;
}

// Never raises an error: a pair of different kinds falls through to the identity test and yields
// false, where Compare would report a typecheck.
bool Equal(CQV_PostscriptVM_Object* a, CQV_PostscriptVM_Object* b)
{
    if (a->IsNumber() && b->IsNumber()) {
        // Two integers stay in integer form because a double is exact only up to 2^53:
        // 9007199254740993 and 9007199254740992 would be equal as reals. A mixed pair such as 1
        // and 1.0 goes through GetReal and is equal.
        if (a->m_nType == QV_PSVM_TYPE_INTEGER && b->m_nType == QV_PSVM_TYPE_INTEGER)
            return a->GetInt() == b->GetInt();
        return a->GetReal() == b->GetReal();
    }
    if (a->IsTextual() && b->IsTextual())
        return a->GetText() == b->GetText();
    return a == b;
}

// Ordering of two numbers or two texts: <0, 0, >0; false when the kinds do not
// compare (typecheck) and bUnordered for a NaN.
bool Compare(CQV_PostscriptVM_Object* a, CQV_PostscriptVM_Object* b, int& nOrder, bool& bUnordered)
{
    bUnordered = false;
    if (a->IsNumber() && b->IsNumber()) {
        if (a->m_nType == QV_PSVM_TYPE_INTEGER && b->m_nType == QV_PSVM_TYPE_INTEGER) {
            const int64_t x = a->GetInt(), y = b->GetInt();
            nOrder = x < y ? -1 : (x > y ? 1 : 0);
        } else {
            const double x = a->GetReal(), y = b->GetReal();
            // With a NaN all three tests are false, yet nOrder below comes out as 0, which ge and
            // le would take for equality. The flag tells the two cases apart.
            bUnordered = !(x < y) && !(x > y) && !(x == y);
            nOrder = x < y ? -1 : (x > y ? 1 : 0);
        }
        return true;
    }
    if (a->IsTextual() && b->IsTextual()) {
        const int n = a->GetText().compare(b->GetText());
        nOrder = n < 0 ? -1 : (n > 0 ? 1 : 0);
        return true;
    }
    return false;
}

// The predicate sees only -1, 0 or 1, the sign of lower against upper. For "2 3 lt" Compare gives
// -1 and n < 0 yields true.
template <typename Predicate>
bool Ordering(CQV_PostscriptVM& vm, Predicate predicate)
{
    QV_PSVM_Ref lower, upper;
    if (!PopTwo(vm, lower, upper))
        return false;
    int nOrder = 0;
    bool bUnordered = false;
    if (!Compare(lower.Get(), upper.Get(), nOrder, bUnordered))
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_TYPECHECK);
    QV_PSVM_PushBool(vm, !bUnordered && predicate(nOrder));
    return true;
}

// and, or, xor: the top operand's kind decides between bitwise and logical.
template <typename Op>
bool Logical(CQV_PostscriptVM& vm, Op op)
{
    QV_PSVM_Ref lower, upper;
    if (!PopTwo(vm, lower, upper))
        return false;
    // Numbers are combined bit by bit: 12 and 10 give 8 with and, 14 with or, 6 with xor.
    if (upper->IsNumber()) {
        QV_PSVM_PushInt(vm, op(lower->GetInt(), upper->GetInt()));
        return true;
    }
    if (upper->m_nType == QV_PSVM_TYPE_BOOLEAN && lower->m_nType == QV_PSVM_TYPE_BOOLEAN) {
        // Reducing both sides to 0 or 1 lets the same bitwise op act as a logical one: true xor
        // true is 1 ^ 1 = 0, hence false.
        QV_PSVM_PushBool(vm, op(lower->GetInt() != 0 ? 1 : 0, upper->GetInt() != 0 ? 1 : 0) != 0);
        return true;
    }
    return QV_PSVM_Fail(vm, QV_PSVM_ERROR_TYPECHECK);
}

} // namespace

bool CQV_PostscriptVM_Object_Operator_Eq::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref lower, upper;
    if (!PopTwo(vm, lower, upper))
        return false;
    QV_PSVM_PushBool(vm, Equal(lower.Get(), upper.Get()));
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Ne::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref lower, upper;
    if (!PopTwo(vm, lower, upper))
        return false;
    // The exact negation of eq, so operands of different kinds give true, and so does a NaN
    // compared with itself.
    QV_PSVM_PushBool(vm, !Equal(lower.Get(), upper.Get()));
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Ge::Execute(CQV_PostscriptVM& vm)
{
    return Ordering(vm, [](int n) { return n >= 0; });
}

bool CQV_PostscriptVM_Object_Operator_Gt::Execute(CQV_PostscriptVM& vm)
{
    return Ordering(vm, [](int n) { return n > 0; });
}

bool CQV_PostscriptVM_Object_Operator_Le::Execute(CQV_PostscriptVM& vm)
{
    return Ordering(vm, [](int n) { return n <= 0; });
}

bool CQV_PostscriptVM_Object_Operator_Lt::Execute(CQV_PostscriptVM& vm)
{
    return Ordering(vm, [](int n) { return n < 0; });
}

bool CQV_PostscriptVM_Object_Operator_And::Execute(CQV_PostscriptVM& vm)
{
    return Logical(vm, [](int64_t a, int64_t b) { return a & b; });
}

bool CQV_PostscriptVM_Object_Operator_Or::Execute(CQV_PostscriptVM& vm)
{
    return Logical(vm, [](int64_t a, int64_t b) { return a | b; });
}

bool CQV_PostscriptVM_Object_Operator_Xor::Execute(CQV_PostscriptVM& vm)
{
    return Logical(vm, [](int64_t a, int64_t b) { return a ^ b; });
}

bool CQV_PostscriptVM_Object_Operator_Not::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operand(vm.m_OperandStack.Pop());
    if (!operand)
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_STACKUNDERFLOW);
    if (operand->m_nType == QV_PSVM_TYPE_BOOLEAN) {
        QV_PSVM_PushBool(vm, operand->GetInt() == 0);
        return true;
    }
    // Only an integer is complemented, 5 becoming -6; a real ends in the typecheck below.
    if (operand->m_nType == QV_PSVM_TYPE_INTEGER) {
        QV_PSVM_PushInt(vm, ~operand->GetInt());
        return true;
    }
    return QV_PSVM_Fail(vm, QV_PSVM_ERROR_TYPECHECK);
}

bool CQV_PostscriptVM_Object_Operator_BitShift::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref value, shift;
    if (!PopTwo(vm, value, shift))
        return false;
    if (!value->IsNumber() || !shift->IsNumber())
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_TYPECHECK);
    const int64_t n = value->GetInt();
    const int64_t nShift = shift->GetInt();
    // A positive shift goes left, on the unsigned form so that bits may pass through the sign
    // position; zero or negative goes right. Negating as unsigned avoids overflow for the smallest
    // int64_t, and the remainder keeps the count within 0 to 63, as C++ requires. "7 3 bitshift"
    // gives 56 and "142 -3 bitshift" gives 17.
    if (nShift > 0)
        QV_PSVM_PushInt(vm, static_cast<int64_t>(static_cast<uint64_t>(n) << (nShift % 64)));
    else
        QV_PSVM_PushInt(vm, n >> ((0 - static_cast<uint64_t>(nShift)) % 64));
    return true;
}

bool CQV_PostscriptVM_Object_Operator_True::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_PushBool(vm, true);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_False::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_PushBool(vm, false);
    return true;
}
