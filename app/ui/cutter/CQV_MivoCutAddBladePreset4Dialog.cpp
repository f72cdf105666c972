/*
 * Shows a new blade preset's type, blade offset and overcut next to a name box, and on OK either
 * gives the preset to the manager or copies its values into the user preset that already has the
 * name. OnInitDialog fills the controls from m_pPreset, and OnCommand sends OK to StorePreset and
 * closes the window only when that returns true. m_pPreset becomes null as soon as the preset is
 * handed over or deleted, so the destructor frees just a preset that was not stored.
 */
#include "app/ui/cutter/CQV_MivoCutAddBladePreset4Dialog.h"

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/records/CQV_MivoBladePreset.h"
#include "app/records/QV_PresetFile.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

constexpr unsigned long kBladePresetErrorTitle = 10000;
constexpr unsigned long kBladePresetNoNameText = 3074;
constexpr unsigned long kBladePresetBadNameText = 3075;
constexpr unsigned long kBladePresetReplaceTitle = 1266;
constexpr unsigned long kBladePresetReplaceText = 1267;
// Indexed by preset type, so cut has to be 0 and draw 1.
constexpr unsigned long kBladePresetTypeTexts[] = {1060, 1061};
// Warning with No and Yes; Yes answers 'ok  '.
constexpr uint64_t kBladePresetReplaceBox = QV_MB_NO_YES | QV_MB_WARNING;

} // namespace

CQV_MivoCutAddBladePreset4Dialog::CQV_MivoCutAddBladePreset4Dialog(CQV_MivoData* pDocument, CQV_MivoCutter* pCutter,
                                                                   CQV_MivoBladePresetManager* pManager,
                                                                   CQV_MivoBladePreset* pPreset)
    : m_pDocument(pDocument), m_pCutter(pCutter), m_pManager(pManager), m_pPreset(pPreset)
{
}

CQV_MivoCutAddBladePreset4Dialog::~CQV_MivoCutAddBladePreset4Dialog()
{
    delete m_pPreset;
}

bool CQV_MivoCutAddBladePreset4Dialog::OnInitDialog()
{
    AttachControl(QV_FourCC("eNam"), &m_editName);
    AttachControl(QV_FourCC("sTyp"), &m_staticType);
    AttachControl(QV_FourCC("sTyL"), &m_staticTypeLabel);
    AttachControl(QV_FourCC("mTyp"), &m_comboType);
    AttachControl(QV_FourCC("sBlL"), &m_staticBladeOffsetLabel);
    AttachControl(QV_FourCC("sBlo"), &m_staticBladeOffset);
    AttachControl(QV_FourCC("sOvL"), &m_staticOvercutLabel);
    AttachControl(QV_FourCC("sOvr"), &m_staticOvercut);
    // Row numbers double as type values: StorePreset reads the selection back as QV_PRESET_CUT or
    // QV_PRESET_DRAW, so Cut has to be added before Draw.
    m_comboType.ResetContent();
    m_comboType.AddString("Cut");
    m_comboType.AddString("Draw");
    if (!m_pPreset)
        return true;
    // A type other than draw is shown as cut, which keeps the index inside the two entries of
    // kBladePresetTypeTexts.
    const int32_t type = m_pPreset->m_nType == QV_PRESET_DRAW ? QV_PRESET_DRAW : QV_PRESET_CUT;
    m_comboType.SetCurSel(type);
    m_staticType.SetTextId(kBladePresetTypeTexts[type]);
    m_staticType.Show(true);
    m_staticTypeLabel.Show(true);
    // Without settings neither device units nor a list index can be turned into millimetres, so
    // both lines are hidden.
    CQV_MivoCutterSettings* s = m_pCutter ? m_pCutter->GetSettings() : nullptr;
    const int64_t flags = m_pPreset->m_nFlags;
    // Each line shows only when the preset gives that value, as a length or as a list choice.
    auto line = [&](int64_t valueBit, int64_t choiceBit, int64_t value, double choiceMm, CQV_ControlStaticText& label,
                    CQV_ControlStaticText& text) {
        // The length wins over the list choice: with both bits set, byValue is true and byChoice
        // false.
        const bool byValue = s && (flags & valueBit), byChoice = s && !byValue && (flags & choiceBit);
        if (byValue || byChoice)
            text.SetTextFormat(false, "%.2f mm",
                               byValue ? s->FromDeviceX(CQV_MivoCutterUnit::Mm, static_cast<double>(value))
                                       : choiceMm);
        label.Show(byValue || byChoice);
        text.Show(byValue || byChoice);
    };
    line(QV_BLADE_OFFSET, QV_BLADE_OFFSET_INDEX, m_pPreset->m_nBladeOffset,
         s ? s->BladeOffsetIndexToMm(m_pPreset->m_nBladeOffsetIndex) : 0.0, m_staticBladeOffsetLabel,
         m_staticBladeOffset);
    line(QV_BLADE_OVERCUT, QV_BLADE_OVERCUT_INDEX, m_pPreset->m_nOvercut,
         s ? s->OvercutIndexToMm(m_pPreset->m_nOvercutIndex) : 0.0, m_staticOvercutLabel, m_staticOvercut);
    m_editName.SetTextString(m_pPreset->m_Name, false);
    return true;
}

