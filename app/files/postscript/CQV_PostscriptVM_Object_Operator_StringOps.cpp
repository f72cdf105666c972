// String operators.
#include "app/files/postscript/CQV_PostscriptVM_Object_Operator.h"
#include "app/files/postscript/QV_PostscriptVM_p.h"

#include <string>

namespace {

// Pushes a new string, charged to the run's allocation budget.
bool PushString(CQV_PostscriptVM& vm, const std::string& text)
{
    if (!vm.CheckSize(static_cast<int64_t>(text.size())))
        return false;
    vm.m_OperandStack.Push(new CQV_PostscriptVM_Object_String(text));
    return true;
}

} // namespace

bool CQV_PostscriptVM_Object_Operator_String::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref count;
    if (!QV_PSVM_PopChecked(vm, count, [](CQV_PostscriptVM_Object* p) { return p->m_nType == QV_PSVM_TYPE_INTEGER; }))
        return false;
    const int64_t n = count->GetInt();
    if (!vm.CheckSize(n))
        return false;
    vm.m_OperandStack.Push(new CQV_PostscriptVM_Object_String(n));
    return true;
}

namespace {

// Finds seek's text in string's text (only at the start when bAnchored) and pushes
// post, match and (unless anchored) pre as new strings and true; otherwise the
// string and false.
bool SearchText(CQV_PostscriptVM& vm, bool bAnchored)
{
    QV_PSVM_Ref operands[2]; // seek, string
    if (!QV_PSVM_PopOperands(vm, operands, 2))
        return false;
    const std::string text = operands[1]->GetText();
    const std::string& seek = operands[0]->GetText();
    size_t nAt = seek.size() <= text.size() ? text.find(seek) : std::string::npos;
    if (bAnchored && nAt != 0)
        nAt = std::string::npos;
    if (nAt == std::string::npos) {
        vm.m_OperandStack.Push(operands[1].Take());
        QV_PSVM_PushBool(vm, false);
        return true;
    }
    if (!PushString(vm, text.substr(nAt + seek.size())) || !PushString(vm, seek))
        return false;
    if (!bAnchored && !PushString(vm, text.substr(0, nAt)))
        return false;
    QV_PSVM_PushBool(vm, true);
    return true;
}

} // namespace

bool CQV_PostscriptVM_Object_Operator_AnchorSearch::Execute(CQV_PostscriptVM& vm)
{
    return SearchText(vm, true);
}

bool CQV_PostscriptVM_Object_Operator_Search::Execute(CQV_PostscriptVM& vm)
{
    return SearchText(vm, false);
}

bool CQV_PostscriptVM_Object_Operator_Token::Execute(CQV_PostscriptVM& vm)
{
    if (!QV_PSVM_DiscardOperands(vm, 1))
        return false;
    QV_PSVM_PushBool(vm, false);
    return true;
}
