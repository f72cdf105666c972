// Tiling patterns. makepattern fixes a pattern's cell space to its matrix and the
// current one; a fill in a pattern colour paints every cell that meets the filled
// area by the pattern's PaintProc, with the fill's outline as a clip, so that what
// comes in is the cells' own paths cut to the fill, as Ghostscript draws them.
#include "app/files/postscript/CQV_PostscriptVM.h"
#include "app/files/postscript/CQV_PostscriptVM_Object_Dict.h"
#include "app/files/postscript/CQV_PostscriptVM_Object_Operator.h"
#include "app/files/postscript/QV_PostscriptVM_p.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Cells one fill may paint; past it the fill keeps its colour and the user is told.
constexpr double kMaxCells = 4096;
// Patterns whose cells fill with patterns, nested deeper than this, are not drawn.
constexpr int kMaxPatternDepth = 2;

// The cast is unchecked, so callers must first make sure pArray is an array that is long enough. A
// number that isn't finite gives false even though out has been written, so out counts only on
// true.
bool NumberAt(CQV_PostscriptVM_Object* pArray, int64_t i, double& out)
{
    CQV_PostscriptVM_Object* p = static_cast<CQV_PostscriptVM_Object_Array*>(pArray)->GetAt(i);
    if (!p || !p->IsNumber())
        return false;
    out = p->GetReal();
    return std::isfinite(out);
}

bool NumberIn(const CQV_PostscriptVM_Object_Dict* pDict, const char* key, double& out)
{
    CQV_PostscriptVM_Object* p = pDict->Get(key);
    if (!p || !p->IsNumber())
        return false;
    out = p->GetReal();
    return std::isfinite(out);
}

// Reads a pattern dictionary; with bMade, also the matrix makepattern stored.
bool ReadPattern(const CQV_PostscriptVM_Object* pObject, QV_PSVM_PATTERN& out, bool bMade)
{
    // On false, out may be half filled; both callers then give up without using it.
    if (!pObject || pObject->m_nType != QV_PSVM_TYPE_DICT)
        return false;
    const auto* pDict = static_cast<const CQV_PostscriptVM_Object_Dict*>(pObject);
    double fType = 0, fPaint = 0;
    // A step of zero is refused because PaintPattern divides by it. A negative step passes, since
    // only its size is used there.
    if (!NumberIn(pDict, "PatternType", fType) || fType != 1 || !NumberIn(pDict, "PaintType", fPaint) ||
        (fPaint != 1 && fPaint != 2) || !NumberIn(pDict, "XStep", out.fXStep) ||
        !NumberIn(pDict, "YStep", out.fYStep) || out.fXStep == 0 || out.fYStep == 0)
        return false;
    out.nPaintType = int64_t(fPaint);
    CQV_PostscriptVM_Object* pBox = pDict->Get("BBox");
    CQV_PostscriptVM_Object* pProc = pDict->Get("PaintProc");
    if (!pBox || pBox->m_nType != QV_PSVM_TYPE_ARRAY || pBox->GetLength() < 4 || !pProc || !pProc->IsProcedure())
        return false;
    for (int i = 0; i < 4; ++i)
        if (!NumberAt(pBox, i, out.fBox[i]))
            return false;
    // makepattern stops here, as its operand needs no Implementation yet. For a pattern being set
    // the matrix is required, so a dictionary that never went through makepattern fails.
    if (!bMade)
        return true;
    CQV_PostscriptVM_Object* pMatrix = pDict->Get("Implementation");
    if (!pMatrix || pMatrix->m_nType != QV_PSVM_TYPE_ARRAY || pMatrix->GetLength() < 6)
        return false;
    double v[6];
    for (int i = 0; i < 6; ++i)
        if (!NumberAt(pMatrix, i, v[i]))
            return false;
    out.matrix.SetAffine(v[0], v[1], v[2], v[3], v[4], v[5]);
    return true;
}

} // namespace

