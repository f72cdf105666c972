// Binding, loading, tool changes, value handlers and saving of the tool and material
// controls; preset choices and the preset buttons live beside it.

#include "app/ui/cutter/CQV_MivoCutSettingsMaterialControls4.h"

#include <cmath>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CUT_JOB.h"
#include "app/document/CQV_MivoDocUnit.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoSelection.h"

namespace {

// Shows and edits one tool's cutting values in a host dialog, keeping three things in step: the
// controls, the tool record and the current material and holder presets. Binding comes first,
// because loading, tool changes and saving do nothing until AttachControls has run; InitControls
// then sets ranges and fills lists. LoadFromSettings matches the records with the preset managers
// and ends in OnToolChanged, which puts the current record on screen. User input arrives through
// OnCommand, StepSlider or the edit box callbacks, goes into the record, and moves the material
// choice to the custom preset when it departs from the current one. The two feature masks decide
// which rows take part, and m_bLoading keeps values that are merely being shown from counting as
// edits.
constexpr int32_t kMatCtlDigitsAndPoint = 6;

// Rows of the passes list: one to ten passes.
constexpr unsigned long kMatCtlPassTexts[] = {1101, 1102, 1103, 1104, 1105, 1415, 1416, 1417, 1418, 1419};

// Adds a half and lets the cast drop the fraction, so a converted 12.6 becomes 13 and 12.4 becomes
// 12. Callers must reject non-finite input first, since casting such a value to an integer is
// undefined.
int64_t MatCtlMmToDevice(CQV_MivoCutterSettings* s, double mm)
{
    return static_cast<int64_t>(s->ToDeviceX(CQV_MivoCutterUnit::Mm, mm) + 0.5);
}

} // namespace

// A null cutter is accepted: the feature masks then keep their defaults and Settings() returns
// null. With a cutter the masks are copies, so the bits that FillToolList and the Attach methods
// change later do not reach the cutter.
CQV_MivoCutSettingsMaterialControls4::CQV_MivoCutSettingsMaterialControls4(CQV_Dialog* pHost, CQV_MivoData* pDocument,
                                                                           CQV_MivoCutter* pCutter)
    : m_pDocument(pDocument), m_pCutter(pCutter), m_pHost(pHost)
{
    if (pCutter) {
        m_nFeatures = pCutter->m_Features;
        m_nFeatures2 = pCutter->m_Features2;
    }
}

// Asked for afresh on each use rather than cached. Null means there is no cutter or it has no
// settings, and the helpers below pass that null on to their callers.
CQV_MivoCutterSettings* CQV_MivoCutSettingsMaterialControls4::Settings() const
{
    return m_pCutter ? m_pCutter->GetSettings() : nullptr;
}

// While a job is set its own record is used, so edits land in the job and the settings' record
// stays as it was. The result can be null only on the path through the settings.
CQV_MivoCutterSettingsToolData* CQV_MivoCutSettingsMaterialControls4::ToolRecord(int64_t tool) const
{
    if (m_pJob)
        return &m_pJob->GetToolData(tool);
    CQV_MivoCutterSettings* s = Settings();
    return s ? s->GetToolData(tool) : nullptr;
}

// The tool index comes from the settings even when the record comes from a job, so SetToolIndex
// decides which record the handlers edit. Without settings the result is null, job or not.
CQV_MivoCutterSettingsToolData* CQV_MivoCutSettingsMaterialControls4::CurrentRecord() const
{
    CQV_MivoCutterSettings* s = Settings();
    return s ? ToolRecord(s->m_nCurrentTool) : nullptr;
}

CQV_MivoCutMaterialPresetManager* CQV_MivoCutSettingsMaterialControls4::Materials() const
{
    CQV_MivoCutterSettings* s = Settings();
    return s ? s->GetMaterialPresetManager() : nullptr;
}

CQV_MivoBladePresetManager* CQV_MivoCutSettingsMaterialControls4::Holders() const
{
    CQV_MivoCutterSettings* s = Settings();
    return s ? s->GetBladePresetManager() : nullptr;
}

CQV_MivoCutMaterialPreset* CQV_MivoCutSettingsMaterialControls4::CurrentMaterial() const
{
    CQV_MivoCutMaterialPresetManager* m = Materials();
    return m ? m->GetCurrent(nullptr) : nullptr;
}

// GetCustom reports the row through its pointer argument. Without a manager the answer is row 0,
// not -1, so callers cannot use it to tell that presets are absent.
int64_t CQV_MivoCutSettingsMaterialControls4::CustomMaterialRow() const
{
    int64_t row = 0;
    if (CQV_MivoCutMaterialPresetManager* m = Materials())
        m->GetCustom(&row);
    return row;
}

// The holder list shows the stock presets, one custom row and the user presets. The
// custom row stands for an unnamed blade; an unnamed pen falls back to the stock pen,
// so that neither custom preset is ever stored as a named holder.
int64_t CQV_MivoCutSettingsMaterialControls4::CustomBladeRow() const
{
    // Stock presets take rows 0 to count - 1, so the count itself is the custom row: with four
    // stock presets it is row 4.
    CQV_MivoBladePresetManager* b = Holders();
    return b ? b->GetStandardCount() : 0;
}

int64_t CQV_MivoCutSettingsMaterialControls4::CustomPenRow() const
{
    CQV_MivoBladePresetManager* b = Holders();
    int64_t row = 0;
    // GetDefaultDrawPreset writes the row of the preset it finds. When there is no stock pen, the
    // custom blade row serves as the last resort.
    if (b && b->GetDefaultDrawPreset(&row))
        return row;
    return CustomBladeRow();
}

bool CQV_MivoCutSettingsMaterialControls4::UserHoldersAllowed() const
{
    CQV_MivoCutterSettings* s = Settings();
    return s && s->m_bBladeListHolders;
}

