/*
 * Lets the user name a new material preset and tick which of the offered values it keeps, then
 * adds it to the manager or merges it into the user preset of that name. The table kRows drives
 * attaching, loading and saving; m_nFlags2 says which values are offered, and m_nFlags receives
 * those that are ticked. OK runs SaveToSettings: a free name returns true and OnCommand ends the
 * dialog, while a taken name goes through OnReplaceAnswered, which ends it itself. Both ways lead
 * to EndWithResult, which saves the presets file. m_pPreset is null once the preset is handed over
 * or deleted.
 */
#include "app/ui/cutter/CQV_MivoCutAddPreset4Dialog.h"

#include <functional>
#include <iterator>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/records/QV_PresetFile.h"
#include "app/ui/cutter/CQV_MivoCutSettingsMaterialControls4.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

constexpr unsigned long kAddPresetErrorTitle = 10000;
constexpr unsigned long kAddPresetNoNameText = 3074;
constexpr unsigned long kAddPresetBadNameText = 3075;
constexpr unsigned long kAddPresetStockNameText = 1454;
constexpr unsigned long kAddPresetReplaceTitle = 1266;
constexpr unsigned long kAddPresetReplaceText = 1267;
constexpr unsigned long kAddPresetTypeTexts[] = {1060, 1061};
// Warning with No and Yes; Yes answers 'ok  '.
constexpr uint64_t kAddPresetReplaceBox = QV_MB_NO_YES | QV_MB_WARNING;

// These numbers index kRows, so their order has to match the table; kAddPresetRowCount stays last
// because it gives the number of rows.
enum AddPresetRow {
    kAddPresetRowSpeed, kAddPresetRowPressure, kAddPresetRowHolder, kAddPresetRowBladeOffset, kAddPresetRowOvercut, kAddPresetRowPasses, kAddPresetRowQuality, kAddPresetRowDepth,
    kAddPresetRowUpSpeed, kAddPresetRowPlungeSpeed, kAddPresetRowLiftSpeed, kAddPresetRowCount
};

} // namespace

// One value the preset may keep: its box and text, the bits it stands for (the
// second is the list-index form of a length, or the end depth), whether the box
// starts from the defined bit or checked, and whether an unoffered row is hidden.
struct CQV_MivoCutAddPreset4Dialog::ValueRow {
    uint64_t checkTag;
    uint64_t textTag;
    // Pointers to members let one static table serve every dialog object; RowCheck and RowText
    // apply them to this.
    CQV_ControlCheckBox CQV_MivoCutAddPreset4Dialog::*check;
    CQV_ControlStaticText CQV_MivoCutAddPreset4Dialog::*text;
    // A zero in second means the row has a single bit, and or-ing it in changes nothing.
    int64_t first, second;
    bool startsChecked;
    // When false, LoadFromSettings leaves the controls of an unoffered row untouched.
    bool hiddenWhenNotOffered;
};

