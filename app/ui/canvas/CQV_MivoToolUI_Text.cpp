/*
 * Turns presses, drags and keys on the mat into text editing. A press on a text places the cursor,
 * keeps that text in the mat's track state and starts a selection drag, which the moves extend and
 * the release ends; a press on empty mat only sets the point where typing will begin. The
 * text-on-path tool has its own press, which can also pair the clicked object with a new empty
 * text. Characters go to the workspace, and the text being edited is looked up in the page's
 * selection each time. Switching tools can remove empty texts, so a text pointer held across a
 * switch is checked against the page before it is used again.
 */
#include "app/ui/canvas/CQV_MivoToolUI_Text.h"

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectPath.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoTextProperties.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"

namespace {

// Undo titles: removing empty texts, starting a text on a path.
constexpr unsigned long kTextToolRemoveEmptyTitle = 4032;
constexpr unsigned long kTextToolOnPathTitle = 4090;
// The message of a text-on-path press on something that is not one path.
constexpr unsigned long kTextToolNoPathTitle = 3182;
constexpr unsigned long kTextToolNoPathText = 3183;
// Cursors: over a text, and over empty mat for the plain, vertical and path tools.
constexpr int kTextToolCursorOverText = 19;
constexpr int kTextToolCursorPlain = 21;
constexpr int kTextToolCursorVertical = 22;
constexpr int kTextToolCursorPath = 23;
// Command in the platform's modifier word.
constexpr uint64_t kTextToolCommandFlag = 0x100000;
// Page-object draw mode of the objects that are not selected.
constexpr unsigned long kTextToolDrawUnselected = 2;

// The tool that types texts of a kind.
int TextToolForKind(int kind)
{
    // Kind 0, and any number outside 1 to 3, belongs to the plain text tool.
    switch (kind) {
    case 1: return CQV_MivoToolData::TextVert;
    case 2: return CQV_MivoToolData::TextPath;
    case 3: return CQV_MivoToolData::TextArch;
    default: return CQV_MivoToolData::Text;
    }
}

uint64_t TextToolDrawFlags()
{
    const QV_APP_SETTINGS& settings = Mivo_GetAppSettings();
    return settings.m_bOutlinesOnly ? 1 : 0x23;
}

// The text of a text-on-path group, or null (also for a group whose pair is broken).
CQV_MivoObjectGroupText* TextToolPairText(CQV_MivoObject* object)
{
    CQV_MivoObject* text = nullptr;
    if (!object || object->m_Type != kMivoTypeGroupPath || !object->GetTextOnPathPair(&text, nullptr) || !text ||
        text->m_Type != kMivoTypeText)
        return nullptr;
    return static_cast<CQV_MivoObjectGroupText*>(text);
}

// A path object that carries a text on it stands for that text.
CQV_MivoObjectGroupText* TextToolCarriedText(CQV_MivoObject* object)
{
    // Both steps may come up empty: an object without a guide path, or a guide without a text,
    // answers null.
    auto* guide = object ? dynamic_cast<CQV_MivoObjectPath*>(object->m_pTextPath) : nullptr;
    CQV_MivoObject* text = guide ? guide->m_pText : nullptr;
    return text && text->m_Type == kMivoTypeText ? static_cast<CQV_MivoObjectGroupText*>(text) : nullptr;
}

// Whether the object is still in the page's tree: a tool switch may have removed an
// empty text.
bool TextToolOnPage(CQV_MivoPage* page, const CQV_MivoObject* object)
{
    // Climbs from the object through its parents. An object cut out of the tree reaches a null
    // parent before it meets the root, and so counts as gone.
    for (const CQV_MivoObject* o = object; o; o = o->m_pParent)
        if (o == page->m_pRoot)
            return true;
    return false;
}

// The text edited before a press on another place loses its cursor and editing flag.
void TextToolLeavePrevious(CQV_MivoPage* page, CQV_MivoObjectGroupText* previous, const CQV_MivoObject* now)
{
    // A press on the same text keeps its editing state. With now null, as on a press on empty mat,
    // the previous text always loses it if it is still on the page.
    if (!previous || previous == now || !TextToolOnPage(page, previous))
        return;
    previous->MoveCursorUp(true);
    previous->SetEditing(false);
}

// Margins of the bounds tests, in units: a press and a double click take the bounds as
// they are; the text-on-path tool and the hover cursor reach a little further.
constexpr double kTextToolPressMargin = 0.0;
// In units, although the tested point is in inches: 3 units are 1/32 inch.
constexpr double kTextToolNearMargin = 3.0;

// The page's selection becomes the topmost object at the point alone; that object.
CQV_MivoObject* TextToolSelectHit(CQV_MivoPage* page, double px, double py)
{
    // Passing no scratch selection makes the hit test change the page's own selection. Code that
    // needs the old selection must read it before calling this.
    return page->HitTestLayers(nullptr, true, px, py, kTextToolPressMargin);
}

} // namespace

