/*
 * Moves export options from a settings record into window controls and back, remembers them for
 * the next export and has the workspace write the file. OnInitDialog binds, prepares and fills the
 * controls through virtual steps, which the picture window extends with cropping, background,
 * shadow and a live preview. ValidateOk reads the controls into m_Settings and has to run before
 * CloseWithResult, which builds the export options from that record. Lengths stay in inches in the
 * record and are converted only at the edit boxes. While m_bShowing is set, values written by code
 * are not taken for the user's input.
 */
#include "app/ui/CQV_MivoExportImageOptionsDialog.h"

#include <cmath>
#include <iterator>

#include "app/document/CQV_MivoData.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {

// The two arrays run in parallel and their index is the list position, so an entry has to be added
// to both at the same place. Index 0 also serves as the fallback and as the design-space
// resolution.
constexpr int64_t kResolutions[] = {72, 90, 96, 150, 172, 300, 600};
constexpr const char* kResolutionNames[] = {"72 DPI", "90 DPI", "96 DPI", "150 DPI", "172 DPI", "300 DPI", "600 DPI"};

// Packs as alpha, red, green, blue from the high byte down. Channels are clamped to 0..1 and
// rounded, so 0.5 gives 127.5 and then 128; opaque half red becomes 0xFF800000. A NaN channel ends
// up as 0, because fmax returns its other argument.
uint32_t PackColor(const CQV_Color& c)
{
    auto channel = [](double v) { return uint32_t(std::lround(std::fmin(std::fmax(v, 0.0), 1.0) * 255.0)); };
    return (channel(c.fAlpha) << 24) | (channel(c.fRed) << 16) | (channel(c.fGreen) << 8) | channel(c.fBlue);
}

// The remembered values the next export starts from.
void RememberCommon(const QV_IMAGE_EXPORT_SETTINGS& s)
{
    CQV_MivoAppSettings& app = Mivo_GetAppSettings();
    app.m_nExportDpi = s.nResolution;
    app.m_bExportRegMarks = s.bShowRegMarks;
    app.m_bExportSelection = s.bSelectionOnly;
    app.m_bExportSvgDs = s.bDesignSpace;
}

// Called only for the picture window, so an SVG export leaves the remembered crop, background and
// shadow values alone.
void RememberPicture(const QV_IMAGE_EXPORT_SETTINGS& s)
{
    CQV_MivoAppSettings& app = Mivo_GetAppSettings();
    app.m_bExportBgTransparent = s.bTransparent;
    app.m_nExportBgColor = PackColor(s.background);
    app.m_bExportCrop = s.bCrop;
    app.m_fExportCropBx = s.fBorderX;
    app.m_fExportCropBy = s.fBorderY;
    app.m_bExportDropShadow = s.bDropShadow;
    app.m_bExportDropShadowLayers = s.bShadowPerObject;
    app.m_fExportDropShadowX = s.fShadowX;
    app.m_fExportDropShadowY = s.fShadowY;
    app.m_fExportDropShadowOpacity = s.fShadowAlpha;
    app.m_fExportDropShadowBlur = s.fShadowBlur;
    app.m_nExportDropShadowColor = PackColor(s.shadowColor);
}

} // namespace

// --- settings ---

void QV_IMAGE_EXPORT_SETTINGS::CopyToOptions(CQV_MivoImageExportOptions* pOptions) const
{
    if (!pOptions)
        return;
    // A kind the export does not know is not passed on.
    if (nSvgMode <= 3)
        pOptions->nSvgMode = int64_t(nSvgMode);
    // One resolution serves both axes. RenderPreview replaces it after this copy, so the order of
    // the two matters there.
    pOptions->fDpiX = pOptions->fDpiY = double(nResolution);
    pOptions->bRegMarks = bShowRegMarks;
    pOptions->bSelectedOnly = bSelectionOnly;
    pOptions->bTransparent = bTransparent;
    pOptions->bPreviewDrawing = bPreviewDrawing;
    pOptions->background = background;
    pOptions->bCrop = bCrop;
    pOptions->fBorderX = fBorderX;
    pOptions->fBorderY = fBorderY;
    pOptions->bDropShadow = bDropShadow;
    pOptions->bShadowPerObject = bShadowPerObject;
    pOptions->fShadowOffsetX = fShadowX;
    pOptions->fShadowOffsetY = fShadowY;
    pOptions->fShadowAlpha = fShadowAlpha;
    pOptions->fShadowBlur = fShadowBlur;
    pOptions->shadowColor = shadowColor;
}