using AddDlg = CQV_MivoCutAddPreset4Dialog;
// Listed in AddPresetRow order. The static_assert in RowCheck catches a missing or extra row, but
// not two rows in the wrong order, which would pair a box with another value's text.
const AddDlg::ValueRow AddDlg::kRows[] = {
    {QV_FourCC("cSpd"), QV_FourCC("sSpd"), &AddDlg::m_checkSpeed, &AddDlg::m_staticSpeed, QV_MAT_SPEED, 0, false, false},
    {QV_FourCC("cPrs"), QV_FourCC("sPrs"), &AddDlg::m_checkPressure, &AddDlg::m_staticPressure, QV_MAT_PRESSURE, 0, false, false},
    {QV_FourCC("cHld"), QV_FourCC("sHld"), &AddDlg::m_checkHolder, &AddDlg::m_staticHolder, QV_MAT_HOLDER, 0, false, false},
    {QV_FourCC("cBlo"), QV_FourCC("sBlo"), &AddDlg::m_checkBladeOffset, &AddDlg::m_staticBladeOffset, QV_MAT_OFFSET, QV_MAT_OFFSET_INDEX,
     false, false},
    {QV_FourCC("cOvr"), QV_FourCC("sOvr"), &AddDlg::m_checkOvercut, &AddDlg::m_staticOvercut, QV_MAT_OVERCUT, QV_MAT_OVERCUT_INDEX, false,
     false},
    {QV_FourCC("cMlc"), QV_FourCC("sMlc"), &AddDlg::m_checkMultiCut, &AddDlg::m_staticMultiCut, QV_MAT_PASSES, 0, false, true},
    {QV_FourCC("cQul"), QV_FourCC("sQul"), &AddDlg::m_checkQuality, &AddDlg::m_staticQuality, QV_MAT_QUALITY, 0, false, true},
    {QV_FourCC("cCdp"), QV_FourCC("sCdp"), &AddDlg::m_checkCuttingDepth, &AddDlg::m_staticCuttingDepth, QV_MAT_START_DEPTH,
     QV_MAT_END_DEPTH, true, true},
    {QV_FourCC("cSpU"), QV_FourCC("sSpU"), &AddDlg::m_checkUpSpeed, &AddDlg::m_staticUpSpeed, QV_MAT_MOVE_SPEED, 0, true, true},
    {QV_FourCC("cSpP"), QV_FourCC("sSpP"), &AddDlg::m_checkPlungeSpeed, &AddDlg::m_staticPlungeSpeed, QV_MAT_PLUNGE_SPEED, 0, true, true},
    {QV_FourCC("cSpL"), QV_FourCC("sSpL"), &AddDlg::m_checkLeftSpeed, &AddDlg::m_staticLiftSpeed, QV_MAT_LIFT_SPEED, 0, true, true},
};

CQV_MivoCutAddPreset4Dialog::CQV_MivoCutAddPreset4Dialog(CQV_MivoData* pDocument, CQV_MivoCutter* pCutter,
                                                         CQV_MivoCutMaterialPresetManager* pManager,
                                                         CQV_MivoCutMaterialPreset* pPreset)
    : m_pDocument(pDocument), m_pCutter(pCutter), m_pManager(pManager), m_pPreset(pPreset)
{
}

CQV_MivoCutAddPreset4Dialog::~CQV_MivoCutAddPreset4Dialog()
{
    // Frees the preset after a cancel; after a store or a replacement the pointer is null and
    // nothing happens.
    delete m_pPreset;
}

CQV_ControlCheckBox& CQV_MivoCutAddPreset4Dialog::RowCheck(int row)
{
    static_assert(std::size(kRows) == kAddPresetRowCount);
    return this->*kRows[row].check;
}

CQV_ControlStaticText& CQV_MivoCutAddPreset4Dialog::RowText(int row)
{
    return this->*kRows[row].text;
}

bool CQV_MivoCutAddPreset4Dialog::AttachControls()
{
    AttachControl(QV_FourCC("eNam"), &m_editName);
    AttachControl(QV_FourCC("sTyp"), &m_staticPresetType);
    // Tags and controls both come from kRows, so a new table row is attached without a change
    // here.
    for (int i = 0; i < kAddPresetRowCount; ++i) {
        AttachControl(kRows[i].checkTag, &RowCheck(i));
        AttachControl(kRows[i].textTag, &RowText(i));
    }
    return true;
}

bool CQV_MivoCutAddPreset4Dialog::OnInitDialog()
{
    // Attaching comes first because LoadFromSettings writes to the controls.
    AttachControls();
    InitControls();
    LoadFromSettings();
    return true;
}

