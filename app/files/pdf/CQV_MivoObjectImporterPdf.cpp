#include "app/files/pdf/CQV_MivoObjectImporterPdf.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/geometry/Mivo_Matrix.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "app/files/pdf/CQV_PDFParser_Context.h"
#include "app/files/common/QV_ImportFillRule_p.h"
#include "app/files/common/QV_ImportStroke_p.h"
#include "app/files/common/QV_ImportColor_p.h"
#include "app/files/pdf/CQV_PDFParser_Gradient.h"
#include "app/files/pdf/CQV_PDFParser_Pattern.h"
#include "app/files/svg/Mivo_ImportTileFill.h"
#include "toolkit/graphics/CQV_Image.h"
#include "app/document/CQV_MivoGradientTransform.h"
#include "toolkit/graphics/CQV_MivoGradient.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {

CQV_MivoObjectImporterPdf* PdfImporter(void* user)
{
    return static_cast<CQV_MivoObjectImporterPdf*>(user);
}


// What a RefreshTransform(0) of the page hands the children of a group or folder it
// was handed (matrix, flags): a group's own transform composed with the matrix, a
// folder's matrix as given. False for a leaf, and for any other kind of group, which
// refreshes its subtree itself.
bool PdfChildRefresh(CQV_MivoObject* pObject, const double* pMatrix, int flags, double* pChildMatrix,
                     int* pChildFlags)
{
    if (pObject->m_Children.empty())
        return false;
    if (typeid(*pObject) == typeid(CQV_MivoObjectGroupFolder)) {
        Mivo_MatrixCopy(pMatrix, pChildMatrix);
        *pChildFlags = flags | kMivoXfNoParentBounds;
        return true;
    }
    if (typeid(*pObject) != typeid(CQV_MivoObjectGroup))
        return false;
    if (!Mivo_MatrixIsIdentity(pMatrix))
        pObject->Invalidate();
    Mivo_MatrixMultiply(pObject->m_Transform, pMatrix, pChildMatrix);
    *pChildFlags = (flags & ~kMivoXfStore) | kMivoXfNoParentBounds;
    return true;
}

// The rest of that refresh for a group or folder, once its children have theirs.
void PdfFinishRefresh(CQV_MivoObject* pObject, int flags)
{
    pObject->UpdateBoundsAfterChildren();
    if (!(flags & kMivoXfNoParentBounds))
        pObject->UpdateParentBounds();
}

CQV_MivoObject* PdfClipFolder(const CQV_MivoObject* pGroup);

// A clipping or masking group is clipped by its last child everywhere else in the
// program; the folder is made first while the page is read, so it moves to the end
// as the group is placed, at every depth of nesting.
void PdfMoveClipFolderLast(CQV_MivoObject* pObject)
{
    if (pObject->m_Clip == 0 || pObject->m_Children.size() < 2)
        return;
    if (CQV_MivoObject* pFolder = PdfClipFolder(pObject)) {
        auto& children = pObject->m_Children;
        children.erase(std::find(children.begin(), children.end(), pFolder));
        children.push_back(pFolder);
    }
}

// Every clip group of a tree not placed with the page takes its outline last.
void PdfClipFoldersLast(CQV_MivoObject* pObject)
{
    for (CQV_MivoObject* pChild : pObject->m_Children)
        PdfClipFoldersLast(pChild);
    PdfMoveClipFolderLast(pObject);
}

// [a b c d e f] as the 3 x 3 row-vector matrix of the graphics state.
void PdfMatrix9(const double* m6, double* m9)
{
    const double m[9] = {m6[0], m6[1], 0, m6[2], m6[3], 0, m6[4], m6[5], 1};
    std::copy(m, m + 9, m9);
}

// A shading as the document's gradient, its points through the matrix.
void PdfGradientOf(const CQV_PDFParser_Gradient& gradient, const double* m9, CQV_MivoGradient& g,
                   const double* pBox = nullptr)
{
    g.ClearStops();
    g.SetKind(gradient.m_nShadingType == 3 ? 1 : 0);
    for (const CQV_PDFParser_Gradient::STOP& stop : gradient.m_vStops)
        g.SetStop(CQV_Color(stop.nColor), static_cast<float>(stop.fOffset), 1.0f);
    if (pBox)
        g.SetReferencePointsFromBox(pBox[0], pBox[1], pBox[2], pBox[3]);
    if (gradient.m_nShadingType == 3) {
        const double* c = gradient.m_RadialCoords;
        g.SetRadialPoints(c[0], c[1], c[2], c[3], c[4], c[5]);
    } else {
        const double* c = gradient.m_AxialCoords;
        g.SetLinearPoints(c[0], c[1], c[2], c[3]);
    }
    Mivo_GradientTransform(g, m9, kMivoXfStore);
}

// The mean of a shading's stops, packed as the state keeps colours: its one colour.
uint32_t PdfMeanColour(const CQV_PDFParser_Gradient& gradient)
{
    if (gradient.m_vStops.empty())
        return 0xFF000000u;
    double sum[3] = {0, 0, 0};
    for (const CQV_PDFParser_Gradient::STOP& stop : gradient.m_vStops)
        for (int c = 0; c < 3; ++c)
            sum[c] += double((stop.nColor >> (8 * c)) & 0xFF);
    const double n = double(gradient.m_vStops.size());
    uint32_t packed = 0xFF000000u;
    for (int c = 0; c < 3; ++c)
        packed |= uint32_t(std::lround(sum[c] / n)) << (8 * c);
    return packed;
}

