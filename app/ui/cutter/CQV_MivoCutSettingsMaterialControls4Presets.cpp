// Material and holder choices of the tool controls, and the preset buttons.

#include <algorithm>
#include <iterator>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/ui/cutter/CQV_MivoCutAddBladePreset4Dialog.h"
#include "app/ui/cutter/CQV_MivoCutAddPreset4Dialog.h"
#include "app/ui/cutter/CQV_MivoCutSettingsMaterialControls4.h"

namespace {

// Carries values between the material and holder presets, the current tool's record, the controls
// and the preset files. Choosing a material writes the record first and then the controls that the
// feature bits enable. A material's holder runs on into the holder handler, which can send the
// material back to the custom row when the two disagree. m_bLoading is raised while a material is
// applied and put back afterwards. The add and remove handlers change the managers' lists, then
// refill the combos and save, because the rows are positions in those lists.
QV_MaterialPresetAdder g_MatCtlMaterialAdder = nullptr;
QV_HolderPresetAdder g_MatCtlHolderAdder = nullptr;

// Rows of the holder-mode list: blade automatic / blade / blade always asked, pen / pen always asked.
struct MatCtlHolderMode {
    unsigned long textId;
    // Copied to the record's m_nHolder when the row is chosen.
    int32_t holder;
    bool forceCutDraw;
    bool prompt;
};
// The order is the row order of the combo: UpdateHolderKind adds the texts from this table and
// ApplyHolderMode indexes it with the selected row. UpdateHolderKind also selects rows 0, 1 and 2
// by number, so a reordering has to be made there too.
constexpr MatCtlHolderMode kMatCtlBladeModes[] = {
    {1291, QV_HOLDER_ASK, false, true}, {1292, QV_HOLDER_BLADE, false, false}, {1293, QV_HOLDER_BLADE, true, false}};
// No pen row prompts, so choosing either of them clears m_bBladePrompt.
constexpr MatCtlHolderMode kMatCtlPenModes[] = {{1294, QV_HOLDER_PEN, false, false}, {1295, QV_HOLDER_PEN, true, false}};

// Leaves *folder untouched and answers false when there is no context or the presets path is
// empty, so callers give up before they build a path or write a file.
bool MatCtlPresetsFolder(CQV_Path* folder)
{
    MIVO_APP_CONTEXT* context = Mivo_GetAppContext(nullptr);
    if (!context || context->folders[kMivo_FolderPresets].GetPathString().empty())
        return false;
    *folder = context->folders[kMivo_FolderPresets];
    return true;
}

} // namespace

// Either pointer may be null; the add handlers then run the built-in dialogs instead.
void Mivo_SetPresetAdders(QV_MaterialPresetAdder material, QV_HolderPresetAdder holder)
{
    g_MatCtlMaterialAdder = material;
    g_MatCtlHolderAdder = holder;
}

// pFile is optional. It gets the full path before the save is tried, so it is filled even when the
// save fails, but it stays unchanged when there are no settings or no presets folder.
bool Mivo_SaveMaterialPresetFile(CQV_MivoCutterSettings* pSettings, CQV_String* pFile)
{
    CQV_Path folder;
    if (!pSettings || !MatCtlPresetsFolder(&folder))
        return false;
    if (pFile) {
        CQV_Path path;
        path.SetPathInFolder(folder, pSettings->GetMaterialPresetFileName().GetString());
        pFile->SetString(path.GetPathString().c_str());
    }
    return pSettings->SaveMaterialPresets(folder);
}

bool CQV_MivoCutSettingsMaterialControls4::SaveMaterialPresetFile()
{
    return Mivo_SaveMaterialPresetFile(Settings(), nullptr);
}

bool CQV_MivoCutSettingsMaterialControls4::SaveHolderPresetFile()
{
    CQV_Path folder;
    CQV_MivoCutterSettings* s = Settings();
    // The tests run left to right, so nothing is written unless both the settings and the folder
    // exist.
    return s && MatCtlPresetsFolder(&folder) && s->SaveBladePresets(folder);
}

// The record takes the clamped speed first, and the slider position is derived from the record.
// The text is formatted from that position and not from the preset's number, so the text and the
// slider name the same setting.
void CQV_MivoCutSettingsMaterialControls4::ApplyPresetSpeed(const CQV_MivoCutMaterialPreset* p)
{
    CQV_MivoCutterSettingsToolData* r = CurrentRecord();
    if (!p || !r)
        return;
    r->m_nSpeed = ShowableSpeed(p->m_nSpeed);
    const int64_t pos = m_pCutter->GetSpeedSetting(r->m_nSpeed);
    CQV_String text;
    m_pCutter->FormatSpeed(pos, text);
    m_staticSpeed.SetText(text.GetString(), false);
    m_sliderSpeed.SetPos(long(pos), true);
}

