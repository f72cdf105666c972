// The auto-trace dialog's controls: opening, the settings in and out of the
// controls, the commands and the edit boxes. The pixel work and the jobs are in
// CQV_MivoAutotrace4DialogTrace.cpp.

#include "app/ui/trace/CQV_MivoAutotrace4Dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "app/bridges/CQV_MivoAutotraceWindow.h"
#include "app/bridges/CQV_MivoAutotraceViews.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/trace/CQV_TraceBitmap4.h"
#include "app/trace/CQV_TraceBitmapSettings.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/core/CQV_Color.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_ProcessTemp.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQV_FileDialog.h"
#include "toolkit/ui/CQVNS_MainThread.h"

namespace {

// The array bound of 5 counts the terminating zero, so a literal that is not exactly four
// characters long does not compile.
constexpr uint64_t Tag(const char (&s)[5]) { return QV_FourCC(s); }

// Texts of the dialog.
constexpr unsigned long kTextThreshold = 1146, kTextColors = 1232, kTextOneColor = 1231;
constexpr unsigned long kTextValueLabel = 1033, kTextColorsLabel = 1034;
constexpr unsigned long kTextEditNone = 1131, kTextEditCrop = 1441, kTextEditMask = 1442;
constexpr unsigned long kTextDiscardMask = 1439;
constexpr unsigned long kTextChooseImage = 2172;
constexpr unsigned long kTitleError = 10001;
constexpr unsigned long kTextCornerRange = 3017, kTextDespeckleRange = 3018, kTextColorCountRange = 3030;
constexpr unsigned long kTitleLoad = 3022, kTextLoad = 3023;
constexpr unsigned long kTextResampleTooLarge = 3292;

// The position in this list is the factor: SelectedResamplePercent turns the indexes 0 to 3 into
// 100 to 400. A change of order or number has to be matched there.
constexpr const char* kResampleItems[] = {"x 1.0 (None)", "x 2.0", "x 3.0", "x 4.0"};


// The control's callback is a plain function, so the dialog travels as the context pointer.
// InitControls registers the dialog itself, which is what the cast relies on.
void EditBoxChanged(CQV_ControlEditBox* pBox, void* pContext)
{
    static_cast<CQV_MivoAutotrace4Dialog*>(pContext)->OnEditChanged(pBox);
}

} // namespace

CQV_MivoAutotrace4Dialog::CQV_MivoAutotrace4Dialog(CQV_MivoWorkspaceHost* pWorkspace)
    : m_pSourceImage(&m_SourceImage),
      m_pTraceInput(&m_TraceInput),
      m_pWorkspace(pWorkspace),
      m_Preview(this),
      m_Palette(this)
{
    // With a workspace the dialog edits the workspace's own settings object, so changes are made
    // there directly. Without one it owns a set, and m_pSettings can be used the same way in both
    // cases.
    if (m_pWorkspace) {
        m_pSettings = &m_pWorkspace->GetTraceSettings();
    } else {
        m_pOwnSettings = std::make_unique<CQV_TraceBitmapSettings>();
        m_pSettings = m_pOwnSettings.get();
    }
    m_WorkerParams.m_pDialog = this;
    // The first activation of the window traces a selected picture.
    QV_InstallAutotraceWindow(this, [this] {
        // The liveness test comes first, so IsInModal is not called on a dialog that the toolkit
        // no longer counts as live.
        if (QV_IsLiveDialog(this) && IsInModal())
            OnBecomeKey();
    });
    QV_GetProcessTempFilePath(&m_SvgPath, "trace.svg");
    QV_GetProcessTempFilePath(&m_BmpPath, "trace.bmp");
    QV_GetProcessTempFilePath(&m_SelectionPath, "trace_selection.png");
    CQV_MivoAppSettings& app = Mivo_GetAppSettings();
    m_bContinueSetting = app.m_bTracePromptContinue;
    // A stored size of zero or less leaves the member's initial value in place. EndAutoTrace
    // writes this setting.
    if (app.m_nTraceMps > 0)
        m_nMaskBrushSize = app.m_nTraceMps;
}

CQV_MivoAutotrace4Dialog::~CQV_MivoAutotrace4Dialog()
{
    // The preview owns its traced object; the accumulated result is ours until inserted.
    delete m_pResult;
    m_pResult = nullptr;
    // Deleting a null pointer does nothing, so a run that produced no result needs no test here.
    delete m_pJobResult;
    m_pJobResult = nullptr;
}

// ---- opening

bool CQV_MivoAutotrace4Dialog::AttachControls()
{
    // The tags tie the members to the controls of the window. OnCommand receives the same tags, so
    // one that changes here has to change there too.
    AttachControl(Tag("uPrs"), &m_PreviewScroll);
    AttachControl(Tag("uPrv"), &m_Preview);
    AttachControl(Tag("uPls"), &m_PaletteScroll);
    AttachControl(Tag("uPlv"), &m_Palette);
    // The links are made both ways: the scroll view has to know its content, and the content has
    // to reach its scroll view.
    m_PreviewScroll.SetContent(&m_Preview);
    m_Preview.SetScrollView(&m_PreviewScroll);
    m_PaletteScroll.SetContent(&m_Palette);
    m_Palette.SetScrollView(&m_PaletteScroll);
    const struct {
        uint64_t tag;
        CQV_Control* control;
    } rows[] = {
        {Tag("bAui"), &m_ButtonInput},     {Tag("sAui"), &m_StaticInput},       {Tag("uAui"), &m_InputImage},
        {Tag("sSiz"), &m_StaticSize},      {Tag("mMod"), &m_ComboMode},         {Tag("sAub"), &m_StaticValue},
        {Tag("lAub"), &m_SliderValue},     {Tag("eAub"), &m_EditValue},         {Tag("eAuc"), &m_EditCorner},
        {Tag("eAud"), &m_EditDespeckle},   {Tag("eRdb"), &m_EditDoubleLines},   {Tag("cAlc"), &m_CheckAlpha},
        {Tag("bCol"), &m_ButtonColor},     {Tag("bClp"), &m_PickedSwatch},      {Tag("sRgb"), &m_StaticRgb},
        {Tag("sChc"), &m_StaticChoose},    {Tag("cDsp"), &m_CheckDespeckle},    {Tag("cHpf"), &m_CheckHighPass},
        {Tag("eHpf"), &m_EditHighPass},    {Tag("cLpf"), &m_CheckLowPass},      {Tag("eLpf"), &m_EditLowPass},
        {Tag("mSmp"), &m_ComboResample},   {Tag("lAlp"), &m_SliderImageAlpha},  {Tag("cNod"), &m_CheckShowNodes},
        {Tag("sNod"), &m_StaticNodes},     {Tag("cImg"), &m_CheckImageLayer},   {Tag("cBlk"), &m_CheckRemoveDuplicates},
        {Tag("cAub"), &m_CheckBreakApart}, {Tag("cCon"), &m_CheckContinue},     {Tag("mEdt"), &m_ComboEditMode},
        {Tag("sEsz"), &m_StaticBrushSize}, {Tag("eEsz"), &m_EditBrushSize},     {Tag("mMsk"), &m_ComboBrushKind},
        {Tag("bMsk"), &m_ButtonDiscardMask}, {Tag("sAup"), &m_StaticOutOfDate}, {Tag("bAup"), &m_ButtonPreview},
        {Tag("bZmi"), &m_ButtonZoomIn},    {Tag("bZmo"), &m_ButtonZoomOut},     {Tag("bZmf"), &m_ButtonZoomFit},
        {Tag("bDef"), &m_ButtonRestore},   {Tag("bAus"), &m_ButtonSave},        {Tag("ok  "), &m_ButtonOk},
        {Tag("not!"), &m_ButtonCancel},    {Tag("xOut"), &m_GroupOutput},       {Tag("xSet"), &m_GroupSettings},
    };
    for (const auto& row : rows)
        AttachControl(row.tag, row.control);
    return true;
}