// Scales the drawing from points to document units, moves its left edge to 0
// and turns the upward y axis downward with the top edge at 0. With pRefresh, each
// object then takes the refresh a RefreshTransform(0) of the page hands it (pRefresh
// and flags), while its memory is still at hand: a walk of its own over a page of
// many objects waited on memory for every one.
void PdfPlaceObject(CQV_MivoObject* pObject, double scale, double fLeft, double fBottom, const double* pRefresh,
                    int flags)
{
    if (dynamic_cast<CQV_MivoObjectImage*>(pObject)) {
        // A picture keeps its pixels; its transform takes the placement. The page is
        // measured once after everything is placed: measuring the parent for every
        // picture made a page of many pictures cost their number squared.
        const double m[9] = {scale, 0, 0, 0, -scale, 0, -fLeft, fBottom, 1};
        pObject->ApplyMatrix(m, kMivoXfStore | kMivoXfNoParentBounds);
        if (pRefresh)
            pObject->ApplyMatrix(pRefresh, flags);
        return;
    }
    for (CQV_MivoSubPath* pSubPath : pObject->m_PathList.SubPaths()) {
        for (CQV_MivoPoint* pPoint : pSubPath->m_Points) {
            pPoint->x = pPoint->x * scale - fLeft;
            pPoint->y = fBottom - pPoint->y * scale;
        }
    }
    if (pObject->m_pGradient) {
        // Gradient points were set in page units; they follow the shape.
        const double m[9] = {scale, 0, 0, 0, -scale, 0, -fLeft, fBottom, 1};
        Mivo_GradientTransform(*pObject->m_pGradient, m, kMivoXfStore);
    }
    pObject->m_PathList.SavePositions();
    pObject->m_PathList.RecomputeBounds();
    pObject->m_NodeBounds = pObject->m_PathList.m_ControlBounds;
    pObject->m_Bounds = pObject->m_PathList.m_CurveBounds;
    double childMatrix[9];
    int childFlags = 0;
    if (!pRefresh || !PdfChildRefresh(pObject, pRefresh, flags, childMatrix, &childFlags)) {
        for (CQV_MivoObject* pChild : pObject->m_Children)
            PdfPlaceObject(pChild, scale, fLeft, fBottom, nullptr, 0);
        PdfMoveClipFolderLast(pObject);
        if (pRefresh)
            pObject->ApplyMatrix(pRefresh, flags);
        return;
    }
    for (CQV_MivoObject* pChild : pObject->m_Children)
        PdfPlaceObject(pChild, scale, fLeft, fBottom, childMatrix, childFlags);
    PdfMoveClipFolderLast(pObject);
    PdfFinishRefresh(pObject, flags);
}

// The refresh a RefreshTransform(0) of the page gives each object, done as the drawn
// extent is measured: each object takes the matrix and flags that walk would hand
// it, and a group or folder measures itself once its children have. A second walk
// over a page of many objects waited on memory for every one of them.
class PdfRefreshVisitor : public Mivo_TreeBoundsVisitor {
public:
    PdfRefreshVisitor()
    {
        Frame root;
        Mivo_MatrixIdentity(root.matrix);
        m_Frames.push_back(root);
    }

    void Before(CQV_MivoObject* pObject) override
    {
        if (m_pWhole)
            return;
        const Frame& given = m_Frames.back();
        Frame children;
        if (!PdfChildRefresh(pObject, given.matrix, given.flags, children.matrix, &children.flags)) {
            pObject->ApplyMatrix(given.matrix, given.flags);
            if (!pObject->m_Children.empty())
                m_pWhole = pObject;
            return;
        }
        m_Frames.push_back(children);
    }

    void AfterChildren(CQV_MivoObject* pObject) override
    {
        if (m_pWhole) {
            if (m_pWhole == pObject)
                m_pWhole = nullptr;
            return;
        }
        m_Frames.pop_back();
        PdfFinishRefresh(pObject, m_Frames.back().flags);
    }

private:
    struct Frame {
        double matrix[9];
        int flags = 0;
    };
    std::vector<Frame> m_Frames;  // the matrix and flags handed to the objects being visited
    CQV_MivoObject* m_pWhole = nullptr;  // a group that refreshed its subtree itself
};

// Joins the tree being read without bringing any bounds up to date: the page is
// measured once when it has been read. Clips nest each group in the one before,
// so keeping every ancestor current made each added object cost the depth.
void PdfAttachChild(CQV_MivoObject* pParent, CQV_MivoObject* pChild, bool bFront)
{
    if (pParent->m_Type != kMivoTypeFolder && pParent->m_Type != kMivoTypeRoot)
        pChild->SetLayerColor(pParent->m_LayerColor);
    pChild->SetParent(pParent);
    if (bFront)
        pParent->m_Children.insert(pParent->m_Children.begin(), pChild);
    else
        pParent->m_Children.push_back(pChild);
}

// The folder that holds a clip group's outline. Nested clips and shadings go in
// front of it while the page is read, so it is not always the first child.
CQV_MivoObject* PdfClipFolder(const CQV_MivoObject* pGroup)
{
    for (CQV_MivoObject* pChild : pGroup->m_Children)
        if (dynamic_cast<CQV_MivoObjectGroupFolder*>(pChild))
            return pChild;
    return nullptr;
}

// One bottom-up pass over the subtree, then the ancestors; updating every node
// on its own would redo each subtree once per level above it.
void RefreshTree(CQV_MivoObject* pObject)
{
    pObject->UpdateBounds();
}

} // namespace