namespace {

// Stores the value when it passes; NaN fails every check, so it is always refused.
bool StoreIf(double* pField, double value, bool passes)
{
    // The finite test is what refuses infinity, which passes value >= 0, and what refuses NaN for
    // the shadow offsets, whose check is simply true.
    if (!passes || !std::isfinite(value))
        return false;
    *pField = value;
    return true;
}

} // namespace

// Zero is a valid border and there is no upper limit here; the value is in inches, already
// converted by TakeBox.
bool QV_IMAGE_EXPORT_SETTINGS::SetBorderX(double value) { return StoreIf(&fBorderX, value, value >= 0); }
bool QV_IMAGE_EXPORT_SETTINGS::SetBorderY(double value) { return StoreIf(&fBorderY, value, value >= 0); }
bool QV_IMAGE_EXPORT_SETTINGS::SetShadowAlpha(double value)
{
    // A fraction, not a percentage: TakeBox divides the 0 to 100 of the box by 100 before calling.
    return StoreIf(&fShadowAlpha, value, value >= 0 && value <= 1);
}
bool QV_IMAGE_EXPORT_SETTINGS::SetShadowBlur(double value) { return StoreIf(&fShadowBlur, value, value >= 0); }
// Negative offsets are accepted, as they place the shadow on the opposite side.
bool QV_IMAGE_EXPORT_SETTINGS::SetShadowX(double value) { return StoreIf(&fShadowX, value, true); }
bool QV_IMAGE_EXPORT_SETTINGS::SetShadowY(double value) { return StoreIf(&fShadowY, value, true); }

// The whole record is replaced, so flags and output path set earlier are lost; a caller has to set
// them after this call.
void QV_ExportImageOptions_Init(QV_EXPORT_IMAGE_OPTIONS* options)
{
    if (!options)
        return;
    *options = QV_EXPORT_IMAGE_OPTIONS{};
    options->background = CQV_Color(uint32_t{0xFFFFFFFFu});
    options->shadowColor = CQV_Color(uint32_t{0xFF000000u});
}

// Like the setters below, answers false for a null record as well as for a refused value.
bool QV_ExportImageOptions_SetBorderX(QV_EXPORT_IMAGE_OPTIONS* options, double inches)
{
    return options && options->SetBorderX(inches);
}

bool QV_ExportImageOptions_SetBorderY(QV_EXPORT_IMAGE_OPTIONS* options, double inches)
{
    return options && options->SetBorderY(inches);
}

bool QV_ExportImageOptions_SetShadowBlur(QV_EXPORT_IMAGE_OPTIONS* options, double value)
{
    return options && options->SetShadowBlur(value);
}

bool QV_ExportImageOptions_SetShadowOffsetX(QV_EXPORT_IMAGE_OPTIONS* options, double inches)
{
    return options && options->SetShadowX(inches);
}

bool QV_ExportImageOptions_SetShadowOffsetY(QV_EXPORT_IMAGE_OPTIONS* options, double inches)
{
    return options && options->SetShadowY(inches);
}

bool QV_ExportImageOptions_SetShadowOpacity(QV_EXPORT_IMAGE_OPTIONS* options, double value)
{
    return options && options->SetShadowAlpha(value);
}

// A null source leaves the export options as they were; a null target is caught in CopyToOptions.
void QV_ExportImageOptions_CopyTo(const QV_EXPORT_IMAGE_OPTIONS* options, CQV_MivoImageExportOptions* pExport)
{
    if (options)
        options->CopyToOptions(pExport);
}

// 300 gives 5. A resolution not in the list, such as 200, gives 0, so the window shows 72 DPI and
// stores 72 once it is read back.
int64_t QV_ExportResolutionIndex(int64_t dpi)
{
    for (size_t i = 0; i < std::size(kResolutions); ++i)
        if (kResolutions[i] == dpi)
            return int64_t(i);
    return 0;
}

