// PostScript operators: one class per operator, registered in the system dictionary
// under its PostScript name. Each pops its operands, checks them, pushes its results
// and reports failures through CQV_PostscriptVM::SetError.
#pragma once

#include "app/files/CQV_PostscriptVM_Object.h"

// Base of the operator classes below, and itself an operator that does nothing. The macros derive
// from it and supply only Copy and, where an operator has work to do, Execute; the type tag,
// m_nExec and Clone come from here.
class CQV_PostscriptVM_Object_Operator : public CQV_PostscriptVM_Object {
public:
    // The macro classes declare no constructor, so their implicit ones run this and their copies
    // start with the same type and flag.
    CQV_PostscriptVM_Object_Operator() : CQV_PostscriptVM_Object(QV_PSVM_TYPE_OPERATOR) { m_nExec = 1; }
    // A subclass without its own Copy would be copied as this plain class, and the copy would then
    // succeed without doing anything. Both macros override it for that reason.
    CQV_PostscriptVM_Object* Copy() override { return new CQV_PostscriptVM_Object_Operator(); }
    // Copy is virtual, so a clone gets the class of the object it came from although the macros
    // don't override Clone. They add no fields either, so there is no operator state to carry
    // over.
    CQV_PostscriptVM_Object* Clone() override { return Copy(); }
    // Classes from the no-op macro inherit this and report success with the VM untouched. Classes
    // from the other macro declare their own Execute and need a definition in a source file, or
    // the link fails.
    bool Execute(CQV_PostscriptVM&) override { return true; }
};

// An operator class with its own Execute.
#define QV_PSVM_OPERATOR(Class)                                                 \
    class Class : public CQV_PostscriptVM_Object_Operator {                     \
    public:                                                                     \
        CQV_PostscriptVM_Object* Copy() override { return new Class(); }        \
        bool Execute(CQV_PostscriptVM& vm) override;                            \
    }

// An operator that does nothing: it neither pops nor pushes.
#define QV_PSVM_OPERATOR_NOOP(Class)                                            \
    class Class : public CQV_PostscriptVM_Object_Operator {                     \
    public:                                                                     \
        CQV_PostscriptVM_Object* Copy() override { return new Class(); }        \
    }


// Stack, array and polymorphic operators.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Clear);
// In PostScript the mark goes too: `1 mark 2 3 cleartomark` leaves only 1.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_ClearToMark);
// PostScript gives this name two forms, told apart by the top operand. With an integer it
// duplicates that many entries, so `1 2 3 2 copy` leaves 1 2 3 2 3; with two composite objects it
// copies the elements of the first into the second.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Copy);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Count);
// The language leaves the mark and the entries above it in place and adds their number: `mark 5 6
// counttomark` pushes 2.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_CountToMark);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Dup);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Exch);
// Positions count down from the top, starting at zero once the index itself is popped: `7 8 9 2
// index` pushes 7.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Index);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Mark);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Pop);
// A positive second operand moves entries towards the top, a negative one away from it: `1 2 3 3 1
// roll` gives 3 1 2, while `1 2 3 3 -1 roll` gives 2 3 1.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Roll);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Array);
// In PostScript the result shares its elements with the source, so a later put into the interval
// also shows in the original.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_GetInterval);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_PutInterval);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Aload);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Astore);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_SetPacking);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_CurrentPacking);
// The procedure finds one value on the stack per array or string element, but a key and a value
// per dictionary entry.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_ForAll);
// Indexing a string yields a character code, not a string: `(A) 0 get` pushes 65.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Get);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Length);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Put);

// Arithmetic and mathematical operators.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Abs);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Add);
// Takes numerator and denominator separately, which lets the language return a full circle in
// degrees: `-1 0 atan` is 270.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Atan);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Ceiling);
// PostScript angles are in degrees and the C++ maths functions work in radians: `60 cos` is 0.5.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Cos);
// The language makes this result real even for integer operands: `7 2 div` is 3.5, whereas `7 2
// idiv` is 3.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Div);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Exp);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Floor);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_IDiv);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Ln);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Log);
// The result takes the sign of the dividend, as with the C++ remainder: `-5 3 mod` is -2.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Mod);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Mul);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Neg);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Rand);
// PostScript rounds halves upwards, so -6.5 becomes -6; std::round would give -7.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Round);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Rrand);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Sin);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Sqrt);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Srand);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Sub);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Truncate);

// Relational, boolean and bitwise operators.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_And);
// The sign of the shift picks the direction, positive being left: `5 2 bitshift` is 20 and `20 -2
// bitshift` is 5. C++ leaves shifts by a negative count undefined.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_BitShift);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Eq);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_False);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Ge);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Gt);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Le);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Lt);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Ne);
// Like and, or and xor, this is logical on booleans and bitwise on integers in PostScript: `true
// not` is false, `0 not` is -1.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Not);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Or);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_True);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Xor);

