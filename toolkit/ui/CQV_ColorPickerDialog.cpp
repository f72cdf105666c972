/*
 * Runs a modal colour chooser around one working colour, m_ColorNew, which the sliders, boxes, hex
 * text, hue bar and saturation-brightness map show and change. Edits in the boxes or the hex text
 * first go to the sliders; the colour is then built from the sliders and passed to
 * SetCurrentColor, which refreshes the other views. The bar and the map come in through
 * ApplyMapPositions instead, which keeps their positions exactly as set. m_bWriting marks the
 * dialog's own writes so that they are not taken for user input. m_ColorOld has to be set before
 * the dialog opens, because UpdateControls starts the working colour from it.
 */
#include "toolkit/ui/CQV_ColorPickerDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "toolkit/ui/CQVNS_ColorPickerViews.h"
#include "toolkit/ui/CQV_ColorPickerData.h"

namespace {
constexpr const char* kModelsPaneController = "CQVNS_ColorPickerPane_ModelViewController";
constexpr const char* kSwatchPaneController = "CQVNS_ColorPickerPane_SwatchViewController";
constexpr unsigned long kModelsTitle = 1192;
constexpr unsigned long kSwatchesTitle = 1431;
constexpr const char* kModelsFallbackTitle = "General";
constexpr const char* kSwatchesFallbackTitle = "Swatches";
constexpr int64_t kEditNotifyCode = 0xFFFF;

// Index i is the same row in these three tables and in m_Labels, m_Sliders and m_Boxes; the
// current model decides which component that row holds.
constexpr uint64_t kLabelTags[4] = {QV_FourCC("sCoC"), QV_FourCC("sCoM"), QV_FourCC("sCoY"), QV_FourCC("sCoK")};
constexpr uint64_t kSliderTags[4] = {QV_FourCC("lCoC"), QV_FourCC("lCoM"), QV_FourCC("lCoY"), QV_FourCC("lCoK")};
constexpr uint64_t kBoxTags[4] = {QV_FourCC("eCoC"), QV_FourCC("eCoM"), QV_FourCC("eCoY"), QV_FourCC("eCoK")};

// The hue box and slider run 0..100 like S and V: one step is 3.6 degrees.
constexpr double kDegreesPerHueStep = 3.6;

// Turns a fraction into a whole percentage, rounding to the nearest: 0.666 becomes 66.6 + 0.5 =
// 67.1 and is cut to 67. Adding the half before the cut rounds correctly only for values that are
// not negative.
int64_t Truncated(double v)
{
    return int64_t(v * 100.0 + 0.5);
}

// The custom box tag n (1 to 16): 'uC01' .. 'uC16'.
uint64_t CustomBoxTag(int n)
{
    const char tag[5] = {'u', 'C', char('0' + n / 10), char('0' + n % 10), 0};
    return QV_FourCC(tag);
}

// Number the text starts with (after white space), 0 for none.
int64_t LeadingInteger(const std::string& text)
{
    // Stops at the first character that is not a digit, so "12abc" gives 12 and "7.9" gives 7. A
    // number too large for the type ends at the type's limit, which OnBoxesEdited then clamps into
    // the model's range.
    return std::strtoll(text.c_str(), nullptr, 10);
}

// The packed form has red in its lowest byte while the pixel starts with blue, so the order is
// turned round: 0xFF0080FF (red 255, green 128, blue 0) is stored as 0, 128, 255, 0.
void PutPixel(uint8_t* p, uint32_t packed)
{
    p[0] = uint8_t(packed >> 16); // blue
    p[1] = uint8_t(packed >> 8);  // green
    p[2] = uint8_t(packed);       // red
    p[3] = 0;
}
} // namespace

CQV_ColorPickerDialog::CQV_ColorPickerDialog(int64_t initialTab)
    : m_ModelsPane(this), m_SwatchPane(this), m_NewBox(this), m_OldBox(this), m_InitialTab(initialTab)
{
    QV_RegisterColorPickerViews();
    // Array elements cannot take the picker through the initialiser list, so they get it here. The
    // index counts from 1, and AddCustomColor subtracts 1 again to reach the table entry.
    for (int n = 0; n < 16; ++n) {
        m_CustomBoxes[n].SetPicker(this);
        m_CustomBoxes[n].SetIndex(n + 1);
    }
    SetColorModel(QV_PICKER_MODEL_RGB);
    m_MapMode = 3;
    UpdateMapPositions();
}

