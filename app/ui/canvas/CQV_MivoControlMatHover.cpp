// The outline the arrow shows over the object under the pointer. A group of many
// objects is drawn into a picture of its own, a slice of its children at a time between
// events, so that pointing at it never holds the window; the picture is kept while the
// group, the view and the kept picture stay as they are.

#include <chrono>
#include <typeinfo>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "toolkit/ui/CQVNS_MainThread.h"

namespace {

// Groups of more children than this draw their outline in slices.
constexpr size_t kHoverSlicedChildren = 2000;
// One slice stops after this long.
constexpr double kHoverSliceSeconds = 0.025;

} // namespace

struct CQV_MivoControlMatUI::HoverOutline {
    CQV_MivoObject* object = nullptr;
    uint64_t flags = 0;
    CQV_Color colour;
    SceneView view;
    uint64_t sceneDraws = 0;
    CQV_Rect<double> bounds;
    size_t children = 0;
    size_t next = 0;  // the children drawn so far
    CQV_MivoGfxContext picture;

    bool IsFor(const CQV_MivoControlMatUI& mat, const CQV_MivoObject* o, uint64_t f, const CQV_Color& c) const
    {
        return object == o && flags == f && colour == c && view == mat.SceneViewNow() &&
               sceneDraws == mat.m_nSceneDraws && bounds == o->m_Bounds && children == o->m_Children.size();
    }
};

void CQV_MivoControlMatUI::ShowHoverOutline(CQV_MivoObject* object, uint64_t flags, const CQV_Color& colour)
{
    // Only a plain group draws as the loop over its children the slices run.
    const bool sliced = object && typeid(*object) == typeid(CQV_MivoObjectGroup) &&
                        object->m_Children.size() > kHoverSlicedChildren && (flags & 4) &&
                        ((flags & 0x10000) || object->IsVisible()) && m_GfxOffscreen.IsValid();
    if (!sliced) {
        CQV_MivoGfxContext& offscreen = m_GfxOffscreen;
        m_GfxObjects.DrawContext(offscreen, 0, 0);
        DrawSelectionFrame(offscreen);
        if (object) {
            offscreen.SaveState();
            ApplyViewTransform(offscreen);
            object->Draw(offscreen, flags, nullptr, &colour);
            offscreen.RestoreState();
        }
        DrawRulerOverlay(false);
        RedrawNative();
        return;
    }
    if (!m_pHoverOutline || !m_pHoverOutline->IsFor(*this, object, flags, colour)) {
        auto outline = std::make_shared<HoverOutline>();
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
    if (m_pHoverOutline->next < m_pHoverOutline->children && !QV_HasMainLoop()) {
        while (DrawHoverSlice()) {
        }
    } else if (m_pHoverOutline->next < m_pHoverOutline->children) {
        DrawHoverSlice();
        ScheduleHoverSlice();
    }
    ShowHoverPicture();
}

bool CQV_MivoControlMatUI::IsHoverOutlinePending() const
{
    return m_pHoverOutline && m_pHoverOutline->next < m_pHoverOutline->children;
}

// Draws the next children into the hover picture for a slice's time; true while more remain.
bool CQV_MivoControlMatUI::DrawHoverSlice()
{
    HoverOutline& h = *m_pHoverOutline;
    const auto start = std::chrono::steady_clock::now();
    CQV_MivoGfxContext& g = h.picture;
    g.SaveState();
    ApplyViewTransform(g);
    const std::vector<CQV_MivoObject*>& children = h.object->m_Children;
    while (h.next < h.children) {
        children[h.next++]->Draw(g, h.flags, nullptr, &h.colour);
        if (h.next % 64 == 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= kHoverSliceSeconds)
            break;
    }
    g.RestoreState();
    return h.next < h.children;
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
    QV_PostToMainThread([this, alive] {
        if (alive.expired())
            return;
        m_bHoverSliceQueued = false;
        // The pointer left the group, or the group or the view changed: the slices stop
        // (what was drawn is kept for the same group and view).
        const std::shared_ptr<HoverOutline> outline = m_pHoverOutline;
        if (!outline || outline->object != m_pHoverObject ||
            !outline->IsFor(*this, outline->object, outline->flags, outline->colour) || m_DragState != 0 ||
            m_TrackState.m_State != 0)
            return;
        const bool more = DrawHoverSlice();
        ShowHoverPicture();
        if (more)
            ScheduleHoverSlice();
    });
}