// ---------------------------------------------------------------- helpers

CQV_MivoObjectGroupText* CQV_MivoToolUI_Text::EditedText() const
{
    CQV_MivoPage* page = m_pMat->GetPage();
    auto* text = page ? static_cast<CQV_MivoObjectGroupText*>(page->GetSelectedObject()) : nullptr;
    return text && text->m_Editing ? text : nullptr;
}

void CQV_MivoToolUI_Text::SwitchToKindTool(const CQV_MivoObjectGroupText* text)
{
    CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
    CQV_MivoData* document = m_pMat->GetDocument();
    const int wanted = TextToolForKind(text->m_TextKind);
    // SetTool is skipped when the right tool is already active, because a switch can remove empty
    // texts. After calling this, check with TextToolOnPage that the text is still there.
    if (workspace && document && document->m_ToolData.m_nTool != wanted)
        workspace->SetTool(wanted);
}

void CQV_MivoToolUI_Text::InsertionCursorLine(double ix, double iy, double h, double* line) const
{
    // All values are in units. The line runs from the insertion point to a y smaller by the font
    // height: at (96, 192) with a height of 24 it ends at (96, 168).
    line[0] = ix;
    line[1] = iy;
    line[2] = ix;
    line[3] = iy - h;
}

void CQV_MivoToolUI_TextVert::InsertionCursorLine(double ix, double iy, double h, double* line) const
{
    // Vertical text gets a level bar centred on the insertion point: x 96 with a height of 24 runs
    // from 84 to 108.
    line[0] = ix - h / 2;
    line[1] = iy;
    line[2] = ix + h / 2;
    line[3] = iy;
}

// Works with two layers: the tool layer holds the mat and the unselected objects, and the
// offscreen layer is that picture plus the text. Pass true when no press has filled the tool
// layer, as on a double click. During a selection drag PressOnText has filled it once, so each
// move redraws only the text and its companion object.
void CQV_MivoToolUI_Text::DrawEditedText(CQV_MivoObjectGroupText* text, bool prepareToolLayer)
{
    CQV_MivoPage* page = m_pMat->GetPage();
    CQV_MivoGfxContext& tool = m_pMat->GetToolLayer();
    CQV_MivoGfxContext& offscreen = m_pMat->GetOffscreenLayer();
    if (prepareToolLayer) {
        m_pMat->GetMatLayer().DrawContext(tool, 0, 0);
        tool.SaveState();
        m_pMat->ApplyViewTransform(tool);
        m_pMat->DrawPageObjects(page, tool, kTextToolDrawUnselected);
        tool.RestoreState();
    }
    // Copying the tool layer over the offscreen layer wipes the text and highlight drawn by the
    // previous call.
    tool.DrawContext(offscreen, 0, 0);
    offscreen.SaveState();
    m_pMat->ApplyViewTransform(offscreen);
    const uint64_t flags = TextToolDrawFlags();
    CQV_MivoObject* parent = text->m_pParent;
    CQV_MivoObject* other = nullptr;
    // The tool layer holds only unselected objects, so the object that shares a group with the
    // text is drawn here too, before the text so that the letters lie on top.
    if (parent && parent->m_Type == kMivoTypeGroupPath && parent->GetTextOnPathPair(nullptr, &other) && other)
        other->Draw(offscreen, flags, nullptr, nullptr);
    text->Draw(offscreen, flags, nullptr, nullptr);
    text->DrawSelection(offscreen, flags);
    // The selection frame and the rulers are drawn after the view transform has been taken off
    // again.
    offscreen.RestoreState();
    m_pMat->DrawSelectionFrame(offscreen);
    m_pMat->DrawRulerOverlay(false);
}

