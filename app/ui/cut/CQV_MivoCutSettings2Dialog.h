#pragma once
// The tabbed cut settings window of a send: the settings panes, a preview of the
// job on the cutter's mat and the buttons that decide what the send does next.
// It never cuts itself: every action lets the panes store their values, then
// ends the run with a four-character code the cut controller acts on. Cutter
// families with a window of their own derive from it; every other kind gets it
// as it is.

#include <cstdint>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/ui/host/CQV_ControlPositioner.h"
#include "app/ui/cut/CQV_MivoControlCutPreview.h"
#include "app/ui/cut/CQV_MivoControlCutPreviewData.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlTab.h"
#include "toolkit/ui/CQV_WebBrowserControl.h"

class CQV_MivoCutter;
class CQV_MivoCutSettings2Pane_General4;
class CQV_MivoCutSettings2Pane_CutByColor;
class CQV_MivoCutSettings2Pane_Weed;
class CQV_MivoCutSettings2Pane_Tiles;
class CQV_MivoCutSettings2Pane_Layers;
class CQV_MivoData;
class CQV_MivoDevice;
class CQV_MivoWorkspaceHost;
struct CUT_JOB_LIST;

class CQV_MivoCutSettings2Dialog : public CQV_MivoCutterWindow {
public:
    static constexpr const char* kController = "CQVNS_MivoCutSettingsWindowController";
    static constexpr const char* kGeneralPaneController = "CQVNS_MivoCutSettingsPane_GeneralViewController";
    static constexpr int64_t kDialogNumber = 2914;
    static constexpr int64_t kGeneralPaneNumber = 2915;
    static constexpr int64_t kCutOrderNumber = 2939;
    // Feature bits of the cutter model.
    static constexpr uint64_t kFeaturePrintAndCut = 0x2000;
    static constexpr uint64_t kFeatureSave = 0x200000;
    static constexpr uint64_t kFeatureSetOrigin = 0x20000000;
    static constexpr uint64_t kFlagNoCutButton = 0x80;

    // Mat operations of the Karto 2 mat thread.
    enum { kMatLoad = 0, kMatUnload = 1, kMatToggle = 2 };
    struct MAT_THREAD_PARAMS {
        CQV_MivoDevice* pDevice = nullptr;
        CQV_MivoData* pData = nullptr;
        int64_t nOperation = kMatToggle;
    };

    CQV_MivoCutSettings2Dialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                               CQV_MivoDevice* pDevice);
    ~CQV_MivoCutSettings2Dialog() override;

    virtual bool Create() { return true; }
    // A run that ends without an answer (closed, or no window) still tells the
    // controller, with 0, so that the send ends.
    int64_t DoModal(CQV_AppInstance* pInstance, const char* pControllerClass, void* pParent, int64_t param,
                    TQV_Delegate1<long>* pResultDelegate) override;
    bool AttachControls() override;
    bool InitControls() override;
    virtual bool LoadFromSettings();
    virtual bool SaveToSettings();
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnSize(int64_t width, int64_t height) override;
    int OnStepper(uint64_t controlId, int step) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    CQV_AppInstance* GetAppInstance() override { return m_State.pAppInstance; }

    virtual void EndWithResult(int64_t code);
    virtual void OnPreviewChanged();
    virtual void CreatePanes();
    virtual void CreateGeneralPane();
    virtual void CreateGeneralPaneView();
    virtual void OnCut();
    virtual void OnCancel();
    virtual void OnPrintAndCut();
    virtual void OnSaveCut();
    virtual void OnSetOrigin();
    virtual void OnLoadMat() {}
    virtual void OnUnloadMat() {}
    virtual void OnCutOrder();
    virtual void OnLaserPreview();
    virtual void OnTargetMode();
    virtual double ToMillimetres(double value, double unitsPerInch) { return value / unitsPerInch * kMivoMmPerInch; }
    virtual double FromMillimetres(double value, double unitsPerInch) { return value / kMivoMmPerInch * unitsPerInch; }
    virtual void AttachHelpView();
    virtual void ShowHelpPage(const char* pFileName);
    virtual void OnCutModeChanged(CQV_MivoCutterSettings::CUTMODE_TYPE mode);
    virtual void SetupLayout();

    // Services of the panes.
    // Flag 1 rebuilds the preview data from the job list, flag 2 fits the view.
    void RefreshPreview(int64_t flags);
    void UpdatePreviewSelection();
    void UpdatePreviewMirror(bool redraw);
    CQV_MivoControlCutPreviewData* GetPreviewData() { return &m_previewData; }
    CUT_JOB_LIST* GetJobList() const { return m_pJobList; }

    // The cutter model of this send: the driver's, else the one the factory named.
    CQV_MivoCutter* GetCutterModel() const;
    CQV_MivoCutterSettings* GetCutterSettings() const;
    // Whether the shown tools work anything of the built jobs: a pen job on a page of
    // cut lines leaves nothing to send.
    bool ToolsLeaveSomethingToSend() const;
    // Whether a pane shows as a tab; a pane without one neither shows nor vetoes.
    bool HasTab(const CQV_Dialog* pPane) const;

    MAT_THREAD_PARAMS m_MatThread;
    CQV_ControlTab m_tabPanes;
    CQV_MivoCutSettings2Pane_General4* m_pPaneGeneral = nullptr;
    CQV_MivoCutSettings2Pane_CutByColor* m_pPaneCutByColor = nullptr;
    CQV_MivoCutSettings2Pane_Weed* m_pPaneExtras = nullptr;
    CQV_MivoCutSettings2Pane_Tiles* m_pPaneTiles = nullptr;
    CQV_MivoCutSettings2Pane_Layers* m_pPaneLayers = nullptr;
    CQV_WebBrowserControl m_webHelp;
    CQV_MivoControlCutPreviewScrollView m_previewScroll;
    CQV_MivoControlCutPreview m_preview;
    CQV_ControlButton m_buttonCutOrder;
    CQV_ControlButton m_buttonPrintAndCut;
    CQV_ControlButton m_buttonCut;
    CQV_ControlButton m_buttonCancel;
    CQV_ControlButton m_buttonSave;
    CQV_ControlButton m_buttonSetOrigin;
    CQV_ControlButton m_buttonZoomIn;
    CQV_ControlButton m_buttonZoomOut;
    CQV_ControlButton m_buttonZoomSelection;
    CQV_ControlButton m_buttonZoomFit;
    CQV_ControlButtonSticky m_buttonTargetMode;
    CQV_MivoDevice* m_pDevice;      // not owned
    CQV_MivoData* m_pData;          // not owned
    CUT_JOB_LIST* m_pJobList;       // not owned
    CQV_MivoControlCutPreviewData m_previewData;
    // Controls that follow the window's growth (move x, move y, grow width, grow height).
    CQV_ControlPositioner m_anchors;
    double m_rectOriginal[4] = {0, 0, 0, 0};
    CQV_Path m_pathHelpFolder;
    CQV_MivoWorkspaceHost* m_pWorkspace;  // not owned
    int64_t m_nResult = 0;

protected:
    // Adds a pane's view as a tab; a pane whose view did not load gets none.
    bool AddPaneTab(CQV_Dialog* pPane, unsigned long titleId);
    bool RemovePaneTab(int64_t index);
    // The panes that own a tab, in tab order.
    std::vector<const CQV_Dialog*> m_TabbedPanes;

private:
    bool m_bAnswered = false;
};
