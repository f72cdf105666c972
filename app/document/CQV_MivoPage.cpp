/*
 * Keeps one page's object tree under a root it owns, and runs the editing steps on it: adding,
 * deleting, grouping, selecting, merging and erasing. Most steps read the page's selection, which
 * holds plain pointers into the tree, so they copy that list and clear it before objects move or
 * are freed. Where an undo action is passed, items are added in the order the changes happen, and
 * undo runs them newest first. Pending transforms of a layer are handed down to its shapes before
 * those shapes change parent or go to a boolean operation. The erase is the longest path: it sorts
 * the layers into touched and untouched, calls a hook, then uses that sorting to spare the
 * untouched ones in measuring and clean-up.
 */
#include "app/document/CQV_MivoPage.h"
#include "app/records/Mivo_HookLog.h"
#include "app/document/Mivo_PrefetchFields.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <unordered_set>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoOverlapOutline.h"
#include "app/document/CQV_MivoRect_p.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/geometry/Mivo_Matrix.h"
#include "app/document/CQV_MivoObjectCanvas.h"
#include "app/document/CQV_MivoGuideline.h"
#include "app/document/Mivo_GroupObjects.h"

// Both hooks may be null: MergeWithTouchedObject and EraseWithShape test them before the call and
// report an empty hook otherwise.
Mivo_BoolUnionFn g_MivoBoolUnion = nullptr;
Mivo_BoolEraseFn g_MivoBoolEraseWithFront = nullptr;

namespace {

// The object of a layer the erase shape merges with: containers are searched from the
// front child back, descending where the bounds meet the shape's.
CQV_MivoObject* FindMergeTarget(CQV_MivoObject* o, CQV_MivoObject* shape, const CQV_MivoSubPath* first)
{
    // Only an object with children counts as a container here; one without any falls through to
    // the leaf tests below.
    if (!o->m_Children.empty()) {
        const std::vector<CQV_MivoObject*> children = o->m_Children;
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if ((*it)->BoundsIntersect(shape))
                if (CQV_MivoObject* found = FindMergeTarget(*it, shape, first))
                    return found;
        // A container is not itself a target, even when its bounds meet the shape's and none of
        // its children fits.
        return nullptr;
    }
    if (!o->IsVisible() || o->IsLocked())
        return nullptr;
    // The conditional binds last, so either test alone makes the object the target. The
    // containment test also runs when the shape has no sub-path and first is null.
    return (first && o->HitSubPath(first, 0)) || o->ContainsPathsOf(shape) ? o : nullptr;
}

// The kinds the clean-up deletes when they are left without children.
bool IsEmptiedContainer(const CQV_MivoObject* c, int flags)
{
    // Bit 1 stands for groups, 2 for folders and 4 for texts, so flags of 5 take groups and texts
    // but leave folders, and 255 takes all three. The children are not looked at: the caller must
    // already know there are none.
    return (c->m_Type == kMivoTypeGroup && (flags & 1)) || (c->m_Type == kMivoTypeText && (flags & 4)) ||
           (c->m_Type == kMivoTypeFolder && (flags & 2));
}

// The root's rectangles as its measurement from the children makes them, gathered in
// parts: without a NaN among them, uniting is free of order.
struct ErasedLayersBounds {
    // Both rectangles mean something only once any is true; plain turns false for good at the
    // first suspect number.
    CQV_Rect<double> node, tight;
    bool any = false, plain = true;
    void Add(const CQV_MivoObject* c)
    {
        // A child with a zero rectangle adds no extent; uniting it would drag the result to the
        // origin.
        if (mivo_rect::IsZero(c->m_NodeBounds))
            return;
        const CQV_Rect<double>& a = c->m_NodeBounds;
        const CQV_Rect<double>& b = c->m_Bounds;
        // One NaN among the eight numbers makes the whole sum NaN, so a single test covers them.
        // Infinities of opposite sign do so too, which merely sends the caller to the full
        // measurement.
        if (std::isnan(a.left + a.top + a.right + a.bottom + b.left + b.top + b.right + b.bottom))
            plain = false;
        // The first rectangle is copied, not united, because the zero rectangle the members start
        // with would count as a point at the origin.
        if (!any) {
            node = a;
            tight = b;
            any = true;
        } else {
            mivo_rect::Unite(node, a);
            mivo_rect::Unite(tight, b);
        }
    }
    void StoreIn(CQV_MivoObject* root) const
    {
        // Call this only while plain is true, since the flag is set on the root without another
        // test. With nothing added, both rectangles go back to the default.
        root->m_bChildBoundsPlain = true;
        root->m_NodeBounds = any ? node : CQV_Rect<double>();
        root->m_Bounds = any ? tight : CQV_Rect<double>();
    }
};

// Appends the leaves under o that are visible and unlocked, in child order. Below o a branch is
// entered only where its bounds meet the shape's; o itself is not tested, so the caller has to
// have done that.
void CollectEraseTargets(CQV_MivoObject* o, CQV_MivoObject* shape, std::vector<CQV_MivoObject*>& out)
{
    if (!o->m_Children.empty()) {
        const std::vector<CQV_MivoObject*> children = o->m_Children;
        for (CQV_MivoObject* c : children)
            if (c->BoundsIntersect(shape))
                CollectEraseTargets(c, shape, out);
        return;
    }
    if (o->IsVisible() && !o->IsLocked())
        out.push_back(o);
}

// Layer colours handed out in turn by every page (each page keeps its own position).
constexpr uint32_t kLayerColors[17] = {
    0xDD0000, 0x00DD00, 0x0000DD, 0xDD00DD, 0x00DDDD, 0xDDDD00, 0xFF9670, 0xB4D98C, 0x6E96CF,
    0x8F6EB0, 0xED85B5, 0xE95541, 0x7EBE33, 0x005D49, 0xE1007A, 0xB9A388, 0x4C2B11,
};

// For example 0xFF9670 splits into red FF, green 96 and blue 70 and is packed as 0x7096FF.
CQV_Color FromRgb(uint32_t rgb)
{
    // The table is written as red, green, blue bytes; packed colours keep red low.
    const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return CQV_Color(r | (g << 8) | (b << 16));
}

// Numbers a parent before its children and finishes one child's subtree before the next: a root at
// 1 with a first layer holding two shapes gives the layer 2, the shapes 3 and 4, and the next
// layer 5.
void Number(CQV_MivoObject* o, int64_t& counter)
{
    o->m_OrderNumber = counter++;
    for (CQV_MivoObject* c : o->m_Children)
        Number(c, counter);
}

} // namespace