void CQV_MivoToolUI_Text::TakeSelectionProperties(CQV_MivoObjectGroupText* text)
{
    CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
    if (!workspace || !text)
        return;
    CQV_MivoTextProperties properties;
    text->GetSelectionProperties(properties);
    properties.Collect();
    // An empty collection leaves the current settings as they are.
    if (properties.m_Glyphs.empty())
        return;
    workspace->SetTextSettings(properties);
}

CQV_MivoObjectGroupText* CQV_MivoToolUI_Text::TextForDoubleClick(CQV_MivoObject* hit) const
{
    // The base tools answer only for a text that was hit directly; the text-on-path tool overrides
    // this to look inside pairs as well.
    return hit && hit->m_Type == kMivoTypeText ? static_cast<CQV_MivoObjectGroupText*>(hit) : nullptr;
}

// ---------------------------------------------------------------- press

bool CQV_MivoToolUI_Text::PressOnText(CQV_MivoObjectGroupText* text, double px, double py)
{
    CQV_MivoPage* page = m_pMat->GetPage();
    SwitchToKindTool(text);
    // Leaving the old tool drops empty selected texts; this one may have gone with them.
    if (!TextToolOnPage(page, text))
        return false;
    // When the cursor cannot be placed, no selection drag starts and m_pTextGroup is not set, so
    // the release has no text to redraw or read settings from.
    if (!text->PlaceCursorAt(px, py)) {
        m_pMat->ShowTextCursor(true);
        return false;
    }
    double l = 0, t = 0, r = 0, b = 0;
    text->GetCursorLine(&l, &t, &r, &b);
    m_pMat->SetTextCursorLine(l, t, r, b);
    // The link between press, drag and release: DragSelect extends the selection of this text, and
    // OnMouseUp reads its settings and then clears the pointer.
    m_pMat->GetTrackState().m_pTextGroup = text;
    // Fills the tool layer once for the whole drag. DragSelect and OnMouseUp rely on it when they
    // call DrawEditedText with false.
    m_pMat->GetMatLayer().DrawContext(m_pMat->GetToolLayer(), 0, 0);
    CQV_MivoGfxContext& tool = m_pMat->GetToolLayer();
    tool.SaveState();
    m_pMat->ApplyViewTransform(tool);
    m_pMat->DrawPageObjects(page, tool, kTextToolDrawUnselected);
    tool.RestoreState();
    m_pMat->BeginToolState(kTextSelectDragState, nullptr, px, py);
    return true;
}

void CQV_MivoToolUI_Text::PressOnEmpty(double px, double py)
{
    CQV_MivoPage* page = m_pMat->GetPage();
    CQV_MivoData* document = m_pMat->GetDocument();
    CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
    // Order matters: empty texts are removed first, then editing ends for the texts still
    // selected, and only then is the selection emptied. Cleared earlier, it would leave
    // EndTextEditing nothing to work on.
    FinishTyping();
    page->m_Selection.EndTextEditing();
    page->ClearSelection();
    // Recomposes the whole scene, so that the cursor and highlight of the text just left vanish
    // from the offscreen layer.
    CQV_MivoGfxContext& objects = m_pMat->GetObjectsLayer();
    m_pMat->ComposeScene(objects, 255);
    objects.DrawContext(m_pMat->GetOffscreenLayer(), 0, 0);
    m_pMat->DrawSelectionFrame(m_pMat->GetOffscreenLayer());
    m_pMat->DrawRulerOverlay(false);
    m_pMat->RedrawNative();

    if (document) {
        document->SetTextInsertPoint(px, py);
        document->SetTextClickPoint(px, py);
    }
    // The mat keeps its own copy of the insertion point, in inches like the document's. Whoever
    // moves one has to update the other, as DeleteCharacter does.
    m_pMat->m_TextInsertX = px;
    m_pMat->m_TextInsertY = py;
    // Typing after this press starts a new text.
    m_pMat->SetTextEntryMode(false);
    // One inch when there is no workspace to ask. The font size is in inches, so 0.25 gives a
    // cursor of 24 units.
    double h = 96.0;
    if (workspace) {
        workspace->SetTextDefaults(&workspace->GetTextProperties());
        h = 96.0 * workspace->GetTextProperties().m_FontSize;
    }
    double line[4];
    InsertionCursorLine(96.0 * px, 96.0 * py, h, line);
    m_pMat->SetTextCursorLine(line[0], line[1], line[2], line[3]);
    m_pMat->ShowTextCursor(true);
}