bool CQV_MivoAutotrace4Dialog::InitControls()
{
    // Left from an earlier run, they would only mislead.
    m_SvgPath.DeleteFile();
    m_BmpPath.DeleteFile();
    // Cleared before filling, so a second call would not double the items. SetupModeControls
    // builds this list anew for each mode.
    m_ComboEditMode.ResetContent();
    m_ComboEditMode.AddStringId(kTextEditNone);
    m_ComboEditMode.AddStringId(kTextEditCrop);
    m_ComboEditMode.AddStringId(kTextEditMask);
    m_ComboBrushKind.ResetContent();
    m_ComboBrushKind.AddString("Mask/Foreground");
    m_ComboBrushKind.AddString("Background");
    // The limits here belong to the arrows; typed numbers are checked where they are read, in
    // ApplyValue, OnEditEnd and SaveData. The limits of m_EditValue last only until
    // SetupModeControls sets those of the mode.
    const struct {
        CQV_ControlEditBox* box;
        double min, max;
        bool eachChange;
    } boxes[] = {
        {&m_EditBrushSize, 1, 100, true}, {&m_EditHighPass, 0, 20, true}, {&m_EditLowPass, 0, 20, true},
        {&m_EditValue, 0, 100, true},     {&m_EditCorner, 0, 100, true},  {&m_EditDespeckle, 0, 100, true},
        {&m_EditDoubleLines, 0, 100, true},
    };
    for (const auto& b : boxes) {
        b.box->SetCharFilter(4);
        b.box->SetNotifyDialog(this, 0);
        b.box->AttachArrows(0, 0, b.min, b.max, 1);
        if (b.eachChange)
            b.box->SetCallback(&EditBoxChanged, this);
    }
    m_EditLowPass.Show(false);
    m_SliderImageAlpha.SetRange(0, 100, false);
    m_SliderValue.SetRange(0, 255, false);
    m_StaticChoose.Show(false);
    m_StaticRgb.Show(false);
    m_ComboMode.ResetContent();
    m_ComboMode.AddStringId(kTextThreshold);
    m_ComboMode.AddStringId(kTextColors);
    m_ComboMode.AddStringId(kTextOneColor);
    m_ComboResample.ResetContent();
    for (const char* item : kResampleItems)
        m_ComboResample.AddString(item);
    m_ButtonColor.SetPickerDisabled(true);
    // The thumbnail's margins look like paper, not like part of the picture.
    m_InputImage.SetBackground(CQV_Color(COLOR_PRESET_WHITE));
    m_ButtonZoomIn.SetImage("zoomin.icns", 0);
    m_ButtonZoomOut.SetImage("zoomout.icns", 0);
    m_ButtonZoomFit.SetImage("zoomfit.icns", 0);
    // Nothing reads the break-apart check: shown, it would promise what it does not do.
    m_CheckBreakApart.Show(false);
    return true;
}

// The order matters: the controls are attached before they are filled, and the lists and ranges
// exist before LoadData selects and sets values in them. LoadData comes before the window is first
// active, so a trace it asks for may have to wait for OnBecomeKey.
bool CQV_MivoAutotrace4Dialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    LoadData();
    SetToolTips();
    return true;
}

void CQV_MivoAutotrace4Dialog::SetToolTips()
{
    const struct {
        CQV_Control* control;
        unsigned long textId;
    } rows[] = {
        {&m_ButtonInput, 2148},  {&m_ComboMode, 2149},     {&m_EditValue, 2150},       {&m_EditCorner, 2151},
        {&m_EditDespeckle, 2152}, {&m_CheckBreakApart, 2154}, {&m_CheckImageLayer, 2155}, {&m_CheckShowNodes, 2156},
        {&m_ButtonZoomIn, 2225}, {&m_ButtonZoomOut, 2226}, {&m_ButtonZoomFit, 2227},   {&m_EditDoubleLines, 2228},
        {&m_ButtonPreview, 2229}, {&m_SliderImageAlpha, 2230},
    };
    for (const auto& row : rows) {
        CQV_String text;
        text.LoadString(row.textId);
        QV_SetControlToolTip(row.control, text.GetString());
    }
}

// Does its work once; later activations return at the flag. The flag also lets OnSize start
// reacting to changes of size.
void CQV_MivoAutotrace4Dialog::OnBecomeKey()
{
    if (m_bBecameKey)
        return;
    m_bBecameKey = true;
    // Only now has the preview its size on the screen.
    m_Preview.ResetView();
    m_Preview.Zoom(2, true, 0.1);
    // OnImageLoaded leaves this mark when a picture arrives in a mode other than colours. It is
    // cleared before the start, so one load leads to one trace.
    if (m_bTracePending) {
        m_bTracePending = false;
        StartPreviewTrace();
    }
}