int64_t QV_ExportResolutionAt(int64_t index)
{
    // The negative test comes before the cast to size_t. An index outside the list, such as -1,
    // gives 72.
    if (index < 0 || size_t(index) >= std::size(kResolutions))
        return kResolutions[0];
    return kResolutions[index];
}

// --- SVG window ---

void CQV_MivoExportImageOptionsDialog::FillResolutions()
{
    // Emptied first, so that filling the list again does not double its entries.
    m_comboResolution.ResetContent();
    for (const char* name : kResolutionNames)
        m_comboResolution.AddString(name);
}

// The order matters: controls have to be bound before InitControls shows, hides or fills them, and
// the resolution list has to be filled before UpdateControls selects in it.
bool CQV_MivoExportImageOptionsDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    UpdateControls();
    return true;
}

bool CQV_MivoExportImageOptionsDialog::AttachControls()
{
    AttachControl(QV_FourCC("ok  "), &m_buttonOk);
    AttachControl(QV_FourCC("not!"), &m_buttonCancel);
    AttachControl(QV_FourCC("cRgm"), &m_checkShowRegistrationMarks);
    AttachControl(QV_FourCC("mDpi"), &m_comboResolution);
    // The optional boxes are bound even when not offered: a box left unbound keeps its
    // layout's visibility, so InitControls could not hide it and it would do nothing.
    AttachControl(QV_FourCC("cSel"), &m_checkSelectionOnly);
    AttachControl(QV_FourCC("cAbg"), &m_checkTransparentBackground);
    AttachControl(QV_FourCC("cDsp"), &m_checkDesignSpaceCompatible);
    return true;
}

bool CQV_MivoExportImageOptionsDialog::InitControls()
{
    FillResolutions();
    // Each offer is one bit of nFlags: 0x14 is 4 plus 0x10, so it shows the selection and
    // design-space boxes and hides the transparent one.
    m_checkSelectionOnly.Show((m_Settings.nFlags & QV_IMAGE_EXPORT_SETTINGS::kOfferSelection) != 0);
    m_checkTransparentBackground.Show((m_Settings.nFlags & QV_IMAGE_EXPORT_SETTINGS::kOfferTransparent) != 0);
    m_checkDesignSpaceCompatible.Show((m_Settings.nFlags & QV_IMAGE_EXPORT_SETTINGS::kOfferDesignSpace) != 0);
    return true;
}

void CQV_MivoExportImageOptionsDialog::UpdateControls()
{
    m_comboResolution.SetCurSel(QV_ExportResolutionIndex(m_Settings.nResolution));
    m_checkShowRegistrationMarks.SetCheck(m_Settings.bShowRegMarks);
    m_checkSelectionOnly.SetCheck(m_Settings.bSelectionOnly);
    m_checkTransparentBackground.SetCheck(m_Settings.bTransparent);
    m_checkDesignSpaceCompatible.SetCheck(m_Settings.bDesignSpace);
    // OnDesignSpaceClicked reads the check box, so the box has to be set first. It then replaces
    // the resolution selected above with 72 DPI and locks the list.
    if ((m_Settings.nFlags & QV_IMAGE_EXPORT_SETTINGS::kOfferDesignSpace) && m_Settings.bDesignSpace)
        OnDesignSpaceClicked();
}

bool CQV_MivoExportImageOptionsDialog::ValidateOk()
{
    m_Settings.nResolution = QV_ExportResolutionAt(m_comboResolution.GetCurSel());
    m_Settings.bShowRegMarks = m_checkShowRegistrationMarks.GetCheck();
    // Read only when offered; otherwise the caller's value stands and the hidden box does not
    // overwrite it.
    if (m_Settings.nFlags & QV_IMAGE_EXPORT_SETTINGS::kOfferSelection)
        m_Settings.bSelectionOnly = m_checkSelectionOnly.GetCheck();
    if (m_Settings.nFlags & QV_IMAGE_EXPORT_SETTINGS::kOfferDesignSpace)
        m_Settings.bDesignSpace = m_checkDesignSpaceCompatible.GetCheck();
    RememberCommon(m_Settings);
    return true;
}