// m_pDocument has to be set before ResetRoot runs, as that asks the document for the default name
// and colour. A page without a document gets id 0 and the built-in defaults.
CQV_MivoPage::CQV_MivoPage(CQV_MivoData* document) : m_Selection(this), m_pDocument(document)
{
    m_ShowGuides = g_MivoShowGuidesDefault;
    m_PageId = document ? document->NextPageId(true) : 0;
    ResetRoot();
    if (document)
        ++document->m_NextPageNumber;
    m_pGuides = new CQV_MivoGuidelineList();
}

CQV_MivoPage::~CQV_MivoPage()
{
    // The selection goes first, while the objects its entries point at still exist.
    m_Selection.Clear();
    delete m_pRoot;
    m_pRoot = nullptr;
    delete m_pCanvas;
    delete m_pGuides;
    delete m_pWorkspaceData;
}

// Replaces the tree with an empty root and puts name, colour and registration marks back to their
// defaults. The constructor calls this as well, so m_pRoot has to start as null for the delete to
// do nothing then.
void CQV_MivoPage::ResetRoot()
{
    m_Selection.Clear();
    delete m_pRoot;
    // The index answers for the tree just deleted, so it must be emptied before anyone looks up an
    // id in the new one.
    m_IdIndex.Clear();
    m_pRoot = new CQV_MivoObjectRoot();
    m_pRoot->SetPageRecursive(this);
    m_RegMarkMode = 0;
    std::fill(std::begin(m_RegMarkRect), std::end(m_RegMarkRect), 0.0);
    if (m_pDocument) {
        m_pDocument->GetDefaultPageName(m_Name, false);
        m_Color = CQV_Color(m_pDocument->GetDefaultPageColor(true));
    } else {
        m_Name = "Page 1";
        m_Color = CQV_Color(0xFFFFFFu);
    }
}

void CQV_MivoPage::SetName(const CQV_String& name)
{
    // Setting the same name again leaves the modify count alone, so the document does not count as
    // changed.
    if (!m_Name.IsEqual(name, true)) {
        m_Name = name;
        Mivo_AddModifyCount(1);
    }
}

void CQV_MivoPage::SetColor(const CQV_Color& colour)
{
    if (m_Color != colour) {
        m_Color = colour;
        Mivo_AddModifyCount(1);
    }
}

int64_t CQV_MivoPage::GetPageIndex() const { return m_pDocument ? m_pDocument->GetPageIndex(this) : -1; }

// The page takes the canvas over and deletes the one it held. The early return matters: given the
// same pointer, the delete would free the canvas about to be stored.
void CQV_MivoPage::SetCanvas(CQV_MivoObjectCanvas* canvas)
{
    if (canvas == m_pCanvas)
        return;
    delete m_pCanvas;
    m_pCanvas = canvas;
}

// The array is kept as left, right, top, bottom, not in the order of the parameters: a call with
// 1, 2, 3, 4 stores 1, 3, 2, 4.
void CQV_MivoPage::SetRegMarkRect(double left, double top, double right, double bottom)
{
    m_RegMarkRect[0] = left;
    m_RegMarkRect[1] = right;
    m_RegMarkRect[2] = top;
    m_RegMarkRect[3] = bottom;
}

// Each side is the outer one of the two corners lying on it, which allows for a slightly turned
// mark. Corners (0,1), (10,0), (11,8), (1,9) give left 0, top 0, right 11 and bottom 9.
void CQV_MivoPage::GetRegMarkBounds(CQV_Rect<double>& out) const
{
    const double* c = m_RegMarkCorners;  // tl x y, tr x y, br x y, bl x y
    out.left = std::min(c[0], c[6]);
    out.top = std::min(c[1], c[3]);
    out.right = std::max(c[2], c[4]);
    out.bottom = std::max(c[7], c[5]);
}

// Returns the colour at the current position, then moves on; after index 16, the last of the 17,
// the position returns to 0.
CQV_Color CQV_MivoPage::NextLayerColor()
{
    const CQV_Color colour = FromRgb(kLayerColors[m_LayerColorIndex]);
    m_LayerColorIndex = (m_LayerColorIndex + 1 >= 17) ? 0 : m_LayerColorIndex + 1;
    return colour;
}

// ---------------------------------------------------------------- tree-wide services

void CQV_MivoPage::NumberObjects()
{
    if (!m_pRoot)
        return;
    // Counting starts at 1 with the root itself, so the first layer gets 2.
    int64_t counter = 1;
    Number(m_pRoot, counter);
}

