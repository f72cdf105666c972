/*
 * Runs the path simplifier on clones of the selection for the output preview, and on OK over the
 * selected objects themselves. The threshold goes from its box through SaveToSettings, which
 * checks and stores it, into GetTolerance, which both runs read. The output preview is given the
 * list of working copies, so it has to be emptied before they are deleted and drawn again once
 * they are rebuilt.
 */
#include "app/ui/effects/CQV_MivoSimplifyDialog.h"

#include <algorithm>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/bridges/CQV_MivoSimplifyWindow.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/core/CQV_String.h"

namespace {

enum : unsigned long {
    kSimplifyTextOutOfRangeTitle = 10001,
    kSimplifyTextOutOfRange = 3043,
};
constexpr int32_t kSimplifyFilterDigits = 4;

// Only leaves are counted: an object with children passes the count on to them and its own path
// list is not read. Null entries add nothing.
void CountAnchors(const CQV_MivoObject* object, int64_t& n)
{
    if (!object)
        return;
    if (object->m_Children.empty()) {
        n += object->m_PathList.GetAnchorCount();
        return;
    }
    for (const CQV_MivoObject* child : object->m_Children)
        CountAnchors(child, n);
}

}  // namespace

CQV_MivoSimplifyDialog::CQV_MivoSimplifyDialog(CQV_MivoWorkspaceHost* pWorkspace,
                                               const std::vector<CQV_MivoObject*>* pSelected)
    : CQV_MivoWorkspaceWindow(pWorkspace)
{
    QV_InstallSimplifyWindow(this);
    // The list is copied, so later changes to the page's selection list do not reach it; the
    // objects stay the page's and must outlive their use here.
    if (pSelected)
        m_Selected = *pSelected;
    const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    // A stored value may lie outside the box's range: 250 opens as 100, a tolerance of 1.0.
    m_nThreshold = std::clamp<int64_t>(settings.m_nSimplifyThresh, 0, QV_SIMPLIFY_MAX_THRESHOLD);
    m_bShowNodes = settings.m_bSimplifyShowNodes;
}

CQV_MivoSimplifyDialog::~CQV_MivoSimplifyDialog()
{
    // The previews hold pointers into the copies.
    m_controlOutputPreview.Draw(nullptr, 0);
    ClearWorkingCopies();
}

bool CQV_MivoSimplifyDialog::AttachControls()
{
    AttachControl(QV_FourCC("eSth"), &m_editThreshold);
    AttachControl(QV_FourCC("cSnd"), &m_checkShowNodes);
    AttachControl(QV_FourCC("sSin"), &m_staticInputNodes);
    AttachControl(QV_FourCC("sSon"), &m_staticOutputNodes);
    AttachControl(QV_FourCC("uSin"), &m_controlInputPreview);
    AttachControl(QV_FourCC("uSon"), &m_controlOutputPreview);
    AttachControl(QV_FourCC("ok  "), &m_buttonOk);
    AttachControl(QV_FourCC("not!"), &m_buttonCancel);
    AttachControl(QV_FourCC("bSpr"), &m_buttonPreview);
    return true;
}

bool CQV_MivoSimplifyDialog::InitControls()
{
    m_editThreshold.SetCharFilter(kSimplifyFilterDigits);
    m_editThreshold.AttachArrows(0, 0, 0, double(QV_SIMPLIFY_MAX_THRESHOLD), 1);
    return true;
}

void CQV_MivoSimplifyDialog::LoadFromSettings()
{
    m_editThreshold.SetInt(m_nThreshold, false);
    m_checkShowNodes.SetCheck(m_bShowNodes);
    m_staticInputNodes.SetTextFormat(false, "%d", int(CountNodes(m_Selected)));
    m_controlInputPreview.Draw(nullptr, 0);
    m_controlInputPreview.Draw(&m_Selected, PreviewFlags());
    RebuildOutput();
}

bool CQV_MivoSimplifyDialog::SaveToSettings()
{
    // An empty box counts as 0, while text that is no whole number becomes -1 so that the range
    // test below refuses it with the same message.
    int64_t threshold = 0;
    if (m_editThreshold.GetTextStdString().empty())
        threshold = 0;
    else if (!m_editThreshold.GetIntChecked(&threshold))
        threshold = -1;
    m_bShowNodes = m_checkShowNodes.GetCheck();
    if (threshold < 0 || threshold > QV_SIMPLIFY_MAX_THRESHOLD) {
        Mivo_MessageBoxId(this, kSimplifyTextOutOfRangeTitle, kSimplifyTextOutOfRange);
        return false;
    }
    // Reached only with 0 to 100. Preview comes through here too, so a threshold tried with it
    // stays in the settings even after Cancel.
    m_nThreshold = threshold;
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    settings.m_bSimplifyShowNodes = m_bShowNodes;
    settings.m_nSimplifyThresh = m_nThreshold;
    return true;
}

