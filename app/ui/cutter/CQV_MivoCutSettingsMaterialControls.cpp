/*
 * Connects the material list, the speed and pressure sliders and the add and remove buttons of an
 * owner dialog to the cutter's presets. AttachControls binds them, and loading and saving do
 * nothing until m_bActive is set, as InitPresetButtons does. Choosing a row copies that preset
 * into the cutter's current one; moving a slider writes to both the custom entry and the current
 * preset. While the code itself moves the sliders, m_bUpdating keeps OnSlider from writing back.
 * GetPresetAt maps list rows to presets through m_Entries, and rows after m_nCustomIndex are user
 * presets.
 */
#include "app/ui/cutter/CQV_MivoCutSettingsMaterialControls.h"

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "toolkit/core/CQV_String.h"

#include <strings.h>

CQV_MivoCutSettingsMaterialControls::CQV_MivoCutSettingsMaterialControls(CQV_Dialog* pOwner, CQV_MivoData* pDocument,
                                                                         CQV_MivoCutter* pCutter)
    : m_pDocument(pDocument), m_pCutter(pCutter), m_pOwner(pOwner)
{
}

CQV_MivoCutSettingsMaterialControls::~CQV_MivoCutSettingsMaterialControls() { delete m_pOwnedPreset; }

bool CQV_MivoCutSettingsMaterialControls::AttachControls()
{
    if (!m_pOwner)
        return false;
    m_pOwner->AttachControl(QV_FourCC("mMat"), &m_listMaterial);
    m_pOwner->AttachControl(QV_FourCC("sSpd"), &m_staticSpeed);
    m_pOwner->AttachControl(QV_FourCC("sPrs"), &m_staticPressure);
    m_pOwner->AttachControl(QV_FourCC("slSp"), &m_sliderSpeed);
    m_pOwner->AttachControl(QV_FourCC("slPr"), &m_sliderPressure);
    m_pOwner->AttachControl(QV_FourCC("bAdd"), &m_buttonAddPreset);
    m_pOwner->AttachControl(QV_FourCC("bRem"), &m_buttonRemovePreset);
    // A new range moves the sliders, which must not write into the preset.
    m_bUpdating = true;
    m_sliderSpeed.SetRange(long(m_nSpeedMin), long(m_nSpeedMax), false);
    m_sliderPressure.SetRange(long(m_nPressureMin), long(m_nPressureMax), false);
    m_bUpdating = false;
    m_buttonAddPreset.Enable(false);
    // Hidden until OnMaterialSelected sees a row that holds a user preset.
    m_buttonRemovePreset.Show(false);
    return true;
}

void CQV_MivoCutSettingsMaterialControls::InitPresetButtons()
{
    m_buttonAddPreset.SetImage("addpreset.icns", 0);
    m_buttonRemovePreset.SetImage("removepreset.icns", 0);
    m_bActive = true;
}

// True means the id belongs to one of these controls, even if its handler changed nothing; false
// leaves the command to the caller.
bool CQV_MivoCutSettingsMaterialControls::OnCommand(uint64_t id)
{
    switch (id) {
    case QV_FourCC("bAdd"): OnAddPreset(); return true;
    case QV_FourCC("bRem"): OnRemovePreset(); return true;
    case QV_FourCC("mMat"): OnMaterialSelected(); return true;
    case QV_FourCC("slPr"): OnPressureSlider(); return true;
    case QV_FourCC("slSp"): OnSpeedSlider(); return true;
    default: return false;
    }
}

void CQV_MivoCutSettingsMaterialControls::LoadFromSettings()
{
    if (!m_bActive || !m_pCutter)
        return;
    FillPresetList(m_pCutter->GetMaterialPresetManager());
    // An empty list offers nothing to choose.
    m_listMaterial.Enable(m_listMaterial.GetCount() > 0);
    // Showing a value as a slider step and back may round it: loading writes nothing.
    if (CQV_MivoCutMaterialPreset* current = m_pCutter->GetCurrentMaterialPreset()) {
        m_bUpdating = true;
        ShowPresetValues(current);
        m_bUpdating = false;
    }
}

// Returns true on every path, so inactive controls or a missing cutter do not count as a failure.
bool CQV_MivoCutSettingsMaterialControls::SaveToSettings()
{
    if (!m_bActive || !m_pCutter)
        return true;
    CQV_MivoCutMaterialPreset* chosen = GetPresetAt(m_listMaterial.GetCurSel());
    CQV_MivoCutMaterialPreset* current = m_pCutter->GetCurrentMaterialPreset();
    // With no valid row chosen is null and the current preset keeps its values; copying a preset
    // onto itself is skipped.
    if (chosen && current && chosen != current)
        current->CopyValues(*chosen);
    return true;
}

