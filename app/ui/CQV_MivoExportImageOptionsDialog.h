#pragma once
// The SVG and picture export options windows. Each asks for its options before the
// file is written; on OK it has the workspace write the page with them (on a worker,
// into a file renamed into place once whole, a failure told in words), on Cancel
// nothing is written.

#include <cstdint>

#include "app/files/export/CQV_MivoImageExport.h"
#include "app/ui/canvas/CQV_MivoMatHeavyStrokes.h"
#include "app/ui/CQV_MivoFileOpenRequest.h"
#include "app/ui/effects/CQV_MivoControlPreview.h"
#include "toolkit/core/CQV_Color.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlColorButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoWorkspaceHost;

// The options the two windows edit, lengths in inches.
struct QV_IMAGE_EXPORT_SETTINGS {
    enum : uint64_t { kOfferSelection = 4, kOfferTransparent = 8, kOfferDesignSpace = 0x10 };

    uint64_t nFlags = 0;
    uint64_t nSvgMode = 0;  // 0 to 3
    int64_t nResolution = 72;
    bool bShowRegMarks = false;
    bool bSelectionOnly = false;
    bool bTransparent = false;
    bool bDesignSpace = false;
    bool bPreviewDrawing = false;
    CQV_Path outputPath;
    bool bCrop = false;
    double fBorderX = 0.0;
    double fBorderY = 0.0;
    CQV_Color background{1.0, 1.0, 1.0};
    CQV_Color shadowColor{0.0, 0.0, 0.0};
    bool bDropShadow = false;
    bool bShadowPerObject = false;
    double fShadowX = 0.1;
    double fShadowY = 0.1;
    double fShadowAlpha = 0.5;
    double fShadowBlur = 5.0;

    // Everything but the design-space byte, which the SVG window passes itself.
    void CopyToOptions(CQV_MivoImageExportOptions* pOptions) const;
    // A refused value leaves the setting as it was and answers false.
    bool SetBorderX(double value);
    bool SetBorderY(double value);
    bool SetShadowAlpha(double value);  // 0..1
    bool SetShadowBlur(double value);
    bool SetShadowX(double value);
    bool SetShadowY(double value);
};

// The same record under the name the workspace and the export windows use, with the
// operations they call on it.
using QV_EXPORT_IMAGE_OPTIONS = QV_IMAGE_EXPORT_SETTINGS;
// The defaults: 72 dpi, white background, black shadow offset 0.1 by 0.1 inches,
// opacity 0.5, blur 5.
void QV_ExportImageOptions_Init(QV_EXPORT_IMAGE_OPTIONS* options);
// False and nothing stored below 0.
bool QV_ExportImageOptions_SetBorderX(QV_EXPORT_IMAGE_OPTIONS* options, double inches);
bool QV_ExportImageOptions_SetBorderY(QV_EXPORT_IMAGE_OPTIONS* options, double inches);
bool QV_ExportImageOptions_SetShadowBlur(QV_EXPORT_IMAGE_OPTIONS* options, double value);
// Any finite value.
bool QV_ExportImageOptions_SetShadowOffsetX(QV_EXPORT_IMAGE_OPTIONS* options, double inches);
bool QV_ExportImageOptions_SetShadowOffsetY(QV_EXPORT_IMAGE_OPTIONS* options, double inches);
// 0 to 1.
bool QV_ExportImageOptions_SetShadowOpacity(QV_EXPORT_IMAGE_OPTIONS* options, double value);
void QV_ExportImageOptions_CopyTo(const QV_EXPORT_IMAGE_OPTIONS* options, CQV_MivoImageExportOptions* pExport);

// The resolutions the lists offer, in their order; one not among them shows as the first.
int64_t QV_ExportResolutionIndex(int64_t dpi);
int64_t QV_ExportResolutionAt(int64_t index);