bool CQV_PostscriptVM_Object_Operator_MakePattern::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref matrix, dict;
    if (!QV_PSVM_PopChecked(vm, matrix))
        return false;
    if (matrix->m_nType != QV_PSVM_TYPE_ARRAY || !QV_PSVM_PopChecked(vm, dict))
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_TYPECHECK);
    if (matrix->GetLength() < 6)
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_RANGECHECK);
    QV_PSVM_PATTERN pattern;
    // A dictionary with missing or bad entries gives rangecheck, any other object typecheck.
    if (!ReadPattern(dict.Get(), pattern, false))
        return QV_PSVM_Fail(vm, dict->m_nType == QV_PSVM_TYPE_DICT ? QV_PSVM_ERROR_RANGECHECK
                                                                  : QV_PSVM_ERROR_TYPECHECK);
    CQV_Matrix space;
    QV_PsMatrixFromArray(static_cast<CQV_PostscriptVM_Object_Array*>(matrix.Get()), space);
    // The pattern's matrix applies first, then the current one: with a scale of 2 and a current
    // shift of 100, x = 5 goes to 10 and then to 110. The product is stored, so later changes to
    // the current matrix don't move the pattern.
    space.Multiply(QV_PSVM_GS(vm).m_CTM);
    // The result goes into a copy, so the operand gets no Implementation and can be made again
    // with another matrix.
    auto* pCopy = new CQV_PostscriptVM_Object_Dict();
    dict->CopyTo(pCopy);
    auto* pImplementation = new CQV_PostscriptVM_Object_Array(0);
    // ReadPattern hands these six numbers to SetAffine in this same order.
    for (double f : {space.m[0][0], space.m[0][1], space.m[1][0], space.m[1][1], space.m[2][0], space.m[2][1]})
        pImplementation->Append(new CQV_PostscriptVM_Object_Real(f));
    pCopy->Put("Implementation", pImplementation);
    vm.m_OperandStack.Push(pCopy);
    return true;
}

bool QV_PSVM_SetPatternColor(CQV_PostscriptVM& vm, QV_PSVM_Ref& pattern, const std::string& base)
{
    auto made = std::make_shared<QV_PSVM_PATTERN>();
    if (!ReadPattern(pattern.Get(), *made, true))
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_TYPECHECK);
    // An uncoloured pattern takes its colour from the operands below it.
    const int64_t n = made->nPaintType == 2 ? CQV_PostscriptVM_Object_GState::ComponentsOfSpace(base) : 0;
    double c[4] = {0, 0, 0, 0};
    // The last component lies on top of the stack, so the array is filled from its end: for RGB,
    // c[2] is popped first and c[0] last.
    for (int64_t i = std::min<int64_t>(n, 4) - 1; i >= 0; --i) {
        QV_PSVM_Ref component;
        if (!QV_PSVM_PopNumber(vm, component))
            return false;
        c[i] = component->GetReal();
    }
    CQV_PostscriptVM_Object_GState& gs = QV_PSVM_GS(vm);
    if (n == 1)
        gs.SetGray(false, c[0]);
    else if (n == 3)
        gs.SetRgb(false, c[0], c[1], c[2]);
    else if (n == 4)
        gs.SetCmyk(false, c[0], c[1], c[2], c[3]);
    // Take passes the reference held by the operand on to the pattern, so this comes after the
    // last use of pattern and after every failure exit.
    made->pDict = pattern.Take();
    gs.m_pPattern = std::move(made);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_SetPattern::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref pattern;
    if (!QV_PSVM_PopChecked(vm, pattern))
        return false;
    CQV_PostscriptVM_Object_GState& gs = QV_PSVM_GS(vm);
    // The name is read before the space becomes Pattern, because it decides how many components an
    // uncoloured pattern pops: three if the space was DeviceRGB.
    std::string base = gs.GetColorSpaceName();
    if (base == "Pattern") {
        CQV_PostscriptVM_Object* pUnder = gs.m_ColorArray->GetAt(1);
        base = pUnder ? pUnder->GetText() : "DeviceGray";
    } else {
        gs.SetColorSpaceName("Pattern");
    }
    return QV_PSVM_SetPatternColor(vm, pattern, base);
}