bool CQV_MivoSimplifyDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    // Comes last because it fills the attached controls; it ends in RebuildOutput, so the window
    // opens with the simplified copies already drawn.
    LoadFromSettings();
    return true;
}

int CQV_MivoSimplifyDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("bSpr")) {
        if (SaveToSettings())
            RebuildOutput();
    } else if (command == QV_FourCC("cSnd")) {
        OnShowNodes();
    } else if (command == QV_FourCC("ok  ")) {
        // A refused threshold stops here, with the window open and the selection untouched.
        if (SaveToSettings() && ApplyToSelection())
            EndDialog(int64_t(QV_FourCC("ok  ")));
    } else if (command == QV_FourCC("not!")) {
        EndDialog(int64_t(QV_FourCC("not!")));
    } else {
        return 0;
    }
    return 1;
}

int CQV_MivoSimplifyDialog::OnSize(int64_t width, int64_t height)
{
    CQV_Dialog::OnSize(width, height);
    RedrawPreviews();
    return 1;
}

bool CQV_MivoSimplifyDialog::EndDialog(int64_t code)
{
    return CQV_Dialog::EndDialog(code);
}

// Null entries and failed clones are left out, so the copies can be fewer than the selected
// objects and must not be matched to them by index.
void CQV_MivoSimplifyDialog::MakeWorkingCopies()
{
    ClearWorkingCopies();
    for (CQV_MivoObject* object : m_Selected) {
        CQV_MivoObject* copy = object ? object->Clone(0xFFFF, 0xFFFF) : nullptr;
        if (!copy)
            continue;
        copy->RefreshTransform(0);
        m_WorkingCopies.push_back(copy);
    }
}

// The output preview must have been emptied first, as it may still point into these objects.
void CQV_MivoSimplifyDialog::ClearWorkingCopies()
{
    for (CQV_MivoObject* copy : m_WorkingCopies)
        delete copy;
    m_WorkingCopies.clear();
}

int64_t CQV_MivoSimplifyDialog::CountNodes(const std::vector<CQV_MivoObject*>& objects) const
{
    int64_t n = 0;
    for (const CQV_MivoObject* object : objects)
        CountAnchors(object, n);
    return n;
}

// Changes the drawing flags alone; the copies are not simplified again.
void CQV_MivoSimplifyDialog::OnShowNodes()
{
    m_bShowNodes = m_checkShowNodes.GetCheck();
    RedrawPreviews();
}

void CQV_MivoSimplifyDialog::RedrawPreviews()
{
    m_controlInputPreview.Draw(nullptr, 0);
    m_controlInputPreview.Draw(&m_Selected, PreviewFlags());
    m_controlOutputPreview.Draw(nullptr, 0);
    m_controlOutputPreview.Draw(&m_WorkingCopies, PreviewFlags());
}

void CQV_MivoSimplifyDialog::RebuildOutput()
{
    // Emptied before MakeWorkingCopies deletes the old copies.
    m_controlOutputPreview.Draw(nullptr, 0);
    MakeWorkingCopies();
    // No undo action, since the copies are not in the page. Fresh clones are used each time, so
    // results do not build up from one preview to the next; threshold 10 gives tolerance 0.1.
    m_Simplifier.Run(m_WorkingCopies, 1, nullptr, GetTolerance());
    m_controlOutputPreview.Draw(&m_WorkingCopies, PreviewFlags());
    m_staticOutputNodes.SetTextFormat(false, "%d", int(CountNodes(m_WorkingCopies)));
}

bool CQV_MivoSimplifyDialog::ApplyToSelection()
{
    // True with nothing done, so that OK still closes the window.
    if (m_Selected.empty() || !m_pWorkspace)
        return true;
    CQV_UndoAction_Mivo* action = m_pWorkspace->NewUndoAction(CQV_String("Simplify"), 0);
    QV_PATH_SIMPLIFIER simplifier;
    // The simplifier begins and ends the page snapshot.
    simplifier.Run(m_Selected, 1, action, GetTolerance());
    // Handed over only after the run, when its snapshot has ended.
    if (action)
        m_pWorkspace->AddUndoAction(action, 0);
    m_pWorkspace->UpdateMatView(0);
    m_pWorkspace->RefreshLayersPanel(false);
    if (CQV_MivoPage* page = m_pWorkspace->GetCurrentPage())
        m_pWorkspace->OnSelectionEdited(&page->m_Selection, 0);
    return true;
}
