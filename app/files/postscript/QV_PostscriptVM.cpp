/*
 * Moves operands between the interpreter's stack and C++ code. The pop helpers take over the
 * reference a popped object carries, and the push helpers hand one to the stack. A pop that fails
 * returns false and puts nothing back; except in QV_PSVM_PopReals it also sets the VM's error
 * code.
 */
#include "app/files/postscript/QV_PostscriptVM_p.h"

bool QV_PSVM_PopOperands(CQV_PostscriptVM& vm, QV_PSVM_Ref* out, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        out[i].Reset(vm.m_OperandStack.Pop());
        if (!out[i]) {
            // Slot i is already null here, so only the slots before it hold references.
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
    // A null bAccept lets an operand of any type through.
    if (bAccept && !bAccept(out.Get())) {
        out.Reset();
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_TYPECHECK);
    }
    return true;
}

bool QV_PSVM_PopNumbers(CQV_PostscriptVM& vm, double* out, int nCount)
{
    // The last operand lies on top, so filling from the end restores program order: after "10 20",
    // 20 goes to out[1], then 10 to out[0].
    for (int i = nCount - 1; i >= 0; --i) {
        QV_PSVM_Ref operand;
        if (!QV_PSVM_PopChecked(vm, operand, &QV_PSVM_IsNumber))
            return false;
        out[i] = operand->GetReal();
    }
    return true;
}

bool QV_PSVM_PopReals(CQV_PostscriptVM& vm, double* out, int nCount)
{
    for (int i = nCount - 1; i >= 0; --i) {
        QV_PSVM_Ref operand(vm.m_OperandStack.Pop());
        if (!operand)
            return false;
        out[i] = operand->GetReal();
    }
    return true;
}

void QV_PSVM_PaintPath(CQV_PostscriptVM& vm, bool bFill, double r, double g, double b)
{
    if (vm.m_pfnSetColor)
        vm.m_pfnSetColor(vm.m_pUserData, r, g, b);
    auto pfnPath = bFill ? vm.m_pfnFillPath : vm.m_pfnStrokePath;
    if (pfnPath)
        pfnPath(&vm.m_GStateStack.Current().m_Path, vm.m_pUserData);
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
    // The stack takes over one reference; without this one, the release after a later pop would
    // use up the caller's.
    pObject->Retain();
    vm.m_OperandStack.Push(pObject);
}
