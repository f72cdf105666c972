/*
 * Links the speed, up-speed and pressure sliders of a host dialog to their value texts, which the
 * cutter formats. The constructor copies the cutter's feature bits, AttachControls binds the views
 * and InitControls sets the ranges. Slider moves arrive through OnCommand and single steps through
 * StepSlider; both end in the same slider handlers, which rewrite the text. The attach methods for
 * the optional groups are separate entries, and some of them set a bit in m_nFeatures.
 */
#include "app/ui/CQV_MivoCutSettingsMaterialControls4.h"

#include "app/cutting/CQV_MivoCutter.h"
#include "app/cutting/CQV_MivoCutterSettings.h"

CQV_MivoCutSettingsMaterialControls4::CQV_MivoCutSettingsMaterialControls4(CQV_Dialog* pHost, CQV_MivoData* pDocument,
                                                                           CQV_MivoCutter* pCutter)
    : m_pDocument(pDocument), m_pCutter(pCutter), m_pHost(pHost)
{
    // Without a cutter both words stay 0, so the up-speed group is left out.
    if (pCutter) {
        m_nFeatures = pCutter->m_Features;
        m_nFeatures2 = pCutter->m_Features2;
    }
}

bool CQV_MivoCutSettingsMaterialControls4::AttachControls()
{
    if (!m_pHost)
        return false;
    m_pHost->AttachControl(QV_FourCC("sSpL"), &m_staticSpeedLabel);
    m_pHost->AttachControl(QV_FourCC("slSp"), &m_sliderSpeed);
    m_pHost->AttachControl(QV_FourCC("sSpd"), &m_staticSpeed);
    m_pHost->AttachControl(QV_FourCC("sPsL"), &m_staticPressureLabel);
    m_pHost->AttachControl(QV_FourCC("slPr"), &m_sliderPressure);
    m_pHost->AttachControl(QV_FourCC("sPrs"), &m_staticPressure);
    // Bit 0x20 stands for the up-speed group: 0x21 attaches it, 0x11 does not. InitControls and
    // EnableSliders test the same bit, so the three must stay in step.
    if (m_nFeatures2 & 0x20) {
        m_pHost->AttachControl(QV_FourCC("sUpL"), &m_staticUpSpeedLabel);
        m_pHost->AttachControl(QV_FourCC("slUp"), &m_sliderUpSpeed);
        m_pHost->AttachControl(QV_FourCC("sUpd"), &m_staticUpSpeed);
    }
    m_bAttached = true;
    return true;
}

bool CQV_MivoCutSettingsMaterialControls4::InitControls()
{
    // The limits start as 1 to 1, so real ones have to be set before this call to give the sliders
    // any travel.
    m_sliderSpeed.SetRange(long(m_nSpeedMin), long(m_nSpeedMax), false);
    if (m_nFeatures2 & 0x20)
        m_sliderUpSpeed.SetRange(long(m_nSpeedMin), long(m_nSpeedMax), false);
    m_sliderPressure.SetRange(long(m_nPressureMin), long(m_nPressureMax), false);
    FillToolList();
    return true;
}

bool CQV_MivoCutSettingsMaterialControls4::OnCommand(uint64_t id)
{
    // False means the id is not one of these sliders, which lets the General pane pass the command
    // on to its dialog base.
    if (id == QV_FourCC("slSp"))
        OnSpeedSlider();
    else if (id == QV_FourCC("slUp"))
        OnUpSpeedSlider();
    else if (id == QV_FourCC("slPr"))
        OnPressureSlider();
    else
        return false;
    return true;
}