// Fails only without a host. The tool, material, speed and pressure rows are bound for each model
// and shown or hidden later by InitControls and FillToolList; the rows that depend on the second
// mask are settled here.
bool CQV_MivoCutSettingsMaterialControls4::AttachControls()
{
    CQV_Dialog* h = m_pHost;
    if (!h)
        return false;
    h->AttachControl(QV_FourCC("sTol"), &m_staticTool);
    h->AttachControl(QV_FourCC("mTol"), &m_comboTool);
    h->AttachControl(QV_FourCC("mMat"), &m_comboPreset);
    h->AttachControl(QV_FourCC("sSpL"), &m_staticSpeedLabel);
    h->AttachControl(QV_FourCC("slSp"), &m_sliderSpeed);
    h->AttachControl(QV_FourCC("sSpd"), &m_staticSpeed);
    h->AttachControl(QV_FourCC("aSpd"), &m_stepperSpeed);
    h->AttachControl(QV_FourCC("sPsL"), &m_staticPressureLabel);
    h->AttachControl(QV_FourCC("slPr"), &m_sliderPressure);
    h->AttachControl(QV_FourCC("sPrs"), &m_staticPressure);
    h->AttachControl(QV_FourCC("aPrs"), &m_stepperPressure);
    if (m_nFeatures2 & QV_MATCTL2_UP_SPEED) {
        h->AttachControl(QV_FourCC("sUpL"), &m_staticUpSpeedLabel);
        h->AttachControl(QV_FourCC("slUp"), &m_sliderUpSpeed);
        h->AttachControl(QV_FourCC("sUpd"), &m_staticUpSpeed);
        h->AttachControl(QV_FourCC("aUpd"), &m_stepperUpSpeed);
    } else {
        // The host's layout carries every row for every model; a model without one
        // must not show controls that nothing reads.
        HideAbsentControls({{QV_FourCC("sUpL"), &m_staticUpSpeedLabel},
                            {QV_FourCC("slUp"), &m_sliderUpSpeed},
                            {QV_FourCC("sUpd"), &m_staticUpSpeed},
                            {QV_FourCC("aUpd"), &m_stepperUpSpeed}});
    }
    h->AttachControl(QV_FourCC("bAdd"), &m_buttonAddPreset);
    h->AttachControl(QV_FourCC("bRem"), &m_buttonRemovePreset);
    if (m_nFeatures2 & QV_MATCTL2_DEPTHS) {
        h->AttachControl(QV_FourCC("sPd1"), &m_staticDepth1);
        h->AttachControl(QV_FourCC("sPd2"), &m_staticDepth2);
        h->AttachControl(QV_FourCC("mPd1"), &m_comboStartDepth);
        h->AttachControl(QV_FourCC("mPd2"), &m_comboEndDepth);
    } else {
        HideAbsentControls({{QV_FourCC("sPd1"), &m_staticDepth1},
                            {QV_FourCC("sPd2"), &m_staticDepth2},
                            {QV_FourCC("mPd1"), &m_comboStartDepth},
                            {QV_FourCC("mPd2"), &m_comboEndDepth}});
    }
    if (m_nFeatures2 & QV_MATCTL2_PLUNGE_LIFT) {
        h->AttachControl(QV_FourCC("lPls"), &m_staticPlungeSpeed);
        h->AttachControl(QV_FourCC("mPls"), &m_comboPlungeSpeed);
        h->AttachControl(QV_FourCC("lLfs"), &m_staticLiftSpeed);
        h->AttachControl(QV_FourCC("mLfs"), &m_comboLiftSpeed);
    } else {
        HideAbsentControls({{QV_FourCC("lPls"), &m_staticPlungeSpeed},
                            {QV_FourCC("mPls"), &m_comboPlungeSpeed},
                            {QV_FourCC("lLfs"), &m_staticLiftSpeed},
                            {QV_FourCC("mLfs"), &m_comboLiftSpeed}});
    }
    if (m_nFeatures2 & QV_MATCTL2_CUT_SPEED_LIST) {
        h->AttachControl(QV_FourCC("lSpd"), &m_staticCutSpeedList);
        h->AttachControl(QV_FourCC("mSpd"), &m_comboCutSpeed);
    } else {
        HideAbsentControls({{QV_FourCC("lSpd"), &m_staticCutSpeedList}, {QV_FourCC("mSpd"), &m_comboCutSpeed}});
    }
    if (m_nFeatures2 & QV_MATCTL2_UP_SPEED_LIST) {
        h->AttachControl(QV_FourCC("lSpu"), &m_staticUpSpeedList);
        h->AttachControl(QV_FourCC("mSpu"), &m_comboUpSpeed);
    } else {
        HideAbsentControls({{QV_FourCC("lSpu"), &m_staticUpSpeedList}, {QV_FourCC("mSpu"), &m_comboUpSpeed}});
    }
    m_buttonAddPreset.SetImage("addpreset.icns", 0);
    m_buttonRemovePreset.SetImage("removepreset.icns", 0);
    // Opens the gate that LoadFromSettings, OnToolChanged and SaveToSettings check, so it is set
    // only once the controls above are bound.
    m_bAttached = true;
    return true;
}

// Binds each control before hiding it, because Show acts on the view behind the control and an
// unbound control has none to hide. m_pHost must not be null here.
void CQV_MivoCutSettingsMaterialControls4::HideAbsentControls(
    std::initializer_list<std::pair<uint64_t, CQV_Control*>> controls)
{
    for (const auto& [tag, control] : controls) {
        m_pHost->AttachControl(tag, control);
        control->Show(false);
    }
}

// Expects AttachControls to have run and the speed and pressure limits to be set. It prepares
// ranges, visibility and list contents but shows no record; LoadFromSettings does that afterwards.
bool CQV_MivoCutSettingsMaterialControls4::InitControls()
{
    // A new range can move a slider; that is not the user choosing a value, so the
    // slider handlers must not write the clamped position into the tool record.
    const bool wasLoading = m_bLoading;
    m_bLoading = true;
    m_sliderSpeed.SetRange(long(m_nSpeedMin), long(m_nSpeedMax), false);
    if (m_nFeatures2 & QV_MATCTL2_UP_SPEED)
        m_sliderUpSpeed.SetRange(long(m_nSpeedMin), long(m_nSpeedMax), false);
    m_sliderPressure.SetRange(long(m_nPressureMin), long(m_nPressureMax), false);
    // Puts back the earlier value instead of false, so a call made while an outer load is running
    // does not end that load's protection.
    m_bLoading = wasLoading;
    // The speed and pressure rows were bound whatever the model, so this call has to hide them as
    // well as show them.
    const bool speed = (m_nFeatures & QV_MATCTL_SPEED) != 0;
    for (CQV_Control* c : {static_cast<CQV_Control*>(&m_staticSpeedLabel), static_cast<CQV_Control*>(&m_sliderSpeed),
                           static_cast<CQV_Control*>(&m_staticSpeed), static_cast<CQV_Control*>(&m_stepperSpeed)})
        c->Show(speed);
    const bool pressure = (m_nFeatures & QV_MATCTL_PRESSURE) != 0;
    for (CQV_Control* c :
         {static_cast<CQV_Control*>(&m_staticPressureLabel), static_cast<CQV_Control*>(&m_sliderPressure),
          static_cast<CQV_Control*>(&m_staticPressure), static_cast<CQV_Control*>(&m_stepperPressure)})
        c->Show(pressure);
    // Only showing is needed here: on a model without this bit AttachControls has already hidden
    // the row.
    if (m_nFeatures2 & QV_MATCTL2_UP_SPEED)
        for (CQV_Control* c :
             {static_cast<CQV_Control*>(&m_staticUpSpeedLabel), static_cast<CQV_Control*>(&m_sliderUpSpeed),
              static_cast<CQV_Control*>(&m_staticUpSpeed), static_cast<CQV_Control*>(&m_stepperUpSpeed)})
            c->Show(true);
    if (CQV_MivoCutterSettings* s = Settings()) {
        // The model's settings know these lists; left empty, no depth or speed could be
        // chosen and the rows would show blank.
        if (m_nFeatures2 & QV_MATCTL2_DEPTHS) {
            s->FillStartDepthList(m_comboStartDepth);
            s->FillEndDepthList(m_comboEndDepth);
        }
        if (m_nFeatures2 & QV_MATCTL2_PLUNGE_LIFT) {
            s->FillPlungeSpeedList(m_comboPlungeSpeed);
            s->FillLiftSpeedList(m_comboLiftSpeed);
        }
        if (m_nFeatures2 & QV_MATCTL2_CUT_SPEED_LIST)
            s->FillCutSpeedList(m_comboCutSpeed);
        if (m_nFeatures2 & QV_MATCTL2_UP_SPEED_LIST)
            s->FillMoveSpeedList(m_comboUpSpeed);
    }
    FillToolList();
    return true;
}

// A choice of tool makes sense from two tools up. With one tool, or without settings, the label
// and list are hidden and the multi-tool bit is cleared, so the mask follows the actual tool count
// and not just what the cutter announced.
void CQV_MivoCutSettingsMaterialControls4::FillToolList()
{
    CQV_MivoCutterSettings* s = Settings();
    if (s)
        s->FillToolList(m_comboTool);
    const bool several = s && s->m_nToolCount >= 2;
    if (several)
        m_nFeatures |= QV_MATCTL_MULTI_TOOL;
    else
        m_nFeatures &= ~uint64_t(QV_MATCTL_MULTI_TOOL);
    m_staticTool.Show(several);
    m_comboTool.Show(several);
    // When the window is tied to one tool the list still shows which one it is, but cannot be used
    // to change it.
    m_comboTool.Enable(!m_bCurrentToolOnly);
}

// Fills the rows only and chooses none; OnToolChanged sets the row after calling this.
void CQV_MivoCutSettingsMaterialControls4::FillMaterialList()
{
    if (CQV_MivoCutterSettings* s = Settings())
        s->FillMaterialPresetList(m_comboPreset, 0);
}

// The up-speed slider is touched only on models that have that row. Steppers and drop lists keep
// their state.
void CQV_MivoCutSettingsMaterialControls4::EnableSliders(bool enable)
{
    m_sliderSpeed.Enable(enable);
    m_sliderPressure.Enable(enable);
    if (m_nFeatures2 & QV_MATCTL2_UP_SPEED)
        m_sliderUpSpeed.Enable(enable);
}

