/*
 * Runs the window that picks a pen from the pen sets and also edits those sets. The drop list
 * chooses a set, OnPenSetChanged passes it to the row view, and OK hands the selected pen to the
 * properties section through ApplyPen. Menu codes go through OnMenuCommand to the methods that
 * create, rename and delete; those that alter an existing set refuse a locked one. They change the
 * set in memory and its file at once, so Cancel does not take them back.
 */
#include "app/ui/effects/CQV_MivoPenColorDialog.h"

#include <algorithm>
#include <string>

#include "app/bridges/CQV_MivoMenuButtonBridge.h"
#include "app/document/CQV_MivoPen.h"
#include "app/ui/effects/CQV_MivoGradientPresetList.h"
#include "app/ui/effects/CQV_MivoRenameDialog.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Appearance.h"
#include "toolkit/ui/CQV_ColorPickerDialog.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

constexpr unsigned long kPenPromptTitle = 1056, kPenPrompt = 1057, kSetPromptTitle = 1058, kSetPrompt = 1059,
                        kDeletePenText = 3184, kDeletePenTitle = 3185, kDeleteSetText = 3186,
                        kDeleteSetTitle = 3187;

unsigned long PenDialogCheckName(const CQV_String& name, int64_t kind, void* pContext)
{
    // The context must be the pen dialog itself, which AskName passes as this along with the
    // function.
    return static_cast<const CQV_MivoPenColorDialog*>(pContext)->CheckName(name, kind);
}

} // namespace

// ---- the pen rows

void CQV_MivoControlPenColors::SetPenSet(CQV_MivoPenSet* pSet, CQV_MivoPen* pSelected)
{
    m_pSet = pSet;
    // Cleared first, so a pen with no counterpart in the new set leaves no row selected instead of
    // the previous one.
    m_pSelected = nullptr;
    // Objects hold copies of their pen: the set's own pen of the same id is the one picked.
    if (pSet && pSelected)
        for (CQV_MivoPen* pen : pSet->m_Pens)
            if (pen == pSelected || pen->m_PenId == pSelected->m_PenId)
                m_pSelected = pen;
    Refresh(true);
}

void CQV_MivoControlPenColors::SetSelection(CQV_MivoPen* pPen)
{
    m_pSelected = pPen;
    Refresh(true);
}

int64_t CQV_MivoControlPenColors::GetRowCount() const
{
    return m_pSet ? m_pSet->GetPenCount() : 0;
}

void CQV_MivoControlPenColors::DrawView(cairo_t* cr, int64_t width, int64_t height)
{
    cairo_save(cr);
    BeginRows(cr);
    if (m_pSet) {
        for (int64_t i = 0; i < m_pSet->GetPenCount(); ++i) {
            const double top = double(i * kRowHeight);
            // Rows run downwards, so the first one that starts at or below the bottom edge ends
            // the drawing.
            if (top >= double(height))
                break;
            const CQV_MivoPen* pen = m_pSet->GetPen(i);
            // Compared by id, so the row is marked even if the selection is a copy of the set's
            // pen.
            DrawRowFrame(cr, top, width, m_pSelected && pen->m_PenId == m_pSelected->m_PenId);
            double r = 0, g = 0, b = 0;
            pen->m_Color.GetRGB(&r, &g, &b);
            cairo_set_source_rgb(cr, r, g, b);
            cairo_rectangle(cr, 4, top + 4, 16, 16);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_move_to(cr, 32, top + 17);
            cairo_show_text(cr, pen->m_Name.GetString() ? pen->m_Name.GetString() : "");
        }
    }
    cairo_restore(cr);
}

void CQV_MivoControlPenColors::OnMouseDown(int64_t, int64_t y, uint64_t)
{
    CQV_MivoPen* pen = m_pSet ? m_pSet->GetPen(RowAt(y)) : nullptr;
    // A null pen, or no set at all, leaves the selection as it was.
    if (pen)
        SetSelection(pen);
}

// ---- the window

CQV_MivoPenColorDialog::CQV_MivoPenColorDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoPenSetList* pPenSets,
                                               CQV_MivoPen* pPen, int64_t* pColourState)
    : CQV_MivoWorkspaceWindow(pWorkspace), m_pPenSets(pPenSets), m_pPen(pPen), m_pColourState(pColourState),
      m_Pens(this)
{
    QV_RegisterPropSideBarViews();
}