// Serves both sliders: force selects pressure, otherwise speed, as it also does in ShowSliderText
// and OnSlider.
void CQV_MivoCutSettingsMaterialControls::ShowPresetValue(const CQV_MivoCutMaterialPreset* pPreset, bool force)
{
    if (!pPreset || !m_pCutter)
        return;
    // Sliders hold cutter settings rather than stored values. The text is made from the same
    // position, so it shows the step the slider stands on.
    const int64_t pos = force ? PressureToSliderPos(pPreset->m_nPressure) : SpeedToSliderPos(pPreset->m_nSpeed);
    ShowSliderText(pos, force);
    (force ? m_sliderPressure : m_sliderSpeed).SetPos(long(pos), true);
}

// For speed m_pCutter must not be null, as it is used without a test; ShowPresetValue and OnSlider
// both check it before calling.
void CQV_MivoCutSettingsMaterialControls::ShowSliderText(int64_t pos, bool force)
{
    CQV_String text;
    if (force)
        FormatPressure(pos, text);
    else
        m_pCutter->FormatSpeed(pos, text);
    (force ? m_staticPressure : m_staticSpeed).SetText(text.GetString(), false);
}

void CQV_MivoCutSettingsMaterialControls::ShowPresetSpeed(const CQV_MivoCutMaterialPreset* pPreset)
{
    ShowPresetValue(pPreset, false);
}

void CQV_MivoCutSettingsMaterialControls::ShowPresetPressure(const CQV_MivoCutMaterialPreset* pPreset)
{
    ShowPresetValue(pPreset, true);
}

void CQV_MivoCutSettingsMaterialControls::ShowPresetValues(const CQV_MivoCutMaterialPreset* pPreset)
{
    ShowPresetSpeed(pPreset);
    ShowPresetPressure(pPreset);
}

void CQV_MivoCutSettingsMaterialControls::OnMaterialSelected()
{
    const int64_t row = m_listMaterial.GetCurSel();
    if (CQV_MivoCutMaterialPreset* chosen = GetPresetAt(row)) {
        // Held through the copy as well, so slider commands raised here cannot change the preset
        // or move the list to the custom entry.
        m_bUpdating = true;
        ShowPresetValues(chosen);
        CQV_MivoCutMaterialPreset* current = m_pCutter ? m_pCutter->GetCurrentMaterialPreset() : nullptr;
        // The values are copied into the current preset instead of making the chosen one current,
        // so later slider moves do not alter the chosen preset unless it is the custom entry.
        if (current && current != chosen)
            current->CopyValues(*chosen);
        m_bUpdating = false;
    }
    // Only user presets, which follow the custom entry, may be removed.
    m_buttonRemovePreset.Show(row > m_nCustomIndex);
}

void CQV_MivoCutSettingsMaterialControls::OnSlider(bool force)
{
    if (!m_pCutter)
        return;
    const int64_t pos = (force ? m_sliderPressure : m_sliderSpeed).GetPos();
    const int64_t value = force ? SliderPosToPressure(pos) : SliderPosToSpeed(pos);
    // The text is updated before the checks below, so it follows the slider even while m_bUpdating
    // is set.
    ShowSliderText(pos, force);
    CQV_MivoCutMaterialPreset* current = m_pCutter->GetCurrentMaterialPreset();
    // An unchanged value stops here, so a slider command without a real change does not switch the
    // list to the custom entry.
    if (m_bUpdating || !current || value == (force ? current->m_nPressure : current->m_nSpeed))
        return;
    // SelectCustomEntry moves the list selection as the loop's list is built. It may give null,
    // which the loop skips, and the current preset is still written.
    for (CQV_MivoCutMaterialPreset* p : {SelectCustomEntry(), current}) {
        if (p && force)
            p->SetPressure(value, true);
        else if (p)
            p->SetSpeed(value, true);
    }
}

void CQV_MivoCutSettingsMaterialControls::OnSpeedSlider() { OnSlider(false); }

void CQV_MivoCutSettingsMaterialControls::OnPressureSlider() { OnSlider(true); }

CQV_MivoCutMaterialPreset* CQV_MivoCutSettingsMaterialControls::SelectCustomEntry()
{
    CQV_MivoCutMaterialPreset* custom = GetPresetAt(m_nCustomIndex);
    if (custom)
        m_listMaterial.SetCurSel(m_nCustomIndex);
    return custom;
}

void CQV_MivoCutSettingsMaterialControls::EnableControls(bool enable)
{
    // An empty list stays disabled even when the other controls are enabled, the same rule as in
    // LoadFromSettings.
    m_listMaterial.Enable(enable && m_listMaterial.GetCount() > 0);
    m_sliderSpeed.Enable(enable);
    m_sliderPressure.Enable(enable);
    // The add-preset window is not there to open.
    m_buttonAddPreset.Enable(false);
    m_buttonRemovePreset.Enable(enable);
}