CQV_MivoObjectImporterPdf::CQV_MivoObjectImporterPdf() = default;
CQV_MivoObjectImporterPdf::~CQV_MivoObjectImporterPdf() = default;

void CQV_MivoObjectImporterPdf::RequestCancel()
{
    m_bCancel.store(true, std::memory_order_relaxed);
    if (m_pContext)
        m_pContext->RequestCancel();
}

int64_t CQV_MivoObjectImporterPdf::CountPages(const CQV_Path& path)
{
    return CQV_PDFParser_Context::CountPages(path.GetPathString());
}

CQV_MivoObject* CQV_MivoObjectImporterPdf::ImportPage(const CQV_Path& path, int64_t nPage, uint64_t)
{
    CQV_MivoObject* pGroup =
        Import([&](CQV_PDFParser_Context& context) { return context.ParsePage(path.GetPathString(), nPage); });
    if (pGroup) {
        const std::string name = std::filesystem::path(path.GetPathString()).filename().string();
        pGroup->SetName(CQV_String(name.c_str()));
        pGroup->SetLibrary(CQV_String(name.c_str()));
    }
    return pGroup;
}

CQV_MivoObject* CQV_MivoObjectImporterPdf::ImportContent(const char* pData, long nLength)
{
    return Import([&](CQV_PDFParser_Context& context) { return context.ParseBuffer(pData, nLength); });
}

template <typename Parse>
CQV_MivoObject* CQV_MivoObjectImporterPdf::Import(const Parse& parse)
{
    // A dash-style list this import has to make (no main window up) goes when it ends.
    const QV_ImportStrokeScope strokes;
    m_Scale = 1.0;
    m_PendingTiles.clear();
    m_pLastPainted = nullptr;
    CQV_PDFParser_Context context;
    context.m_pUserData = this;
    CQV_PDFParser_Callbacks& cb = context.m_Callbacks;
    cb.pfnPageBox = [](void* u, double x0, double y0, double x1, double y1) { PdfImporter(u)->SetPageBox(x0, y0, x1, y1); };
    cb.pfnMoveTo = [](void* u, double x, double y) { PdfImporter(u)->MoveTo(x, y); };
    cb.pfnLineTo = [](void* u, double x, double y) { PdfImporter(u)->LineTo(x, y); };
    cb.pfnCurveTo = [](void* u, double x1, double y1, double x2, double y2, double x3, double y3) {
        PdfImporter(u)->CurveTo(x1, y1, x2, y2, x3, y3);
    };
    cb.pfnRect = [](void* u, double x, double y, double w, double h) { PdfImporter(u)->AddRect(x, y, w, h); };
    cb.pfnClosePath = [](void* u) { PdfImporter(u)->ClosePath(); };
    cb.pfnEndPath = [](void* u) { PdfImporter(u)->EndPath(); };
    cb.pfnStroke = [](void* u) { PdfImporter(u)->Stroke(); };
    cb.pfnLineWidth = [](void* u, double w) { PdfImporter(u)->SetLineWidth(w); };
    cb.pfnLineCap = [](void* u, int cap) { PdfImporter(u)->SetLineCap(cap); };
    cb.pfnLineJoin = [](void* u, int join) { PdfImporter(u)->SetLineJoin(join); };
    cb.pfnDash = [](void* u, const double* l, int n, double phase) { PdfImporter(u)->SetDash(l, n, phase); };
    cb.pfnFillAlpha = [](void* u, double a) { PdfImporter(u)->GetGfxState()->m_fFillAlpha = a; };
    cb.pfnStrokeAlpha = [](void* u, double a) { PdfImporter(u)->GetGfxState()->m_fStrokeAlpha = a; };
    cb.pfnClip = [](void* u, int evenOdd) { PdfImporter(u)->Clip(evenOdd != 0); };
    cb.pfnFill = [](void* u, int evenOdd) { PdfImporter(u)->Fill(evenOdd); };
    cb.pfnFillStroke = [](void* u, int evenOdd) { PdfImporter(u)->FillStroke(evenOdd); };
    cb.pfnStrokeRGB = [](void* u, double r, double g, double b) { PdfImporter(u)->SetStrokeRGB(r, g, b); };
    cb.pfnFillRGB = [](void* u, double r, double g, double b) { PdfImporter(u)->SetFillRGB(r, g, b); };
    cb.pfnConcatMatrix = [](void* u, double a, double b, double c, double d, double e, double f) {
        PdfImporter(u)->ConcatMatrix(a, b, c, d, e, f);
    };
    cb.pfnGetMatrix = [](void* u, double* m) {
        const double* c = PdfImporter(u)->GetGfxState()->m_Matrix;
        const double r[6] = {c[0], c[1], c[3], c[4], c[6], c[7]};
        std::copy(r, r + 6, m);
    };
    cb.pfnSetMatrix = [](void* u, const double* m) {
        double* c = PdfImporter(u)->GetGfxState()->m_Matrix;
        const double r[9] = {m[0], m[1], 0, m[2], m[3], 0, m[4], m[5], 1};
        std::copy(r, r + 9, c);
    };
    cb.pfnSaveState = [](void* u) { PdfImporter(u)->SaveGfxState(); };
    cb.pfnRestoreState = [](void* u) { PdfImporter(u)->PopGfxState(); };
    cb.pfnShading = [](void* u, const CQV_PDFParser_Gradient& g) { PdfImporter(u)->ShadingFill(g); };
    cb.pfnFillPattern = [](void* u, std::shared_ptr<CQV_PDFParser_Pattern> p) {
        PdfImporter(u)->SetFillPattern(std::move(p));
    };
    cb.pfnImage = [](void* u, const CQV_Image& image) { PdfImporter(u)->DrawImage(image); };

    m_vGfxStates.clear();
    m_vGfxStates.push_back(std::make_unique<GFX_STATE>());
    m_pGfxState = m_vGfxStates.back().get();
    auto* pRoot = new CQV_MivoObjectGroup;
    m_pContainer = pRoot;
    m_pShape = nullptr;

    m_pContext = &context;
    if (m_bCancel.load(std::memory_order_relaxed))
        context.RequestCancel();
    context.SetOutsideCancelFlag(GetCancelFlag());
    const bool bParsed = parse(context);
    m_pContext = nullptr;
    m_nTextRunsLeftOut = context.m_nTextRunsSkipped;
    m_nPicturesLeftOut = context.m_nPicturesSkipped;
    ReportOmission(QV_ImportOmission::kTextRuns, m_nTextRunsLeftOut);
    ReportOmission(QV_ImportOmission::kPictures, m_nPicturesLeftOut);
    // A path left unpainted at the end stays, as a shape with default attributes.
    if (m_pShape) {
        if (bParsed)
            AppendToContainer(m_pShape);
        else
            delete m_pShape;
    }
    m_pContainer = nullptr;
    m_pShape = nullptr;
    if (!bParsed) {
        // A stopped read is no fault of the file.
        if (!IsCancelled() && !m_bCancel.load(std::memory_order_relaxed))
            ReportFailure(context.m_bCannotOpen ? QV_ImportFailure::kCannotOpen : QV_ImportFailure::kDamaged);
        delete pRoot;
        return nullptr;
    }

    // What shows decides the place: pattern cells and shapes past their clip do not.
    CQV_Rect<double> drawn;
    PdfRefreshVisitor refresh;
    const bool bDrawn = Mivo_DrawnTreeBounds(pRoot, drawn, refresh);
    double fLeft = 0, fRight = 0, fTop = 0, fBottom = 0;
    pRoot->GetExtents(&fLeft, &fRight, &fTop, &fBottom);
    if (bDrawn)
        fLeft = drawn.left, fBottom = drawn.bottom;
    // Points per inch to document units per inch.
    const double scale = Mivo_UnitsPerInch / qv_measure_unit::kPointsPerInch;
    double identity[9];
    Mivo_MatrixIdentity(identity);
    PdfPlaceObject(pRoot, scale, fLeft * scale, fBottom * scale, identity, 0);
    FinishTree(pRoot);
    PlacePendingTiles(pRoot, scale, fLeft * scale, fBottom * scale);
    return pRoot;
}

