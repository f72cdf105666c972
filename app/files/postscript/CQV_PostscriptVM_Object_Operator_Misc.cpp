// VM, resource and miscellaneous operators. There is no virtual memory to save:
// save and restore move the graphics state only, and resources live in a store
// that lasts one run.
#include "app/files/postscript/CQV_PostscriptVM_Object_Dict.h"
#include "app/files/postscript/CQV_PostscriptVM_Object_Operator.h"
#include "app/files/postscript/QV_PostscriptVM_p.h"

// Handles save and restore, named resources, bind and a few status queries with fixed answers.
// save charges the path first, then pushes a marker object and saves the graphics state; restore
// demands such a marker before it takes a state back. The resource operators that find, define and
// undefine share vm.m_Resources, keyed by the texts of category and key. bind works on the
// procedure in place, through the dictionary stack.
bool CQV_PostscriptVM_Object_Operator_Save::Execute(CQV_PostscriptVM& vm)
{
    // The saved state copies the path: it counts against the run's path budget.
    if (!vm.ChargePathPoints(QV_PSVM_GS(vm).m_Path.GetPointCount()))
        return false;
    vm.m_OperandStack.Push(new CQV_PostscriptVM_Object_Save());
    vm.m_GStateStack.Save();
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Restore::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref save;
    // An operand of another type stops the operator here, before the state stack is moved.
    if (!QV_PSVM_PopChecked(vm, save, [](CQV_PostscriptVM_Object* p) { return p->m_nType == QV_PSVM_TYPE_SAVE; }))
        return false;
    vm.m_GStateStack.Restore();
    return true;
}

bool CQV_PostscriptVM_Object_Operator_VmStatus::Execute(CQV_PostscriptVM& vm)
{
    // Fixed numbers, as no memory is tracked. Three are pushed because a program that calls
    // vmstatus takes three off.
    QV_PSVM_PushInt(vm, 0);
    QV_PSVM_PushInt(vm, 0);
    QV_PSVM_PushInt(vm, 1);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_CurrentGlobal::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_PushBool(vm, vm.m_bGlobalAlloc);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_SetGlobal::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref flag;
    if (!QV_PSVM_PopChecked(vm, flag, QV_PSVM_IsBoolean))
        return false;
    vm.m_bGlobalAlloc = flag->GetInt() != 0;
    return true;
}

bool CQV_PostscriptVM_Object_Operator_FindResource::Execute(CQV_PostscriptVM& vm)
{
    // Index 0 is the top of the stack: "/Key /Category findresource" puts the category in
    // operands[0] and the key in operands[1].
    QV_PSVM_Ref operands[2]; // category, key
    if (!QV_PSVM_PopOperands(vm, operands, 2))
        return false;
    CQV_PostscriptVM_Object* pFound =
        vm.m_Resources.FindResource(QV_PSVM_KeyText(operands[0].Get()), QV_PSVM_KeyText(operands[1].Get()));
    // A resource that is not found gives null and no error. One that is found stays in the store,
    // so it is pushed shared.
    if (pFound)
        QV_PSVM_PushShared(vm, pFound);
    else
        QV_PSVM_PushNull(vm);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_DefineResource::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operands[3]; // category, instance, key
    if (!QV_PSVM_PopOperands(vm, operands, 3))
        return false;
    vm.m_Resources.DefineResource(QV_PSVM_KeyText(operands[0].Get()), QV_PSVM_KeyText(operands[2].Get()),
                                  operands[1].Get());
    // The instance is also the operator's result. Take empties the reference, so it has to follow
    // the call above that still reads it.
    vm.m_OperandStack.Push(operands[1].Take());
    return true;
}

bool CQV_PostscriptVM_Object_Operator_UndefineResource::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operands[2]; // category, key
    if (!QV_PSVM_PopOperands(vm, operands, 2))
        return false;
    vm.m_Resources.UndefineResource(QV_PSVM_KeyText(operands[0].Get()), QV_PSVM_KeyText(operands[1].Get()));
    return true;
}

bool CQV_PostscriptVM_Object_Operator_ResourceForAll::Execute(CQV_PostscriptVM& vm)
{
    // The operands, the procedure among them, are dropped and the procedure is not run, as if no
    // resource matched.
    return QV_PSVM_DiscardOperands(vm, 4);
}

bool CQV_PostscriptVM_Object_Operator_ResourceStatus::Execute(CQV_PostscriptVM& vm)
{
    if (!QV_PSVM_DiscardOperands(vm, 2))
        return false;
    // A lone false is a complete answer; a program expects further values below it when the answer
    // is true.
    QV_PSVM_PushBool(vm, false);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Bind::Execute(CQV_PostscriptVM& vm)
{
    // Peeked, since the procedure stays on the stack as the result of bind.
    CQV_PostscriptVM_Object* pTop = vm.m_OperandStack.Peek(0);
    if (!pTop)
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_STACKUNDERFLOW);
    if (!pTop->IsProcedure())
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_TYPECHECK);
    auto* pProc = static_cast<CQV_PostscriptVM_Object_Array*>(pTop);
    for (int64_t i = 0; i < pProc->GetLength(); ++i) {
        CQV_PostscriptVM_Object* pElement = pProc->GetAt(i);
        if (pElement->m_nType != QV_PSVM_TYPE_NAME)
            continue;
        // The names are resolved against the dictionaries open at this moment. A name without a
        // definition is passed over without an error.
        if (CQV_PostscriptVM_Object* pFound = vm.m_DictStack.Lookup(pElement->m_Text))
            static_cast<CQV_PostscriptVM_Object_Name*>(pElement)->m_pBound = pFound;
    }
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Usertime::Execute(CQV_PostscriptVM& vm)
{
    // The clock stands still, so the difference between two readings is 0.
    QV_PSVM_PushInt(vm, 0);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Null::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_PushNull(vm);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Version::Execute(CQV_PostscriptVM& vm)
{
    vm.m_OperandStack.Push(new CQV_PostscriptVM_Object_String(std::string("1.0")));
    return true;
}
