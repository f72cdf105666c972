// Stack, array and polymorphic operators.
#include "app/files/postscript/CQV_PostscriptVM_Object_Dict.h"
#include "app/files/postscript/CQV_PostscriptVM_Object_Operator.h"
#include "app/files/postscript/QV_PostscriptVM_p.h"

#include <utility>
#include <vector>

namespace {

// Reads one element as "get" does; pushes the result. Returns an error code.
int64_t GetElement(CQV_PostscriptVM& vm, CQV_PostscriptVM_Object* pContainer, CQV_PostscriptVM_Object* pKey)
{
    switch (pContainer->m_nType) {
    case QV_PSVM_TYPE_ARRAY: {
        CQV_PostscriptVM_Object* p = static_cast<CQV_PostscriptVM_Object_Array*>(pContainer)->GetAt(pKey->GetInt());
        // GetAt answers null for an index outside the array, which is the only range test this
        // case needs.
        if (!p)
            return QV_PSVM_ERROR_RANGECHECK;
        // The array still owns p, so it goes through PushShared; a plain Push would take over a
        // reference that this function does not hold.
        QV_PSVM_PushShared(vm, p);
        return 0;
    }
    case QV_PSVM_TYPE_STRING: {
        auto* pString = static_cast<CQV_PostscriptVM_Object_Array*>(pContainer);
        const int64_t i = pKey->GetInt();
        // GetIntAt returns a plain number and has no null to signal a bad index, so the range is
        // tested first.
        if (i < 0 || i >= pString->GetLength())
            return QV_PSVM_ERROR_RANGECHECK;
        // Masking gives a byte value from 0 to 255 even if the stored character is negative: -23
        // is pushed as 233.
        QV_PSVM_PushInt(vm, pString->GetIntAt(i) & 0xFF);
        return 0;
    }
    case QV_PSVM_TYPE_DICT: {
        // A missing key is not an error: null is pushed and the call succeeds, so a caller always
        // finds one new object on the stack after a 0 result.
        CQV_PostscriptVM_Object* p = static_cast<CQV_PostscriptVM_Object_Dict*>(pContainer)->Get(QV_PSVM_KeyText(pKey));
        if (p)
            QV_PSVM_PushShared(vm, p);
        else
            QV_PSVM_PushNull(vm);
        return 0;
    }
    case QV_PSVM_TYPE_NAME: {
        // A name stands for the dictionary that the dictionary stack finds under its text, and the
        // lookup then starts again on that dictionary. An unknown name is a typecheck, not a null.
        CQV_PostscriptVM_Object_Dict* pDict = vm.m_DictStack.FindDict(pContainer->m_Text);
        if (!pDict)
            return QV_PSVM_ERROR_TYPECHECK;
        return GetElement(vm, pDict, pKey);
    }
    // Reading from null yields null again, so a chain of gets that starts from a missing key runs
    // on without an error.
    case QV_PSVM_TYPE_NULL:
        QV_PSVM_PushNull(vm);
        return 0;
    default:
        return QV_PSVM_ERROR_TYPECHECK;
    }
}

// Stores one element as "put" does, taking over pValue's reference whatever happens.
int64_t PutElement(CQV_PostscriptVM_Object* pContainer, CQV_PostscriptVM_Object* pKey, CQV_PostscriptVM_Object* pValue)
{
    // Ownership is taken before anything can return, so every failing path releases the value
    // without code of its own.
    QV_PSVM_Ref value(pValue);
    switch (pContainer->m_nType) {
    case QV_PSVM_TYPE_ARRAY:
        if (!static_cast<CQV_PostscriptVM_Object_Array*>(pContainer)->SetAt(pKey->GetInt(), value.Get()))
            return QV_PSVM_ERROR_RANGECHECK;
        // SetAt has adopted the reference once it succeeds, so it must be given up here. Taking it
        // earlier would leak the value on a range error.
        value.Take();
        return 0;
    case QV_PSVM_TYPE_STRING:
        // A string keeps only the low eight bits of the number, so 300 is stored as 44, and the
        // value object itself is released on return.
        if (!static_cast<CQV_PostscriptVM_Object_Array*>(pContainer)->SetIntAt(pKey->GetInt(), value->GetInt() & 0xFF))
            return QV_PSVM_ERROR_RANGECHECK;
        return 0;
    case QV_PSVM_TYPE_DICT:
        static_cast<CQV_PostscriptVM_Object_Dict*>(pContainer)->PutObject(pKey, value.Take());
        return 0;
    // Storing into null is accepted and the value dropped, the counterpart of reading null from
    // null.
    case QV_PSVM_TYPE_NULL:
        return 0;
    default:
        return QV_PSVM_ERROR_TYPECHECK;
    }
}

} // namespace