bool CQV_MivoToolUI_Text::OnMouseDown(long x, long y, uint64_t, double, double)
{
    CQV_MivoPage* page = m_pMat->GetPage();
    if (!page)
        return false;
    double px = 0, py = 0;
    m_pMat->ViewToDocument(&px, &py, double(x), double(y));
    // Must be read before the hit test below, which changes the selection that EditedText looks
    // at.
    CQV_MivoObjectGroupText* previous = EditedText();

    CQV_MivoObject* hit = TextToolSelectHit(page, px, py);
    CQV_MivoObjectGroupText* text = nullptr;
    if (hit && hit->m_Type == kMivoTypeText)
        text = static_cast<CQV_MivoObjectGroupText*>(hit);
    else if (hit && hit->m_Type == kMivoTypeGroupPath)
        text = TextToolPairText(hit);

    // Runs for both outcomes, since a press on empty mat also ends editing of the earlier text.
    TextToolLeavePrevious(page, previous, text);
    if (!text) {
        PressOnEmpty(px, py);
        return false;
    }
    return PressOnText(text, px, py);
}

bool CQV_MivoToolUI_TextPath::OnMouseDown(long x, long y, uint64_t, double, double)
{
    CQV_MivoPage* page = m_pMat->GetPage();
    if (!page)
        return false;
    double px = 0, py = 0;
    m_pMat->ViewToDocument(&px, &py, double(x), double(y));
    CQV_MivoObjectGroupText* previous = EditedText();
    CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
    void* parent = workspace ? workspace->GetParentWindow() : nullptr;

    // The object under the pointer; it joins the page selection only when the tool takes it,
    // so that a refused press changes nothing.
    CQV_MivoSelection scratch(nullptr);
    CQV_MivoObject* hit = page->HitTestLayers(&scratch, false, px, py, kTextToolNearMargin);
    if (!hit) {
        Mivo_MessageBoxId(parent, kTextToolNoPathTitle, kTextToolNoPathText);
        return false;
    }
    CQV_MivoObjectGroupText* text = nullptr;
    // Three ways to reach an existing text: through its pair group, directly, or through an object
    // that carries it. Only when none applies is the object considered as a path for a new text.
    if (hit->m_Type == kMivoTypeGroupPath) {
        text = TextToolPairText(hit);
        page->ClearSelection();
        page->m_Selection.Add(hit, false, false);
    } else if (hit->m_Type == kMivoTypeText) {
        text = static_cast<CQV_MivoObjectGroupText*>(hit);
    } else {
        text = TextToolCarriedText(hit);
    }
    if (text) {
        if (hit->m_Type != kMivoTypeGroupPath) {
            page->ClearSelection();
            // A text that belongs to a pair is selected through its group, so that text and path
            // stay together as one selected object. A text on its own is selected itself.
            page->m_Selection.Add(text->m_pParent && text->m_pParent->m_Type == kMivoTypeGroupPath ? text->m_pParent
                                                                                                    : text,
                                  false, false);
        }
        TextToolLeavePrevious(page, previous, text);
        return PressOnText(text, px, py);
    }
    // A new text can start only on a single object with exactly one subpath; groups and compound
    // paths get the message instead.
    if (hit->IsContainer() || !hit->HasSingleSubPath()) {
        Mivo_MessageBoxId(parent, kTextToolNoPathTitle, kTextToolNoPathText);
        return false;
    }
    StartTextOnPath(page, hit, px, py);
    return false;
}