void CQV_MivoCutSettingsMaterialControls4::StepSlider(uint64_t id, int64_t delta)
{
    // These ids differ from the sliders' own codes in OnCommand; an unknown one changes nothing.
    CQV_ControlSlider* slider = id == QV_FourCC("aSpd")   ? &m_sliderSpeed
                                : id == QV_FourCC("aUpd") ? &m_sliderUpSpeed
                                : id == QV_FourCC("aPrs") ? &m_sliderPressure
                                                          : nullptr;
    if (!slider)
        return;
    // Only the sign of the delta counts: from position 10, a delta of 5 gives 11 and -3 gives 9.
    slider->SetPos(slider->GetPos() + (delta > 0 ? 1 : -1), true);
    if (slider == &m_sliderSpeed)
        OnSpeedSlider();
    else if (slider == &m_sliderUpSpeed)
        OnUpSpeedSlider();
    else
        OnPressureSlider();
}

void CQV_MivoCutSettingsMaterialControls4::OnEditBoxChanged(CQV_ControlEditBox* pBox)
{
    if (pBox)
        OnEditChanged(pBox->GetNativeView());
}

void CQV_MivoCutSettingsMaterialControls4::OnSpeedSlider()
{
    // Without a cutter there is no formatter, and the text stays as it was.
    if (!m_pCutter)
        return;
    CQV_String text;
    m_pCutter->FormatSpeed(m_sliderSpeed.GetPos(), text);
    m_staticSpeed.SetTextString(text, false);
}

void CQV_MivoCutSettingsMaterialControls4::OnUpSpeedSlider()
{
    if (!m_pCutter)
        return;
    CQV_String text;
    m_pCutter->FormatSpeed(m_sliderUpSpeed.GetPos(), text);
    m_staticUpSpeed.SetTextString(text, false);
}

void CQV_MivoCutSettingsMaterialControls4::OnPressureSlider()
{
    if (!m_pCutter)
        return;
    CQV_String text;
    m_pCutter->FormatForce(m_sliderPressure.GetPos(), text);
    m_staticPressure.SetTextString(text, false);
}

void CQV_MivoCutSettingsMaterialControls4::EnableSliders(bool enable)
{
    m_sliderSpeed.Enable(enable);
    m_sliderPressure.Enable(enable);
    if (m_nFeatures2 & 0x20)
        m_sliderUpSpeed.Enable(enable);
}

void CQV_MivoCutSettingsMaterialControls4::AttachHolderControls()
{
    // The bit is set even when there is no host or cutter to attach or fill the list.
    m_nFeatures |= 0x10;
    if (m_pHost)
        m_pHost->AttachControl(QV_FourCC("mHol"), &m_comboHolder);
    if (m_pCutter)
        m_pCutter->FillHolderList(m_comboHolder);
}

void CQV_MivoCutSettingsMaterialControls4::AttachBladeOffsetEdit() { m_nFeatures |= 0x400; }
void CQV_MivoCutSettingsMaterialControls4::AttachBladeOffsetList() {}
void CQV_MivoCutSettingsMaterialControls4::AttachOvercutList() {}
void CQV_MivoCutSettingsMaterialControls4::AttachOvercutEdit() { m_nFeatures |= 0x800; }

void CQV_MivoCutSettingsMaterialControls4::AttachQualityList()
{
    if (m_pHost)
        m_pHost->AttachControl(QV_FourCC("mQul"), &m_comboQuality);
    // The entries come from the cutter's settings, so the list is not filled when either is
    // absent.
    if (m_pCutter && m_pCutter->GetSettings())
        m_pCutter->GetSettings()->FillQualityList(m_comboQuality);
}

void CQV_MivoCutSettingsMaterialControls4::AttachPassesList()
{
    m_nFeatures |= 0x20;
    if (m_pHost)
        m_pHost->AttachControl(QV_FourCC("mMul"), &m_comboMultiCut);
}

int64_t CQV_MivoCutSettingsMaterialControls4::SetUnits(int64_t kind)
{
    // The factor is the number of display units in an inch: 2 inches times 25.4 is 50.8 mm, and
    // times 2.54 is 5.08 cm.
    switch (kind) {
    case 0:
        m_fUnitFactor = 1.0;
        return 1;
    case 1:
        m_fUnitFactor = 25.4;
        return 2;
    case 2:
        m_fUnitFactor = 2.54;
        return 3;
    default:
        return 1;
    }
}