bool CQV_MivoPenColorDialog::AttachControls()
{
    AttachControl(QV_FourCC("mShw"), &m_SetList);
    AttachControl(QV_FourCC("uPts"), &m_ScrollView);
    AttachControl(QV_FourCC("uPtv"), &m_Pens);
    AttachControl(QV_FourCC("bSet"), &m_SettingsButton);
    // The lambdas capture nothing, so the dialog travels as the untyped last argument and is cast
    // back. Without the menu resource the button gets no items.
    if (m_SettingsMenu.LoadMenu(nullptr, "IDR_MENU_PENS_SETTINGS", this))
        QV_SetMivoMenuButtonItems(
            &m_SettingsButton, &m_SettingsMenu,
            [](void* dialog, uint64_t code) { static_cast<CQV_MivoPenColorDialog*>(dialog)->OnMenuCommand(code); },
            this);
    // Clicking a pen row does not call UpdateMenu, so this callback is what brings the rename and
    // delete items for pens in line with the selection.
    m_SettingsButton.SetMenuCallback(
        [](CQV_MivoMenuButton*, void* dialog) { static_cast<CQV_MivoPenColorDialog*>(dialog)->UpdateMenu(); }, this);
    return true;
}

bool CQV_MivoPenColorDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    // Needs the scroll view's native handle, so it follows AttachControls.
    m_Pens.FitToScrollView(m_ScrollView.GetNativeHandle());
    UpdateControls(0, 0);
    UpdateMenu();
    return true;
}

void CQV_MivoPenColorDialog::UpdateControls(int64_t, int64_t)
{
    m_SetList.ResetContent();
    int64_t selected = 0;
    // The position in the drop list is also the index into m_pPenSets, and OnPenSetChanged depends
    // on that; sorting the list or leaving out a set would show the wrong one. The set of m_pPen
    // is preselected, or the first if none matches.
    for (int64_t i = 0; m_pPenSets && i < m_pPenSets->GetCount(); ++i) {
        const CQV_MivoPenSet* set = m_pPenSets->GetAt(i);
        m_SetList.AddString(set->m_Name.GetString() ? set->m_Name.GetString() : "");
        if (m_pPen && set->m_SetKey == m_pPen->m_SetKey)
            selected = i;
    }
    m_SetList.SetCurSel(selected);
    OnPenSetChanged();
}

void CQV_MivoPenColorDialog::OnPenSetChanged()
{
    CQV_MivoPenSet* set = m_pPenSets ? m_pPenSets->GetAt(m_SetList.GetCurSel()) : nullptr;
    // The pen is forgotten as soon as another set is shown, so returning to its set does not
    // select it again.
    if (!set || (m_pPen && m_pPen->m_SetKey != set->m_SetKey))
        m_pPen = nullptr;
    m_Pens.SetPenSet(set, m_pPen);
}

CQV_MivoPenSet* CQV_MivoPenColorDialog::SetOfPen(const CQV_MivoPen* pPen) const
{
    return pPen && m_pPenSets ? m_pPenSets->FindSet(pPen->m_SetKey) : nullptr;
}

void CQV_MivoPenColorDialog::UpdateMenu()
{
    CQV_MivoMenuButtonBridge* bridge = QV_GetMivoMenuButtonBridge(&m_SettingsButton);
    if (!bridge)
        return;
    const CQV_MivoPenSet* set = GetShownSet();
    // The items fall into three levels: a new set can be made at any time, changing a set or
    // adding a pen needs an unlocked set, and renaming or deleting a pen needs a selected pen as
    // well. The edit methods test the lock again themselves.
    const bool editable = set && !set->m_Lock;
    const bool pen = editable && m_Pens.GetSelection();
    bridge->EnableItem(QV_FourCC("cPsN"), false, true);
    for (uint64_t code : {QV_FourCC("cPsR"), QV_FourCC("cPsD"), QV_FourCC("cPnN")})
        bridge->EnableItem(code, false, editable);
    for (uint64_t code : {QV_FourCC("cPnR"), QV_FourCC("cPnD")})
        bridge->EnableItem(code, false, pen);
}

unsigned long CQV_MivoPenColorDialog::CheckName(const CQV_String& name, int64_t kind) const
{
    // Kinds 1 and 2 are a new and a renamed pen, 3 and 4 a new and a renamed set. The result 0
    // accepts the name; another value gives the reason, with empty tested first, then unsafe, then
    // taken.
    const bool pen = kind == 1 || kind == 2;
    if (name.GetLength() == 0)
        return pen ? kPenNameEmpty : kSetNameEmpty;
    // The same rules as file names, so that a set's name can always name its file.
    if (!CQV_MivoGradientPresetList::IsNameSafe(name))
        return kNameUnsafe;
    if (pen) {
        const CQV_MivoPenSet* set = GetShownSet();
        // Pen names need to be free only within the shown set, while set names are compared across
        // the whole list.
        return set && !set->IsPenNameFree(name) ? kPenNameTaken : 0;
    }
    return m_pPenSets && !m_pPenSets->IsSetNameFree(name) ? kSetNameTaken : 0;
}

