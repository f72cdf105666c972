// The workspace's command handler: the dynamic menu ranges first, then one table
// from command code to workspace operation.

#include <algorithm>
#include <iterator>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoMatSizeList.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"

namespace {

// First ids of the page, mat-size and open-document items.
constexpr int64_t kPageMenuFirstId = 6500;
// A menu item's id is the first id of its range plus a zero-based index, so 6902 is the third mat
// size. Page ids have room for 400 items before they reach this range.
constexpr int64_t kMatSizeMenuFirstId = 6900;
constexpr int64_t kDocumentMenuFirstId = 4000;

using WorkspaceCommandFn = void (*)(CQV_MivoWorkspaceUI&);

// The function is a plain pointer, so a row's lambda must capture nothing and reach everything
// through the workspace it is given.
struct WorkspaceCommandRow {
    uint64_t code;
    WorkspaceCommandFn run;
};

// The clip commands change what the Style section shows.
void RefreshStyleAfterClip(CQV_MivoWorkspaceUI& w)
{
    // Used as the second statement of the clip rows, so that the section is refreshed after the
    // clip has been made or released.
    w.RefreshPropertiesSection(QV_PROPERTIES_STYLE);
}

// The body may hold several statements parted by semicolons, or a leading if, but a comma outside
// parentheses would split it into a further macro argument.
#define MIVO_CMD(code, body) {QV_FourCC(code), [](CQV_MivoWorkspaceUI& w) { body; }}
// An empty row is not the same as no row: the code counts as handled, and the work that follows
// each table command still runs.
#define MIVO_CMD_NONE(code) {QV_FourCC(code), [](CQV_MivoWorkspaceUI&) {}}

// Codes are four characters and case matters: 'mObh' hides the selection, 'mObH' hides all. A
// short code is padded with a space, as in 'cut '. Two codes may share an operation, as 'mOaF' and
// 'mLy0' do, but a code listed twice would only ever run its first row.
const WorkspaceCommandRow kWorkspaceCommands[] = {
    // File and edit.
    MIVO_CMD("new ", w.ShowNewProjectDialog()),
    MIVO_CMD("open", w.OnOpen()),
    MIVO_CMD("bRec", w.ShowRecoveredDocuments()),
    MIVO_CMD("clos", w.OnCloseCommand()),
    MIVO_CMD("clsa", w.OnCloseAll()),
    MIVO_CMD("save", w.SaveProject()),
    MIVO_CMD("svas", w.SaveProjectAs()),
    MIVO_CMD("rvrt", w.Revert()),
    MIVO_CMD("mImp", w.ImportFile(nullptr, 0)),
    MIVO_CMD("mImg", w.ImportImage()),
    MIVO_CMD("mExp", w.ShowExportPanel(0)),
    MIVO_CMD("mFCM", w.ShowBatchFcmDialog()),
    MIVO_CMD("mLIm", w.RunImportShapes()),
    MIVO_CMD("mTbm", w.TraceBitmap()),
    MIVO_CMD("m2s2", w.ShowM2S2()),
    MIVO_CMD("mBuy", w.ShowStore()),
    MIVO_CMD("mWif", w.ShowWifiManager()),
    MIVO_CMD("mLgI", w.ToggleLogin()),
    MIVO_CMD("mSnc", w.ShowMissingDesigns()),
    MIVO_CMD("mS2C", w.ShowScanAndCut()),
    MIVO_CMD("copy", w.CopySelection()),
    MIVO_CMD("cut ", w.CutToClipboard()),
    MIVO_CMD("past", w.Paste()),
    MIVO_CMD("undV", w.Undo()),
    MIVO_CMD("redV", w.Redo()),
    MIVO_CMD("sall", w.SelectAll()),
    MIVO_CMD("mDsl", w.DeselectAll()),
    MIVO_CMD("pref", w.ShowPreferences(nullptr)),
    // Objects.
    MIVO_CMD("mObg", w.GroupSelection()),
    MIVO_CMD("mObu", w.UngroupSelection()),
    MIVO_CMD("mObh", w.HideSelection()),
    MIVO_CMD("mObs", w.ShowAll()),
    MIVO_CMD("mObH", w.HideAll()),
    MIVO_CMD("mObl", w.LockSelection()),
    MIVO_CMD("mObL", w.LockAll()),
    MIVO_CMD("mObk", w.UnlockAll()),
    MIVO_CMD("mObb", w.BreakApart()),
    MIVO_CMD("mOmg", w.MergeSelection()),
    MIVO_CMD("mOaF", w.BringObjectsToFront()),
    MIVO_CMD("mLy0", w.BringObjectsToFront()),
    MIVO_CMD("mOaf", w.BringForward()),
    MIVO_CMD("mLy1", w.BringForward()),
    MIVO_CMD("mOab", w.SendBackward()),
    MIVO_CMD("mLy2", w.SendBackward()),
    MIVO_CMD("mOaB", w.SendToBack()),
    MIVO_CMD("mLy3", w.SendToBack()),
    MIVO_CMD("mNtx", w.ConvertToPath()),
    MIVO_CMD("mO2P", w.ConvertToPath()),
    MIVO_CMD("mOlP", w.SetAlignToPage()),
    MIVO_CMD("mOlS", w.SetAlignToSelection()),
    MIVO_CMD("mOlL", w.AlignLeft()),
    MIVO_CMD("mOlR", w.AlignRight()),
    MIVO_CMD("mOlT", w.AlignTop()),
    MIVO_CMD("mOlB", w.AlignBottom()),
    MIVO_CMD("mOlC", w.AlignCenter()),
    MIVO_CMD("mOlH", w.AlignHorizontalCenter()),
    MIVO_CMD("mOlV", w.AlignVerticalCenter()),
    MIVO_CMD("mODp", w.SetDistributeToPage()),
    MIVO_CMD("mODs", w.SetDistributeToSelection()),
    MIVO_CMD("mODB", w.SetDistributeToBackObject()),
    MIVO_CMD("mODl", w.DistributeLeft()),
    MIVO_CMD("mODr", w.DistributeRight()),
    MIVO_CMD("mODh", w.DistributeHorizontalCenters()),
    MIVO_CMD("mODx", w.DistributeHorizontalSpacing()),
    MIVO_CMD("mODt", w.DistributeTop()),
    MIVO_CMD("mODb", w.DistributeBottom()),
    MIVO_CMD("mODv", w.DistributeVerticalCenters()),
    MIVO_CMD("mODy", w.DistributeVerticalSpacing()),
    MIVO_CMD("mOth", w.FlipHorizontal()),
    MIVO_CMD("mOtv", w.FlipVertical()),
    MIVO_CMD("mOtF", w.FitToMat()),
    MIVO_CMD("mOtm", w.ShowMoveDialog()),
    MIVO_CMD("mOtr", w.ShowRotateDialog()),
    MIVO_CMD("mOts", w.ShowScaleDialog()),
    MIVO_CMD("mOdu", w.ShowDuplicateDialog()),
    MIVO_CMD("mOdr", w.ShowRotatedDuplicateDialog()),
    MIVO_CMD("mOsh", w.ShowShadowLayerDialog()),
    MIVO_CMD("mOLt", if (w.CountSelected() != 0) w.ShowLatticeDialog()),
    MIVO_CMD("mOrh", if (w.CountSelected() != 0) w.ShowRhinestoneDialog()),
    MIVO_CMD("mOlf", w.ShowLineFillDialog()),
    MIVO_CMD("mOpc", w.ShowPierceDialog()),
    MIVO_CMD("mOKn", w.ShowKnockoutDialog()),
    MIVO_CMD("mOOp", w.ShowObjectOnPathDialog()),
    MIVO_CMD("mOWd", w.ShowWeldDialog()),
    MIVO_CMD("mOTl", w.OnObjectTool1()),
    MIVO_CMD("mOBg", w.OnObjectBackground()),
    MIVO_CMD("mO3d", w.ShowExtrudeDialog()),
    MIVO_CMD("mOrx", w.RemoveEffects()),
    MIVO_CMD("mCMm", w.MakeClipMask(1); RefreshStyleAfterClip(w)),
    MIVO_CMD("mCPm", w.MakeClipPath(1); RefreshStyleAfterClip(w)),
    MIVO_CMD("mCMr", w.ReleaseClip(); RefreshStyleAfterClip(w)),
    MIVO_CMD("mCPr", w.ReleaseClip(); RefreshStyleAfterClip(w)),
    // Paths and text.
    MIVO_CMD("mNun", w.UnionSelection()),
    MIVO_CMD("mNin", w.IntersectSelection()),
    MIVO_CMD("mNex", w.ExcludeSelection()),
    MIVO_CMD("mNab", w.SubtractBackFromFront()),
    MIVO_CMD("mNba", w.SubtractFrontFromBack()),
    MIVO_CMD("mNsm", w.ShowSimplifyDialog()),
    MIVO_CMD("mNrv", w.ReversePaths()),
    MIVO_CMD("mNsp", w.SplitPaths()),
    MIVO_CMD("mNcl", w.ClosePaths()),
    MIVO_CMD("mNjn", w.JoinPaths()),
    MIVO_CMD("mNof", w.ShowPathOffsetDialog()),
    MIVO_CMD("mN2p", w.StrokeToPath()),
    MIVO_CMD("mFPv", w.ShowFontPreview()),
    MIVO_CMD("mLyv", w.ShowSendLayerDialog()),
    // Layers of the current page.
    MIVO_CMD("mLsw", w.ShowAllLayers()),
    MIVO_CMD("mLhd", w.HideAllLayers()),
    MIVO_CMD("mLvt", w.ToggleLayersVisible()),
    MIVO_CMD("mLlk", w.LockAllLayers()),
    MIVO_CMD("mLun", w.UnlockAllLayers()),
    MIVO_CMD("mLlt", w.ToggleLayersLocked()),
    MIVO_CMD("mLyf", w.AddLayerFolder()),
    MIVO_CMD("mLyc", w.DuplicateLayers()),
    MIVO_CMD("mLyd", w.DeleteSelection()),
    MIVO_CMD("mLxE", w.RemoveEmptyLayers()),
    MIVO_CMD("mLyp", w.ShowLayerPropertiesDialog(nullptr)),
    // Empty in the Layers section: only the mat refresh after the table runs.
    MIVO_CMD_NONE("mLyh"),
    MIVO_CMD_NONE("mLyk"),
    MIVO_CMD_NONE("mLmu"),
    MIVO_CMD_NONE("mLmd"),
    // Effects and image effects.
    MIVO_CMD("mOPz", w.ShowPuzzleGenerator()),
    MIVO_CMD("mO3r", w.ShowFx3dRotate()),
    MIVO_CMD("mOAr", w.ShowFxArch()),
    MIVO_CMD("mOBr", w.ShowFxBarrelDistortion()),
    MIVO_CMD("mOBl", w.ShowFxBulge()),
    MIVO_CMD("mOPr", w.ShowFxPerspective()),
    MIVO_CMD("mOWv", w.ShowFxWave()),
    MIVO_CMD("mORe", w.ShowFxRandomEdge()),
    MIVO_CMD("mOWr", w.ShowFxWrapper()),
    MIVO_CMD("mOSm", w.ShowFxSphericalMap()),
    MIVO_CMD("mOTc", w.ShowFxTitleCrawl()),
    MIVO_CMD("mOTu", w.ShowFxTunaCan()),
    MIVO_CMD_NONE("mOBw"),
    MIVO_CMD("mOSy", w.ShowSymmetricalMirror()),
    MIVO_CMD("mONs", w.ShowFxNest()),
    MIVO_CMD("mOQR", w.ShowQRCodeGenerator()),
    MIVO_CMD("mObW", w.ShowFxBridgeWarp()),
    MIVO_CMD("mOds", w.ShowFxDropShadow()),
    MIVO_CMD("mOcs", w.ShowFxCastShadow()),
    MIVO_CMD("mIbw", w.ShowImageFxBlackWhite()),
    MIVO_CMD("mIgr", w.ShowImageFxGrayscale()),
    MIVO_CMD("mIhf", w.ShowImageFxHalftone()),
    MIVO_CMD("mIbr", w.ShowImageFxBrightness()),
    MIVO_CMD_NONE("mIsp"),
    // Cutter and mat.
    MIVO_CMD("mCut", w.Cut()),
    MIVO_CMD("mCtS", w.ShowCutterSettings()),
    MIVO_CMD("mMgC", w.ShowCutterManager()),
    MIVO_CMD("mClb", w.Calibrate()),
    MIVO_CMD("mClo", w.CalibrateMatOrigin()),
    MIVO_CMD("mClz", w.CalibrateLaser()),
    MIVO_CMD("mP2c", w.PrintAndCut()),
    MIVO_CMD("mPrv", w.ShowPreview(Mivo_GetAppSettings().m_bShowPreviewNodes)),
    MIVO_CMD("mMTl", w.LoadMat(1)),
    MIVO_CMD("mMTu", w.LoadMat(0)),
    MIVO_CMD("mMTt", w.ToggleMat()),
    // View, pages and units.
    MIVO_CMD("mZmi", w.ZoomIn()),
    MIVO_CMD("mZmo", w.ZoomOut()),
    MIVO_CMD("mZmf", w.ZoomToFit()),
    MIVO_CMD("mZms", w.ZoomToSelection()),
    MIVO_CMD("mZma", w.ZoomActual()),
    MIVO_CMD("mVSg", w.ToggleSnapGrid()),
    MIVO_CMD("mVSb", w.ToggleSnapObjects()),
    MIVO_CMD("mVSc", w.ToggleSnapCenters()),
    MIVO_CMD("mVSl", w.ToggleSnapLines()),
    MIVO_CMD("mVSd", w.ToggleSnapGuides()),
    MIVO_CMD("mVGs", w.ShowGuides(true)),
    MIVO_CMD("mVGh", w.ShowGuides(false)),
    MIVO_CMD("mVGl", w.LockGuides(true)),
    MIVO_CMD("mVGu", w.LockGuides(false)),
    MIVO_CMD("mVGx", w.ClearGuides()),
    MIVO_CMD("mVGe", w.EditGuides()),
    MIVO_CMD("mGrd", w.ToggleGrid()),
    MIVO_CMD("mSrl", w.ToggleRulers()),
    MIVO_CMD("mScc", w.ToggleMatCircles()),
    MIVO_CMD("mDou", w.ToggleOutlines()),
    MIVO_CMD("mWns", w.ToggleLibraryWindow()),
    MIVO_CMD("mRu1", w.SetUnits(QV_FourCC("mRu1"))),
    MIVO_CMD("mRu2", w.SetUnits(QV_FourCC("mRu2"))),
    MIVO_CMD("mRu3", w.SetUnits(QV_FourCC("mRu3"))),
    MIVO_CMD("mPgn", w.NewPage()),
    MIVO_CMD("mPgp", w.PageProperties()),
    MIVO_CMD("mPgd", w.DeletePage()),
};

#undef MIVO_CMD
#undef MIVO_CMD_NONE

// Commands that change only the view or the selection: the mat keeps its picture.
bool IsViewOrSelectionCommand(uint64_t code)
{
    // A code belongs here only if its command leaves the page's content alone, because it keeps
    // RunCommand from asking the mat for a new picture.
    static const uint64_t kCodes[] = {QV_FourCC("sall"), QV_FourCC("mDsl"), QV_FourCC("mZmi"), QV_FourCC("mZmo"),
                                      QV_FourCC("mZmf"), QV_FourCC("mZms"), QV_FourCC("mZma")};
    return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

// Commands that write the project and leave the page as it is: the mat's picture stands
// as it is, and nothing on the page moved.
bool LeavesPageAsItIs(uint64_t code) { return code == QV_FourCC("save") || code == QV_FourCC("svas"); }

// A linear search from the top; the row returned lies in the constant table, so the pointer stays
// valid. Null means the code is unknown.
const WorkspaceCommandRow* FindWorkspaceCommand(uint64_t code)
{
    auto it = std::find_if(std::begin(kWorkspaceCommands), std::end(kWorkspaceCommands),
                           [code](const WorkspaceCommandRow& row) { return row.code == code; });
    return it == std::end(kWorkspaceCommands) ? nullptr : &*it;
}

} // namespace

// Returns true when the command was claimed, by a menu range or by a table row, whether or not the
// operation achieved anything. False tells the caller that the code is not one of the workspace's.
bool CQV_MivoWorkspaceUI::RunCommand(uint64_t command, int64_t* pParam)
{
    // The ranges are compared and subtracted as signed numbers, while the table is searched by the
    // unsigned code.
    const auto id = static_cast<int64_t>(command);
    // The preview holds the page's objects as a cut would take them: a command that
    // changes the page must not leave it drawing objects that are gone. Another
    // preview replaces this one in place.
    if (m_pPreviewOptionsDialog && command != QV_FourCC("mPrv"))
        ClosePreview(false);
    // The first function to claim the id ends the search. These commands return before the mat and
    // menu work below, so they have to do their own refreshing.
    if (SelectCutter(id) || SelectPageItem(id, pParam) || SelectMatSizeItem(id) || SelectOpenDocument(id))
        return true;
    const WorkspaceCommandRow* row = FindWorkspaceCommand(command);
    if (!row)
        return false;
    // Both flags are cleared before the run, so that afterwards they tell only what this command
    // did. Operations such as undo set the first, and select all sets the second.
    m_bCommandDrewMat = false;
    m_bCommandShowedSelection = false;
    row->run(*this);
    // A command that drew the page itself, or changed only the view or the selection,
    // leaves the kept picture (what moved is still drawn).
    // Walking the page for moves takes a while on a page of many objects: a command that
    // drew the page itself left nothing undrawn.
    CQV_MivoControlMatUI* mat = GetMatControl();
    // The first argument asks for a new picture, the second for drawing what moved. An ordinary
    // command passes true and true, a zoom false and true, and one that drew the mat itself false
    // and false. The save commands skip the call altogether.
    if (mat && !LeavesPageAsItIs(command))
        mat->OnCommandDone(!m_bCommandDrewMat && !IsViewOrSelectionCommand(command), !m_bCommandDrewMat);
    m_bCommandDrewMat = false;
    // Commands change the selection and the steps without always saying so; one that
    // showed its selection last has the menus up to date.
    if (!m_bCommandShowedSelection)
        RefreshSelectionMenus();
    // Cleared again so that the mark doesn't outlive the command that set it.
    m_bCommandShowedSelection = false;
    return true;
}

bool CQV_MivoWorkspaceUI::SelectPageItemById(int64_t commandId, int64_t* pParam)
{
    (void)pParam;
    // The range is half open: with four pages, 6500 to 6503 are accepted and 6504 is left for the
    // other lookups.
    if (commandId < kPageMenuFirstId || commandId >= kPageMenuFirstId + m_nPageMenuCount)
        return false;
    // Taking off the first id gives the page's index, so 6503 selects index 3.
    SelectPage(commandId - kPageMenuFirstId);
    return true;
}

bool CQV_MivoWorkspaceUI::SelectMatSizeItemById(int64_t commandId)
{
    CQV_MivoMatSizeList* sizes = CQV_MivoMatSizeList::Find(nullptr);
    // The count is read at the moment of the command, so the range follows the list as it is now.
    // A missing list claims no id.
    if (!sizes || commandId < kMatSizeMenuFirstId || commandId >= kMatSizeMenuFirstId + sizes->GetCount())
        return false;
    // The list can change under an open menu; a vanished entry changes nothing.
    if (const CQV_MivoMatSize* entry = sizes->GetAt(commandId - kMatSizeMenuFirstId)) {
        // The size's name is stored as the last mat chosen before the size is applied.
        Mivo_GetAppSettings().m_strLastMatCustom = entry->strName;
        SetMatSize(entry->nWidth, entry->nHeight);
    }
    // An id inside the range belongs to this menu even when its entry has gone, so it is claimed
    // and not passed on to the command table.
    return true;
}

bool CQV_MivoWorkspaceUI::SelectOpenDocumentById(int64_t commandId)
{
    CQV_MivoDataList* documents = GetDataList();
    // With three open documents the ids 4000 to 4002 are claimed.
    if (!documents || commandId < kDocumentMenuFirstId ||
        commandId >= kDocumentMenuFirstId + documents->GetDocumentCount())
        return false;
    // The views are rebuilt only when the list reports success.
    if (documents->SetCurrentDocument(commandId - kDocumentMenuFirstId))
        ShowCurrentDocument(2);
    // The bar is redrawn either way, once the id has been found in range.
    RedrawProjectBar();
    return true;
}

// Works like the menu path but takes the index itself, and does nothing at all, not even a redraw,
// when that document is already current.
void CQV_MivoWorkspaceUI::SwitchDocument(int64_t index)
{
    CQV_MivoDataList* documents = GetDataList();
    // The bounds are tested first, so that the document is looked up only with an index the list
    // holds.
    if (!documents || index < 0 || index >= documents->GetDocumentCount() ||
        documents->GetDocument(index) == documents->m_pCurrentDocument)
        return;
    // The current document must be changed before it is shown, since the showing call is given no
    // index.
    if (documents->SetCurrentDocument(index))
        ShowCurrentDocument(2);
    RedrawProjectBar();
}

void CQV_MivoWorkspaceUI::RedrawProjectBar()
{
    // The workspace can be without a project bar, and the callers above rely on this test instead
    // of making their own.
    if (m_pProjectBar)
        m_pProjectBar->Redraw();
}