// Needs a non-null m_pPreset. Speed, pressure and quality leave out untouched when the cutter or
// its settings are missing, so the caller's new string stays empty.
void CQV_MivoCutAddPreset4Dialog::FormatRow(int row, CQV_String& out) const
{
    const CQV_MivoCutMaterialPreset& n = *m_pPreset;
    CQV_MivoCutterSettings* s = m_pCutter ? m_pCutter->GetSettings() : nullptr;
    const int64_t offered = n.m_nFlags2;
    // Picks the device length when that form is offered and the list index otherwise. Without
    // settings both forms read "0.00 mm".
    auto millimetres = [&](bool byLength, int64_t value, double indexMm) {
        const double mm = byLength ? (s ? s->FromDeviceX(CQV_MivoCutterUnit::Mm, double(value)) : 0.0)
                                   : indexMm;
        out.Format("%.2f mm", mm);
    };
    switch (row) {
    case kAddPresetRowSpeed:
    case kAddPresetRowUpSpeed:
        if (m_pCutter) {
            const int64_t speed = row == kAddPresetRowSpeed ? n.m_nSpeed : n.m_nMoveSpeed;
            // FormatSpeed takes a setting rather than the stored speed, so the value is converted
            // first; the pressure row does the same with its force.
            m_pCutter->FormatSpeed(m_pCutter->GetSpeedSetting(speed), out);
        }
        break;
    case kAddPresetRowPressure:
        if (m_pCutter)
            m_pCutter->FormatForce(m_pCutter->GetForceSetting(n.m_nPressure), out);
        break;
    case kAddPresetRowHolder: out.SetString(n.m_HolderPreset.GetString()); break;
    case kAddPresetRowBladeOffset:
        millimetres((offered & QV_MAT_OFFSET) != 0, n.m_nBladeOffset,
                    s ? s->BladeOffsetIndexToMm(n.m_nBladeOffsetIndex) : 0.0);
        break;
    case kAddPresetRowOvercut:
        millimetres((offered & QV_MAT_OVERCUT) != 0, n.m_nOvercut, s ? s->OvercutIndexToMm(n.m_nOvercutIndex) : 0.0);
        break;
    case kAddPresetRowPasses: out.Format("%lld", static_cast<long long>(n.m_nPasses)); break;
    case kAddPresetRowQuality:
        if (s)
            s->QualityText(n.m_nQuality, out);
        break;
    case kAddPresetRowDepth:
        // With both depths offered, a start of 2 and an end of 5 read "2, 5"; with only the start
        // offered the text is "2".
        if ((offered & QV_MAT_START_DEPTH) && (offered & QV_MAT_END_DEPTH))
            out.Format("%lld, %lld", static_cast<long long>(n.m_nStartDepth), static_cast<long long>(n.m_nEndDepth));
        else
            out.Format("%lld", static_cast<long long>(n.m_nStartDepth));
        break;
    case kAddPresetRowPlungeSpeed: out.Format("%lld", static_cast<long long>(n.m_nPlungeSpeed)); break;
    case kAddPresetRowLiftSpeed: out.Format("%lld", static_cast<long long>(n.m_nLiftSpeed)); break;
    default: break;
    }
}

bool CQV_MivoCutAddPreset4Dialog::LoadFromSettings()
{
    if (!m_pPreset)
        return true;
    const CQV_MivoCutMaterialPreset& n = *m_pPreset;
    m_staticPresetType.SetTextId(kAddPresetTypeTexts[n.m_nType == QV_PRESET_DRAW ? 1 : 0]);
    for (int i = 0; i < kAddPresetRowCount; ++i) {
        const ValueRow& row = kRows[i];
        const int64_t bits = row.first | row.second;
        // Either form makes the row available: QV_MAT_OFFSET_INDEX alone in m_nFlags2 is enough to
        // offer the blade offset.
        const bool offered = (n.m_nFlags2 & bits) != 0;
        if (!offered) {
            if (row.hiddenWhenNotOffered) {
                RowCheck(i).Show(false);
                RowText(i).Show(false);
            }
            continue;
        }
        // Rows with startsChecked are ticked whenever they are offered; the others only when the
        // preset already has one of their bits in m_nFlags.
        RowCheck(i).SetCheck(row.startsChecked || (n.m_nFlags & bits) != 0);
        CQV_String text;
        FormatRow(i, text);
        RowText(i).SetTextString(text, false);
        RowCheck(i).Show(true);
        RowText(i).Show(true);
    }
    m_editName.SetTextString(n.m_Name, false);
    return true;
}

