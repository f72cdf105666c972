/*
 * Lets the user try fonts on the selected object and apply one of them. The preview grid sits in a
 * scroll view and holds the choice; OnCommand turns each control's code into a call on the grid,
 * and Change hands the chosen font to the workspace. The constructor links grid, scroll view and
 * Change button, then OnInitDialog attaches the controls, notes the opening size, registers the
 * anchors and loads the object. Both ways of closing end the dialog first and then report the same
 * result to the workspace.
 */
#include "app/ui/CQV_MivoFontPreviewDialog.h"

#include <algorithm>

#include "app/document/CQV_MivoSelection.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"

namespace {

constexpr uint64_t kFontPreviewSize = QV_FourCC("slSz");
constexpr uint64_t kFontPreviewSelectionOnly = QV_FourCC("cSel");
constexpr uint64_t kFontPreviewChange = QV_FourCC("bChn");
constexpr uint64_t kFontPreviewDeselectAll = QV_FourCC("bDes");
constexpr uint64_t kFontPreviewScroll = QV_FourCC("uSts");
constexpr uint64_t kFontPreviewGrid = QV_FourCC("uStv");
// Undo step and font-list update, as the font window's change is.
constexpr int64_t kFontPreviewApplyFlags = 24;

} // namespace

CQV_MivoFontPreviewDialog::CQV_MivoFontPreviewDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection)
    : CQV_MivoSelectionWindow(pWorkspace, pSelection), m_controlFontPreview(pWorkspace, this),
      m_ClientRect(0, 0, 0, 0), m_pWorkspaceUI(pWorkspace)
{
    // The link is made in both directions: the scroll view gets the grid as its content, and the
    // grid gets the scroll view it is shown in.
    m_controlFontPreviewScrollView.SetContent(&m_controlFontPreview);
    m_controlFontPreview.AttachToScrollView(&m_controlFontPreviewScrollView);
    m_controlFontPreview.SetChangeButton(&m_buttonOk);
    // A half-drawn shape or a text being typed is finished before the fonts are tried.
    if (CQV_MivoControlMatUI* mat = pWorkspace ? pWorkspace->GetMatControl() : nullptr)
        mat->ResetTools();
}

bool CQV_MivoFontPreviewDialog::AttachControls()
{
    AttachControl(kFontPreviewSize, &m_sliderSize);
    AttachControl(kFontPreviewSelectionOnly, &m_checkDisplaySelectionOnly);
    AttachControl(kFontPreviewChange, &m_buttonOk);
    AttachControl(QV_RESULT_NOT, &m_buttonCancel);
    AttachControl(kFontPreviewDeselectAll, &m_buttonDeselectAll);
    AttachControl(kFontPreviewScroll, &m_controlFontPreviewScrollView);
    AttachControl(kFontPreviewGrid, &m_controlFontPreview);
    return true;
}

bool CQV_MivoFontPreviewDialog::InitControls()
{
    // The slider counts in percent. OnCommand divides by 100, so the range gives scales from 0.25
    // to 2.0 and the start value gives 1.0.
    m_sliderSize.SetRange(25, 200, false);
    m_sliderSize.SetPos(100, false);
    return true;
}

bool CQV_MivoFontPreviewDialog::LoadData()
{
    // Change starts disabled, as no font has been picked when the window opens. Without a
    // selection the grid is given null as its object.
    m_buttonOk.Enable(false);
    m_controlFontPreview.SetObject(m_pSelection ? m_pSelection->GetSingleObject() : nullptr);
    return true;
}

bool CQV_MivoFontPreviewDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    // This opening size is the baseline for OnSize and is not updated afterwards, so it belongs
    // with the layout the anchors are registered for.
    GetClientRect(&m_ClientRect);
    m_Anchors.AddControl(&m_sliderSize, 0, 1, 1, 0);
    m_Anchors.AddControl(&m_checkDisplaySelectionOnly, 0, 1, 0, 0);
    m_Anchors.AddControl(&m_buttonOk, 1, 1, 0, 0);
    m_Anchors.AddControl(&m_buttonCancel, 1, 1, 0, 0);
    m_Anchors.AddControl(&m_buttonDeselectAll, 0, 1, 0, 0);
    // The scroll view stands for the grid it shows.
    m_Anchors.AddControl(&m_controlFontPreviewScrollView, 0, 0, 1, 1);
    LoadData();
    return true;
}

int CQV_MivoFontPreviewDialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case kFontPreviewChange: {
        int64_t index = -1;
        CQV_MivoFontRef* font = m_controlFontPreview.GetChosenFont(&index);
        // With no chosen font the command counts as handled and the window stays open.
        if (!font || !m_pWorkspaceUI)
            return 1;
        // The font is applied and the mat redrawn before the dialog ends, so the workspace already
        // shows the result when OnModalDialogEnd is called.
        m_pWorkspaceUI->ApplyFontToSelection(font, index, kFontPreviewApplyFlags);
        m_pWorkspaceUI->UpdateMatView(0);
        m_pWorkspaceUI->RedrawMat(0);
        EndDialog(int64_t(QV_RESULT_OK));
        m_pWorkspaceUI->OnModalDialogEnd(int64_t(QV_RESULT_OK));
        return 1;
    }
    case kFontPreviewDeselectAll: {
        // The tick is read before it is cleared; afterwards it could no longer tell whether the
        // grid has to go back from showing the selection only.
        const bool only = m_checkDisplaySelectionOnly.GetCheck();
        m_checkDisplaySelectionOnly.SetCheck(false);
        m_controlFontPreview.ClearChosen();
        m_buttonOk.Enable(false);
        if (only)
            m_controlFontPreview.SetSelectionOnly(false);
        return 1;
    }
    case kFontPreviewSelectionOnly:
        m_controlFontPreview.SetSelectionOnly(m_checkDisplaySelectionOnly.GetCheck());
        return 1;
    case QV_RESULT_NOT:
        EndDialog(int64_t(QV_RESULT_NOT));
        if (m_pWorkspaceUI)
            m_pWorkspaceUI->OnModalDialogEnd(int64_t(QV_RESULT_NOT));
        return 1;
    case kFontPreviewSize:
        m_controlFontPreview.SetScale(double(m_sliderSize.GetPos()) / 100.0);
        return 1;
    default: return 0;
    }
}

int CQV_MivoFontPreviewDialog::OnSize(int64_t width, int64_t height)
{
    // Growth is measured from the opening size, not from the previous one. Opened 600 wide, a
    // width of 750 gives 150 and a width of 500 gives 0, so the layout does not shrink below its
    // first size.
    m_Anchors.OnSize(std::max<int64_t>(width - m_ClientRect.Width(), 0),
                     std::max<int64_t>(height - m_ClientRect.Height(), 0));
    // The scroll view is told about its size after the anchors have run, and the grid is refreshed
    // last, so both work with the new layout.
    m_controlFontPreviewScrollView.OnSizeChanged();
    m_controlFontPreview.Refresh();
    return 1;
}