void CQV_MivoToolUI_TextPath::StartTextOnPath(CQV_MivoPage* page, CQV_MivoObject* object, double px, double py)
{
    CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
    CQV_MivoData* document = m_pMat->GetDocument();
    // Comes before this method's own undo action begins, because removing empty texts pushes an
    // undo step of its own.
    FinishTyping();
    CQV_UndoAction_Mivo* action = workspace ? workspace->CreateUndoAction(kTextToolOnPathTitle, 0) : nullptr;
    // Begun before MakePathObject and the regrouping below, so that the state recorded is the one
    // before any change.
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeSnapshot);
    auto* guide = object->MakePathObject(false) ? dynamic_cast<CQV_MivoObjectPath*>(object->m_pTextPath) : nullptr;
    if (!guide) {
        // The action was never pushed, so a failed start leaves no undo step. Deleting a null
        // action does nothing.
        delete action;
        Mivo_MessageBoxId(workspace ? workspace->GetParentWindow() : nullptr, kTextToolNoPathTitle,
                          kTextToolNoPathText);
        return;
    }

    double start = 0.0;
    // If no length is found for the pressed point, the text starts at the beginning of the path.
    if (!guide->FindLengthAtPoint(px, py, &start))
        start = 0.0;
    guide->SetStartLength(start);
    CQV_Point<double> at, direction;
    double ix = px, iy = py;
    // Moves the insertion point from the pressed point onto the path itself. The path answers in
    // units, so an x of 240 becomes 2.5 inches; without an answer the pressed point stands.
    if (guide->GetPointAtLength(start, &at, &direction)) {
        ix = at.x / 96.0;
        iy = at.y / 96.0;
    }
    if (document) {
        document->SetTextInsertPoint(ix, iy);
        document->SetTextClickPoint(ix, iy);
    }
    m_pMat->m_TextInsertX = ix;
    m_pMat->m_TextInsertY = iy;
    const double h = workspace ? 96.0 * workspace->GetTextProperties().m_FontSize : 96.0;
    double line[4];
    InsertionCursorLine(96.0 * ix, 96.0 * iy, h, line);
    m_pMat->SetTextCursorLine(line[0], line[1], line[2], line[3]);
    m_pMat->ShowTextCursor(true);
    page->ClearSelection();

    // The clicked object leaves its place for a pair group of an empty text and itself.
    auto* text = new CQV_MivoObjectGroupTextPath();
    const CQV_Color colour = object->m_LayerColor;
    // The object has to leave its old parent before the new group takes it as a child.
    object->RemoveFromParent();
    auto* group = new CQV_MivoObjectGroupPath();
    group->AddChild(text);
    group->AddChild(object);
    // Linking comes after both members are in the group; start is the length along the path where
    // the text begins.
    group->LinkText(start);
    group->SetPermanentGroup(true);
    group->SetLayerColor(colour);
    group->SetName(CQV_String("<Text Path>"));
    page->AddObject(group, 0, nullptr);
    page->m_Selection.Add(group, false, false);
    Mivo_AddModifyCount(1);
    if (workspace)
        workspace->RefreshProperties(0);
    // An action exists only if a workspace created it, so the workspace needs no check of its own
    // inside.
    if (action) {
        action->End(CQV_UndoAction_Mivo::kModeSnapshot);
        workspace->PushUndoAction(action);
    }
}

// ---------------------------------------------------------------- pointer

bool CQV_MivoToolUI_Text::OnMouseMove(long x, long y, uint64_t)
{
    // While a selection is being dragged, moves only extend it, and the hover cursor is left
    // alone.
    if (m_pMat->GetDragState() == kTextSelectDragState) {
        DragSelect(x, y);
        return false;
    }
    CQV_MivoPage* page = m_pMat->GetPage();
    if (!page || m_pMat->GetTextMode() != 1)
        return false;
    double px = 0, py = 0;
    m_pMat->ViewToDocument(&px, &py, double(x), double(y));
    // A scratch selection: hovering selects nothing.
    CQV_MivoSelection scratch(nullptr);
    CQV_MivoObject* hit = page->HitTestLayers(&scratch, false, px, py, kTextToolNearMargin);
    if (!hit) {
        const int id = m_pMat->GetToolId();
        m_pMat->SetCursor(id == CQV_MivoToolData::TextPath   ? kTextToolCursorPath
                          : id == CQV_MivoToolData::TextVert ? kTextToolCursorVertical
                                                             : kTextToolCursorPlain,
                          false);
    } else if (hit->m_Type == kMivoTypeText) {
        // Over anything else, a text-on-path group included, the cursor stays as it was.
        m_pMat->SetCursor(kTextToolCursorOverText, false);
    }
    return false;
}

void CQV_MivoToolUI_Text::DragSelect(long x, long y)
{
    auto* text = static_cast<CQV_MivoObjectGroupText*>(m_pMat->GetTrackState().m_pTextGroup);
    // The drag state alone is not enough; the text from the press must still be set.
    if (!text)
        return;
    double px = 0, py = 0;
    m_pMat->ViewToDocument(&px, &py, double(x), double(y));
    text->ExtendSelectionTo(px, py);
    DrawEditedText(text, false);
    m_pMat->SetViewModeAndRedraw(1);
}

