// The Edit menu: copy, cut and the three pastes through the object clipboard, undo
// and redo, select all and deselect, and the paste state that follows the system
// clipboard.

#include "app/ui/CQV_MivoWorkspaceUI.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/canvas/CQV_MivoMatSelectionHold.h"
#include "app/ui/canvas/CQV_MivoToolUI.h"
#include "app/ui/host/Mivo_MessageBox.h"

namespace {

const char* const kObjectClipboardType = "com.orvane.mivo.obj";
// Only the type tells a later paste that the objects are ours; the value is never read.
constexpr int64_t kObjectClipboardMarker = 1234;
// Text and pictures of other programs; our own marker says nothing once the
// kept objects are gone.
constexpr unsigned kPasteMaskForeign = 1 | 2;
constexpr unsigned kPasteMaskAll = 1 | 2 | 4;
constexpr double kPasteFillGap = 0.1;  // inches between cells and at the area's edges

enum : unsigned long {
    kTextCut = 4033,
    kTextPaste = 4034,
    kTextPasteInPlace = 4035,
    kTextPasteToFill = 4037,
};

} // namespace

int CQV_MivoWorkspaceUI::UpdatePasteFromClipboard()
{
    // Read once per change of the clipboard: the menus then ask the flag, never the
    // desktop, whose owner may be slow to answer.
    unsigned long id = 0;
    m_bClipboardHasForeignData = m_Clipboard.GetAvailableFormat(kPasteMaskForeign, &id, GetParentWindow()) != QV_CLIP_NONE;
    EnablePaste(CanPaste());
    return 0;
}

void CQV_MivoWorkspaceUI::WatchClipboardForPaste()
{
    m_Clipboard.WatchChanges([](void* pWorkspace) { static_cast<CQV_MivoWorkspaceUI*>(pWorkspace)->CheckPasteState(); },
                             this);
    CheckPasteState();
}

void CQV_MivoWorkspaceUI::PublishObjectClipboard()
{
    if (!m_ObjectClipboard.IsEmpty()) {
        const int64_t marker = kObjectClipboardMarker;
        m_Clipboard.SetData(kObjectClipboardType, &marker, sizeof marker, GetParentWindow());
    }
    // EnablePaste covers 'past', 'mPst' and 'mPsf' together.
    EnablePaste(CanPaste());
}

void CQV_MivoWorkspaceUI::CopySelectionToClipboard()
{
    CQV_MivoPage* page = GetCurrentPage();
    if (!page)
        return;
    m_ObjectClipboard.Copy(&page->m_Selection);
    PublishObjectClipboard();
}

void CQV_MivoWorkspaceUI::CutSelectionToClipboard()
{
    CQV_MivoPage* page = GetCurrentPage();
    if (!page)
        return;
    Mivo_ResetModifyCount();
    CQV_UndoAction_Mivo* action = NewUndoAction(kTextCut, 0);
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeItems);
    m_ObjectClipboard.Copy(&page->m_Selection);
    page->DeleteSelectedLayers(GetFontList(), action);
    RefreshDocumentViews(false);
    if (Mivo_GetModifyCount(true) == 0) {
        // Nothing left the page: no step, and the system clipboard stays as it was.
        delete action;
        return;
    }
    if (action) {
        action->Commit();
        action->End(CQV_UndoAction_Mivo::kModeItems);
        AddUndoAction(action, 0);
    }
    OnSelectionChanged(&page->m_Selection, false);
    UpdateMatView(0);
    RefreshLayersPanel(false);
    PublishObjectClipboard();
}

void CQV_MivoWorkspaceUI::PasteKeptObjects(unsigned long textId, bool withOffset)
{
    CQV_MivoPage* page = GetCurrentPage();
    if (!page)
        return;
    Mivo_ResetModifyCount();
    CQV_UndoAction_Mivo* action = NewUndoAction(textId, 0);
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeItems);
    m_ObjectClipboard.Paste(page, withOffset, action, GetFontList());
    if (Mivo_GetModifyCount(true) > 0 && action) {
        action->Commit();
        action->End(CQV_UndoAction_Mivo::kModeItems);
        AddUndoAction(action, 0);
        if (withOffset)
            RefreshDocumentViews(false);
    } else {
        delete action;
    }
    OnSelectionChanged(&page->m_Selection, false);
    UpdateMatView(0);
    RefreshLayersPanel(false);
}

void CQV_MivoWorkspaceUI::PasteFromClipboard()
{
    unsigned long id = 0;
    switch (m_Clipboard.GetAvailableFormat(kPasteMaskAll, &id, GetParentWindow())) {
    case QV_CLIP_REGISTERED:
        PasteKeptObjects(kTextPaste, true);
        break;
    case QV_CLIP_IMAGE: {
        // A private folder per paste, removed once the import has read the picture.
        CQV_Path picture;
        if (m_Clipboard.GetImage(&picture) && !picture.GetPathString().empty()) {
            ImportPictureFile(picture);
            QV_RemoveClipboardImage(picture);
        }
        break;
    }
    case QV_CLIP_TEXT: {
        CQV_String text;
        if (m_Clipboard.GetText(&text))
            PasteText(text);
        break;
    }
    default:
        break;
    }
}