// Walks the tools, makes each record and its preset managers agree, and then shows the remembered
// tool. It returns true even when nothing is bound or there are no settings, so the result does
// not tell whether values were loaded.
bool CQV_MivoCutSettingsMaterialControls4::LoadFromSettings()
{
    CQV_MivoCutterSettings* s = Settings();
    if (!m_bAttached || !s)
        return true;
    // The tool to return to after the loop. It is also the one record whose speed and pressure the
    // loop leaves alone when both are zero.
    const int64_t remembered = m_nTool;
    for (int64_t i = 0; i < s->m_nToolCount; ++i) {
        // In a window tied to one tool the records and presets of the other tools are left
        // untouched.
        if (m_bCurrentToolOnly && i != m_nTool)
            continue;
        CQV_MivoCutMaterialPresetManager* m = s->GetToolMaterialPresetManager(i);
        CQV_MivoBladePresetManager* b = s->GetToolBladePresetManager(i);
        CQV_MivoCutterSettingsToolData* r = ToolRecord(i);
        if (!r)
            continue;
        if (m) {
            // A record without a material adopts the manager's current one, so that the mode
            // checks below have a type to look at.
            if (!r->GetMaterialPreset())
                r->SetMaterialPreset(m->GetCurrent(nullptr));
            CQV_MivoCutMaterialPreset* mat = r->GetMaterialPreset();
            // Draw mode replaces the material whatever its type. If the manager has no draw
            // preset, its custom preset is turned into one, and a blade holder gives way to the
            // default pen.
            if (m_bDrawMode) {
                CQV_MivoCutMaterialPreset* draw = m->GetFirstDrawPreset(nullptr);
                if (!draw) {
                    draw = m->GetCustom(nullptr);
                    draw->m_nType = QV_PRESET_DRAW;
                }
                r->SetMaterialPreset(draw);
                if (b && r->m_nHolder == QV_HOLDER_BLADE)
                    r->SetBladePreset(b->GetDefaultDrawPreset(nullptr));
            } else if (m_bCutMode) {
                // Cut mode is milder than draw mode: a material that is already a cutting one
                // stays. Only a drawing material is swapped for the custom preset, whose type is
                // set back to cut because an earlier draw mode may have changed it.
                if (mat && mat->m_nType == QV_PRESET_DRAW) {
                    CQV_MivoCutMaterialPreset* custom = m->GetCustom(nullptr);
                    custom->m_nType = QV_PRESET_CUT;
                    r->SetMaterialPreset(custom);
                }
                if (b && r->m_nHolder == QV_HOLDER_PEN)
                    r->SetBladePreset(b->GetDefaultCutPreset(nullptr));
            }
            // The manager may select only a preset it lists. If the record's material is not among
            // them, the record takes the manager's current one, so either way both name the same
            // preset afterwards.
            if (m->IndexOf(r->GetMaterialPreset()) >= 0)
                m->Select(r->GetMaterialPreset());
            else
                r->SetMaterialPreset(m->GetCurrent(nullptr));
            // A tool the user has not shown yet has no values of its own: it cuts with
            // its preset's (or the fallback's), never with speed and force 0.
            if (i != remembered && r->m_nSpeed <= 0 && r->m_nPressure <= 0) {
                CQV_MivoCutMaterialPreset* p = r->GetMaterialPreset();
                r->ApplyMaterialPreset(p ? p : m->GetCustom(nullptr));
            }
        }
        if (b) {
            // The same agreement for the holder: a listed blade preset becomes the manager's
            // current one, otherwise the record follows the manager.
            if (b->IndexOf(r->GetBladePreset()) >= 0)
                b->SetCurrent(r->GetBladePreset());
            else
                r->SetBladePreset(b->GetCurrent(nullptr));
        }
    }
    // The settings' index and the list row must both be set before OnToolChanged. That method
    // takes the tool from the list and falls back on the settings' index when no row is chosen.
    s->SetToolIndex(remembered);
    m_comboTool.SetCurSel(remembered);
    OnToolChanged();
    return true;
}

// Makes the list's tool current and shows its record, control by control. It serves both as the
// 'mTol' handler and as the last step of loading, and it also repairs the record where a value
// cannot be shown or a preset is not listed.
void CQV_MivoCutSettingsMaterialControls4::OnToolChanged()
{
    CQV_MivoCutterSettings* s = Settings();
    if (!m_bAttached || !s)
        return;
    // Stays up while the holder and material handlers are called from here. Both ways out must
    // clear it, the early return for a missing record included.
    m_bToolChanging = true;
    const int64_t sel = m_comboTool.GetCurSel();
    // With no row chosen, -1 is not passed on and the settings keep their current tool.
    if (sel >= 0)
        s->SetToolIndex(sel);
    FillMaterialList();
    CQV_MivoCutterSettingsToolData* r = CurrentRecord();
    if (!r) {
        m_bToolChanging = false;
        return;
    }
    const int64_t tool = s->m_nCurrentTool;
    CQV_String text;
    // Showing the record's values: the slider handlers must not store the positions
    // back (in level mode that would round the record to the level's value).
    const bool wasLoading = m_bLoading;
    m_bLoading = true;
    if (m_nFeatures & QV_MATCTL_SPEED) {
        // The adjusted speed goes back into the record before it is turned into a position, so the
        // record, the text and the slider start from the same number. Up speed and pressure are
        // treated the same way below.
        r->m_nSpeed = ShowableSpeed(r->m_nSpeed);
        const int64_t pos = m_pCutter->GetSpeedSetting(r->m_nSpeed);
        m_pCutter->FormatSpeed(pos, text);
        m_staticSpeed.SetText(text.GetString(), false);
        m_sliderSpeed.SetPos(long(pos), true);
    }
    if (m_nFeatures2 & QV_MATCTL2_UP_SPEED) {
        r->m_nUpSpeed = ShowableSpeed(r->m_nUpSpeed);
        const int64_t pos = m_pCutter->GetSpeedSetting(r->m_nUpSpeed);
        m_pCutter->FormatSpeed(pos, text);
        m_staticUpSpeed.SetText(text.GetString(), false);
        m_sliderUpSpeed.SetPos(long(pos), true);
    }
    if (m_nFeatures & QV_MATCTL_PRESSURE) {
        r->m_nPressure = ShowableForce(r->m_nPressure);
        const int64_t pos = m_pCutter->GetForceSetting(r->m_nPressure);
        m_pCutter->FormatForce(pos, text);
        m_staticPressure.SetText(text.GetString(), false);
        m_sliderPressure.SetPos(long(pos), true);
    }
    m_bLoading = wasLoading;
    // The edit box takes precedence if a model has both the edit and the list bit; SaveToSettings
    // tests them in the same order. Overcut follows the same pattern.
    if (m_nFeatures & QV_MATCTL_OFFSET_EDIT)
        m_editBladeOffset.SetDouble(0, 2, false, s->GetBladeOffsetMm(tool));
    else if (m_nFeatures & QV_MATCTL_OFFSET_LIST)
        m_comboBladeOffset.SetCurSel(r->m_nBladeOffsetIndex);
    if (m_nFeatures & QV_MATCTL_OVERCUT_EDIT)
        m_editOvercut.SetDouble(0, 2, false, s->GetOvercutMm(tool));
    else if (m_nFeatures & QV_MATCTL_OVERCUT_LIST)
        m_comboOvercut.SetCurSel(r->m_nOvercutIndex);
    if (m_nFeatures & QV_MATCTL_HOLDER) {
        if (CQV_MivoBladePresetManager* b = Holders()) {
            int64_t row = b->IndexOf(r->GetBladePreset());
            // A holder the manager does not list cannot be selected, so the record is moved to the
            // custom blade row. The handler then runs directly to bring the rest of the window in
            // line with that row.
            if (row < 0) {
                row = CustomBladeRow();
                r->SetBladePreset(b->GetAtIndex(row));
            }
            m_comboHolder.SetCurSel(row);
            OnHolderChanged();
        }
    }
    if (m_nFeatures & QV_MATCTL_QUALITY)
        m_comboQuality.SetCurSel(r->m_nQuality);
    // Passes count from 1 and rows from 0, so three passes select row 2. The depth, plunge, lift
    // and speed lists below use the same shift.
    if (m_nFeatures & QV_MATCTL_PASSES)
        m_comboMultiCut.SetCurSel(r->m_nPasses - 1);
    if (m_nFeatures2 & QV_MATCTL2_DEPTHS) {
        m_comboStartDepth.SetCurSel(r->m_nStartDepth - 1);
        m_comboEndDepth.SetCurSel(r->m_nEndDepth - 1);
    }
    if (m_nFeatures2 & QV_MATCTL2_PLUNGE_LIFT) {
        m_comboPlungeSpeed.SetCurSel(r->m_nPlungeSpeed - 1);
        m_comboLiftSpeed.SetCurSel(r->m_nLiftSpeed - 1);
    }
    if (m_nFeatures2 & QV_MATCTL2_CUT_SPEED_LIST)
        m_comboCutSpeed.SetCurSel(r->m_nSpeed - 1);
    if (m_nFeatures2 & QV_MATCTL2_UP_SPEED_LIST)
        m_comboUpSpeed.SetCurSel(r->m_nUpSpeed - 1);
    if (m_pCutter->GetCurrentMaterialPreset()) {
        if (CQV_MivoCutMaterialPresetManager* m = Materials()) {
            // A material the manager does not list becomes the custom preset, in the record as
            // well as in the list, so the two cannot disagree.
            int64_t row = m->IndexOf(r->GetMaterialPreset());
            if (row < 0) {
                row = CustomMaterialRow();
                r->SetMaterialPreset(m->GetCustom(nullptr));
            }
            m_comboPreset.SetCurSel(row);
            // Must be set before the handler runs, because this row was chosen by code and not by
            // the user.
            m_bMaterialByProgram = true;
            OnMaterialChanged();
        }
    }
    // Cleared before OnValuesChanged, so that call already runs as it would after an ordinary
    // edit.
    m_bToolChanging = false;
    OnValuesChanged();
}