bool CQV_MivoToolUI_Text::OnMouseUp(long, long, uint64_t)
{
    CQV_MivoMouseTrackState& ts = m_pMat->GetTrackState();
    if (auto* text = static_cast<CQV_MivoObjectGroupText*>(ts.m_pTextGroup)) {
        DrawEditedText(text, false);
        m_pMat->SetViewModeAndRedraw(1);
        // The settings shown for further typing are taken from the finished selection, so this
        // waits for the release and is not repeated on every move.
        TakeSelectionProperties(text);
        CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
        CQV_MivoPage* page = m_pMat->GetPage();
        if (workspace && page) {
            workspace->OnSelectionEdited(&page->m_Selection, 0);
            workspace->RefreshFooterSection(&page->m_Selection);
        }
        // Cleared so that a later move or release cannot work on this text again.
        ts.m_pTextGroup = nullptr;
    }
    // Done for every release, also after a press on empty mat, where the cursor at the new
    // insertion point must stay visible.
    m_pMat->EndToolState(false);
    m_pMat->ShowTextCursor(true);
    return true;
}

bool CQV_MivoToolUI_Text::OnDoubleClick(long x, long y, uint64_t)
{
    CQV_MivoPage* page = m_pMat->GetPage();
    if (!page)
        return false;
    double px = 0, py = 0;
    m_pMat->ViewToDocument(&px, &py, double(x), double(y));
    // As in OnMouseDown, the edited text is read before the hit test replaces the selection.
    CQV_MivoObjectGroupText* previous = EditedText();
    CQV_MivoObject* hit = TextToolSelectHit(page, px, py);
    CQV_MivoObjectGroupText* text = TextForDoubleClick(hit);
    if (!text)
        return false;
    TextToolLeavePrevious(page, previous, text);
    SwitchToKindTool(text);
    if (!TextToolOnPage(page, text))
        return false;
    text->SelectAllText();
    DrawEditedText(text, true);
    // The horizontal and the text-on-path tools leave the length search unshifted.
    if (TextKind() == 0 || TextKind() == 2)
        Mivo_SetPathOffset(0, 0);
    m_pMat->RedrawNative();
    return true;
}

CQV_MivoObjectGroupText* CQV_MivoToolUI_TextPath::TextForDoubleClick(CQV_MivoObject* hit) const
{
    // The nearest relation wins: the text of a pair group, then a text carried by the object, then
    // the object itself if it is a text. A null hit passes through all three and answers null. The
    // base OnDoubleClick calls this method, which is how the text-on-path tool selects a text
    // through its path.
    if (CQV_MivoObjectGroupText* text = TextToolPairText(hit))
        return text;
    if (CQV_MivoObjectGroupText* text = TextToolCarriedText(hit))
        return text;
    return CQV_MivoToolUI_Text::TextForDoubleClick(hit);
}

bool CQV_MivoToolUI_TextPath::OnDoubleClick(long x, long y, uint64_t flags)
{
    return CQV_MivoToolUI_Text::OnDoubleClick(x, y, flags);
}

bool CQV_MivoToolUI_Text::OnZoomGestureBegin() { return m_pMat->BeginZoomGestureWithZoomTool(); }

// ---------------------------------------------------------------- keys

bool CQV_MivoToolUI_Text::OnModifiersChanged(uint64_t flags)
{
    // Holding Command lends the user the arrow tool. The second test stops another modifier change
    // from pushing it again while a temporary tool is already on.
    if ((flags & kTextToolCommandFlag) && !m_pMat->HasTemporaryTool()) {
        m_pMat->PushArrowTool();
        return true;
    }
    return false;
}

bool CQV_MivoToolUI_Text::OnKeyDown(unsigned short ch, uint64_t)
{
    CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
    CQV_MivoData* document = m_pMat->GetDocument();
    // Backspace and Return arrive through their own keys.
    if (ch != 0 && ch != 8 && ch != 13 && workspace && document)
        workspace->TypeCharacter(ch, document->m_ToolData.m_nTool);
    return true;
}

bool CQV_MivoToolUI_Text::OnReturnKey()
{
    // A line break is plain text whatever text tool types it.
    if (CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace())
        workspace->TypeCharacter(10, CQV_MivoToolData::Text);
    return true;
}

bool CQV_MivoToolUI_Text::OnEndDrag()
{
    // Ending a text tool means going back to the arrow tool; the cleanup of empty texts belongs to
    // OnDeactivate.
    if (CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace())
        workspace->SetTool(CQV_MivoToolData::Arrow);
    return true;
}