// Brings the settings into the controls and then looks for a selected picture. Not everything is
// carried over from the last run: resampling goes back to 100 percent and the high-pass filter is
// switched off, in the settings as well as in the controls.
bool CQV_MivoAutotrace4Dialog::LoadData()
{
    CQV_TraceBitmapSettings& s = *m_pSettings;
    m_StaticNodes.Show(true);
    m_StaticSize.Show(true);
    m_StaticInput.SetTextId(kTextChooseImage);
    m_CheckShowNodes.SetCheck(s.bShowNodes);
    m_CheckContinue.SetCheck(m_bContinueSetting);
    // The threshold is kept as a fraction and shown on a scale to 255. The cast cuts the rest off:
    // 0.5 gives 127.5 and so 127.
    m_nSnapshotThreshold = static_cast<int64_t>(s.fThreshold * 255.0);
    m_nSnapshotColors = s.nColors;
    s.nResamplePercent = 100;
    m_ComboResample.SetCurSel(0);
    m_EditBrushSize.SetInt(m_nMaskBrushSize, false);
    m_EditHighPass.SetInt(s.nHighPassRadius, false);
    m_EditLowPass.SetInt(s.nLowPassRadius, false);
    s.bHighPass = false;
    m_CheckHighPass.SetCheck(false);
    m_CheckLowPass.SetCheck(s.bLowPass);
    m_CheckDespeckle.SetCheck(s.bDespeckle);
    m_SliderImageAlpha.SetPos(static_cast<long>(s.nImageAlpha), false);
    m_Preview.SetImageAlpha(static_cast<double>(s.nImageAlpha) / 100.0);
    m_EditCorner.SetInt(s.GetCornerPercent(), false);
    // The box runs opposite to the setting: a speckle size of 30 is shown as 70, and SaveData
    // turns 70 back into 30.
    m_EditDespeckle.SetInt(100 - s.GetSpeckleSize(), false);
    m_EditDoubleLines.SetInt(s.nDoubleLineTolerance, false);
    m_CheckImageLayer.SetCheck(s.bAddImageLayer);
    m_CheckRemoveDuplicates.SetCheck(s.bRemoveDuplicates);
    m_CheckAlpha.SetCheck(s.bUseAlpha);
    m_ComboMode.SetCurSel(s.nMode);
    m_ComboBrushKind.SetCurSel(m_nMaskBrushKind);
    m_ButtonColor.SetColor(CQV_Color(static_cast<uint32_t>(s.nTargetColor & 0xFFFFFF)), true);
    SetupModeControls(s.nMode);
    // This copy is what RestoreSettings goes back to. It is taken after the resets above and
    // before a picture is loaded, because loading changes the target colour and can switch alpha
    // off.
    if (m_pWorkspace)
        m_pWorkspace->GetTraceSnapshot() = s;
    // The controls stay off until OnImageLoaded has a picture, which the next call may already
    // bring about.
    EnableControls(false);
    GrabSelectedImage();
    return true;
}

// Reads the controls into the settings before a trace or a save. Each value is stored as soon as
// it passes, so a refusal further down leaves the earlier ones stored. A bad colour count, corner
// or despeckle value stops with a message; a bad radius or double-line tolerance just keeps the
// stored number.
bool CQV_MivoAutotrace4Dialog::SaveData()
{
    CQV_TraceBitmapSettings& s = *m_pSettings;
    s.nMode = static_cast<int>(std::clamp<int64_t>(m_ComboMode.GetCurSel(), 0, 2));
    // Only the colour count is read from the value box here. Threshold and colour tolerance are
    // stored by ApplyValue while they are edited.
    if (s.nMode == kModeColors) {
        int64_t v = 0;
        if (!m_EditValue.GetIntChecked(&v) || v < 2 || v > 255) {
            Mivo_MessageBoxId(this, kTitleError, kTextColorCountRange);
            return false;
        }
        s.nColors = v;
        m_nSnapshotColors = v;
    }
    s.nResamplePercent = SelectedResamplePercent();
    int64_t v = 0;
    // The cast makes one comparison cover both ends: -1 becomes a huge unsigned number and fails
    // the test just as 31 does.
    if (m_EditHighPass.GetIntChecked(&v) && static_cast<uint64_t>(v) <= 30)
        s.nHighPassRadius = v;
    if (m_EditLowPass.GetIntChecked(&v) && static_cast<uint64_t>(v) <= 30)
        s.nLowPassRadius = v;
    s.bHighPass = m_CheckHighPass.GetCheck();
    s.bLowPass = m_CheckLowPass.GetCheck();
    if (!m_EditCorner.GetIntChecked(&v) || static_cast<uint64_t>(v) > 100) {
        Mivo_MessageBoxId(this, kTitleError, kTextCornerRange);
        return false;
    }
    s.SetCornerPercent(static_cast<uint64_t>(v));
    if (!m_EditDespeckle.GetIntChecked(&v) || v < 0 || v > 100) {
        Mivo_MessageBoxId(this, kTitleError, kTextDespeckleRange);
        return false;
    }
    // The range check has to come before this subtraction: 101 would give -1, which wraps to a
    // huge size in the unsigned cast.
    s.SetSpeckleSize(static_cast<uint64_t>(100 - v));
    if (m_EditDoubleLines.GetIntChecked(&v) && v >= 0 && v <= 100)
        s.nDoubleLineTolerance = v;
    s.bAddImageLayer = m_CheckImageLayer.GetCheck();
    s.bRemoveDuplicates = m_CheckRemoveDuplicates.GetCheck();
    return true;
}

// ---- the source