// The handlers go first, so that removing the pages cannot call OnTabChanged on a dialog that is
// being destroyed.
CQV_ColorPickerDialog::~CQV_ColorPickerDialog()
{
    // The pages belong to the panes; they only leave the tab view.
    m_Tab.m_OnChange.RemoveAllHandlers();
    m_Tab.RemoveAllPages();
}

bool CQV_ColorPickerDialog::AttachControls()
{
    AttachControl(QV_FourCC("tbPf"), &m_Tab);
    for (int i = 0; i < 4; ++i)
        AttachControl(kLabelTags[i], &m_Labels[i]);
    for (int i = 0; i < 4; ++i)
        AttachControl(kSliderTags[i], &m_Sliders[i]);
    for (int i = 0; i < 4; ++i)
        AttachControl(kBoxTags[i], &m_Boxes[i]);
    AttachControl(QV_FourCC("sHex"), &m_HexLabel);
    AttachControl(QV_FourCC("eHex"), &m_HexBox);
    AttachControl(QV_FourCC("mMod"), &m_ModelList);
    AttachControl(QV_FourCC("uCnw"), &m_NewBox);
    AttachControl(QV_FourCC("uCol"), &m_OldBox);
    for (int n = 1; n <= 16; ++n)
        AttachControl(CustomBoxTag(n), &m_CustomBoxes[n - 1]);
    AttachControl(QV_FourCC("bCus"), &m_AddCustom);
    return true;
}

bool CQV_ColorPickerDialog::InitControls()
{
    m_bWriting = true;
    // The order of the entries must match the QV_PICKER_MODEL values 0, 1 and 2, because the
    // list's selection index is used directly as the model.
    m_ModelList.ResetContent();
    m_ModelList.AddString("CMYK");
    m_ModelList.AddString("HSL");
    m_ModelList.AddString("RGB");
    for (auto& box : m_Boxes) {
        box.SetCharFilter(4);
        box.SetNotifyDialog(this, kEditNotifyCode);
        box.AttachArrows(0, 0, 0.0, 100.0, 1.0);
        // Each arrow click applies the boxes.
        box.m_OnChange.AddHandler(QV_NewDelegate(this, &CQV_ColorPickerDialog::OnBoxChanged));
    }
    m_HexBox.SetNotifyDialog(this, kEditNotifyCode);
    // Gives the add button a target before the user has clicked a custom box.
    m_pSelectedCustom = &m_CustomBoxes[0];
    const CQV_Color* table = QV_GetCustomColors();
    for (int n = 0; n < kQV_CustomColorCount; ++n)
        m_CustomBoxes[n].SetColor(table[n]);
    m_bWriting = false;
    return true;
}

// Starts again from the caller's colour, dropping whatever was picked before. The model is set
// before the values are written, because it decides the ranges and how many rows are filled.
void CQV_ColorPickerDialog::UpdateControls(int64_t, int64_t)
{
    m_ColorNew = m_ColorOld;
    m_bWriting = true;
    m_ModelList.SetCurSel(m_ColorModel);
    // The flag is a plain bool without nesting: SetColorModel and UpdateControlsFromColor both
    // clear it when they finish, so a caller cannot keep it set across those calls.
    m_bWriting = false;
    SetColorModel(int32_t(m_ModelList.GetCurSel()));
    UpdateControlsFromColor();
    m_OldBox.SetColor(m_ColorNew);
    m_NewBox.SetColor(m_ColorNew);
    UpdateMapPositions();
}

// The models pane answers true in every case, so OK is not held back at present; a check added
// there would keep the dialog open.
bool CQV_ColorPickerDialog::ValidateOk(int64_t a, int64_t b)
{
    return m_ModelsPane.ValidateOk(a, b);
}

