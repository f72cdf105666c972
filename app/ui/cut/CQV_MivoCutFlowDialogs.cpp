/*
 * Drives small modal windows and carries what the user enters into the device, the caller's
 * variables or the user's cutter list. A window that takes input binds and fills its controls in
 * OnInitDialog. On 'ok  ' its SaveToSettings checks the input: false leaves the window open, true
 * lets OnCommand end it with the command code as the modal result. Commands that only close a
 * window go through CutFlowEnds. The save window also keeps its folder in g_pathSaveCutLocation,
 * so the next one opens with the folder chosen last.
 */
#include "app/ui/cut/CQV_MivoCutFlowDialogs.h"

#include <cmath>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/document/CQV_MivoData.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/ui/CQV_FileDialog.h"

CQV_Path g_pathSaveCutLocation;

namespace {

constexpr unsigned long kCutFlowErrorTitle = 10000;
constexpr unsigned long kCutFlowNoFolderText = 3047;
constexpr unsigned long kCutFlowNoNameText = 3090;
constexpr unsigned long kCutFlowReplaceTitle = 3091;
constexpr unsigned long kCutFlowReplaceText = 3092;
constexpr unsigned long kCutFlowNoBrandText = 1271;
constexpr int32_t kCutFlowDigitsAndPoint = 6;
constexpr int32_t kCutFlowRegMarkKind = 22;
constexpr double kCutFlowMinInches = 2.0;
constexpr double kCutFlowMaxInches = 40.0;

bool CutFlowEnds(CQV_Dialog& dialog, uint64_t command, std::initializer_list<const char*> codes)
{
    for (const char* code : codes) {
        // The first character goes into the top byte, so "ok  " becomes 0x6F6B2020. Four bytes are
        // read from each code, so a shorter one has to be padded with spaces.
        const uint64_t value = (uint64_t(uint8_t(code[0])) << 24) | (uint64_t(uint8_t(code[1])) << 16) |
                               (uint64_t(uint8_t(code[2])) << 8) | uint64_t(uint8_t(code[3]));
        if (command == value) {
            dialog.EndDialog(int64_t(command));
            return true;
        }
    }
    return false;
}

} // namespace

// ---- save cut

bool CQV_MivoCutterSaveCutDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("bLoc"), &m_buttonChoose);
    AttachControl(QV_FourCC("sLoc"), &m_staticLocation);
    AttachControl(QV_FourCC("eNam"), &m_editName);
    AttachControl(QV_FourCC("cReg"), &m_checkAddRegMarks);
    CQV_MivoCutterSettings* settings = m_pDevice ? m_pDevice->GetSettings() : nullptr;
    CQV_MivoCutter* cutter = settings ? settings->GetOwner() : nullptr;
    m_checkAddRegMarks.Show(cutter && cutter->GetRegMarks() != nullptr);
    // The state is set even when the box is hidden, because OnCommand reads it either way. Without
    // a device, settings or owner the box is hidden and unchecked.
    m_checkAddRegMarks.SetCheck(cutter && cutter->m_Kind == kCutFlowRegMarkKind);
    // The remembered folder may have been removed since it was chosen. In that case m_pathLocation
    // stays unset and SaveToSettings refuses until a folder is picked.
    if (g_pathSaveCutLocation.FolderExists()) {
        m_pathLocation = g_pathSaveCutLocation;
        m_staticLocation.SetText(m_pathLocation.GetPathString().c_str(), false);
    } else {
        m_staticLocation.SetText("", false);
    }
    m_editName.SetText("", false);
    return true;
}

void CQV_MivoCutterSaveCutDialog::ChooseFolder()
{
    CQV_FileDialogFolder panel;
    CQV_FileDialogSettings settings;
    CQV_FileDialogResult result;
    // A cancelled panel leaves the earlier location and its text as they were.
    if (!panel.DoModal(&settings, &result) || !result.m_bValid)
        return;
    m_pathLocation = result.m_Path;
    m_staticLocation.SetText(m_pathLocation.GetPathString().c_str(), false);
    // Remembered at the moment of choosing, so the folder is kept even if this window is then
    // cancelled.
    g_pathSaveCutLocation = result.m_Path;
}