// Works as ApplyPresetSpeed does and on the same speed scale, but from the preset's m_nMoveSpeed
// to the record's m_nUpSpeed.
void CQV_MivoCutSettingsMaterialControls4::ApplyPresetUpSpeed(const CQV_MivoCutMaterialPreset* p)
{
    CQV_MivoCutterSettingsToolData* r = CurrentRecord();
    if (!p || !r)
        return;
    r->m_nUpSpeed = ShowableSpeed(p->m_nMoveSpeed);
    const int64_t pos = m_pCutter->GetSpeedSetting(r->m_nUpSpeed);
    CQV_String text;
    m_pCutter->FormatSpeed(pos, text);
    m_staticUpSpeed.SetText(text.GetString(), false);
    m_sliderUpSpeed.SetPos(long(pos), true);
}

// The force counterpart of ApplyPresetSpeed: clamping, position and text all use the cutter's
// force scale.
void CQV_MivoCutSettingsMaterialControls4::ApplyPresetPressure(const CQV_MivoCutMaterialPreset* p)
{
    CQV_MivoCutterSettingsToolData* r = CurrentRecord();
    if (!p || !r)
        return;
    r->m_nPressure = ShowableForce(p->m_nPressure);
    const int64_t pos = m_pCutter->GetForceSetting(r->m_nPressure);
    CQV_String text;
    m_pCutter->FormatForce(pos, text);
    m_staticPressure.SetText(text.GetString(), false);
    m_sliderPressure.SetPos(long(pos), true);
}

// Limits a preset's value to what the current cutter's slider can show. Without a cutter there is
// no range to apply and the value passes through unchanged.
int64_t CQV_MivoCutSettingsMaterialControls4::ShowableValue(int64_t value, bool force)
{
    if (!m_pCutter)
        return value;
    int64_t lo = 1, hi = 1;
    if (force)
        m_pCutter->GetForceRange(&lo, &hi);
    else
        m_pCutter->GetSpeedRange(&lo, &hi);
    // The range is in slider positions, so both ends are converted to values before they can be
    // compared with the argument.
    const int64_t atLo = force ? m_pCutter->GetForceValue(lo) : m_pCutter->GetSpeedValue(lo);
    const int64_t atHi = force ? m_pCutter->GetForceValue(hi) : m_pCutter->GetSpeedValue(hi);
    // The ends are put in order because a scale may run downwards, and std::clamp is undefined
    // when its low bound exceeds its high one. If position 1 meant 700 and position 33 meant 20, a
    // value of 900 would become 700 and a value of 5 would become 20.
    return std::clamp(value, std::min(atLo, atHi), std::max(atLo, atHi));
}

// Does not ask p->Has() for any value, unlike OnMaterialChanged, so the caller must pass a preset
// whose speeds and pressure are meaningful.
void CQV_MivoCutSettingsMaterialControls4::ApplyPresetValues(const CQV_MivoCutMaterialPreset* p)
{
    ApplyPresetSpeed(p);
    if (m_nFeatures2 & QV_MATCTL2_UP_SPEED)
        ApplyPresetUpSpeed(p);
    ApplyPresetPressure(p);
}