void CQV_MivoExportImageOptionsDialog::OnDesignSpaceClicked()
{
    const bool on = m_checkDesignSpaceCompatible.GetCheck();
    // Design-space output is tied to list entry 0, 72 DPI. Clearing the box unlocks the list but
    // does not bring back the earlier selection.
    if (on)
        m_comboResolution.SetCurSel(0);
    m_comboResolution.Enable(!on);
}

int CQV_MivoExportImageOptionsDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("ok  ")) {
        // Has to come first, since CloseWithResult exports what is in m_Settings and does not read
        // the controls. Both calls are virtual, so the picture window's OK and Cancel pass through
        // here too.
        ValidateOk();
        CloseWithResult(int64_t(QV_FourCC("ok  ")));
        return 1;
    }
    if (command == QV_FourCC("not!")) {
        CloseWithResult(int64_t(QV_FourCC("not!")));
        return 1;
    }
    if (command == QV_FourCC("cDsp")) {
        OnDesignSpaceClicked();
        return 1;
    }
    return 0;
}

void CQV_MivoExportImageOptionsDialog::CloseWithResult(int64_t code)
{
    // Without a workspace, OK merely ends the window and m_bWritten stays false.
    if (code == int64_t(QV_FourCC("ok  ")) && m_pWorkspace) {
        CQV_MivoImageExportOptions options;
        // Filled by hand instead of through CopyToOptions, because bCompatible has to be passed
        // and the preview drawing is wanted whatever the settings say.
        options.fDpiX = options.fDpiY = double(m_Settings.nResolution);
        options.nSvgMode = int64_t(m_Settings.nSvgMode);
        options.bRegMarks = m_Settings.bShowRegMarks;
        options.bSelectedOnly = m_Settings.bSelectionOnly;
        options.bCompatible = m_Settings.bDesignSpace;
        options.bPreviewDrawing = true;
        // The window is hidden first: the writing shows its own progress over the workspace.
        EndDialog(code);
        // Members are still used after EndDialog, so the dialog object has to outlive that call.
        // Written() gives its answer only once this method has returned.
        m_bWritten = m_pWorkspace->WriteExportWith(m_Request.nFormat, m_Request.result.m_Path, options);
        return;
    }
    EndDialog(code);
}

// --- picture window ---

CQV_MivoExportImageOptionsDialog4::~CQV_MivoExportImageOptionsDialog4() = default;

bool CQV_MivoExportImageOptionsDialog4::AttachControls()
{
    // The base binds the controls both windows share; the ones below exist only in the picture
    // layout.
    CQV_MivoExportImageOptionsDialog::AttachControls();
    AttachControl(QV_FourCC("uPrv"), &m_controlPreview);
    AttachControl(QV_FourCC("cPrv"), &m_checkAutoPreview);
    AttachControl(QV_FourCC("bPrv"), &m_buttonPreview);
    AttachControl(QV_FourCC("cCrp"), &m_checkCrop);
    AttachControl(QV_FourCC("eBrx"), &m_editBorderX);
    AttachControl(QV_FourCC("eBry"), &m_editBorderY);
    AttachControl(QV_FourCC("mBgt"), &m_comboBackground);
    AttachControl(QV_FourCC("bBgc"), &m_buttonBackgroundColor);
    AttachControl(QV_FourCC("cShd"), &m_checkDropShadow);
    AttachControl(QV_FourCC("cLay"), &m_checkApplyToLayers);
    AttachControl(QV_FourCC("eShx"), &m_editDropShadowX);
    AttachControl(QV_FourCC("eShy"), &m_editDropShadowY);
    AttachControl(QV_FourCC("eSha"), &m_editDropShadowAlpha);
    AttachControl(QV_FourCC("eShb"), &m_editDropShadowBlur);
    AttachControl(QV_FourCC("bShc"), &m_buttonDropShadowColor);
    return true;
}

