#include "app/ui/effects/CQV_MivoFxDialog.h"

#include <cmath>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoDocUnit.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "app/ui/effects/CQV_MivoFx.h"
#include "app/ui/effects/Mivo_ObjectDialogUndo.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"
#include "toolkit/core/CQV_String.h"

namespace {

// The title of the message that a work budget refused the result.
constexpr unsigned long kFxRefusedTitleText = 24318;

} // namespace

bool g_bAutoPreview = false;

CQV_MivoFxDialog::CQV_MivoFxDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection)
    : m_pSelection(pSelection), m_pWorkspace(pWorkspace)
{
    Mivo_ResetModifyCount();
    if (m_pWorkspace)
        m_pUndoAction = m_pWorkspace->NewUndoAction(CQV_String("FX"), 0);
    // The copy of the page before the effect is written when OK changes the page: a
    // page of many points held the window for seconds before it showed, and Cancel
    // changes nothing. Only the selection is taken now.
    if (m_pUndoAction)
        m_pUndoAction->Begin(CQV_UndoAction_Mivo::kModeItems);
}

bool CQV_MivoFxDialog::TakePageSnapshot(const std::function<void()>& alsoThere)
{
    CQV_UndoAction_Mivo* action = m_bSnapshotTaken ? nullptr : m_pUndoAction;
    if (!Mivo_WriteUndoPageCopy(m_pWorkspace, action, false, alsoThere))
        return false;
    m_bSnapshotTaken = m_bSnapshotTaken || action;
    return true;
}

CQV_MivoFxDialog::~CQV_MivoFxDialog()
{
    delete m_pFx;
    m_pFx = nullptr;
    delete m_pUndoAction;
    m_pUndoAction = nullptr;
}

bool CQV_MivoFxDialog::AttachControls()
{
    AttachControl(QV_FourCC("cUpd"), &m_checkAutoPreview);
    AttachControl(QV_FourCC("bUpd"), &m_buttonUpdatePreview);
    return true;
}

bool CQV_MivoFxDialog::InitControls()
{
    m_checkAutoPreview.SetCheck(g_bAutoPreview);
    return true;
}

bool CQV_MivoFxDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    GetWindowRect(&m_rcInitial);
    LoadFromSettings();
    return true;
}

int CQV_MivoFxDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("bUpd")) {
        OnPreview();
        return 1;
    }
    if (command == QV_FourCC("cUpd")) {
        OnAutoPreview();
        return 1;
    }
    if (command == QV_FourCC("not!")) {
        if (OnCancel())
            EndWithResult(int64_t(QV_FourCC("not!")));
        return 1;
    }
    if (command == QV_FourCC("ok  ")) {
        if (OnOK())
            EndWithResult(int64_t(QV_FourCC("ok  ")));
        return 1;
    }
    return 0;
}

int CQV_MivoFxDialog::OnSize(int64_t width, int64_t height)
{
    int64_t dx = width - (m_rcInitial.right - m_rcInitial.left);
    int64_t dy = height - (m_rcInitial.bottom - m_rcInitial.top);
    // Below the first size nothing moves.
    m_Anchors.OnSize(dx > 0 ? dx : 0, dy > 0 ? dy : 0);
    return 0;
}

bool CQV_MivoFxDialog::OnClose()
{
    // The close box leaves the page as it was: the previews go with the window.
    ClearPreviewObjects();
    return CQV_Dialog::OnClose();
}

int CQV_MivoFxDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    return OnEditEnd(pControl);
}

void CQV_MivoFxDialog::EndWithResult(int64_t code)
{
    if (code == int64_t(QV_FourCC("ok  "))) {
        if (m_pWorkspace)
            m_pWorkspace->AddUndoAction(m_pUndoAction, 0);
        else
            delete m_pUndoAction;
        m_pUndoAction = nullptr;
    } else {
        // Without a copy the page was never changed: nothing to put back.
        if (m_pUndoAction && m_bSnapshotTaken)
            m_pUndoAction->Undo();
        delete m_pUndoAction;
        m_pUndoAction = nullptr;
        if (m_pWorkspace)
            m_pWorkspace->UpdateMatView(0);
    }
    EndDialog(code);
}

void CQV_MivoFxDialog::OnEditChanged(CQV_ControlEditBox* pBox)
{
    OnEditEnd(pBox);
}

void CQV_MivoFxDialog::SetUnits(int32_t units)
{
    // An unknown code keeps the factor and says inches.
    QV_MeasureUnit boxUnit = QV_MeasureUnit::Inch;
    mivo_doc_unit::ScaleOfCode(units, &m_dUnitFactor, &boxUnit);
    OnUnitsChanged(int32_t(boxUnit));
}

void CQV_MivoFxDialog::OnAutoPreview()
{
    g_bAutoPreview = m_checkAutoPreview.GetCheck();
}