void CQV_MivoObjectImporterPdf::FinishTree(CQV_MivoObject* pRoot)
{
    double rl = 0, rr = 0, rt = 0, rb = 0;
    pRoot->GetExtents(&rl, &rr, &rt, &rb);
    for (CQV_MivoObject* pChild : std::vector<CQV_MivoObject*>(pRoot->m_Children)) {
        if (pChild->m_Clip != 1)
            continue;
        CQV_MivoObject* pFolder = PdfClipFolder(pChild);
        if (!pFolder)
            continue;
        double l = 0, r = 0, t = 0, b = 0;
        pFolder->GetExtents(&l, &r, &t, &b);
        // A clip as large as the whole drawing clips nothing.
        if (std::fabs(l - rl) < 1.0 && std::fabs(t - rt) < 1.0 && std::fabs(r - rr) < 1.0 && std::fabs(b - rb) < 1.0) {
            pChild->SetClip(0);
            pChild->RemoveChild(pFolder, true, nullptr);
        }
    }
    for (CQV_MivoObject* pChild : std::vector<CQV_MivoObject*>(pRoot->m_Children)) {
        if (dynamic_cast<CQV_MivoObjectGroup_Base*>(pChild) && pChild->m_Children.empty())
            pRoot->RemoveChild(pChild, true, nullptr);
    }
    pRoot->UpdateBounds();
}

void CQV_MivoObjectImporterPdf::SetPageBox(double x0, double y0, double x1, double y1)
{
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    m_PageBox[0] = x0;
    m_PageBox[1] = y0;
    m_PageBox[2] = x1;
    m_PageBox[3] = y1;
}

void CQV_MivoObjectImporterPdf::Transform(double x, double y, double* outX, double* outY) const
{
    const double* m = m_pGfxState->m_Matrix;
    x *= m_Scale;
    y *= m_Scale;
    *outX = x * m[0] + y * m[3] + m[6];
    *outY = x * m[1] + y * m[4] + m[7];
}

void CQV_MivoObjectImporterPdf::BeginShape()
{
    // The shape joins the tree when it is painted: each change to a shape that
    // is already a child recomputes its group's bounds over all the children,
    // which is quadratic in the number of paths of the page.
    m_pShape = new CQV_MivoObjectShape;
    m_pShape->m_PathList.BeginPath();
}

void CQV_MivoObjectImporterPdf::AppendToContainer(CQV_MivoObject* pShape)
{
    PdfAttachChild(m_pContainer, pShape, false);
}

void CQV_MivoObjectImporterPdf::MoveTo(double x, double y)
{
    if (!m_pShape)
        BeginShape();
    double tx, ty;
    Transform(x, y, &tx, &ty);
    m_pShape->m_PathList.MoveTo(2, tx, ty);
}

void CQV_MivoObjectImporterPdf::LineTo(double x, double y)
{
    if (!m_pShape)
        return;
    double tx, ty;
    Transform(x, y, &tx, &ty);
    m_pShape->m_PathList.LineTo(tx, ty);
}