bool CQV_MivoPenColorDialog::MakeNewSetFile(const CQV_String& name, CQV_Path& out) const
{
    // The name becomes part of a path, so it is tested here too, whatever the caller has done. An
    // empty folder path is refused because the file would have no folder to go in.
    if (!m_pPenSets || !CQV_MivoGradientPresetList::IsNameSafe(name) || m_pPenSets->m_Folder.GetPathString().empty())
        return false;
    // A set named Blue tries Blue.pens, then Blue 2.pens and so on up to Blue 9999.pens; if all of
    // them exist the result is false.
    for (int n = 1; n < 10000; ++n) {
        std::string file = name.GetString();
        if (n > 1)
            file += " " + std::to_string(n);
        file += ".pens";
        out.SetPathInFolder(m_pPenSets->m_Folder, file.c_str());
        CQV_Path parent;
        // The finished path must lie directly in the sets' folder, so a name that led elsewhere is
        // refused even if the name test let it through.
        if (!out.GetParentFolder(&parent) || !parent.ComparePaths(m_pPenSets->m_Folder))
            return false;
        // Another set's file, a renamed one's too, is never replaced.
        if (!out.FileExists())
            return true;
    }
    return false;
}

bool CQV_MivoPenColorDialog::AskName(unsigned long titleId, unsigned long promptId, int64_t kind,
                                     const CQV_String& start, CQV_String* pName)
{
    // The prompt gets the kind and the check function, so names are judged by CheckName. The
    // caller's string is written only after OK and keeps its value on Cancel.
    CQV_MivoRenameDialog prompt(titleId, promptId, start, kind, &PenDialogCheckName, this);
    if (prompt.DoModal(QV_GetAppInstance(), CQV_MivoRenameDialog::kControllerClass, this, 0, nullptr) !=
        int64_t(QV_FourCC("ok  ")))
        return false;
    *pName = prompt.GetName();
    return true;
}

bool CQV_MivoPenColorDialog::Ask(unsigned long titleId, unsigned long textId, const char* pName)
{
    CQV_String title(titleId), format(textId);
    std::string text = format.GetString() ? format.GetString() : "";
    const size_t at = text.find("%s");
    // The name is put in by replacing text, so a percent sign in it is not read as a format here.
    // Only the first marker is replaced, and the name is cut to 254 bytes.
    if (at != std::string::npos)
        text.replace(at, 2, std::string(pName ? pName : "").substr(0, 254));
    CQV_MessageBoxOptions box(nullptr, QV_MB_OK_CANCEL | QV_MB_WARNING, nullptr, nullptr);
    box.Show(title.GetString(), text.c_str());
    return box.m_Result == QV_RESULT_OK;
}

void CQV_MivoPenColorDialog::NewPen()
{
    CQV_MivoPenSet* set = GetShownSet();
    if (!set || set->m_Lock)
        return;
    CQV_Color colour(0.0, 0.0, 0.0);
    // Colour and name are both asked for before the pen is created, so cancelling either leaves
    // the set and its file as they were.
    if (!QV_PickColor(&colour, this))
        return;
    CQV_String name;
    if (!AskName(kPenPromptTitle, kPenPrompt, 1, CQV_String(""), &name))
        return;
    auto* pen = new CQV_MivoPen();
    pen->Set(colour, name);
    set->AddPen(pen);
    m_Pens.Refresh(true);
    set->WriteXml();
}

void CQV_MivoPenColorDialog::RenamePen()
{
    CQV_MivoPen* pen = m_Pens.GetSelection();
    // The set comes from the pen's own key, so the set that is changed and written is the one the
    // pen belongs to.
    CQV_MivoPenSet* set = SetOfPen(pen);
    if (!pen || !set || set->m_Lock)
        return;
    CQV_String name;
    // An unchanged name ends here too, and the file is not written again.
    if (!AskName(kPenPromptTitle, kPenPrompt, 2, pen->m_Name, &name) || name.IsEqual(pen->m_Name, true))
        return;
    pen->SetName(name);
    m_Pens.Refresh(true);
    set->WriteXml();
}

