// Path construction, painting and clipping operators. Points are mapped through the
// current matrix as they are appended; painting hands the path and its colour to the
// importer's callbacks and empties it. Clips are kept in the graphics state, where
// the importer applies them to what is painted; shadings are accepted and dropped
// so that files using them run to the end; pictures are read past and counted.
#include "app/files/postscript/CQV_PostscriptVM_GStateStack.h"
#include "app/files/postscript/CQV_PostscriptVM_Object_Dict.h"
#include "app/files/postscript/CQV_PostscriptVM_Object_Operator.h"
#include "app/files/postscript/QV_PostscriptVM_p.h"

#include <vector>

bool CQV_PostscriptVM_Object_Operator_NewPath::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_GS(vm).NewPath();
    return true;
}

bool CQV_PostscriptVM_Object_Operator_MoveTo::Execute(CQV_PostscriptVM& vm)
{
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
    return QV_PSVM_BuildPath<0>(vm, [](auto& gs, const double* v) { (void)v, gs.ClosePath(); });
}

bool CQV_PostscriptVM_Object_Operator_CurrentPoint::Execute(CQV_PostscriptVM& vm)
{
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
    double tangents[4] = {};
    if (!QV_PSVM_BuildPath<5>(vm, [&](auto& gs, const double* v) { gs.ArcTo(v[0], v[1], v[2], v[3], v[4], tangents); }))
        return false;
    for (double f : tangents)
        QV_PSVM_PushReal(vm, f);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_ClipPath::Execute(CQV_PostscriptVM& vm)
{
    CQV_PostscriptVM_Object_GState& gs = QV_PSVM_GS(vm);
    // The path becomes the innermost clip: what is painted with it is cut by all the
    // clips, so it covers the clipped area as "clippath fill" does. Without a clip
    // the page's own box is not known here and the path is only emptied.
    if (gs.m_Clips.empty() || !gs.m_Clips.back().pPath) {
        gs.NewPath();
        return true;
    }
    const std::shared_ptr<const CQV_PostscriptVM_Path> pClip = gs.m_Clips.back().pPath;
    if (!vm.ChargePathPoints(pClip->GetPointCount()))
        return false;
    pClip->CopyTo(gs.m_Path);
    // The current point is the clip's last point, in user space.
    if (const CQV_PostscriptVM_PathPoint* pLast = gs.m_Path.LastPoint()) {
        CQV_Matrix inverse = gs.m_CTM;
        double x = pLast->x, y = pLast->y;
        if (inverse.Invert()) {
            inverse.TransformPoint(x, y);
            gs.m_CurrentPoint = {x, y};
        }
    }
    return true;
}

bool CQV_PostscriptVM_Object_Operator_PathBbox::Execute(CQV_PostscriptVM& vm)
{
    for (int i = 0; i < 4; ++i)
        QV_PSVM_PushReal(vm, 0.0);
    return true;
}

// --- painting ------------------------------------------------------------------------

namespace {

bool PaintWithCurrentColor(CQV_PostscriptVM& vm, bool bFill)
{
    if (bFill && QV_PSVM_GS(vm).m_pPattern && QV_PSVM_PaintPattern(vm, vm.m_bEvenOddFill)) {
        QV_PSVM_GS(vm).NewPath();
        return true;
    }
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
    if (first->IsNumber()) {
        QV_PSVM_Ref x;
        if (!QV_PSVM_PopChecked(vm, x))
            return false;
    }
    QV_PSVM_PushBool(vm, false);
    return true;
}

// Bytes of one row of samples; -1 for sizes no picture has.
int64_t RowBytes(int64_t nWidth, int64_t nComponents, int64_t nBits)
{
    if (nWidth <= 0 || nWidth > (1 << 24) || nComponents <= 0 || nComponents > 32 || nBits <= 0 || nBits > 16)
        return -1;
    return (nWidth * nComponents * nBits + 7) / 8;
}

// Reads a picture's samples from its source and drops them. A filter is read to
// its own end, where the picture data stops; the program text and procedures
// give exactly the picture's bytes.
void ReadPastSamples(CQV_PostscriptVM& vm, CQV_PostscriptVM_Object* pSource, int64_t nBytes)
{
    QV_PSVM_SOURCE pData = QV_PSVM_DataSource(vm, pSource);
    if (!pData || pSource->m_nType == QV_PSVM_TYPE_STRING)
        return; // a string is used over and over: nothing to read past
    if (pData->IsFilter()) {
        pData->Drain(vm);
        return;
    }
    for (int64_t n = 0; n < nBytes && pData->Get() >= 0; ++n) {
        if (n % 4096 == 4095 && !vm.CheckBudget())
            return;
    }
}

int64_t DictInt(CQV_PostscriptVM_Object_Dict* pDict, const char* pKey, int64_t nDefault)
{
    CQV_PostscriptVM_Object* p = pDict->Get(pKey);
    return p && p->IsNumber() ? p->GetInt() : nDefault;
}

// The dictionary form: size and sources from the image dictionary.
void ReadPastPictureDict(CQV_PostscriptVM& vm, CQV_PostscriptVM_Object_Dict* pDict, bool bMask)
{
    if (CQV_PostscriptVM_Object* pData = pDict->Get("DataDict"); pData && pData->m_nType == QV_PSVM_TYPE_DICT)
        pDict = static_cast<CQV_PostscriptVM_Object_Dict*>(pData);
    int64_t nComponents = bMask ? 1 : QV_PSVM_GS(vm).GetComponentCount();
    if (CQV_PostscriptVM_Object* pDecode = pDict->Get("Decode"); pDecode && pDecode->GetLength() >= 2)
        nComponents = pDecode->GetLength() / 2;
    const int64_t nBits = bMask ? 1 : DictInt(pDict, "BitsPerComponent", 8);
    const int64_t nHeight = DictInt(pDict, "Height", 0);
    CQV_PostscriptVM_Object* pSource = pDict->Get("DataSource");
    if (!pSource)
        return;
    CQV_PostscriptVM_Object* pMultiple = pDict->Get("MultipleDataSources");
    if (pMultiple && pMultiple->GetInt() && pSource->m_nType == QV_PSVM_TYPE_ARRAY && !pSource->IsProcedure()) {
        auto* pSources = static_cast<CQV_PostscriptVM_Object_Array*>(pSource);
        const int64_t nRow = RowBytes(DictInt(pDict, "Width", 0), 1, nBits);
        for (int64_t i = 0; i < pSources->GetLength(); ++i)
            ReadPastSamples(vm, pSources->GetAt(i), nRow < 0 ? 0 : nRow * nHeight);
        return;
    }
    const int64_t nRow = RowBytes(DictInt(pDict, "Width", 0), nComponents, nBits);
    ReadPastSamples(vm, pSource, nRow < 0 || nHeight <= 0 ? 0 : nRow * nHeight);
}

} // namespace

bool QV_PSVM_ReadPastPicture(CQV_PostscriptVM& vm, bool bMask, bool bColorImage)
{
    QV_PSVM_Ref first;
    if (!QV_PSVM_PopChecked(vm, first))
        return false;
    if (first->m_nType == QV_PSVM_TYPE_DICT) {
        ReadPastPictureDict(vm, static_cast<CQV_PostscriptVM_Object_Dict*>(first.Get()), bMask);
        ++vm.m_nPicturesLeftOut;
        return !vm.IsAborted();
    }
    // width height bits matrix source (image); width height invert matrix source
    // (imagemask); width height bits matrix sources... multi components (colorimage).
    std::vector<QV_PSVM_Ref> sources;
    int64_t nComponents = 1;
    bool bMultiple = false;
    if (bColorImage) {
        QV_PSVM_Ref multiple;
        if (!QV_PSVM_PopChecked(vm, multiple))
            return false;
        nComponents = first->GetInt();
        bMultiple = multiple->GetInt() != 0;
        if (nComponents < 1 || nComponents > 4)
            return QV_PSVM_Fail(vm, QV_PSVM_ERROR_RANGECHECK);
        for (int64_t i = bMultiple ? nComponents : 1; i > 0; --i) {
            sources.emplace_back();
            if (!QV_PSVM_PopChecked(vm, sources.back()))
                return false;
        }
    } else {
        sources.push_back(std::move(first));
    }
    QV_PSVM_Ref operands[4]; // matrix, bits (or invert), height, width
    if (!QV_PSVM_PopOperands(vm, operands, 4))
        return false;
    const int64_t nBits = bMask ? 1 : operands[1]->GetInt();
    const int64_t nRow = RowBytes(operands[3]->GetInt(), bMultiple ? 1 : nComponents, nBits);
    const int64_t nHeight = operands[2]->GetInt();
    // The sources were popped last first; they give their data in order.
    for (auto it = sources.rbegin(); it != sources.rend(); ++it)
        ReadPastSamples(vm, it->Get(), nRow < 0 || nHeight <= 0 ? 0 : nRow * nHeight);
    ++vm.m_nPicturesLeftOut;
    return !vm.IsAborted();
}

namespace {

} // namespace

bool CQV_PostscriptVM_Object_Operator_Stroke::Execute(CQV_PostscriptVM& vm)
{
    return PaintWithCurrentColor(vm, false);
}

bool CQV_PostscriptVM_Object_Operator_Fill::Execute(CQV_PostscriptVM& vm)
{
    vm.m_bEvenOddFill = false;
    return PaintWithCurrentColor(vm, true);
}

bool CQV_PostscriptVM_Object_Operator_EoFill::Execute(CQV_PostscriptVM& vm)
{
    vm.m_bEvenOddFill = true;
    const bool bOk = PaintWithCurrentColor(vm, true);
    vm.m_bEvenOddFill = false;
    return bOk;
}

QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_UFill, 1, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_UeoFill, 1, (void)0)
// A smooth shading is not drawn: the user is told it was left out.
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_ShFill, 1, ++vm.m_nGradientsLeftOut)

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
    return QV_PSVM_ReadPastPicture(vm, false, false);
}