// Returns 1 for both buttons even when the window stays open, and 0 for commands it does not
// handle.
int CQV_MivoCutAddBladePreset4Dialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("ok  "):
        if (StorePreset())
            EndDialog(int64_t(command));
        return 1;
    case QV_FourCC("not!"): EndDialog(int64_t(command)); return 1;
    default: return 0;
    }
}

bool CQV_MivoCutAddBladePreset4Dialog::StorePreset()
{
    if (!m_pPreset || !m_pManager)
        return false;
    const int64_t type = m_comboType.GetCurSel();
    // A selection outside the two types leaves the preset's type as it was.
    if (type == QV_PRESET_CUT || type == QV_PRESET_DRAW)
        m_pPreset->m_nType = static_cast<int32_t>(type);
    CQV_String name;
    m_editName.GetTextString(&name);
    const char* text = name.GetString();
    if (!text || !*text) {
        Mivo_MessageBoxId(this, kBladePresetErrorTitle, kBladePresetNoNameText);
        return false;
    }
    if (qv_preset_file::NameHasControls(text)) {
        Mivo_MessageBoxId(this, kBladePresetErrorTitle, kBladePresetBadNameText);
        return false;
    }
    // Set before the replace question, so declining leaves this name on the preset; the next OK
    // reads the box again and overwrites it.
    m_pPreset->m_Name = name;
    if (CQV_MivoBladePreset* existing = m_pManager->FindUserByName(text, nullptr)) {
        CQV_MessageBoxOptions box(this, kBladePresetReplaceBox, nullptr, nullptr);
        if (!Mivo_ShowMessageBoxId(&box, kBladePresetReplaceTitle, kBladePresetReplaceText, text) ||
            box.m_Result != QV_RESULT_OK)
            return false;
        // The flags go along: they say which of the values the preset gives.
        existing->CopyValues(*m_pPreset, false);
        existing->m_nType = m_pPreset->m_nType;
        // The existing object stays in the manager and becomes current; the new preset only
        // carried the values and is freed.
        m_pManager->SetCurrent(existing);
        delete m_pPreset;
        m_pPreset = nullptr;
        return true;
    }
    CQV_MivoBladePreset* preset = m_pPreset;
    // Ownership is given up before the manager takes the pointer, so the destructor cannot delete
    // a preset the manager holds.
    m_pPreset = nullptr;
    m_pManager->AddUserPreset(preset);
    m_pManager->SetCurrent(preset);
    return true;
}

int64_t Mivo_RunAddBladePresetDialog(CQV_Dialog* pHost, CQV_MivoData* pDocument, CQV_MivoCutter* pCutter,
                                     CQV_MivoBladePresetManager* pManager, CQV_MivoBladePreset* pPreset)
{
    // The caller must not use pPreset after an unsuccessful run or a replacement, since either one
    // deletes it.
    CQV_MivoCutAddBladePreset4Dialog dialog(pDocument, pCutter, pManager, pPreset);
    CQV_AppInstance* instance = pHost ? pHost->GetAppInstance() : nullptr;
    return dialog.DoModal(instance ? instance : QV_GetAppInstance(),
                          CQV_MivoCutAddBladePreset4Dialog::kController, pHost,
                          CQV_MivoCutAddBladePreset4Dialog::kDialogNumber, nullptr);
}