void CQV_MivoPage::CollectIds(std::vector<uint32_t>& ids)
{
    if (m_pRoot)
        m_pRoot->CollectIds(ids, true);
    // unique drops only equal neighbours, hence the sort before it. Ids the caller already had in
    // the list are sorted and merged along with the new ones.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

void CQV_MivoPage::CollectDrawable(std::vector<CQV_MivoObject*>& out)
{
    if (m_pRoot)
        m_pRoot->CollectDrawable(out);
}

void CQV_MivoPage::CollectPrintable(std::vector<CQV_MivoObject*>& out)
{
    if (m_pRoot)
        m_pRoot->CollectPrintable(out);
}

void CQV_MivoPage::CollectVisibleImages(std::vector<CQV_MivoObject*>& out)
{
    if (m_pRoot)
        m_pRoot->CollectVisibleImages(out);
}

void CQV_MivoPage::PropagateId(uint32_t id)
{
    if (m_pRoot)
        m_pRoot->PropagateId(id, true);
}

void CQV_MivoPage::RemapChildren(void* table, void* arg)
{
    if (m_pRoot)
        m_pRoot->RemapChildren(table, arg);
}

void CQV_MivoPage::RefreshRootTransform()
{
    if (m_pRoot)
        m_pRoot->RefreshTransform(0);
}

void CQV_MivoPage::UpdateMaterialPresets(const CQV_MivoCutMaterialPreset* preset,
                                         const CQV_MivoCutMaterialPreset* replacement)
{
    if (m_pRoot)
        Mivo_UpdateMaterialPresets(m_pRoot, preset, replacement);
}

void CQV_MivoPage::SetAllVisible(bool visible, int)
{
    if (m_pRoot)
        m_pRoot->SetVisible(visible);
}

void CQV_MivoPage::SetAllLocked(bool locked, int)
{
    if (m_pRoot)
        m_pRoot->SetLocked(locked);
}

void CQV_MivoPage::ToggleAllVisible()
{
    if (m_pRoot)
        m_pRoot->ToggleVisible();
    // The toggle may have hidden objects that were selected, so no selection is carried over it.
    ClearSelection();
}

void CQV_MivoPage::ToggleAllLocked()
{
    if (m_pRoot)
        m_pRoot->ToggleLocked();
    ClearSelection();
}

CQV_MivoObject* CQV_MivoPage::FindObjectById(uint64_t id) const
{
    if (!m_pRoot)
        return nullptr;
    // The root answers to its own id here; other ids go through the index.
    if (m_pRoot->m_UniqueId == id)
        return m_pRoot;
    return m_IdIndex.Find(m_pRoot, id);
}

bool CQV_MivoPage::CopyLayersFrom(const CQV_MivoPage* other)
{
    // Fails only when a page or root is absent. A layer that cannot be cloned is left out and the
    // result is still true.
    if (!other || !other->m_pRoot || !m_pRoot)
        return false;
    for (CQV_MivoObject* layer : other->m_pRoot->m_Children) {
        // The refresh below maps every copied path from its saved positions.
        CQV_MivoObject* copy = layer->Clone(1, 0xFFFF | CQV_MivoObject::kMivoAttrMappedLater);
        if (!copy)
            continue;
        copy->SetPageRecursive(this);
        m_pRoot->AddChild(copy);
    }
    // The clones were made with their mapping put off, so this one refresh after the loop has to
    // run before their points are used.
    m_pRoot->RefreshTransform(0);
    return true;
}

// ---------------------------------------------------------------- adding and deleting

int CQV_MivoPage::AddObject(CQV_MivoObject* object, int flags, CQV_UndoAction_Mivo* action)
{
    // Returns 1 when the object was taken in, and 0 when it was refused and still belongs to the
    // caller. A glyph goes into the selected text, or into a text made for it; anything else
    // becomes a child of the root.
    if (!object || !m_pRoot)
        return 0;
    object->SetPageRecursive(this);
    if (object->m_Type == kMivoTypeGlyph) {
        auto* glyph = static_cast<CQV_MivoObjectGlyph*>(object);
        auto* text = static_cast<CQV_MivoObjectGroupText*>(GetSelectedText());
        const bool created = !text;
        if (created) {
            // Texts on a path or an arch are not made here: the caller keeps the glyph.
            if (glyph->m_GlyphType == CQV_MivoObjectGlyph::kTypeHorizontal)
                text = new CQV_MivoObjectGroupText();
            else if (glyph->m_GlyphType == CQV_MivoObjectGlyph::kTypeVertical)
                text = new CQV_MivoObjectGroupTextVertical();
            else
                return 0;
            text->SetPageRecursive(this);
            // Bit 1 of the flags asks for the next layer colour. A new text takes it here, whereas
            // a glyph joining an existing text uses none up.
            if (flags & 1)
                text->SetLayerColor(NextLayerColor());
            m_pRoot->AddChild(text);
            double x = 0.0, y = 0.0;
            if (m_pDocument)
                m_pDocument->GetTextInsertPoint(&x, &y);
            text->SetPosition(x, y);
            // The new text becomes the whole selection, so that the next glyph added finds it
            // through GetSelectedText and joins it.
            ClearSelection();
            m_Selection.Add(text, false, false);
        }
        // Read before the glyph goes in, because UpdateName below may change it and the undo item
        // needs both names.
        const CQV_String nameBefore = text->m_Name;
        text->AddGlyph(glyph, action);
        // A glyph inside a selected text is flagged as selected like the rest of it.
        if (glyph->m_pParent == text)
            glyph->SetSelected(text->m_Selected, true);
        text->UpdateName();
        text->ApplyPendingFontSize(glyph);
        // A text made here is recorded as one added layer, with its glyph inside it. For a text
        // that was there before, the glyph is recorded alone, and only if it really ended up
        // directly under that text.
        if (action && created) {
            action->AddItem(new CQV_UndoActionItem_Mivo_AddLayer(text));
        } else if (action && glyph->m_pParent == text) {
            auto* item = new CQV_UndoActionItem_Mivo_AddGlyph(glyph);
            item->m_bNames = true;
            item->m_NameBefore = nameBefore;
            item->m_NameAfter = text->m_Name;
            action->AddItem(item);
        }
        return 1;
    }
    if (flags & 1)
        object->SetLayerColor(NextLayerColor());
    m_pRoot->AddChild(object);
    if (action)
        action->AddItem(new CQV_UndoActionItem_Mivo_AddLayer(object));
    return 1;
}

bool CQV_MivoPage::InsertBelowObject(CQV_MivoObject* object, CQV_MivoObject* reference, int flags)
{
    // The reference must have a parent to insert into, so the root cannot serve as one. Nothing is
    // recorded for undo here.
    if (!object || !reference || !reference->m_pParent)
        return false;
    if (flags & 1)
        object->SetLayerColor(NextLayerColor());
    CQV_MivoObject* parent = reference->m_pParent;
    const int64_t index = std::max<int64_t>(parent->GetChildIndex(reference) - 1, 0);
    object->SetPageRecursive(this);
    return parent->InsertChild(object, index);
}

bool CQV_MivoPage::DeleteLayer(CQV_MivoObject* object, CQV_MivoFontList* fonts, CQV_UndoAction_Mivo* action)
{
    // Detaches the object, then either hands it to the undo item or deletes it when there is no
    // action. In both cases the caller must not use it afterwards, unless it goes through that
    // item.
    if (!object)
        return false;
    // Deleting a child of a path group deletes the whole group, so object and parent may be the
    // same from here on.
    CQV_MivoObject* parent = object->m_pParent;
    if (parent && parent->m_Type == kMivoTypeGroupPath)
        object = parent;
    // No entry may outlive the object it names: drop the object and its descendants.
    m_Selection.ForgetSubtree(object);
    // Built while the object still has its parent and its place among the siblings, both of which
    // RemoveFromParent takes away.
    CQV_UndoActionItem_Mivo_DeleteLayer* item = action ? new CQV_UndoActionItem_Mivo_DeleteLayer(object) : nullptr;
    if (fonts)
        fonts->ReleaseObjectFonts(object);
    object->RemoveFromParent();
    // The child's item goes first: undo runs newest first, so the emptied parent is back
    // before the child returns into it.
    if (item)
        action->AddItem(item);
    else
        delete object;
    // An emptied container goes too, and its own parent after it, up to but not including the
    // root. The comparison with object comes before any read of parent's members: after the switch
    // to a path group, parent is the object that was just removed and maybe freed.
    if (parent && parent != object && parent->IsContainer() && parent->m_Type != kMivoTypeRoot &&
        parent->m_Children.empty())
        DeleteLayer(parent, fonts, action);
    return true;
}

bool CQV_MivoPage::DeleteSelectedLayers(CQV_MivoFontList* fonts, CQV_UndoAction_Mivo* action)
{
    // A copy, because ClearSelection empties the original list.
    std::vector<CQV_MivoObject*> objects = m_Selection.m_Objects;
    ClearSelection();
    for (CQV_MivoObject* o : objects)
        DeleteLayer(o, fonts, action);
    // Counts one modification for the whole batch, and none when nothing was selected.
    if (!objects.empty())
        Mivo_AddModifyCount(1);
    return true;
}

// This leaves no undo record. Fonts are released and the selection cleared while the objects still
// exist.
void CQV_MivoPage::DeleteAllLayers(CQV_MivoFontList* fonts)
{
    if (fonts && m_pRoot)
        fonts->ReleaseObjectFonts(m_pRoot);
    ClearSelection();
    if (m_pRoot)
        m_pRoot->RemoveAllChildren(true);
}

int64_t CQV_MivoPage::DeleteEmptyObjects(int flags, CQV_UndoAction_Mivo* action)
{
    return DeleteEmptyObjectsSkipping(flags, action, nullptr);
}

int64_t CQV_MivoPage::DeleteEmptyObjectsSkipping(int flags, CQV_UndoAction_Mivo* action,
                                                 const std::vector<uint8_t>* skipLayers)
{
    if (!m_pRoot)
        return 0;
    // Counts the empty containers the walk finds itself. Parents that DeleteLayer removes because
    // they became empty are not added: a group holding just one empty group counts as 1 although
    // both go.
    int64_t count = 0;
    // Walks a copy of every child list, so deletions never disturb the walk.
    auto walk = [&](auto& self, CQV_MivoObject* object) -> void {
        const std::vector<CQV_MivoObject*> children = object->m_Children;
        // The flags are matched to the root's children by position, so they are used only when
        // both lists have the same length; otherwise every layer is walked.
        const bool skipping = object == m_pRoot && skipLayers && skipLayers->size() == children.size();
        for (size_t i = 0; i < children.size(); ++i) {
            if (skipping && (*skipLayers)[i])
                continue;
            CQV_MivoObject* c = children[i];
            // A container with children is entered, not tested. If the walk empties it,
            // DeleteLayer has removed it by the time the call returns, whatever the flags say, so
            // c must not be read after it.
            if (!c->m_Children.empty()) {
                self(self, c);
                continue;
            }
            if (!IsEmptiedContainer(c, flags))
                continue;
            m_Selection.Remove(c);
            DeleteLayer(c, nullptr, action);
            ++count;
        }
    };
    walk(walk, m_pRoot);
    return count;
}

bool CQV_MivoPage::DuplicateObjects(const std::vector<CQV_MivoObject*>* list, CQV_MivoObject* object,
                                    CQV_UndoAction_Mivo* action)
{
    // Without an object the list is worked through, one call per entry. A null entry ends in this
    // branch again with no list and does nothing, and a clone that fails inside the list does not
    // change the result.
    if (!object) {
        if (list)
            for (CQV_MivoObject* o : *list)
                DuplicateObjects(nullptr, o, action);
        return true;
    }
    CQV_MivoObject* clone = object->Clone(1, 0xFFFF);
    if (!clone)
        return false;
    // The copy joins the original's parent, or the root when the original has none.
    CQV_MivoObject* parent = object->m_pParent ? object->m_pParent : m_pRoot;
    clone->SetPageRecursive(this);
    parent->AddChild(clone);
    // Refreshes the whole layer around the copy, or the parent itself when no layer stands above
    // it.
    CQV_MivoObject* layer = parent->GetLayer();
    (layer ? layer : parent)->RefreshTransform(0);
    if (action)
        action->AddItem(new CQV_UndoActionItem_Mivo_AddLayer(clone));
    return true;
}

// ---------------------------------------------------------------- selection

void CQV_MivoPage::SelectAll(bool flag)
{
    // Called with false, this only clears the selection.
    ClearSelection();
    if (!flag || !m_pRoot)
        return;
    // Runs from the last child to the first, so the frontmost layer comes first in the selection.
    for (auto it = m_pRoot->m_Children.rbegin(); it != m_pRoot->m_Children.rend(); ++it)
        if ((*it)->IsVisible() && !(*it)->IsLocked())
            m_Selection.Add(*it, false, false);
}

CQV_MivoObject* CQV_MivoPage::FindObjectNear(double x, double y, double tx, double ty)
{
    return m_pRoot ? m_pRoot->FindFrontmostNear(nullptr, 4, x, y, tx, ty) : nullptr;
}

CQV_MivoObject* CQV_MivoPage::FindObjectAt(int flags, double x, double y, double tolerance)
{
    // Finding changes nothing: the add-to-selection flag is not passed on.
    return m_pRoot ? m_pRoot->FindFrontmostAt(nullptr, flags & ~8, x, y, tolerance, tolerance) : nullptr;
}

CQV_MivoObject* CQV_MivoPage::HitTestLayers(CQV_MivoSelection* selection, bool clear, double x, double y,
                                            double margin)
{
    if (!selection)
        selection = &m_Selection;
    if (clear)
        selection->Clear();
    // The search gets no selection to fill, so the object is added below, and only if it is not
    // selected yet.
    CQV_MivoObject* hit = m_pRoot ? m_pRoot->FindFrontmostAt(nullptr, 0, x, y, margin, margin) : nullptr;
    if (hit && !selection->Contains(hit))
        selection->Add(hit, false, false);
    return hit;
}

int64_t CQV_MivoPage::SelectInRect(double x, double y, double w, double h)
{
    if (m_pRoot)
        m_pRoot->SelectByRectFiltered(&m_Selection, 0x100, x, y, w, h);
    // Counts everything selected, including objects that were selected before the call.
    return m_Selection.CountObjects(nullptr);
}

CQV_MivoObject* CQV_MivoPage::SelectAt(CQV_MivoSelection* selection, bool clear, int flags, double x, double y,
                                       double tx, double ty)
{
    if (!selection)
        selection = &m_Selection;
    if (clear)
        selection->Clear();
    return m_pRoot ? m_pRoot->FindFrontmostAt(selection, flags, x, y, tx, ty) : nullptr;
}

int64_t CQV_MivoPage::SelectCrossingLine(CQV_MivoSelection* selection, int flags, double x1, double y1, double x2,
                                         double y2)
{
    if (!selection)
        selection = &m_Selection;
    int64_t count = 0;
    // An empty selection searches the whole page; otherwise the line only narrows down what is
    // already selected.
    if (selection->m_Objects.empty()) {
        if (m_pRoot)
            count = m_pRoot->SelectCrossingLine(selection, flags, x1, y1, x2, y2);
    } else {
        // The results go into the same selection the search starts from, so its objects are copied
        // out before it is cleared.
        const std::vector<CQV_MivoObject*> objects = selection->m_Objects;
        selection->Clear();
        for (CQV_MivoObject* o : objects)
            count += o->SelectCrossingLine(selection, flags, x1, y1, x2, y2);
    }
    selection->EndAreaSelect();
    return count;
}

int64_t CQV_MivoPage::SelectByPath(const CQV_MivoSubPath* subPath, CQV_MivoSelection* selection, int flags)
{
    if (!selection)
        selection = &m_Selection;
    const int64_t n = m_pRoot ? m_pRoot->SelectBySubPath(subPath, selection, flags) : 0;
    selection->EndAreaSelect();
    return n;
}

int64_t CQV_MivoPage::SelectByRect(CQV_MivoSelection* selection, int flags, double x, double y, double w, double h)
{
    if (!selection)
        selection = &m_Selection;
    const int64_t n = m_pRoot ? m_pRoot->SelectByRect(selection, flags, x, y, w, h) : 0;
    selection->EndAreaSelect();
    return n;
}

bool CQV_MivoPage::GroupSelection()
{
    const std::vector<CQV_MivoObject*> objects = m_Selection.m_Objects;
    // The selection is cleared before the group is known to succeed, so after a false result
    // nothing is selected.
    ClearSelection();
    CQV_MivoObject* group = Mivo_MakeGroup(objects, 0);
    if (!group)
        return false;
    // Flags of 0 and no action mean no new layer colour and no undo item; the overload with an
    // action records the grouping as a whole.
    AddObject(group, 0, nullptr);
    m_Selection.Add(group, false, false);
    return true;
}

bool CQV_MivoPage::GroupSelection(CQV_UndoAction_Mivo* action)
{
    if (!action)
        return GroupSelection();
    const std::vector<CQV_MivoObject*> objects = m_Selection.m_Objects;
    // Made before the grouping, while the objects still have their old parents. If the grouping
    // fails, the pointer frees the item unused.
    auto item = std::make_unique<CQV_UndoActionItem_Mivo_Group>(objects);
    if (!GroupSelection())
        return false;
    // After a successful grouping the selection holds the new group alone, so the front entry is
    // that group.
    item->NoteGroup(m_Selection.m_Objects.empty() ? nullptr : m_Selection.m_Objects.front());
    action->AddItem(item.release());
    Mivo_AddModifyCount(1);
    return true;
}

bool CQV_MivoPage::MoveSelectionInto(CQV_MivoObject* target, CQV_MivoObject* anchor)
{
    if (!target)
        return false;
    // Hands the pending transform of the target's layer down first, so that it is not applied to
    // the objects that move in.
    CQV_MivoObject* layer = target->GetLayer();
    (layer ? layer : target)->RefreshGeometry(0);
    // What the target cannot hold stays where it is.
    std::vector<CQV_MivoObject*> objects;
    for (CQV_MivoObject* o : m_Selection.m_Objects)
        if (target->CanHoldChild(o))
            objects.push_back(o);
    ClearSelection();
    // All objects leave their parents before the anchor's index is read, since removing a sibling
    // shifts it. Moving a behind b in a, b, c leaves b, c, so the position is 1 and the result b,
    // a, c.
    for (CQV_MivoObject* o : objects)
        o->RemoveFromParent();
    const int64_t position = anchor ? target->IndexOf(anchor) + 1 : 0;
    for (CQV_MivoObject* o : objects)
        target->InsertChild(o, std::clamp<int64_t>(position, 0, static_cast<int64_t>(target->m_Children.size())));
    // The containers the move emptied go; the target, its parents and what was moved
    // stay even when empty (an empty text dropped into an empty group).
    std::set<const CQV_MivoObject*> keep(objects.begin(), objects.end());
    for (const CQV_MivoObject* p = target; p; p = p->m_pParent)
        keep.insert(p);
    // Searches the whole page, so a container that was empty before the move goes as well. A
    // container in keep is not entered, and so nothing below the target or the moved objects is
    // removed.
    std::function<void(CQV_MivoObject*)> sweep = [&](CQV_MivoObject* parent) {
        const std::vector<CQV_MivoObject*> children = parent->m_Children;
        for (CQV_MivoObject* child : children) {
            if (!child->IsContainer() || keep.count(child))
                continue;
            if (child->m_Children.empty())
                parent->RemoveChild(child, true, nullptr);
            else
                sweep(child);
        }
    };
    if (m_pRoot)
        sweep(m_pRoot);
    return true;
}

bool CQV_MivoPage::BringSelectionToFront()
{
    // The loop runs over the live selection, so BringToFront must not add or remove entries; the
    // same holds for the three methods that follow.
    for (CQV_MivoObject* o : m_Selection.m_Objects)
        o->BringToFront();
    return true;
}

bool CQV_MivoPage::BringSelectionForward()
{
    for (CQV_MivoObject* o : m_Selection.m_Objects)
        o->BringForward();
    return true;
}

bool CQV_MivoPage::SendSelectionBackward()
{
    for (CQV_MivoObject* o : m_Selection.m_Objects)
        o->SendBackward();
    return true;
}

bool CQV_MivoPage::SendSelectionToBack()
{
    for (CQV_MivoObject* o : m_Selection.m_Objects)
        o->SendToBack();
    return true;
}

namespace {

// What refreshing the objects' layers refreshes: each one's layer (the object itself
// when it stands under the root), each once.
std::vector<CQV_MivoObject*> RefreshedLayers(const std::vector<CQV_MivoObject*>& objects)
{
    // Layers come out in the order they are first met: two shapes of one layer and a shape
    // directly under the root give two entries.
    std::vector<CQV_MivoObject*> layers;
    std::unordered_set<const CQV_MivoObject*> seen;
    for (CQV_MivoObject* o : objects) {
        if (!o)
            continue;
        CQV_MivoObject* layer = o->GetLayer();
        if (!layer)
            layer = o;
        if (seen.insert(layer).second)
            layers.push_back(layer);
    }
    return layers;
}

// Whether refreshing the layer hands a move down to its shapes: it or a container in it
// holds a matrix of its own. Without one the refresh would only map every shape's points
// through its own matrix again, to where they already are.
bool HoldsPendingMove(const CQV_MivoObject* o)
{
    if (!o->IsContainer())
        return false;
    if (!Mivo_MatrixIsIdentity(o->m_Transform) || o->m_PreTransform.IsMade() || o->m_PreTransform2.IsMade() ||
        o->m_LayoutTransform.IsMade())
        return true;
    const std::vector<CQV_MivoObject*>& children = o->m_Children;
    for (size_t k = 0; k < children.size(); ++k) {
        // Only a hint to load a later sibling early; the bound keeps the index inside the list.
        if (k + kMivoPrefetchAhead < children.size())
            __builtin_prefetch(&children[k + kMivoPrefetchAhead]->m_Type);
        if (HoldsPendingMove(children[k]))
            return true;
    }
    return false;
}

bool IsGroupToTakeApart(const CQV_MivoObject* o)
{
    // Texts are containers but are not taken apart, and neither is the root or an object without a
    // parent.
    return o && o->IsContainer() && o->m_Type != kMivoTypeText && o->m_Type != kMivoTypeRoot && o->m_pParent;
}

}  // namespace

void CQV_MivoPage::UngroupSelection()
{
    const std::vector<CQV_MivoObject*> objects = m_Selection.m_Objects;
    // A layer's pending transform must reach its children before they change parent,
    // or the next refresh of the layer applies it to them a second time.
    for (CQV_MivoObject* layer : RefreshedLayers(objects))
        layer->RefreshGeometry(0);
    ClearSelection();
    Mivo_UngroupObjects(objects);
}

bool CQV_MivoPage::CanUngroupSelectionByRecords() const
{
    // Plain shapes do not stand in the way, as ungrouping passes over them; a selected container
    // that cannot be taken apart does.
    for (const CQV_MivoObject* o : m_Selection.m_Objects)
        if (o && o->IsContainer() && !IsGroupToTakeApart(o))
            return false;
    return true;
}

int64_t CQV_MivoPage::UngroupSelection(CQV_UndoAction_Mivo* action)
{
    // Without an action the plain version does the work and the result is 0, whatever was
    // ungrouped.
    if (!action) {
        UngroupSelection();
        return 0;
    }
    const std::vector<CQV_MivoObject*> objects = m_Selection.m_Objects;
    const bool anyGroup = std::any_of(objects.begin(), objects.end(), IsGroupToTakeApart);
    // The refresh hands the layers' pending transforms down to their shapes; the
    // matrices it changed are recorded first, so that undo puts them back last, once the
    // groups hold their children again.
    for (CQV_MivoObject* layer : RefreshedLayers(objects)) {
        // Skipping such layers spares both the record and the refresh, which would leave their
        // points where they are.
        if (!HoldsPendingMove(layer))
            continue;
        // The item has to see the matrices before the refresh, so that NoteChanged can tell which
        // ones it altered.
        auto places = std::make_unique<CQV_UndoActionItem_Mivo_LayerPlaces>(layer);
        layer->RefreshGeometry(0);
        places->NoteChanged(layer);
        // Kept only if a matrix changed and there is a group to take apart; otherwise the item is
        // freed at the end of this round.
        if (anyGroup && !places->m_vChanged.empty())
            action->AddItem(places.release());
    }
    ClearSelection();
    int64_t taken = 0;
    for (CQV_MivoObject* o : objects) {
        if (!IsGroupToTakeApart(o))
            continue;
        // Built while the group still holds its children; once it is taken apart they belong to
        // another parent.
        auto* item = new CQV_UndoActionItem_Mivo_Ungroup(o);
        CQV_MivoObject* emptied = Mivo_TakeGroupApart(o, true);
        if (!emptied) {
            delete item;
            continue;
        }
        // The emptied group passes to the item, which needs it to put the children back on undo.
        item->KeepGroup(emptied);
        action->AddItem(item);
        ++taken;
    }
    if (taken > 0)
        Mivo_AddModifyCount(1);
    return taken;
}

bool CQV_MivoPage::DeleteTextGlyph(bool backward, CQV_UndoAction_Mivo* action)
{
    auto* text = static_cast<CQV_MivoObjectGroupText*>(GetSelectedText());
    if (!text)
        return false;
    // Only a real deletion counts as a modification, while the result is true whenever a text is
    // selected, even with nothing to delete at the cursor.
    if (text->DeleteAtCursor(backward ? 1 : 2, action) > 0)
        Mivo_AddModifyCount(1);
    return true;
}

void CQV_MivoPage::SetWorkspaceData(CQV_MivoObject* object)
{
    // The page owns this object, so handing in the one it already holds must not reach the delete.
    if (object == m_pWorkspaceData)
        return;
    delete m_pWorkspaceData;
    m_pWorkspaceData = object;
}

// ---------------------------------------------------------------- erase tool

bool CQV_MivoPage::MergeWithTouchedObject(CQV_MivoObject* shape)
{
    ClearSelection();
    if (!shape || !m_pRoot || m_pRoot->m_Children.empty())
        return false;
    const CQV_MivoSubPath* first = shape->m_PathList.GetSubPath(0);
    const std::vector<CQV_MivoObject*> layers = m_pRoot->m_Children;
    for (CQV_MivoObject* layer : layers) {
        // Visibility, lock and bounds of the layer are settled here, because FindMergeTarget does
        // not test them for a container it is given.
        if (!layer->IsVisible() || layer->IsLocked() || !mivo_rect::Overlap(layer->m_Bounds, shape->m_Bounds))
            continue;
        CQV_MivoObject* target = FindMergeTarget(layer, shape, first);
        if (!target)
            continue;
        // The union works on the target's points, so a transform still pending on its layer has to
        // reach them first.
        layer->RefreshGeometry(0);
        shape->m_OrderNumber = 9999999;
        if (g_MivoBoolUnion)
            g_MivoBoolUnion({target, shape}, 0x27);
        else
            Mivo_HookEmpty("boolean union");
        // Stops at the first layer with a target. True means one was found, even if no union hook
        // is set.
        return true;
    }
    return false;
}

int64_t CQV_MivoPage::EraseWithShape(CQV_MivoObject* shape, bool mode, CQV_UndoAction_Mivo* action)
{
    // Works in passes: sort the layers by whether the stroke touches them, erase from the touched
    // ones, match the root's children to the old list, set the root's bounds, and clear out
    // emptied containers. Returns the number of layers touched, not of objects changed.
    if (!shape)
        return 0;
    ClearSelection();
    if (!m_pRoot)
        return 0;
    const CQV_MivoSubPath* first = shape->m_PathList.GetSubPath(0);
    // One walk over the layers finds those the stroke touches and notes, of the others,
    // which the clean-up after the erase can pass over and what their bounds add up to:
    // a page of thousands of layers read each of them three more times.
    const std::vector<CQV_MivoObject*> before = m_pRoot->m_Children;
    // Both run parallel to before: touched marks layers the stroke meets, plain marks untouched
    // leaves that the clean-up has no reason to visit.
    std::vector<uint8_t> touched(before.size(), 0), plain(before.size(), 0);
    std::vector<CQV_MivoObject*> layers;
    CQV_MivoOverlapOutline flat;  // the stroke flattened once for all layers
    ErasedLayersBounds untouchedBounds;
    auto untouchedLayer = [&](size_t i) {
        // The 255 has to cover every kind the clean-up below is asked for; otherwise a layer it
        // should delete would be passed over.
        plain[i] = before[i]->m_Children.empty() && !IsEmptiedContainer(before[i], 255);
        untouchedBounds.Add(before[i]);
    };
    std::vector<size_t> candidates;
    for (size_t i = 0; i < before.size(); ++i) {
        CQV_MivoObject* layer = before[i];
        // The layers lie apart in memory: asking for those a few places ahead while this
        // one is tested overlaps the waits for them.
        if (i + 12 < before.size()) {
            const CQV_MivoObject* ahead = before[i + 12];
            __builtin_prefetch(&ahead->m_Bounds);
            __builtin_prefetch(&ahead->m_NodeBounds);
            __builtin_prefetch(&ahead->m_Children);
            __builtin_prefetch(&ahead->m_Type);
        }
        // The bounds come first: a layer the stroke misses costs little more.
        if (first && mivo_rect::Overlap(first->m_CurveBounds, layer->m_Bounds) && layer->IsVisible() &&
            !layer->IsLocked())
            candidates.push_back(i);
        else
            untouchedLayer(i);
    }
    // The closer test once the walk is done, so that what it reads of the layers is
    // still at hand when they are erased.
    for (size_t i : candidates) {
        // Overlapping bounds are not enough: a layer the outline itself misses joins the untouched
        // ones here, so that each index is settled exactly once.
        if (before[i]->OverlapsSubPathFlattened(first, flat)) {
            layers.push_back(before[i]);
            touched[i] = 1;
        } else {
            untouchedLayer(i);
        }
    }
    for (CQV_MivoObject* layer : layers)
        layer->RefreshGeometry(0);
    shape->m_OrderNumber = 9999999;
    // The shape stands first in the list and the objects to erase from follow it.
    std::vector<CQV_MivoObject*> objects{shape};
    for (CQV_MivoObject* layer : layers)
        CollectEraseTargets(layer, shape, objects);
    bool rootPending = false;
    // The batch ends with this block. The root's measurement is put off only when no outer batch
    // is running, and rootPending then tells the code below that the root's rectangles are still
    // to be set.
    if (g_MivoBoolEraseWithFront) {
        // Each replaced object would otherwise measure its parent over all its siblings.
        const bool outermost = !Mivo_BoundsBatch::Active();
        Mivo_BoundsBatch batch;
        if (outermost)
            Mivo_BoundsBatch::MeasureLater(m_pRoot, &rootPending);
        g_MivoBoolEraseWithFront(objects, mode ? 7u : 15u);
    } else {
        Mivo_HookEmpty("erase");
    }
    // The erase only replaces or removes the touched layers, in place: the untouched
    // ones are found again in their order, by a walk over the pointers alone.
    const std::vector<CQV_MivoObject*>& after = m_pRoot->m_Children;
    std::vector<uint8_t> skip(after.size(), 0);
    size_t j = 0, found = 0, untouched = before.size() - layers.size();
    for (size_t i = 0; i < after.size(); ++i) {
        // Steps over touched layers that are gone. With A, B, C before, B touched and replaced by
        // B1 and B2, A matches at once, B1 moves j past B to C, B1 and B2 match nothing, and C
        // matches: found is 2, equal to untouched.
        while (j < before.size() && before[j] != after[i] && touched[j])
            ++j;
        if (j < before.size() && before[j] == after[i]) {
            if (!touched[j]) {
                // The value 3 marks an untouched layer the clean-up may pass over, 2 an untouched
                // one it must still walk, and 0 a touched or new one.
                skip[i] = 2 | plain[j];
                ++found;
            }
            ++j;
        }
    }
    if (rootPending) {
        ErasedLayersBounds bounds = untouchedBounds;
        for (size_t i = 0; i < after.size(); ++i)
            if (!skip[i])
                bounds.Add(after[i]);
        // The sum holds only if every untouched layer is still there: a missing one would be
        // counted though gone, or twice if not recognised. In that case, or with a number that is
        // not plain, the root is measured from its children.
        if (found == untouched && bounds.plain)
            bounds.StoreIn(m_pRoot);
        else
            m_pRoot->MeasureFromChildren();
    }
    if (!layers.empty()) {
        // Turns the marks into plain yes or no: 3 becomes 1, while 2 and 0 become 0.
        for (uint8_t& s : skip)
            s = s == 3;
        // The flags are passed only when all untouched layers were found again; with null the
        // clean-up walks every layer.
        DeleteEmptyObjectsSkipping(255, action, found == untouched ? &skip : nullptr);
    }
    return static_cast<int64_t>(layers.size());
}