// The offset and overcut controls are filled before the holder, because the holder handler may
// overwrite them with its own values. m_bMaterialByProgram covers one call only: each way out
// clears it, so the next change counts as the user's unless the flag is set again.
void CQV_MivoCutSettingsMaterialControls4::OnMaterialChanged()
{
    CQV_MivoCutMaterialPresetManager* m = Materials();
    CQV_MivoCutterSettingsToolData* r = CurrentRecord();
    CQV_MivoCutterSettings* s = Settings();
    const int64_t row = m_comboPreset.GetCurSel();
    CQV_MivoCutMaterialPreset* p = m ? m->GetAt(row) : nullptr;
    if (!m || !r || !p) {
        m_bMaterialByProgram = false;
        return;
    }
    const int64_t custom = CustomMaterialRow();
    if (row == custom) {
        // The custom row takes the tool's values instead of giving its own.
        r->SetMaterialPreset(p);
        r->StoreInMaterialPreset(p, false);
        // The old value is remembered instead of assuming false, so that a call made during a
        // wider load does not lower the flag too early.
        const bool wasLoading = m_bLoading;
        m_bLoading = true;
        m->Select(p);
        m_buttonRemovePreset.Show(false);
        m_bLoading = wasLoading;
        // The custom preset's pass count is used when it carries one, otherwise the count in the
        // tool's record.
        FollowPasses(p->Has(QV_MAT_PASSES) ? p->m_nPasses : r->m_nPasses);
        m_bMaterialByProgram = false;
        return;
    }
    r->ApplyMaterialPreset(p);
    r->SetMaterialPreset(p);
    const bool wasLoading = m_bLoading;
    m_bLoading = true;
    m->Select(p);
    // User presets come after the custom row, and only they can be removed. With the custom row at
    // 12, row 13 shows the button while rows 0 to 12 hide it.
    m_buttonRemovePreset.Show(row > custom);
    if ((m_nFeatures & QV_MATCTL_SPEED) && p->Has(QV_MAT_SPEED))
        ApplyPresetSpeed(p);
    if ((m_nFeatures2 & QV_MATCTL2_UP_SPEED) && p->Has(QV_MAT_MOVE_SPEED))
        ApplyPresetUpSpeed(p);
    if ((m_nFeatures & QV_MATCTL_PRESSURE) && p->Has(QV_MAT_PRESSURE))
        ApplyPresetPressure(p);
    if (m_nFeatures & QV_MATCTL_OFFSET_EDIT) {
        // The preset keeps the offset in device units, while the edit field works in millimetres.
        if (p->Has(QV_MAT_OFFSET) && s)
            m_editBladeOffset.SetDouble(0, 2, false, s->FromDeviceX(CQV_MivoCutterUnit::Mm, double(p->m_nBladeOffset)));
    } else if ((m_nFeatures & QV_MATCTL_OFFSET_LIST) && p->Has(QV_MAT_OFFSET_INDEX)) {
        m_comboBladeOffset.SetCurSel(p->m_nBladeOffsetIndex);
        OnBladeOffsetList();
    }
    if (m_nFeatures & QV_MATCTL_OVERCUT_EDIT) {
        if (p->Has(QV_MAT_OVERCUT) && s)
            m_editOvercut.SetDouble(0, 2, false, s->FromDeviceX(CQV_MivoCutterUnit::Mm, double(p->m_nOvercut)));
    } else if ((m_nFeatures & QV_MATCTL_OVERCUT_LIST) && p->Has(QV_MAT_OVERCUT_INDEX)) {
        m_comboOvercut.SetCurSel(p->m_nOvercutIndex);
    }
    if (m_nFeatures2 & QV_MATCTL2_DEPTHS) {
        // Presets count depths from 1 and list rows count from 0, so a stored depth of 3 selects
        // row 2.
        m_comboStartDepth.SetCurSel(p->m_nStartDepth - 1);
        m_comboEndDepth.SetCurSel(p->m_nEndDepth - 1);
    }
    if (m_nFeatures2 & QV_MATCTL2_PLUNGE_LIFT) {
        m_comboPlungeSpeed.SetCurSel(p->m_nPlungeSpeed - 1);
        m_comboLiftSpeed.SetCurSel(p->m_nLiftSpeed - 1);
    }
    // With the list form of the speed controls, m_nSpeed holds a row number counted from 1 and not
    // a speed on the cutter's scale. OnAddMaterialPreset stores it the same way.
    if (m_nFeatures2 & QV_MATCTL2_CUT_SPEED_LIST)
        m_comboCutSpeed.SetCurSel(p->m_nSpeed - 1);
    if (m_nFeatures2 & QV_MATCTL2_UP_SPEED_LIST)
        m_comboUpSpeed.SetCurSel(p->m_nMoveSpeed - 1);
    if (m_nFeatures & QV_MATCTL_HOLDER) {
        CQV_MivoBladePresetManager* b = Holders();
        if (b) {
            // The row is settled in order of preference: the holder the material names, then the
            // default pen for a drawing material, then a holder matching the present blade values.
            int64_t hrow = -1;
            if (p->Has(QV_MAT_HOLDER) && p->m_HolderPreset.GetString()[0] != 0) {
                CQV_MivoBladePreset* h = nullptr;
                // Standard and user holders are looked up separately by name, so the stored flag
                // decides which group is searched when both contain the same name.
                if (p->m_bHolderStandard) {
                    h = b->FindStandardByName(p->m_HolderPreset.GetString(), &hrow);
                    // The two custom entries are tried by name only after the standard lookup has
                    // failed, and their rows come from the row helpers and not from a search.
                    if (!h && p->m_HolderPreset.IsEqual(b->GetCustomCut()->m_Name, false))
                        hrow = CustomBladeRow(), h = b->GetCustomCut();
                    if (!h && p->m_HolderPreset.IsEqual(b->GetCustomDraw()->m_Name, false))
                        hrow = CustomPenRow(), h = b->GetCustomDraw();
                } else {
                    h = b->FindUserByName(p->m_HolderPreset.GetString(), &hrow);
                    if (h)
                        hrow = b->IndexOf(h);
                }
                // A named holder that no longer exists falls back to the custom row of the kind in
                // use now, so a missing pen does not turn the tool into a blade.
                if (!h) {
                    CQV_MivoBladePreset* current = b->GetCurrent(nullptr);
                    hrow = current && current->m_nType == QV_PRESET_DRAW ? CustomPenRow() : CustomBladeRow();
                }
            } else if (p->m_nType == QV_PRESET_DRAW) {
                b->GetDefaultDrawPreset(&hrow);
            } else {
                // The material names no holder, so a temporary preset is filled with the blade
                // values and compared with the known ones. The type is forced to cut because this
                // branch is reached only for materials that are not for drawing.
                CQV_MivoBladePreset probe;
                GetBladeValues(&probe);
                probe.m_nType = QV_PRESET_CUT;
                if (!b->FindMatch(&probe, &hrow)) {
                    CQV_MivoBladePreset* current = b->GetCurrent(nullptr);
                    const bool pen = current && current->m_nType == QV_PRESET_DRAW;
                    // With no match, the custom blade row is used only when user holders are
                    // allowed and the current holder is not a pen; otherwise row 0 is taken.
                    hrow = (!UserHoldersAllowed() || pen) ? 0 : CustomBladeRow();
                }
            }
            m_comboHolder.SetCurSel(hrow);
            // The handler reads the row back from the combo, so the selection has to be made
            // first. It may also replace the current material, yet p still points to the preset
            // chosen here.
            OnHolderChanged();
        }
    }
    if (m_nFeatures & QV_MATCTL_PASSES) {
        if (p->Has(QV_MAT_PASSES)) {
            m_comboMultiCut.SetCurSel(p->m_nPasses - 1);
            FollowPasses(p->m_nPasses);
        } else if (!m_bMaterialByProgram && s && s->m_bPassReset) {
            m_comboMultiCut.SetCurSel(0);
            r->m_nPasses = 1;
            FollowPasses(1);
        }
    }
    if ((m_nFeatures & QV_MATCTL_QUALITY) && p->Has(QV_MAT_QUALITY))
        m_comboQuality.SetCurSel(p->m_nQuality);
    m_bLoading = wasLoading;
    m_bMaterialByProgram = false;
}

