#pragma once
// The Dovrel Karto laser offset: the editors in which the user types it, in
// inches, millimetres or device units. The offset is the vector from the blade to
// the laser spot; the drivers add it to every move made for the laser.

#include <cstdint>

#include "app/ui/CQV_MivoCutUI.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_WebBrowserControl.h"

class CQV_MivoCutter;
class CQV_MivoCutterSettings;

// Both generations' offset editor; they differ only in which box is which.
class CQV_MivoDovrelKartoCalibrateEditDialog : public CQV_MivoCutterWindow {
public:
    static constexpr const char* kController = "CQVNS_MivoHpglCalibrateEditWindowController";
    enum { kUnitInch = 0, kUnitMm = 1, kUnitHpgl = 2 };
    // Device units either way; wider offsets are refused.
    static constexpr int64_t kMaxOffset = 2000;

    explicit CQV_MivoDovrelKartoCalibrateEditDialog(CQV_MivoCutter* pCutter, bool swapBoxes);

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    virtual void LoadControls();
    // False keeps the window open; the reason has been shown.
    virtual bool SaveControls();
    virtual double ToDeviceX(int64_t unit, double value) const;
    virtual double ToDeviceY(int64_t unit, double value) const;
    virtual double FromDeviceX(int64_t unit, double value) const;
    virtual double FromDeviceY(int64_t unit, double value) const;

    CQV_ControlEditBox m_editX;
    CQV_ControlEditBox m_editY;
    CQV_ControlDropList m_comboUnit;
    CQV_WebBrowserControl m_hint;
    CQV_MivoCutterSettings* m_pSettings;  // not owned
    int64_t m_nUnit = kUnitInch;

protected:
    void ShowValue(CQV_ControlEditBox& box, double value) const;
    void ShowOffset(double deviceX, double deviceY);

private:
    bool m_bSwapBoxes;
};

class CQV_MivoDovrelKarto1CalibrateEditDialog : public CQV_MivoDovrelKartoCalibrateEditDialog {
public:
    explicit CQV_MivoDovrelKarto1CalibrateEditDialog(CQV_MivoCutter* pCutter)
        : CQV_MivoDovrelKartoCalibrateEditDialog(pCutter, false)
    {
    }
};

// The second generation's layout names the boxes the other way round.
class CQV_MivoDovrelKarto2CalibrateEditDialog : public CQV_MivoDovrelKartoCalibrateEditDialog {
public:
    explicit CQV_MivoDovrelKarto2CalibrateEditDialog(CQV_MivoCutter* pCutter)
        : CQV_MivoDovrelKartoCalibrateEditDialog(pCutter, true)
    {
    }
};
