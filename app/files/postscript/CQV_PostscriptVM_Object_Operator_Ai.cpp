// The abbreviated operators of Illustrator files ("m", "l", "c", "f", "S", "k", "*u"
// ...), defined by the interpreter itself in "systemai_dict". They work on the
// current graphics state and hand painted paths to the importer; layers, text,
// clipping, patterns and images are consumed and dropped.
#include "app/files/postscript/CQV_PostscriptVM_GStateStack.h"
#include "app/files/postscript/CQV_PostscriptVM_Object_Dict.h"
#include "app/files/postscript/CQV_PostscriptVM_Object_Operator.h"
#include "app/files/postscript/QV_PostscriptVM_p.h"

namespace {

// Runs the short operators of Illustrator files against the current graphics state. Path operators
// pop their numbers and extend the path through QV_PSVM_BuildPath; every paint operator passes a
// set of these flags to AiPaint, which closes, fills and strokes as asked and then drops the path.
// The flags are single bits to be combined, so close, fill and stroke together are 7. Colour
// operators choose fill or stroke by their own name, and settings without effect on the import are
// popped and ignored. Populate ties the names to the classes.
enum : int { kAiClose = 1, kAiFill = 2, kAiStroke = 4, kAiEvenOdd = 8 };

// The starred names of an embedded PDF page ("f*", "B*", "b*") fill by the even-odd
// rule; the Illustrator names share their classes.
int EvenOddIfStarred(const std::string& name)
{
    // The empty test has to come first, since back() on an empty string is undefined. "f*" gives
    // 8, "F" gives 0.
    return !name.empty() && name.back() == '*' ? kAiEvenOdd : 0;
}

// Shared end of all paint operators. The order matters: closing comes first so that fill and
// stroke both see the closed path, and the path is dropped only after both have used it. With nHow
// 0 ("N") the path is simply discarded.
bool AiPaint(CQV_PostscriptVM& vm, int nHow)
{
    // Closing takes no operands. If it fails, nothing is painted and the path is not reset.
    if ((nHow & kAiClose) &&
        !QV_PSVM_BuildPath<0>(vm, [](auto& gs, const double*) { gs.ClosePath(); }))
        return false;
    if (nHow & kAiFill) {
        // Fills use m_FillColor; m_Color, read further down, is the stroke colour.
        const QV_PSVM_RGB c = QV_PSVM_GS(vm).m_FillColor;
        // The flag belongs to the interpreter and may already be on. It is raised for a starred
        // name but never forced off, so an unstarred fill follows whatever rule is in force.
        const bool bWasEvenOdd = vm.m_bEvenOddFill;
        if (nHow & kAiEvenOdd)
            vm.m_bEvenOddFill = true;
        QV_PSVM_PaintPath(vm, true, c.r, c.g, c.b);
        // Without this, one "f*" would make every later fill even-odd.
        vm.m_bEvenOddFill = bWasEvenOdd;
    }
    // Stroking after filling hands the importer the outline after the area it surrounds.
    if (nHow & kAiStroke) {
        const QV_PSVM_RGB c = QV_PSVM_GS(vm).m_Color;
        QV_PSVM_PaintPath(vm, false, c.r, c.g, c.b);
    }
    // Reached with no paint flag set as well, which is how "N" and "n" get rid of a path.
    QV_PSVM_GS(vm).NewPath();
    return true;
}

// The lower-case name sets the fill colour, the upper-case one the stroke colour.
bool AiIsFillForm(const std::string& name)
{
    // The comparison is case-sensitive, and any name not listed counts as a stroke form: "k" sets
    // the fill, "K" the stroke. "rg" is the PDF name and does not occur in kEntries.
    return name == "g" || name == "k" || name == "Xa" || name == "rg";
}

// Pops nCount operands of any type and reads their integer values, which nothing uses.
bool AiDiscardSettings(CQV_PostscriptVM& vm, int nCount)
{
    // Stops at the first pop that fails; operands already taken are not put back.
    for (int i = 0; i < nCount; ++i) {
        QV_PSVM_Ref operand;
        if (!QV_PSVM_PopChecked(vm, operand))
            return false;
        (void)operand->GetInt();
    }
    return true;
}

// Check function handed to QV_PSVM_PopChecked. It reads through p at once, so p must not be null.
bool IsStringOperand(CQV_PostscriptVM_Object* p)
{
    return p->m_nType == QV_PSVM_TYPE_STRING;
}

} // namespace