class CQV_MivoExportImageOptionsDialog : public CQV_Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoExportImageOptionsWindowController";
    static constexpr int64_t kParameter = 2921;

    CQV_MivoExportImageOptionsDialog(CQV_MivoWorkspaceHost* pWorkspace, const QV_IMAGE_EXPORT_SETTINGS& settings,
                                     const CQV_MivoFileOpenRequest& request)
        : m_pWorkspace(pWorkspace), m_Settings(settings), m_Request(request)
    {
    }
    ~CQV_MivoExportImageOptionsDialog() override = default;

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    bool AttachControls() override;
    bool InitControls() override;
    virtual void UpdateControls();
    // Reads the window back into the settings and remembers them for the next export.
    virtual bool ValidateOk();
    // 'ok  ' writes the file; every code then ends the window with it.
    virtual void CloseWithResult(int64_t code);
    void OnDesignSpaceClicked();

    // True when OK had the file written.
    bool Written() const { return m_bWritten; }

    CQV_MivoWorkspaceHost* m_pWorkspace = nullptr;  // not owned
    QV_IMAGE_EXPORT_SETTINGS m_Settings;
    CQV_MivoFileOpenRequest m_Request;
    bool m_bWritten = false;

    CQV_ControlButton m_buttonOk;                   // 'ok  '
    CQV_ControlButton m_buttonCancel;               // 'not!'
    CQV_ControlCheckBox m_checkDesignSpaceCompatible;  // 'cDsp'
    CQV_ControlCheckBox m_checkTransparentBackground;  // 'cAbg'
    CQV_ControlCheckBox m_checkSelectionOnly;          // 'cSel'
    CQV_ControlCheckBox m_checkShowRegistrationMarks;  // 'cRgm'
    CQV_ControlDropList m_comboResolution;             // 'mDpi'

protected:
    void FillResolutions();
};

class CQV_MivoExportImageOptionsDialog4 : public CQV_MivoExportImageOptionsDialog {
public:
    static constexpr const char* kController = "CQVNS_MivoExportImageOptions4WindowController";
    static constexpr int64_t kParameter = 2922;

    using CQV_MivoExportImageOptionsDialog::CQV_MivoExportImageOptionsDialog;
    ~CQV_MivoExportImageOptionsDialog4() override;

    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls() override;
    bool ValidateOk() override;
    void CloseWithResult(int64_t code) override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    void OnEditChange(CQV_ControlEditBox* pBox);
    // 0 inches, 1 millimetres, 2 centimetres.
    void SetUnits(int32_t units);
    void RenderPreview();
    // The preview's costly paintings still being drawn on a worker.
    size_t GetPendingPaintCount() const { return m_pHeavyPaintings ? m_pHeavyPaintings->GetPendingCount() : 0; }

    CQV_MivoControlPreview m_controlPreview;       // 'uPrv'
    CQV_ControlCheckBox m_checkAutoPreview;        // 'cPrv'
    CQV_ControlButton m_buttonPreview;             // 'bPrv'
    CQV_ControlEditBox m_editDropShadowBlur;       // 'eShb'
    CQV_ControlEditBoxMeasure m_editDropShadowAlpha;  // 'eSha'
    CQV_ControlEditBoxMeasure m_editDropShadowY;   // 'eShy'
    CQV_ControlEditBoxMeasure m_editDropShadowX;   // 'eShx'
    CQV_ControlCheckBox m_checkApplyToLayers;      // 'cLay'
    CQV_ControlColorButton m_buttonDropShadowColor;  // 'bShc'
    CQV_ControlCheckBox m_checkDropShadow;         // 'cShd'
    CQV_ControlEditBoxMeasure m_editBorderY;       // 'eBry'
    CQV_ControlEditBoxMeasure m_editBorderX;       // 'eBrx'
    CQV_ControlCheckBox m_checkCrop;               // 'cCrp'
    CQV_ControlColorButton m_buttonBackgroundColor;  // 'bBgc'
    CQV_ControlDropList m_comboBackground;         // 'mBgt'

    double m_fUnitFactor = 1.0;
    bool m_bAutoPreview = true;

private:
    // The edit box's value stored through its setter, then shown again as stored.
    bool TakeBox(CQV_Control* pControl);
    void EnableShadow(bool on);
    void ShowBackgroundChoice();
    void ShowLengths();
    void AfterChange();
    void OnNeedImage(CQV_MivoControlPreview* pPreview);
    std::unique_ptr<CQV_MivoImageExport> m_pPreview;
    // Fills and strokes of the preview too costly to paint between two events go to a
    // worker, the preview being drawn again with each picture once it is there.
    std::unique_ptr<CQV_MivoMatHeavyStrokes> m_pHeavyPaintings;
    bool m_bShowing = false;
};
