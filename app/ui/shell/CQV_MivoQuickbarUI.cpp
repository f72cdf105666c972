/*
 * Runs the quick bar from one table that ties each button to its layout tag, tip, icon and
 * availability. The constructor uses the table to set the owner bar and mark missing commands, and
 * AttachControls later walks it again to bind views, tips and images. A click carries its tag as
 * the command, which the bar passes unchanged to the workspace. Enabled states may be set before
 * the views exist, so they are applied once more at the end of binding.
 */
#include "app/ui/shell/CQV_MivoQuickbarUI.h"

#include <spdlog/spdlog.h>

#include "app/bridges/CQV_MivoQuickbarViews.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"

namespace {

// One button's fixed data. The pointer to member names a field and not an object, so the same
// constant table serves whichever bar applies it with this->*.
struct QuickbarButtonRow {
    CQV_MivoQuickbarButton CQV_MivoQuickbarUI::*button;
    uint64_t tag;
    unsigned long toolTip;
    const char* image;
    // The window it opens is not built yet: the button stays disabled.
    bool missing;
};

// In the order the buttons are bound, given their tips and their images.
const QuickbarButtonRow kQuickbarButtons[] = {
    {&CQV_MivoQuickbarUI::m_buttonNew, QV_FourCC("new "), 2000, "tb_new.icns", false},
    {&CQV_MivoQuickbarUI::m_buttonOpen, QV_FourCC("open"), 2001, "tb_open.icns", false},
    {&CQV_MivoQuickbarUI::m_buttonSave, QV_FourCC("save"), 2002, "tb_save.icns", false},
    {&CQV_MivoQuickbarUI::m_buttonCut, QV_FourCC("cut "), 2214, "tb_cut.icns", false},
    {&CQV_MivoQuickbarUI::m_buttonCopy, QV_FourCC("copy"), 2215, "tb_copy.icns", false},
    {&CQV_MivoQuickbarUI::m_buttonPaste, QV_FourCC("past"), 2216, "tb_paste.icns", false},
    {&CQV_MivoQuickbarUI::m_buttonUndo, QV_FourCC("undV"), 2217, "tb_undo.icns", false},
    {&CQV_MivoQuickbarUI::m_buttonRedo, QV_FourCC("redV"), 2218, "tb_redo.icns", false},
    {&CQV_MivoQuickbarUI::m_buttonImport, QV_FourCC("mImp"), 2219, "tb_import.icns", false},
    {&CQV_MivoQuickbarUI::m_buttonTrace, QV_FourCC("mTbm"), 2220, "tb_trace.icns", false},
    {&CQV_MivoQuickbarUI::m_buttonLibrary, QV_FourCC("mWns"), 2221, "tb_library.icns", false},
    {&CQV_MivoQuickbarUI::m_buttonStore, QV_FourCC("mBuy"), 2222, "tb_store.icns", true},
    {&CQV_MivoQuickbarUI::m_buttonLoadMat, QV_FourCC("mMTt"), 2223, "tb_loadmat.icns", false},
    {&CQV_MivoQuickbarUI::m_buttonPreview, QV_FourCC("mPrv"), 2232, "tb_preview.icns", false},
    {&CQV_MivoQuickbarUI::m_buttonCutter, QV_FourCC("mCut"), 2224, "tb_cutter.icns", false},
};

} // namespace

bool CQV_MivoQuickbarButton::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachQuickbarButton(this, view);
}

bool CQV_MivoQuickbarButton::OnCreate(uint64_t, int64_t, int64_t)
{
    m_HoverImage = "tool_hover.icns";
    m_SelectedImage = "tool_selected.icns";
    return true;
}

void CQV_MivoQuickbarButton::Enable(bool enable)
{
    // The missing mark wins over the caller. For the store button Enable(true) works out as true
    // && !true, so it stays disabled, and callers such as EnableButtons need no special case for
    // it.
    CQV_ControlButton::Enable(enable && !m_bCommandMissing);
    Redraw();
}

