#pragma once
// The application's one colour chooser: a colour model's sliders and boxes,
// a hue bar and saturation-brightness map, swatches from palettes, the old
// and the new colour and sixteen custom colours shared by every opening.

#include <cstdint>

#include "toolkit/core/CQV_Color.h"
#include "toolkit/ui/CQV_ColorPickerModelsPane.h"
#include "toolkit/ui/CQV_ColorPickerSwatchPane.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlColorButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlSlider.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_ControlTab.h"
#include "toolkit/ui/CQV_Dialog.h"

constexpr const char* kQV_ColorPickerController = "CQVNS_ColorPickerWindowController";

enum : int32_t {
    QV_PICKER_MODEL_CMYK = 0,
    QV_PICKER_MODEL_HSB = 1,
    QV_PICKER_MODEL_RGB = 2,
};

class CQV_ColorPickerDialog : public CQV_Dialog {
public:
    explicit CQV_ColorPickerDialog(int64_t initialTab = 0);
    ~CQV_ColorPickerDialog() override;

    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls(int64_t, int64_t) override;
    bool ValidateOk(int64_t, int64_t) override;
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;

    void SetCurrentColor(const CQV_Color& color);
    void SetColorModel(int32_t model);
    int32_t GetColorModel() const { return m_ColorModel; }
    void SetMapMode(int32_t mode);
    void SetHuePosition(double position);
    void SetSBPosition(double saturation, double brightness);
    void GetSBPosition(double* pSaturation, double* pBrightness) const;
    double GetHuePosition() const { return m_HuePosition; }
    void SelectCustomBox(CQV_ControlColorPickerColorBoxCustom* pBox);
    CQV_ControlColorPickerColorBoxCustom* GetSelectedCustomBox() const { return m_pSelectedCustom; }
    void GetHueColor(CQV_Color* pColor, double position) const;
    void SelectTab(int64_t index);
    void OnTabSelected(int64_t index);
    // Fill the picker's fields pixel by pixel (4 bytes a pixel, B, G, R, unused).
    void RenderHueBar(uint8_t* pPixels, int64_t stride, int64_t width, int64_t height) const;
    void RenderSBMap(uint8_t* pPixels, int64_t stride, int64_t width, int64_t height) const;

    void UpdateControlsFromColor();
    CQV_Color GetColorFromSliders();
    void UpdateMapPositions();
    void AddCustomColor();
    void OnSliderChanged(uint64_t tag);
    void OnBoxesEdited();
    void OnHexEdited();
    // Restores the caller's colour (a click on the old box).
    void RestoreOldColor() { SetCurrentColor(m_ColorOld); }

    CQV_Color m_ColorOld{1.0, 1.0, 1.0};
    CQV_Color m_ColorNew{1.0, 1.0, 1.0};

    // Controls, public for the panes and the tests that drive them.
    CQV_ColorPickerModelsPane m_ModelsPane;
    CQV_ColorPickerSwatchPane m_SwatchPane;
    CQV_ControlStaticText m_Labels[4];
    CQV_ControlSlider m_Sliders[4];
    CQV_ControlEditBox m_Boxes[4];
    CQV_ControlStaticText m_HexLabel;
    CQV_ControlEditBox m_HexBox;
    CQV_ControlDropList m_ModelList;
    CQV_ControlButton m_AddCustom;
    CQV_ControlColorPickerColorBox m_NewBox;
    CQV_ControlColorPickerColorBox m_OldBox;
    CQV_ControlColorPickerColorBoxCustom m_CustomBoxes[16];
    CQV_ControlTab m_Tab;

private:
    void ApplyMapPositions();
    void OnTabChanged(CQV_ControlTab& tab);
    void OnBoxChanged(CQV_ControlEditBox* pBox);
    int ComponentCount() const { return m_ColorModel == QV_PICKER_MODEL_CMYK ? 4 : 3; }

    int32_t m_ColorModel = QV_PICKER_MODEL_RGB;
    CQV_ControlColorPickerColorBoxCustom* m_pSelectedCustom = nullptr;
    int64_t m_InitialTab = 0;
    CQV_Color m_Spare{1.0, 1.0, 1.0};
    double m_HuePosition = 0.0;
    double m_SatPosition = 0.0;
    double m_BriPosition = 0.0;
    int32_t m_MapMode = 3;
    // Set while the dialog writes its own controls: their signals are not the user's.
    bool m_bWriting = false;
};

// Opens the picker modally for the colour; true and the chosen colour when
// the user confirmed, false (colour unchanged) otherwise.
bool QV_PickColor(CQV_Color* pColor, void* pParent);
