// The outline the arrow shows over the object under the pointer. A group of many
// objects is drawn into a picture of its own, a slice of its objects at a time between
// events, so that pointing at it never holds the window; the picture is kept while the
// group, the view and the kept picture stay as they are.

#include <chrono>
#include <typeinfo>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "toolkit/ui/CQVNS_MainThread.h"

namespace {

// Outlines of more objects than this are drawn in slices.
constexpr size_t kHoverSlicedObjects = 2000;
// One slice stops after this long.
constexpr double kHoverSliceSeconds = 0.025;

bool IsPlainGroup(const CQV_MivoObject& object) { return typeid(object) == typeid(CQV_MivoObjectGroup); }
bool IsLayerFolder(const CQV_MivoObject& object) { return typeid(object) == typeid(CQV_MivoObjectGroupFolder); }

// What drawing the object with these flags draws, in order: a plain group draws its
// children one after another (nothing when hidden or not asked into) and a layer folder
// all of its children, so their places are taken by what the children draw; any other
// object draws itself.
void CollectDrawn(CQV_MivoObject* object, uint64_t flags, std::vector<CQV_MivoObject*>& out)
{
    if (!IsPlainGroup(*object) && !IsLayerFolder(*object)) {
        out.push_back(object);
        return;
    }
    if (IsPlainGroup(*object) && (!(flags & 4) || (!(flags & 0x10000) && !object->IsVisible())))
        return;
    for (CQV_MivoObject* child : object->m_Children)
        CollectDrawn(child, flags, out);
}

} // namespace

struct CQV_MivoControlMatUI::HoverOutline {
    CQV_MivoObject* object = nullptr;
    uint64_t flags = 0;
    CQV_Color colour;
    SceneView view;
    uint64_t sceneDraws = 0;
    CQV_Rect<double> bounds;
    size_t children = 0;
    std::vector<CQV_MivoObject*> drawn;  // what drawing the object draws, in order
    size_t next = 0;                     // how many of them are drawn so far
    CQV_MivoGfxContext picture;

    bool IsFor(const CQV_MivoControlMatUI& mat, const CQV_MivoObject* o, uint64_t f, const CQV_Color& c) const
    {
        // The object is read last: a page drawn again since may no longer hold it.
        return object == o && flags == f && colour == c && view == mat.SceneViewNow() &&
               sceneDraws == mat.m_nSceneDraws && bounds == o->m_Bounds && children == o->m_Children.size();
    }
};

void CQV_MivoControlMatUI::ShowHoverOutline(CQV_MivoObject* object, uint64_t flags, const CQV_Color& colour)
{
    m_pHeavyHover->BeginDrawing();
    m_pHoverShown = object;
    m_nHoverShownFlags = flags;
    m_HoverShownColour = colour;
    const bool kept = m_pHoverOutline && object && m_pHoverOutline->IsFor(*this, object, flags, colour);
    std::vector<CQV_MivoObject*> drawn;
    if (object && !kept && (IsPlainGroup(*object) || IsLayerFolder(*object)))
        CollectDrawn(object, flags, drawn);
    if (!kept && drawn.size() <= kHoverSlicedObjects) {
        CQV_MivoGfxContext& offscreen = m_GfxOffscreen;
        m_GfxObjects.DrawContext(offscreen, 0, 0);
        DrawSelectionFrame(offscreen);
        if (object) {
            offscreen.SaveState();
            ApplyViewTransform(offscreen);
            DrawOfferingHeavy(*m_pHeavyHover, object, offscreen, flags, nullptr, &colour);
            offscreen.RestoreState();
        }
        DrawRulerOverlay(false);
        RedrawNative();
        return;
    }
    if (!kept) {
        auto outline = std::make_shared<HoverOutline>();
        outline->drawn = std::move(drawn);
        outline->object = object;
        outline->flags = flags;
        outline->colour = colour;
        outline->view = SceneViewNow();
        outline->sceneDraws = m_nSceneDraws;
        outline->bounds = object->m_Bounds;
        outline->children = object->m_Children.size();
        if (!outline->picture.Create(m_GfxOffscreen.GetWidth(), m_GfxOffscreen.GetHeight(), QV_GFX_KIND_ARGB32)) {
            m_pHoverOutline.reset();
            return;
        }
        outline->picture.ClearTransparent();
        m_pHoverOutline = std::move(outline);
    }
    if (IsHoverOutlinePending() && !QV_HasMainLoop()) {
        while (DrawHoverSlice()) {
        }
    } else if (IsHoverOutlinePending()) {
        DrawHoverSlice();
        ScheduleHoverSlice();
    }
    ShowHoverPicture();
}