void CQV_MivoQuickbarButton::SetCommandMissing(bool missing)
{
    // The mark is set before Enable runs. Clearing it later does not enable the button by itself:
    // that takes another Enable(true).
    m_bCommandMissing = missing;
    if (missing)
        Enable(false);
}

bool CQV_MivoQuickbarButton::SetImage(const char* pImageName, uint64_t)
{
    return QV_SetQuickbarButtonIcon(this, pImageName);
}

bool CQV_MivoQuickbarButton::SetDisabledImage(const char* pImageName)
{
    // A null name is stored as an empty one, because a std::string must not be assigned a null
    // pointer.
    m_DisabledImage = pImageName ? pImageName : "";
    return true;
}

bool CQV_MivoQuickbarButton::SetButtonText(const char* pText)
{
    return QV_SetQuickbarButtonText(this, pText);
}

CQV_MivoQuickbarUI::CQV_MivoQuickbarUI(CQV_MivoWorkspaceHost* pWorkspace) : m_pWorkspace(pWorkspace)
{
    for (const QuickbarButtonRow& row : kQuickbarButtons) {
        (this->*row.button).SetOwnerBar(this);
        // Marked at construction, so a button without its command is already disabled when the
        // workspace first sets states or the views are bound.
        if (row.missing)
            (this->*row.button).SetCommandMissing(true);
    }
    // The spare button has no row in the table, so the loop above does not reach it.
    m_buttonSpare.SetOwnerBar(this);
}

bool CQV_MivoQuickbarUI::AttachControls()
{
    QV_RegisterQuickbarViews();
    // Binding comes first because the tips below depend on which buttons found a view in the
    // layout.
    for (const QuickbarButtonRow& row : kQuickbarButtons)
        AttachControl(row.tag, &(this->*row.button));
    // A button whose tag is absent from the layout gets no tip.
    for (const QuickbarButtonRow& row : kQuickbarButtons)
        if (!(this->*row.button).IsNotAttached())
            m_ToolTips.AddTool(&(this->*row.button), row.toolTip);
    for (const QuickbarButtonRow& row : kQuickbarButtons)
        (this->*row.button).SetImage(row.image);
    // These five alone are given a greyed icon name here, by hand, since the table has no column
    // for it.
    m_buttonCut.SetDisabledImage("tb_cutG.icns");
    m_buttonCopy.SetDisabledImage("tb_copyG.icns");
    m_buttonPaste.SetDisabledImage("tb_pasteG.icns");
    m_buttonUndo.SetDisabledImage("tb_undoG.icns");
    m_buttonRedo.SetDisabledImage("tb_redoG.icns");
    // The views come up enabled: they take the states the workspace gave the buttons.
    for (const QuickbarButtonRow& row : kQuickbarButtons)
        (this->*row.button).Enable((this->*row.button).IsEnabled());
    spdlog::debug("Quickbar loaded");
    return true;
}

int CQV_MivoQuickbarUI::OnCommand(uint64_t command, int64_t* pResult)
{
    // Without a workspace the command is answered with 0, as not handled.
    return m_pWorkspace ? m_pWorkspace->OnCommand(command, pResult) : 0;
}

bool CQV_MivoQuickbarUI::EnableButtons(bool enable)
{
    // A new button must be added to this list as well as to the table, or it keeps its state when
    // the others change. New, Open, Load mat and the spare button are left out.
    for (CQV_MivoQuickbarButton* button : {&m_buttonSave, &m_buttonCut, &m_buttonCopy, &m_buttonPaste, &m_buttonUndo,
                                           &m_buttonRedo, &m_buttonImport, &m_buttonTrace, &m_buttonLibrary,
                                           &m_buttonStore, &m_buttonPreview, &m_buttonCutter})
        button->Enable(enable);
    return true;
}