bool CQV_PostscriptVM_Object_Operator_AiLineTo::Execute(CQV_PostscriptVM& vm)
{
    // The template argument is the number of operands and must cover every index the lambda reads.
    // Operands arrive in written order: "10 20 l" gives v[0] = 10 and v[1] = 20.
    return QV_PSVM_BuildPath<2>(vm, [](auto& gs, const double* v) { gs.LineTo(v[0], v[1]); });
}

bool CQV_PostscriptVM_Object_Operator_AiCurveTo::Execute(CQV_PostscriptVM& vm)
{
    // "c" and "C" draw the same curve; the name is not consulted, so a smooth and a corner point
    // come out alike.
    return QV_PSVM_BuildPath<6>(vm, [](auto& gs, const double* v) { gs.CurveTo(v[0], v[1], v[2], v[3], v[4], v[5]); });
}

bool CQV_PostscriptVM_Object_Operator_AiCurveInsert::Execute(CQV_PostscriptVM& vm)
{
    // "v": the first control point is the current point; "y": the second control
    // point is the end point.
    const bool bEndControl = m_Text == "y" || m_Text == "Y";
    // "10 20 30 40 y" becomes CurveTo(10, 20, 30, 40, 30, 40). For "v" the same four numbers are
    // the second control point and the end point, and the graphics state supplies the first
    // control point.
    return QV_PSVM_BuildPath<4>(vm, [bEndControl](auto& gs, const double* v) {
        if (bEndControl)
            gs.CurveTo(v[0], v[1], v[2], v[3], v[2], v[3]);
        else
            gs.CurveFromCurrent(v[0], v[1], v[2], v[3]);
    });
}

bool CQV_PostscriptVM_Object_Operator_AiClosePath::Execute(CQV_PostscriptVM& vm)
{
    // Closes without painting, so the path stays current for a later paint operator.
    return QV_PSVM_BuildPath<0>(vm, [](auto& gs, const double* v) { (void)v, gs.ClosePath(); });
}

bool CQV_PostscriptVM_Object_Operator_AiCompoundPathGroup::Execute(CQV_PostscriptVM& vm)
{
    // Only marks the start in the graphics state; the subpaths between "*u" and "*U" still come
    // from the ordinary path and paint operators.
    QV_PSVM_GS(vm).BeginCompoundPath();
    return true;
}

bool CQV_PostscriptVM_Object_Operator_AiCompoundPathUngroup::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_GS(vm).EndCompoundPath();
    return true;
}

bool CQV_PostscriptVM_Object_Operator_AiPaintNoFillNoStroke::Execute(CQV_PostscriptVM& vm)
{
    return AiPaint(vm, 0);
}

bool CQV_PostscriptVM_Object_Operator_AiPaintClosePathNoFillNoStroke::Execute(CQV_PostscriptVM& vm)
{
    // Nothing is painted, yet the path is closed before it is dropped, so a failure to close is
    // still reported.
    return AiPaint(vm, kAiClose);
}

bool CQV_PostscriptVM_Object_Operator_AiPaintFill::Execute(CQV_PostscriptVM& vm)
{
    // Leaves an open path open, so "f*" belongs to this class and not to the closing one below,
    // which ignores a star.
    return AiPaint(vm, kAiFill | EvenOddIfStarred(m_Text));
}