void CQV_MivoObjectImporterPdf::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    if (!m_pShape)
        return;
    double p[6];
    Transform(x1, y1, &p[0], &p[1]);
    Transform(x2, y2, &p[2], &p[3]);
    Transform(x3, y3, &p[4], &p[5]);
    m_pShape->m_PathList.CurveTo(p[0], p[1], p[2], p[3], p[4], p[5]);
}

void CQV_MivoObjectImporterPdf::AddRect(double x, double y, double w, double h)
{
    if (!m_pShape)
        BeginShape();
    const double* m = m_pGfxState->m_Matrix;
    if (m[1] != 0 || m[3] != 0) {
        // Under a turned or sheared matrix the rectangle is a quadrilateral (two
        // corners made it an upright box).
        MoveTo(x, y);
        LineTo(x + w, y);
        LineTo(x + w, y + h);
        LineTo(x, y + h);
        ClosePath();
        return;
    }
    double x0, y0, x1, y1;
    Transform(x, y, &x0, &y0);
    Transform(x + w, y + h, &x1, &y1);
    m_pShape->m_PathList.AddRect(
        CQV_Rect<double>(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)));
}

void CQV_MivoObjectImporterPdf::ClosePath()
{
    if (m_pShape)
        m_pShape->m_PathList.EndPath(1);
}

void CQV_MivoObjectImporterPdf::EndPath()
{
    if (!m_pShape)
        return;
    m_pShape->m_PathList.EndPath(2);
    // A clip is the area its path fills.
    bool bOverBudget = false;
    if (m_nPendingClipRule >= 0)
        QV_PrepareImportClip(m_pShape->m_PathList, m_nPendingClipRule == 0, &bOverBudget);
    if (bOverBudget)
        ReportOmission(QV_ImportOmission::kFillRulesOverBudget);
    m_nPendingClipRule = -1;
    CQV_MivoObject* pShape = m_pShape;
    m_pShape = nullptr;
    PlaceNewShape(pShape);
}

void CQV_MivoObjectImporterPdf::PlaceNewShape(CQV_MivoObject* pShape)
{
    GFX_STATE* pState = m_pGfxState;
    if (!pState->m_pClipGroup) {
        AppendToContainer(pShape);
        return;
    }
    CQV_MivoObject* pParent = pState->m_pClipFolder ? pState->m_pClipFolder : pState->m_pClipGroup;
    pState->m_pClipFolder = nullptr;
    PdfAttachChild(pParent, pShape, false);
}

void CQV_MivoObjectImporterPdf::PaintShape(bool bFill, bool bStroke, bool bEvenOdd)
{
    if (!m_pShape)
        return;
    const GFX_STATE* pState = m_pGfxState;
    if (bFill && pState->m_nFillKind == 3) {
        // A pattern is the fill of the shape it paints: the shape is painted as with a
        // colour (closed, by its fill rule, stroked when it is) and then takes the
        // pattern, its shading as a gradient or its cell as a tile.
        std::shared_ptr<CQV_PDFParser_Pattern> pPattern = pState->m_pPattern;
        GFX_STATE* pPainting = m_pGfxState;
        const uint32_t nColour = pPainting->m_nFillColor;
        pPainting->m_nFillKind = 1;
        if (pPattern && pPattern->m_pShading)
            pPainting->m_nFillColor = PdfMeanColour(*pPattern->m_pShading);
        m_pLastPainted = nullptr;
        PaintShape(true, bStroke, bEvenOdd);
        pPainting->m_nFillKind = 3;
        pPainting->m_nFillColor = nColour;
        if (m_pLastPainted && pPattern)
            FillWithPattern(m_pLastPainted, *pPattern);
        return;
    }
    // Lengths of user space in points: the matrix's mean scale.
    const double* m = pState->m_Matrix;
    const double unit = std::sqrt(std::fabs(m[0] * m[4] - m[1] * m[3])) * Mivo_UnitsPerInch / qv_measure_unit::kPointsPerInch;
    std::unique_ptr<CQV_MivoObjectShape> outline;
    bool bShapeStroked = bStroke;
    std::unique_ptr<CQV_MivoPathList> asPainted;
    m_pShape->m_PathList.EndPath(2);
    if (pState->m_pClipFolder) {
        asPainted = std::make_unique<CQV_MivoPathList>();
        asPainted->AppendPaths(&m_pShape->m_PathList, 0);
    }
    if (bFill && pState->m_nFillKind == 1) {
        m_pShape->SetFillType(1);
        m_pShape->SetFillColor(CQV_Color(pState->m_nFillColor));
        if (pState->m_fFillAlpha < 1.0)
            m_pShape->SetFillAlpha(pState->m_fFillAlpha);
        QV_IMPORT_FILL fill =
            QV_PrepareImportFill(m_pShape->m_PathList, !bEvenOdd, bStroke && pState->m_nStrokeKind == 1);
        if (fill.overBudget)
            ReportOmission(QV_ImportOmission::kFillRulesOverBudget);
        if (!fill.outlines.empty()) {
            // The contours the fill leaves out stay, unfilled (and stroked when the path is).
            outline = std::make_unique<CQV_MivoObjectShape>();
            for (auto& sub : fill.outlines)
                outline->m_PathList.AddSubPath(sub.release());
            outline->SetFillType(0);
        }
        bShapeStroked = bStroke && !fill.strokeMoved;
    } else {
        m_pShape->SetFillType(0);
    }
    for (CQV_MivoObject* pTarget : {static_cast<CQV_MivoObject*>(m_pShape), static_cast<CQV_MivoObject*>(outline.get())}) {
        if (!pTarget)
            continue;
        if ((pTarget == m_pShape ? bShapeStroked : bStroke) && pState->m_nStrokeKind == 1) {
            pTarget->SetStrokeType(1);
            pTarget->SetStrokeColor(CQV_Color(pState->m_nStrokeColor));
            if (pState->m_fStrokeAlpha < 1.0)
                pTarget->SetStrokeAlpha(pState->m_fStrokeAlpha);
            // A width of 0 is the thinnest line the device draws.
            pTarget->SetStrokeWidth(std::max(pState->m_fLineWidth * unit, 0.0));
            pTarget->SetStrokeCap(pState->m_nLineCap);
            pTarget->SetStrokeJoin(pState->m_nLineJoin);
            if (!pState->m_vDashes.empty()) {
                std::vector<double> lengths;
                for (double l : pState->m_vDashes)
                    lengths.push_back(std::max(l * unit, 0.1));
                if (lengths.size() % 2)
                    lengths.insert(lengths.end(), lengths.begin(), lengths.end());
                if (CQV_MivoStroke* pStyle = QV_FindOrAddImportStroke(lengths, pState->m_fDashPhase * unit))
                    pTarget->SetLineStyle(pStyle, true);
            }
        } else {
            pTarget->SetStrokeType(0);
        }
    }
    m_pShape->m_PathList.EndPath(2);
    CQV_MivoObject* pShape = m_pShape;
    m_pShape = nullptr;
    if (CQV_MivoObject* pFolder = m_pGfxState->m_pClipFolder) {
        // "W f" and the like paint the path and clip by it: the clip takes an
        // unpainted copy and the painted path stays a shape (it was only the clip).
        auto* pClipOutline = new CQV_MivoObjectShape;
        pClipOutline->m_PathList.AppendPaths(asPainted ? asPainted.get() : &pShape->m_PathList, 0);
        bool bClipOverBudget = false;
        QV_PrepareImportClip(pClipOutline->m_PathList, m_nPendingClipRule == 0, &bClipOverBudget);
        if (bClipOverBudget)
            ReportOmission(QV_ImportOmission::kFillRulesOverBudget);
        pClipOutline->SetFillType(1);
        pClipOutline->SetFillColor(CQV_Color(0xFFFFFFFFu));
        pClipOutline->SetStrokeType(0);
        PdfAttachChild(pFolder, pClipOutline, false);
        m_pGfxState->m_pClipFolder = nullptr;
    }
    m_nPendingClipRule = -1;
    m_pLastPainted = pShape;
    PlaceNewShape(pShape);
    if (outline)
        PlaceNewShape(outline.release());
}