// Makes the custom preset current in the manager, the list and the tool record, then returns it so
// that the caller can put the changed value into it. Null without a material manager; the record's
// own value is still valid then.
CQV_MivoCutMaterialPreset* CQV_MivoCutSettingsMaterialControls4::SelectCustomMaterial()
{
    CQV_MivoCutMaterialPresetManager* m = Materials();
    if (!m)
        return nullptr;
    CQV_MivoCutMaterialPreset* custom = m->GetCustom(nullptr);
    MakeCustomRowCurrent();
    if (CQV_MivoCutterSettingsToolData* r = CurrentRecord())
        r->SetMaterialPreset(custom);
    return custom;
}

// Changes the manager's choice and the list row but leaves the record's preset pointer alone,
// which is where it differs from SelectCustomMaterial. The remove button goes away because the
// custom entry is now the current one.
void CQV_MivoCutSettingsMaterialControls4::MakeCustomRowCurrent()
{
    CQV_MivoCutMaterialPresetManager* m = Materials();
    if (!m)
        return;
    int64_t row = 0;
    // GetCustom fills row while the argument is being evaluated, so row is ready for the SetCurSel
    // that follows.
    m->Select(m->GetCustom(&row));
    m_comboPreset.SetCurSel(row);
    m_buttonRemovePreset.Show(false);
}

// A second depth has a meaning only with more than one pass. One pass loads text 1342 and hides
// the end depth; three passes load 1343 and show it.
void CQV_MivoCutSettingsMaterialControls4::FollowPasses(int64_t passes)
{
    if (!(m_nFeatures2 & QV_MATCTL2_DEPTHS))
        return;
    const bool several = passes > 1;
    CQV_String label;
    label.LoadString(several ? 1343 : 1342);
    m_staticDepth1.SetText(label.GetString(), false);
    m_staticDepth2.Show(several);
    m_comboEndDepth.Show(several);
}

// ---- value handlers

void CQV_MivoCutSettingsMaterialControls4::OnSpeedSlider()
{
    // The text is refreshed on each call, even during loading. Only the part after the check below
    // counts as an edit.
    const int64_t pos = m_sliderSpeed.GetPos();
    CQV_String text;
    m_pCutter->FormatSpeed(pos, text);
    m_staticSpeed.SetText(text.GetString(), false);
    // A slider position is not a speed: the cutter converts between them, and the record and
    // presets hold the converted value.
    const int64_t value = m_pCutter->GetSpeedValue(pos);
    CQV_MivoCutMaterialPreset* p = CurrentMaterial();
    CQV_MivoCutterSettingsToolData* r = CurrentRecord();
    // Leaving when the value equals the preset's keeps a named preset selected if the slider only
    // comes to rest where it was. For a preset speed of 20, a slider value of 20 changes nothing,
    // while 25 is stored and selects the custom preset.
    if (m_bLoading || !r || (p && p->m_nSpeed == value))
        return;
    r->m_nSpeed = value;
    m_bModified = true;
    // The value is written to the custom preset after it has been selected, so the named preset
    // the user started from keeps its own speed.
    if (CQV_MivoCutMaterialPreset* custom = SelectCustomMaterial())
        custom->SetSpeed(value, true);
}

// Works like OnSpeedSlider for the other speed. The record calls the value m_nUpSpeed and the
// preset calls it m_nMoveSpeed; they are the same quantity and must be changed together.
void CQV_MivoCutSettingsMaterialControls4::OnUpSpeedSlider()
{
    const int64_t pos = m_sliderUpSpeed.GetPos();
    CQV_String text;
    m_pCutter->FormatSpeed(pos, text);
    m_staticUpSpeed.SetText(text.GetString(), false);
    const int64_t value = m_pCutter->GetSpeedValue(pos);
    CQV_MivoCutMaterialPreset* p = CurrentMaterial();
    CQV_MivoCutterSettingsToolData* r = CurrentRecord();
    if (m_bLoading || !r || (p && p->m_nMoveSpeed == value))
        return;
    r->m_nUpSpeed = value;
    m_bModified = true;
    if (CQV_MivoCutMaterialPreset* custom = SelectCustomMaterial())
        custom->SetMoveSpeed(value, true);
}

// Follows the steps of OnSpeedSlider, but with the cutter's force conversions. The scales are
// separate, so speed conversions must not be used for these positions.
void CQV_MivoCutSettingsMaterialControls4::OnPressureSlider()
{
    const int64_t pos = m_sliderPressure.GetPos();
    CQV_String text;
    m_pCutter->FormatForce(pos, text);
    m_staticPressure.SetText(text.GetString(), false);
    const int64_t value = m_pCutter->GetForceValue(pos);
    CQV_MivoCutMaterialPreset* p = CurrentMaterial();
    CQV_MivoCutterSettingsToolData* r = CurrentRecord();
    if (m_bLoading || !r || (p && p->m_nPressure == value))
        return;
    r->m_nPressure = value;
    m_bModified = true;
    if (CQV_MivoCutMaterialPreset* custom = SelectCustomMaterial())
        custom->SetPressure(value, true);
}

// Only the sign of delta counts: 1 and 5 both move the slider one position up, and a value not
// above zero moves it one down. An id other than the three steppers does nothing.
void CQV_MivoCutSettingsMaterialControls4::StepSlider(uint64_t id, int delta)
{
    const int step = delta > 0 ? 1 : -1;
    auto move = [step](CQV_ControlSlider& slider) {
        long lo = 0, hi = 0;
        slider.GetRange(&lo, &hi);
        long pos = slider.GetPos() + step;
        // Holds the position at the ends of the range: with a range of 1 to 30, a step up from 30
        // gives 31 and is set back to 30.
        if (pos < lo)
            pos = lo;
        if (pos > hi)
            pos = hi;
        slider.SetPos(pos, true);
    };
    if (id == QV_FourCC("aSpd")) {
        move(m_sliderSpeed);
        // The slider's handler is called directly after the move, so a stepper click updates text,
        // record and preset just as dragging does.
        OnSpeedSlider();
    } else if (id == QV_FourCC("aUpd")) {
        move(m_sliderUpSpeed);
        OnUpSpeedSlider();
    } else if (id == QV_FourCC("aPrs")) {
        move(m_sliderPressure);
        OnPressureSlider();
    }
}

