/*
 * Moves operands between the interpreter's stack and its operators: the pops report a missing or
 * unwanted operand through QV_PSVM_Fail, and the pushes wrap plain values in new objects. Operands
 * taken before a failure are not put back.
 */
#include "app/files/QV_PostscriptVM_p.h"

bool QV_PSVM_PopOperands(CQV_PostscriptVM& vm, QV_PSVM_Ref* out, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        // The top comes first: for "3 4", out[0] is 4 and out[1] is 3.
        out[i].Reset(vm.m_OperandStack.Pop());
        if (!out[i]) {
            // Releases what was taken, so a failed call leaves no operand in out.
            for (int j = 0; j < i; ++j)
                out[j].Reset();
            return QV_PSVM_Fail(vm, QV_PSVM_ERROR_STACKUNDERFLOW);
        }
    }
    return true;
}

bool QV_PSVM_DiscardOperands(CQV_PostscriptVM& vm, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        QV_PSVM_Ref operand(vm.m_OperandStack.Pop());
        if (!operand)
            return QV_PSVM_Fail(vm, QV_PSVM_ERROR_STACKUNDERFLOW);
    }
    return true;
}

bool QV_PSVM_PopChecked(CQV_PostscriptVM& vm, QV_PSVM_Ref& out, bool (*bAccept)(CQV_PostscriptVM_Object*))
{
    out.Reset(vm.m_OperandStack.Pop());
    if (!out)
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_STACKUNDERFLOW);
    if (bAccept && !bAccept(out.Get())) {
        out.Reset();
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_TYPECHECK);
    }
    return true;
}

void QV_PSVM_PushInt(CQV_PostscriptVM& vm, int64_t nValue)
{
    vm.m_OperandStack.Push(new CQV_PostscriptVM_Object_Int(nValue));
}

void QV_PSVM_PushReal(CQV_PostscriptVM& vm, double fValue)
{
    vm.m_OperandStack.Push(new CQV_PostscriptVM_Object_Real(fValue));
}

void QV_PSVM_PushBool(CQV_PostscriptVM& vm, bool bValue)
{
    vm.m_OperandStack.Push(new CQV_PostscriptVM_Object_Boolean(bValue ? 1 : 0));
}

void QV_PSVM_PushNull(CQV_PostscriptVM& vm)
{
    vm.m_OperandStack.Push(new CQV_PostscriptVM_Object_Null());
}

void QV_PSVM_PushShared(CQV_PostscriptVM& vm, CQV_PostscriptVM_Object* pObject)
{
    // The stack takes over the reference it is given, as with the new objects above, so a shared
    // object needs one more.
    pObject->Retain();
    vm.m_OperandStack.Push(pObject);
}
