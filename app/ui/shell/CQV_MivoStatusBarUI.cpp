/*
 * Shows status texts and links the zoom box to the mat. Texts pass through SetStatusText, which
 * keeps a copy of what each label shows so that it can be read back, saved and restored. A zoom
 * comes either from a picked row or from typed text. Both are turned into a factor and applied
 * about the centre of the current view through the workspace.
 */
#include "app/ui/shell/CQV_MivoStatusBarUI.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>

#include "app/document/CQV_MivoData.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"

namespace {

const char* const kStatusZoomRows[] = {"500%", "400%", "300%", "200%", "150%", "100%", "75%", "50%", "25%"};
// Runs parallel to the row texts above: entry i here is the factor of text i. The box has one more
// row in front, the fit row, so nine entries make the ten of kZoomRowCount. Change all three
// together.
const double kStatusZoomFactors[] = {5.0, 4.0, 3.0, 2.0, 1.5, 1.0, 0.75, 0.5, 0.25};
constexpr uint64_t kStatusZoomTag = QV_FourCC("mZmm");

} // namespace

CQV_MivoStatusBarUI::CQV_MivoStatusBarUI(CQV_MivoWorkspaceHost* pWorkspace) : m_pWorkspace(pWorkspace) {}

bool CQV_MivoStatusBarUI::AttachControls()
{
    AttachControl(QV_FourCC("sSt1"), &m_StatusText1);
    AttachControl(QV_FourCC("sSt2"), &m_StatusText2);
    AttachControl(kStatusZoomTag, &m_ComboZoom);
    return true;
}

bool CQV_MivoStatusBarUI::InitControls()
{
    // Emptied first so that a second call does not double the rows.
    m_ComboZoom.ResetContent();
    // Must be added first: ZoomForRow takes row 0 as the fit row.
    m_ComboZoom.AddStringId(1303);
    for (const char* row : kStatusZoomRows)
        m_ComboZoom.AddString(row);
    m_ComboZoom.SetCharFilter(4);
    m_ComboZoom.InitEditPart(0xFFFF);
    m_ComboZoom.SetNotifyDialog();
    const CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    // With no document open the box starts at 100%.
    SetZoomText(document ? document->m_Zoom : 1.0);
    SetStatusText(0, "");
    SetStatusText(1, "");
    return true;
}

bool CQV_MivoStatusBarUI::OnInitDialog()
{
    AttachControls();
    InitControls();
    return true;
}

int CQV_MivoStatusBarUI::OnCommand(uint64_t command, int64_t* pResult)
{
    // The workspace gets each command first. The zoom box's own command is handled here only when
    // the workspace answers 0.
    if (m_pWorkspace && m_pWorkspace->OnCommand(command, pResult))
        return 1;
    if (command != kStatusZoomTag)
        return 0;
    ApplyZoomChoice();
    return 1;
}

int CQV_MivoStatusBarUI::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl* pOld, CQV_Control* pControl)
{
    // The edit counts as the zoom box's if either the control passed in or the native control
    // losing focus is the box. A null pOld is ruled out first, so it cannot match a box that has
    // no native control.
    if (pControl != &m_ComboZoom && (!pOld || pOld != m_ComboZoom.GetImpl()))
        return 0;
    char text[64] = "";
    m_ComboZoom.GetText(text, sizeof(text));
    double zoom = 1.0;
    // Text that gives no usable number leaves the mat's zoom as it was, yet the event still counts
    // as handled.
    if (ZoomForTypedText(text, &zoom))
        ApplyZoomAboutViewCentre(zoom);
    return 1;
}

double CQV_MivoStatusBarUI::ZoomForRow(int64_t row, double fit)
{
    if (row == 0)
        return std::clamp(fit, 0.1, 10.0);
    // The fit row shifts the index by one: row 3 reads entry 2, which is 3.0 for "300%".
    if (row >= 1 && row < kZoomRowCount)
        return kStatusZoomFactors[row - 1];
    // Reached for a negative row or one past the end.
    return 1.0;
}

