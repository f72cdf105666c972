// Font operators. Text is never imported: fonts are not loaded and nothing is
// shown; each operator takes its operands and gives a fixed answer. The text
// runs that are left out are counted, so that the user can be told.
#include "app/files/postscript/CQV_PostscriptVM_Object_Operator.h"
#include "app/files/postscript/QV_PostscriptVM_p.h"


QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_DefineFont, 2, QV_PSVM_PushNull(vm))
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_FindFont, 1, QV_PSVM_PushNull(vm))
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_ScaleFont, 2, QV_PSVM_PushNull(vm))
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_MakeFont, 2, QV_PSVM_PushNull(vm))
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_SetFont, 1, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_CurrentFont, 0, QV_PSVM_PushNull(vm))
namespace {

// Pops the operands of a show operator, the string being operand nString from
// the top, and counts a text run when the string has characters.
bool ShowNothing(CQV_PostscriptVM& vm, int nOperands, int nString)
{
    QV_PSVM_Ref operands[6];
    if (!QV_PSVM_PopOperands(vm, operands, nOperands))
        return false;
    // glyphshow shows one glyph by its name.
    if (operands[nString]->GetLength() > 0 || operands[nString]->m_nType == QV_PSVM_TYPE_NAME)
        ++vm.m_nTextsLeftOut;
    return true;
}

} // namespace

#define QV_PSVM_SHOW_OPERATOR(Class, nOperands, nString) \
    bool Class::Execute(CQV_PostscriptVM& vm) { return ShowNothing(vm, nOperands, nString); }

QV_PSVM_SHOW_OPERATOR(CQV_PostscriptVM_Object_Operator_Show, 1, 0)
QV_PSVM_SHOW_OPERATOR(CQV_PostscriptVM_Object_Operator_AShow, 3, 0)
QV_PSVM_SHOW_OPERATOR(CQV_PostscriptVM_Object_Operator_WidthShow, 4, 0)
QV_PSVM_SHOW_OPERATOR(CQV_PostscriptVM_Object_Operator_AWidthShow, 6, 0)
QV_PSVM_SHOW_OPERATOR(CQV_PostscriptVM_Object_Operator_KShow, 2, 0)
QV_PSVM_SHOW_OPERATOR(CQV_PostscriptVM_Object_Operator_CShow, 2, 0)
QV_PSVM_SHOW_OPERATOR(CQV_PostscriptVM_Object_Operator_XShow, 2, 1)
QV_PSVM_SHOW_OPERATOR(CQV_PostscriptVM_Object_Operator_XYShow, 2, 1)
QV_PSVM_SHOW_OPERATOR(CQV_PostscriptVM_Object_Operator_YShow, 2, 1)
QV_PSVM_SHOW_OPERATOR(CQV_PostscriptVM_Object_Operator_GlyphShow, 1, 0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_StringWidth, 1, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_CharPath, 2, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_SetCacheDevice, 6, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_SetCacheDevice2, 10, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_SetCacheParams, 4, (void)0)

bool CQV_PostscriptVM_Object_Operator_SetCacheLimit::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref limit;
    if (!QV_PSVM_PopChecked(vm, limit))
        return false;
    vm.m_nCacheLimit = limit->GetInt();
    return true;
}

bool CQV_PostscriptVM_Object_Operator_CacheStatus::Execute(CQV_PostscriptVM& vm)
{
    for (int64_t n : {1000, 10000, 1101, 11001, 1202, 12002})
        QV_PSVM_PushInt(vm, n);
    QV_PSVM_PushInt(vm, vm.m_nCacheLimit);
    return true;
}