// False means that no cell was painted. An empty path or a matrix without an inverse returns true,
// as there is nothing to paint.
bool QV_PSVM_PaintPattern(CQV_PostscriptVM& vm, bool bEvenOdd)
{
    CQV_PostscriptVM_Object_GState& gs = QV_PSVM_GS(vm);
    // This own reference keeps the pattern alive while its PaintProc runs, whatever that does to
    // the colour in the graphics state.
    const std::shared_ptr<const QV_PSVM_PATTERN> pattern = gs.m_pPattern;
    // The filled area's device box, in cell space.
    double lo[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    // The limits start inside out, so a path without points leaves lo above hi and is caught
    // below.
    double hi[2] = {-lo[0], -lo[1]};
    for (const auto& pSub : gs.m_Path.m_SubPaths)
        for (const auto& pt : pSub->m_Points)
            lo[0] = std::min(lo[0], pt.x), lo[1] = std::min(lo[1], pt.y), hi[0] = std::max(hi[0], pt.x),
            hi[1] = std::max(hi[1], pt.y);
    CQV_Matrix toCell = pattern->matrix;
    if (lo[0] > hi[0] || !toCell.Invert())
        return true;
    double cello[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    double celhi[2] = {-cello[0], -cello[1]};
    // All four corners are needed because the matrix may rotate. With a turn of 45 degrees, the
    // corners (0, 0) and (10, 10) alone would give a box of no height.
    for (double x : {lo[0], hi[0]})
        for (double y : {lo[1], hi[1]}) {
            double u = x, v = y;
            toCell.TransformPoint(u, v);
            cello[0] = std::min(cello[0], u), cello[1] = std::min(cello[1], v);
            celhi[0] = std::max(celhi[0], u), celhi[1] = std::max(celhi[1], v);
        }
    // Cell (i, j) covers BBox moved by i XStep and j YStep.
    const double sx = std::abs(pattern->fXStep), sy = std::abs(pattern->fYStep);
    const double bx0 = std::min(pattern->fBox[0], pattern->fBox[2]), bx1 = std::max(pattern->fBox[0], pattern->fBox[2]);
    const double by0 = std::min(pattern->fBox[1], pattern->fBox[3]), by1 = std::max(pattern->fBox[1], pattern->fBox[3]);
    // Rounding outwards may add a cell on either side, which the clip then cuts away. With a BBox
    // from 0 to 10, a step of 10 and an area from 25 to 47, i runs from 1 to 5, though only 2 to 4
    // meet the area.
    const double i0 = std::floor((cello[0] - bx1) / sx), i1 = std::ceil((celhi[0] - bx0) / sx);
    const double j0 = std::floor((cello[1] - by1) / sy), j1 = std::ceil((celhi[1] - by0) / sy);
    // The count is worked out in doubles, so a huge area can't overflow it: 64 by 64 cells still
    // pass, 64 by 65 don't.
    if (!std::isfinite(i0) || !std::isfinite(j0) || (i1 - i0 + 1) * (j1 - j0 + 1) > kMaxCells ||
        vm.m_nPatternDepth >= kMaxPatternDepth) {
        ++vm.m_nPatternsLeftOut;
        return false;
    }
    const QV_PSVM_RGB colour = gs.m_Color;
    const int64_t nOuter = vm.m_GStateStack.GetDepth();
    // This outer state holds the fill's clip for all cells; each cell saves its own state on top
    // of it.
    if (!vm.m_GStateStack.Save())
        return false;
    ++vm.m_nPatternDepth;
    {
        CQV_PostscriptVM_Object_GState& cell = QV_PSVM_GS(vm);
        if (!cell.AddClip(bEvenOdd)) {
            --vm.m_nPatternDepth;
            vm.m_GStateStack.Restore();
            ++vm.m_nPatternsLeftOut;
            return false;
        }
        // Otherwise a fill inside the PaintProc would start this same pattern again.
        cell.m_pPattern.reset();
        // A PaintProc that restores past its own saves ends the painting.
        bool bGoOn = true;
        for (double j = j0; j <= j1 && bGoOn; ++j)
            for (double i = i0; i <= i1 && bGoOn; ++i) {
                const int64_t nDepth = vm.m_OperandStack.GetCount();
                const int64_t nStates = vm.m_GStateStack.GetDepth();
                if (!vm.m_GStateStack.Save())
                    break;
                CQV_PostscriptVM_Object_GState& s = QV_PSVM_GS(vm);
                CQV_Matrix m;
                // The shift comes before the pattern's matrix and so counts in cell units: with a
                // step of 10, cell 2 moves by 20 before any scaling.
                m.SetAffine(1, 0, 0, 1, i * sx, j * sy);
                m.Multiply(pattern->matrix);
                s.m_CTM = m;
                s.m_Color = colour;
                // A cell paints only inside its box.
                s.NewPath();
                // The box must be built after m_CTM is set, since it is placed by the cell's
                // matrix. The path is emptied before it to drop the fill's outline, and after it
                // so that the PaintProc starts with no path.
                s.Rect(bx0, by0, bx1 - bx0, by1 - by0);
                s.AddClip(false);
                s.NewPath();
                // The stack takes over a reference when pushed to, so one is added for it. The
                // procedure gets one too, to balance the release by proc.
                pattern->pDict->Retain();
                vm.m_OperandStack.Push(pattern->pDict);
                CQV_PostscriptVM_Object* pProc = static_cast<CQV_PostscriptVM_Object_Dict*>(pattern->pDict)->Get("PaintProc");
                QV_PSVM_Ref proc(pProc);
                pProc->Retain();
                proc->Execute(vm);
                // Whatever the PaintProc leaves behind, including an unused dictionary, is dropped
                // so that operands don't pile up from cell to cell.
                while (vm.m_OperandStack.GetCount() > nDepth)
                    QV_PSVM_Ref(vm.m_OperandStack.Pop());
                // nStates was taken before the cell's save. If it is 3, a balanced PaintProc ends
                // at 4; one extra grestore ends at 3 and stops the loops. States left open above
                // that are unwound next.
                bGoOn = !vm.IsAborted() && vm.m_GStateStack.GetDepth() > nStates;
                while (vm.m_GStateStack.GetDepth() > nStates)
                    vm.m_GStateStack.Restore();
            }
    }
    --vm.m_nPatternDepth;
    while (vm.m_GStateStack.GetDepth() > nOuter)
        vm.m_GStateStack.Restore();
    return true;
}
