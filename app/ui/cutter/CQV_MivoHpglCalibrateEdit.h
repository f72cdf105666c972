#pragma once
// The offset editors of the HPGL family and the sensor-offset editors: two boxes for
// x and y, a unit pop-up (inch, mm, the cutter's own units), Set defaults, OK and
// Cancel. Offsets are kept in plotter units; the boxes show them in the chosen unit
// and OK stores them only when both lie within the editor's range.

#include <cstdint>

#include "app/ui/cutter/CQV_MivoCutFlow.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_WebBrowserControl.h"

class CQV_MivoCutter;
class CQV_MivoCutterSettings;
class CQV_MivoData;
class CQV_MivoDevice;
class CQV_MivoWorkspaceHost;

namespace mivo_calibrate_edit {
enum { kUnitInch = 0, kUnitMm = 1, kUnitDevice = 2 };
inline constexpr int64_t kMaxOffset = 4000;
// Inch and mm through the units per inch, then half away from zero and truncated.
int64_t ToDevice(int64_t unit, double value, int64_t unitsPerInch);
double FromDevice(int64_t device, int64_t unit, int64_t unitsPerInch);
} // namespace mivo_calibrate_edit

// What both editors share: the two boxes, the unit pop-up, the hint view, the
// cutter's settings and the conversions with their units per inch.
class CQV_MivoOffsetEditorBase : public CQV_MivoCutterWindow {
public:
    static constexpr int64_t kDialogNumber = 2175;

    CQV_MivoOffsetEditorBase(CQV_MivoCutter* pCutter, CQV_MivoDevice* pDevice);

    virtual int64_t ToDeviceX(int64_t unit, double value);
    virtual int64_t ToDeviceY(int64_t unit, double value);
    virtual double FromDeviceX(int64_t device, int64_t unit);
    virtual double FromDeviceY(int64_t device, int64_t unit);
    virtual void OnSetDefaults() = 0;
    virtual bool SaveControls() = 0;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    void OnUnitChanged();

    CQV_ControlEditBox m_editX;        // 'eOfx'
    CQV_ControlEditBox m_editY;        // 'eOfy'
    CQV_ControlDropList m_listUnits;   // 'mUni'
    CQV_WebBrowserControl m_webHelp;   // 'uHlp'
    CQV_MivoCutterSettings* m_pSettings;
    CQV_MivoDevice* m_pDevice;
    int64_t m_nUnit = mivo_calibrate_edit::kUnitInch;
    CQV_Path m_pathHints;

protected:
    void AttachBoxes();
    void ShowPair(int64_t x, int64_t y);
    // Both boxes in plotter units of the unit they were typed in; an empty box is
    // refused in words when `refuseEmpty`, else it reads as 0.
    bool ReadPair(int64_t unit, bool refuseEmpty, int64_t* pX, int64_t* pY);
    // Within the editors' range, else the axis named in words.
    bool InRange(int64_t x, int64_t y);
    void ShowHelp(const char* pFamily, const char* pDialog, const char* pPage);
};

// The laser-pointer offset of an HPGL-family cutter, typed instead of measured.
class CQV_MivoHpglCalibrateEditDialog : public CQV_MivoOffsetEditorBase {
public:
    static constexpr const char* kController = "CQVNS_MivoHpglCalibrateEditWindowController";

    CQV_MivoHpglCalibrateEditDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoCutter* pCutter, CQV_MivoDevice* pDevice,
                                    CQV_MivoData* pDocument);

    bool OnInitDialog() override;
    bool AttachControls() override;
    bool InitControls() override;
    virtual bool LoadControls();
    // False keeps the window open; the reason has been shown.
    bool SaveControls() override;
    void OnSetDefaults() override;

    CQV_MivoData* m_pDocument;
    CQV_MivoWorkspaceHost* m_pWorkspace;
    int64_t m_nSpare = 0;
};

// The shared sensor-offset editor: shows the origin offset and stores nothing; its
// members say what they show, store and which hint they give.
class CQV_MivoAutoMarkCalibrateEditDialog : public CQV_MivoOffsetEditorBase {
public:
    CQV_MivoAutoMarkCalibrateEditDialog(CQV_MivoCutter* pCutter, CQV_MivoDevice* pDevice);

    bool OnInitDialog() override;
    virtual bool LoadControls();
    bool SaveControls() override;
    void OnSetDefaults() override;

    virtual void FillUnits();
    virtual void ShowHint();
    virtual void StoreValues(int64_t, int64_t) {}
    virtual void ShowValues(int64_t x, int64_t y) { ShowPair(x, y); }
};

// The mark sensor's offset of a Foison cutter, kept as its laser offset.
class CQV_MivoFoisonAutoMarkCalibrateEditDialog : public CQV_MivoAutoMarkCalibrateEditDialog {
public:
    static constexpr const char* kController = "IDD_CALIBRATE_EDIT_FOISON";
    using CQV_MivoAutoMarkCalibrateEditDialog::CQV_MivoAutoMarkCalibrateEditDialog;
    bool LoadControls() override;
    void ShowHint() override;
    void StoreValues(int64_t x, int64_t y) override;
};

// The sensor (origin) offset of a Silhouette cutter, in its own GP-GL units.
class CQV_MivoSilhouetteCalibrateEditDialog : public CQV_MivoAutoMarkCalibrateEditDialog {
public:
    static constexpr const char* kController = "IDD_CALIBRATE_EDIT_SILHOUETTE";
    using CQV_MivoAutoMarkCalibrateEditDialog::CQV_MivoAutoMarkCalibrateEditDialog;
    bool LoadControls() override;
    void FillUnits() override;
    void ShowHint() override;
    void StoreValues(int64_t x, int64_t y) override;
};