// Each value has either an edit field or a list, and the edit field wins if both feature bits are
// set. The label goes with whichever one is used.
void CQV_MivoCutSettingsMaterialControls4::ShowBladeControls(bool show)
{
    if (m_nFeatures & (QV_MATCTL_OFFSET_EDIT | QV_MATCTL_OFFSET_LIST)) {
        m_staticBladeOffset.Show(show);
        if (m_nFeatures & QV_MATCTL_OFFSET_EDIT)
            m_editBladeOffset.Show(show);
        else
            m_comboBladeOffset.Show(show);
    }
    if (m_nFeatures & (QV_MATCTL_OVERCUT_EDIT | QV_MATCTL_OVERCUT_LIST)) {
        m_staticOvercut.Show(show);
        if (m_nFeatures & QV_MATCTL_OVERCUT_EDIT)
            m_editOvercut.Show(show);
        else
            m_comboOvercut.Show(show);
    }
    // The button needs both conditions, so it stays hidden for pens even where user holders are
    // allowed.
    m_buttonAddHolder.Show(show && UserHoldersAllowed());
}

// Brings the mode list, the record and the material's type into line with the kind of the selected
// holder. It does nothing without a valid row or a record, leaving the old mode list in place.
void CQV_MivoCutSettingsMaterialControls4::UpdateHolderKind()
{
    CQV_MivoBladePresetManager* b = Holders();
    CQV_MivoCutterSettingsToolData* r = CurrentRecord();
    CQV_MivoBladePreset* h = b ? b->GetAtIndex(m_comboHolder.GetCurSel()) : nullptr;
    if (!h || !r)
        return;
    const bool pen = h->m_nType == QV_PRESET_DRAW;
    // The pen list has two rows and the blade list three, so the list is emptied before the rows
    // of the new kind are added.
    m_comboHolderAuto.ResetContent();
    CQV_MivoCutMaterialPreset* p = CurrentMaterial();
    if (pen) {
        for (const MatCtlHolderMode& mode : kMatCtlPenModes)
            m_comboHolderAuto.AddStringId(mode.textId);
        m_checkPromptForPenColorChange.SetCheck(r->m_bSplitJobs);
        m_checkPromptForPenColorChange.Show(true);
        // The check box still shows the record's setting when only the current tool is being
        // edited, but it cannot be changed then.
        m_checkPromptForPenColorChange.Enable(!m_bCurrentToolOnly);
        r->m_bBladePrompt = false;
        m_comboHolderAuto.SetCurSel(r->m_bForceCutDraw ? 1 : 0);
        r->m_nHolder = QV_HOLDER_PEN;
        // A cutting material does not fit a pen. The custom row takes over and is given the
        // drawing type, which leaves the chosen cutting preset itself unchanged.
        if (p && p->m_nType == QV_PRESET_CUT) {
            MakeCustomRowCurrent();
            if (CQV_MivoCutMaterialPresetManager* m = Materials())
                m->GetCustom(nullptr)->m_nType = QV_PRESET_DRAW;
        }
    } else {
        for (const MatCtlHolderMode& mode : kMatCtlBladeModes)
            m_comboHolderAuto.AddStringId(mode.textId);
        m_checkPromptForPenColorChange.Show(false);
        // Either sign of asking is enough and beats forced cutting: both lead to row 0 with the
        // force flag cleared. A tool coming from a pen has its prompt cleared, so it becomes a
        // plain blade at row 1, or row 2 if m_bForceCutDraw was set.
        if (r->m_nHolder == QV_HOLDER_ASK || r->m_bBladePrompt) {
            r->m_bForceCutDraw = false;
            r->m_bBladePrompt = true;
            m_comboHolderAuto.SetCurSel(0);
        } else {
            r->m_bBladePrompt = false;
            r->m_nHolder = QV_HOLDER_BLADE;
            m_comboHolderAuto.SetCurSel(r->m_bForceCutDraw ? 2 : 1);
        }
        // The reverse of the pen case: a drawing material gives way to the custom row, which is
        // then typed as cut.
        if (p && p->m_nType == QV_PRESET_DRAW) {
            MakeCustomRowCurrent();
            if (CQV_MivoCutMaterialPresetManager* m = Materials())
                m->GetCustom(nullptr)->m_nType = QV_PRESET_CUT;
        }
    }
    ShowBladeControls(!pen);
}