void CQV_MivoAutotrace4Dialog::GrabSelectedImage()
{
    // Without a workspace or a page nothing is loaded, and the controls stay disabled as LoadData
    // left them.
    CQV_MivoPage* page = m_pWorkspace ? m_pWorkspace->GetCurrentPage() : nullptr;
    if (!page)
        return;
    // An imported picture comes in its own layer, which is what the import selects.
    std::function<CQV_MivoObject*(CQV_MivoObject*)> firstImage = [&](CQV_MivoObject* object) -> CQV_MivoObject* {
        // The search goes depth first through the children in their order. In a layer that holds a
        // group with a picture and then a second picture, the one inside the group is found.
        if (!object || object->m_Type == kMivoTypeImage)
            return object;
        for (CQV_MivoObject* child : object->m_Children)
            if (CQV_MivoObject* found = firstImage(child))
                return found;
        return nullptr;
    };
    CQV_MivoObject* image = nullptr;
    // The loop ends at the first selected object that is a picture or contains one; the rest of
    // the selection is not looked at.
    for (int64_t i = 0; i < page->m_Selection.GetCount() && !image; ++i)
        image = firstImage(page->m_Selection.GetAt(i));
    if (!image)
        return;
    auto* picture = static_cast<CQV_MivoObjectImage*>(image);
    double x = 0, y = 0, w = 0, h = 0;
    image->GetPosition(&x, &y);
    image->GetSize(&w, &h);
    // A resolution of zero or less counts as 72. A width of 2.5 at 300 dots gives 750 pixels, and
    // at the fallback 180.
    const double dpiX = picture->m_DpiX > 0 ? double(picture->m_DpiX) : 72.0;
    const double dpiY = picture->m_DpiY > 0 ? double(picture->m_DpiY) : 72.0;
    // At least one pixel each way, so a very thin object still has a picture to render.
    const long pw = std::max(1L, std::lround(w * dpiX)), ph = std::max(1L, std::lround(h * dpiY));
    // The size is tested first and the condition stops there, so an object that is too large is
    // not rendered at all. The product is formed in 64 bits.
    if (int64_t(pw) * ph > CQV_TraceBitmap4::kMaxTracePixels || !RenderObjectPicture(image, pw, ph, dpiX, dpiY, x, y)) {
        // Both refusals are passed on as a failed load, so OnImageLoaded shows the message and
        // returns before it touches the preview or the settings.
        m_bLoadFailed = true;
        OnImageLoaded();
        return;
    }
    LoadImage(m_SelectionPath, true);
    // The picture was drawn at the object's own resolution; its file says nothing of it.
    m_fDpiX = m_fDpiY = 72.0;
    m_fDpiScaleX = m_fDpiScaleY = 1.0;
    OnImageLoaded();
    m_nSourceKind = kSourceSelection;
    if (!m_bLoadFailed) {
        // The object is remembered only after a successful load. Loading a picture from a file
        // later sets this back to null.
        m_pSourceObject = image;
        OnModeChanged();
    }
}

// Takes over the picture that was just loaded: clears what belonged to the one before, sets target
// colour, labels and crop, and enables the controls. Colour mode runs the filters at once. The
// other modes only mark a trace as pending, for OnBecomeKey or the bAui command to start.
void CQV_MivoAutotrace4Dialog::OnImageLoaded()
{
    CQV_TraceBitmapSettings& s = *m_pSettings;
    if (m_bLoadFailed) {
        Mivo_MessageBoxId(this, kTitleLoad, kTextLoad);
        return;
    }
    if (!m_SourceImage.HasAlpha()) {
        // Without an alpha channel there is nothing to use, so the setting and its check go off
        // together.
        s.bUseAlpha = false;
        m_CheckAlpha.SetCheck(false);
    }
    s.EnableAllColors();
    m_Preview.SetTracedObject(nullptr, false);
    // An empty picture has no centre pixel to read and nothing to trace, so the controls go off
    // before either is tried.
    if (m_SourceImage.GetWidth() == 0 || m_SourceImage.GetHeight() == 0) {
        EnableControls(false);
        return;
    }
    m_bFiltersDirty = true;
    uint32_t centre = 0;
    // The first target colour is the one in the middle: for 640 x 480 the pixel at 320, 240. The
    // variable starts as black in case no pixel is delivered.
    m_SourceImage.GetPixel(long(m_SourceImage.GetWidth() / 2), long(m_SourceImage.GetHeight() / 2), &centre);
    // The mask drops the top byte and keeps the three colour bytes, the same form that
    // SetPickedColor stores.
    s.nTargetColor = centre & 0xFFFFFF;
    m_ButtonColor.SetColor(CQV_Color(static_cast<uint32_t>(s.nTargetColor)), true);
    m_Preview.SetSourceImage(&m_SourceImage);
    ShowInputImage();
    if (m_nSourceKind == kSourceSelection)
        m_StaticInput.SetText("(selection)", false);
    else
        m_StaticInput.SetText(SourceFileName(true).GetString(), false);
    m_StaticSize.SetTextFormat(false, "(%lld x %lld)", static_cast<long long>(m_nWorkingWidth),
                               static_cast<long long>(m_nWorkingHeight));
    // The crop starts as the whole picture; a rectangle from an earlier picture could lie outside
    // this one.
    m_rcCrop = CQV_Rect<long>(0, 0, long(m_nWorkingWidth), long(m_nWorkingHeight));
    EnableControls(true);
    m_InputImage.Redraw();
    SetupModeControls(s.nMode);
    m_Preview.Zoom(2, true, 0.1);
    if (s.nMode == kModeColors)
        RunFilters(true);
    else
        m_bTracePending = true;
}

void CQV_MivoAutotrace4Dialog::ShowInputImage()
{
    m_InputImage.SetImage(m_SourceImage, 0);
}

// ---- controls

void CQV_MivoAutotrace4Dialog::EnableControls(bool on)
{
    // The buttons for choosing a picture and for cancelling are not in this list, so both still
    // work while there is no picture.
    CQV_Control* controls[] = {
        &m_ButtonPreview,  &m_ButtonSave,     &m_ComboMode,      &m_CheckAlpha,       &m_EditValue,
        &m_EditCorner,     &m_EditDespeckle,  &m_EditDoubleLines, &m_ComboResample,   &m_CheckHighPass,
        &m_CheckLowPass,   &m_CheckBreakApart, &m_CheckImageLayer, &m_CheckRemoveDuplicates, &m_ButtonZoomIn,
        &m_ButtonZoomOut,  &m_ButtonZoomFit,  &m_CheckDespeckle, &m_ComboEditMode,    &m_EditBrushSize,
        &m_ComboBrushKind, &m_ButtonDiscardMask, &m_CheckShowNodes, &m_SliderImageAlpha, &m_ButtonOk,
    };
    for (CQV_Control* control : controls)
        control->Enable(on);
    // The value slider and the colour button have nothing to act on without a picture either.
    m_SliderValue.Enable(on);
    m_ButtonColor.Enable(on);
    // A radius can be edited only while its filter is checked. OnFilterCheck keeps the same rule
    // when the check changes.
    m_EditHighPass.Enable(on && m_CheckHighPass.GetCheck());
    m_EditLowPass.Enable(on && m_CheckLowPass.GetCheck());
}

