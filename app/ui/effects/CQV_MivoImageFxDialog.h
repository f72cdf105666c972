#pragma once
// The image effect dialogs: a common base with a zoomable live preview of the
// pictures and the OK/Cancel undo protocol of the effect dialogs, the dithering
// mix-in, and the gray levels, brightness, black-and-white and halftone dialogs.
// - constructed by a workspace command: the undo action "FX" opened on the current
//   page in snapshot mode;
// - OnInitDialog: controls attached, the effect made and given the selection
//   (InitControls), values shown and, with auto-update on, previewed
//   (UpdateControls);
// - every accepted change of a value is stored in the effect's settings and, with
//   auto-update on, previewed at once; refused values put the stored one back;
// - OK: the effect applied and committed, the page recorded, one step; an OK that
//   changed no picture leaves no step. Cancel or the close box: the page snapshot
//   put back, no step.

#include <cstdint>

#include "app/ui/host/CQV_ControlPositioner.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlSlider.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"
#include "toolkit/ui/QV_PaintedControl.h"

class CQV_MivoImageFx;
class CQV_MivoImageFxDialog;
class CQV_MivoImageFxDitherBaseSettings;
class CQV_MivoImageFxHalftone;
class CQV_MivoSelection;
class CQV_MivoWorkspaceHost;
class CQV_UndoAction_Mivo;

// The dialog number image effect dialogs are run with.
enum : int64_t { QV_IMAGE_FX_DIALOG_NUMBER = 2215 };
// Text id of the progress window's status while the pictures are computed.
enum : unsigned long { QV_IMAGE_FX_TEXT_STATUS = 21969 };

// The matrix lists stand for the sides 2, 4 and 8; the 45-degree pattern has no
// table for 2, so its list starts at "4x4".
int Mivo_ImageFxMatrixListFirst(int pattern);
int64_t Mivo_ImageFxMatrixSide(int pattern, int64_t position);
int64_t Mivo_ImageFxMatrixPosition(int pattern, int64_t side);

class CQV_MivoControlImageFxPreviewScrollView : public CQV_Control {
public:
    ~CQV_MivoControlImageFxPreviewScrollView() override = default;
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }
};

// Shows the effect's results (or the source pictures where there are none)
// centred, with a margin of 10 pixels, at a zoom that fits them or that the zoom
// buttons set; drawn into a cairo surface that its view paints.
class CQV_MivoControlImageFxPreview : public CQV_Control, public QV_PaintedControl {
public:
    enum { kZoomFit = 2, kZoomIn = 3, kZoomOut = 4 };
    static constexpr double kMinZoom = 0.1;

    explicit CQV_MivoControlImageFxPreview(CQV_MivoImageFxDialog* pDialog);
    ~CQV_MivoControlImageFxPreview() override = default;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override;
    void Draw(cairo_t* pContext) override;

    // The image rectangle: the effect's bounds at 96 per inch; zoom to fit.
    void SetImageBounds(CQV_MivoImageFx* pFx, bool render);
    // Flag 2 a new surface at the control's size, 4 set up anew; then Render.
    void Refresh(int64_t flags);
    void Render();
    void ComputeZoom(int kind);
    void Zoom(int kind, bool render, double step);
    bool IsReady() const { return m_Context.IsValid(); }

    const CQV_MivoGfxContext& GetContext() const { return m_Context; }
    double GetZoom() const { return m_fZoom; }
    // Where the image rectangle's top-left corner was last drawn, in pixels.
    double GetDrawnX() const { return m_fDrawnX; }
    double GetDrawnY() const { return m_fDrawnY; }
    double ImageWidth() const { return m_rcImage[2] - m_rcImage[0]; }
    double ImageHeight() const { return m_rcImage[3] - m_rcImage[1]; }

private:
    void ClientSize(int64_t* pWidth, int64_t* pHeight);
    bool MakeContext();

    CQV_MivoGfxContext m_Context;
    double m_fZoom = 1.0;
    double m_fScrollX = 0.0, m_fScrollY = 0.0;
    double m_rcImage[4] = {0, 0, 0, 0};
    double m_fMarginX = 10.0, m_fMarginY = 10.0;
    double m_fDrawnX = 0.0, m_fDrawnY = 0.0;
    CQV_MivoImageFxDialog* m_pDialog = nullptr;
};