namespace {

// Title of the step that types pasted text.
constexpr unsigned long kTextPasteTyping = 4043;

// The UTF-16 units of pasted UTF-8 text that can become glyphs: line ends of any
// platform become one line break, other control characters and characters beyond
// 16 bits (glyphs keep 16-bit codes) are left out, as are malformed bytes.
std::vector<uint16_t> PastedTextUnits(const char* text)
{
    std::vector<uint16_t> units;
    const auto* p = reinterpret_cast<const unsigned char*>(text ? text : "");
    while (*p) {
        uint32_t c = *p;
        int more = 0;
        if (c < 0x80)
            more = 0;
        else if ((c & 0xE0) == 0xC0)
            c &= 0x1F, more = 1;
        else if ((c & 0xF0) == 0xE0)
            c &= 0x0F, more = 2;
        else if ((c & 0xF8) == 0xF0)
            c &= 0x07, more = 3;
        else {
            ++p;
            continue;
        }
        ++p;
        bool bad = false;
        for (int i = 0; i < more; ++i, ++p) {
            if ((*p & 0xC0) != 0x80) {
                bad = true;
                break;
            }
            c = (c << 6) | (*p & 0x3F);
        }
        if (bad)
            continue;
        if (c == '\r') {
            if (*p == '\n')
                ++p;
            c = '\n';
        }
        if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F || c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF))
            continue;
        units.push_back(uint16_t(c));
    }
    return units;
}

} // namespace

bool CQV_MivoWorkspaceUI::PasteTextAsTyping(const CQV_String& text)
{
    CQV_MivoPage* page = GetCurrentPage();
    CQV_MivoData* document = GetCurrentData();
    const std::vector<uint16_t> units = PastedTextUnits(text.GetString());
    if (!page || !document || units.empty())
        return true;
    const int32_t tool = document->m_ToolData.m_nTool;
    // One undo step for the whole paste, deletions included, so that undo restores
    // exactly the text there was.
    Mivo_ResetModifyCount();
    CQV_UndoAction_Mivo* action = NewUndoAction(kTextPasteTyping, 0);
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeItems);

    auto* edited = static_cast<CQV_MivoObjectGroupText*>(page->GetSelectedText());
    if (edited) {
        // Characters that match the text keep their glyphs and formatting; the rest are
        // typed in front of them, and what is left over at the end goes.
        std::vector<uint16_t> old;
        for (int64_t i = 0; i < edited->GetGlyphCount(); ++i)
            old.push_back(edited->GetGlyph(i)->m_Character);
        edited->SetCursor(0);
        size_t at = 0;
        int64_t inserted = 0;
        for (uint16_t unit : units) {
            if (at < old.size() && old[at] == unit) {
                edited->MoveCursor(1);
                ++at;
            } else if (AddTypedGlyph(unit, tool, action)) {
                ++inserted;
            }
        }
        // Also when the pasted string is the longer one: the text then holds exactly it.
        edited->SetCursor(edited->GetGlyphCount());
        const int64_t surplus = inserted + int64_t(old.size()) - int64_t(units.size());
        for (int64_t i = 0; i < surplus; ++i)
            page->DeleteTextGlyph(true, action);
    } else {
        for (uint16_t unit : units)
            AddTypedGlyph(unit, tool, action);
    }
    page->m_Selection.UpdateEffects();
    EndTextTypingStep(action);
    UpdateMatView(0);
    RefreshLayersPanel(false);
    OnSelectionChanged(&page->m_Selection, false);
    return true;
}

void CQV_MivoWorkspaceUI::PasteObjectsInPlace()
{
    PasteKeptObjects(kTextPasteInPlace, false);
}

void CQV_MivoWorkspaceUI::PasteObjectsToFill()
{
    CQV_MivoData* document = GetCurrentData();
    CQV_MivoPage* page = GetCurrentPage();
    if (!document || !page)
        return;
    if (CQV_MivoControlMatUI* mat = GetMatControl())
        mat->EndEditing();
    Mivo_ResetModifyCount();
    CQV_UndoAction_Mivo* action = NewUndoAction(kTextPasteToFill, 0);
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeSnapshot);
    MIVO_PASTE_FILL_RECORD fill;
    m_ObjectClipboard.GetSize(&fill.fWidth, &fill.fHeight);
    fill.fLeft = document->GetCutAreaLeft();
    fill.fRight = document->GetCutAreaRight();
    fill.fTop = document->GetCutAreaTop();
    fill.fBottom = document->GetCutAreaBottom();
    if (document->m_Orientation == 1) {
        std::swap(fill.fLeft, fill.fTop);
        std::swap(fill.fRight, fill.fBottom);
    }
    fill.fSpacingX = fill.fSpacingY = kPasteFillGap;
    m_ObjectClipboard.PasteFill(page, fill);
    UpdateMatView(0);
    RefreshLayersPanel(false);
    if (Mivo_GetModifyCount(true) > 0 && action) {
        action->End(CQV_UndoAction_Mivo::kModeSnapshot);
        AddUndoAction(action, 0);
    } else {
        delete action;
    }
}

