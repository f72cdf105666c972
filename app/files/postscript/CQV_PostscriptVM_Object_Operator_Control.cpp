// Control operators. Procedures run as nested Execute calls; "exit" and "stop"
// travel as request flags and error codes that the loops and "stopped" look at.
#include "app/files/postscript/CQV_PostscriptVM_Object_Operator.h"
#include "app/files/postscript/QV_PostscriptVM_p.h"

#include <cstdint>

namespace {

bool PopProcedure(CQV_PostscriptVM& vm, QV_PSVM_Ref& out)
{
    return QV_PSVM_PopChecked(vm, out, QV_PSVM_IsProcedure);
}

bool PopBoolean(CQV_PostscriptVM& vm, QV_PSVM_Ref& out)
{
    return QV_PSVM_PopChecked(vm, out, QV_PSVM_IsBoolean);
}


} // namespace

bool CQV_PostscriptVM_Object_Operator_Exec::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operand(vm.m_OperandStack.Pop());
    if (!operand)
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_STACKUNDERFLOW);
    const int32_t nType = operand->m_nType;
    if ((nType == QV_PSVM_TYPE_NAME || nType == QV_PSVM_TYPE_OPERATOR) && operand->m_nExec == 1)
        vm.RunToken(operand.Take());
    else
        operand->Execute(vm);
    return !vm.IsAborted();
}

bool CQV_PostscriptVM_Object_Operator_If::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref proc, condition;
    if (!PopProcedure(vm, proc) || !PopBoolean(vm, condition))
        return false;
    if (condition->GetInt() == 0)
        return true;
    return proc->Execute(vm);
}

bool CQV_PostscriptVM_Object_Operator_IfElse::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref procFalse, procTrue, condition;
    if (!PopProcedure(vm, procFalse) || !PopProcedure(vm, procTrue) || !PopBoolean(vm, condition))
        return false;
    return condition->GetInt() != 0 ? procTrue->Execute(vm) : procFalse->Execute(vm);
}

bool CQV_PostscriptVM_Object_Operator_For::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref proc, limit, increment, initial;
    if (!PopProcedure(vm, proc) || !QV_PSVM_PopNumber(vm, limit) || !QV_PSVM_PopNumber(vm, increment) || !QV_PSVM_PopNumber(vm, initial))
        return false;
    const int64_t nErrorBefore = vm.m_nError;
    vm.m_bExitRequested = false;
    const bool bIntegers = initial->m_nType == QV_PSVM_TYPE_INTEGER && increment->m_nType == QV_PSVM_TYPE_INTEGER &&
                           limit->m_nType == QV_PSVM_TYPE_INTEGER;
    if (bIntegers) {
        // The control value moves in 64 bits so that it cannot wrap past the limit.
        int64_t nValue = static_cast<int32_t>(initial->GetInt());
        const int64_t nIncrement = static_cast<int32_t>(increment->GetInt());
        const int64_t nLimit = limit->GetInt();
        // The control value's object is used again once the body has let it go.
        QV_PSVM_Ref control;
        while (nIncrement > 0 ? nValue <= nLimit : nValue >= nLimit) {
            if (!vm.CheckBudget())
                return false;
            if (control && control->m_nRefCount == 1)
                control->SetInt(nValue);
            else
                control.Reset(new CQV_PostscriptVM_Object_Int(nValue));
            control->Retain();
            vm.m_OperandStack.Push(control.Get());
            if (!proc->Execute(vm))
                break;
            nValue += nIncrement;
            if (vm.m_bExitRequested)
                break;
        }
    } else {
        double fValue = initial->GetReal();
        const double fIncrement = increment->GetReal();
        const double fLimit = limit->GetReal();
        while (fIncrement > 0 ? fValue <= fLimit : fValue >= fLimit) {
            if (!vm.CheckBudget())
                return false;
            QV_PSVM_PushReal(vm, fValue);
            if (!proc->Execute(vm))
                break;
            fValue += fIncrement;
            if (vm.m_bExitRequested)
                break;
        }
    }
    if (vm.IsAborted())
        return false;
    QV_PSVM_ConsumeExit(vm, nErrorBefore);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Repeat::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref proc, count;
    if (!PopProcedure(vm, proc) || !QV_PSVM_PopNumber(vm, count))
        return false;
    const int64_t nErrorBefore = vm.m_nError;
    vm.m_bExitRequested = false;
    const int32_t nCount = static_cast<int32_t>(count->GetInt());
    for (int32_t i = 0; i < nCount; ++i) {
        if (!vm.CheckBudget())
            return false;
        if (!proc->Execute(vm) || vm.m_bExitRequested)
            break;
    }
    if (vm.IsAborted())
        return false;
    QV_PSVM_ConsumeExit(vm, nErrorBefore);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Loop::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref proc;
    if (!PopProcedure(vm, proc))
        return false;
    const int64_t nErrorBefore = vm.m_nError;
    vm.m_bStopRequested = false;
    vm.m_bExitRequested = false;
    while (vm.CheckBudget() && proc->Execute(vm) && !vm.m_bStopRequested && !vm.m_bExitRequested) {
    }
    if (vm.IsAborted())
        return false;
    if (vm.m_nError == QV_PSVM_ERROR_EXIT) {
        QV_PSVM_ConsumeExit(vm, nErrorBefore);
        return true;
    }
    vm.m_bExitRequested = false;
    return vm.m_nError == QV_PSVM_ERROR_STOP;
}

bool CQV_PostscriptVM_Object_Operator_Exit::Execute(CQV_PostscriptVM& vm)
{
    // Fails so that the procedures around it end at once, up to the loop that
    // consumes the request.
    vm.SetError(QV_PSVM_ERROR_EXIT);
    vm.m_bExitRequested = true;
    return false;
}

bool CQV_PostscriptVM_Object_Operator_Stop::Execute(CQV_PostscriptVM& vm)
{
    vm.SetError(QV_PSVM_ERROR_STOP);
    vm.m_bStopRequested = true;
    return false;
}

bool CQV_PostscriptVM_Object_Operator_Stopped::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operand(vm.m_OperandStack.Pop());
    if (!operand)
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_STACKUNDERFLOW);
    // Each "stopped" judges only what happens inside it; what it catches is handled
    // and does not make the whole run fail.
    const int64_t nErrorBefore = vm.m_nError;
    vm.m_nError = 0;
    // An executable name runs what it names, as with "exec".
    const int32_t nType = operand->m_nType;
    const bool bOk = (nType == QV_PSVM_TYPE_NAME || nType == QV_PSVM_TYPE_OPERATOR) && operand->m_nExec == 1
                         ? vm.RunToken(operand.Take())
                         : operand->Execute(vm);
    if (vm.IsAborted())
        return false;
    const bool bStopped = !bOk || vm.m_nError == QV_PSVM_ERROR_STOP;
    if (bStopped) {
        vm.m_bStopRequested = false;
        vm.m_bExitRequested = false;
        vm.m_nError = nErrorBefore;
    } else if (vm.m_nError == 0) {
        vm.m_nError = nErrorBefore;
    }
    QV_PSVM_PushBool(vm, bStopped);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Quit::Execute(CQV_PostscriptVM& vm)
{
    return QV_PSVM_Fail(vm, QV_PSVM_ERROR_QUIT);
}