bool CQV_MivoCutterSaveCutDialog::SaveToSettings()
{
    // Tested again on OK, since the folder can disappear while the window is open.
    if (!m_pathLocation.FolderExists()) {
        Mivo_MessageBoxId(this, kCutFlowErrorTitle, kCutFlowNoFolderText);
        return false;
    }
    m_strName.Empty();
    m_editName.GetTextString(&m_strName);
    // An empty name can come back as null or as an empty string; both are refused.
    if (!m_strName.GetString() || !*m_strName.GetString()) {
        Mivo_MessageBoxId(this, kCutFlowErrorTitle, kCutFlowNoNameText);
        return false;
    }
    CQV_Path target;
    target.SetPathInFolder(m_pathLocation, m_strName.GetString());
    // Never overwrite a file without asking.
    if (target.FileExists()) {
        CQV_MessageBoxOptions options(this, QV_MB_OK_CANCEL | QV_MB_WARNING, nullptr, nullptr);
        // A box that could not be shown counts as a refusal, the same as Cancel.
        if (!Mivo_ShowMessageBoxId(&options, kCutFlowReplaceTitle, kCutFlowReplaceText, m_strName.GetString()) ||
            options.m_Result != QV_RESULT_OK)
            return false;
    }
    return true;
}

int CQV_MivoCutterSaveCutDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("bLoc")) {
        ChooseFolder();
        return 1;
    }
    if (command == QV_FourCC("ok  ")) {
        if (!SaveToSettings())
            return 1;
        // Uses the folder and name that SaveToSettings has just checked, so that call has to come
        // first.
        CQV_Path output;
        output.SetPathInFolder(m_pathLocation, m_strName.GetString());
        if (m_pDevice) {
            m_pDevice->SetSaveFilePath(&output);
            m_pDevice->m_bPrintAndCut = m_checkAddRegMarks.GetCheck();
        }
        EndDialog(int64_t(command));
        return 1;
    }
    return CutFlowEnds(*this, command, {"not!"}) ? 1 : 0;
}

// ---- mat origin warning

int CQV_MivoWarningMatOriginNotSetDialog::OnCommand(uint64_t command, int64_t*)
{
    // The three codes end the window with different results, by which the caller can tell the
    // choices apart.
    return CutFlowEnds(*this, command, {"bCal", "bCon", "not!"}) ? 1 : 0;
}

// ---- custom material size

bool CQV_MivoCustomMaterialSizeDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("eMtw"), &m_editW);
    AttachControl(QV_FourCC("eMth"), &m_editH);
    for (CQV_ControlEditBox* box : {&m_editW, &m_editH}) {
        box->SetCharFilter(kCutFlowDigitsAndPoint);
        // SaveToSettings tests the same bounds again before it writes anything.
        box->SetRange(kCutFlowMinInches, kCutFlowMaxInches, 1.0);
    }
    LoadFromSettings();
    return true;
}

// The caller's values are in 1/1000 inch, so 12000 is shown as 12 inches. A null pointer leaves
// its box alone.
void CQV_MivoCustomMaterialSizeDialog::LoadFromSettings()
{
    // 'eMtw' carries the height and 'eMth' the width.
    if (m_pHeight)
        m_editW.SetDouble(0, 2, false, Mivo_MilsToInches(*m_pHeight));
    if (m_pWidth)
        m_editH.SetDouble(0, 2, false, Mivo_MilsToInches(*m_pWidth));
}