class CQV_MivoImageFxDialog : public CQV_Dialog {
public:
    CQV_MivoImageFxDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);
    ~CQV_MivoImageFxDialog() override;

    using CQV_Dialog::UpdateControls;
    bool AttachControls() override;
    bool InitControls() override;
    // Shows the settings; the base gives the preview the pictures' bounds.
    virtual void UpdateControls();
    // The dialog's check before a preview or OK; true in every dialog.
    virtual bool Validate() { return true; }
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnSize(int64_t width, int64_t height) override;
    bool OnClose() override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    // End of editing in one of the subclass's boxes; 1 when handled.
    virtual int OnEditEnd(CQV_Control* pControl)
    {
        (void)pControl;
        return 0;
    }

    virtual void EndWithCode(int64_t code);
    // Target of the change events of the subclasses' boxes (their steppers).
    virtual void OnBoxEvent(CQV_ControlEditBox* pBox);
    virtual void SetUnitKind(int kind);
    virtual void OnUnitCode(int64_t code) { (void)code; }
    virtual void OnAutoUpdate();
    virtual bool OnOk();
    virtual bool OnCancel();
    virtual void OnUpdate();
    virtual void Preview();

    CQV_MivoImageFx* GetFx() const { return m_pFx; }
    CQV_UndoAction_Mivo* GetUndoAction() const { return m_pUndoAction; }
    int GetKind() const { return m_nKind; }
    CQV_MivoControlImageFxPreview& GetPreview() { return m_Preview; }

    // Preview state of the cropping interaction, which this design does not reach.
    bool m_bPreviewFlag = false;
    double m_PreviewRect[4] = {0, 0, 0, 0};
    CQV_Image m_PreviewImages[2];
    CQV_MivoControlImageFxPreview m_Preview;
    CQV_MivoControlImageFxPreviewScrollView m_PreviewScroll;
    CQV_ControlButton m_buttonZoomIn;
    CQV_ControlButton m_buttonZoomOut;
    CQV_ControlButton m_buttonZoomFit;
    CQV_ControlCheckBox m_checkAutoUpdate;
    CQV_ControlButton m_buttonUpdate;
    CQV_ControlButton m_buttonOk;
    CQV_ControlButton m_buttonCancel;
    double m_dUnitFactor = 1.0;
    CQV_ControlPositioner m_Anchors;
    QV_RECT m_rcInitial{0, 0, 0, 0};
    CQV_MivoSelection* m_pSelection = nullptr;    // not owned
    CQV_MivoImageFx* m_pFx = nullptr;             // owned
    CQV_UndoAction_Mivo* m_pUndoAction = nullptr; // owned until handed over
    CQV_MivoWorkspaceHost* m_pWorkspace = nullptr;  // not owned
    int m_nKind = 0;
    // Whether the last OK gave any picture a new one.
    bool m_bChanged = false;
    // While a worker computes the results the preview keeps the picture it has.
    bool m_bComputing = false;

protected:
    // Keeps the effect and hands it the selection; the layers holding the selection
    // are refreshed.
    void TakeEffect(CQV_MivoImageFx* pFx);
    // Character filter, stepper range, end of editing reported and the change event
    // bound to OnBoxEvent.
    void SetupBox(CQV_ControlEditBox& box, int32_t filter, double min, double max);
    // A value box with its slider: an accepted typed value moves the slider; a
    // refused one puts the stored value back into both. Answers whether it was
    // accepted (an unparsable text changes nothing and counts as accepted).
    template <class Store>
    bool TakeBoxValue(CQV_ControlEditBox& box, CQV_ControlSlider& slider, int64_t stored, Store&& store);
    void ShowValue(CQV_ControlEditBox& box, CQV_ControlSlider& slider, int64_t value);
    // Stores a list's position through the setter when it differs and previews
    // with auto-update on.
    void ChangedValue(bool changed);
    void ClearMatPreviews();
    // The effect's Apply on a worker, with the progress window and its Cancel when it
    // takes a while; false when the user cancelled (the results are then partial).
    bool ApplyEffect();
};

