// Path construction, painting and clipping operators. Points are mapped through the
// current matrix as they are appended; painting hands the path and its colour to the
// importer's callbacks and empties it. Arcs, clipping, images and shadings are
// accepted and dropped so that files using them run to the end.
#include "app/files/CQV_PostscriptVM_GStateStack.h"
#include "app/files/CQV_PostscriptVM_Object_Operator.h"
#include "app/files/QV_PostscriptVM_p.h"

// Needs no operands, so the operand stack is left as it was.
bool CQV_PostscriptVM_Object_Operator_NewPath::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_GS(vm).NewPath();
    return true;
}

bool CQV_PostscriptVM_Object_Operator_MoveTo::Execute(CQV_PostscriptVM& vm)
{
    // The template argument is the operand count and must cover the highest index the lambda
    // reads: 2 here for v[0] and v[1], 6 for the curves, 5 for the arcs.
    return QV_PSVM_BuildPath<2>(vm, [](auto& gs, const double* v) { gs.MoveTo(v[0], v[1]); });
}

bool CQV_PostscriptVM_Object_Operator_LineTo::Execute(CQV_PostscriptVM& vm)
{
    return QV_PSVM_BuildPath<2>(vm, [](auto& gs, const double* v) { gs.LineTo(v[0], v[1]); });
}

bool CQV_PostscriptVM_Object_Operator_CurveTo::Execute(CQV_PostscriptVM& vm)
{
    return QV_PSVM_BuildPath<6>(vm, [](auto& gs, const double* v) { gs.CurveTo(v[0], v[1], v[2], v[3], v[4], v[5]); });
}

bool CQV_PostscriptVM_Object_Operator_RMoveTo::Execute(CQV_PostscriptVM& vm)
{
    return QV_PSVM_BuildPath<2>(vm, [](auto& gs, const double* v) { gs.RMoveTo(v[0], v[1]); });
}

bool CQV_PostscriptVM_Object_Operator_RLineTo::Execute(CQV_PostscriptVM& vm)
{
    return QV_PSVM_BuildPath<2>(vm, [](auto& gs, const double* v) { gs.RLineTo(v[0], v[1]); });
}

bool CQV_PostscriptVM_Object_Operator_RCurveTo::Execute(CQV_PostscriptVM& vm)
{
    return QV_PSVM_BuildPath<6>(vm, [](auto& gs, const double* v) { gs.RCurveTo(v[0], v[1], v[2], v[3], v[4], v[5]); });
}

bool CQV_PostscriptVM_Object_Operator_ClosePath::Execute(CQV_PostscriptVM& vm)
{
    // With no operands there is nothing to read through v; the cast to void only keeps the unused
    // parameter from raising a warning.
    return QV_PSVM_BuildPath<0>(vm, [](auto& gs, const double* v) { (void)v, gs.ClosePath(); });
}

