/*
 * Changes the spacing on the selected objects while an undo action, prepared in the constructor,
 * stays pending for as long as the window is open. Preview and OK both go through Apply, which
 * reads the box into m_settings and writes that to the selection. End then settles the action,
 * either handing it to the workspace or undoing it. The box works in the document's unit and
 * m_settings in inches, with m_UnitFactor between them.
 */
#include "app/ui/effects/CQV_MivoPierceDialog.h"

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"

namespace {

constexpr int64_t kPierceUndoTitle = 4097;

}  // namespace

CQV_MivoPierceDialog::CQV_MivoPierceDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection)
    : CQV_MivoWorkspaceWindow(pWorkspace), m_pSelection(pSelection)
{
    if (!m_pWorkspace)
        return;
    if (CQV_MivoControlMatUI* mat = m_pWorkspace->GetMatControl())
        mat->ResetTools();
    Mivo_ResetModifyCount();
    // Prepared before any Apply can touch an object, so that End can go back to the state before
    // the first preview.
    m_pUndoAction = m_pWorkspace->NewUndoAction(kPierceUndoTitle, 0);
    if (m_pUndoAction) {
        if (m_pSelection)
            m_pSelection->RecordAppearances(m_pUndoAction);
        m_pUndoAction->Begin(CQV_UndoAction_Mivo::kModeItems);
        m_pUndoAction->WriteCopy();
    }
}

CQV_MivoPierceDialog::~CQV_MivoPierceDialog()
{
    // End sets the pointer to null, so this frees the action only when the window goes away
    // without End having run.
    delete m_pUndoAction;
    m_pUndoAction = nullptr;
}

bool CQV_MivoPierceDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("eSpc"), &m_editSize);
    m_editSize.SetNotifyDialog(this, 0);
    m_editSize.SetCharFilter(QV_EDIT_FILTER_DECIMAL);
    m_editSize.AttachArrows(0, 0, kMinSize, kMaxSize, kStep);
    LoadFromSettings();
    return true;
}

void CQV_MivoPierceDialog::LoadFromSettings()
{
    const CQV_MivoData* data = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    const int unit = data ? data->m_Units : 0;
    // Inches times this factor give the shown value: a spacing of 0.5 appears as 12.7 in mm and as
    // 1.27 in cm.
    m_UnitFactor = unit == 1 ? 25.4 : unit == 2 ? 2.54 : 1.0;
    m_editSize.SetUnits(unit == 1 ? QV_MeasureUnit::Mm : unit == 2 ? QV_MeasureUnit::Cm : QV_MeasureUnit::Inch, false);
    // A mixed selection shows the first object's spacing.
    m_settings = QV_PIERCE_SETTINGS();
    // The defaults set above stay when nothing is selected or the first object has no pierce
    // settings.
    if (m_pSelection && !m_pSelection->m_Objects.empty())
        if (const QV_PIERCE_SETTINGS* first = m_pSelection->m_Objects.front()->GetPierce())
            m_settings = *first;
    m_editSize.SetDouble(0, 3, false, m_settings.fSpacing * m_UnitFactor);
}

int CQV_MivoPierceDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    double value = 0.0;
    // The value is already in the box's unit, so it is written back without the factor.
    if (pControl == &m_editSize && m_editSize.GetDoubleChecked(&value))
        m_editSize.SetDouble(0, 3, false, value);
    return 0;
}

bool CQV_MivoPierceDialog::SaveToSettings()
{
    double value = 0.0;
    if (!m_editSize.GetDoubleChecked(&value))
        return true;
    // Written as a negated test so that a NaN is refused too; m_settings keeps its former spacing.
    if (!(value > 0.0))
        return false;
    m_settings.fSpacing = value / m_UnitFactor;
    return true;
}

bool CQV_MivoPierceDialog::Apply()
{
    if (!SaveToSettings())
        return false;
    // A box without a number gets here as well, and then the spacing loaded or last saved goes to
    // the whole selection.
    if (m_pSelection)
        m_pSelection->SetPierce(&m_settings);
    if (m_pWorkspace)
        m_pWorkspace->UpdateMatView(0);
    return true;
}

void CQV_MivoPierceDialog::End(int64_t code)
{
    if (m_pUndoAction) {
        m_pUndoAction->Commit();
        // On OK the workspace takes over the action, so the pointer is dropped without a delete.
        // With another code, or without a workspace, the action is undone and deleted here.
        if (code == int64_t(QV_FourCC("ok  ")) && m_pWorkspace) {
            m_pUndoAction->End(CQV_UndoAction_Mivo::kModeItems);
            m_pWorkspace->AddUndoAction(m_pUndoAction, 0);
        } else {
            m_pUndoAction->Undo();
            delete m_pUndoAction;
        }
        m_pUndoAction = nullptr;
    }
    if (m_pWorkspace) {
        m_pWorkspace->UpdateMatView(0);
        m_pWorkspace->RefreshLayersPanel(false);
    }
    EndDialog(code);
}

int CQV_MivoPierceDialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    // The result is not needed: a refused size changes no object, and the window stays open either
    // way.
    case QV_FourCC("bPrv"): Apply(); return 1;
    case QV_FourCC("ok  "):
        // A size of 0 or less keeps the window open.
        if (Apply())
            End(int64_t(command));
        return 1;
    case QV_FourCC("not!"): End(int64_t(command)); return 1;
    default: return 0;
    }
}