void CQV_MivoWorkspaceUI::UndoOrRedo(bool redo)
{
    CQV_MivoData* document = GetCurrentData();
    CQV_UndoManager_Mivo* undo = GetCurrentUndoManager();
    if (!document || !undo)
        return;
    CQV_MivoControlMatUI* mat = GetMatControl();
    if (mat)
        mat->EndEditing();
    // The manager marks itself as undoing or redoing while the action runs.
    CQV_UndoAction* step = redo ? undo->GetRedoAction() : undo->GetUndoAction();
    const bool hadStep = step != nullptr;
    // A step that only regroups leaves every object as it looked: the mat draws only
    // what changed place or order, and the tool keeps what it holds (no object went).
    const bool regroups = step && static_cast<CQV_UndoAction_Mivo*>(step)->OnlyRegroups();
    // A step that only moves objects leaves every object on the page: the mat draws
    // the places they left and took.
    std::vector<uint64_t> moved;
    const bool moves = step && !regroups && static_cast<CQV_UndoAction_Mivo*>(step)->OnlyMoves(moved);
    const bool done = redo ? undo->Redo() : undo->Undo();
    // A path step hands its path to the pen; with another tool current nobody draws it.
    CQV_MivoToolData& tools = document->m_ToolData;
    if (tools.m_pDrawObject && tools.m_nTool != CQV_MivoToolData::Draw) {
        tools.m_pDrawObject->m_PathList.EndConstruction(8);
        tools.m_pDrawObject = nullptr;
    }
    m_Properties.UpdateAllSections();
    UpdateUndoMenu();
    if (CQV_MivoPage* page = GetCurrentPage()) {
        UpdateObjectMenus(true, &page->m_Selection);
        UpdatePathMenu(true, &page->m_Selection);
    }
    // The tool is made current again, so that it drops state about objects that went.
    // The page is drawn once: by the mat as it takes the tool, or here.
    if (regroups && done && mat) {
        mat->RepaintRegroupedObjects();
        m_bCommandDrewMat = true;
    } else if (moves && done && mat) {
        mat->SetHoverObject(nullptr);
        mat->RepaintObjectsOfIds(moved);
        m_bCommandDrewMat = true;
    } else {
        m_bHoldSelectionDraw = true;
        SetTool(document->m_ToolData.m_nTool);
        m_bHoldSelectionDraw = false;
        if (SwitchingToolDrawsMat())
            m_bCommandDrewMat = true;
        else
            UpdateMatView(0);
    }
    RefreshPageBar();
    RebuildPageMenu();
    RefreshLayersPanel(false);
    // A step whose record cannot be read back leaves the page as it is; say so.
    if (hadStep && !done)
        Mivo_MessageBox(GetParentWindow(), redo ? "Redo" : "Undo",
                        redo ? "The change could not be redone." : "The change could not be undone.");
}

void CQV_MivoWorkspaceUI::SelectAllWithTool()
{
    CQV_MivoPage* page = GetCurrentPage();
    if (!page)
        return;
    ChangeSelectionShownOnce(page, [this, page] {
        if (CQV_MivoControlMatUI* mat = GetMatControl())
            mat->SelectAll();
        else
            // Without a mat there is no tool: all means every free object of the page.
            Mivo_SelectAllObjects(page);
    });
}

void CQV_MivoWorkspaceUI::ClearPageSelection()
{
    CQV_MivoPage* page = GetCurrentPage();
    if (!page)
        return;
    ChangeSelectionShownOnce(page, [this, page] {
        if (CQV_MivoControlMatUI* mat = GetMatControl())
            mat->DeselectAll();
        else
            page->SelectAll(false);
    });
}

void CQV_MivoWorkspaceUI::ChangeSelectionShownOnce(CQV_MivoPage* page, const std::function<void()>& change)
{
    // The tool reports its change, and the change is shown here: on a page of many
    // objects each fill of the side bar and the menus walks the whole selection.
    const bool held = m_bHoldSelectionShow;
    m_bHoldSelectionShow = true;
    m_bSelectionEditNoted = false;
    // The mat's frame too is drawn once, below, not by the tool and again after it.
    std::optional<CQV_MivoMatSelectionHold> frameHeld(std::in_place);
    change();
    const bool noted = m_bSelectionEditNoted;
    m_bHoldSelectionShow = held;
    m_bSelectionEditNoted = false;
    // The menus, the side bar, the footer and the mat's frame.
    m_bSelectionOnlyChanged = true;
    OnSelectionChanged(&page->m_Selection, false);
    m_bSelectionOnlyChanged = false;
    if (noted)
        RefreshLayersPanel(false);
    frameHeld.reset();
    m_bCommandShowedSelection = true;
}

void CQV_MivoWorkspaceUI::DeleteSelectedAndRefresh()
{
    CQV_MivoPage* page = GetCurrentPage();
    if (!page || !DeleteSelection())
        return;
    OnSelectionChanged(&page->m_Selection, false);
    UpdateMatView(0);
    RefreshLayersPanel(false);
}
