#include "app/files/postscript/CQV_MivoObjectImporterPs.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/operations/CQV_MivoObjectUtilsClipper.h"
#include "app/files/postscript/CQV_PostscriptVM.h"
#include "app/files/postscript/CQV_PostscriptVM_GStateStack.h"
#include "app/files/postscript/CQV_PostscriptVM_Path.h"
#include "app/files/common/QV_ImportColor_p.h"
#include "app/files/common/QV_ImportFillRule_p.h"
#include "app/files/common/QV_ImportStroke_p.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {

CQV_MivoObjectImporterPs* PsImporter(void* pUserData)
{
    return static_cast<CQV_MivoObjectImporterPs*>(pUserData);
}

void PsSetColor(void* pUserData, double r, double g, double b)
{
    PsImporter(pUserData)->SetColor(r, g, b);
}

void PsStrokePath(CQV_PostscriptVM_Path* pPath, void* pUserData)
{
    PsImporter(pUserData)->StrokePath(pPath);
}

void PsFillPath(CQV_PostscriptVM_Path* pPath, void* pUserData)
{
    PsImporter(pUserData)->FillPath(pPath);
}

// Moves x to start at 0 and mirrors y about the middle of the drawing's extent.
void PlaceShape(CQV_MivoObject* pObject, double fLeft, double fTop, double fBottom)
{
    for (CQV_MivoSubPath* pSubPath : pObject->m_PathList.SubPaths()) {
        for (CQV_MivoPoint* pPoint : pSubPath->m_Points) {
            pPoint->x -= fLeft;
            pPoint->y = fTop + fBottom - pPoint->y;
        }
    }
    // Transforms map from the saved positions: the moved ones become the saved.
    pObject->m_PathList.SavePositions();
    pObject->m_PathList.RecomputeBounds();
    // The object's own bounds only: the group's are brought up to date once, after
    // every shape has moved.
    pObject->m_NodeBounds = pObject->m_PathList.m_ControlBounds;
    pObject->m_Bounds = pObject->m_PathList.m_CurveBounds;
    for (CQV_MivoObject* pChild : pObject->m_Children)
        PlaceShape(pChild, fLeft, fTop, fBottom);
}

} // namespace

void CQV_MivoObjectImporterPs::SetColor(double red, double green, double blue)
{
    m_nColor = QV_PackImportRgb(red, green, blue);
}

void CQV_MivoObjectImporterPs::AppendPath(const CQV_PostscriptVM_Path& path, CQV_MivoPathList& list) const
{
    list.BeginPath();
    for (const auto& pSubPath : path.m_SubPaths) {
        const auto& points = pSubPath->m_Points;
        if (points.empty())
            continue;
        list.MoveTo(2, points[0].x * m_Scale, points[0].y * m_Scale);
        for (size_t i = 1; i < points.size();) {
            if (points[i].m_IsControl) {
                // A curve needs both control points and its end; a cut-short one
                // ends the sub-path.
                if (points.size() - i < 3)
                    break;
                list.CurveTo(points[i].x * m_Scale, points[i].y * m_Scale, points[i + 1].x * m_Scale,
                             points[i + 1].y * m_Scale, points[i + 2].x * m_Scale, points[i + 2].y * m_Scale);
                i += 3;
            } else {
                list.LineTo(points[i].x * m_Scale, points[i].y * m_Scale);
                ++i;
            }
        }
        list.EndPath(2);
    }
}