bool CQV_MivoFxDialog::OnOK()
{
    if (!SaveToSettings())
        return false;
    if (!CheckApplicable())
        return false;
    // The effect maps its own copies of the selection, so it runs on the worker with
    // the copy of the page, reading the page only: at a million points both held the
    // window for most of a second. Cancelled: the page is as it was, the window open.
    CQV_MivoFx* fx = m_pFx;
    auto apply = [fx] {
        fx->Apply();
        if (fx->GetBudgetRefusal().empty())
            fx->RefitResults();
    };
    if (!TakePageSnapshot(fx ? std::function<void()>(apply) : std::function<void()>()))
        return false;
    if (m_bCommitLayers && m_pSelection)
        m_pSelection->UpdateLayers(2);
    m_bCommitLayers = false;
    // Refused by its work budget: the page stays as it was and the window open.
    if (m_pFx && !CheckBudget(true))
        return false;
    if (m_pSelection)
        m_pSelection->Clear();
    if (m_pFx)
        m_pFx->Commit(m_pUndoAction);
    Mivo_WriteUndoPageCopy(m_pWorkspace, m_pUndoAction, true);
    ClearPreviewObjects();
    if (m_pWorkspace)
        m_pWorkspace->UpdatePropertiesPanel();
    return true;
}

bool CQV_MivoFxDialog::OnCancel()
{
    ClearPreviewObjects();
    return true;
}

void CQV_MivoFxDialog::OnPreview()
{
    if (SaveToSettings())
        UpdatePreview();
}

void CQV_MivoFxDialog::UpdatePreview()
{
    if (!m_pFx || !CheckApplicable())
        return;
    m_pFx->Apply();
    if (!CheckBudget(false)) {
        ClearPreviewObjects();
        return;
    }
    CQV_MivoObjectGroup* group = m_pFx->NewResultGroup();
    CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr;
    if (!mat) {
        delete group;
        return;
    }
    mat->ClearPreviewObjects(true);
    AddPreviewObject(group);
    m_pWorkspace->UpdateMatView(2);
}

bool CQV_MivoFxDialog::Refuse(unsigned long textId)
{
    Mivo_MessageBoxId(this, QV_FX_TEXT_REFUSED_TITLE, textId);
    return false;
}

bool CQV_MivoFxDialog::CheckApplicable()
{
    const unsigned long why = m_pFx ? m_pFx->GetRefusal() : 0;
    return why == 0 || Refuse(why);
}

bool CQV_MivoFxDialog::CheckBudget(bool again)
{
    const std::string why = m_pFx ? m_pFx->GetBudgetRefusal() : std::string();
    if (why.empty())
        return true;
    if (again || why != m_strToldRefusal)
        Mivo_MessageBox(this, CQV_String(kFxRefusedTitleText).GetString(), "%s", why.c_str());
    m_strToldRefusal = why;
    return false;
}

void CQV_MivoFxDialog::ClearPreviewObjects()
{
    CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr;
    if (!mat)
        return;
    mat->ClearPreviewObjects(true);
    m_pWorkspace->UpdateMatView(0);
}

void CQV_MivoFxDialog::AddPreviewObject(CQV_MivoObject* pObject)
{
    CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr;
    if (mat)
        mat->AddPreviewObject(pObject, 2);
    else
        delete pObject;
}

bool CQV_MivoFxDialog::ReadLength(CQV_ControlEditBox& box, double* pInches)
{
    double v = 0;
    if (!box.GetDoubleChecked(&v) || !std::isfinite(v))
        return false;
    *pInches = v / m_dUnitFactor;
    return true;
}

void CQV_MivoFxDialog::ShowLength(CQV_ControlEditBox& box, double inches, int64_t decimals)
{
    box.SetDouble(0, decimals, false, inches * m_dUnitFactor);
}

void CQV_MivoFxDialog::SetupEditBox(CQV_ControlEditBox& box, int32_t filter, double min, double max, double step)
{
    box.SetCharFilter(filter);
    box.SetNotifyDialog(this, 0);
    box.AttachArrows(0, 0, min, max, step);
    box.m_OnChange.RemoveAllHandlers();
    box.m_OnChange.AddHandler(QV_NewDelegate(static_cast<CQV_MivoFxDialog*>(this), &CQV_MivoFxDialog::OnEditChanged));
}

int32_t CQV_MivoFxDialog::GetDocumentUnits() const
{
    CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    return document ? document->m_Units : 0;
}

void CQV_MivoFxDialog::TakeEffect(CQV_MivoFx* pFx)
{
    delete m_pFx;
    m_pFx = pFx;
    if (m_pFx)
        m_pFx->SetObjects(m_pSelection, 1);
    // The effect works on copies; the selected layers take their transforms into
    // their points only when OK changes the page, after the copy for Undo.
    m_bCommitLayers = m_pSelection != nullptr;
}