bool CQV_ColorPickerDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    m_ModelsPane.CreateChild(QV_GetAppInstance(), kModelsPaneController, int64_t(QV_FourCC("vGen")), nullptr, this,
                             4450, false);
    m_SwatchPane.CreateChild(QV_GetAppInstance(), kSwatchPaneController, int64_t(QV_FourCC("vGen")), nullptr, this,
                             4451, false);
    // A title text missing from the texts must not leave the picker without its pages.
    if (m_Tab.AddPage(&m_ModelsPane, "models", kModelsTitle) < 0)
        m_Tab.AddPageTitled(&m_ModelsPane, kModelsFallbackTitle);
    if (m_Tab.AddPage(&m_SwatchPane, "swatches", kSwatchesTitle) < 0)
        m_Tab.AddPageTitled(&m_SwatchPane, kSwatchesFallbackTitle);
    // Connected only after both pages are in, so adding them does not reach OnTabChanged.
    // SelectTab then runs OnTabSelected itself and does not depend on the tab control sending a
    // signal.
    m_Tab.m_OnChange.AddHandler(QV_NewDelegate(this, &CQV_ColorPickerDialog::OnTabChanged));
    SelectTab(m_InitialTab);
    UpdateControls(0, 0);
    return true;
}

// Returns 1 for a command dealt with here and 0 for the rest. A slider or list signal caused by
// the dialog's own write still returns 1, but changes nothing.
int CQV_ColorPickerDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("bCus")) {
        AddCustomColor();
        return 1;
    }
    for (uint64_t tag : kSliderTags)
        if (command == tag) {
            // Positions the dialog writes itself are not the user's moves.
            if (!m_bWriting)
                OnSliderChanged(tag);
            return 1;
        }
    if (command == QV_FourCC("mMod")) {
        if (!m_bWriting) {
            // Switching the model only changes how the colour is shown; m_ColorNew stays as it is
            // and the rows are filled from it again.
            SetColorModel(int32_t(m_ModelList.GetCurSel()));
            UpdateControlsFromColor();
        }
        return 1;
    }
    if (command == QV_FourCC("not!")) {
        EndDialog(int64_t(QV_FourCC("not!")));
        return 1;
    }
    if (command == QV_FourCC("ok  ")) {
        if (ValidateOk(0, 0))
            EndDialog(int64_t(QV_FourCC("ok  ")));
        return 1;
    }
    return 0;
}

int CQV_ColorPickerDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl* pOld, CQV_Control* pControl)
{
    if (m_bWriting)
        return 0;
    // An edit is matched by its control or by the view that lost the focus. The test of pOld keeps
    // a null view from matching a box that has no view.
    auto is = [pOld, pControl](CQV_Control& c) {
        return pControl == &c || (pOld && pOld == c.GetImpl());
    };
    for (auto& box : m_Boxes)
        if (is(box)) {
            OnBoxesEdited();
            return 1;
        }
    if (is(m_HexBox)) {
        OnHexEdited();
        return 1;
    }
    return 0;
}

// Goes through OnEditEnd so that arrow clicks meet the same m_bWriting check as typed text.
void CQV_ColorPickerDialog::OnBoxChanged(CQV_ControlEditBox* pBox)
{
    if (pBox)
        OnEditEnd(nullptr, pBox->GetImpl(), pBox);
}

// Sets up labels, ranges and visibility but writes no values, so UpdateControlsFromColor has to
// follow for the rows to fit the new model. A model outside 0 to 2 is stored and leaves the
// controls untouched.
void CQV_ColorPickerDialog::SetColorModel(int32_t model)
{
    m_ColorModel = model;
    static const char* const kLabels[3][4] = {
        {"C:", "M:", "Y:", "K:"},
        {"H:", "S:", "V:", nullptr},
        {"R:", "G:", "B:", nullptr},
    };
    if (model < QV_PICKER_MODEL_CMYK || model > QV_PICKER_MODEL_RGB)
        return;
    const long max = model == QV_PICKER_MODEL_RGB ? 255 : 100;
    m_bWriting = true;
    for (int i = 0; i < 4; ++i) {
        const char* label = kLabels[model][i];
        // A null label marks a row the model does not use; HSB and RGB hide the fourth one.
        if (!label) {
            m_Labels[i].Show(false);
            m_Boxes[i].Show(false);
            m_Sliders[i].Show(false);
            continue;
        }
        m_Labels[i].SetText(label, false);
        m_Labels[i].Show(true);
        m_Boxes[i].Show(true);
        m_Boxes[i].SetRange(0.0, double(max), 0.0);
        m_Sliders[i].SetRange(0, max, false);
        m_Sliders[i].Show(true);
    }
    const bool hex = model == QV_PICKER_MODEL_RGB;
    m_HexLabel.Show(hex);
    m_HexBox.Show(hex);
    m_bWriting = false;
}