// Applies the selected holder to the manager, the record and the controls, in that order.
// OnMaterialChanged also calls it directly, so it must work from the combo's row alone.
void CQV_MivoCutSettingsMaterialControls4::OnHolderChanged()
{
    CQV_MivoBladePresetManager* b = Holders();
    CQV_MivoCutterSettingsToolData* r = CurrentRecord();
    CQV_MivoCutterSettings* s = Settings();
    CQV_MivoBladePreset* h = b ? b->GetAtIndex(m_comboHolder.GetCurSel()) : nullptr;
    // Set before the checks, so even a call that finds no holder marks the controls as modified.
    m_bModified = true;
    if (!h || !r || !s)
        return;
    b->SetCurrent(h);
    r->ApplyBladePreset(h);
    r->SetBladePreset(h);
    UpdateHolderKind();
    // Read only after UpdateHolderKind, which may have made the custom row current; an earlier
    // pointer could name the material just left.
    CQV_MivoCutMaterialPreset* p = CurrentMaterial();
    if (m_nFeatures & QV_MATCTL_OFFSET_EDIT) {
        if (h->m_nFlags & QV_BLADE_OFFSET) {
            m_editBladeOffset.SetDouble(0, 2, false, s->FromDeviceX(CQV_MivoCutterUnit::Mm, double(h->m_nBladeOffset)));
            // A material that carries a different offset no longer describes the tool, so the
            // custom material is selected and takes the holder's offset. With a material at 10
            // units and a holder at 20, the custom row gets 20; with both at 10 the material stays
            // selected.
            if (p && p->Has(QV_MAT_OFFSET) && p->m_nBladeOffset != h->m_nBladeOffset)
                if (CQV_MivoCutMaterialPreset* custom = SelectCustomMaterial())
                    custom->SetBladeOffset(h->m_nBladeOffset, true);
        }
    } else if ((m_nFeatures & QV_MATCTL_OFFSET_LIST) && (h->m_nFlags & QV_BLADE_OFFSET_INDEX)) {
        m_comboBladeOffset.SetCurSel(h->m_nBladeOffsetIndex);
        if (p && p->m_nBladeOffsetIndex != h->m_nBladeOffsetIndex) {
            if (p->Has(QV_MAT_OFFSET_INDEX))
                if (CQV_MivoCutMaterialPreset* custom = SelectCustomMaterial())
                    custom->SetBladeOffsetIndex(h->m_nBladeOffsetIndex, true);
            MakeCustomRowCurrent();
            if (CQV_MivoCutMaterialPresetManager* m = Materials())
                m->GetCustom(nullptr)->m_nType = QV_PRESET_CUT;
        }
    }
    if (m_nFeatures & QV_MATCTL_OVERCUT_EDIT) {
        if (h->m_nFlags & QV_BLADE_OVERCUT) {
            m_editOvercut.SetDouble(0, 2, false, s->FromDeviceX(CQV_MivoCutterUnit::Mm, double(h->m_nOvercut)));
            if (p && p->Has(QV_MAT_OVERCUT) && p->m_nOvercut != h->m_nOvercut)
                if (CQV_MivoCutMaterialPreset* custom = SelectCustomMaterial())
                    custom->SetOvercut(h->m_nOvercut, true);
        }
    } else if ((m_nFeatures & QV_MATCTL_OVERCUT_LIST) && (h->m_nFlags & QV_BLADE_OVERCUT_INDEX)) {
        m_comboOvercut.SetCurSel(h->m_nOvercutIndex);
        // A material without an overcut index cannot disagree with the holder, so it stays
        // selected.
        if (p && p->Has(QV_MAT_OVERCUT_INDEX) && p->m_nOvercutIndex != h->m_nOvercutIndex)
            if (CQV_MivoCutMaterialPreset* custom = SelectCustomMaterial())
                custom->SetOvercutIndex(h->m_nOvercutIndex, true);
    }
    m_buttonRemoveHolder.Show(!h->m_bStandard);
    OnValuesChanged();
}