bool CQV_MivoExportImageOptionsDialog4::InitControls()
{
    CQV_MivoExportImageOptionsDialog::InitControls();
    // Takes the base edit box type, so it serves the measuring boxes and the plain blur box alike.
    // Old handlers are removed before adding one, otherwise a second run would handle each change
    // twice.
    auto setup = [this](CQV_ControlEditBox& box, int32_t filter, double min, double max, double step) {
        box.SetCharFilter(filter);
        box.SetNotifyDialog(this, 0);
        box.AttachArrows(0, 0, min, max, step);
        box.m_OnChange.RemoveAllHandlers();
        box.m_OnChange.AddHandler(QV_NewDelegate(this, &CQV_MivoExportImageOptionsDialog4::OnEditChange));
    };
    setup(m_editBorderX, QV_EDIT_FILTER_DECIMAL, 0, 100, 0.5);
    setup(m_editBorderY, QV_EDIT_FILTER_DECIMAL, 0, 100, 0.5);
    setup(m_editDropShadowX, QV_EDIT_FILTER_SIGNED_DECIMAL, -100, 100, 0.1);
    setup(m_editDropShadowY, QV_EDIT_FILTER_SIGNED_DECIMAL, -100, 100, 0.1);
    // Opacity is edited as 0 to 100 percent, although the setting holds 0 to 1.
    setup(m_editDropShadowAlpha, QV_EDIT_FILTER_DECIMAL, 0, 100, 1);
    setup(m_editDropShadowBlur, QV_EDIT_FILTER_DECIMAL, 0, 100, 1);
    m_editDropShadowAlpha.SetUnits(QV_UNIT_PERCENT, false);
    // Position 0 is the colour and position 1 transparent, which exists only when offered.
    // UpdateControls and ValidateOk rely on these positions.
    m_comboBackground.ResetContent();
    m_comboBackground.AddString("Color");
    if (m_Settings.nFlags & QV_IMAGE_EXPORT_SETTINGS::kOfferTransparent)
        m_comboBackground.AddString("Transparent");
    m_controlPreview.m_NeedImageEvent.RemoveAllHandlers();
    m_controlPreview.m_NeedImageEvent.AddHandler(
        QV_NewDelegate(this, &CQV_MivoExportImageOptionsDialog4::OnNeedImage));
    return true;
}

// Sets the factor from inches to the shown unit, so 0.1 inch appears as 2.54 mm or 0.254 cm; other
// unit numbers mean inches. The numbers already in the boxes are not converted, so ShowLengths has
// to follow.
void CQV_MivoExportImageOptionsDialog4::SetUnits(int32_t units)
{
    int64_t suffix = QV_UNIT_INCH;
    m_fUnitFactor = 1.0;
    if (units == 1) {
        m_fUnitFactor = qv_measure_unit::kMmPerInch;
        suffix = QV_UNIT_MM;
    } else if (units == 2) {
        m_fUnitFactor = qv_measure_unit::kCmPerInch;
        suffix = QV_UNIT_CM;
    }
    for (CQV_ControlEditBoxMeasure* box : {&m_editBorderX, &m_editBorderY, &m_editDropShadowX, &m_editDropShadowY})
        box->SetUnits(suffix, false);
}

void CQV_MivoExportImageOptionsDialog4::ShowLengths()
{
    // Filling a box can raise its change event. Without the flag, the handler would read boxes
    // back while the others are still unfilled and draw a preview for each of them.
    m_bShowing = true;
    m_editBorderX.SetDouble(0, 3, false, m_Settings.fBorderX * m_fUnitFactor);
    m_editBorderY.SetDouble(0, 3, false, m_Settings.fBorderY * m_fUnitFactor);
    m_editDropShadowX.SetDouble(0, 3, false, m_Settings.fShadowX * m_fUnitFactor);
    m_editDropShadowY.SetDouble(0, 3, false, m_Settings.fShadowY * m_fUnitFactor);
    // A stored 0.5 is shown as 50.
    m_editDropShadowAlpha.SetDouble(0, 1, false, m_Settings.fShadowAlpha * 100.0);
    m_bShowing = false;
}

void CQV_MivoExportImageOptionsDialog4::ShowBackgroundChoice()
{
    // The colour button is of use only while the list stands on the colour entry.
    m_buttonBackgroundColor.Show(m_comboBackground.GetCurSel() == 0);
}