bool CQV_PostscriptVM_Object_Operator_Clear::Execute(CQV_PostscriptVM& vm)
{
    vm.m_OperandStack.Clear();
    return true;
}

bool CQV_PostscriptVM_Object_Operator_ClearToMark::Execute(CQV_PostscriptVM& vm)
{
    vm.m_OperandStack.ClearToMark();
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Count::Execute(CQV_PostscriptVM& vm)
{
    // The count is read before the result is pushed and so leaves the result out: with three
    // objects on the stack, 3 is pushed.
    QV_PSVM_PushInt(vm, vm.m_OperandStack.GetCount());
    return true;
}

bool CQV_PostscriptVM_Object_Operator_CountToMark::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_PushInt(vm, vm.m_OperandStack.CountToMark());
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Dup::Execute(CQV_PostscriptVM& vm)
{
    CQV_PostscriptVM_Object* pTop = vm.m_OperandStack.Peek(0);
    if (!pTop)
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_STACKUNDERFLOW);
    // Peek leaves the object with the stack, so the second entry is what Copy returns and not the
    // same pointer pushed twice under one reference.
    vm.m_OperandStack.Push(pTop->Copy());
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Exch::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operands[2];
    if (!QV_PSVM_PopOperands(vm, operands, 2))
        return false;
    // The former top goes back first and ends up below: "1 2 exch" leaves 2 1.
    vm.m_OperandStack.Push(operands[0].Take());
    vm.m_OperandStack.Push(operands[1].Take());
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Index::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref n;
    if (!QV_PSVM_PopChecked(vm, n, QV_PSVM_IsNumber))
        return false;
    // The operand n has already been popped, so the position is counted on the stack beneath it.
    vm.m_OperandStack.Index(n->GetInt());
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Mark::Execute(CQV_PostscriptVM& vm)
{
    return vm.RunToken(new CQV_PostscriptVM_Object_Mark("["));
}

bool CQV_PostscriptVM_Object_Operator_Pop::Execute(CQV_PostscriptVM& vm)
{
    return QV_PSVM_DiscardOperands(vm, 1);
}

bool CQV_PostscriptVM_Object_Operator_Roll::Execute(CQV_PostscriptVM& vm)
{
    // The top operand is the roll amount and the one below it the size of the group: in "a b c 3 1
    // roll" j is 1 and n is 3.
    QV_PSVM_Ref j;
    if (!QV_PSVM_PopChecked(vm, j, QV_PSVM_IsNumber))
        return false;
    QV_PSVM_Ref n;
    if (!QV_PSVM_PopChecked(vm, n, QV_PSVM_IsNumber))
        return false;
    vm.m_OperandStack.Roll(n->GetInt(), j->GetInt());
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Length::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operand;
    if (!QV_PSVM_PopChecked(vm, operand))
        return false;
    QV_PSVM_PushInt(vm, operand->GetLength());
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Get::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operands[2]; // key, container
    if (!QV_PSVM_PopOperands(vm, operands, 2))
        return false;
    // GetElement returns its error code and does not raise it, because putinterval uses the same
    // function and must be able to skip an element without failing the VM.
    const int64_t nError = GetElement(vm, operands[1].Get(), operands[0].Get());
    return nError ? QV_PSVM_Fail(vm, nError) : true;
}

bool CQV_PostscriptVM_Object_Operator_Put::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operands[3]; // value, key, container
    if (!QV_PSVM_PopOperands(vm, operands, 3))
        return false;
    // PutElement takes over the value's reference, so it is passed with Take; key and container
    // are only lent and stay held by operands.
    const int64_t nError = PutElement(operands[2].Get(), operands[1].Get(), operands[0].Take());
    return nError ? QV_PSVM_Fail(vm, nError) : true;
}