namespace {

// The list handlers of the speeds and depths: the row + 1 as a slider position.
struct MatCtlListField {
    // Pointers to members let one function serve six lists. The two must name the same quantity in
    // the record and in the preset, or a change would be compared with the wrong preset value.
    int64_t CQV_MivoCutterSettingsToolData::*record;
    int64_t CQV_MivoCutMaterialPreset::*preset;
};

} // namespace

// Shared body of the depth, speed, plunge and lift lists. It stores the chosen value in the
// current tool's record and selects the custom material, unless values are being loaded or the
// preset already has that value.
static void MatCtlListChanged(CQV_MivoCutSettingsMaterialControls4& c, CQV_ControlDropList& list,
                              CQV_MivoCutter* cutter, CQV_MivoCutterSettings* s, CQV_MivoCutMaterialPreset* p,
                              const MatCtlListField& field)
{
    const int64_t row = list.GetCurSel();
    if (row < 0 || !s)
        return;
    // Rows start at 0 and positions at 1, so row 2 is converted as position 3. The cutter pointer
    // is usable here because settings exist only when there is a cutter.
    const int64_t value = cutter->GetSpeedValue(row + 1);
    CQV_MivoCutterSettingsToolData* r = s->GetToolData(s->m_nCurrentTool);
    if (c.m_bLoading || !r || (p && p->*(field.preset) == value))
        return;
    r->*(field.record) = value;
    c.SelectCustomMaterial();
}

void CQV_MivoCutSettingsMaterialControls4::OnStartDepthList()
{
    MatCtlListChanged(*this, m_comboStartDepth, m_pCutter, Settings(), CurrentMaterial(),
                      {&CQV_MivoCutterSettingsToolData::m_nStartDepth, &CQV_MivoCutMaterialPreset::m_nStartDepth});
}

void CQV_MivoCutSettingsMaterialControls4::OnEndDepthList()
{
    MatCtlListChanged(*this, m_comboEndDepth, m_pCutter, Settings(), CurrentMaterial(),
                      {&CQV_MivoCutterSettingsToolData::m_nEndDepth, &CQV_MivoCutMaterialPreset::m_nEndDepth});
}

// Writes the same record field as the speed slider; the list is a second way to set it on models
// with the cut speed list.
void CQV_MivoCutSettingsMaterialControls4::OnSpeedList()
{
    MatCtlListChanged(*this, m_comboCutSpeed, m_pCutter, Settings(), CurrentMaterial(),
                      {&CQV_MivoCutterSettingsToolData::m_nSpeed, &CQV_MivoCutMaterialPreset::m_nSpeed});
}

void CQV_MivoCutSettingsMaterialControls4::OnUpSpeedList()
{
    MatCtlListChanged(*this, m_comboUpSpeed, m_pCutter, Settings(), CurrentMaterial(),
                      {&CQV_MivoCutterSettingsToolData::m_nUpSpeed, &CQV_MivoCutMaterialPreset::m_nMoveSpeed});
}

void CQV_MivoCutSettingsMaterialControls4::OnPlungeSpeedList()
{
    MatCtlListChanged(*this, m_comboPlungeSpeed, m_pCutter, Settings(), CurrentMaterial(),
                      {&CQV_MivoCutterSettingsToolData::m_nPlungeSpeed, &CQV_MivoCutMaterialPreset::m_nPlungeSpeed});
}

void CQV_MivoCutSettingsMaterialControls4::OnLiftSpeedList()
{
    MatCtlListChanged(*this, m_comboLiftSpeed, m_pCutter, Settings(), CurrentMaterial(),
                      {&CQV_MivoCutterSettingsToolData::m_nLiftSpeed, &CQV_MivoCutMaterialPreset::m_nLiftSpeed});
}

// Both edit boxes report here. The native view is passed on because OnEditChanged uses it to tell
// the two apart.
void CQV_MivoCutSettingsMaterialControls4::OnEditBoxChanged(CQV_ControlEditBox* pBox)
{
    if (pBox)
        OnEditChanged(pBox->GetNativeView());
}

// Returns true when the view belongs to one of the two boxes, even if its text was not usable, and
// false when the view is not one of them. A valid number goes to the record first, then the holder
// and the material are brought in line with it.
bool CQV_MivoCutSettingsMaterialControls4::OnEditChanged(QV_NATIVE_VIEW sender)
{
    // The null test matters: a box without a view could otherwise match a null sender.
    const bool offset = (m_nFeatures & QV_MATCTL_OFFSET_EDIT) && sender && sender == m_editBladeOffset.GetNativeView();
    const bool overcut = (m_nFeatures & QV_MATCTL_OVERCUT_EDIT) && sender && sender == m_editOvercut.GetNativeView();
    if (!offset && !overcut)
        return false;
    CQV_MivoCutterSettings* s = Settings();
    CQV_MivoCutterSettingsToolData* r = CurrentRecord();
    double mm = 0.0;
    CQV_ControlEditBox& box = offset ? m_editBladeOffset : m_editOvercut;
    // Text that is not yet a finite number, as while the user is typing, leaves the record and the
    // box as they are.
    if (!s || !r || !box.GetDoubleChecked(&mm) || !std::isfinite(mm))
        return true;
    const int64_t tool = s->m_nCurrentTool;
    if (offset) {
        r->m_dBladeOffset = double(MatCtlMmToDevice(s, mm));
        // Refills the box with the offset the settings report for this tool, which can differ from
        // the typed text because the stored value is in whole device units.
        box.SetDouble(0, 2, false, s->GetBladeOffsetMm(tool));
    } else {
        r->m_dOvercut = double(MatCtlMmToDevice(s, mm));
        box.SetDouble(0, 2, false, s->GetOvercutMm(tool));
    }
    CQV_MivoBladePreset probe;
    GetBladeValues(&probe);
    // GetBladeValues fills in only offset and overcut, so the type is added here. Without it a pen
    // could be matched with a blade preset of the same numbers.
    probe.m_nType = r->m_nHolder == QV_HOLDER_PEN ? QV_PRESET_DRAW : QV_PRESET_CUT;
    SelectHolderMatching(&probe);
    OnHolderChanged();
    CQV_MivoCutMaterialPreset* p = CurrentMaterial();
    const int64_t bit = offset ? QV_MAT_OFFSET : QV_MAT_OVERCUT;
    const int64_t stored = offset ? int64_t(r->m_dBladeOffset) : int64_t(r->m_dOvercut);
    // Without a current material the wanted value is set to the stored one, so the two cannot
    // differ and no switch to the custom preset follows.
    const int64_t wanted = p ? (offset ? p->m_nBladeOffset : p->m_nOvercut) : stored;
    // Only a preset that prescribes this value can be departed from. If its offset is 10 and the
    // box now gives 12, the custom material is selected; a preset without that flag stays
    // selected.
    if (!m_bLoading && p && p->Has(bit) && wanted != stored) {
        m_bModified = true;
        SelectCustomMaterial();
    }
    return true;
}

// Sets only the list row, so the caller must run OnHolderChanged for the choice to take effect.
// Without a match the row depends on the probe's type, pen or blade.
void CQV_MivoCutSettingsMaterialControls4::SelectHolderMatching(CQV_MivoBladePreset* probe)
{
    CQV_MivoBladePresetManager* b = Holders();
    if (!b)
        return;
    int64_t row = -1;
    if (!b->FindMatch(probe, &row))
        row = probe->m_nType == QV_PRESET_DRAW ? CustomPenRow() : CustomBladeRow();
    m_comboHolder.SetCurSel(row);
}

