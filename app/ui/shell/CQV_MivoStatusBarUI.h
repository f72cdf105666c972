#pragma once
// The status bar along the bottom of the main window: the pointer position on
// the mat, a status or hint text, and the zoom box through which the user picks
// or types the zoom of the mat view.

#include <cstdint>

#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoWorkspaceHost;

class CQV_MivoStatusBarUI : public CQV_Dialog {
public:
    // Slots: 0 the pointer position or a tool's status string, 1 the status message,
    // 2 a slot with no view.
    static constexpr int kSlotCount = 3;
    // The zoom box's rows: the fit row, then 500 % down to 25 %.
    static constexpr int64_t kZoomRowCount = 10;

    explicit CQV_MivoStatusBarUI(CQV_MivoWorkspaceHost* pWorkspace);
    ~CQV_MivoStatusBarUI() override = default;

    bool AttachControls() override;
    bool InitControls() override;
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;

    __attribute__((format(printf, 3, 4))) void SetStatusFormat(int slot, const char* pFormat, ...);
    // Slot 3 is taken as slot 2; other numbers are ignored.
    void SetStatusText(int slot, const char* pText);
    void SetStatusString(int slot, const CQV_String& text);
    // What the slot's label shows now.
    CQV_String GetStatusText(int slot) const;
    // Keeps the slot's shown text aside; the restore shows it again.
    void SaveStatusText(int slot);
    void RestoreStatusText(int slot);
    // "%d%%" of the factor times 100, truncated (1.0 is 100 %).
    void SetZoomText(double zoom);

    // The factor of a zoom-box row; fit is the mat's fit-to-view zoom.
    static double ZoomForRow(int64_t row, double fit);
    // The factor of a typed zoom: its leading digits as a percentage, limited to
    // 10 % and 10000 %; false when there are no digits or the number is not above 0.
    static bool ZoomForTypedText(const char* pText, double* pZoom);

    CQV_ControlStaticText m_StatusText1;
    CQV_ControlStaticText m_StatusText2;
    CQV_ControlStaticText m_StatusText3;
    CQV_ControlComboBox m_ComboZoom;
    CQV_String m_SavedTexts[kSlotCount];
    CQV_MivoWorkspaceHost* m_pWorkspace;

private:
    CQV_ControlStaticText* SlotLabel(int slot);
    void ApplyZoomChoice();
    void ApplyZoomAboutViewCentre(double zoom);

    CQV_String m_ShownTexts[kSlotCount];
};