// Reads m_ColorNew in the current model's terms and writes boxes, sliders and hex text without
// raising user edits. A model it does not know leaves the controls alone.
void CQV_ColorPickerDialog::UpdateControlsFromColor()
{
    int64_t values[4] = {0, 0, 0, 0};
    if (m_ColorModel == QV_PICKER_MODEL_RGB) {
        const uint32_t packed = m_ColorNew.GetPackedRgb();
        values[0] = packed & 0xFF;
        values[1] = (packed >> 8) & 0xFF;
        values[2] = (packed >> 16) & 0xFF;
    } else if (m_ColorModel == QV_PICKER_MODEL_HSB) {
        double h = 0, s = 0, b = 0;
        m_ColorNew.GetHSB(&h, &s, &b);
        // Dividing by 3.6 gives the 0 to 100 step and dividing by 100 the fraction Truncated
        // expects: hue 180 gives 50, then 0.5, and is shown as 50.
        values[0] = Truncated(h / kDegreesPerHueStep / 100.0);
        values[1] = Truncated(s);
        values[2] = Truncated(b);
    } else if (m_ColorModel == QV_PICKER_MODEL_CMYK) {
        double c = 0, m = 0, y = 0, k = 0;
        QV_GetPickerCMYK(m_ColorNew, &c, &m, &y, &k);
        values[0] = Truncated(c);
        values[1] = Truncated(m);
        values[2] = Truncated(y);
        values[3] = Truncated(k);
    } else {
        return;
    }
    m_bWriting = true;
    for (int i = 0; i < ComponentCount(); ++i) {
        m_Boxes[i].SetInt(values[i], false);
        m_Sliders[i].SetPos(long(values[i]), false);
    }
    // Red comes first in the text, so 255, 128, 0 reads "FF8000", the reverse of the packed byte
    // order.
    if (m_ColorModel == QV_PICKER_MODEL_RGB)
        m_HexBox.SetTextFormat(false, "%02X%02X%02X", unsigned(values[0]), unsigned(values[1]), unsigned(values[2]));
    m_bWriting = false;
}

// The colour has the precision of whole slider steps: hue 120 is shown as step 33, which reads
// back as 33 * 3.6 = 118.8 degrees. The fourth slider is read each time but counts only for CMYK.
CQV_Color CQV_ColorPickerDialog::GetColorFromSliders()
{
    CQV_Color color;
    const double a = double(m_Sliders[0].GetPos()), b = double(m_Sliders[1].GetPos());
    const double c = double(m_Sliders[2].GetPos()), d = double(m_Sliders[3].GetPos());
    if (m_ColorModel == QV_PICKER_MODEL_CMYK)
        color.SetCMYK(a / 100.0, b / 100.0, c / 100.0, d / 100.0);
    else if (m_ColorModel == QV_PICKER_MODEL_HSB)
        color.SetHSB(std::clamp(a * kDegreesPerHueStep, 0.0, 360.0), b / 100.0, c / 100.0);
    else if (m_ColorModel == QV_PICKER_MODEL_RGB)
        color.SetRGB(a / 255.0, b / 255.0, c / 255.0);
    return color;
}

// The colour has to be stored first, because both update calls read m_ColorNew and not the
// argument.
void CQV_ColorPickerDialog::SetCurrentColor(const CQV_Color& color)
{
    m_ColorNew = color;
    UpdateMapPositions();
    m_NewBox.SetColor(m_ColorNew);
    UpdateControlsFromColor();
}

void CQV_ColorPickerDialog::UpdateMapPositions()
{
    // Positions run against the values, with 0 at the top of the bar for hue 360: hue 90 gives 1 -
    // 90 / 360 = 0.75. In another mode the positions stay and the fields are only redrawn.
    if (m_MapMode == 3) {
        double h = 0, s = 0, b = 0;
        m_ColorNew.GetHSB(&h, &s, &b);
        m_HuePosition = 1.0 - h / 360.0;
        m_SatPosition = 1.0 - s;
        m_BriPosition = 1.0 - b;
    }
    m_ModelsPane.RedrawBar();
    m_ModelsPane.RedrawMap();
}

