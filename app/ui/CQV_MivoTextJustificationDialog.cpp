/*
 * Runs the modal window that edits the full-justification options of the selected texts, writing
 * previews straight into those texts. The constructor first copies each text's options and opens
 * an undo action. After that the controls are read into m_Options and Apply passes these to the
 * selection. Close either commits the action and hands it to the workspace, or writes the copies
 * back. Widths are kept in inches and converted by m_UnitFactor only at the edit box.
 */
#include "app/ui/CQV_MivoTextJustificationDialog.h"

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"

namespace {

constexpr unsigned long kJustifyUndoTitle = 22800;
constexpr int64_t kJustifyParameter = 2221;

}  // namespace

CQV_MivoTextJustificationDialog::CQV_MivoTextJustificationDialog(CQV_MivoWorkspaceHost* pWorkspace,
                                                                 CQV_MivoSelection* pSelection)
    : m_pSelection(pSelection), m_pWorkspace(pWorkspace)
{
    // Starting values that stand when there is no selection to ask: as list indexes they read
    // "word", "Longest line" and "Full", with a width of 1 inch.
    m_Options.nChoice1 = 1;
    m_Options.nMode = 1;
    m_Options.nChoice3 = 0;
    m_Options.fSpacing = 1.0;
    if (!m_pWorkspace || !m_pSelection)
        return;
    m_pUndoAction = m_pWorkspace->NewUndoAction(kJustifyUndoTitle, 0);
    if (m_pUndoAction)
        m_pUndoAction->Begin(CQV_UndoAction_Mivo::kModeItems);
    // Copies and undo items are taken before any control can change a text, so they belong to the
    // state before the first preview. m_Before holds plain pointers, so the texts must outlive the
    // window.
    std::vector<CQV_MivoObjectGroupText*> texts;
    m_pSelection->CollectTexts(texts, 1);
    for (CQV_MivoObjectGroupText* text : texts) {
        m_Before.emplace_back(text, *text->GetFullJustifyOptions());
        if (m_pUndoAction)
            m_pUndoAction->AddItem(new CQV_UndoActionItem_Mivo_EditText(text));
    }
}

// Close leaves the pointer null, so this frees only an action that never went through Close.
CQV_MivoTextJustificationDialog::~CQV_MivoTextJustificationDialog() { delete m_pUndoAction; }

int64_t CQV_MivoTextJustificationDialog::Run(void* pParent)
{
    return DoModal(QV_GetAppInstance(), kController, pParent, kJustifyParameter, nullptr);
}

bool CQV_MivoTextJustificationDialog::OnInitDialog()
{
    // The order matters: controls are bound first, then the lists are filled, and only then can
    // UpdateControls select entries in them.
    AttachControls();
    InitControls();
    UpdateControls(0, 0);
    return true;
}

bool CQV_MivoTextJustificationDialog::AttachControls()
{
    AttachControl(QV_FourCC("mAdj"), &m_comboAdjust);
    AttachControl(QV_FourCC("mWid"), &m_comboWidth);
    AttachControl(QV_FourCC("mLst"), &m_comboLastLine);
    AttachControl(QV_FourCC("eWid"), &m_editWidth);
    AttachControl(QV_FourCC("cUpd"), &m_checkAutoPreview);
    AttachControl(QV_FourCC("bUpd"), &m_buttonPreview);
    return true;
}

bool CQV_MivoTextJustificationDialog::InitControls()
{
    m_editWidth.SetCharFilter(QV_EDIT_FILTER_DECIMAL);
    m_editWidth.AttachArrows(0, 0, 0.001, 10, 0.1);
    m_editWidth.SetNotifyDialog(this, 0);
    m_comboAdjust.ResetContent();
    // The position of an entry is the value stored in the options, here nChoice1, so "word" is 1.
    // Reordering any of the three lists would change what existing options mean.
    for (const char* item : {"Char and word", "word", "char width", "char size"})
        m_comboAdjust.AddString(item);
    m_comboWidth.ResetContent();
    for (const char* item : {"Custom", "Longest line"})
        m_comboWidth.AddString(item);
    m_comboLastLine.ResetContent();
    for (const char* item : {"Full", "left", "center", "right"})
        m_comboLastLine.AddString(item);
    // The limits are in the unit shown, so they follow the same codes as SetUnits: 1 for
    // millimetres, 2 for centimetres, anything else inches.
    const int unit = m_pWorkspace && m_pWorkspace->GetCurrentData() ? m_pWorkspace->GetCurrentData()->m_Units : 0;
    if (unit == 1)
        m_editWidth.SetRange(0.001, 200, 5);
    else if (unit == 2)
        m_editWidth.SetRange(0.001, 20, 0.2);
    else
        m_editWidth.SetRange(0.001, 10, 0.1);
    return true;
}

void CQV_MivoTextJustificationDialog::SetUnits(int unit)
{
    // Display units per inch: a stored width of 0.5 is shown as 12.7 in millimetres and 1.27 in
    // centimetres.
    m_UnitFactor = unit == 1 ? 25.4 : unit == 2 ? 2.54 : 1.0;
    m_editWidth.SetUnits(unit == 1 ? QV_MeasureUnit::Mm : unit == 2 ? QV_MeasureUnit::Cm : QV_MeasureUnit::Inch, false);
}

