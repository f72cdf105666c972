// File and output operators. The interpreter reads one program, through the
// scanner; these operators only take their operands so that programs naming them
// keep running. None of them opens, reads, writes or runs anything.
#include "app/files/CQV_PostscriptVM_Object_Operator.h"
#include "app/files/QV_PostscriptVM_p.h"


QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_File, 2, vm.m_OperandStack.Push(new CQV_PostscriptVM_Object_File()))
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_CloseFile, 1, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_Read, 1, QV_PSVM_PushBool(vm, false))
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_Write, 2, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_ReadHexString, 2, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_WriteHexString, 2, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_ReadString, 2, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_WriteString, 2, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_ReadLine, 2, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_BytesAvailable, 1, QV_PSVM_PushInt(vm, 0))
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_FlushFile, 1, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_ResetFile, 1, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_Run, 1, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_CurrentFile, 0, QV_PSVM_PushNull(vm))
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_Print, 1, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_Echo, 1, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_Filter, 1, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_FilePosition, 1, QV_PSVM_PushInt(vm, 0))