// The dithering controls of the gray levels and black-and-white dialogs: method
// 'mDit', matrix 'mMat', pattern 'mPat' with their labels; they edit the dither
// settings of the owner's effect.
class CQV_MivoImageFxDialog_DitherBase {
public:
    explicit CQV_MivoImageFxDialog_DitherBase(CQV_MivoImageFxDialog* pOwner) : m_pOwner(pOwner) {}
    virtual ~CQV_MivoImageFxDialog_DitherBase() = default;

    virtual bool AttachControls();
    virtual bool InitControls();
    virtual bool OnCommand(uint64_t command);
    virtual void LoadFromSettings();
    virtual bool SaveToSettings() { return true; }
    virtual void OnMethodChanged();
    virtual void OnMatrixChanged();
    virtual void OnPatternChanged();

    CQV_ControlDropList m_listMethod;
    CQV_ControlDropList m_listMatrix;
    CQV_ControlDropList m_listPattern;
    CQV_ControlStaticText m_labelMatrix;
    CQV_ControlStaticText m_labelPattern;
    CQV_MivoImageFxDialog* m_pOwner = nullptr;

private:
    CQV_MivoImageFxDitherBaseSettings* Settings() const;
    void ShowOrderedControls(bool show);
    void FillMatrixList(int pattern);
};

class CQV_MivoImageFxDialog_Grayscale : public CQV_MivoImageFxDialog, public CQV_MivoImageFxDialog_DitherBase {
public:
    CQV_MivoImageFxDialog_Grayscale(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);
    ~CQV_MivoImageFxDialog_Grayscale() override = default;

    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    using CQV_MivoImageFxDialog::OnEditEnd;
    int OnEditEnd(CQV_Control* pControl) override;

    CQV_ControlDropList m_listMode;
    CQV_ControlStaticText m_labelShades;
    CQV_ControlEditBox m_editShades;
    CQV_ControlSlider m_sliderShades;
};

class CQV_MivoImageFxDialog_Brightness : public CQV_MivoImageFxDialog {
public:
    CQV_MivoImageFxDialog_Brightness(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);
    ~CQV_MivoImageFxDialog_Brightness() override = default;

    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    using CQV_MivoImageFxDialog::OnEditEnd;
    int OnEditEnd(CQV_Control* pControl) override;

    CQV_ControlEditBox m_editBrightness;
    CQV_ControlEditBox m_editContrast;
    CQV_ControlSlider m_sliderBrightness;
    CQV_ControlSlider m_sliderContrast;
};

class CQV_MivoImageFxDialog_BlackWhite : public CQV_MivoImageFxDialog, public CQV_MivoImageFxDialog_DitherBase {
public:
    CQV_MivoImageFxDialog_BlackWhite(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);
    ~CQV_MivoImageFxDialog_BlackWhite() override = default;

    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    using CQV_MivoImageFxDialog::OnEditEnd;
    int OnEditEnd(CQV_Control* pControl) override;

    CQV_ControlEditBox m_editThreshold;
    CQV_ControlSlider m_sliderThreshold;
};

class CQV_MivoImageFxDialog_Halftone : public CQV_MivoImageFxDialog {
public:
    CQV_MivoImageFxDialog_Halftone(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);
    ~CQV_MivoImageFxDialog_Halftone() override = default;

    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    using CQV_MivoImageFxDialog::OnEditEnd;
    int OnEditEnd(CQV_Control*) override { return 0; }

    CQV_ControlDropList m_listType;
    CQV_ControlStaticText m_labelKernel;
    CQV_ControlDropList m_listKernel;
    CQV_ControlStaticText m_labelMatrix;
    CQV_ControlDropList m_listMatrix;
    CQV_ControlStaticText m_labelPattern;
    CQV_ControlDropList m_listPattern;

private:
    CQV_MivoImageFxHalftone* Halftone() const;
    void ShowTypeControls(int64_t type);
    void FillMatrixList(int pattern);
};

// The image effect dialog of a workspace command ('mIbw', 'mIgr', 'mIhf', 'mIbr')
// on the current page's selection, or null for another command.
CQV_MivoImageFxDialog* Mivo_NewImageEffectDialog(CQV_MivoWorkspaceHost* pWorkspace, uint64_t command);
