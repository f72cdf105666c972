// Helpers shared by the PostScript interpreter's sources: an owning reference and the
// operand handling that every operator repeats.
#pragma once

#include "app/files/postscript/CQV_PostscriptVM.h"
#include "app/files/postscript/CQV_PostscriptVM_Object.h"

#include <utility>

// Owns one reference; releases it when it goes out of scope.
class QV_PSVM_Ref {
public:
    explicit QV_PSVM_Ref(CQV_PostscriptVM_Object* p = nullptr) : m_p(p) {}
    ~QV_PSVM_Ref() { Reset(); }
    QV_PSVM_Ref(QV_PSVM_Ref&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    QV_PSVM_Ref& operator=(QV_PSVM_Ref&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_p = std::exchange(other.m_p, nullptr);
        }
        return *this;
    }
    QV_PSVM_Ref(const QV_PSVM_Ref&) = delete;
    QV_PSVM_Ref& operator=(const QV_PSVM_Ref&) = delete;

    CQV_PostscriptVM_Object* Get() const { return m_p; }
    CQV_PostscriptVM_Object* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    // Hands the reference to the caller.
    CQV_PostscriptVM_Object* Take() { return std::exchange(m_p, nullptr); }
    void Reset(CQV_PostscriptVM_Object* p = nullptr)
    {
        if (m_p)
            m_p->Release();
        m_p = p;
    }

private:
    CQV_PostscriptVM_Object* m_p;
};

inline bool QV_PSVM_Fail(CQV_PostscriptVM& vm, int64_t nCode)
{
    vm.SetError(nCode);
    return false;
}

// Pops nCount operands, the top one into out[0]. On a short stack sets stackunderflow,
// releases what was popped and returns false.
bool QV_PSVM_PopOperands(CQV_PostscriptVM& vm, QV_PSVM_Ref* out, int nCount);
// Pops and releases nCount operands (the operators that ignore theirs).
bool QV_PSVM_DiscardOperands(CQV_PostscriptVM& vm, int nCount);
// Pops one operand into out: stackunderflow on an empty stack, typecheck (the
// operand released) when bAccept rejects it.
bool QV_PSVM_PopChecked(CQV_PostscriptVM& vm, QV_PSVM_Ref& out, bool (*bAccept)(CQV_PostscriptVM_Object*) = nullptr);

inline bool QV_PSVM_IsNumber(CQV_PostscriptVM_Object* p) { return p->IsNumber(); }
// Pops a number, or sets typecheck or stackunderflow.
inline bool QV_PSVM_PopNumber(CQV_PostscriptVM& vm, QV_PSVM_Ref& out)
{
    return QV_PSVM_PopChecked(vm, out, QV_PSVM_IsNumber);
}
inline bool QV_PSVM_IsProcedure(CQV_PostscriptVM_Object* p) { return p->IsProcedure(); }
inline bool QV_PSVM_IsBoolean(CQV_PostscriptVM_Object* p) { return p->m_nType == QV_PSVM_TYPE_BOOLEAN; }
inline bool QV_PSVM_IsDict(CQV_PostscriptVM_Object* p) { return p->m_nType == QV_PSVM_TYPE_DICT; }
inline bool QV_PSVM_IsArray(CQV_PostscriptVM_Object* p) { return p->m_nType == QV_PSVM_TYPE_ARRAY; }

// A registration table entry: a PostScript name and the maker of its operator.
struct QV_PSVM_OPERATOR_ENTRY {
    const char* pName;
    CQV_PostscriptVM_Object* (*pfnMake)();
};

template <typename T>
CQV_PostscriptVM_Object* QV_PSVM_Make()
{
    return new T();
}

// An operator that pops nPopped operands, ignores them and pushes a fixed result.
#define QV_PSVM_STUB_OPERATOR(Class, nPopped, pushResult) \
    bool Class::Execute(CQV_PostscriptVM& vm)              \
    {                                                      \
        if (!QV_PSVM_DiscardOperands(vm, nPopped))         \
            return false;                                  \
        pushResult;                                        \
        return true;                                       \
    }

