// The Path menu: booleans, reverse, close, join, unjoin, stroke to path and split at
// selected nodes. Each runs in a snapshot undo frame, so an undo restores the page.

#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/geometry/QV_Clipper.h"
#include "app/operations/CQV_MivoObjectUtilsBoolOp.h"
#include "app/operations/CQV_MivoObjectUtilsPathSegmentJoin.h"
#include "app/operations/CQV_MivoObjectUtilsStrokePath.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/effects/CQV_MivoEffectDialogs.h"
#include "app/ui/CQV_MivoWorkspaceEditFrame.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "app/ui/Mivo_SplitPathAtNodes.h"

namespace {

// Undo titles (text ids).
// In operation order: union, intersect, exclude, back from front, front from back.
constexpr unsigned long kPathCmdTitlesBoolean[] = {4017, 4018, 4019, 4020, 4021};
constexpr unsigned long kPathCmdTitleReverse = 4022;
constexpr unsigned long kPathCmdTitleClose = 4023;
constexpr unsigned long kPathCmdTitleSplit = 4024;
constexpr unsigned long kPathCmdTitleStroke = 4023;
constexpr unsigned long kPathCmdTitleJoin = 4086;
constexpr unsigned long kPathCmdTitleDeselect = 4042;

// Split failure texts.
constexpr unsigned long kPathCmdSplitTitle = 10000;
constexpr unsigned long kPathCmdSplitTooFew = 3130;
constexpr unsigned long kPathCmdSplitFailed = 3129;
// Combining shapes that the clipper refused for their size.
constexpr unsigned long kCombineTitleText = 24314;
constexpr unsigned long kCombineRefusedText = 24315;

void PathCmdEndToolEditing(CQV_MivoWorkspaceUI& workspace)
{
    if (CQV_MivoControlMatUI* mat = workspace.GetMatControl())
        mat->EndEditing();
}

// The leaves of the selection that carry a path of their own (groups answer for
// their members).
std::vector<CQV_MivoObject*> PathCmdSelectedLeaves(CQV_MivoSelection& selection)
{
    std::vector<CQV_MivoObject*> leaves;
    for (CQV_MivoObject* o : selection.m_Objects) {
        if (o->m_Children.empty())
            leaves.push_back(o);
        else
            o->CollectLeaves(leaves, 0);
    }
    return leaves;
}

} // namespace

void CQV_MivoWorkspaceUI::RunBooleanOnSelection(int operation)
{
    PathCmdEndToolEditing(*this);
    CQV_MivoObject* result = nullptr;
    QV_ClipperResetRefusal();
    const bool recorded = ObjCmdSnapshotFrame(
        *this, kPathCmdTitlesBoolean[operation >= 0 && operation < 5 ? operation : 0], [&](CQV_MivoPage& page) {
            page.NumberObjects();
            CQV_MivoObjectUtilsBoolOp op;
            op.AddObjects(page.m_Selection.m_Objects, 0);
            page.ClearSelection();
            const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
            const unsigned flags = CQV_MivoObjectUtilsBoolOp::kReplace |
                                   (settings.m_bAutoSimplify ? CQV_MivoObjectUtilsBoolOp::kRefit : 0u);
            const double tolerance = static_cast<double>(settings.m_nAutoSimplifyThresh) / 100.0;
            switch (operation) {
            case kPathBoolUnion: result = op.Union(flags, tolerance); break;
            case kPathBoolIntersect: result = op.Intersection(flags, tolerance); break;
            case kPathBoolExclude: result = op.Exclude(flags, tolerance); break;
            case kPathBoolBackFromFront: result = op.SubtractBackFromFront(flags, tolerance); break;
            case kPathBoolFrontFromBack: result = op.SubtractFrontFromBack(flags, tolerance); break;
            default: break;
            }
            if (result)
                page.m_Selection.Add(result, false, false);
            return result ? 1 : 0;
        });
    if (!result && QV_ClipperRefusedForSize())
        Mivo_MessageBoxId(GetParentWindow(), kCombineTitleText, kCombineRefusedText);
    CQV_MivoPage* page = GetCurrentPage();
    if (!recorded || !page)
        return;
    UpdateObjectMenus(true, &page->m_Selection);
    UpdatePathMenu(true, &page->m_Selection);
    UpdateMatView(0);
    RefreshLayersPanel(false);
    m_Properties.UpdateAllSections();
}

void CQV_MivoWorkspaceUI::ReverseSelectedPaths()
{
    ObjCmdSnapshotFrame(*this, kPathCmdTitleReverse, [](CQV_MivoPage& page) {
        int64_t reversed = 0;
        for (CQV_MivoObject* leaf : PathCmdSelectedLeaves(page.m_Selection))
            reversed += leaf->m_PathList.ReverseAll();
        return reversed > 0 ? 1 : 0;
    });
}

