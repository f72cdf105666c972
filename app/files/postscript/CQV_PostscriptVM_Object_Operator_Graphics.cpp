// Graphics-state, colour and line-parameter operators. Colours are converted to
// RGB when they are set: only RGB reaches the importer. The line parameters are
// kept in the graphics state, where the importer reads them for each stroke.
#include <cmath>
#include <utility>
#include <vector>

#include "app/files/postscript/CQV_PostscriptVM_GStateStack.h"
#include "app/files/postscript/CQV_PostscriptVM_Object_Operator.h"
#include "app/files/postscript/QV_PostscriptVM_p.h"

namespace {

// Carries values between the operand stack and the current graphics state, which is reached
// through QV_PSVM_GS(vm). Setters pop and check their operands before they touch the state, so a
// failed pop leaves the state as it was; getters push in the order the matching setter expects.
// Operators that duplicate a whole state first charge its path points to the run's budget and give
// up when the charge is refused. The simple line parameters share SetNumberParameter, while dash
// and colour have checks of their own.
bool IsGState(CQV_PostscriptVM_Object* p)
{
    return p->m_nType == QV_PSVM_TYPE_GSTATE;
}

} // namespace

// --- graphics state and its stack ----------------------------------------------------

bool CQV_PostscriptVM_Object_Operator_GState::Execute(CQV_PostscriptVM& vm)
{
    CQV_PostscriptVM_Object_GState& gs = QV_PSVM_GS(vm);
    // Charged before the copy is made, so a refused charge allocates nothing. Without it a loop
    // around gstate could multiply a long path without limit.
    if (!vm.ChargePathPoints(gs.m_Path.GetPointCount()))
        return false;
    // The stack takes over the new object's reference, so nothing is released here.
    vm.m_OperandStack.Push(gs.Copy());
    return true;
}

bool CQV_PostscriptVM_Object_Operator_CurrentGState::Execute(CQV_PostscriptVM& vm)
{
    // Peeked, not popped: the operand is overwritten in place and stays on the stack as the
    // result. That is why the missing and wrong-type cases are tested by hand here.
    CQV_PostscriptVM_Object* pTop = vm.m_OperandStack.Peek(0);
    if (!pTop)
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_STACKUNDERFLOW);
    if (!IsGState(pTop))
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_TYPECHECK);
    CQV_PostscriptVM_Object_GState& gs = QV_PSVM_GS(vm);
    if (!vm.ChargePathPoints(gs.m_Path.GetPointCount()))
        return false;
    // Whatever else refers to this same gstate object sees the new contents too.
    gs.CopyTo(pTop);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_SetGState::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operand;
    if (!QV_PSVM_PopChecked(vm, operand, &IsGState))
        return false;
    auto* pSource = static_cast<CQV_PostscriptVM_Object_GState*>(operand.Get());
    // The path that gets copied is the operand's, so its point count is charged, not that of the
    // current state. The operand reference keeps the source alive until the copy is done.
    if (!vm.ChargePathPoints(pSource->m_Path.GetPointCount()))
        return false;
    pSource->CopyTo(&QV_PSVM_GS(vm));
    return true;
}

bool CQV_PostscriptVM_Object_Operator_GSave::Execute(CQV_PostscriptVM& vm)
{
    // The copy duplicates the path: it counts against the run's path budget.
    if (!vm.ChargePathPoints(QV_PSVM_GS(vm).m_Path.GetPointCount()))
        return false;
    // The result of Save is passed on, so a save that is refused fails the operator.
    return vm.m_GStateStack.Save();
}

bool CQV_PostscriptVM_Object_Operator_GRestore::Execute(CQV_PostscriptVM& vm)
{
    // Nothing is reported back from here: grestore succeeds whatever the state stack holds, unlike
    // grestoreall, which returns the stack's own answer.
    vm.m_GStateStack.Restore();
    return true;
}

bool CQV_PostscriptVM_Object_Operator_GRestoreAll::Execute(CQV_PostscriptVM& vm)
{
    return vm.m_GStateStack.RestoreAll();
}

bool CQV_PostscriptVM_Object_Operator_InitGraphics::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_GS(vm).Reset();
    return true;
}

// --- colour ----------------------------------------------------------------------------