bool CQV_PostscriptVM_Object_Operator_ImageMask::Execute(CQV_PostscriptVM& vm)
{
    return QV_PSVM_ReadPastPicture(vm, true, false);
}

bool CQV_PostscriptVM_Object_Operator_ColorImage::Execute(CQV_PostscriptVM& vm)
{
    return QV_PSVM_ReadPastPicture(vm, false, true);
}

namespace {

// Pops the rectangles of rectfill, rectstroke and rectclip: x y w h, or one array
// of such groups of four. They are appended to the current path.
bool PopRects(CQV_PostscriptVM& vm, std::vector<double>& rects)
{
    QV_PSVM_Ref top;
    if (!QV_PSVM_PopChecked(vm, top))
        return false;
    if (top->m_nType == QV_PSVM_TYPE_ARRAY) {
        auto* pArray = static_cast<CQV_PostscriptVM_Object_Array*>(top.Get());
        const int64_t n = pArray->GetLength() / 4 * 4;
        for (int64_t i = 0; i < n; ++i) {
            CQV_PostscriptVM_Object* p = pArray->GetAt(i);
            if (!p || !p->IsNumber())
                return QV_PSVM_Fail(vm, QV_PSVM_ERROR_TYPECHECK);
            rects.push_back(p->GetReal());
        }
        return true;
    }
    if (!top->IsNumber())
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_TYPECHECK);
    double v[4] = {0, 0, 0, top->GetReal()};
    if (!QV_PSVM_PopNumbers(vm, v, 3))
        return false;
    rects.assign(v, v + 4);
    return true;
}