// Copies the record's offset and overcut into the preset, with the flag that marks each as
// present. Only the forms this model has are set, and flags already in the preset are kept.
void CQV_MivoCutSettingsMaterialControls4::GetBladeValues(CQV_MivoBladePreset* h)
{
    CQV_MivoCutterSettingsToolData* r = CurrentRecord();
    if (!h || !r)
        return;
    if (m_nFeatures & QV_MATCTL_OFFSET_EDIT) {
        h->m_nFlags |= QV_BLADE_OFFSET;
        h->m_nBladeOffset = int64_t(r->m_dBladeOffset);
    } else if (m_nFeatures & QV_MATCTL_OFFSET_LIST) {
        h->m_nFlags |= QV_BLADE_OFFSET_INDEX;
        h->m_nBladeOffsetIndex = r->m_nBladeOffsetIndex;
    }
    if (m_nFeatures & QV_MATCTL_OVERCUT_EDIT) {
        h->m_nFlags |= QV_BLADE_OVERCUT;
        h->m_nOvercut = int64_t(r->m_dOvercut);
    } else if (m_nFeatures & QV_MATCTL_OVERCUT_LIST) {
        h->m_nFlags |= QV_BLADE_OVERCUT_INDEX;
        h->m_nOvercutIndex = r->m_nOvercutIndex;
    }
}

// 'mBof' and 'mOvr': the holder follows the index, then the material.
static void MatCtlIndexListChanged(CQV_MivoCutSettingsMaterialControls4& c, CQV_MivoBladePresetManager* b,
                                   int64_t row, bool offset)
{
    // Finds the holder whose values fit the newly chosen index and sets its row in the list. The
    // callers run OnHolderChanged afterwards.
    if (row < 0 || !b)
        return;
    CQV_MivoBladePreset* current = b->GetCurrent(nullptr);
    CQV_MivoBladePreset probe;
    // Starts from the current holder's values, so that the search looks for that holder with one
    // index changed and not for any holder with that index.
    if (current)
        probe.CopyValues(*current, true);
    if (offset) {
        probe.m_nFlags |= QV_BLADE_OFFSET_INDEX;
        probe.m_nBladeOffsetIndex = row;
    } else {
        probe.m_nFlags |= QV_BLADE_OVERCUT_INDEX;
        probe.m_nOvercutIndex = row;
    }
    int64_t holderRow = -1;
    if (!b->FindMatch(&probe, &holderRow)) {
        // When no preset fits, the custom preset of the same kind takes the index. With no current
        // holder it counts as a blade.
        const bool pen = current && current->m_nType == QV_PRESET_DRAW;
        CQV_MivoBladePreset* custom = pen ? b->GetCustomDraw() : b->GetCustomCut();
        if (offset) {
            custom->m_nFlags |= QV_BLADE_OFFSET_INDEX;
            custom->m_nBladeOffsetIndex = row;
        } else {
            custom->m_nFlags |= QV_BLADE_OVERCUT_INDEX;
            custom->m_nOvercutIndex = row;
        }
        holderRow = b->IndexOf(custom);
        // If the custom preset has no row of its own, the row after the stock presets is used, the
        // same one CustomBladeRow returns.
        if (holderRow < 0)
            holderRow = b->GetStandardCount();
    }
    c.m_comboHolder.SetCurSel(holderRow);
}

void CQV_MivoCutSettingsMaterialControls4::OnBladeOffsetList()
{
    const int64_t row = m_comboBladeOffset.GetCurSel();
    CQV_MivoCutterSettingsToolData* r = CurrentRecord();
    if (row < 0 || !r)
        return;
    // The record takes the row even during loading; m_bLoading only stops the switch to the custom
    // material further down.
    r->m_nBladeOffsetIndex = row;
    if (m_nFeatures & QV_MATCTL_HOLDER) {
        MatCtlIndexListChanged(*this, Holders(), row, true);
        OnHolderChanged();
    }
    CQV_MivoCutMaterialPreset* p = CurrentMaterial();
    // The custom preset is chosen only if the current material prescribes an offset index and it
    // differs from the new row. It then receives that index itself.
    if (!m_bLoading && p && p->Has(QV_MAT_OFFSET_INDEX) && p->m_nBladeOffsetIndex != row) {
        m_bModified = true;
        MakeCustomRowCurrent();
        if (CQV_MivoCutMaterialPresetManager* m = Materials())
            m->GetCustom(nullptr)->SetBladeOffsetIndex(row, true);
    }
}

// The counterpart of OnBladeOffsetList; passing false makes the holder search change the overcut
// index and keep the offset.
void CQV_MivoCutSettingsMaterialControls4::OnOvercutList()
{
    const int64_t row = m_comboOvercut.GetCurSel();
    CQV_MivoCutterSettingsToolData* r = CurrentRecord();
    if (row < 0 || !r)
        return;
    r->m_nOvercutIndex = row;
    if (m_nFeatures & QV_MATCTL_HOLDER) {
        MatCtlIndexListChanged(*this, Holders(), row, false);
        OnHolderChanged();
    }
    CQV_MivoCutMaterialPreset* p = CurrentMaterial();
    if (!m_bLoading && p && p->Has(QV_MAT_OVERCUT_INDEX) && p->m_nOvercutIndex != row) {
        m_bModified = true;
        MakeCustomRowCurrent();
        if (CQV_MivoCutMaterialPresetManager* m = Materials())
            m->GetCustom(nullptr)->SetOvercutIndex(row, true);
    }
}

// Quality is not part of a holder, so only the record and the material are involved here.
void CQV_MivoCutSettingsMaterialControls4::OnQualityList()
{
    const int64_t row = m_comboQuality.GetCurSel();
    CQV_MivoCutterSettingsToolData* r = CurrentRecord();
    if (row < 0 || !r)
        return;
    r->m_nQuality = row;
    CQV_MivoCutMaterialPreset* p = CurrentMaterial();
    if (!m_bLoading && p && p->Has(QV_MAT_QUALITY) && p->m_nQuality != row) {
        m_bModified = true;
        MakeCustomRowCurrent();
        if (CQV_MivoCutMaterialPresetManager* m = Materials())
            m->GetCustom(nullptr)->SetQuality(row, true);
    }
}

void CQV_MivoCutSettingsMaterialControls4::OnPassesList()
{
    const int64_t row = m_comboMultiCut.GetCurSel();
    CQV_MivoCutterSettingsToolData* r = CurrentRecord();
    if (row < 0 || !r)
        return;
    // Row 0 stands for one pass, so row 2 is stored as 3.
    r->m_nPasses = row + 1;
    CQV_MivoCutMaterialPreset* p = CurrentMaterial();
    if (!m_bLoading && p && p->Has(QV_MAT_PASSES) && p->m_nPasses != row + 1) {
        m_bModified = true;
        if (CQV_MivoCutMaterialPreset* custom = SelectCustomMaterial())
            custom->SetPasses(row + 1, true);
    }
    // Runs even when the preset agrees or values are being loaded, because the depth rows have to
    // fit the pass count in those cases too.
    FollowPasses(row + 1);
}

// The check box state goes straight into the record. It takes no part in the comparison with
// presets, so changing it keeps the selected material.
void CQV_MivoCutSettingsMaterialControls4::OnPenPromptChanged()
{
    if (CQV_MivoCutterSettingsToolData* r = CurrentRecord())
        r->m_bSplitJobs = m_checkPromptForPenColorChange.GetCheck();
}

int64_t CQV_MivoCutSettingsMaterialControls4::OnToolReplace() { return m_comboTool.GetCurSel(); }

int64_t CQV_MivoCutSettingsMaterialControls4::SetUnits(int64_t kind)
{
    // An unknown kind keeps the factor and says inches.
    QV_MeasureUnit boxUnit = QV_MeasureUnit::Inch;
    // Guards the narrowing cast: a kind of 4294967297 would otherwise turn into 1 and pass for a
    // known code.
    if (kind == int32_t(kind))
        mivo_doc_unit::ScaleOfCode(int32_t(kind), &m_fUnitFactor, &boxUnit);
    return int64_t(boxUnit);
}

// ---- optional groups