void CQV_MivoWorkspaceUI::CloseSelectedPaths()
{
    ObjCmdSnapshotFrame(*this, kPathCmdTitleClose, [](CQV_MivoPage& page) {
        int64_t closed = 0;
        for (CQV_MivoObject* leaf : PathCmdSelectedLeaves(page.m_Selection)) {
            const int64_t n = leaf->m_PathList.CloseAll();
            if (n > 0)
                leaf->RecomputeBounds();
            closed += n;
        }
        return closed > 0 ? 1 : 0;
    });
    // Redrawn even when nothing was open.
    UpdateMatView(0);
}

void CQV_MivoWorkspaceUI::JoinSelectedPaths()
{
    PathCmdEndToolEditing(*this);
    ObjCmdSnapshotFrame(*this, kPathCmdTitleJoin, [](CQV_MivoPage& page) {
        page.NumberObjects();
        page.m_Selection.UpdateLayers(2);
        CQV_MivoObjectUtilsPathSegmentJoin join;
        join.AddObjects(page.m_Selection.m_Objects, 0);
        page.ClearSelection();
        join.Join();
        return kObjCmdByCounter;
    });
    UpdateMatView(0);
    RefreshLayersPanel(false);
}

void CQV_MivoWorkspaceUI::UnjoinSelectedPaths()
{
    CQV_MivoPage* page = GetCurrentPage();
    if (!page)
        return;
    CQV_MivoObjectUtilsPathSegmentUnjoin unjoin;
    unjoin.AddObjects(page->m_Selection.m_Objects, 0);
    unjoin.Unjoin();
}

void CQV_MivoWorkspaceUI::StrokeSelectedToPath()
{
    PathCmdEndToolEditing(*this);
    ObjCmdSnapshotFrame(*this, kPathCmdTitleStroke, [](CQV_MivoPage& page) {
        page.NumberObjects();
        page.m_Selection.UpdateLayers(2);
        CQV_MivoObjectUtilsStrokePath stroke;
        stroke.AddObjects(page.m_Selection.m_Objects, 0);
        page.ClearSelection();
        stroke.StrokeAll();
        return kObjCmdByCounter;
    });
    UpdateMatView(0);
    RefreshLayersPanel(false);
}

void CQV_MivoWorkspaceUI::ClearSelectionAsStep()
{
    ObjCmdSnapshotFrame(*this, kPathCmdTitleDeselect, [](CQV_MivoPage& page) {
        const bool had = page.m_Selection.GetCount() > 0;
        page.ClearSelection();
        return had ? 1 : 0;
    });
    UpdateMatView(0);
}

void CQV_MivoWorkspaceUI::SplitSelectedAtNodes()
{
    PathCmdEndToolEditing(*this);
    CQV_MivoPage* page = GetCurrentPage();
    if (!page || page->m_Selection.GetCount() == 0)
        return;
    ObjCmdSnapshotFrame(*this, kPathCmdTitleSplit, [this](CQV_MivoPage& target) {
        const std::vector<CQV_MivoObject*> sources = target.m_Selection.m_Objects;
        std::vector<CQV_MivoObjectShape*> pieces;
        for (CQV_MivoObject* source : sources) {
            QV_MIVO_SPLIT_RESULT split;
            const int answer = Mivo_SplitPathAtNodes(&split, source);
            if (answer != kMivoSplitOk) {
                // Nothing is kept: the page stays as it was.
                for (CQV_MivoObjectShape* piece : pieces)
                    delete piece;
                Mivo_MessageBoxId(GetParentWindow(), kPathCmdSplitTitle,
                                  answer == kMivoSplitTooFewAnchors ? kPathCmdSplitTooFew : kPathCmdSplitFailed);
                return 0;
            }
            pieces.push_back(split.pFirst);
            pieces.push_back(split.pSecond);
        }
        target.ClearSelection();
        for (CQV_MivoObject* source : sources)
            target.DeleteLayer(source, nullptr, nullptr);
        for (CQV_MivoObjectShape* piece : pieces)
            AddImportedObjects(piece, 128);
        return pieces.empty() ? 0 : 1;
    });
    UpdateMatView(0);
    RefreshLayersPanel(false);
}

void CQV_MivoWorkspaceUI::OfferSimplifyDialog()
{
    if (GetCurrentPage())
        RunSimplifyDialog(NewSimplifyDialog());
}

int64_t CQV_MivoWorkspaceUI::DropSimplifyDialog(CQV_MivoSimplifyDialog* pDialog)
{
    delete pDialog;
    return -1;
}