// One box and one slider serve three settings, and this gives the number they show for a mode. It
// reads the settings and not the controls, which is what lets ShowAcceptedValue replace a refused
// entry.
int64_t CQV_MivoAutotrace4Dialog::ValueForMode(int mode) const
{
    const CQV_TraceBitmapSettings& s = *m_pSettings;
    switch (mode) {
    case kModeColors: return s.nColors;
    case kModeOneColor: return static_cast<int64_t>(s.fColorTolerance);
    default: return static_cast<int64_t>(s.fThreshold * 255.0);
    }
}

// Rearranges the dialog for a mode: value, label, arrow limits, edit list and the controls that
// only some modes show. The mode itself is not stored here. Edit mode goes back to the first item,
// so a mask tool does not carry over into a mode that has no mask.
void CQV_MivoAutotrace4Dialog::SetupModeControls(int mode)
{
    const int64_t value = ValueForMode(mode);
    SetValueSlider(value);
    m_EditValue.SetInt(value, false);
    m_StaticValue.SetTextId(mode == kModeColors ? kTextColorsLabel : kTextValueLabel);
    // The arrow limits follow the meaning of the number: 2 to 255 colours, a tolerance from 0 to
    // 100, or a threshold from 0 to 255.
    if (mode == kModeColors)
        m_EditValue.AttachArrows(0, 0, 2, 255, 1);
    else if (mode == kModeOneColor)
        m_EditValue.AttachArrows(0, 0, 0, 100, 1);
    else
        m_EditValue.AttachArrows(0, 0, 0, 255, 1);
    m_ButtonDiscardMask.Show(mode != kModeColors);
    if (mode != kModeColors)
        m_ButtonDiscardMask.SetTextId(kTextDiscardMask);
    m_ComboEditMode.ResetContent();
    m_ComboEditMode.AddStringId(kTextEditNone);
    m_ComboEditMode.AddStringId(kTextEditCrop);
    // The mask has to stay the last item. OnEditModeChanged knows it by its index 2, and colour
    // mode can leave it out without moving the others.
    if (mode != kModeColors)
        m_ComboEditMode.AddStringId(kTextEditMask);
    m_CheckAlpha.Show(mode == kModeThreshold);
    m_ButtonColor.Show(mode == kModeOneColor);
    if (mode == kModeOneColor) {
        m_StaticChoose.Show(false);
        m_StaticRgb.Show(false);
    }
    m_Palette.Show(mode == kModeColors);
    m_PaletteScroll.Show(mode == kModeColors);
    m_PickedSwatch.Show(false);
    m_ComboEditMode.SetCurSel(0);
    // Applied as a change, whatever the edit mode was.
    m_nEditMode = -1;
    OnEditModeChanged();
}

void CQV_MivoAutotrace4Dialog::OnModeChanged()
{
    const int mode = static_cast<int>(std::clamp<int64_t>(m_ComboMode.GetCurSel(), 0, 2));
    CQV_TraceBitmapSettings& s = *m_pSettings;
    // Choosing the current mode again must not reset the edit mode or start the work anew.
    if (mode == s.nMode)
        return;
    m_bFiltersDirty = true;
    s.nMode = mode;
    SetupModeControls(mode);
    if (mode == kModeColors)
        RunFilters(true);
    else
        StartPreviewTrace();
}

// Stores the number of the value box in the setting that the mode uses, then moves the slider and
// runs the filters. False means that the box held no number, in which case nothing else happens,
// or a threshold outside 0 to 255. OnEditEnd answers false by showing the stored value again.
bool CQV_MivoAutotrace4Dialog::ApplyValue()
{
    CQV_TraceBitmapSettings& s = *m_pSettings;
    int64_t v = 0;
    if (!m_EditValue.GetIntChecked(&v))
        return false;
    bool changed = false, accepted = true;
    switch (s.nMode) {
    case kModeColors: {
        // The quantiser gets a count it can make while the user types; OK refuses
        // a count outside the range in words.
        const int64_t count = std::clamp<int64_t>(v, 2, 255);
        // A typed 1 is stored as 2 and a typed 300 as 255, and both still count as accepted. The
        // box keeps what was typed, and SaveData reads it again and refuses it.
        changed = count != s.nColors;
        s.nColors = count;
        break;
    }
    case kModeOneColor:
        changed = double(v) != s.fColorTolerance;
        s.fColorTolerance = double(v);
        break;
    default:
        if (v >= 0 && v <= 255) {
            const double t = double(v) / 255.0;
            // The exact comparison works because the same number always gives the same fraction:
            // typing 128 over 128 changes nothing.
            changed = t != s.fThreshold;
            s.fThreshold = t;
        } else {
            accepted = false;
        }
        break;
    }
    // The mark is only raised here and not cleared, so a change made by another control that is
    // still waiting is not lost.
    if (changed)
        m_bFiltersDirty = true;
    SetValueSlider(v);
    RunFilters(true);
    return accepted;
}

// Sets box and slider together, because ApplyValue has already moved the slider to the number it
// refused.
void CQV_MivoAutotrace4Dialog::ShowAcceptedValue()
{
    const int64_t value = ValueForMode(m_pSettings->nMode);
    m_EditValue.SetInt(value, false);
    SetValueSlider(value);
}

void CQV_MivoAutotrace4Dialog::SetValueSlider(int64_t value)
{
    // Setting the position comes back through OnCommand as lAub, which is ignored while this flag
    // is up. Otherwise ApplyValue would move the slider and the slider would call ApplyValue
    // again.
    m_bSettingSlider = true;
    m_SliderValue.SetPos(static_cast<long>(value), true);
    m_bSettingSlider = false;
}