// The shadow check box itself stays enabled, so that the shadow can be switched on again. The
// stored values are kept.
void CQV_MivoExportImageOptionsDialog4::EnableShadow(bool on)
{
    m_checkApplyToLayers.Enable(on);
    m_editDropShadowX.Enable(on);
    m_editDropShadowY.Enable(on);
    m_editDropShadowAlpha.Enable(on);
    m_editDropShadowBlur.Enable(on);
    m_buttonDropShadowColor.Enable(on);
}

void CQV_MivoExportImageOptionsDialog4::UpdateControls()
{
    const CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    // Comes before ShowLengths, which multiplies by the factor set here. Without a document the
    // boxes show inches.
    SetUnits(document ? document->m_Units : 0);
    m_comboResolution.SetCurSel(QV_ExportResolutionIndex(m_Settings.nResolution));
    m_checkShowRegistrationMarks.SetCheck(m_Settings.bShowRegMarks);
    m_checkSelectionOnly.SetCheck(m_Settings.bSelectionOnly);
    // Without the offer the list has no second entry, so a transparent setting is shown as the
    // colour.
    const bool transparent =
        m_Settings.bTransparent && (m_Settings.nFlags & QV_IMAGE_EXPORT_SETTINGS::kOfferTransparent);
    m_comboBackground.SetCurSel(transparent ? 1 : 0);
    ShowBackgroundChoice();
    m_buttonBackgroundColor.SetColor(m_Settings.background, true);
    m_checkCrop.SetCheck(m_Settings.bCrop);
    m_editBorderX.Enable(m_Settings.bCrop);
    m_editBorderY.Enable(m_Settings.bCrop);
    m_checkDropShadow.SetCheck(m_Settings.bDropShadow);
    m_checkApplyToLayers.SetCheck(m_Settings.bShadowPerObject);
    ShowLengths();
    // Guarded here because ShowLengths does not cover the blur box.
    m_bShowing = true;
    m_editDropShadowBlur.SetDouble(0, 2, false, m_Settings.fShadowBlur);
    m_bShowing = false;
    m_buttonDropShadowColor.SetColor(m_Settings.shadowColor, true);
    EnableShadow(m_Settings.bDropShadow);
    m_checkAutoPreview.SetCheck(m_bAutoPreview);
    // Has to be the last step: RenderPreview reads all controls back through ValidateOk, and a
    // control not yet filled would overwrite its setting.
    if (m_bAutoPreview)
        RenderPreview();
}

// RenderPreview calls this as well, so values are stored and remembered with each preview, not
// only on OK.
bool CQV_MivoExportImageOptionsDialog4::ValidateOk()
{
    m_Settings.nResolution = QV_ExportResolutionAt(m_comboResolution.GetCurSel());
    m_Settings.bShowRegMarks = m_checkShowRegistrationMarks.GetCheck();
    if (m_Settings.nFlags & QV_IMAGE_EXPORT_SETTINGS::kOfferSelection)
        m_Settings.bSelectionOnly = m_checkSelectionOnly.GetCheck();
    // The colour is read only when it is in use, so choosing transparent keeps the last colour for
    // later.
    if (m_comboBackground.GetCurSel() == 1) {
        m_Settings.bTransparent = true;
    } else {
        m_buttonBackgroundColor.GetColor(&m_Settings.background);
        m_Settings.bTransparent = false;
    }
    m_Settings.bCrop = m_checkCrop.GetCheck();
    // Borders are read only while cropping is on; switched off, they keep their last accepted
    // values. The shadow values below follow the same rule.
    if (m_Settings.bCrop) {
        TakeBox(&m_editBorderX);
        TakeBox(&m_editBorderY);
    }
    m_Settings.bDropShadow = m_checkDropShadow.GetCheck();
    if (m_Settings.bDropShadow) {
        m_Settings.bShadowPerObject = m_checkApplyToLayers.GetCheck();
        TakeBox(&m_editDropShadowX);
        TakeBox(&m_editDropShadowY);
        TakeBox(&m_editDropShadowAlpha);
        TakeBox(&m_editDropShadowBlur);
        m_buttonDropShadowColor.GetColor(&m_Settings.shadowColor);
    }
    RememberCommon(m_Settings);
    RememberPicture(m_Settings);
    return true;
}