bool CQV_PostscriptVM_Object_Operator_SetGray::Execute(CQV_PostscriptVM& vm)
{
    double v[1];
    if (!QV_PSVM_PopNumbers(vm, v, 1))
        return false;
    QV_PSVM_GS(vm).SetGray(false, v[0]);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_CurrentGray::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_PushReal(vm, QV_PSVM_GS(vm).GetGray(false));
    return true;
}

bool CQV_PostscriptVM_Object_Operator_SetRgbColor::Execute(CQV_PostscriptVM& vm)
{
    // The numbers land in the order they were written, though the last is on top: "1 0.5 0
    // setrgbcolor" gives v = {1, 0.5, 0}.
    double v[3];
    if (!QV_PSVM_PopNumbers(vm, v, 3))
        return false;
    QV_PSVM_GS(vm).SetRgb(false, v[0], v[1], v[2]);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_CurrentRgbColor::Execute(CQV_PostscriptVM& vm)
{
    double r, g, b;
    QV_PSVM_GS(vm).GetRgb(false, r, g, b);
    // Red goes first so that blue ends on top, which lets "currentrgbcolor setrgbcolor" hand the
    // values back in the right order. The HSB and CMYK getters follow the same rule.
    QV_PSVM_PushReal(vm, r);
    QV_PSVM_PushReal(vm, g);
    QV_PSVM_PushReal(vm, b);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_SetHsbColor::Execute(CQV_PostscriptVM& vm)
{
    double v[3];
    if (!QV_PSVM_PopNumbers(vm, v, 3))
        return false;
    QV_PSVM_GS(vm).SetHsb(false, v[0], v[1], v[2]);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_CurrentHsbColor::Execute(CQV_PostscriptVM& vm)
{
    double h, s, b;
    QV_PSVM_GS(vm).GetHsb(false, h, s, b);
    QV_PSVM_PushReal(vm, h);
    QV_PSVM_PushReal(vm, s);
    QV_PSVM_PushReal(vm, b);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_SetCmykColor::Execute(CQV_PostscriptVM& vm)
{
    double v[4];
    if (!QV_PSVM_PopNumbers(vm, v, 4))
        return false;
    QV_PSVM_GS(vm).SetCmyk(false, v[0], v[1], v[2], v[3]);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_CurrentCmykColor::Execute(CQV_PostscriptVM& vm)
{
    double c, m, y, k;
    QV_PSVM_GS(vm).GetCmyk(false, c, m, y, k);
    QV_PSVM_PushReal(vm, c);
    QV_PSVM_PushReal(vm, m);
    QV_PSVM_PushReal(vm, y);
    QV_PSVM_PushReal(vm, k);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_SetColorSpace::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref space;
    if (!QV_PSVM_PopChecked(vm, space))
        return false;
    // Two forms are taken: an array such as [/Indexed ...] carries parameters and is passed on
    // whole, while any other operand counts as a name through its text, as in "/DeviceRGB
    // setcolorspace".
    if (space->m_nType == QV_PSVM_TYPE_ARRAY)
        QV_PSVM_GS(vm).SetColorSpaceArray(static_cast<CQV_PostscriptVM_Object_Array*>(space.Get()));
    else
        QV_PSVM_GS(vm).SetColorSpaceName(space->GetText());
    return true;
}

bool CQV_PostscriptVM_Object_Operator_CurrentColorSpace::Execute(CQV_PostscriptVM& vm)
{
    // The array belongs to the graphics state, so it is pushed as a shared object and not handed
    // over.
    QV_PSVM_PushShared(vm, QV_PSVM_GS(vm).m_ColorArray);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_SetColor::Execute(CQV_PostscriptVM& vm)
{
    CQV_PostscriptVM_Object_GState& gs = QV_PSVM_GS(vm);
    // The colour space set before decides how many operands are popped, so setcolorspace has to
    // come first in the program.
    int64_t n = gs.GetComponentCount();
    const std::string name = gs.GetColorSpaceName();
    // A pattern makepattern made is painted; any other operand there is taken with
    // one component under it, as before patterns were drawn.
    CQV_PostscriptVM_Object* pTop = vm.m_OperandStack.Peek(0);
    if (name == "Pattern" && pTop && pTop->m_nType == QV_PSVM_TYPE_DICT) {
        QV_PSVM_Ref pattern(vm.m_OperandStack.Pop());
        // Element 1 of the space array names the space under the pattern: [/Pattern /DeviceRGB]
        // gives DeviceRGB. Without a second element DeviceGray stands in.
        CQV_PostscriptVM_Object* pUnder = gs.m_ColorArray->GetAt(1);
        return QV_PSVM_SetPatternColor(vm, pattern, pUnder ? pUnder->GetText() : std::string("DeviceGray"));
    }
    QV_PSVM_Ref pattern;
    // The pattern operand lies above the components, so it must come off first or it would be
    // taken for the last component. It is dropped when the operator returns.
    if (name == "Pattern" && !QV_PSVM_PopChecked(vm, pattern))
        return false;
    // An Indexed colour is a single index into its table, however many components the base space
    // has.
    if (name == "Indexed")
        n = 1;
    QV_PSVM_Ref array(new CQV_PostscriptVM_Object_Array(n));
    auto* pArray = static_cast<CQV_PostscriptVM_Object_Array*>(array.Get());
    // Filled from the back, because the last component is on top: with "0.1 0.2 0.3 setcolor" i =
    // 2 takes 0.3, and the array ends in written order.
    for (int64_t i = n - 1; i >= 0; --i) {
        CQV_PostscriptVM_Object* pComponent = vm.m_OperandStack.Pop();
        // Components popped so far are already in the array and go with it; the colour itself is
        // not yet touched.
        if (!pComponent)
            return QV_PSVM_Fail(vm, QV_PSVM_ERROR_STACKUNDERFLOW);
        pArray->SetAt(i, pComponent);
    }
    QV_PSVM_GS(vm).SetColorFromArray(pArray);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_CurrentColor::Execute(CQV_PostscriptVM& vm)
{
    vm.m_OperandStack.Push(QV_PSVM_GS(vm).GetColorArray());
    return true;
}

// --- line parameters ------------------------------------------------------------------

namespace {

// Pops one number and hands it to set with the current graphics state.
template <class Set>
bool SetNumberParameter(CQV_PostscriptVM& vm, Set set)
{
    QV_PSVM_Ref operand;
    // The operand is checked before the state is looked up. The callback receives the object and
    // not a double, so each parameter picks GetReal or GetInt for itself.
    if (!QV_PSVM_PopNumber(vm, operand))
        return false;
    set(QV_PSVM_GS(vm), operand.Get());
    return true;
}

} // namespace

bool CQV_PostscriptVM_Object_Operator_SetLineWidth::Execute(CQV_PostscriptVM& vm)
{
    return SetNumberParameter(vm, [](auto& gs, CQV_PostscriptVM_Object* p) { gs.m_LineWidth = p->GetReal(); });
}

bool CQV_PostscriptVM_Object_Operator_CurrentLineWidth::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_PushReal(vm, QV_PSVM_GS(vm).m_LineWidth);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_SetLineCap::Execute(CQV_PostscriptVM& vm)
{
    return SetNumberParameter(vm, [](auto& gs, CQV_PostscriptVM_Object* p) { gs.m_LineCap = p->GetInt(); });
}

bool CQV_PostscriptVM_Object_Operator_CurrentLineCap::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_PushReal(vm, static_cast<double>(QV_PSVM_GS(vm).m_LineCap));
    return true;
}

bool CQV_PostscriptVM_Object_Operator_SetLineJoin::Execute(CQV_PostscriptVM& vm)
{
    return SetNumberParameter(vm, [](auto& gs, CQV_PostscriptVM_Object* p) { gs.m_LineJoin = p->GetInt(); });
}

bool CQV_PostscriptVM_Object_Operator_CurrentLineJoin::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_PushReal(vm, static_cast<double>(QV_PSVM_GS(vm).m_LineJoin));
    return true;
}

bool CQV_PostscriptVM_Object_Operator_SetMiterLimit::Execute(CQV_PostscriptVM& vm)
{
    return SetNumberParameter(vm, [](auto& gs, CQV_PostscriptVM_Object* p) { gs.m_MiterLimit = p->GetReal(); });
}

bool CQV_PostscriptVM_Object_Operator_CurrentMiterLimit::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_PushReal(vm, QV_PSVM_GS(vm).m_MiterLimit);
    return true;
}

namespace {

// More dash lengths than any device takes are a limitcheck.
constexpr int64_t kMaxDashLengths = 1024;

} // namespace

bool CQV_PostscriptVM_Object_Operator_SetDash::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref offset, array;
    // The offset was written last, as in "[3 2] 0 setdash", so it is popped before the array.
    if (!QV_PSVM_PopNumber(vm, offset))
        return false;
    if (!QV_PSVM_PopChecked(vm, array, &QV_PSVM_IsArray))
        return false;
    auto* pArray = static_cast<CQV_PostscriptVM_Object_Array*>(array.Get());
    const int64_t n = pArray->GetLength();
    // Tested before the loop, so an oversized array is turned down without copying its elements.
    if (n > kMaxDashLengths)
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_LIMITCHECK);
    std::vector<double> lengths;
    // The sum tells a usable pattern from an all-zero one: [3 0 2] adds up to 5 and passes, [0 0]
    // stays at 0 and is refused. An empty array skips that test and stands for a solid line.
    double fTotal = 0.0;
    for (int64_t i = 0; i < n; ++i) {
        CQV_PostscriptVM_Object* p = pArray->GetAt(i);
        if (!p || !p->IsNumber())
            return QV_PSVM_Fail(vm, QV_PSVM_ERROR_TYPECHECK);
        const double v = p->GetReal();
        // Infinity and NaN are refused along with negative lengths. A single zero is allowed,
        // since it can be a dot or a missing gap between others.
        if (!std::isfinite(v) || v < 0.0)
            return QV_PSVM_Fail(vm, QV_PSVM_ERROR_RANGECHECK);
        lengths.push_back(v);
        fTotal += v;
    }
    // Lengths that are all zero draw nothing a device can show: a rangecheck too.
    if (n > 0 && !(fTotal > 0.0))
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_RANGECHECK);
    const double fOffset = offset->GetReal();
    CQV_PostscriptVM_Object_GState& gs = QV_PSVM_GS(vm);
    // The state changes here, after the last check, so a refused array leaves the previous dash
    // and offset in force.
    gs.m_Dash = std::move(lengths);
    // An offset that is infinite or NaN does not fail the operator; it becomes 0 and the lengths
    // are still used.
    gs.m_DashOffset = std::isfinite(fOffset) ? fOffset : 0.0;
    return true;
}

bool CQV_PostscriptVM_Object_Operator_CurrentDash::Execute(CQV_PostscriptVM& vm)
{
    const CQV_PostscriptVM_Object_GState& gs = QV_PSVM_GS(vm);
    // A fresh array is built on each call, so a program that alters it does not change the dash in
    // the graphics state.
    auto* pArray = new CQV_PostscriptVM_Object_Array(0);
    for (double v : gs.m_Dash)
        pArray->Append(new CQV_PostscriptVM_Object_Real(v));
    const double fOffset = gs.m_DashOffset;
    // Array first, offset on top: the order setdash pops, so "currentdash setdash" puts the same
    // dash back.
    vm.m_OperandStack.Push(pArray);
    QV_PSVM_PushReal(vm, fOffset);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_SetFlat::Execute(CQV_PostscriptVM& vm)
{
    return SetNumberParameter(vm, [](auto& gs, CQV_PostscriptVM_Object* p) { gs.m_Flatness = p->GetReal(); });
}

bool CQV_PostscriptVM_Object_Operator_CurrentFlat::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_PushReal(vm, QV_PSVM_GS(vm).m_Flatness);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_SetStrokeAdjust::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operand;
    if (!QV_PSVM_PopChecked(vm, operand))
        return false;
    // No type is demanded of the operand: its integer value decides, and anything but zero
    // switches the adjustment on.
    QV_PSVM_GS(vm).m_StrokeAdjust = operand->GetInt() != 0;
    return true;
}

bool CQV_PostscriptVM_Object_Operator_CurrentStrokeAdjust::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_PushBool(vm, QV_PSVM_GS(vm).m_StrokeAdjust);
    return true;
}
