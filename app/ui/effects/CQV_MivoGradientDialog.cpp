/*
 * Runs a gradient editor in which two tab pages change one working gradient, handed to the
 * appearance section only when the window closes with the ok command. The settings page and the
 * preview point at that same gradient, so edits are made in place and followed by a refresh of the
 * bar. The presets page draws its rows from the preset list and reports a click to the window,
 * which copies the preset into the working gradient. Both pages must be created before they become
 * tabs and before their controls are filled.
 */
#include "app/ui/effects/CQV_MivoGradientDialog.h"

#include <algorithm>

#include "app/ui/effects/CQV_MivoGradientPresetList.h"
#include "app/ui/effects/CQV_MivoRenameDialog.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Appearance.h"
#include "toolkit/core/TQV_Event.h"
#include "toolkit/ui/CQVNS_ColorPickerViews.h"

namespace {

constexpr unsigned long kGradientSettingsTitle = 1192, kGradientPresetsTitle = 1163, kGradientAddTitle = 1118,
                        kGradientAddPrompt = 1119, kGradientLinear = 1288, kGradientRadial = 1289;

// Called by the name prompt with the context AddPreset gave it, which has to be a
// CQV_MivoGradientPresetList since the cast from void* is unchecked. Zero accepts the name; other
// values are the text id of the reason. Without a list no name is accepted.
unsigned long GradientDialogCheckName(const CQV_String& name, int64_t, void* pContext)
{
    const auto* list = static_cast<const CQV_MivoGradientPresetList*>(pContext);
    return list ? list->CheckNewName(name) : CQV_MivoGradientPresetList::kNameEmpty;
}

} // namespace

// ---- the preset rows

int64_t CQV_MivoControlGradientPresets::GetRowCount() const
{
    const CQV_MivoGradientPresetList* list = CQV_MivoGradientDialog::GetPresetList();
    return list ? list->GetCount() : 0;
}

// The pointer is borrowed: the preset list owns the gradient and may delete it, so whoever removes
// a preset has to clear the selection too.
void CQV_MivoControlGradientPresets::SetSelection(CQV_MivoGradient* pPreset)
{
    m_pSelected = pPreset;
    // Before the native view exists only the pointer is stored.
    if (QV_NATIVE_VIEW view = GetNativeHandle())
        QV_RedrawPropView(view);
}

void CQV_MivoControlGradientPresets::DrawView(cairo_t* cr, int64_t width, int64_t height)
{
    cairo_save(cr);
    BeginRows(cr);
    const CQV_MivoGradientPresetList* list = CQV_MivoGradientDialog::GetPresetList();
    if (!list) {
        cairo_restore(cr);
        return;
    }
    CQV_MivoGfxContext swatch;
    for (int64_t i = 0; i < list->GetCount(); ++i) {
        const double top = double(i * kRowHeight);
        // Rows past the bottom edge are not drawn. With a height of 100, the row at 96 is still
        // drawn in part and the loop stops at 128.
        if (top >= double(height))
            break;
        CQV_MivoGradient* preset = list->GetAt(i);
        // The selected row is matched by gradient id, not by place in the list.
        DrawRowFrame(cr, top, width, m_pSelected && preset->m_GradientId == m_pSelected->m_GradientId);
        // The swatch is drawn on a picture of its own and copied in.
        if (swatch.Create(24, 24, QV_GFX_KIND_ARGB32)) {
            preset->DrawSwatch(swatch, CQV_Rect<long>(0, 0, 24, 24), true);
            // Completes pending drawing on the swatch before its surface serves as a source.
            cairo_surface_flush(swatch.GetSurface());
            cairo_set_source_surface(cr, swatch.GetSurface(), 4, top + 4);
            cairo_paint(cr);
            // One context object serves all rows, so each pass gives up the picture it created.
            swatch.Release();
        }
        // Replaces the swatch as the source; otherwise the frame and the name would be painted
        // with the picture.
        cairo_set_source_rgb(cr, 0, 0, 0);
        // The half offsets put a line of width 1 on whole pixels: the frame covers 4 to 28, the
        // outer edge of the 24 pixel swatch.
        cairo_rectangle(cr, 4.5, top + 4.5, 23, 23);
        cairo_stroke(cr);
        cairo_move_to(cr, 40, top + 21);
        cairo_show_text(cr, preset->m_Name.GetString() ? preset->m_Name.GetString() : "");
    }
    cairo_restore(cr);
}

void CQV_MivoControlGradientPresets::OnMouseDown(int64_t, int64_t y, uint64_t)
{
    const CQV_MivoGradientPresetList* list = CQV_MivoGradientDialog::GetPresetList();
    // GetAt gives null for a row outside the list, so a click below the last preset keeps the
    // selection.
    CQV_MivoGradient* preset = list ? list->GetAt(RowAt(y)) : nullptr;
    if (!preset)
        return;
    SetSelection(preset);
    if (m_pOwner)
        m_pOwner->OnPresetSelected(preset);
}