void CQV_MivoObjectImporterPdf::Stroke()
{
    PaintShape(false, true, false);
}

void CQV_MivoObjectImporterPdf::Fill(int evenOdd)
{
    PaintShape(true, false, evenOdd != 0);
}

void CQV_MivoObjectImporterPdf::FillStroke(int evenOdd)
{
    PaintShape(true, true, evenOdd != 0);
}

void CQV_MivoObjectImporterPdf::SetLineWidth(double width)
{
    if (std::isfinite(width))
        m_pGfxState->m_fLineWidth = std::fabs(width);
}

void CQV_MivoObjectImporterPdf::SetLineCap(int cap)
{
    if (cap >= 0 && cap <= 2)
        m_pGfxState->m_nLineCap = cap;
}

void CQV_MivoObjectImporterPdf::SetLineJoin(int join)
{
    if (join >= 0 && join <= 2)
        m_pGfxState->m_nLineJoin = join;
}

void CQV_MivoObjectImporterPdf::SetDash(const double* pLengths, int nCount, double fPhase)
{
    std::vector<double>& dashes = m_pGfxState->m_vDashes;
    dashes.clear();
    m_pGfxState->m_fDashPhase = std::isfinite(fPhase) ? fPhase : 0.0;
    double total = 0;
    for (int i = 0; i < nCount && i < 32; ++i) {
        if (!std::isfinite(pLengths[i]) || pLengths[i] < 0)
            return;
        dashes.push_back(pLengths[i]);
        total += pLengths[i];
    }
    // All zero lengths draw a solid line.
    if (!(total > 0))
        dashes.clear();
}

void CQV_MivoObjectImporterPdf::Clip(bool bEvenOdd)
{
    m_nPendingClipRule = bEvenOdd ? 1 : 0;
    auto* pGroup = new CQV_MivoObjectGroup;
    pGroup->SetName(CQV_String("<clipped>"));
    auto* pFolder = new CQV_MivoObjectGroupFolder;
    pFolder->SetName(CQV_String("<ClipMask>"));
    if (m_pShape) {
        m_pShape->SetFillType(1);
        m_pShape->SetFillColor(CQV_Color(0xFFFFFFFFu));
        m_pShape->SetStrokeType(0);
    }
    PdfAttachChild(pGroup, pFolder, false);
    pGroup->SetClip(1);
    GFX_STATE* pState = m_pGfxState;
    if (pState->m_pClipGroup)
        PdfAttachChild(pState->m_pClipGroup, pGroup, true);
    else
        PdfAttachChild(m_pContainer, pGroup, false);
    pState->m_pClipGroup = pGroup;
    pState->m_pClipFolder = pFolder;
}