bool CQV_MivoObjectImporterPs::BuildShape(CQV_PostscriptVM_Path* pPath, bool bFill)
{
    if (!pPath || pPath->m_SubPaths.empty() || !m_pGroup) {
        m_pShape = nullptr;
        return false;
    }
    const int64_t nCompound = pPath->m_CompoundCount;
    bool bNewShape = true;
    if (nCompound > 1 && m_pCompoundShape) {
        m_pShape = m_pCompoundShape;
        bNewShape = false;
    } else {
        if (nCompound <= 1)
            m_pCompoundShape = nullptr;
        m_pShape = new CQV_MivoObjectShape;
        if (nCompound == 1)
            m_pCompoundShape = m_pShape;
    }
    CQV_MivoPathList& list = m_pShape->m_PathList;
    AppendPath(*pPath, list);
    // A fill closes every outline it paints, written back to its start or not; a
    // compound path is filled as one, so its rule waits for its last member.
    CQV_MivoObjectShape* pOutline = nullptr;
    if (bFill) {
        const bool bNonZero = m_pVM && !m_pVM->m_bEvenOddFill && nCompound == 0;
        QV_IMPORT_FILL fill = QV_PrepareImportFill(list, bNonZero, false);
        if (fill.overBudget)
            ReportOmission(QV_ImportOmission::kFillRulesOverBudget);
        if (!fill.outlines.empty()) {
            pOutline = new CQV_MivoObjectShape;
            for (auto& pSub : fill.outlines)
                pOutline->m_PathList.AddSubPath(pSub.release());
            pOutline->SetFillType(0);
            pOutline->SetStrokeType(0);
        }
        if (bNewShape && list.GetSubPathCount() == 0) {
            // Moves alone: nothing painted.
            if (m_pCompoundShape == m_pShape)
                m_pCompoundShape = nullptr;
            delete m_pShape;
            m_pShape = nullptr;
            pPath->Clear();
            if (pPath->m_CompoundCount > 0)
                ++pPath->m_CompoundCount;
            return false;
        }
    }
    if (bNewShape) {
        m_pShape->SetFillType(0);
        m_pShape->SetStrokeType(0);
        // A further compound member without its compound shape would otherwise
        // reach no group: it is kept as a shape of its own.
        // During an import the shapes join the group together at the end; a
        // path handed in outside an import joins the group at once.
        if (m_pVM)
            m_Built.push_back(m_pShape);
        else
            m_pGroup->AddChild(m_pShape);
    }
    if (pOutline) {
        if (m_pVM)
            m_Built.push_back(pOutline);
        else
            m_pGroup->AddChild(pOutline);
    }
    pPath->Clear();
    if (pPath->m_CompoundCount > 0)
        ++pPath->m_CompoundCount;
    return true;
}

void CQV_MivoObjectImporterPs::StrokePath(CQV_PostscriptVM_Path* pPath)
{
    const size_t nBuilt = m_Built.size();
    const bool bCompound = pPath && pPath->m_CompoundCount > 0;
    if (BuildShape(pPath, false) && m_pShape) {
        m_pShape->SetStrokeType(1);
        m_pShape->SetStrokeColor(CQV_Color(m_nColor));
        if (m_pVM)
            ApplyLineParameters(m_pVM->m_GStateStack.Current(), m_pShape);
        if (m_pVM && !bCompound)
            ApplyClips(m_pVM->m_GStateStack.Current(), nBuilt);
    }
}

const CQV_MivoObjectShape* CQV_MivoObjectImporterPs::ClipShape(const QV_PSVM_CLIP& clip, bool* pRect)
{
    auto found = m_ClipShapes.find(clip.pPath);
    if (found == m_ClipShapes.end()) {
        // A run that makes clip after clip keeps only the recent ones.
        if (m_ClipShapes.size() >= 256)
            m_ClipShapes.clear();
        auto pShape = std::make_unique<CQV_MivoObjectShape>();
        AppendPath(*clip.pPath, pShape->m_PathList);
        // A clip is the area its path fills, by its rule.
        bool bOverBudget = false;
        QV_PrepareImportClip(pShape->m_PathList, !clip.bEvenOdd, &bOverBudget);
        if (bOverBudget)
            ReportOmission(QV_ImportOmission::kFillRulesOverBudget);
        pShape->m_PathList.RecomputeBounds();
        // One axis-aligned rectangle: what lies inside its box needs no clipping.
        bool bRect = pShape->m_PathList.GetSubPathCount() == 1;
        if (bRect) {
            const CQV_Rect<double>& box = pShape->m_PathList.m_CurveBounds;
            const double fSlack = 1e-6 * std::max(1.0, std::max(std::fabs(box.right), std::fabs(box.bottom)));
            for (const CQV_MivoPoint* p : pShape->m_PathList.GetSubPath(0)->m_Points) {
                const bool bOnEdge = std::fabs(p->x - box.left) < fSlack || std::fabs(p->x - box.right) < fSlack;
                const bool bOnSide = std::fabs(p->y - box.top) < fSlack || std::fabs(p->y - box.bottom) < fSlack;
                bRect = bRect && !p->IsControlPoint() && bOnEdge && bOnSide;
            }
        }
        found = m_ClipShapes.emplace(clip.pPath, ClipEntry{std::move(pShape), bRect}).first;
    }
    *pRect = found->second.bRect;
    return found->second.pShape.get();
}

