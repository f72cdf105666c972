#pragma once
// The gradient editor: a working copy of the selection's fill gradient, edited
// on a settings page (bar, stop slider, kind, the selected stop's colour and
// position, reverse) and a presets page (the named gradients). OK gives the
// gradient to every selected object as one undo step, to the fill swatch and to
// the current appearance; Cancel leaves all three as they were.

#include <cairo.h>

#include <cstdint>

#include "app/ui/effects/CQV_MivoControlSwatchRows.h"
#include "app/ui/effects/CQV_MivoControlFillGradient.h"
#include "toolkit/graphics/CQV_MivoGradient.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlColorButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlScrollView.h"
#include "toolkit/ui/CQV_ControlTab.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoGradientDialog;
class CQV_MivoGradientPresetList;
class CQV_MivoPropertiesSectionUI4Appearance;

// The presets as rows of 32 pixels: swatch and name; a click picks one.
class CQV_MivoControlGradientPresets : public CQV_MivoControlSwatchRows {
public:
    static constexpr int64_t kRowHeight = 32;
    explicit CQV_MivoControlGradientPresets(CQV_MivoGradientDialog* pOwner)
        : CQV_MivoControlSwatchRows(kRowHeight), m_pOwner(pOwner)
    {
    }

    void SetSelection(CQV_MivoGradient* pPreset);
    CQV_MivoGradient* GetSelection() const { return m_pSelected; }
    int64_t GetRowCount() const override;
    void OnMouseDown(int64_t x, int64_t y, uint64_t flags) override;
    void DrawView(cairo_t* pContext, int64_t width, int64_t height) override;

private:
    CQV_MivoGradientDialog* m_pOwner;
    CQV_MivoGradient* m_pSelected = nullptr;
};

class CQV_MivoGradientPresetsPane : public CQV_Dialog {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoGradientPresetsViewController";
    explicit CQV_MivoGradientPresetsPane(CQV_MivoGradientDialog* pOwner) : m_Presets(pOwner), m_pOwner(pOwner) {}

    bool AttachControls() override;
    bool InitControls() override;
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    void EnableRemove(bool enable) { m_Remove.Enable(enable); }
    void RefreshList() { m_Presets.Refresh(true); }
    // Deletes the selected user preset and its file.
    void RemovePreset();
    CQV_MivoControlGradientPresets& GetPresetsControl() { return m_Presets; }
    CQV_ControlButton& GetRemoveButton() { return m_Remove; }

private:
    CQV_MivoControlGradientPresets m_Presets;
    CQV_ControlScrollView m_ScrollView;
    CQV_ControlButton m_Remove;
    [[maybe_unused]] CQV_MivoGradientDialog* m_pOwner;
};

class CQV_MivoGradientSettingsPane : public CQV_Dialog {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoGradientSettingsViewController";
    explicit CQV_MivoGradientSettingsPane(CQV_MivoGradientDialog* pOwner);

    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls(int64_t, int64_t) override;
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // A position typed for the selected stop moves it, in whole percent within 0 to 100.
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    CQV_MivoControlFillGradient& GetBar() { return m_Bar; }
    CQV_MivoControlFillGradientSlider& GetSlider() { return m_Slider; }

private:
    void OnPositionEvent(CQV_ControlEditBox* pBox) { OnEditEnd(nullptr, nullptr, pBox); }

    CQV_MivoControlFillGradient m_Bar;
    CQV_MivoControlFillGradientSlider m_Slider;
    CQV_ControlDropList m_Type;
    CQV_ControlEditBox m_Position;
    CQV_ControlColorButton m_Colour;
    CQV_MivoGradientDialog* m_pOwner;
};

class CQV_MivoGradientDialog : public CQV_Dialog {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoGradientWindowController";
    static constexpr int64_t kDialogNumber = 2944;

    // pGradient: the selection's gradient, or null for the default black to white.
    CQV_MivoGradientDialog(const CQV_MivoGradient* pGradient, CQV_MivoPropertiesSectionUI4Appearance* pSection);

    bool AttachControls() override;
    bool InitControls() override { return true; }
    void UpdateControls(int64_t, int64_t) override;
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    virtual void Close(uint64_t code);
    // A preset picked in the list becomes the working gradient.
    void OnPresetSelected(CQV_MivoGradient* pPreset);
    // Asks for a name and saves the working gradient as a new user preset.
    void AddPreset();

    CQV_MivoGradient& GetWorkingGradient() { return m_Working; }
    CQV_MivoGradientSettingsPane& GetSettingsPane() { return m_Settings; }
    CQV_MivoGradientPresetsPane& GetPresetsPane() { return m_PresetsPane; }
    CQV_MivoControlFillGradient& GetPreview() { return m_Preview; }
    static CQV_MivoGradientPresetList* GetPresetList();

private:
    CQV_MivoGradient m_Working;
    CQV_MivoGradientSettingsPane m_Settings;
    CQV_MivoGradientPresetsPane m_PresetsPane;
    CQV_ControlTab m_Tab;
    CQV_MivoControlFillGradient m_Preview;
    CQV_MivoPropertiesSectionUI4Appearance* m_pSection;
};