void CQV_ColorPickerDialog::SetMapMode(int32_t mode)
{
    m_MapMode = mode;
    UpdateMapPositions();
}

void CQV_ColorPickerDialog::SetHuePosition(double position)
{
    m_HuePosition = std::clamp(position, 0.0, 1.0);
    ApplyMapPositions();
}

// Both arguments are positions and not the values themselves: a saturation position of 0.25 stands
// for saturation 0.75. Clamping lets a drag run past the edge of the map.
void CQV_ColorPickerDialog::SetSBPosition(double saturation, double brightness)
{
    m_SatPosition = std::clamp(saturation, 0.0, 1.0);
    m_BriPosition = std::clamp(brightness, 0.0, 1.0);
    ApplyMapPositions();
}

void CQV_ColorPickerDialog::GetSBPosition(double* pSaturation, double* pBrightness) const
{
    if (pSaturation)
        *pSaturation = m_SatPosition;
    if (pBrightness)
        *pBrightness = m_BriPosition;
}

// Does not call UpdateMapPositions, so the positions are not worked out again from the colour
// while the user drags. Redrawing the bar and map is left to the caller.
void CQV_ColorPickerDialog::ApplyMapPositions()
{
    if (m_MapMode != 3)
        return;
    // A fresh colour: inks of a caller's CMYK colour would no longer match.
    CQV_Color color;
    color.SetHSB(360.0 - 360.0 * m_HuePosition, 1.0 - m_SatPosition, 1.0 - m_BriPosition);
    m_ColorNew = color;
    m_NewBox.SetColor(m_ColorNew);
    UpdateControlsFromColor();
}

// Leaves the target colour unchanged when the map mode is not 3.
void CQV_ColorPickerDialog::GetHueColor(CQV_Color* pColor, double position) const
{
    if (pColor && m_MapMode == 3)
        pColor->SetHSB(std::clamp(360.0 * position, 0.0, 360.0), 1.0, 1.0);
}

// Passing null clears the selection, after which AddCustomColor does nothing.
void CQV_ColorPickerDialog::SelectCustomBox(CQV_ControlColorPickerColorBoxCustom* pBox)
{
    if (m_pSelectedCustom && m_pSelectedCustom != pBox)
        m_pSelectedCustom->SetSelected(false);
    m_pSelectedCustom = pBox;
    if (pBox)
        pBox->SetSelected(true);
}

void CQV_ColorPickerDialog::AddCustomColor()
{
    if (!m_pSelectedCustom)
        return;
    const int64_t index = m_pSelectedCustom->GetIndex();
    if (index < 1 || index > kQV_CustomColorCount)
        return;
    // The shared table changes at once, so the new entry stays even if the user then cancels, and
    // InitControls shows it at the next opening.
    QV_GetCustomColors()[index - 1] = m_ColorNew;
    m_pSelectedCustom->SetColor(m_ColorNew);
}

void CQV_ColorPickerDialog::SelectTab(int64_t index)
{
    m_Tab.SelectPage(index);
    OnTabSelected(index);
}

void CQV_ColorPickerDialog::OnTabChanged(CQV_ControlTab& tab)
{
    OnTabSelected(tab.GetCurPage());
}

void CQV_ColorPickerDialog::OnTabSelected(int64_t index)
{
    // Page 0 enables the component rows and page 1 disables them; any other index leaves them as
    // they are.
    if (index != 0 && index != 1)
        return;
    for (int i = 0; i < 4; ++i) {
        m_Boxes[i].Enable(index == 0);
        m_Sliders[i].Enable(index == 0);
    }
}

// The box is updated under the flag, so the new number does not come back as an edit.
void CQV_ColorPickerDialog::OnSliderChanged(uint64_t tag)
{
    for (int i = 0; i < 4; ++i)
        if (kSliderTags[i] == tag) {
            m_bWriting = true;
            m_Boxes[i].SetInt(m_Sliders[i].GetPos(), false);
            m_bWriting = false;
        }
    SetCurrentColor(GetColorFromSliders());
}