// Copies one table row into the record. A negative row, or one past the end of the table for that
// kind, changes nothing. Blade row 2 gives QV_HOLDER_BLADE with forced cutting and no prompt.
void CQV_MivoCutSettingsMaterialControls4::ApplyHolderMode(int64_t row, bool pen)
{
    CQV_MivoCutterSettingsToolData* r = CurrentRecord();
    if (!r || row < 0)
        return;
    if (pen && row < int64_t(std::size(kMatCtlPenModes))) {
        const MatCtlHolderMode& mode = kMatCtlPenModes[row];
        r->m_nHolder = mode.holder, r->m_bForceCutDraw = mode.forceCutDraw, r->m_bBladePrompt = mode.prompt;
    } else if (!pen && row < int64_t(std::size(kMatCtlBladeModes))) {
        const MatCtlHolderMode& mode = kMatCtlBladeModes[row];
        r->m_nHolder = mode.holder, r->m_bForceCutDraw = mode.forceCutDraw, r->m_bBladePrompt = mode.prompt;
    }
}

void CQV_MivoCutSettingsMaterialControls4::OnHolderModeChanged()
{
    CQV_MivoBladePresetManager* b = Holders();
    CQV_MivoBladePreset* h = b ? b->GetAtIndex(m_comboHolder.GetCurSel()) : nullptr;
    if (!h)
        return;
    b->SetCurrent(h);
    const bool pen = h->m_nType == QV_PRESET_DRAW;
    // The same row number means different things in the two tables, so the kind is taken from the
    // selected holder before the row is read.
    ApplyHolderMode(m_comboHolderAuto.GetCurSel(), pen);
    m_checkPromptForPenColorChange.Show(pen);
    if (pen)
        m_checkPromptForPenColorChange.Enable(!m_bCurrentToolOnly);
    OnValuesChanged();
}

// ---- preset buttons