void CQV_MivoCutSettingsMaterialControls4::AttachBladeOffsetEdit()
{
    // Sets the bit itself, so the group also works when attached without it. OnEditChanged,
    // OnToolChanged and SaveToSettings look at the mask, not at the box.
    m_nFeatures |= QV_MATCTL_OFFSET_EDIT;
    m_pHost->AttachControl(QV_FourCC("sBof"), &m_staticBladeOffset);
    m_pHost->AttachControl(QV_FourCC("eBof"), &m_editBladeOffset);
    m_editBladeOffset.SetCharFilter(kMatCtlDigitsAndPoint);
    m_editBladeOffset.SetRange(0.0, 5.0, 0.05);
    m_editBladeOffset.SetUnits(2, false);
    // The lambda captures nothing and gets the object as a void pointer. It must be cast back to
    // exactly the class that was passed in; with several base classes, another type could give a
    // wrong address.
    m_editBladeOffset.SetCallback(
        [](CQV_ControlEditBox* box, void* self) {
            static_cast<CQV_MivoCutSettingsMaterialControls4*>(self)->OnEditBoxChanged(box);
        },
        this);
    ShowBladeOffsetEdit(true);
}

void CQV_MivoCutSettingsMaterialControls4::ShowBladeOffsetEdit(bool show)
{
    m_staticBladeOffset.Show(show);
    m_editBladeOffset.Show(show);
}

// Does not set the list bit itself, unlike the edit variant. The bit must already be in the mask,
// or the list is visible but is neither loaded nor saved.
void CQV_MivoCutSettingsMaterialControls4::AttachBladeOffsetList()
{
    m_pHost->AttachControl(QV_FourCC("sBof"), &m_staticBladeOffset);
    m_pHost->AttachControl(QV_FourCC("mBof"), &m_comboBladeOffset);
    m_staticBladeOffset.Show(true);
    m_comboBladeOffset.Show(true);
    if (CQV_MivoCutterSettings* s = Settings())
        s->FillBladeOffsetList(m_comboBladeOffset);
}

void CQV_MivoCutSettingsMaterialControls4::AttachOvercutEdit()
{
    m_nFeatures |= QV_MATCTL_OVERCUT_EDIT;
    m_pHost->AttachControl(QV_FourCC("sOvr"), &m_staticOvercut);
    m_pHost->AttachControl(QV_FourCC("eOvr"), &m_editOvercut);
    m_editOvercut.SetCharFilter(kMatCtlDigitsAndPoint);
    m_editOvercut.SetRange(0.0, 5.0, 0.05);
    m_editOvercut.SetUnits(2, false);
    m_editOvercut.SetCallback(
        [](CQV_ControlEditBox* box, void* self) {
            static_cast<CQV_MivoCutSettingsMaterialControls4*>(self)->OnEditBoxChanged(box);
        },
        this);
    m_staticOvercut.Show(true);
    ShowOvercutEdit(true);
}

// Affects only the box; its label stays as it is, which is why AttachOvercutEdit shows the label
// separately. ShowBladeOffsetEdit handles label and box together.
void CQV_MivoCutSettingsMaterialControls4::ShowOvercutEdit(bool show) { m_editOvercut.Show(show); }

void CQV_MivoCutSettingsMaterialControls4::AttachOvercutList()
{
    m_pHost->AttachControl(QV_FourCC("sOvr"), &m_staticOvercut);
    m_pHost->AttachControl(QV_FourCC("mOvr"), &m_comboOvercut);
    m_staticOvercut.Show(true);
    m_comboOvercut.Show(true);
    if (CQV_MivoCutterSettings* s = Settings())
        s->FillOvercutList(m_comboOvercut);
}

void CQV_MivoCutSettingsMaterialControls4::AttachQualityList()
{
    m_pHost->AttachControl(QV_FourCC("sQul"), &m_staticQuality);
    m_pHost->AttachControl(QV_FourCC("mQul"), &m_comboQuality);
    m_staticQuality.Show(true);
    m_comboQuality.Show(true);
    if (CQV_MivoCutterSettings* s = Settings())
        s->FillQualityList(m_comboQuality);
}

// Settles quality, offset and overcut by the first mask: a group the model has is bound, shown and
// filled, and the rest is bound and hidden. The passes and holder groups have their own methods
// and are not attached here.
void CQV_MivoCutSettingsMaterialControls4::AttachOptionalGroups()
{
    if (m_nFeatures & QV_MATCTL_QUALITY)
        AttachQualityList();
    else
        HideAbsentControls({{QV_FourCC("sQul"), &m_staticQuality}, {QV_FourCC("mQul"), &m_comboQuality}});
    // The edit box and the list share this label, so it is hidden only if the model has neither.
    // With the list alone, the label stays, 'eBof' is hidden and 'mBof' is shown.
    if (!(m_nFeatures & (QV_MATCTL_OFFSET_EDIT | QV_MATCTL_OFFSET_LIST)))
        HideAbsentControls({{QV_FourCC("sBof"), &m_staticBladeOffset}});
    if (m_nFeatures & QV_MATCTL_OFFSET_EDIT)
        AttachBladeOffsetEdit();
    else
        HideAbsentControls({{QV_FourCC("eBof"), &m_editBladeOffset}});
    if (m_nFeatures & QV_MATCTL_OFFSET_LIST)
        AttachBladeOffsetList();
    else
        HideAbsentControls({{QV_FourCC("mBof"), &m_comboBladeOffset}});
    if (!(m_nFeatures & (QV_MATCTL_OVERCUT_EDIT | QV_MATCTL_OVERCUT_LIST)))
        HideAbsentControls({{QV_FourCC("sOvr"), &m_staticOvercut}});
    if (m_nFeatures & QV_MATCTL_OVERCUT_EDIT)
        AttachOvercutEdit();
    else
        HideAbsentControls({{QV_FourCC("eOvr"), &m_editOvercut}});
    if (m_nFeatures & QV_MATCTL_OVERCUT_LIST)
        AttachOvercutList();
    else
        HideAbsentControls({{QV_FourCC("mOvr"), &m_comboOvercut}});
}

void CQV_MivoCutSettingsMaterialControls4::AttachPassesList()
{
    m_nFeatures |= QV_MATCTL_PASSES;
    m_pHost->AttachControl(QV_FourCC("sMul"), &m_staticMultiCut);
    m_pHost->AttachControl(QV_FourCC("mMul"), &m_comboMultiCut);
    m_staticMultiCut.Show(true);
    m_comboMultiCut.Show(true);
    // Emptied first so that attaching twice does not double the rows. The order of the texts
    // matters, since the row number plus one is the pass count.
    m_comboMultiCut.ResetContent();
    for (unsigned long id : kMatCtlPassTexts)
        m_comboMultiCut.AddStringId(id);
}

void CQV_MivoCutSettingsMaterialControls4::AttachHolderControls()
{
    m_nFeatures |= QV_MATCTL_HOLDER;
    m_pHost->AttachControl(QV_FourCC("mHol"), &m_comboHolder);
    m_pHost->AttachControl(QV_FourCC("mAut"), &m_comboHolderAuto);
    m_pHost->AttachControl(QV_FourCC("cPpx"), &m_checkPromptForPenColorChange);
    m_pHost->AttachControl(QV_FourCC("bAdH"), &m_buttonAddHolder);
    m_pHost->AttachControl(QV_FourCC("bRmH"), &m_buttonRemoveHolder);
    m_buttonAddHolder.SetImage("addpreset.icns", 0);
    m_buttonRemoveHolder.SetImage("removepreset.icns", 0);
    // Both holder buttons start hidden; attaching the group does not yet make them available.
    m_buttonAddHolder.Show(false);
    m_buttonRemoveHolder.Show(false);
    if (CQV_MivoCutterSettings* s = Settings())
        s->FillBladePresetList(m_comboHolder);
}

// ---- commands and saving