void CQV_MivoAutotrace4Dialog::OnEditModeChanged()
{
    const int64_t selection = m_ComboEditMode.GetCurSel();
    if (selection == m_nEditMode)
        return;
    // A list without a selection reports a negative index, which counts as the first item.
    m_nEditMode = static_cast<int>(std::max<int64_t>(0, selection));
    const bool mask = m_nEditMode == 2;
    m_StaticBrushSize.Show(mask);
    m_EditBrushSize.Show(mask);
    m_ComboBrushKind.Show(mask);
    if (mask) {
        m_Preview.SetTool(CQV_MivoControlAutotrace4Preview::kToolMask);
        RefreshPreview();
    } else {
        m_Preview.SetTool(CQV_MivoControlAutotrace4Preview::kToolNone);
    }
    m_Preview.Refresh(0);
}

// Switches the preview to picking and puts the swatch and the RGB text in place of the value
// controls. SetPickedColor ends this state: its hover calls only update the display, and the final
// call stores the colour and brings the value controls back.
void CQV_MivoAutotrace4Dialog::StartColorPick()
{
    m_Preview.SetSourceImage(&m_SourceImage);
    m_Preview.Refresh(0);
    m_Preview.SetTool(CQV_MivoControlAutotrace4Preview::kToolPick);
    m_StaticChoose.Show(true);
    // Passed as a hover colour, so the swatch starts with the present target and nothing is stored
    // yet.
    SetPickedColor(static_cast<uint32_t>(m_pSettings->nTargetColor), true);
    // Another picture cannot be chosen while a colour is being picked from this one.
    m_ButtonInput.Enable(false);
    m_SliderValue.Enable(false);
    m_EditValue.Enable(false);
    m_PickedSwatch.Show(true);
    m_StaticRgb.Show(true);
    m_StaticValue.Show(false);
    m_SliderValue.Show(false);
    m_EditValue.Show(false);
}

void CQV_MivoAutotrace4Dialog::SetPickedColor(uint32_t colour, bool hover)
{
    m_nPickedColor = colour;
    m_bPickedHover = hover;
    if (hover) {
        // Red is in the lowest byte: 0x336699 reads as R 153, G 102, B 51.
        m_StaticRgb.SetTextFormat(false, "R: %d; G: %d; B: %d", int(colour & 0xFF), int((colour >> 8) & 0xFF),
                                  int((colour >> 16) & 0xFF));
        m_PickedSwatch.SetPixels(CQV_Color(colour & 0xFFFFFF));
        m_PickedSwatch.Redraw();
        return;
    }
    // From here on the colour is final: it reaches the settings and the colour button, and the
    // filters have to run again with it.
    m_bFiltersDirty = true;
    m_pSettings->nTargetColor = colour & 0xFFFFFF;
    m_ButtonColor.SetColor(CQV_Color(colour & 0xFFFFFF), true);
    m_ButtonColor.Redraw();
    m_StaticChoose.Show(false);
    m_Preview.SetTool(CQV_MivoControlAutotrace4Preview::kToolNone);
    RunFilters(true);
    ShowValueControls(true);
}

// With true this undoes the swap made by StartColorPick. The swatch and the RGB text get the
// opposite state, since the two groups take turns.
void CQV_MivoAutotrace4Dialog::ShowValueControls(bool show)
{
    m_ButtonInput.Enable(show);
    m_SliderValue.Enable(show);
    m_EditValue.Enable(show);
    m_StaticValue.Show(show);
    m_SliderValue.Show(show);
    m_EditValue.Show(show);
    m_PickedSwatch.Show(!show);
    m_StaticRgb.Show(!show);
}

int64_t CQV_MivoAutotrace4Dialog::SelectedResamplePercent()
{
    // Index 2 gives 300. A list without a selection is clamped to the first item and gives 100.
    return 100 * (1 + std::clamp<int64_t>(m_ComboResample.GetCurSel(), 0, 3));
}

// Checks the new factor against the pixel limit, then records the factor and the crop and leaves
// the rest to RunFilters. The picture is not rescaled in this method itself.
void CQV_MivoAutotrace4Dialog::OnResampleChanged()
{
    CQV_TraceBitmapSettings& s = *m_pSettings;
    const int64_t factor = SelectedResamplePercent();
    if (factor == s.nResamplePercent)
        return;
    // The sizes of the picture file, which the resampling starts from.
    const int64_t f = ResampleFactor();
    // Takes the present factor out of the working size: 1200 pixels at 200 percent were 600 in the
    // file. The lower limit of 1 keeps the division defined.
    const int64_t fileW = m_nWorkingWidth * 100 / std::max<int64_t>(1, f);
    const int64_t fileH = m_nWorkingHeight * 100 / std::max<int64_t>(1, f);
    // A file of 600 x 400 at 300 percent would become 1800 x 1200, so 2160000 pixels are compared
    // with the limit.
    if ((fileW * factor / 100) * (fileH * factor / 100) > CQV_TraceBitmap4::kMaxTracePixels) {
        // Refused before anything is allocated; the list goes back to the factor in use.
        Mivo_MessageBoxId(this, kTitleError, kTextResampleTooLarge);
        // The reverse of SelectedResamplePercent: 200 percent is index 1.
        m_ComboResample.SetCurSel(s.nResamplePercent / 100 - 1);
        return;
    }
    const double w = double(std::max<int64_t>(1, m_nWorkingWidth));
    const double h = double(std::max<int64_t>(1, m_nWorkingHeight));
    // The crop is kept as fractions because its pixel numbers hold for the old size only. A left
    // edge at 300 of 1200 is 0.25 and stays so when the width becomes 2400.
    m_CropFractions[0] = double(m_rcCrop.left) / w;
    m_CropFractions[1] = double(m_rcCrop.top) / h;
    m_CropFractions[2] = double(m_rcCrop.right) / w;
    m_CropFractions[3] = double(m_rcCrop.bottom) / h;
    s.nResamplePercent = factor;
    m_bResamplePending = true;
    m_bFiltersDirty = true;
    RunFilters(true);
}