// Pops nCount numbers into out in program order (out[0] the deepest). Missing:
// stackunderflow; not a number: typecheck. Everything popped is released.
bool QV_PSVM_PopNumbers(CQV_PostscriptVM& vm, double* out, int nCount);
// The same without a type check and without an error code: a short stack only
// returns false (the path operators).
bool QV_PSVM_PopReals(CQV_PostscriptVM& vm, double* out, int nCount);
// What a filter or a picture reads from a file, string or procedure operand;
// null for any other kind.
QV_PSVM_SOURCE QV_PSVM_DataSource(CQV_PostscriptVM& vm, CQV_PostscriptVM_Object* pOperand);
// Reads past the data of a picture, which is not imported, and counts it.
bool QV_PSVM_ReadPastPicture(CQV_PostscriptVM& vm, bool bMask, bool bColorImage);

// Hands the current path to the importer: the colour, then the fill or stroke callback.
void QV_PSVM_PaintPath(CQV_PostscriptVM& vm, bool bFill, double r, double g, double b);

// PostScript matrix arrays: elements 0 to 5 are a, b, c, d, e, f.
void QV_PsMatrixFromArray(CQV_PostscriptVM_Object_Array* pArray, CQV_Matrix& matrix);
// The pattern (taken from the reference) becomes the current colour, with the
// colour an uncoloured one is painted in popped as components of the base space.
bool QV_PSVM_SetPatternColor(CQV_PostscriptVM& vm, QV_PSVM_Ref& pattern, const std::string& base);
// Paints the current pattern's cells over the current path, clipped to it by the
// fill rule; false, with nothing painted, when the cells would be too many.
bool QV_PSVM_PaintPattern(CQV_PostscriptVM& vm, bool bEvenOdd);
void QV_PsMatrixToArray(const CQV_Matrix& matrix, CQV_PostscriptVM_Object_Array* pArray);

// The current graphics state.
inline CQV_PostscriptVM_Object_GState& QV_PSVM_GS(CQV_PostscriptVM& vm)
{
    return vm.m_GStateStack.Current();
}

// The path operators: pops nCount numbers (a short stack returns false with no
// error code), hands them in program order to build with the current graphics
// state, and charges the points build added against the run's path budget.
template <int nCount, class Build>
bool QV_PSVM_BuildPath(CQV_PostscriptVM& vm, Build build)
{
    double v[nCount > 0 ? nCount : 1] = {};
    if (nCount > 0 && !QV_PSVM_PopReals(vm, v, nCount))
        return false;
    const int64_t nBefore = QV_PSVM_GS(vm).m_Path.GetPointCount();
    build(QV_PSVM_GS(vm), v);
    return vm.ChargePathPoints(QV_PSVM_GS(vm).m_Path.GetPointCount() - nBefore);
}

void QV_PSVM_PushInt(CQV_PostscriptVM& vm, int64_t nValue);
void QV_PSVM_PushReal(CQV_PostscriptVM& vm, double fValue);
void QV_PSVM_PushBool(CQV_PostscriptVM& vm, bool bValue);
void QV_PSVM_PushNull(CQV_PostscriptVM& vm);
// Pushes the object itself with one more reference.
void QV_PSVM_PushShared(CQV_PostscriptVM& vm, CQV_PostscriptVM_Object* pObject);

// The exit that ended a loop is consumed with it: the code it left goes back to
// what it was before the loop, so a file that leaves loops with "exit" still ends
// with success.
inline void QV_PSVM_ConsumeExit(CQV_PostscriptVM& vm, int64_t nErrorBefore)
{
    if (vm.m_bExitRequested && vm.m_nError == QV_PSVM_ERROR_EXIT)
        vm.m_nError = nErrorBefore;
    vm.m_bExitRequested = false;
}

// Counts one level of procedure nesting for as long as it lives.
class QV_PSVM_NestingGuard {
public:
    explicit QV_PSVM_NestingGuard(CQV_PostscriptVM& vm) : m_vm(vm), m_bEntered(vm.EnterNesting()) {}
    ~QV_PSVM_NestingGuard()
    {
        if (m_bEntered)
            m_vm.LeaveNesting();
    }
    bool Entered() const { return m_bEntered; }

private:
    CQV_PostscriptVM& m_vm;
    bool m_bEntered;
};