bool CQV_PostscriptVM_Object_Operator_CurrentPoint::Execute(CQV_PostscriptVM& vm)
{
    // x goes on first, so y ends on top of the stack. Both are pushed as reals, even when the
    // value is whole.
    const QV_PSVM_XY p = QV_PSVM_GS(vm).m_CurrentPoint;
    QV_PSVM_PushReal(vm, p.x);
    QV_PSVM_PushReal(vm, p.y);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Arc::Execute(CQV_PostscriptVM& vm)
{
    return QV_PSVM_BuildPath<5>(vm, [](auto& gs, const double* v) { gs.Arc(v[0], v[1], v[2], v[3], v[4]); });
}

bool CQV_PostscriptVM_Object_Operator_Arcn::Execute(CQV_PostscriptVM& vm)
{
    return QV_PSVM_BuildPath<5>(vm, [](auto& gs, const double* v) { gs.ArcN(v[0], v[1], v[2], v[3], v[4]); });
}

bool CQV_PostscriptVM_Object_Operator_Arct::Execute(CQV_PostscriptVM& vm)
{
    return QV_PSVM_BuildPath<5>(vm, [](auto& gs, const double* v) { gs.ArcT(v[0], v[1], v[2], v[3], v[4]); });
}

bool CQV_PostscriptVM_Object_Operator_ArcTo::Execute(CQV_PostscriptVM& vm)
{
    return QV_PSVM_BuildPath<5>(vm, [](auto& gs, const double* v) { gs.ArcTo(v[0], v[1], v[2], v[3], v[4]); });
}

bool CQV_PostscriptVM_Object_Operator_ClipPath::Execute(CQV_PostscriptVM& vm)
{
    // Drops the path built so far and puts no outline in its place.
    QV_PSVM_GS(vm).NewPath();
    return true;
}

bool CQV_PostscriptVM_Object_Operator_PathBbox::Execute(CQV_PostscriptVM& vm)
{
    // Four zeros, whatever the path holds: a program that takes a box of four numbers off the
    // stack finds them, and the operands below stay in place.
    for (int i = 0; i < 4; ++i)
        QV_PSVM_PushReal(vm, 0.0);
    return true;
}

// --- painting ------------------------------------------------------------------------

namespace {

bool PaintWithCurrentColor(CQV_PostscriptVM& vm, bool bFill)
{
    // A copy, not a reference: the paint call below may move the graphics state stack, and a
    // reference into it could then dangle.
    const QV_PSVM_RGB c = QV_PSVM_GS(vm).m_Color;
    QV_PSVM_PaintPath(vm, bFill, c.r, c.g, c.b);
    // The callback may have run code that moved the stack: look the state up again.
    QV_PSVM_GS(vm).NewPath();
    return true;
}

// Pops x and y, or one user path; pushes false.
bool InsideTest(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref first;
    if (!QV_PSVM_PopChecked(vm, first))
        return false;
    // The type of the top operand tells the two forms apart. For "3 4" the number 4 is y, so the 3
    // below it is popped as well; a user path is a single operand and nothing more is taken.
    if (first->IsNumber()) {
        QV_PSVM_Ref x;
        if (!QV_PSVM_PopChecked(vm, x))
            return false;
    }
    QV_PSVM_PushBool(vm, false);
    return true;
}

// Pops a dictionary, or the five operands of the long form; reads no data.
bool SkipImage(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref first;
    if (!QV_PSVM_PopChecked(vm, first))
        return false;
    // Anything but a dictionary on top is taken as the last of the long form's five operands, so
    // four more go. Taking four after a dictionary would eat values that belong to the rest of the
    // program.
    if (first->m_nType == QV_PSVM_TYPE_DICT)
        return true;
    return QV_PSVM_DiscardOperands(vm, 4);
}

} // namespace

bool CQV_PostscriptVM_Object_Operator_Stroke::Execute(CQV_PostscriptVM& vm)
{
    return PaintWithCurrentColor(vm, false);
}

bool CQV_PostscriptVM_Object_Operator_Fill::Execute(CQV_PostscriptVM& vm)
{
    return PaintWithCurrentColor(vm, true);
}

bool CQV_PostscriptVM_Object_Operator_EoFill::Execute(CQV_PostscriptVM& vm)
{
    return PaintWithCurrentColor(vm, true);
}

// These three take one operand and push nothing. Unlike Fill, they leave the current path as it
// is.
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_UFill, 1, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_UeoFill, 1, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_ShFill, 1, (void)0)

bool CQV_PostscriptVM_Object_Operator_InFill::Execute(CQV_PostscriptVM& vm)
{
    return InsideTest(vm);
}

bool CQV_PostscriptVM_Object_Operator_IneoFill::Execute(CQV_PostscriptVM& vm)
{
    return InsideTest(vm);
}

bool CQV_PostscriptVM_Object_Operator_Image::Execute(CQV_PostscriptVM& vm)
{
    return SkipImage(vm);
}

bool CQV_PostscriptVM_Object_Operator_ImageMask::Execute(CQV_PostscriptVM& vm)
{
    return SkipImage(vm);
}
