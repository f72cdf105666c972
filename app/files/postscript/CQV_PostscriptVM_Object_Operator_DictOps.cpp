// Dictionary operators.
#include "app/files/postscript/CQV_PostscriptVM_Object_Dict.h"
#include "app/files/postscript/CQV_PostscriptVM_Object_Operator.h"
#include "app/files/postscript/QV_PostscriptVM_p.h"

namespace {

bool PushDict(CQV_PostscriptVM& vm, CQV_PostscriptVM_Object_Dict* pDict)
{
    if (pDict)
        QV_PSVM_PushShared(vm, pDict);
    else
        QV_PSVM_PushNull(vm);
    return true;
}

bool PopDictIgnored(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref dict;
    if (!QV_PSVM_PopChecked(vm, dict, QV_PSVM_IsDict))
        return false;
    return true;
}

} // namespace

bool CQV_PostscriptVM_Object_Operator_Begin::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operand;
    if (!QV_PSVM_PopChecked(vm, operand))
        return false;
    if (operand->m_nType != QV_PSVM_TYPE_DICT) {
        if (operand->m_nExec != 1)
            return QV_PSVM_Fail(vm, QV_PSVM_ERROR_TYPECHECK);
        // An executable operand (a procedure that leaves a dictionary) runs first.
        operand->Execute(vm);
        if (vm.IsAborted())
            return false;
        operand.Reset(vm.m_OperandStack.Pop());
        if (!operand)
            return QV_PSVM_Fail(vm, QV_PSVM_ERROR_STACKUNDERFLOW);
        if (operand->m_nType != QV_PSVM_TYPE_DICT)
            return QV_PSVM_Fail(vm, QV_PSVM_ERROR_TYPECHECK);
    }
    vm.m_DictStack.Push(operand.Take());
    return true;
}

bool CQV_PostscriptVM_Object_Operator_End::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref dict(vm.m_DictStack.Pop());
    if (!dict)
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_STACKUNDERFLOW);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_CurrentDict::Execute(CQV_PostscriptVM& vm)
{
    return PushDict(vm, vm.m_DictStack.Top());
}

bool CQV_PostscriptVM_Object_Operator_CountDictStack::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_PushInt(vm, vm.m_DictStack.GetCount());
    return true;
}

bool CQV_PostscriptVM_Object_Operator_DictStack::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref array;
    if (!QV_PSVM_PopChecked(vm, array, QV_PSVM_IsArray))
        return false;
    auto* pArray = static_cast<CQV_PostscriptVM_Object_Array*>(array.Get());
    vm.m_DictStack.StoreInto(pArray, 0);
    const int64_t n = vm.m_DictStack.GetCount();
    if (pArray->GetLength() >= n)
        vm.m_OperandStack.Push(pArray->GetInterval(0, n));
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Dict::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref size;
    if (!QV_PSVM_PopChecked(vm, size, QV_PSVM_IsNumber))
        return false;
    auto* pDict = new CQV_PostscriptVM_Object_Dict();
    pDict->m_nCapacity = size->GetInt();
    vm.m_OperandStack.Push(pDict);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Def::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operands[2]; // value, key
    if (!QV_PSVM_PopOperands(vm, operands, 2))
        return false;
    CQV_PostscriptVM_Object* pKey = operands[1].Get();
    const bool bKeyOk = pKey->IsNumber() || (pKey->m_nType == QV_PSVM_TYPE_NAME && pKey->m_nExec == 0);
    if (!bKeyOk)
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_TYPECHECK);
    CQV_PostscriptVM_Object_Dict* pDict = vm.m_DictStack.Top();
    pDict->PutObject(pKey, operands[0].Take());
    pDict->Touch();
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Store::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operands[2]; // value, key
    if (!QV_PSVM_PopOperands(vm, operands, 2))
        return false;
    const std::string key = QV_PSVM_KeyText(operands[1].Get());
    CQV_PostscriptVM_Object* pValue = operands[0].Take();
    if (!vm.m_DictStack.Store(key, pValue))
        vm.m_DictStack.Top()->Put(key, pValue);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Load::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref key;
    if (!QV_PSVM_PopChecked(vm, key))
        return false;
    CQV_PostscriptVM_Object* pValue = vm.m_DictStack.Lookup(QV_PSVM_KeyText(key.Get()));
    if (!pValue)
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_UNDEFINED);
    QV_PSVM_PushShared(vm, pValue);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Where::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref key;
    if (!QV_PSVM_PopChecked(vm, key))
        return false;
    CQV_PostscriptVM_Object_Dict* pDict = nullptr;
    if (vm.m_DictStack.Lookup(QV_PSVM_KeyText(key.Get()), &pDict) && pDict) {
        QV_PSVM_PushShared(vm, pDict);
        QV_PSVM_PushBool(vm, true);
    } else {
        QV_PSVM_PushBool(vm, false);
    }
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Known::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operands[2]; // key, dict
    if (!QV_PSVM_PopOperands(vm, operands, 2))
        return false;
    if (operands[1]->m_nType != QV_PSVM_TYPE_DICT)
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_TYPECHECK);
    auto* pDict = static_cast<CQV_PostscriptVM_Object_Dict*>(operands[1].Get());
    QV_PSVM_PushBool(vm, pDict->Get(QV_PSVM_KeyText(operands[0].Get())) != nullptr);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_MaxLength::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref dict;
    if (!QV_PSVM_PopChecked(vm, dict, QV_PSVM_IsDict))
        return false;
    QV_PSVM_PushInt(vm, dict->GetLength());
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Undef::Execute(CQV_PostscriptVM& vm)
{
    return QV_PSVM_DiscardOperands(vm, 2);
}

