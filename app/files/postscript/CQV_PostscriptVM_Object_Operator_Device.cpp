// Device, page and halftone operators. An imported file is never rendered: these
// consume their operands and report fixed or empty values so that page
// descriptions that call them run on.
#include "app/files/postscript/CQV_PostscriptVM_GStateStack.h"
#include "app/files/postscript/CQV_PostscriptVM_Object_Dict.h"
#include "app/files/postscript/CQV_PostscriptVM_Object_Operator.h"
#include "app/files/postscript/QV_PostscriptVM_p.h"

QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_BandDevice, 4, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_FrameDevice, 4, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_RenderBands, 1, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_SetHalftone, 1, (void)0)

bool CQV_PostscriptVM_Object_Operator_CurrentScreen::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_PushInt(vm, 60);
    QV_PSVM_PushInt(vm, 0);
    QV_PSVM_PushNull(vm);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_CurrentHalftone::Execute(CQV_PostscriptVM& vm)
{
    if (vm.m_HalftoneStack.m_pCurrent)
        QV_PSVM_PushShared(vm, vm.m_HalftoneStack.m_pCurrent);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_SetTransfer::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref proc;
    return QV_PSVM_PopChecked(vm, proc, &QV_PSVM_IsProcedure);
}

bool CQV_PostscriptVM_Object_Operator_CurrentTransfer::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_PushShared(vm, vm.m_GStateStack.m_TransferProcs[0]);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_SetColorTransfer::Execute(CQV_PostscriptVM& vm)
{
    for (int i = 0; i < 4; ++i) {
        QV_PSVM_Ref proc;
        if (!QV_PSVM_PopChecked(vm, proc, &QV_PSVM_IsProcedure))
            return false;
    }
    return true;
}

bool CQV_PostscriptVM_Object_Operator_CurrentColorTransfer::Execute(CQV_PostscriptVM& vm)
{
    for (auto* pProc : vm.m_GStateStack.m_TransferProcs)
        QV_PSVM_PushShared(vm, pProc);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_CurrentBlackGeneration::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_PushShared(vm, QV_PSVM_GS(vm).m_BlackGeneration);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_CurrentUnderColorRemoval::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_PushShared(vm, QV_PSVM_GS(vm).m_UnderColorRemoval);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_SetOverprint::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref flag;
    return QV_PSVM_PopChecked(vm, flag, &QV_PSVM_IsBoolean);
}

QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_Halftone_HalftoneType, 0, QV_PSVM_PushInt(vm, 1))
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_Halftone_Frequency, 0, QV_PSVM_PushInt(vm, 1))
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_Halftone_Angle, 0, QV_PSVM_PushInt(vm, 1))