void CQV_MivoTextJustificationDialog::UpdateControls(int64_t, int64_t)
{
    // The unit has to be set before the width is written below, since that multiplies by
    // m_UnitFactor.
    SetUnits(m_pWorkspace && m_pWorkspace->GetCurrentData() ? m_pWorkspace->GetCurrentData()->m_Units : 0);
    if (m_pSelection)
        m_pSelection->GetTextFullJustifyOptions(m_Options);
    m_comboAdjust.SetCurSel(m_Options.nChoice1);
    m_comboWidth.SetCurSel(m_Options.nMode);
    m_editWidth.SetDouble(0, 3, false, m_Options.fSpacing * m_UnitFactor);
    m_editWidth.Show(m_Options.nMode == 0);
    m_comboLastLine.SetCurSel(m_Options.nChoice3);
}

bool CQV_MivoTextJustificationDialog::ReadControls()
{
    // Works on a copy, so a rejected width leaves m_Options wholly unchanged, the list choices
    // included.
    QV_FULL_JUSTIFY read = m_Options;
    read.nChoice1 = static_cast<int32_t>(m_comboAdjust.GetCurSel());
    read.nMode = static_cast<int32_t>(m_comboWidth.GetCurSel());
    if (read.nMode == 0) {
        double value = 0.0;
        // Written as a negated test so that a NaN fails as well. With a longest-line width the box
        // is not read and fSpacing keeps its last value.
        if (!m_editWidth.GetDoubleChecked(&value) || !(value / m_UnitFactor > 0.0))
            return false;
        read.fSpacing = value / m_UnitFactor;
    }
    read.nChoice3 = static_cast<int32_t>(m_comboLastLine.GetCurSel());
    m_Options = read;
    return true;
}

void CQV_MivoTextJustificationDialog::Apply()
{
    // A width that cannot be used ends the preview silently; the texts keep the options they were
    // last given.
    if (!ReadControls() || !m_pSelection)
        return;
    m_pSelection->SetTextFullJustifyOptions(m_Options);
    if (m_pWorkspace)
        m_pWorkspace->UpdateMatView(0);
}

void CQV_MivoTextJustificationDialog::OnWidthModeChanged()
{
    // The box is shown only for entry 0, "Custom". This happens with or without auto preview,
    // which decides only whether the texts follow at once.
    m_Options.nMode = static_cast<int32_t>(m_comboWidth.GetCurSel());
    m_editWidth.Show(m_Options.nMode == 0);
    if (m_checkAutoPreview.GetCheck())
        Apply();
}

int CQV_MivoTextJustificationDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    // The preview follows when editing of the width ends, not on each keystroke.
    if (pControl == &m_editWidth && m_checkAutoPreview.GetCheck())
        Apply();
    return 0;
}

int CQV_MivoTextJustificationDialog::OnCommand(uint64_t command, int64_t*)
{
    // The auto preview box shares this branch with two of the lists, so a command from it applies
    // the current controls at once if it is checked.
    if (command == QV_FourCC("cUpd") || command == QV_FourCC("mAdj") || command == QV_FourCC("mLst")) {
        if (m_checkAutoPreview.GetCheck())
            Apply();
        return 1;
    }
    // The preview button applies whatever the state of the auto preview box.
    if (command == QV_FourCC("bUpd")) {
        Apply();
        return 1;
    }
    if (command == QV_FourCC("mWid")) {
        OnWidthModeChanged();
        return 1;
    }
    if (command == QV_FourCC("not!")) {
        Close(command);
        return 1;
    }
    // The code is four characters, with two trailing spaces. The controls are read again because
    // changes may never have been previewed, and the selection gets them before Close commits the
    // undo action.
    if (command == QV_FourCC("ok  ")) {
        // A width that is no width keeps the window open.
        if (!ReadControls())
            return 1;
        if (m_pSelection)
            m_pSelection->SetTextFullJustifyOptions(m_Options);
        Close(command);
        return 1;
    }
    return 0;
}

void CQV_MivoTextJustificationDialog::Close(uint64_t code)
{
    if (code == QV_FourCC("ok  ") && m_pUndoAction && m_pWorkspace) {
        m_pUndoAction->Commit();
        m_pUndoAction->End(CQV_UndoAction_Mivo::kModeItems);
        // The action now belongs to the workspace and must not be deleted here.
        m_pWorkspace->AddUndoAction(m_pUndoAction, 0);
    } else {
        // What a preview set is taken back.
        for (const auto& [text, options] : m_Before)
            text->SetFullJustifyOptions(options);
        delete m_pUndoAction;
    }
    // Cleared on both paths, since the destructor would otherwise delete an action already handed
    // over or freed.
    m_pUndoAction = nullptr;
    if (m_pWorkspace) {
        m_pWorkspace->UpdateMatView(0);
        m_pWorkspace->RefreshPropertiesSection(QV_PROPERTIES_TEXT);
    }
    EndDialog(int64_t(code));
}