// Converts the number to the stored unit, offers it to the setter and writes the setting back into
// the box, whether it was accepted or not. With a factor of 25.4, 12.7 mm is stored as 0.5 inch;
// -3 typed afterwards is refused and the box returns to 12.7. False means that nothing was stored.
bool CQV_MivoExportImageOptionsDialog4::TakeBox(CQV_Control* pControl)
{
    auto* box = dynamic_cast<CQV_ControlEditBox*>(pControl);
    if (!box || m_bShowing)
        return false;
    double v = 0;
    const bool read = box->GetDoubleChecked(&v);
    bool taken = false;
    // Writing the box below would otherwise come back here through its change event.
    m_bShowing = true;
    if (box == &m_editBorderX) {
        // When the text could not be read as a number the setter is skipped, and the old value is
        // shown again.
        taken = read && m_Settings.SetBorderX(v / m_fUnitFactor);
        m_editBorderX.SetDouble(0, 3, false, m_Settings.fBorderX * m_fUnitFactor);
    } else if (box == &m_editBorderY) {
        taken = read && m_Settings.SetBorderY(v / m_fUnitFactor);
        m_editBorderY.SetDouble(0, 3, false, m_Settings.fBorderY * m_fUnitFactor);
    } else if (box == &m_editDropShadowX) {
        taken = read && m_Settings.SetShadowX(v / m_fUnitFactor);
        m_editDropShadowX.SetDouble(0, 3, false, m_Settings.fShadowX * m_fUnitFactor);
    } else if (box == &m_editDropShadowY) {
        taken = read && m_Settings.SetShadowY(v / m_fUnitFactor);
        m_editDropShadowY.SetDouble(0, 3, false, m_Settings.fShadowY * m_fUnitFactor);
    } else if (box == &m_editDropShadowAlpha) {
        // 150 percent becomes 1.5, which the setter refuses.
        taken = read && m_Settings.SetShadowAlpha(v / 100.0);
        m_editDropShadowAlpha.SetDouble(0, 1, false, m_Settings.fShadowAlpha * 100.0);
    } else if (box == &m_editDropShadowBlur) {
        // Blur has no length unit, so the factor is not applied.
        taken = read && m_Settings.SetShadowBlur(v);
        m_editDropShadowBlur.SetDouble(0, 1, false, m_Settings.fShadowBlur);
    }
    m_bShowing = false;
    return taken;
}

int CQV_MivoExportImageOptionsDialog4::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    // Zero reports the event as not handled, which ends the chain started by a box that code is
    // filling.
    if (m_bShowing)
        return 0;
    TakeBox(pControl);
    if (m_bAutoPreview)
        RenderPreview();
    return 1;
}

// A change is handled as the end of editing, as the box asks.
void CQV_MivoExportImageOptionsDialog4::OnEditChange(CQV_ControlEditBox* pBox)
{
    OnEditEnd(nullptr, nullptr, pBox);
}

// The changed control is not read here. RenderPreview does that through ValidateOk; with automatic
// preview off, the value waits for the preview button or OK.
void CQV_MivoExportImageOptionsDialog4::AfterChange()
{
    if (m_bAutoPreview)
        RenderPreview();
}

int CQV_MivoExportImageOptionsDialog4::OnCommand(uint64_t command, int64_t* pResult)
{
    switch (command) {
    // These controls affect no other control, so a new preview is all they need.
    case QV_FourCC("bBgc"):
    case QV_FourCC("bShc"):
    case QV_FourCC("cRgm"):
    case QV_FourCC("cSel"):
    case QV_FourCC("cLay"):
    case QV_FourCC("mDpi"):
        AfterChange();
        return 1;
    case QV_FourCC("bPrv"):
        RenderPreview();
        return 1;
    case QV_FourCC("cCrp"): {
        // The box alone decides what is enabled here; m_Settings.bCrop follows when ValidateOk
        // runs.
        const bool on = m_checkCrop.GetCheck();
        m_editBorderX.Enable(on);
        m_editBorderY.Enable(on);
        AfterChange();
        return 1;
    }
    case QV_FourCC("cShd"):
        EnableShadow(m_checkDropShadow.GetCheck());
        AfterChange();
        return 1;
    case QV_FourCC("mBgt"):
        ShowBackgroundChoice();
        AfterChange();
        return 1;
    case QV_FourCC("cPrv"):
        // Only notes the choice; drawing waits for the next change or the preview button.
        m_bAutoPreview = m_checkAutoPreview.GetCheck();
        return 1;
    default:
        break;
    }
    // OK, Cancel and the design-space box are handled by the base.
    return CQV_MivoExportImageOptionsDialog::OnCommand(command, pResult);
}