// Puts the snapshot's numbers back into the boxes, choosing the value by the mode that is selected
// now and not by the one in the snapshot. Without a workspace LoadData has taken no snapshot, so
// there is nothing to go back to.
void CQV_MivoAutotrace4Dialog::RestoreSettings()
{
    if (!m_pWorkspace)
        return;
    const CQV_TraceBitmapSettings& snap = m_pWorkspace->GetTraceSnapshot();
    const int mode = static_cast<int>(std::clamp<int64_t>(m_ComboMode.GetCurSel(), 0, 2));
    int64_t value = 0;
    if (mode == kModeColors)
        value = snap.nColors;
    else if (mode == kModeOneColor)
        value = static_cast<int64_t>(snap.fColorTolerance);
    else
        value = std::clamp<int64_t>(std::llround(snap.fThreshold * 255.0), 0, 255);
    m_EditValue.SetInt(value, false);
    m_StaticValue.SetTextId(mode == kModeColors ? kTextColorsLabel : kTextValueLabel);
    m_EditCorner.SetInt(snap.GetCornerPercent(), false);
    m_EditDespeckle.SetInt(100 - snap.GetSpeckleSize(), false);
}

// The old trace is also taken out of the preview, so it cannot pass for the result of the new
// numbers.
void CQV_MivoAutotrace4Dialog::ShowOutOfDate()
{
    m_StaticOutOfDate.Show(true);
    m_Preview.SetTracedObject(nullptr, true);
}

// ---- commands

int CQV_MivoAutotrace4Dialog::OnCommand(uint64_t command, int64_t* pResult)
{
    CQV_TraceBitmapSettings& s = *m_pSettings;
    // The tags are those of AttachControls. A handled command returns 1, and a tag without a case
    // goes to the base class.
    switch (command) {
    case QV_FourCC("bAui"): {
        CQV_FileDialogSettings settings;
        settings.m_Flags |= QV_FILEDIALOG_SET_TITLE | QV_FILEDIALOG_SHOW_FORMATS;
        settings.m_Title.LoadString(kTextChooseImage);
        static const char* const patterns[] = {"*.bmp", "*.gif", "*.jpg", "*.png"};
        settings.m_Filters.AddFilter("All Images", 4, patterns, kQV_FilterAppend);
        // A cancelled panel ends here and leaves the present picture and its trace as they are.
        CQV_Path chosen;
        if (!RunFilePanel(false, settings, &chosen))
            return 1;
        LoadImage(chosen, false);
        OnImageLoaded();
        if (!m_bLoadFailed) {
            // A picture from a file belongs to no object of the page.
            m_pSourceObject = nullptr;
            // OnBecomeKey does its work only once, so a picture chosen after that has its pending
            // trace started here. In colour mode nothing is pending, because OnImageLoaded has
            // already run the filters.
            if (m_bTracePending) {
                m_bTracePending = false;
                StartPreviewTrace();
            }
        }
        return 1;
    }
    case QV_FourCC("bAup"):
        // SaveData returns false only after it has shown its message, so this command and the next
        // two simply stop.
        if (SaveData())
            StartPreviewTrace();
        return 1;
    case QV_FourCC("bAus"):
        if (SaveData())
            SaveSvg();
        return 1;
    case QV_FourCC("ok  "):
        if (SaveData())
            StartFinalTrace();
        return 1;
    // Cancelling checks no values, but it still goes through EndAutoTrace and so keeps the
    // continue check and the brush size.
    case QV_FourCC("not!"): EndAutoTrace(int64_t(QV_FourCC("not!"))); return 1;
    case QV_FourCC("bCol"): StartColorPick(); return 1;
    case QV_FourCC("bDef"): RestoreSettings(); return 1;
    case QV_FourCC("bMsk"):
        m_bFiltersDirty = true;
        RunFilters(true);
        return 1;
    case QV_FourCC("bZmi"): m_Preview.Zoom(3, true, 0.1); return 1;
    case QV_FourCC("bZmo"): m_Preview.Zoom(4, true, 0.1); return 1;
    case QV_FourCC("bZmf"): m_Preview.Zoom(2, true, 0.1); return 1;
    case QV_FourCC("cAlc"): OnFilterCheck(s.bUseAlpha, m_CheckAlpha, nullptr); return 1;
    case QV_FourCC("cDsp"): OnFilterCheck(s.bDespeckle, m_CheckDespeckle, nullptr); return 1;
    case QV_FourCC("cHpf"): OnFilterCheck(s.bHighPass, m_CheckHighPass, &m_EditHighPass); return 1;
    case QV_FourCC("cLpf"): OnFilterCheck(s.bLowPass, m_CheckLowPass, &m_EditLowPass); return 1;
    case QV_FourCC("cNod"):
        s.bShowNodes = m_CheckShowNodes.GetCheck();
        m_Preview.Refresh(0);
        return 1;
    case QV_FourCC("lAlp"):
        // The slider runs from 0 to 100 and the preview takes a fraction: 35 becomes 0.35.
        m_Preview.SetImageAlpha(double(m_SliderImageAlpha.GetPos()) / 100.0);
        s.nImageAlpha = m_SliderImageAlpha.GetPos();
        m_Preview.Refresh(0);
        return 1;
    case QV_FourCC("lAub"):
        // Only the user's moves: the slider set from the box reports its move too.
        if (m_bSettingSlider)
            return 1;
        // The slider's number goes through the box, so ApplyValue handles a drag and a typed
        // number in the same way.
        m_EditValue.SetInt(m_SliderValue.GetPos(), false);
        ApplyValue();
        return 1;
    case QV_FourCC("mMod"): OnModeChanged(); return 1;
    case QV_FourCC("mEdt"): OnEditModeChanged(); return 1;
    case QV_FourCC("mMsk"): m_nMaskBrushKind = static_cast<int>(std::max<int64_t>(0, m_ComboBrushKind.GetCurSel())); return 1;
    case QV_FourCC("mSmp"): OnResampleChanged(); return 1;
    default: return CQV_Dialog::OnCommand(command, pResult);
    }
}

int CQV_MivoAutotrace4Dialog::OnSize(int64_t width, int64_t height)
{
    CQV_Dialog::OnSize(width, height);
    // Before the window is first in front its layout is not settled.
    if (!m_bBecameKey)
        return 0;
    m_PreviewScroll.OnSizeChanged();
    m_Preview.Refresh(4);
    // The same call as for the bZmf command, repeated for the new size.
    m_Preview.Zoom(2, true, 0.1);
    // The palette is shown in colour mode only, so it needs no new layout in the others.
    if (m_pSettings->nMode == kModeColors)
        m_Palette.OnResize();
    return 0;
}