bool CQV_MivoToolUI_Text::DeleteCharacter(bool backward)
{
    CQV_MivoPage* page = m_pMat->GetPage();
    CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
    CQV_MivoData* document = m_pMat->GetDocument();
    // With anything but texts selected nothing is deleted, and the key still counts as handled.
    if (!page || !workspace || !document || !page->m_Selection.IsAllText())
        return true;
    workspace->DeleteTextCharacter(backward);
    // Deleting can move the document's insertion point, so the mat's copy is refreshed before the
    // cursor is updated.
    document->GetTextInsertPoint(&m_pMat->m_TextInsertX, &m_pMat->m_TextInsertY);
    m_pMat->UpdateTextCursor();
    workspace->UpdateMatView(0);
    workspace->RefreshProperties(0);
    return true;
}

bool CQV_MivoToolUI_Text::OnDeleteKey() { return DeleteCharacter(true); }

bool CQV_MivoToolUI_Text::OnForwardDeleteKey() { return DeleteCharacter(false); }

bool CQV_MivoToolUI_Text::MoveCursorInText(int direction)
{
    CQV_MivoObjectGroupText* text = EditedText();
    if (!text)
        return true;
    // 0 and 1 step one place back or forward, 2 goes up a line and any other value goes down.
    // Without an edited text the key is taken and nothing moves.
    switch (direction) {
    case 0: text->MoveCursorBy(-1); break;
    case 1: text->MoveCursorBy(1); break;
    case 2: text->MoveCursorUp(false); break;
    default: text->MoveCursorDown(false); break;
    }
    m_pMat->UpdateTextCursor();
    // The text settings follow the cursor, so that they match the text it now stands in.
    TakeSelectionProperties(text);
    return true;
}

bool CQV_MivoToolUI_Text::OnLeftArrowKey() { return MoveCursorInText(0); }

bool CQV_MivoToolUI_Text::OnRightArrowKey() { return MoveCursorInText(1); }

bool CQV_MivoToolUI_Text::OnUpArrowKey() { return MoveCursorInText(2); }

bool CQV_MivoToolUI_Text::OnDownArrowKey() { return MoveCursorInText(3); }

// ---------------------------------------------------------------- ending

void CQV_MivoToolUI_Text::FinishTyping()
{
    CQV_MivoPage* page = m_pMat->GetPage();
    CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
    if (!page || !workspace)
        return;
    // The action is created before it is known whether there is anything to remove, because the
    // removal records into it. It is pushed only if something went, and otherwise deleted, so no
    // empty undo step appears.
    CQV_UndoAction_Mivo* action = workspace->CreateUndoAction(kTextToolRemoveEmptyTitle, 0);
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeItems);
    // Works on the whole page, while OnDeactivate looks only at the selection.
    if (page->RemoveEmptyObjects(4, action)) {
        if (action) {
            action->Commit();
            action->End(CQV_UndoAction_Mivo::kModeItems);
            workspace->PushUndoAction(action);
        }
        workspace->RefreshProperties(0);
    } else {
        delete action;
    }
}

void CQV_MivoToolUI_Text::OnDeactivate()
{
    CQV_MivoPage* page = m_pMat->GetPage();
    // Typing is on while the page shows its text cursor, whichever half of its blink
    // the cursor is in.
    if (!page || !m_pMat->IsPageTextCursorShown())
        return;
    m_pMat->ShowTextCursor(false);
    CQV_MivoSelection& selection = page->m_Selection;
    CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
    // A selection that mixes texts with other objects is not searched for empty texts, but its
    // editing still ends below.
    if (workspace && selection.GetCount() > 0 && (selection.IsAllText() || selection.IsAllTextOnPath())) {
        CQV_UndoAction_Mivo* action = workspace->CreateUndoAction(kTextToolRemoveEmptyTitle, 0);
        if (action)
            action->Begin(CQV_UndoAction_Mivo::kModeItems);
        // Removes the selected texts that are empty, the step the undo title names. A true answer
        // means something went, so there is something to undo.
        if (selection.DeleteLayers(page, action)) {
            if (action) {
                action->Commit();
                action->End(CQV_UndoAction_Mivo::kModeItems);
                workspace->PushUndoAction(action);
            }
            workspace->RefreshProperties(0);
        } else {
            delete action;
        }
    }
    // Runs after the removal, so that only the texts that remain have their editing ended.
    selection.EndTextEditing();
    m_pMat->SetTextEntryMode(false);
}