// True only when the preset was added under a free name. A completed replacement also returns
// false, because OnReplaceAnswered has already ended the dialog and true would make OnCommand end
// it a second time.
bool CQV_MivoCutAddPreset4Dialog::SaveToSettings()
{
    if (!m_pPreset || !m_pManager)
        return false;
    CQV_String name;
    m_editName.GetTextString(&name);
    const char* text = name.GetString();
    if (!text || !*text) {
        Mivo_MessageBoxId(this, kAddPresetErrorTitle, kAddPresetNoNameText);
        return false;
    }
    if (qv_preset_file::NameHasControls(text)) {
        Mivo_MessageBoxId(this, kAddPresetErrorTitle, kAddPresetBadNameText);
        return false;
    }
    CQV_MivoCutMaterialPreset& n = *m_pPreset;
    n.m_Name = name;
    // Built anew from the boxes at each OK, so a retry after a refused name does not keep bits the
    // user has since unticked.
    n.m_nFlags = 0;
    for (int i = 0; i < kAddPresetRowCount; ++i) {
        const ValueRow& row = kRows[i];
        const int64_t offered = n.m_nFlags2 & (row.first | row.second);
        // The offer is tested before the box, so a hidden or untouched box cannot add a flag for a
        // value that was not offered.
        if (!offered || !RowCheck(i).GetCheck())
            continue;
        // The two depths are separate values, so both bits may be kept. In the other pairs the
        // bits are two forms of one value and first wins: with QV_MAT_OFFSET and
        // QV_MAT_OFFSET_INDEX both offered, only QV_MAT_OFFSET is set.
        if (i == kAddPresetRowDepth)
            n.m_nFlags |= offered;  // start and end depth, as far as offered
        else
            n.m_nFlags |= (offered & row.first) ? row.first : row.second;
    }
    // Names compare exactly: "FELT" beside a stock "Felt" is a preset of its own.
    if (m_pManager->FindOwnedByName(text, 0x1)) {
        // A stock name is refused outright, with no replace question, so the user has to type
        // another one.
        Mivo_MessageBoxId(this, kAddPresetErrorTitle, kAddPresetStockNameText, text);
        return false;
    }
    for (int64_t i = 0; i < m_pManager->GetUserCount(); ++i) {
        CQV_MivoCutMaterialPreset* existing = m_pManager->GetUserAt(i);
        if (!existing || !existing->m_Name.IsEqual(text, true))
            continue;
        // OnReplaceAnswered takes its target from this member, so it has to be set before the
        // answer is passed on.
        m_pReplaced = existing;
        CQV_MessageBoxOptions box(this, kAddPresetReplaceBox, nullptr, nullptr);
        const bool shown = Mivo_ShowMessageBoxId(&box, kAddPresetReplaceTitle, kAddPresetReplaceText, text);
        // A box that could not be shown counts as a refusal. After a yes the preset behind n is
        // deleted, so n must not be used past this call.
        OnReplaceAnswered(shown ? box.m_Result : 0);
        return false;
    }
    CQV_MivoCutMaterialPreset* preset = m_pPreset;
    // Cleared before the manager takes the preset, so that the destructor does not delete it as
    // well.
    m_pPreset = nullptr;
    m_pManager->AddUserPreset(preset, QV_PRESET_TO_REFERENCES | QV_PRESET_MARK_MODIFIED);
    m_pManager->SetListMode(m_pManager->GetListMode());
    m_pManager->Select(preset);
    return true;
}