// ---- the presets page

bool CQV_MivoGradientPresetsPane::AttachControls()
{
    AttachControl(QV_FourCC("uPts"), &m_ScrollView);
    AttachControl(QV_FourCC("uPtv"), &m_Presets);
    AttachControl(QV_FourCC("bRem"), &m_Remove);
    return true;
}

bool CQV_MivoGradientPresetsPane::InitControls()
{
    // Nothing is selected yet; OnPresetSelected enables the button once a user preset is picked.
    m_Remove.Enable(false);
    return true;
}

bool CQV_MivoGradientPresetsPane::OnInitDialog()
{
    AttachControls();
    InitControls();
    // Needs the scroll view's native handle, so the controls are attached first.
    m_Presets.FitToScrollView(m_ScrollView.GetNativeHandle());
    m_Presets.Refresh(true);
    return true;
}

void CQV_MivoGradientPresetsPane::RemovePreset()
{
    CQV_MivoGradient* selected = m_Presets.GetSelection();
    CQV_MivoGradientPresetList* list = CQV_MivoGradientDialog::GetPresetList();
    if (!selected || selected->m_bBuiltIn || !list)
        return;
    // On failure the preset still exists and stays selected. On success the selected pointer is
    // dead, so it is not read again and the selection is cleared before the rows are refreshed.
    if (!list->RemoveUserPreset(selected->m_GradientId))
        return;
    m_Presets.SetSelection(nullptr);
    m_Remove.Enable(false);
    m_Presets.Refresh(true);
}

int CQV_MivoGradientPresetsPane::OnCommand(uint64_t command, int64_t*)
{
    // The click itself was dealt with in OnMouseDown, so the command is only marked as handled.
    if (command == QV_FourCC("uPtv"))
        return 1;
    if (command == QV_FourCC("bRem")) {
        RemovePreset();
        return 1;
    }
    return 0;
}

// ---- the settings page

CQV_MivoGradientSettingsPane::CQV_MivoGradientSettingsPane(CQV_MivoGradientDialog* pOwner)
    : m_Bar(&pOwner->GetWorkingGradient(), &m_Slider, &m_Colour, &m_Position, &pOwner->GetPreview()),
      m_Slider(&m_Bar), m_pOwner(pOwner)
{
}

bool CQV_MivoGradientSettingsPane::AttachControls()
{
    AttachControl(QV_FourCC("mTyp"), &m_Type);
    AttachControl(QV_FourCC("ePos"), &m_Position);
    AttachControl(QV_FourCC("bCol"), &m_Colour);
    AttachControl(QV_FourCC("uGrd"), &m_Bar);
    AttachControl(QV_FourCC("uGds"), &m_Slider);
    return true;
}

bool CQV_MivoGradientSettingsPane::InitControls()
{
    // The order of entries is the gradient kind: index 0 is linear and 1 is radial. UpdateControls
    // and the "mTyp" command use the index as the kind directly.
    m_Type.ResetContent();
    m_Type.AddStringId(kGradientLinear);
    m_Type.AddStringId(kGradientRadial);
    m_Bar.SetShowAsLinear(true);
    m_Position.SetCharFilter(QV_EDIT_FILTER_DIGITS);
    m_Position.SetNotifyDialog(this, int64_t(QV_FourCC("ePos")));
    // Until a stop is selected, colour and position entries change nothing.
    m_Bar.SelectStop(nullptr);
    return true;
}

bool CQV_MivoGradientSettingsPane::OnInitDialog()
{
    AttachControls();
    InitControls();
    return true;
}

void CQV_MivoGradientSettingsPane::UpdateControls(int64_t, int64_t)
{
    m_Bar.RefreshAll();
    m_Type.SetCurSel(m_pOwner->GetWorkingGradient().m_nKind == 1 ? 1 : 0);
}

int CQV_MivoGradientSettingsPane::OnCommand(uint64_t command, int64_t*)
{
    CQV_MivoGradient& working = m_pOwner->GetWorkingGradient();
    if (command == QV_FourCC("bCol")) {
        // The selected stop lies inside the working gradient, so writing its colour edits that
        // gradient directly.
        if (CQV_MivoGradient::GRADIENT_RECORD* stop = m_Bar.GetSelectedStop()) {
            m_Colour.GetColor(&stop->color);
            m_Bar.RefreshAll();
        }
        return 1;
    }
    if (command == QV_FourCC("bRev")) {
        working.Reverse();
        m_Bar.RefreshAll();
        return 1;
    }
    if (command == QV_FourCC("mTyp")) {
        const int64_t kind = m_Type.GetCurSel();
        // A negative index means that no entry is chosen; the kind then stays as it is.
        if (kind >= 0)
            working.SetKind(int(kind));
        m_Bar.RefreshAll();
        return 1;
    }
    return 0;
}