void CQV_MivoCutSettingsMaterialControls4::OnAddMaterialPreset()
{
    CQV_MivoCutMaterialPresetManager* m = Materials();
    CQV_MivoCutterSettings* s = Settings();
    if (!m || !s)
        return;
    // The name and type of the selected row give the add window something to start from; without a
    // valid row the preset stays an unnamed cut preset with one pass.
    auto* n = new CQV_MivoCutMaterialPreset();
    n->m_nPasses = 1;
    n->m_nType = QV_PRESET_CUT;
    if (CQV_MivoCutMaterialPreset* from = m->GetAt(m_comboPreset.GetCurSel())) {
        n->m_Name = from->m_Name;
        n->m_nType = from->m_nType;
    }
    // Collects in m_nFlags2 the values that this tool's controls can supply. Values without a
    // control keep their bit clear.
    auto offer = [n](int64_t bit) { n->m_nFlags2 |= bit; };
    // Converts the slider position back into a value, the reverse of ApplyPresetSpeed.
    if (m_nFeatures & QV_MATCTL_SPEED)
        offer(QV_MAT_SPEED), n->SetSpeed(m_pCutter->GetSpeedValue(m_sliderSpeed.GetPos()), true);
    if (m_nFeatures2 & QV_MATCTL2_UP_SPEED)
        offer(QV_MAT_MOVE_SPEED), n->SetMoveSpeed(m_pCutter->GetSpeedValue(m_sliderUpSpeed.GetPos()), true);
    if (m_nFeatures & QV_MATCTL_PRESSURE)
        offer(QV_MAT_PRESSURE), n->SetPressure(m_pCutter->GetForceValue(m_sliderPressure.GetPos()), true);
    if (m_nFeatures & QV_MATCTL_HOLDER) {
        CQV_MivoBladePresetManager* b = Holders();
        const int64_t hrow = m_comboHolder.GetCurSel();
        if (CQV_MivoBladePreset* h = b ? b->GetAtIndex(hrow) : nullptr) {
            n->m_nType = h->m_nType;
            // The custom entries lend only their type. A saved holder is stored with its standard
            // flag, which OnMaterialChanged later uses to choose the lookup.
            if (h != b->GetCustomCut() && h != b->GetCustomDraw()) {
                offer(QV_MAT_HOLDER);
                n->SetHolderPreset(h, true);
                n->m_bHolderStandard = h->m_bStandard;
            }
        }
    }
    double mm = 0.0;
    // Adding 0.5 before the cast rounds a positive length to the nearest device unit: 9.84 is
    // stored as 10, where the cast alone would give 9. Text that is not a valid number adds no
    // offset from the edit field.
    if ((m_nFeatures & QV_MATCTL_OFFSET_EDIT) && m_editBladeOffset.GetDoubleChecked(&mm))
        offer(QV_MAT_OFFSET), n->SetBladeOffset(int64_t(s->ToDeviceX(CQV_MivoCutterUnit::Mm, mm) + 0.5), true);
    else if (m_nFeatures & QV_MATCTL_OFFSET_LIST)
        offer(QV_MAT_OFFSET_INDEX), n->SetBladeOffsetIndex(m_comboBladeOffset.GetCurSel(), true);
    if ((m_nFeatures & QV_MATCTL_OVERCUT_EDIT) && m_editOvercut.GetDoubleChecked(&mm))
        offer(QV_MAT_OVERCUT), n->SetOvercut(int64_t(s->ToDeviceX(CQV_MivoCutterUnit::Mm, mm) + 0.5), true);
    else if (m_nFeatures & QV_MATCTL_OVERCUT_LIST)
        offer(QV_MAT_OVERCUT_INDEX), n->SetOvercutIndex(m_comboOvercut.GetCurSel(), true);
    if (m_nFeatures & QV_MATCTL_QUALITY)
        offer(QV_MAT_QUALITY), n->SetQuality(m_comboQuality.GetCurSel(), true);
    // Row 0 stands for one pass, so the row plus one is stored.
    if (m_nFeatures & QV_MATCTL_PASSES)
        offer(QV_MAT_PASSES), n->SetPasses(m_comboMultiCut.GetCurSel() + 1, true);
    if (m_nFeatures2 & QV_MATCTL2_DEPTHS) {
        offer(QV_MAT_START_DEPTH), n->SetStartDepth(m_comboStartDepth.GetCurSel() + 1, true);
        offer(QV_MAT_END_DEPTH), n->SetEndDepth(m_comboEndDepth.GetCurSel() + 1, true);
    }
    if (m_nFeatures2 & QV_MATCTL2_PLUNGE_LIFT) {
        offer(QV_MAT_PLUNGE_SPEED), n->SetPlungeSpeed(m_comboPlungeSpeed.GetCurSel() + 1, true);
        offer(QV_MAT_LIFT_SPEED), n->SetLiftSpeed(m_comboLiftSpeed.GetCurSel() + 1, true);
    }
    if (m_nFeatures2 & QV_MATCTL2_CUT_SPEED_LIST)
        offer(QV_MAT_SPEED), n->SetSpeed(m_comboCutSpeed.GetCurSel() + 1, true);
    if (m_nFeatures2 & QV_MATCTL2_UP_SPEED_LIST)
        offer(QV_MAT_MOVE_SPEED), n->SetMoveSpeed(m_comboUpSpeed.GetCurSel() + 1, true);
    // The add window owns the new preset from here on, whatever it answers.
    const int64_t answer = g_MatCtlMaterialAdder ? g_MatCtlMaterialAdder(*this, *m, n)
                                                 : Mivo_RunAddPresetDialog(m_pHost, m_pDocument, m_pCutter, m, n);
    // Any other answer means that nothing was added, so the list and the selection stay as they
    // were.
    if (uint64_t(answer) != QV_FourCC("ok  "))
        return;
    FillMaterialList();
    // The custom row is the fallback; GetCurrent replaces it when it reports a row for the current
    // preset.
    int64_t row = CustomMaterialRow();
    m->GetCurrent(&row);
    m_comboPreset.SetCurSel(row);
    m_buttonRemovePreset.Show(row > CustomMaterialRow());
    m_bModified = true;
    OnPresetsChanged();
}

void CQV_MivoCutSettingsMaterialControls4::OnRemoveMaterialPreset()
{
    CQV_MivoCutMaterialPresetManager* m = Materials();
    if (!m)
        return;
    // Turns the combo row into an index among the user presets. With the custom row at 12, row 13
    // gives 0, while the custom row itself gives -1 and is refused.
    const int64_t index = m_comboPreset.GetCurSel() - CustomMaterialRow() - 1;
    if (index < 0 || !m->RemoveUserPresetAt(index, QV_PRESET_MARK_MODIFIED))
        return;
    SaveMaterialPresetFile();
    FillMaterialList();
    // The removed row can no longer be selected, so the custom material takes its place.
    SelectCustomMaterial();
    m_bModified = true;
    OnPresetsChanged();
}