void CQV_MivoPenColorDialog::DeletePen()
{
    CQV_MivoPen* pen = m_Pens.GetSelection();
    CQV_MivoPenSet* set = SetOfPen(pen);
    if (!pen || !set || set->m_Lock || !Ask(kDeletePenTitle, kDeletePenText, pen->m_Name.GetString()))
        return;
    // The pen is not to be used after this line. Both places that may still point to it, m_pPen
    // and the row view's selection, are cleared next.
    set->RemovePen(pen->m_PenId);
    m_pPen = nullptr;
    m_Pens.SetSelection(nullptr);
    set->WriteXml();
}

void CQV_MivoPenColorDialog::NewSet()
{
    CQV_String name;
    if (!m_pPenSets || !AskName(kSetPromptTitle, kSetPrompt, 3, CQV_String(""), &name))
        return;
    auto* set = new CQV_MivoPenSet();
    set->SetName(name);
    m_pPenSets->AddSet(set);
    UpdateControls(0, 0);
    CQV_Path file;
    CQV_Path folder = m_pPenSets->m_Folder;
    // The folder is created before MakeNewSetFile chooses a file in it. If no file name can be
    // had, the set still stays in the list, but nothing is written.
    folder.CreateFolder();
    if (MakeNewSetFile(name, file))
        set->WriteXml(&file);
}

void CQV_MivoPenColorDialog::RenameSet()
{
    CQV_MivoPenSet* set = GetShownSet();
    CQV_String name;
    if (!set || set->m_Lock || !AskName(kSetPromptTitle, kSetPrompt, 4, set->m_Name, &name) ||
        name.IsEqual(set->m_Name, true))
        return;
    set->SetName(name);
    // Each pen carries a copy of its set's name, so the copies have to change along with the set
    // before it is written.
    for (CQV_MivoPen* pen : set->m_Pens)
        pen->m_SetName = name;
    UpdateControls(0, 0);
    // The set keeps its own file under its old name.
    set->WriteXml();
}

void CQV_MivoPenColorDialog::DeleteSet()
{
    CQV_MivoPenSet* set = GetShownSet();
    if (!set || set->m_Lock || !Ask(kDeleteSetTitle, kDeleteSetText, set->m_Name.GetString()))
        return;
    m_pPen = nullptr;
    // The path is copied while the set still exists; a set with no file on disk is just taken out
    // of the list.
    CQV_Path file = set->m_File;
    if (file.FileExists())
        file.DeleteFile();
    // The row view lets go of the set before RemoveSet, so it is not left pointing at one that is
    // gone. UpdateControls then shows a remaining set.
    m_Pens.SetPenSet(nullptr, nullptr);
    m_pPenSets->RemoveSet(set->m_SetKey);
    UpdateControls(0, 0);
}

void CQV_MivoPenColorDialog::OnMenuCommand(uint64_t code)
{
    if (code == QV_FourCC("cPsN"))
        NewSet();
    else if (code == QV_FourCC("cPsR"))
        RenameSet();
    else if (code == QV_FourCC("cPsD"))
        DeleteSet();
    else if (code == QV_FourCC("cPnN"))
        NewPen();
    else if (code == QV_FourCC("cPnR"))
        RenamePen();
    else if (code == QV_FourCC("cPnD"))
        DeletePen();
    // Runs after each code, even a cancelled one, because the edits can change the shown set and
    // the selection that the items depend on.
    UpdateMenu();
}

bool CQV_MivoPenColorDialog::ApplyPen()
{
    CQV_MivoPen* pen = m_Pens.GetSelection();
    // The false result makes OnCommand keep the window open when OK is pressed with no pen
    // selected.
    if (!pen)
        return false;
    m_pPen = pen;
    // Without a section the pen is still recorded in m_pPen and the result is true, so OK closes
    // the window.
    if (m_pSection)
        m_pSection->ApplyPen(*pen);
    return true;
}

int CQV_MivoPenColorDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("mShw")) {
        OnPenSetChanged();
        // Another set may be locked and may have no selected pen, so the menu items are worked out
        // again.
        UpdateMenu();
        return 1;
    }
    if (command == QV_FourCC("not!")) {
        Close(command);
        return 1;
    }
    if (command == QV_FourCC("ok  ")) {
        if (ApplyPen())
            Close(command);
        return 1;
    }
    // The settings button and the row view do their own work through callbacks and mouse handling;
    // their codes are only reported as handled.
    return command == QV_FourCC("bSet") || command == QV_FourCC("uPtv") ? 1 : 0;
}

void CQV_MivoPenColorDialog::Close(uint64_t code)
{
    EndDialog(int64_t(code));
}