int CQV_MivoGradientSettingsPane::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    if (pControl != &m_Position)
        return 0;
    CQV_MivoGradient::GRADIENT_RECORD* stop = m_Bar.GetSelectedStop();
    int64_t percent = 0;
    // With no stop selected or no readable number the stop keeps its place, yet the event counts
    // as handled.
    if (!stop || !m_Position.GetIntChecked(&percent))
        return 1;
    // An entry of 150 becomes 100 and gives offset 1.0; 37 gives 0.37. The limited number is
    // written back so that the box agrees with the stop.
    percent = std::clamp<int64_t>(percent, 0, 100);
    stop->fOffset = float(percent) / 100.0f;
    m_Position.SetInt(percent, false);
    m_Bar.RefreshAll();
    return 1;
}

// ---- the window

CQV_MivoGradientDialog::CQV_MivoGradientDialog(const CQV_MivoGradient* pGradient,
                                               CQV_MivoPropertiesSectionUI4Appearance* pSection)
    : m_Working(false), m_Settings(this), m_PresetsPane(this),
      m_Preview(&m_Working, nullptr, nullptr, nullptr, nullptr), m_pSection(pSection)
{
    if (pGradient)
        m_Working.Assign(*pGradient);
    QV_RegisterPropSideBarViews();
    QV_RegisterColorPickerViews();
}

// Looked up anew on each call, so callers test for null instead of relying on a list being there.
CQV_MivoGradientPresetList* CQV_MivoGradientDialog::GetPresetList()
{
    return Mivo_FindGradientPresetList(nullptr);
}

bool CQV_MivoGradientDialog::AttachControls()
{
    AttachControl(QV_FourCC("tbGr"), &m_Tab);
    AttachControl(QV_FourCC("uPvw"), &m_Preview);
    return true;
}

bool CQV_MivoGradientDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    m_Settings.CreateChild(QV_GetAppInstance(), CQV_MivoGradientSettingsPane::kControllerClass,
                           int64_t(QV_FourCC("vGen")), nullptr, this, 4000, false);
    m_PresetsPane.CreateChild(QV_GetAppInstance(), CQV_MivoGradientPresetsPane::kControllerClass,
                              int64_t(QV_FourCC("vEdt")), nullptr, this, 4002, false);
    m_Tab.AddPage(&m_Settings, "settings", kGradientSettingsTitle);
    m_Tab.AddPage(&m_PresetsPane, "presets", kGradientPresetsTitle);
    m_Tab.SelectPage(0);
    // Comes last because it reaches into the controls of both pages, which exist only after
    // CreateChild.
    UpdateControls(0, 0);
    return true;
}

void CQV_MivoGradientDialog::UpdateControls(int64_t a, int64_t b)
{
    m_Settings.UpdateControls(a, b);
    m_PresetsPane.RefreshList();
}

void CQV_MivoGradientDialog::OnPresetSelected(CQV_MivoGradient* pPreset)
{
    if (pPreset) {
        // The bar's stop belongs to the stops about to be replaced.
        m_Settings.GetBar().SelectStop(nullptr);
        // Only the look of the preset is wanted. The working gradient gets its own id back and
        // loses the built-in mark, so it cannot pass for the preset it was copied from.
        const uint64_t id = m_Working.m_GradientId;
        m_Working.Assign(*pPreset);
        m_Working.m_GradientId = id;
        m_Working.m_bBuiltIn = false;
        m_Settings.UpdateControls(0, 0);
    }
    m_PresetsPane.EnableRemove(pPreset && !pPreset->m_bBuiltIn);
}

void CQV_MivoGradientDialog::AddPreset()
{
    CQV_MivoGradientPresetList* list = GetPresetList();
    if (!list)
        return;
    CQV_MivoRenameDialog prompt(kGradientAddTitle, kGradientAddPrompt, CQV_String(""), 1, &GradientDialogCheckName,
                                list);
    if (prompt.DoModal(QV_GetAppInstance(), CQV_MivoRenameDialog::kControllerClass, this, 0, nullptr) !=
        int64_t(QV_FourCC("ok  ")))
        return;
    // The list stores a copy under a new id, so further edits to the working gradient leave the
    // saved preset alone.
    list->AddUserPreset(m_Working, prompt.GetName(), nullptr);
    m_PresetsPane.RefreshList();
}

int CQV_MivoGradientDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("bAdd")) {
        AddPreset();
        return 1;
    }
    if (command == QV_FourCC("ok  ") || command == QV_FourCC("not!")) {
        Close(command);
        return 1;
    }
    return 0;
}

void CQV_MivoGradientDialog::Close(uint64_t code)
{
    // The gradient is handed over before the dialog ends. Any other code, or a missing section,
    // just closes the window.
    if (code == QV_FourCC("ok  ") && m_pSection)
        m_pSection->ApplyGradient(m_Working);
    EndDialog(int64_t(code));
}