void CQV_MivoObjectImporterPdf::SetStrokeRGB(double r, double g, double b)
{
    m_pGfxState->m_nStrokeColor = QV_PackImportRgb(r, g, b);
    m_pGfxState->m_nStrokeKind = 1;
}

void CQV_MivoObjectImporterPdf::SetFillRGB(double r, double g, double b)
{
    m_pGfxState->m_nFillColor = QV_PackImportRgb(r, g, b);
    m_pGfxState->m_nFillKind = 1;
}

void CQV_MivoObjectImporterPdf::ConcatMatrix(double a, double b, double c, double d, double e, double f)
{
    const double* m = m_pGfxState->m_Matrix;
    const double r[9] = {
        a * m[0] + b * m[3],        a * m[1] + b * m[4],        0, c * m[0] + d * m[3], c * m[1] + d * m[4], 0,
        e * m[0] + f * m[3] + m[6], e * m[1] + f * m[4] + m[7], 1,
    };
    std::copy(r, r + 9, m_pGfxState->m_Matrix);
}

void CQV_MivoObjectImporterPdf::SaveGfxState()
{
    m_vGfxStates.push_back(std::make_unique<GFX_STATE>(*m_pGfxState));
    m_pGfxState = m_vGfxStates.back().get();
}

void CQV_MivoObjectImporterPdf::PopGfxState()
{
    // An unmatched restore keeps the bottom state, so later operators still have one.
    if (m_vGfxStates.size() <= 1)
        return;
    m_vGfxStates.pop_back();
    m_pGfxState = m_vGfxStates.back().get();
}

void CQV_MivoObjectImporterPdf::DrawImage(const CQV_Image& image)
{
    if (!m_pContainer || image.GetWidth() == 0 || image.GetHeight() == 0)
        return;
    CQV_Image copy;
    if (!copy.Create(image.GetWidth(), image.GetHeight(), image.GetBitsPerPixel(), image.GetPixels(), true))
        return;
    auto* pObject = new CQV_MivoObjectImage;
    if (!pObject->SetImage(copy, 1)) {
        delete pObject;
        return;
    }
    // Pixel rows run top down; PDF maps the picture onto the unit square with its
    // top row at y = 1, then through the current matrix.
    const double w = static_cast<double>(image.GetWidth());
    const double h = static_cast<double>(image.GetHeight());
    const double* c = m_pGfxState->m_Matrix;
    const double m[9] = {c[0] / w, c[1] / w, 0, -c[3] / h, -c[4] / h, 0, c[3] + c[6], c[4] + c[7], 1};
    pObject->ApplyMatrix(m, kMivoXfStore);
    // Within the clips in force, as a shape is: only the clipped part shows.
    if (m_pGfxState->m_pClipGroup && !m_pGfxState->m_pClipFolder)
        PlaceNewShape(pObject);
    else
        PdfAttachChild(m_pContainer, pObject, false);
}

void CQV_MivoObjectImporterPdf::ShadingFill(const CQV_PDFParser_Gradient& gradient)
{
    // A shading outside every clipping path would paint the whole page: skipped.
    GFX_STATE* pState = m_pGfxState;
    if (!pState || !pState->m_pClipGroup)
        return;
    CQV_MivoObject* pClip = pState->m_pClipGroup;
    RefreshTree(pClip);
    double l = 0, r = 0, t = 0, b = 0;
    pClip->GetExtents(&l, &r, &t, &b);
    const double box[4] = {l, t, r, b};
    CQV_MivoGradient g;
    PdfGradientOf(gradient, pState->m_Matrix, g, box);

    // The shading paints the clip's own area: the clip outline, filled with it (a
    // rectangle around the clip was an extra shape of its own).
    auto* pShape = new CQV_MivoObjectShape;
    if (CQV_MivoObject* pMask = PdfClipFolder(pClip)) {
        std::vector<CQV_MivoObject*> pending{pMask};
        while (!pending.empty()) {
            CQV_MivoObject* o = pending.back();
            pending.pop_back();
            for (CQV_MivoObject* c : o->m_Children)
                pending.push_back(c);
            pShape->m_PathList.AppendPaths(&o->m_PathList, 0);
        }
    }
    if (pShape->m_PathList.GetSubPathCount() == 0)
        pShape->m_PathList.AddRect(CQV_Rect<double>(l, t, r, b));
    pShape->SetStrokeType(0);
    pShape->SetGradient(&g, nullptr);
    pShape->SetFillType(3);
    if (CQV_MivoObject* pMask = PdfClipFolder(pClip)) {
        pMask->SetFillType(1);
        pMask->SetFillColor(CQV_Color(0xFFFFFFFFu));
        pMask->SetStrokeType(0);
    }
    PromoteClipMasks(pClip);
    PdfAttachChild(pClip, pShape, true);
}

void CQV_MivoObjectImporterPdf::PromoteClipMasks(CQV_MivoObject* pClipGroup)
{
    // The clip and every clip around it become clip masks.
    for (CQV_MivoObject* p = pClipGroup; p && p->m_Clip != 0; p = p->m_pParent)
        p->SetClip(2);
}

void CQV_MivoObjectImporterPdf::SetFillPattern(std::shared_ptr<CQV_PDFParser_Pattern> pattern)
{
    m_pGfxState->m_pPattern = std::move(pattern);
    m_pGfxState->m_nFillKind = 3;
}