// Needs a non-null m_pPreset, which OnReplaceAnswered checks before the call. Type and name both
// have to match, so replacing a cut preset leaves objects with a draw preset of the same name
// alone.
void CQV_MivoCutAddPreset4Dialog::UpdateObjectsOfOpenDocuments()
{
    const CQV_MivoCutMaterialPreset& n = *m_pPreset;
    // A std::function because the lambda calls itself for the children, going as deep as the
    // object tree.
    std::function<void(CQV_MivoObject*)> visit = [&](CQV_MivoObject* o) {
        if (!o)
            return;
        for (CQV_MivoObject* child : o->m_Children)
            visit(child);
        const CQV_MivoCutMaterialPreset* own = o->GetMaterialPresetPointer();
        if (own && own->m_nType == n.m_nType && own->m_Name.IsEqual(n.m_Name, true))
            o->SetMaterialPreset(&n);
    };
    // Takes the owner's whole document list if there is an owner, otherwise just this document;
    // with no document the list stays empty and nothing is updated.
    std::vector<CQV_MivoData*> documents;
    if (m_pDocument && m_pDocument->m_pOwner)
        documents = m_pDocument->m_pOwner->m_Documents;
    else if (m_pDocument)
        documents.push_back(m_pDocument);
    for (CQV_MivoData* d : documents)
        for (int64_t p = 0; d && p < d->GetPageCount(); ++p)
            if (CQV_MivoPage* page = d->GetPage(p))
                visit(page->m_pRoot);
}

void CQV_MivoCutAddPreset4Dialog::OnReplaceAnswered(uint64_t answer)
{
    CQV_MivoCutMaterialPreset* existing = m_pReplaced;
    // Cleared before the checks, so a declined question leaves no target behind for a later
    // answer.
    m_pReplaced = nullptr;
    if (answer != QV_RESULT_OK || !existing || !m_pPreset || !m_pManager)
        return;
    // Has to run before the delete below, since it reads the type, name and values from m_pPreset.
    UpdateObjectsOfOpenDocuments();
    // The user preset keeps its place in the list and takes every new value.
    const bool standard = existing->m_bStandard;
    existing->Assign(*m_pPreset);
    // Put back after Assign so that the replaced preset keeps its own mark, whatever the new one
    // carries.
    existing->m_bStandard = standard;
    m_pManager->SetModified(true);
    m_pManager->Select(existing);
    // The values now live in existing, whose address has not changed, so the new preset is no
    // longer needed.
    delete m_pPreset;
    m_pPreset = nullptr;
    EndWithResult(QV_FourCC("ok  "));
}

int CQV_MivoCutAddPreset4Dialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("ok  "):
        // False needs no further step here: either the user has to correct the name, or a
        // replacement has already ended the dialog.
        if (SaveToSettings())
            EndWithResult(QV_FourCC("ok  "));
        return 1;
    case QV_FourCC("not!"): EndWithResult(QV_FourCC("not!")); return 1;
    default: return 0;
    }
}

void CQV_MivoCutAddPreset4Dialog::EndWithResult(int64_t code)
{
    // Cancel skips this block and closes without writing the file. A failed save does not stop the
    // dialog from ending with OK.
    if (uint64_t(code) == QV_FourCC("ok  ") && m_pManager) {
        m_pManager->SetModified(true);
        CQV_String file;
        // The preset stays for this session either way; the user hears that it will
        // not be there after a restart.
        if (!Mivo_SaveMaterialPresetFile(m_pCutter ? m_pCutter->GetSettings() : nullptr, &file))
            Mivo_MessageBoxId(this, kAddPresetErrorTitle, kMivo_PresetFileNotSavedText, file.GetString());
    }
    EndDialog(code);
}

int64_t Mivo_RunAddPresetDialog(CQV_Dialog* pHost, CQV_MivoData* pDocument, CQV_MivoCutter* pCutter,
                                CQV_MivoCutMaterialPresetManager* pManager, CQV_MivoCutMaterialPreset* pPreset)
{
    // As a local, the dialog deletes a preset that was not stored when this function returns, so
    // the caller must not touch pPreset after a cancel.
    CQV_MivoCutAddPreset4Dialog dialog(pDocument, pCutter, pManager, pPreset);
    CQV_AppInstance* instance = pHost ? pHost->GetAppInstance() : nullptr;
    return dialog.DoModal(instance ? instance : QV_GetAppInstance(), CQV_MivoCutAddPreset4Dialog::kController, pHost,
                          CQV_MivoCutAddPreset4Dialog::kDialogNumber, nullptr);
}