// The sliders must be set here, because GetColorFromSliders reads them and not the boxes. In RGB a
// typed 300 becomes 255, and empty text becomes 0.
void CQV_ColorPickerDialog::OnBoxesEdited()
{
    const int64_t max = m_ColorModel == QV_PICKER_MODEL_RGB ? 255 : 100;
    int64_t values[4] = {0, 0, 0, 0};
    m_bWriting = true;
    for (int i = 0; i < ComponentCount(); ++i) {
        // Like the slider, a value beyond the range takes the range's end.
        values[i] = std::clamp<int64_t>(LeadingInteger(m_Boxes[i].GetTextStdString()), 0, max);
        m_Sliders[i].SetPos(long(values[i]), false);
        m_Boxes[i].SetInt(values[i], false);
    }
    if (m_ColorModel == QV_PICKER_MODEL_RGB)
        m_HexBox.SetTextFormat(false, "%02X%02X%02X", unsigned(values[0]), unsigned(values[1]), unsigned(values[2]));
    m_bWriting = false;
    SetCurrentColor(GetColorFromSliders());
}

void CQV_ColorPickerDialog::OnHexEdited()
{
    if (m_ColorModel != QV_PICKER_MODEL_RGB)
        return;
    const std::string text = m_HexBox.GetTextStdString();
    // The last two hex digits are blue, so "FF8000" gives 255, 128, 0, while a short "FF" gives
    // pure blue. Text without a leading hex number gives 0, and only the low 24 bits are used.
    const unsigned long value = std::strtoul(text.c_str(), nullptr, 16);
    m_bWriting = true;
    m_Boxes[0].SetInt(int64_t((value >> 16) & 0xFF), false);
    m_Boxes[1].SetInt(int64_t((value >> 8) & 0xFF), false);
    m_Boxes[2].SetInt(int64_t(value & 0xFF), false);
    m_bWriting = false;
    OnBoxesEdited();
}

// Each row has one hue, falling from 360 at the top: a height of 4 gives 360, 270, 180 and 90.
// This matches m_HuePosition, where 0 is also the top.
void CQV_ColorPickerDialog::RenderHueBar(uint8_t* pPixels, int64_t stride, int64_t width, int64_t height) const
{
    if (!pPixels || width <= 0 || height <= 0)
        return;
    double hue = 360.0;
    const double step = 360.0 / double(height);
    for (int64_t y = 0; y < height; ++y) {
        CQV_Color color;
        // Repeated subtraction can drift slightly below zero, so the hue is held at 0.
        color.SetHSB(std::max(hue, 0.0), 1.0, 1.0);
        const uint32_t packed = color.GetPackedRgb();
        // The stride is in bytes and may be larger than width * 4, so each row is found from it.
        uint8_t* row = pPixels + y * stride;
        for (int64_t x = 0; x < width; ++x)
            PutPixel(row + x * 4, packed);
        hue -= step;
    }
}

// Saturation grows to the right and brightness falls downwards, for the hue of the bar. At width
// 200, column 50 has saturation 0.25; the last column and row stop one step short of 1 and 0.
void CQV_ColorPickerDialog::RenderSBMap(uint8_t* pPixels, int64_t stride, int64_t width, int64_t height) const
{
    if (!pPixels || width <= 0 || height <= 0)
        return;
    const double hue = 360.0 - 360.0 * m_HuePosition;
    for (int64_t y = 0; y < height; ++y) {
        const double brightness = 1.0 - double(y) / double(height);
        uint8_t* row = pPixels + y * stride;
        for (int64_t x = 0; x < width; ++x) {
            CQV_Color color;
            color.SetHSB(hue, double(x) / double(width), brightness);
            PutPixel(row + x * 4, color.GetPackedRgb());
        }
    }
}

// The caller's colour is written only after the OK answer. A null pointer returns false without
// opening the dialog.
bool QV_PickColor(CQV_Color* pColor, void* pParent)
{
    if (!pColor)
        return false;
    CQV_ColorPickerDialog picker(0);
    picker.m_ColorOld = *pColor;
    const int64_t answer = picker.DoModal(QV_GetAppInstance(), kQV_ColorPickerController, pParent, 0, nullptr);
    if (answer != int64_t(QV_FourCC("ok  ")))
        return false;
    *pColor = picker.m_ColorNew;
    return true;
}