// Draws the page with the current control values into a new export object and shows it. It runs
// again whenever a costly painting finishes on the worker, so it has to give a correct picture at
// any time while the window is open.
void CQV_MivoExportImageOptionsDialog4::RenderPreview()
{
    if (!m_pWorkspace)
        return;
    ValidateOk();
    CQV_MivoImageExportOptions options;
    m_Settings.CopyToOptions(&options);
    // Overrides the chosen resolution, so the preview has the same size for every list entry. At
    // 600 DPI it would have about 69 times as many pixels as at 72. This has to follow
    // CopyToOptions, which sets both fields.
    options.fDpiX = options.fDpiY = 72.0;
    options.bPreviewDrawing = true;
    auto preview = std::make_unique<CQV_MivoImageExport>();
    // Made once and kept between previews, because it holds the finished pictures that the next
    // drawing picks up.
    if (!m_pHeavyPaintings)
        m_pHeavyPaintings = std::make_unique<CQV_MivoMatHeavyStrokes>([this](const CQV_Rect<long>&) { RenderPreview(); });
    // Starts a new round before any painting is taken. The slot counter below belongs to this
    // preview's own function and starts at 0 again, so the same painting gets the same number in
    // each round.
    m_pHeavyPaintings->BeginDrawing();
    // The paintings in their order in the drawing: the same one keeps its picture.
    preview->SetPaintTaker([this, slot = uint64_t(0)](cairo_t* cr, bool fill) mutable {
        // Only what is painted straight onto the picture: a group's surface has rows of its own.
        cairo_surface_t* target = cairo_get_target(cr);
        // The tests stand before Take, so a painting inside a group or on another kind of surface
        // uses up no slot number and does not shift those that follow.
        return cairo_get_group_target(cr) == target && cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE &&
               m_pHeavyPaintings->Take(cr, slot++, cairo_image_surface_get_width(target),
                                       cairo_image_surface_get_height(target), fill);
    });
    // A failure leaves the previous preview in place and on show.
    if (!preview->Setup(m_pWorkspace->GetCurrentData(), m_pWorkspace->GetCurrentPage(), options) ||
        !preview->Render())
        return;
    // Kept as a member so that OnNeedImage can show the same picture again without drawing it.
    m_pPreview = std::move(preview);
    m_controlPreview.ShowImage(m_pPreview->GetContext());
}

void CQV_MivoExportImageOptionsDialog4::OnNeedImage(CQV_MivoControlPreview*)
{
    // Before the first successful preview there is nothing to show.
    if (m_pPreview)
        m_controlPreview.ShowImage(m_pPreview->GetContext());
}

void CQV_MivoExportImageOptionsDialog4::CloseWithResult(int64_t code)
{
    if (code == int64_t(QV_FourCC("ok  ")) && m_pWorkspace) {
        CQV_MivoImageExportOptions options;
        // Takes the chosen resolution, not the 72 DPI of the preview.
        m_Settings.CopyToOptions(&options);
        EndDialog(code);
        // Only these picture formats are written. With another format the window still ends with
        // OK, but m_bWritten stays false.
        switch (m_Request.nFormat) {
        case kMivoExportBmp:
        case kMivoExportJpeg:
        case kMivoExportPng:
        case kMivoExportTiff:
        case kMivoExportPicture:
        case kMivoExportEps:
            m_bWritten = m_pWorkspace->WriteExportWith(m_Request.nFormat, m_Request.result.m_Path, options);
            break;
        default:
            break;
        }
        return;
    }
    EndDialog(code);
}
