/*
 * Lets the user choose what the cut preview draws, driven by two tables that tie control tags to
 * members, settings and colours. Opening attaches the controls, paints the swatches and loads the
 * boxes from the application settings. A click on a box writes its one setting and refreshes the
 * mat at once, so Done has nothing left to save but the window position. Done and the close box
 * both end in the workspace's ClosePreview, which deletes this window; Done calls it directly, the
 * close box on a later turn of the main loop.
 */
#include "app/ui/cut/CQV_MivoPreviewOptionsDialog4.h"

#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "toolkit/core/CQV_Color.h"
#include "toolkit/ui/CQVNS_MainThread.h"

namespace {

// Ties a box to its setting through member pointers. Attaching, loading, saving and click handling
// all loop over the table, so a new box needs just its member, its setting and one row.
struct PreviewOptionsBox {
    uint64_t tag;
    CQV_ControlCheckBox CQV_MivoPreviewOptionsDialog4::*box;
    bool CQV_MivoAppSettings::*setting;
};

// Tags must be unique, since OnCommand acts on the first row that matches.
constexpr PreviewOptionsBox kPreviewOptionsBoxes[] = {
    {QV_FourCC("cShc"), &CQV_MivoPreviewOptionsDialog4::m_checkShowCutLines, &CQV_MivoAppSettings::m_bShowPreviewCut},
    {QV_FourCC("cShd"), &CQV_MivoPreviewOptionsDialog4::m_checkShowDrawLines, &CQV_MivoAppSettings::m_bShowPreviewDraw},
    {QV_FourCC("cShs"), &CQV_MivoPreviewOptionsDialog4::m_checkShowScoreLines, &CQV_MivoAppSettings::m_bShowPreviewScore},
    {QV_FourCC("cShp"), &CQV_MivoPreviewOptionsDialog4::m_checkShowPrintables, &CQV_MivoAppSettings::m_bShowPreviewPrint},
    {QV_FourCC("cRgm"), &CQV_MivoPreviewOptionsDialog4::m_checkShowRegMarks, &CQV_MivoAppSettings::m_bShowPreviewRegMarks},
    {QV_FourCC("cPma"), &CQV_MivoPreviewOptionsDialog4::m_checkShowPrintMargins,
     &CQV_MivoAppSettings::m_bShowPreviewPrintMargins},
    {QV_FourCC("cPco"), &CQV_MivoPreviewOptionsDialog4::m_checkShowPenColors, &CQV_MivoAppSettings::m_bShowPreviewPenColors},
    {QV_FourCC("cNod"), &CQV_MivoPreviewOptionsDialog4::m_checkShowNodes, &CQV_MivoAppSettings::m_bShowPreviewNodes},
};

struct PreviewOptionsSwatch {
    uint64_t tag;
    CQV_ControlImage CQV_MivoPreviewOptionsDialog4::*swatch;
    uint32_t colour;  // red in the low byte
};

// With red in the low byte, 0xff0000ff is red for cut lines, 0xffff0000 blue for draw lines,
// 0xff00ff00 green for score lines, and printables are black.
constexpr PreviewOptionsSwatch kPreviewOptionsSwatches[] = {
    {QV_FourCC("bShc"), &CQV_MivoPreviewOptionsDialog4::m_controlColorCutLines, 0xff0000ffu},
    {QV_FourCC("bShd"), &CQV_MivoPreviewOptionsDialog4::m_controlColorDrawLines, 0xffff0000u},
    {QV_FourCC("bShs"), &CQV_MivoPreviewOptionsDialog4::m_controlColorScoreLines, 0xff00ff00u},
    {QV_FourCC("bShp"), &CQV_MivoPreviewOptionsDialog4::m_controlColorPrintables, 0xff000000u},
};

} // namespace

bool CQV_MivoPreviewOptionsDialog4::AttachControls()
{
    for (const PreviewOptionsBox& row : kPreviewOptionsBoxes)
        AttachControl(row.tag, &(this->*row.box));
    for (const PreviewOptionsSwatch& row : kPreviewOptionsSwatches)
        AttachControl(row.tag, &(this->*row.swatch));
    return true;
}

bool CQV_MivoPreviewOptionsDialog4::InitControls()
{
    // The colours are fixed by the table and do not follow the pen colours setting.
    for (const PreviewOptionsSwatch& row : kPreviewOptionsSwatches)
        (this->*row.swatch).SetPixels(CQV_Color(row.colour));
    return true;
}

bool CQV_MivoPreviewOptionsDialog4::LoadData()
{
    const CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    for (const PreviewOptionsBox& row : kPreviewOptionsBoxes)
        (this->*row.box).SetCheck(s.*row.setting);
    return true;
}

// The reverse of LoadData: copies the state of each box in the table back to its setting.
bool CQV_MivoPreviewOptionsDialog4::SaveData()
{
    CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    for (const PreviewOptionsBox& row : kPreviewOptionsBoxes)
        s.*row.setting = (this->*row.box).GetCheck();
    return true;
}

bool CQV_MivoPreviewOptionsDialog4::OnInitDialog()
{
    // The order matters: pixels and checks are set on controls that are already attached.
    AttachControls();
    InitControls();
    LoadData();
    return true;
}

int CQV_MivoPreviewOptionsDialog4::OnCommand(uint64_t command, int64_t*)
{
    for (const PreviewOptionsBox& row : kPreviewOptionsBoxes) {
        if (command != row.tag)
            continue;
        // Stored before the workspace is asked for its preview flags, so the flags can take in the
        // new value. Without a workspace or a mat the setting is still kept and only the redraw is
        // skipped.
        Mivo_GetAppSettings().*row.setting = (this->*row.box).GetCheck();
        if (m_pWorkspace) {
            if (CQV_MivoControlMatUI* mat = m_pWorkspace->GetMatControl()) {
                mat->SetPreviewFlags(m_pWorkspace->GetPreviewFlags());
                mat->UpdateView(0);
            }
        }
        return 1;
    }
    if (command == QV_FourCC("ok  ")) {
        // The window may be deleted once this returns, so no member may be touched after it.
        Finish();
        return 1;
    }
    return 0;
}

bool CQV_MivoPreviewOptionsDialog4::OnClose()
{
    // The window is inside its own close handling here: it is deleted on the next
    // turn of the loop, and only if it is still the preview's window then.
    HideWindow();
    // Copied to locals because the posted task may run after this window is gone and must not read
    // its members.
    CQV_MivoWorkspaceHost* workspace = m_pWorkspace;
    CQV_Dialog* self = this;
    // The position is saved now, while the window still exists.
    Mivo_GetAppSettings().m_nPreviewWindowX = GetX();
    Mivo_GetAppSettings().m_nPreviewWindowY = GetY();
    QV_PostToMainThread([workspace, self] {
        // Liveness is checked before the workspace is asked. If the preview was closed some other
        // way in the meantime, or has another options window, the task does nothing.
        if (workspace && QV_IsLiveDialog(self) && workspace->GetPreviewOptionsDialog() == self)
            workspace->ClosePreview(false);
    });
    return true;
}

void CQV_MivoPreviewOptionsDialog4::Finish()
{
    Mivo_GetAppSettings().m_nPreviewWindowX = GetX();
    Mivo_GetAppSettings().m_nPreviewWindowY = GetY();
    EndDialog(int64_t(QV_FourCC("ok  ")));
    // Must stay the last step, since it deletes this object; the position is read and the dialog
    // ended before it.
    if (m_pWorkspace)
        m_pWorkspace->ClosePreview(false);
}