bool CQV_MivoCustomMaterialSizeDialog::SaveToSettings()
{
    // The boxes are read crosswise, as LoadFromSettings fills them; change both methods together
    // or the sides get exchanged.
    const double height = m_editW.GetDouble();
    const double width = m_editH.GetDouble();
    auto inRange = [](double v) { return std::isfinite(v) && v >= kCutFlowMinInches && v <= kCutFlowMaxInches; };
    // Both sides are checked before either is written, so a bad height cannot leave a new width
    // behind. The bounds themselves pass: 2 and 40 are accepted, 1.99 is not.
    if (!inRange(width) || !inRange(height))
        return false;
    if (m_pWidth)
        *m_pWidth = Mivo_InchesToMils(width);
    if (m_pHeight)
        *m_pHeight = Mivo_InchesToMils(height);
    return true;
}

int CQV_MivoCustomMaterialSizeDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("ok  ")) {
        if (SaveToSettings())
            EndDialog(int64_t(command));
        return 1;
    }
    return CutFlowEnds(*this, command, {"not!"}) ? 1 : 0;
}

// ---- cutter chooser

bool CQV_MivoCutterChooseDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("mCmp"), &m_comboBrand);
    m_comboBrand.ResetContent();
    // This entry takes row 0, so the cutter at catalogue index i stands at row i + 1. FillModels
    // and SaveToSettings subtract that one: row 3 is GetAt(2).
    m_comboBrand.AddStringId(kCutFlowNoBrandText);
    if (CQV_MivoCutterList* catalogue = Mivo_FindCutterList(100))
        for (CQV_MivoCutter* cutter : catalogue->m_Cutters) {
            CQV_String brand, model;
            cutter->GetNames(brand, model);
            m_comboBrand.AddString(brand.GetString());
        }
    m_comboBrand.SetCurSel(0);
    AttachControl(QV_FourCC("mMod"), &m_comboModel);
    m_comboModel.ResetContent();
    return true;
}

// Refills the model list for the chosen brand. Row 0, no selection or a missing catalogue leaves
// it empty.
void CQV_MivoCutterChooseDialog::FillModels()
{
    m_comboModel.ResetContent();
    const int64_t row = m_comboBrand.GetCurSel();
    CQV_MivoCutterList* catalogue = Mivo_FindCutterList(100);
    CQV_MivoCutter* cutter = row > 0 && catalogue ? catalogue->GetAt(row - 1) : nullptr;
    if (!cutter)
        return;
    cutter->FillModelList(m_comboModel);
    m_comboModel.SetCurSel(0);
}

bool CQV_MivoCutterChooseDialog::SaveToSettings()
{
    const int64_t row = m_comboBrand.GetCurSel();
    CQV_MivoCutterList* catalogue = Mivo_FindCutterList(100);
    CQV_MivoCutter* cutter = row > 0 && catalogue ? catalogue->GetAt(row - 1) : nullptr;
    // List 100 is the catalogue to choose from; list 0 receives the choice and is the one whose
    // current cutter is set.
    CQV_MivoCutterList* mine = Mivo_FindCutterList(0);
    if (!cutter || !mine)
        return false;
    // A cutter chosen before is already in the list and must not be entered twice.
    if (mine->IndexOf(cutter) < 0)
        mine->InsertSorted(cutter);
    // With no model selected the cutter keeps the model it has.
    const int64_t model = m_comboModel.GetCurSel();
    if (model >= 0)
        cutter->SelectModelAt(model);
    mine->SetCurrent(cutter);
    // Saved last, so that the new entry, its model and the current cutter are all in place.
    Mivo_SaveSettings(&Mivo_GetAppSettings());
    return true;
}

int CQV_MivoCutterChooseDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("mCmp")) {
        FillModels();
        return 1;
    }
    // With row 0 selected SaveToSettings returns false and the window stays open.
    if (command == QV_FourCC("ok  ")) {
        if (SaveToSettings())
            EndDialog(int64_t(command));
        return 1;
    }
    return CutFlowEnds(*this, command, {"not!"}) ? 1 : 0;
}

// ---- repeat question

int CQV_MivoCutRepeatDialog::OnCommand(uint64_t command, int64_t*)
{
    // Either code ends the window; other commands return 0 as not handled here.
    return CutFlowEnds(*this, command, {"ok  ", "bRep"}) ? 1 : 0;
}