void CQV_MivoObjectImporterPdf::FillWithPattern(CQV_MivoObject* pShape, CQV_PDFParser_Pattern& pattern)
{
    if (pattern.m_pShading) {
        double m[9];
        PdfMatrix9(pattern.m_PageMatrix, m);
        CQV_MivoGradient g;
        PdfGradientOf(*pattern.m_pShading, m, g);
        pShape->SetGradient(&g, nullptr);
        pShape->SetFillType(3);
        return;
    }
    // The cell, painted once into a group of its own in a state of its own (a cell
    // that fills with the pattern again must not reach here without end); the shape
    // takes it as its tile when the page is placed.
    auto pCell = std::make_unique<CQV_MivoObjectGroup>();
    CQV_MivoObject* pContainer = m_pContainer;
    CQV_MivoObject* pShapeAside = m_pShape;
    m_pShape = nullptr;
    SaveGfxState();
    m_pGfxState->m_pClipGroup = nullptr;
    m_pGfxState->m_pClipFolder = nullptr;
    m_pGfxState->m_nFillKind = 1;
    m_pGfxState->m_nFillColor = 0xFF000000u;
    if (pattern.IsUncoloured()) {
        // An uncoloured cell paints, fills and strokes alike, in the pattern's colour.
        m_pGfxState->m_nFillColor = m_pGfxState->m_nStrokeColor = pattern.m_nUncolouredColour;
        m_pGfxState->m_nStrokeKind = 1;
    }
    m_pGfxState->m_pPattern.reset();
    m_pContainer = pCell.get();
    const int nRule = m_nPendingClipRule;
    m_nPendingClipRule = -1;
    const bool bPainted = pattern.PaintCell();
    m_nPendingClipRule = nRule;
    m_pContainer = pContainer;
    PopGfxState();
    delete m_pShape;
    m_pShape = pShapeAside;
    if (!bPainted || pCell->m_Children.empty())
        return;
    PENDING_TILE tile;
    tile.pShape = pShape;
    tile.pCell = std::move(pCell);
    std::copy(pattern.m_PageMatrix, pattern.m_PageMatrix + 6, tile.matrix);
    tile.box[0] = std::fmin(pattern.m_BBox[0], pattern.m_BBox[2]);
    tile.box[1] = std::fmin(pattern.m_BBox[1], pattern.m_BBox[3]);
    tile.box[2] = pattern.m_fXStep;
    tile.box[3] = pattern.m_fYStep;
    m_PendingTiles.push_back(std::move(tile));
}

void CQV_MivoObjectImporterPdf::PlacePendingTiles(CQV_MivoObject* pRoot, double scale, double fLeft, double fBottom)
{
    std::vector<PENDING_TILE> tiles = std::move(m_PendingTiles);
    m_PendingTiles.clear();
    if (tiles.empty())
        return;
    // Only shapes still in the tree take their tiles.
    std::unordered_set<const CQV_MivoObject*> present;
    std::vector<CQV_MivoObject*> pending{pRoot};
    while (!pending.empty()) {
        CQV_MivoObject* o = pending.back();
        pending.pop_back();
        present.insert(o);
        for (CQV_MivoObject* c : o->m_Children)
            pending.push_back(c);
    }
    for (PENDING_TILE& tile : tiles) {
        auto* pShape = dynamic_cast<CQV_MivoObjectShape*>(tile.pShape);
        if (!pShape || !present.count(pShape))
            continue;
        // Pattern space -> page -> document units (points scaled, y turned downward).
        const double* p = tile.matrix;
        auto toDocument = [&](double u, double v, double& x, double& y) {
            x = (p[0] * u + p[2] * v + p[4]) * scale - fLeft;
            y = fBottom - (p[1] * u + p[3] * v + p[5]) * scale;
        };
        const double u0 = tile.box[0], v0 = tile.box[1];
        double ox, oy, ax, ay, bx, by;
        toDocument(u0, v0, ox, oy);
        toDocument(u0 + tile.box[2], v0, ax, ay);
        toDocument(u0, v0 + tile.box[3], bx, by);
        ax -= ox, ay -= oy, bx -= ox, by -= oy;
        QV_IMPORT_TILE placed;
        placed.width = std::hypot(ax, ay);
        if (!(placed.width > 0))
            continue;
        placed.angle = std::atan2(ay, ax);
        const double ux = ax / placed.width, uy = ay / placed.width, nx = -uy, ny = ux;
        // The tile's corner from which both its sides run forward in the document
        // (the page's y axis turns over), and how far its y side leans.
        if (bx * nx + by * ny < 0)
            ox += bx, oy += by, bx = -bx, by = -by;
        placed.height = bx * nx + by * ny;
        if (!(placed.height > 0))
            continue;
        const double k = (bx * ux + by * uy) / placed.height;
        placed.shear = k;
        placed.originX = ox, placed.originY = oy;
        // Page points -> the tile's own frame, unsheared.
        const double cx = (-fLeft - ox) * ux + (fBottom - oy) * uy;
        const double cn = (-fLeft - ox) * nx + (fBottom - oy) * ny;
        const double m[9] = {scale * (ux - k * nx), scale * nx, 0, -scale * (uy - k * ny), -scale * ny, 0,
                             cx - k * cn,           cn,         1};
        PdfClipFoldersLast(tile.pCell.get());
        tile.pCell->ApplyMatrix(m, kMivoXfStore);
        tile.pCell->RefreshTransform(kMivoXfNoParentBounds);
        // The tile's colour is the fill's plain colour (what exports in one colour
        // paint); a tile that cannot be painted leaves the shape filled with it.
        CQV_Color mean;
        pShape->GetFillColor(mean);
        Mivo_FillShapeWithTile(pShape, tile.pCell.get(), placed, &mean);
        pShape->SetFillColor(mean);
    }
}