bool CQV_PostscriptVM_Object_Operator_SystemDict::Execute(CQV_PostscriptVM& vm)
{
    return PushDict(vm, vm.m_DictStack.m_pSystemDict);
}

bool CQV_PostscriptVM_Object_Operator_StatusDict::Execute(CQV_PostscriptVM& vm)
{
    return PushDict(vm, vm.m_DictStack.m_pSystemDict);
}

bool CQV_PostscriptVM_Object_Operator_UserDict::Execute(CQV_PostscriptVM& vm)
{
    return PushDict(vm, vm.m_DictStack.m_pUserDict);
}

bool CQV_PostscriptVM_Object_Operator_GlobalDict::Execute(CQV_PostscriptVM& vm)
{
    return PushDict(vm, vm.m_DictStack.m_pGlobalDict);
}

bool CQV_PostscriptVM_Object_Operator_ErrorDict::Execute(CQV_PostscriptVM& vm)
{
    return PushDict(vm, vm.m_DictStack.m_pErrorDict);
}

bool CQV_PostscriptVM_Object_Operator_GlobalFontDirectory::Execute(CQV_PostscriptVM& vm)
{
    return PushDict(vm, vm.m_DictStack.m_pGlobalFontDirectory);
}

bool CQV_PostscriptVM_Object_Operator_CurrentPageDevice::Execute(CQV_PostscriptVM& vm)
{
    return PushDict(vm, vm.m_DictStack.m_pPageDeviceDict);
}

bool CQV_PostscriptVM_Object_Operator_InternalDict::Execute(CQV_PostscriptVM& vm)
{
    if (!QV_PSVM_DiscardOperands(vm, 1))
        return false;
    return PushDict(vm, vm.m_DictStack.m_pInternalDict);
}

bool CQV_PostscriptVM_Object_Operator_CurrentSystemParams::Execute(CQV_PostscriptVM& vm)
{
    vm.m_OperandStack.Push(new CQV_PostscriptVM_Object_Dict());
    return true;
}

bool CQV_PostscriptVM_Object_Operator_SetUserParams::Execute(CQV_PostscriptVM& vm)
{
    return PopDictIgnored(vm);
}

bool CQV_PostscriptVM_Object_Operator_SetPageDevice::Execute(CQV_PostscriptVM& vm)
{
    return PopDictIgnored(vm);
}