// Adds a cutting preset without a dialog. It answers 1 when the preset was added, and -1 for a
// null name, a name already in use without replace, or a refusal by the manager.
int64_t CQV_MivoCutSettingsMaterialControls4::AddMaterialPreset(const char* pName, int64_t speed, int64_t pressure,
                                                               bool replace)
{
    CQV_MivoCutMaterialPresetManager* m = Materials();
    if (!m || !pName)
        return -1;
    int64_t index = -1;
    if (CQV_MivoCutMaterialPreset* existing = m->FindUserByName(pName, &index)) {
        if (!replace)
            return -1;
        // The old preset is removed without the modified mark because the add below sets it.
        // IndexOf counts the whole list, so the custom row and those before it are taken off.
        m->RemoveUserPresetAt(m->IndexOf(existing) - CustomMaterialRow() - 1, 0);
    }
    auto* preset = new CQV_MivoCutMaterialPreset(pName, speed, pressure, QV_PRESET_CUT);
    preset->SetSpeed(speed, true);
    preset->SetPressure(pressure, true);
    // The caller gives only one speed, so it serves for moving as well as for cutting.
    preset->SetMoveSpeed(speed, true);
    if (!m->AddUserPreset(preset, QV_PRESET_MARK_MODIFIED))
        return -1;
    if (CQV_MivoCutMaterialPreset* current = m_pCutter->GetCurrentMaterialPreset())
        if (current != preset)
            current->CopyValues(*preset);
    FillMaterialList();
    SaveMaterialPresetFile();
    return 1;
}

void CQV_MivoCutSettingsMaterialControls4::OnAddHolderPreset()
{
    CQV_MivoBladePresetManager* b = Holders();
    CQV_MivoCutterSettings* s = Settings();
    if (!b || !s)
        return;
    auto* n = new CQV_MivoBladePreset();
    if (CQV_MivoBladePreset* from = b->GetAtIndex(m_comboHolder.GetCurSel())) {
        n->m_Name = from->m_Name;
        n->m_nType = from->m_nType;
    }
    double mm = 0.0;
    // The flag is set together with the value, since OnHolderChanged ignores an offset whose flag
    // is missing. Lengths are rounded as for a material preset.
    if ((m_nFeatures & QV_MATCTL_OFFSET_EDIT) && m_editBladeOffset.GetDoubleChecked(&mm)) {
        n->m_nFlags |= QV_BLADE_OFFSET;
        n->m_nBladeOffset = int64_t(s->ToDeviceX(CQV_MivoCutterUnit::Mm, mm) + 0.5);
    } else if (m_nFeatures & QV_MATCTL_OFFSET_LIST) {
        n->m_nFlags |= QV_BLADE_OFFSET_INDEX;
        n->m_nBladeOffsetIndex = m_comboBladeOffset.GetCurSel();
    }
    if ((m_nFeatures & QV_MATCTL_OVERCUT_EDIT) && m_editOvercut.GetDoubleChecked(&mm)) {
        n->m_nFlags |= QV_BLADE_OVERCUT;
        n->m_nOvercut = int64_t(s->ToDeviceX(CQV_MivoCutterUnit::Mm, mm) + 0.5);
    }
    const int64_t answer = g_MatCtlHolderAdder ? g_MatCtlHolderAdder(*this, *b, n)
                                               : Mivo_RunAddBladePresetDialog(m_pHost, m_pDocument, m_pCutter, b, n);
    // The holder list is refilled and saved only after an accepted add.
    if (uint64_t(answer) != QV_FourCC("ok  "))
        return;
    s->FillBladePresetList(m_comboHolder);
    int64_t row = CustomBladeRow();
    b->GetCurrent(&row);
    m_comboHolder.SetCurSel(row);
    b->SetModified(true);
    m_bModified = true;
    SaveHolderPresetFile();
}

void CQV_MivoCutSettingsMaterialControls4::OnRemoveHolderPreset()
{
    CQV_MivoBladePresetManager* b = Holders();
    CQV_MivoCutterSettings* s = Settings();
    if (!b || !s)
        return;
    // User holders start at GetUserStart(), so a row before it gives a negative index and cannot
    // be removed.
    const int64_t index = m_comboHolder.GetCurSel() - b->GetUserStart();
    if (index < 0 || !b->RemoveUserPresetAt(index))
        return;
    b->SetModified(true);
    SaveHolderPresetFile();
    s->FillBladePresetList(m_comboHolder);
    // The old row number may now belong to another holder, so the custom blade row is selected,
    // and Remove is hidden because that row is not a user holder.
    m_comboHolder.SetCurSel(CustomBladeRow());
    m_buttonRemoveHolder.Show(false);
    m_bModified = true;
}