bool CQV_PostscriptVM_Object_Operator_AiPaintClosePathFill::Execute(CQV_PostscriptVM& vm)
{
    return AiPaint(vm, kAiClose | kAiFill);
}

bool CQV_PostscriptVM_Object_Operator_AiPaintStroke::Execute(CQV_PostscriptVM& vm)
{
    // No look at the name here: the even-odd bit matters only when filling.
    return AiPaint(vm, kAiStroke);
}

bool CQV_PostscriptVM_Object_Operator_AiPaintClosePathStroke::Execute(CQV_PostscriptVM& vm)
{
    return AiPaint(vm, kAiClose | kAiStroke);
}

bool CQV_PostscriptVM_Object_Operator_AiPaintFillStroke::Execute(CQV_PostscriptVM& vm)
{
    // "B" passes 6, "B*" passes 14.
    return AiPaint(vm, kAiFill | kAiStroke | EvenOddIfStarred(m_Text));
}

bool CQV_PostscriptVM_Object_Operator_AiPaintClosePathFillStroke::Execute(CQV_PostscriptVM& vm)
{
    // "b" passes 7, "b*" passes 15.
    return AiPaint(vm, kAiClose | kAiFill | kAiStroke | EvenOddIfStarred(m_Text));
}

bool CQV_PostscriptVM_Object_Operator_AiSetGray::Execute(CQV_PostscriptVM& vm)
{
    double v[1];
    // A failed pop returns before the colour is touched, so the previous one stays in force; the
    // CMYK and RGB operators keep the same order.
    if (!QV_PSVM_PopNumbers(vm, v, 1))
        return false;
    QV_PSVM_GS(vm).SetGray(AiIsFillForm(m_Text), v[0]);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_AiSetCmykColor::Execute(CQV_PostscriptVM& vm)
{
    double v[4];
    if (!QV_PSVM_PopNumbers(vm, v, 4))
        return false;
    // "0 1 1 0 k" sets the fill colour with v[0] to v[3] as cyan, magenta, yellow and black.
    QV_PSVM_GS(vm).SetCmyk(AiIsFillForm(m_Text), v[0], v[1], v[2], v[3]);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_AiSetRgbColor::Execute(CQV_PostscriptVM& vm)
{
    double v[3];
    if (!QV_PSVM_PopNumbers(vm, v, 3))
        return false;
    QV_PSVM_GS(vm).SetRgb(AiIsFillForm(m_Text), v[0], v[1], v[2]);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_AiSetFillRule::Execute(CQV_PostscriptVM& vm)
{
    // The value has no influence on filling; AiPaint goes by m_bEvenOddFill and the star in the
    // name.
    return AiDiscardSettings(vm, 1);
}

bool CQV_PostscriptVM_Object_Operator_AiWindingOrder::Execute(CQV_PostscriptVM& vm)
{
    return AiDiscardSettings(vm, 1);
}

bool CQV_PostscriptVM_Object_Operator_AiLocked::Execute(CQV_PostscriptVM& vm)
{
    return AiDiscardSettings(vm, 1);
}

bool CQV_PostscriptVM_Object_Operator_AiShowCenter::Execute(CQV_PostscriptVM& vm)
{
    return AiDiscardSettings(vm, 1);
}

bool CQV_PostscriptVM_Object_Operator_AiResolution::Execute(CQV_PostscriptVM& vm)
{
    return AiDiscardSettings(vm, 1);
}

bool CQV_PostscriptVM_Object_Operator_AiFillOverprint::Execute(CQV_PostscriptVM& vm)
{
    return AiDiscardSettings(vm, 1);
}

bool CQV_PostscriptVM_Object_Operator_AiStrokeOverprint::Execute(CQV_PostscriptVM& vm)
{
    return AiDiscardSettings(vm, 1);
}

bool CQV_PostscriptVM_Object_Operator_AiLayerBegin::Execute(CQV_PostscriptVM& vm)
{
    // All nine operands must come off, or the rest would be taken as operands by the operators
    // that follow.
    return AiDiscardSettings(vm, 9);
}

bool CQV_PostscriptVM_Object_Operator_AiLayerName::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref name;
    // The name has to be a string; it is popped and then dropped, as layers are not kept.
    return QV_PSVM_PopChecked(vm, name, &IsStringOperand);
}

bool CQV_PostscriptVM_Object_Operator_AiImage::Execute(CQV_PostscriptVM& vm)
{
    // The matrix was pushed first, so the twelve operands above it have to go before it can be
    // reached.
    if (!QV_PSVM_DiscardOperands(vm, 12))
        return false;
    QV_PSVM_Ref matrix;
    // The array check is what makes the static_cast further down valid.
    if (!QV_PSVM_PopChecked(vm, matrix, &QV_PSVM_IsArray))
        return false;
    // A short matrix is refused like the matrix operators refuse it.
    if (matrix->GetLength() < 6)
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_RANGECHECK);
    // The converted matrix is thrown away and the outcome of the conversion does not affect the
    // result, since no image is imported.
    CQV_Matrix unused;
    QV_PsMatrixFromArray(static_cast<CQV_PostscriptVM_Object_Array*>(matrix.Get()), unused);
    return true;
}

bool CQV_PostscriptVM_Object_DictAi::Populate()
{
    // Names are case-sensitive: "m" moves while "M" sets the miter limit, "j" is the line join and
    // "J" the line cap. The table is built once and holds maker functions, not objects.
    static const QV_PSVM_OPERATOR_ENTRY kEntries[] = {
        {"m", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_MoveTo>},
        {"l", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiLineTo>},
        {"L", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiLineTo>},
        {"c", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiCurveTo>},
        {"C", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiCurveTo>},
        {"v", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiCurveInsert>},
        {"V", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiCurveInsert>},
        {"y", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiCurveInsert>},
        {"Y", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiCurveInsert>},
        {"h", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiClosePath>},
        {"H", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiClosePath>},
        {"*u", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiCompoundPathGroup>},
        {"*U", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiCompoundPathUngroup>},
        {"N", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiPaintNoFillNoStroke>},
        {"n", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiPaintClosePathNoFillNoStroke>},
        {"F", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiPaintFill>},
        {"f", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiPaintClosePathFill>},
        {"S", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiPaintStroke>},
        {"s", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiPaintClosePathStroke>},
        {"B", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiPaintFillStroke>},
        {"b", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiPaintClosePathFillStroke>},
        {"g", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiSetGray>},
        {"G", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiSetGray>},
        {"k", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiSetCmykColor>},
        {"K", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiSetCmykColor>},
        {"Xa", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiSetRgbColor>},
        {"XA", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiSetRgbColor>},
        {"w", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_SetLineWidth>},
        {"j", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_SetLineJoin>},
        {"J", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_SetLineCap>},
        {"M", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_SetMiterLimit>},
        {"d", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_SetDash>},
        {"i", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_SetFlat>},
        {"XR", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiSetFillRule>},
        {"D", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiWindingOrder>},
        {"A", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiLocked>},
        {"Ap", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiShowCenter>},
        {"Ar", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiResolution>},
        {"O", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiFillOverprint>},
        {"R", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiStrokeOverprint>},
        {"Lb", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiLayerBegin>},
        {"LB", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiLayerEnd>},
        {"Ln", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiLayerName>},
        {"Np", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiNonPrintingObjects>},
        {"XI", &QV_PSVM_Make<CQV_PostscriptVM_Object_Operator_AiImage>},
    };
    // Each entry gets its own new object, even where names share a class; "v" and "y" could not be
    // told apart by m_Text otherwise.
    for (const auto& entry : kEntries)
        Register(entry.pName, entry.pfnMake());
    return true;
}