bool CQV_MivoStatusBarUI::ZoomForTypedText(const char* pText, double* pZoom)
{
    if (!pText)
        return false;
    long long percent = 0;
    bool digits = false;
    // Reading stops at the first character that is not a digit: "150%" gives 150, "12.5" gives 12,
    // and a leading space gives no number. The cast is needed because isdigit is undefined for
    // negative char values.
    for (const char* p = pText; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        digits = true;
        // Longer numbers are far above the upper limit already.
        if (percent < 1000000)
            percent = percent * 10 + (*p - '0');
    }
    if (!digits || percent <= 0)
        return false;
    // "5" becomes 0.05 and is raised to 0.1.
    if (pZoom)
        *pZoom = std::clamp(double(percent) / 100.0, 0.1, 100.0);
    return true;
}

void CQV_MivoStatusBarUI::ApplyZoomChoice()
{
    CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr;
    const int64_t row = m_ComboZoom.GetCurSel();
    // The fit zoom is asked for only when row 0 is picked.
    ApplyZoomAboutViewCentre(ZoomForRow(row, row == 0 && mat ? mat->GetFitZoom() : 1.0));
}

void CQV_MivoStatusBarUI::ApplyZoomAboutViewCentre(double zoom)
{
    CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr;
    // A mat implies a workspace, so m_pWorkspace needs no second check below.
    if (!mat)
        return;
    double x = 0, y = 0;
    mat->GetViewCenter(&x, &y);
    m_pWorkspace->SetZoom(zoom, x, y);
}

CQV_ControlStaticText* CQV_MivoStatusBarUI::SlotLabel(int slot)
{
    switch (slot) {
    case 0:
        return &m_StatusText1;
    case 1:
        return &m_StatusText2;
    case 2:
        return &m_StatusText3;
    default:
        return nullptr;
    }
}

void CQV_MivoStatusBarUI::SetStatusFormat(int slot, const char* pFormat, ...)
{
    // Slot 3 is dropped here, before SetStatusText could take it as slot 2.
    if (slot < 0 || slot >= kSlotCount || !pFormat)
        return;
    CQV_String text;
    va_list args;
    va_start(args, pFormat);
    text.FormatV(pFormat, args);
    va_end(args);
    SetStatusText(slot, text.GetString());
}

void CQV_MivoStatusBarUI::SetStatusText(int slot, const char* pText)
{
    if (slot == 3)
        slot = 2;
    CQV_ControlStaticText* label = SlotLabel(slot);
    // Also guards the array below, since only slots 0 to 2 have a label.
    if (!label)
        return;
    m_ShownTexts[slot] = CQV_String(pText ? pText : "");
    label->SetText(m_ShownTexts[slot].GetString(), false);
}

void CQV_MivoStatusBarUI::SetStatusString(int slot, const CQV_String& text)
{
    SetStatusText(slot, text.GetString());
}

CQV_String CQV_MivoStatusBarUI::GetStatusText(int slot) const
{
    return slot >= 0 && slot < kSlotCount ? m_ShownTexts[slot] : CQV_String();
}

void CQV_MivoStatusBarUI::SaveStatusText(int slot)
{
    if (slot >= 0 && slot < kSlotCount)
        m_SavedTexts[slot] = m_ShownTexts[slot];
}

void CQV_MivoStatusBarUI::RestoreStatusText(int slot)
{
    if (slot >= 0 && slot < kSlotCount)
        SetStatusText(slot, m_SavedTexts[slot].GetString());
}

void CQV_MivoStatusBarUI::SetZoomText(double zoom)
{
    // The cast cuts off the fraction: 1.5 shows 150%, while 0.29 shows 28% because the product
    // falls just under 29.
    m_ComboZoom.SetTextFormat(false, "%d%%", int(zoom * 100.0));
}