bool CQV_MivoControlMatUI::IsHoverOutlinePending() const
{
    // An outline whose picture is drawn on a worker is pending too.
    if (m_pHoverShown && m_pHoverShown == m_pHoverObject && m_pHeavyHover->GetPendingCount() > 0)
        return true;
    return m_pHoverOutline && m_pHoverOutline->object == m_pHoverObject &&
           m_pHoverOutline->next < m_pHoverOutline->drawn.size();
}

// Draws the next children into the hover picture for a slice's time; true while more remain.
bool CQV_MivoControlMatUI::DrawHoverSlice()
{
    HoverOutline& h = *m_pHoverOutline;
    const auto start = std::chrono::steady_clock::now();
    CQV_MivoGfxContext& g = h.picture;
    g.SaveState();
    ApplyViewTransform(g);
    while (h.next < h.drawn.size()) {
        DrawOfferingHeavy(*m_pHeavyHover, h.drawn[h.next++], g, h.flags, nullptr, &h.colour);
        if (h.next % 64 == 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= kHoverSliceSeconds)
            break;
    }
    g.RestoreState();
    return h.next < h.drawn.size();
}

bool CQV_MivoControlMatUI::HoldsObject(const CQV_MivoObject* object) const
{
    CQV_MivoPage* page = GetPage();
    if (!page || !page->m_pRoot)
        return false;
    std::vector<const CQV_MivoObject*> open{page->m_pRoot};
    while (!open.empty()) {
        const CQV_MivoObject* o = open.back();
        open.pop_back();
        if (o == object)
            return true;
        open.insert(open.end(), o->m_Children.begin(), o->m_Children.end());
    }
    return false;
}

void CQV_MivoControlMatUI::ShowHoverPicture()
{
    m_GfxObjects.DrawContext(m_GfxOffscreen, 0, 0);
    DrawSelectionFrame(m_GfxOffscreen);
    if (m_pHoverOutline)
        m_pHoverOutline->picture.DrawContext(m_GfxOffscreen, 0, 0);
    DrawRulerOverlay(false);
    RedrawNative();
}

void CQV_MivoControlMatUI::ScheduleHoverSlice()
{
    if (m_bHoverSliceQueued)
        return;
    m_bHoverSliceQueued = true;
    std::weak_ptr<int> alive = m_pAlive;
    // Between slices the loop takes its input and timers (see SchedulePendingRedraw).
    QV_RunWhenMainLoopIdle([this, alive] {
        if (alive.expired())
            return;
        m_bHoverSliceQueued = false;
        // The pointer left the group, or a drag began: the slices stop (what was drawn
        // is kept for the same group and view).
        const std::shared_ptr<HoverOutline> outline = m_pHoverOutline;
        if (!outline || outline->object != m_pHoverObject || m_DragState != 0 || m_TrackState.m_State != 0 ||
            m_nDrawHolds > 0)
            return;
        if (!outline->IsFor(*this, outline->object, outline->flags, outline->colour)) {
            // The page or the view was drawn again under the outline: it is made again
            // for what is there now, while the page still holds the object.
            m_pHoverOutline.reset();
            if (HoldsObject(outline->object))
                ShowHoverOutline(outline->object, outline->flags, outline->colour);
            return;
        }
        const bool more = DrawHoverSlice();
        ShowHoverPicture();
        if (more)
            ScheduleHoverSlice();
    });
}