// Paints the rectangles as a path of their own: the current path stays as it was.
bool PaintRects(CQV_PostscriptVM& vm, bool bFill)
{
    std::vector<double> rects;
    if (!PopRects(vm, rects))
        return false;
    vm.m_GStateStack.Save();
    {
        CQV_PostscriptVM_Object_GState& gs = QV_PSVM_GS(vm);
        gs.NewPath();
        for (size_t i = 0; i + 3 < rects.size(); i += 4)
            gs.Rect(rects[i], rects[i + 1], rects[i + 2], rects[i + 3]);
    }
    const bool bCharged = vm.ChargePathPoints(QV_PSVM_GS(vm).m_Path.GetPointCount());
    if (bCharged)
        PaintWithCurrentColor(vm, bFill);
    vm.m_GStateStack.Restore();
    return bCharged;
}

} // namespace

bool CQV_PostscriptVM_Object_Operator_RectFill::Execute(CQV_PostscriptVM& vm)
{
    return PaintRects(vm, true);
}

bool CQV_PostscriptVM_Object_Operator_RectStroke::Execute(CQV_PostscriptVM& vm)
{
    // The optional matrix only changes the pen, which the import does not take.
    if (CQV_PostscriptVM_Object* pTop = vm.m_OperandStack.Peek(0)) {
        if (pTop->m_nType == QV_PSVM_TYPE_ARRAY && pTop->GetLength() == 6 && vm.m_OperandStack.GetCount() >= 2) {
            CQV_PostscriptVM_Object* pBelow = vm.m_OperandStack.Peek(1);
            if (pBelow->IsNumber() || pBelow->m_nType == QV_PSVM_TYPE_ARRAY)
                QV_PSVM_DiscardOperands(vm, 1);
        }
    }
    return PaintRects(vm, false);
}

bool CQV_PostscriptVM_Object_Operator_RectClip::Execute(CQV_PostscriptVM& vm)
{
    // The rectangles become a clip of their own; the path is emptied.
    std::vector<double> rects;
    if (!PopRects(vm, rects))
        return false;
    CQV_PostscriptVM_Object_GState& gs = QV_PSVM_GS(vm);
    gs.NewPath();
    for (size_t i = 0; i + 3 < rects.size(); i += 4)
        gs.Rect(rects[i], rects[i + 1], rects[i + 2], rects[i + 3]);
    const bool bCharged = vm.ChargePathPoints(gs.m_Path.GetPointCount());
    if (bCharged)
        gs.AddClip(false);
    gs.NewPath();
    return bCharged;
}

// clip and eoclip take the current path as a clip (the painting that follows shows
// only inside it) and leave the path as it is, so that "clip fill" fills it.
bool CQV_PostscriptVM_Object_Operator_Clip::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_GS(vm).AddClip(false);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_EoClip::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_GS(vm).AddClip(true);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_InitClip::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_GS(vm).InitClip();
    return true;
}