// Receives the changes of the boxes that InitControls gave a callback. Radii, brush size and
// double-line tolerance go straight to OnEditEnd, as if the editing had ended with each change.
void CQV_MivoAutotrace4Dialog::OnEditChanged(CQV_ControlEditBox* pBox)
{
    // The corner and despeckle values are checked when editing ends; while the
    // user types, the preview only says it is out of date.
    if (pBox == &m_EditCorner || pBox == &m_EditDespeckle)
        ShowOutOfDate();
    else if (pBox == &m_EditValue)
        ApplyValue(); // a half-typed number is put right when the editing ends
    else
        OnEditEnd(nullptr, nullptr, pBox);
}

// Handles a finished number by the box it came from and returns 1, or 0 for a control it does not
// know. The first two arguments are not used, which is why OnEditChanged can pass null for them.
int CQV_MivoAutotrace4Dialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    CQV_TraceBitmapSettings& s = *m_pSettings;
    int64_t v = 0;
    if (pControl == &m_EditValue) {
        // A number the setting refused does not stay in the box as if it counted.
        if (!ApplyValue())
            ShowAcceptedValue();
    } else if (pControl == &m_EditCorner) {
        ShowOutOfDate();
        if (m_EditCorner.GetIntChecked(&v)) {
            // A number outside the range leaves the setting as it was. It stays in the box, and
            // SaveData refuses it again if it is not corrected.
            if (static_cast<uint64_t>(v) > 100)
                Mivo_MessageBoxId(this, kTitleError, kTextCornerRange);
            else
                s.SetCornerPercent(static_cast<uint64_t>(v));
        }
    } else if (pControl == &m_EditDespeckle) {
        ShowOutOfDate();
        if (m_EditDespeckle.GetIntChecked(&v)) {
            if (v < 0 || v > 100)
                Mivo_MessageBoxId(this, kTitleError, kTextDespeckleRange);
            else
                s.SetSpeckleSize(static_cast<uint64_t>(100 - v));
        }
    } else if (pControl == &m_EditDoubleLines) {
        // The tolerance itself is stored by SaveData; here the preview is only marked.
        ShowOutOfDate();
    } else if (pControl == &m_EditHighPass) {
        if (m_EditHighPass.GetIntChecked(&v) && v >= 0 && v <= 30) {
            // Stored before the filters run, so the run finds the new radius in the settings. Text
            // that is not a number, or one out of range, starts no run.
            s.nHighPassRadius = v;
            m_bFiltersDirty = true;
            RunFilters(true);
        }
    } else if (pControl == &m_EditLowPass) {
        if (m_EditLowPass.GetIntChecked(&v) && v >= 0 && v <= 30) {
            s.nLowPassRadius = v;
            m_bFiltersDirty = true;
            RunFilters(true);
        }
    } else if (pControl == &m_EditBrushSize) {
        // Zero, negative numbers and unreadable text keep the last size, so a brush always covers
        // something.
        if (m_EditBrushSize.GetIntChecked(&v) && v > 0)
            m_nMaskBrushSize = v;
    } else {
        return 0;
    }
    return 1;
}

// The setting comes in by reference, so one method serves four checks. The box is null for a check
// that has no number beside it.
void CQV_MivoAutotrace4Dialog::OnFilterCheck(bool& setting, CQV_ControlCheckBox& box, CQV_ControlEditBox* pValueBox)
{
    setting = box.GetCheck();
    if (pValueBox)
        pValueBox->Enable(setting);
    m_bFiltersDirty = true;
    RunFilters(false);
}

// Runs the open or the save panel. The path is written only for a valid choice that is not empty,
// so on false the caller's path is unchanged.
bool CQV_MivoAutotrace4Dialog::RunFilePanel(bool save, CQV_FileDialogSettings& settings, CQV_Path* pPath)
{
    settings.m_Filters.AddAllFiles();
    // Pictures come from where the last import or picture came from; traces go where
    // the last export went. Both are kept across runs.
    CQV_MivoAppSettings& app = Mivo_GetAppSettings();
    // A reference into the application's settings: what is assigned to it below is the remembered
    // folder itself.
    CQV_Path& last = save ? app.m_LastExportFolder : app.m_LastImportFolder;
    // Covers the first use, when no folder is remembered, and a folder that has since gone. The
    // documents folder is then remembered even if the panel is cancelled.
    if (last.GetPathString().empty() || !last.IsDirectory())
        QV_GetDocumentsFolderPath(&last);
    settings.m_Folder = last;
    CQV_FileDialogResult result;
    if (save) {
        CQV_FileDialogSave panel;
        panel.DoModal(&settings, &result);
    } else {
        CQV_FileDialogOpen panel;
        panel.DoModal(&settings, &result);
    }
    if (!result.m_bValid || result.m_Path.GetPathString().empty())
        return false;
    *pPath = result.m_Path;
    CQV_Path folder;
    // For a choice of /a/b/c.svg the next panel opens in /a/b. A path that gives no parent folder
    // leaves the remembered one alone.
    if (pPath->GetParentFolder(&folder) && !folder.GetPathString().empty())
        last = folder;
    return true;
}

// ---- ending

void CQV_MivoAutotrace4Dialog::EndAutoTrace(int64_t code)
{
    CQV_MivoAppSettings& app = Mivo_GetAppSettings();
    // The constructor reads this setting again, so the next dialog opens with the check as it was
    // left, whichever code ended this one.
    m_bContinueSetting = m_CheckContinue.GetCheck();
    app.m_bTracePromptContinue = m_bContinueSetting;
    EndDialog(code);
    // The workspace is told only after EndDialog has been called, and a dialog that runs without a
    // workspace has nobody to tell.
    if (m_pWorkspace)
        m_pWorkspace->OnModalDialogEnd();
    app.m_nTraceMps = m_nMaskBrushSize;
}

bool CQV_MivoAutotrace4Dialog::OnClose()
{
    // The close button keeps neither the continue check nor the brush size.
    return CQV_Dialog::OnClose();
}