bool CQV_PostscriptVM_Object_Operator_GetInterval::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operands[3]; // count, index, container
    if (!QV_PSVM_PopOperands(vm, operands, 3))
        return false;
    CQV_PostscriptVM_Object* pContainer = operands[2].Get();
    // Must come before the cast below, which is valid only for arrays and strings.
    if (pContainer->m_nType != QV_PSVM_TYPE_ARRAY && pContainer->m_nType != QV_PSVM_TYPE_STRING)
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_TYPECHECK);
    // The arguments run index then count, the reverse of the order in operands: "(abcdef) 2 3
    // getinterval" passes 2 and 3 and selects cde.
    CQV_PostscriptVM_Object_Array* pResult = static_cast<CQV_PostscriptVM_Object_Array*>(pContainer)->GetInterval(
        operands[1]->GetInt(), operands[0]->GetInt());
    if (!pResult)
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_RANGECHECK);
    vm.m_OperandStack.Push(pResult);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_PutInterval::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operands[3]; // source, index, destination
    if (!QV_PSVM_PopOperands(vm, operands, 3))
        return false;
    CQV_PostscriptVM_Object* pSource = operands[0].Get();
    CQV_PostscriptVM_Object* pDestination = operands[2].Get();
    const int64_t nIndex = operands[1]->GetInt();
    const int64_t nLength = pSource->GetLength();
    // Element by element with the rules of get and put; elements that do not fit
    // are dropped.
    for (int64_t i = 0; i < nLength; ++i) {
        QV_PSVM_Ref sourceIndex(new CQV_PostscriptVM_Object_Int(i));
        // A failed read has pushed nothing, so the Pop below must be skipped or it would remove an
        // unrelated operand.
        if (GetElement(vm, pSource, sourceIndex.Get()) != 0)
            continue;
        QV_PSVM_Ref destinationIndex(new CQV_PostscriptVM_Object_Int(nIndex + i));
        // GetElement left the element on the operand stack; Pop takes it straight back, leaving
        // the stack depth unchanged, and PutElement becomes its owner. With nIndex 2 and three
        // source elements the targets are 2, 3 and 4; in an array of length 4 the last is dropped.
        PutElement(pDestination, destinationIndex.Get(), vm.m_OperandStack.Pop());
    }
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Copy::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref top;
    if (!QV_PSVM_PopChecked(vm, top))
        return false;
    // An integer on top selects the stack form: "1 2 3 2 copy" leaves 1 2 3 2 3. Zero or a
    // negative count is consumed and copies nothing. Any other top operand is the destination of
    // an object copy, with the source below it.
    if (top->m_nType == QV_PSVM_TYPE_INTEGER) {
        const int64_t n = top->GetInt();
        if (n > 0)
            vm.m_OperandStack.CopyTop(n);
        return true;
    }
    QV_PSVM_Ref source;
    if (!QV_PSVM_PopChecked(vm, source))
        return false;
    CQV_PostscriptVM_Object* pResult = source->CopyTo(top.Get());
    if (!pResult)
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_TYPECHECK);
    // A dictionary copy answers the destination itself, without a new reference.
    if (pResult == top.Get())
        vm.m_OperandStack.Push(top.Take());
    else
        vm.m_OperandStack.Push(pResult);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_ForAll::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref proc;
    if (!QV_PSVM_PopChecked(vm, proc, QV_PSVM_IsProcedure))
        return false;
    QV_PSVM_Ref container;
    if (!QV_PSVM_PopChecked(vm, container))
        return false;
    // Kept for QV_PSVM_ConsumeExit, which needs the error state from before the procedure ran.
    const int64_t nErrorBefore = vm.m_nError;
    // Cleared so that a request left from earlier cannot end this loop after its first pass.
    vm.m_bExitRequested = false;
    const int32_t nType = container->m_nType;
    if (nType == QV_PSVM_TYPE_ARRAY || nType == QV_PSVM_TYPE_STRING) {
        auto* pArray = static_cast<CQV_PostscriptVM_Object_Array*>(container.Get());
        const int64_t nLength = pArray->GetLength();
        for (int64_t i = 0; i < nLength; ++i) {
            if (!vm.CheckBudget())
                return false;
            // Fetched anew on each pass because the procedure can change the array; a null ends
            // the loop quietly.
            CQV_PostscriptVM_Object* pElement = pArray->GetAt(i);
            if (!pElement)
                break;
            if (nType == QV_PSVM_TYPE_STRING)
                QV_PSVM_PushInt(vm, pElement->GetInt() & 0xFF);
            else
                vm.m_OperandStack.Push(pElement->Copy());
            // The return value is ignored: the loop stops only for an abort, an exhausted budget,
            // an exit request or the end of the elements.
            proc->Execute(vm);
            if (vm.IsAborted())
                return false;
            if (vm.m_bExitRequested)
                break;
        }
    } else if (nType == QV_PSVM_TYPE_DICT) {
        // A snapshot: the procedure may change the dictionary while it runs.
        std::vector<std::pair<std::string, QV_PSVM_Ref>> entries;
        auto* pDict = static_cast<CQV_PostscriptVM_Object_Dict*>(container.Get());
        for (const std::string& key : pDict->SortedKeys()) {
            CQV_PostscriptVM_Object* pValue = pDict->Get(key);
            // Get lends a pointer and QV_PSVM_Ref adopts one without retaining it. Without this
            // Retain, destroying the snapshot would release the dictionary's own references.
            pValue->Retain();
            entries.emplace_back(key, QV_PSVM_Ref(pValue));
        }
        for (auto& entry : entries) {
            if (!vm.CheckBudget())
                return false;
            // The key goes below its value, as a literal name, so that the procedure does not find
            // an executable one.
            vm.m_OperandStack.Push(new CQV_PostscriptVM_Object_Name(entry.first, 0));
            vm.m_OperandStack.Push(entry.second->Copy());
            proc->Execute(vm);
            if (vm.IsAborted())
                return false;
            if (vm.m_bExitRequested)
                break;
        }
    }
    // Reached at the normal end and after an exit, but not after an abort. A container of any
    // other kind also arrives here, having run nothing, and the operator succeeds.
    QV_PSVM_ConsumeExit(vm, nErrorBefore);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Array::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref count;
    if (!QV_PSVM_PopChecked(vm, count))
        return false;
    const int64_t n = count->GetInt();
    // The size comes from the running program, so it is checked against the VM's limits before the
    // array is allocated.
    if (!vm.CheckSize(n))
        return false;
    vm.m_OperandStack.Push(new CQV_PostscriptVM_Object_Array(n));
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Aload::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref array;
    if (!QV_PSVM_PopChecked(vm, array, QV_PSVM_IsArray))
        return false;
    auto* pArray = static_cast<CQV_PostscriptVM_Object_Array*>(array.Get());
    // Elements go up from index 0 and the array follows on top: aload on [7 8] leaves 7 8 [7 8].
    // The array keeps its elements, hence PushShared.
    for (int64_t i = 0; i < pArray->GetLength(); ++i)
        QV_PSVM_PushShared(vm, pArray->GetAt(i));
    vm.m_OperandStack.Push(array.Take());
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Astore::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref array;
    if (!QV_PSVM_PopChecked(vm, array, QV_PSVM_IsArray))
        return false;
    auto* pArray = static_cast<CQV_PostscriptVM_Object_Array*>(array.Get());
    // Runs downwards because the top of the stack belongs in the last slot: "7 8 2 array astore"
    // puts 8 at index 1, then 7 at index 0.
    for (int64_t i = pArray->GetLength() - 1; i >= 0; --i) {
        CQV_PostscriptVM_Object* p = vm.m_OperandStack.Pop();
        if (!p)
            return QV_PSVM_Fail(vm, QV_PSVM_ERROR_STACKUNDERFLOW);
        // SetAt takes over the popped reference, so p needs no release here.
        pArray->SetAt(i, p);
    }
    vm.m_OperandStack.Push(array.Take());
    return true;
}

bool CQV_PostscriptVM_Object_Operator_CurrentPacking::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_PushBool(vm, vm.m_bPacking);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_SetPacking::Execute(CQV_PostscriptVM& vm)
{
    // An empty stack is accepted and leaves the packing mode as it was; a non-boolean operand is a
    // typecheck.
    QV_PSVM_Ref flag(vm.m_OperandStack.Pop());
    if (!flag)
        return true;
    if (flag->m_nType != QV_PSVM_TYPE_BOOLEAN)
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_TYPECHECK);
    vm.m_bPacking = flag->GetInt() != 0;
    return true;
}