// Dictionary operators.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Begin);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_CurrentDict);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_CountDictStack);
// PostScript's def writes to the current dictionary even if the key exists further down the
// dictionary stack; store instead replaces the entry where the key is found.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Def);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Dict);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_DictStack);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_End);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_ErrorDict);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_InternalDict);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_GlobalDict);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Known);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Load);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_MaxLength);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Store);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_SystemDict);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_UserDict);
// The number of results varies in the language: the dictionary and true when the key is found,
// false alone when it isn't.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Where);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_StatusDict);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_SetUserParams);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_GlobalFontDirectory);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_SetPageDevice);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_CurrentPageDevice);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_CurrentSystemParams);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Undef);

// Control operators.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Exec);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_If);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_IfElse);
// The limit is inclusive in PostScript and the control value is pushed before each pass: `0 1 3 {}
// for` leaves 0 1 2 3.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_For);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Repeat);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Loop);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Exit);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Stop);
// PostScript's stopped turns a stop inside its operand into the boolean true, and pushes false
// when the operand runs to its end.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Stopped);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Quit);
// These three inherit the base Execute. One that has to touch the stack must move to
// QV_PSVM_OPERATOR and gain an Execute definition.
QV_PSVM_OPERATOR_NOOP(CQV_PostscriptVM_Object_Operator_CountExecStack);
QV_PSVM_OPERATOR_NOOP(CQV_PostscriptVM_Object_Operator_ExecStack);
QV_PSVM_OPERATOR_NOOP(CQV_PostscriptVM_Object_Operator_Start);

// Type, attribute and conversion operators.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Type);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Cvlit);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Cvx);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_XCheck);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_ExecuteOnly);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_NoAccess);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_ReadOnly);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_RCheck);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_WCheck);
// The language truncates towards zero and also takes a numeric string: `-47.8 cvi` is -47.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Cvi);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Cvn);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Cvr);
// Takes a radix between the number and the string buffer: `123 16 10 string cvrs` gives (7B).
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Cvrs);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Cvs);

// String operators.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_String);
// Matches only at the start of the string, so on success PostScript has no leading part to return
// and pushes one result fewer than search does.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AnchorSearch);
// On success the language pushes the rest, the match, the leading part and true: `(abbc) (bb)
// search` gives (c) (bb) (a) true. On failure it pushes the original string and false.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Search);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Token);

// File and output operators: stubs that reach no file.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_File);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_CloseFile);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Read);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Write);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_ReadHexString);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_WriteHexString);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_ReadString);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_WriteString);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_ReadLine);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_BytesAvailable);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_FlushFile);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_ResetFile);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Run);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_CurrentFile);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Print);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Echo);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Filter);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_FilePosition);
QV_PSVM_OPERATOR_NOOP(CQV_PostscriptVM_Object_Operator_Flush);
QV_PSVM_OPERATOR_NOOP(CQV_PostscriptVM_Object_Operator_Equal);
QV_PSVM_OPERATOR_NOOP(CQV_PostscriptVM_Object_Operator_Stack);
QV_PSVM_OPERATOR_NOOP(CQV_PostscriptVM_Object_Operator_EqualEqual);
QV_PSVM_OPERATOR_NOOP(CQV_PostscriptVM_Object_Operator_PStack);

// VM, resource and miscellaneous operators.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Save);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Restore);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_VmStatus);
// In PostScript this swaps executable names inside a procedure for the operators they stand for,
// so redefining such a name later doesn't change the bound procedure.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Bind);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Null);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Usertime);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Version);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_CurrentGlobal);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_SetGlobal);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_FindResource);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_DefineResource);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_UndefineResource);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_ResourceForAll);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_ResourceStatus);
QV_PSVM_OPERATOR_NOOP(CQV_PostscriptVM_Object_Operator_AnnotatePage);

// Font operators: fonts are never loaded.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_DefineFont);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_FindFont);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_ScaleFont);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_MakeFont);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_SetFont);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_CurrentFont);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_Show);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AShow);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_WidthShow);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_AWidthShow);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_KShow);
// The language returns two numbers, the x and then the y advance, so programs find y on top.
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_StringWidth);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_CacheStatus);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_SetCacheLimit);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_SetCacheParams);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_SetCacheDevice);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_SetCacheDevice2);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_CharPath);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_XShow);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_XYShow);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_YShow);
QV_PSVM_OPERATOR(CQV_PostscriptVM_Object_Operator_CShow);
QV_PSVM_OPERATOR_NOOP(CQV_PostscriptVM_Object_Operator_FontDirectory);
QV_PSVM_OPERATOR_NOOP(CQV_PostscriptVM_Object_Operator_StandardEncoding);

// Halftone dictionary entries; their behaviour comes with the device operators.
QV_PSVM_OPERATOR_NOOP(CQV_PostscriptVM_Object_Operator_Halftone_HalftoneType);
// Execution of these entries succeeds and leaves the stack alone, through the Execute inherited
// from the operator base.
QV_PSVM_OPERATOR_NOOP(CQV_PostscriptVM_Object_Operator_Halftone_Frequency);
QV_PSVM_OPERATOR_NOOP(CQV_PostscriptVM_Object_Operator_Halftone_Angle);
QV_PSVM_OPERATOR_NOOP(CQV_PostscriptVM_Object_Operator_Halftone_SpotFunction);