void CQV_MivoObjectImporterPs::ApplyClips(const CQV_PostscriptVM_Object_GState& gs, size_t nFirst)
{
    if (gs.m_Clips.empty())
        return;
    for (size_t i = nFirst; i < m_Built.size();) {
        CQV_MivoObject* pShape = m_Built[i];
        CQV_MivoObject* pShown = pShape;
        for (const QV_PSVM_CLIP& clip : gs.m_Clips) {
            if (!pShown)
                break;
            bool bRect = false;
            const CQV_MivoObjectShape* pClip = ClipShape(clip, &bRect);
            pShown->m_PathList.RecomputeBounds();
            const CQV_Rect<double>& a = pShown->m_PathList.m_CurveBounds;
            const CQV_Rect<double>& c = pClip->m_PathList.m_CurveBounds;
            if (pClip->m_PathList.GetSubPathCount() == 0 || a.left > c.right || a.right < c.left || a.top > c.bottom ||
                a.bottom < c.top) {
                // Nothing of it shows.
                if (pShown != pShape)
                    delete pShown;
                pShown = nullptr;
                break;
            }
            if (bRect && a.left >= c.left && a.right <= c.right && a.top >= c.top && a.bottom <= c.bottom)
                continue;
            // A stroke is clipped as lines, closed outlines too: what shows of them is
            // their visible stretches, not an area bounded by the clip.
            std::unique_ptr<CQV_MivoObjectShape> pLines;
            CQV_MivoObject* pOperand = pShown;
            int32_t nFill = 0;
            pShown->GetFillType(nFill);
            if (nFill == 0) {
                pLines = std::make_unique<CQV_MivoObjectShape>();
                pLines->m_PathList.AppendPaths(&pShown->m_PathList, 0);
                for (CQV_MivoSubPath* pSub : pLines->m_PathList.SubPaths())
                    pSub->m_Closed = false;
                pOperand = pLines.get();
            }
            CQV_MivoObjectShape* pCut =
                QV_ClipperBoolean(const_cast<CQV_MivoObjectShape*>(pClip), pOperand, kQvClipIntersection, false);
            // A clip the path engine refuses leaves the shape as painted.
            if (!pCut)
                continue;
            if (pCut->m_PathList.GetSubPathCount() == 0) {
                delete pCut;
                pCut = nullptr;
            } else {
                pShown->CopyAttributesTo(pCut, 3);
            }
            if (pShown != pShape)
                delete pShown;
            pShown = pCut;
        }
        if (pShown == pShape) {
            ++i;
            continue;
        }
        // The shape is replaced by what shows of it, or goes.
        if (m_pCompoundShape == pShape)
            m_pCompoundShape = nullptr;
        if (m_pShape == pShape)
            m_pShape = pShown;
        delete pShape;
        if (pShown) {
            m_Built[i] = pShown;
            ++i;
        } else {
            m_Built.erase(m_Built.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void CQV_MivoObjectImporterPs::ApplyLineParameters(const CQV_PostscriptVM_Object_GState& gs, CQV_MivoObject* pShape)
{
    // Lengths of user space in device points: the matrix's mean scale (the path
    // reached us in device space).
    const auto& m = gs.m_CTM.m;
    const double fUnit = std::sqrt(std::fabs(m[0][0] * m[1][1] - m[0][1] * m[1][0])) * m_Scale;
    if (!std::isfinite(fUnit))
        return;
    // A width of 0 is the thinnest line the device draws.
    const double fWidth = std::fabs(gs.m_LineWidth) * fUnit;
    pShape->SetStrokeWidth(std::isfinite(fWidth) ? fWidth : 0.0);
    pShape->SetStrokeCap(static_cast<int32_t>(std::clamp<int64_t>(gs.m_LineCap, 0, 2)));
    pShape->SetStrokeJoin(static_cast<int32_t>(std::clamp<int64_t>(gs.m_LineJoin, 0, 2)));
    if (gs.m_Dash.empty())
        return;
    std::vector<double> lengths;
    for (double l : gs.m_Dash)
        lengths.push_back(std::max(l * fUnit, 0.1));
    // An odd count repeats with on and off swapped.
    if (lengths.size() % 2)
        lengths.insert(lengths.end(), lengths.begin(), lengths.end());
    const double fPhase = gs.m_DashOffset * fUnit;
    if (CQV_MivoStroke* pStyle = QV_FindOrAddImportStroke(lengths, std::isfinite(fPhase) ? fPhase : 0.0))
        pShape->SetLineStyle(pStyle, true);
}

void CQV_MivoObjectImporterPs::FillPath(CQV_PostscriptVM_Path* pPath)
{
    const size_t nBuilt = m_Built.size();
    const bool bCompound = pPath && pPath->m_CompoundCount > 0;
    if (BuildShape(pPath, true) && m_pShape) {
        m_pShape->SetFillType(1);
        m_pShape->SetFillColor(CQV_Color(m_nColor));
        if (m_pVM && !bCompound)
            ApplyClips(m_pVM->m_GStateStack.Current(), nBuilt);
    }
}

void CQV_MivoObjectImporterPs::AttachBuiltShapes(CQV_MivoObject* pGroup)
{
    // Shapes are built apart from the group and joined to it in one step: adding
    // children one by one recomputes the group's bounds over all of them each
    // time, which is quadratic in the number of painted paths.
    pGroup->m_Children.reserve(pGroup->m_Children.size() + m_Built.size());
    for (CQV_MivoObject* pShape : m_Built) {
        pShape->SetLayerColor(pGroup->m_LayerColor);
        pShape->SetParent(pGroup);
        pGroup->m_Children.push_back(pShape);
    }
    m_Built.clear();
    pGroup->UpdateBounds();
    pGroup->Invalidate();
}

CQV_MivoObject* CQV_MivoObjectImporterPs::ImportFile(const CQV_Path& path, uint64_t flags)
{
    const QV_ImportStrokeScope strokes;
    m_Scale = Mivo_UnitsPerInch / qv_measure_unit::kPointsPerInch;
    m_Flags = flags;
    m_nColor = 0;

    auto vm = std::make_unique<CQV_PostscriptVM>();
    m_pVM = vm.get();
    vm->m_pUserData = this;
    vm->m_pfnSetColor = &PsSetColor;
    vm->m_pfnStrokePath = &PsStrokePath;
    vm->m_pfnFillPath = &PsFillPath;
    vm->SetCancelFlag(&m_bCancel);
    vm->SetOutsideCancelFlag(GetCancelFlag());

    m_pShape = nullptr;
    m_pCompoundShape = nullptr;
    auto* pGroup = new CQV_MivoObjectGroup;
    m_Groups.push_back(pGroup);
    m_pGroup = pGroup;

    m_Built.clear();
    m_nStopCode = 0;
    m_nPicturesLeftOut = m_nTextsLeftOut = m_nPatternsLeftOut = m_nGradientsLeftOut = 0;
    vm->SetLimits(m_Limits);
    const bool bRan = vm->RunFile(path.GetPathString());
    if (vm->IsAborted())
        m_nStopCode = vm->m_nError;
    m_nPicturesLeftOut = vm->m_nPicturesLeftOut;
    m_nTextsLeftOut = vm->m_nTextsLeftOut;
    m_nPatternsLeftOut = vm->m_nPatternsLeftOut;
    m_nGradientsLeftOut = vm->m_nGradientsLeftOut;
    vm.reset();
    m_ClipShapes.clear();
    m_pVM = nullptr;
    m_pShape = nullptr;
    m_pCompoundShape = nullptr;
    m_pGroup = nullptr;
    AttachBuiltShapes(pGroup);
    ReportOmission(QV_ImportOmission::kPictures, m_nPicturesLeftOut);
    ReportOmission(QV_ImportOmission::kTextRuns, m_nTextsLeftOut);
    ReportOmission(QV_ImportOmission::kPatterns, m_nPatternsLeftOut);
    ReportOmission(QV_ImportOmission::kGradients, m_nGradientsLeftOut);
    if (WasStoppedByLimit())
        ReportFailure(m_nStopCode == QV_PSVM_ERROR_TIMEOUT ? QV_ImportFailure::kTooLong : QV_ImportFailure::kTooLarge);
    // A program that a limit stopped is reported, not taken for a whole drawing.
    if ((!bRan && pGroup->m_Children.empty()) || WasStoppedByLimit()) {
        m_Groups.erase(std::remove(m_Groups.begin(), m_Groups.end(), pGroup), m_Groups.end());
        delete pGroup;
        return nullptr;
    }
    // The shapes were built where they stand and the group measured once when
    // they joined it: its bounds are current, and placing moves the points
    // themselves. Applying an identity transform to the group, before and after,
    // only transformed every shape again.
    double fLeft = 0, fRight = 0, fTop = 0, fBottom = 0;
    bool bAny = false;
    for (CQV_MivoObject* pChild : pGroup->m_Children) {
        CQV_MivoPathList& list = pChild->m_PathList;
        if (list.SubPaths().empty())
            continue;
        list.RecomputeBounds();
        const auto& r = list.m_CurveBounds;
        fLeft = bAny ? std::min(fLeft, r.left) : r.left;
        fRight = bAny ? std::max(fRight, r.right) : r.right;
        fTop = bAny ? std::min(fTop, r.top) : r.top;
        fBottom = bAny ? std::max(fBottom, r.bottom) : r.bottom;
        bAny = true;
    }
    if (!pGroup->m_Children.empty()) {
        for (CQV_MivoObject* pChild : pGroup->m_Children)
            PlaceShape(pChild, fLeft, fTop, fBottom);
        pGroup->UpdateBounds();
    }
    return pGroup;
}