bool CQV_MivoCutSettingsMaterialControls4::OnCommand(uint64_t id)
{
    using Handler = void (CQV_MivoCutSettingsMaterialControls4::*)();
    // Pairs a control tag with a method that takes nothing and returns nothing. Handlers read
    // their input from the controls, so the tag is all that is needed to dispatch a command.
    struct Entry {
        uint64_t id;
        Handler handler;
    };
    static const Entry kMatCtlCommands[] = {
        {QV_FourCC("bAdH"), &CQV_MivoCutSettingsMaterialControls4::OnAddHolderPreset},
        {QV_FourCC("bAdd"), &CQV_MivoCutSettingsMaterialControls4::OnAddMaterialPreset},
        {QV_FourCC("bRem"), &CQV_MivoCutSettingsMaterialControls4::OnRemoveMaterialPreset},
        {QV_FourCC("bRmH"), &CQV_MivoCutSettingsMaterialControls4::OnRemoveHolderPreset},
        {QV_FourCC("cPpx"), &CQV_MivoCutSettingsMaterialControls4::OnPenPromptChanged},
        {QV_FourCC("mAut"), &CQV_MivoCutSettingsMaterialControls4::OnHolderModeChanged},
        {QV_FourCC("mBof"), &CQV_MivoCutSettingsMaterialControls4::OnBladeOffsetList},
        {QV_FourCC("mHol"), &CQV_MivoCutSettingsMaterialControls4::OnHolderChanged},
        {QV_FourCC("mLfs"), &CQV_MivoCutSettingsMaterialControls4::OnLiftSpeedList},
        {QV_FourCC("mMat"), &CQV_MivoCutSettingsMaterialControls4::OnMaterialChanged},
        {QV_FourCC("mMul"), &CQV_MivoCutSettingsMaterialControls4::OnPassesList},
        {QV_FourCC("mOvr"), &CQV_MivoCutSettingsMaterialControls4::OnOvercutList},
        {QV_FourCC("mPd1"), &CQV_MivoCutSettingsMaterialControls4::OnStartDepthList},
        {QV_FourCC("mPd2"), &CQV_MivoCutSettingsMaterialControls4::OnEndDepthList},
        {QV_FourCC("mPls"), &CQV_MivoCutSettingsMaterialControls4::OnPlungeSpeedList},
        {QV_FourCC("mQul"), &CQV_MivoCutSettingsMaterialControls4::OnQualityList},
        {QV_FourCC("mSpd"), &CQV_MivoCutSettingsMaterialControls4::OnSpeedList},
        {QV_FourCC("mSpu"), &CQV_MivoCutSettingsMaterialControls4::OnUpSpeedList},
        {QV_FourCC("mTol"), &CQV_MivoCutSettingsMaterialControls4::OnToolChanged},
        {QV_FourCC("slPr"), &CQV_MivoCutSettingsMaterialControls4::OnPressureSlider},
        {QV_FourCC("slSp"), &CQV_MivoCutSettingsMaterialControls4::OnSpeedSlider},
        {QV_FourCC("slUp"), &CQV_MivoCutSettingsMaterialControls4::OnUpSpeedSlider},
    };
    // Kept out of the table because OnToolReplace returns a value and so does not fit the handler
    // type. Its result is not used here.
    if (id == QV_FourCC("bTlr")) {
        OnToolReplace();
        return true;
    }
    for (const Entry& e : kMatCtlCommands)
        if (e.id == id) {
            (this->*e.handler)();
            return true;
        }
    // False means that the code is not one of this block's. The stepper tags are not in the table
    // either; StepSlider takes them, as it also needs a direction.
    return false;
}

// Reads the window once more and stores it for the chosen tool. Order matters: the material goes
// first, because applying it to the record can change values that the controls below then set. It
// returns true even if there was nothing to save to.
bool CQV_MivoCutSettingsMaterialControls4::SaveToSettings()
{
    CQV_MivoCutterSettings* s = Settings();
    if (!m_bAttached || !s)
        return true;
    // With no row chosen in the tool list, the settings' current tool is the one saved.
    int64_t t = m_comboTool.GetCurSel();
    if (t < 0)
        t = s->m_nCurrentTool;
    CQV_MivoCutterSettingsToolData* r = ToolRecord(t);
    CQV_MivoCutMaterialPresetManager* m = s->GetToolMaterialPresetManager(t);
    if (!r)
        return true;
    const int64_t row = m_comboPreset.GetCurSel();
    CQV_MivoCutMaterialPreset* p = m ? m->SelectAt(row) : nullptr;
    // The custom preset takes over the record's values before the job branch applies it to the
    // same record; the other way round, its older values would overwrite the user's edits.
    if (p && m && row == CustomMaterialRow())
        r->StoreInMaterialPreset(p, true);
    // With a job the preset goes to the job, its record and each of its objects, so that they
    // agree. Null entries in the object list are skipped.
    if (p && m_pJob) {
        m_pJob->SetMaterialPreset(p);
        r->ApplyMaterialPreset(p);
        r->SetMaterialPreset(p);
        for (CQV_MivoObject* o : m_pJob->m_Objects)
            if (o)
                o->SetMaterialPreset(p);
    }
    // A selection takes precedence, and the preset group is used only when there is none. Without
    // a preset neither is touched.
    if (p && m_pSelection)
        m_pSelection->SetMaterialPreset(p);
    else if (p && m_pPresetGroup)
        m_pPresetGroup->ApplyPreset(p);
    double mm = 0.0;
    if (m_nFeatures & QV_MATCTL_OFFSET_EDIT) {
        // Text that does not give a finite number leaves the stored offset unchanged; the overcut
        // box follows the same rule.
        if (m_editBladeOffset.GetDoubleChecked(&mm) && std::isfinite(mm))
            s->SetBladeOffsetMm(t, mm);
    } else if (m_nFeatures & QV_MATCTL_OFFSET_LIST) {
        r->m_nBladeOffsetIndex = m_comboBladeOffset.GetCurSel();
    }
    if (m_nFeatures & QV_MATCTL_OVERCUT_EDIT) {
        if (m_editOvercut.GetDoubleChecked(&mm) && std::isfinite(mm))
            s->SetOvercutMm(t, mm);
    } else if (m_nFeatures & QV_MATCTL_OVERCUT_LIST) {
        r->m_nOvercutIndex = m_comboOvercut.GetCurSel();
    }
    if (m_nFeatures & QV_MATCTL_HOLDER) {
        CQV_MivoBladePresetManager* b = s->GetToolBladePresetManager(t);
        // Without a holder manager or a preset at the chosen row, the record's blade option and
        // holder mode stay as they were.
        if (CQV_MivoBladePreset* h = b ? b->GetAtIndex(m_comboHolder.GetCurSel()) : nullptr) {
            r->m_bBladeOption = (h->m_nFlags & 0x10) != 0;
            ApplyHolderMode(m_comboHolderAuto.GetCurSel(), h->m_nType == QV_PRESET_DRAW);
        }
    }
    // A list the window does not show has no choice: the stored passes stay, never 0
    // (a job of no passes cuts nothing).
    if ((m_nFeatures & QV_MATCTL_PASSES) && m_comboMultiCut.GetCurSel() >= 0)
        r->m_nPasses = m_comboMultiCut.GetCurSel() + 1;
    if (m_nFeatures & QV_MATCTL_QUALITY)
        r->m_nQuality = m_comboQuality.GetCurSel();
    // Stores row + 1, the reverse of the shift in OnToolChanged: a start depth shown in row 0 is
    // saved as 1.
    if (m_nFeatures2 & QV_MATCTL2_DEPTHS) {
        r->m_nStartDepth = m_comboStartDepth.GetCurSel() + 1;
        r->m_nEndDepth = m_comboEndDepth.GetCurSel() + 1;
    }
    if (m_nFeatures2 & QV_MATCTL2_PLUNGE_LIFT) {
        r->m_nPlungeSpeed = m_comboPlungeSpeed.GetCurSel() + 1;
        r->m_nLiftSpeed = m_comboLiftSpeed.GetCurSel() + 1;
    }
    if (m_nFeatures2 & QV_MATCTL2_CUT_SPEED_LIST)
        r->m_nSpeed = m_comboCutSpeed.GetCurSel() + 1;
    if (m_nFeatures2 & QV_MATCTL2_UP_SPEED_LIST)
        r->m_nUpSpeed = m_comboUpSpeed.GetCurSel() + 1;
    return true;
}