// A negative or past-the-end row gives null, so callers may pass the list selection without
// checking it first.
CQV_MivoCutMaterialPreset* CQV_MivoCutSettingsMaterialControls::GetPresetAt(int64_t index)
{
    if (index < 0 || index >= int64_t(m_Entries.size()))
        return nullptr;
    return m_Entries[size_t(index)];
}

// The four conversions go through the cutter, and without one they return the number unchanged.
// Position and value are different scales, so a slider position must not be stored in a preset
// directly.
int64_t CQV_MivoCutSettingsMaterialControls::SpeedToSliderPos(int64_t speed) const
{
    return m_pCutter ? m_pCutter->GetSpeedSetting(speed) : speed;
}

int64_t CQV_MivoCutSettingsMaterialControls::PressureToSliderPos(int64_t pressure) const
{
    return m_pCutter ? m_pCutter->GetForceSetting(pressure) : pressure;
}

int64_t CQV_MivoCutSettingsMaterialControls::SliderPosToSpeed(int64_t pos) const
{
    return m_pCutter ? m_pCutter->GetSpeedValue(pos) : pos;
}

int64_t CQV_MivoCutSettingsMaterialControls::SliderPosToPressure(int64_t pos) const
{
    return m_pCutter ? m_pCutter->GetForceValue(pos) : pos;
}

void CQV_MivoCutSettingsMaterialControls::FormatPressure(int64_t pos, CQV_String& out) const
{
    if (m_pCutter)
        m_pCutter->FormatForce(pos, out);
    else
        out.Format("%lld", static_cast<long long>(pos));
}

// Ignores case, so "felt" finds "Felt", and returns the first match. Only the manager's user
// presets are searched.
CQV_MivoCutMaterialPreset* CQV_MivoCutSettingsMaterialControls::FindPresetByName(
    CQV_MivoCutMaterialPresetManager* manager, const char* name)
{
    if (!manager || !name)
        return nullptr;
    for (int64_t i = 0; i < manager->GetUserCount(); ++i) {
        CQV_MivoCutMaterialPreset* preset = manager->GetUserAt(i);
        if (preset && strcasecmp(preset->m_Name.GetString(), name) == 0)
            return preset;
    }
    return nullptr;
}

void CQV_MivoCutSettingsMaterialControls::OnRemovePreset()
{
    CQV_MivoCutMaterialPresetManager* manager = m_pCutter ? m_pCutter->GetMaterialPresetManager() : nullptr;
    // Turns a list row into an index among the user presets: with the custom entry at row 3, row 5
    // gives 5 - 3 - 1 = 1. The custom row itself gives -1 and is refused below.
    const int64_t index = m_listMaterial.GetCurSel() - m_nCustomIndex - 1;
    if (!manager || index < 0 || !manager->RemoveUserPresetAt(index, 0))
        return;
    manager->SetModified(true);
    SavePresets(manager);
    // Refilled after the removal because the rows behind the removed preset now stand for other
    // indexes.
    FillPresetList(manager);
}

void CQV_MivoCutSettingsMaterialControls::SavePresets(CQV_MivoCutMaterialPresetManager* manager)
{
    // Without a presets folder (no settings folder yet) the presets live for the session.
    MIVO_APP_CONTEXT* context = Mivo_GetAppContext(nullptr);
    if (manager && context && !context->folders[kMivo_FolderPresets].GetPathString().empty())
        manager->Save(context->folders[kMivo_FolderPresets], false);
}

// Returns 1 when the preset was added and -1 when there is no cutter or manager, the name is taken
// without allowDuplicate, or the manager refuses the preset.
int CQV_MivoCutSettingsMaterialControls::AddPreset(const char* name, int64_t speed, int64_t pressure,
                                                   bool allowDuplicate)
{
    CQV_MivoCutMaterialPresetManager* manager = m_pCutter ? m_pCutter->GetMaterialPresetManager() : nullptr;
    if (!manager || (FindPresetByName(manager, name) && !allowDuplicate))
        return -1;
    auto* preset = new CQV_MivoCutMaterialPreset(name, speed, pressure, 0);
    // The new preset belongs to this function until the manager accepts it, so a refusal has to
    // delete it here.
    if (!manager->AddUserPreset(preset, 0)) {
        delete preset;
        return -1;
    }
    // The cutter's current preset takes over the new values, unless it already is the new preset.
    // m_pCutter cannot be null here, since the manager came from it.
    if (CQV_MivoCutMaterialPreset* current = m_pCutter->GetCurrentMaterialPreset())
        if (current != preset)
            current->CopyValues(*preset);
    FillPresetList(manager);
    manager->SetModified(true);
    SavePresets(manager);
    return 1;
}
