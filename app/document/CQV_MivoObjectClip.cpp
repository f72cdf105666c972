// Making, releasing and drawing clipping groups.

#include "app/document/CQV_MivoObjectClip.h"

#include <cairo.h>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

constexpr uint64_t kDrawPathOnly = 0x100000;
constexpr uint64_t kDrawGrey = 0x1000000;

// Depth-first search that counts the object itself, so a picture nested at any depth is found.
bool HoldsPicture(const CQV_MivoObject* o)
{
    if (o->m_Type == kMivoTypeImage)
        return true;
    for (const CQV_MivoObject* c : o->m_Children)
        if (HoldsPicture(c))
            return true;
    return false;
}

const char* ClipName(int32_t mode) { return mode == kMivoClipMask ? "<ClipMask>" : "<ClipPath>"; }

// A single object is turned into a clip group in place, and must be a plain group of two or more
// children: one to clip and one to be clipped. Two or more objects are wrapped in a new group.
CQV_MivoObject* MakeClipGroup(std::vector<CQV_MivoObject*> objects, int32_t mode)
{
    if (objects.size() == 1) {
        CQV_MivoObject* only = objects.front();
        if (!only || only->m_Type != kMivoTypeGroup || only->m_Children.size() < 2)
            return nullptr;
        only->SetClip(mode);
        only->SetName(CQV_String(ClipName(mode)));
        return only;
    }
    if (objects.size() < 2)
        return nullptr;
    // The sorted order becomes the child order, so the last object sorted becomes the clip and the
    // first decides the parent and place of the group.
    Mivo_SortObjects(objects);
    CQV_MivoObject* parent = objects.front()->m_pParent;
    if (!parent)
        return nullptr;
    // Read before the removal below, which takes this object out of the parent.
    const int64_t index = parent->GetChildIndex(objects.front());
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        (*it)->RemoveFromParent();
    auto* group = new CQV_MivoObjectGroup();
    group->SetClip(mode);
    group->SetName(CQV_String(ClipName(mode)));
    for (CQV_MivoObject* o : objects)
        group->AddChild(o);
    // Removing the objects may have shortened the parent before the remembered place.
    const int64_t count = static_cast<int64_t>(parent->m_Children.size());
    // With index 3 and only 2 children left, the group goes in at 2, the end.
    parent->InsertChild(group, index < count ? index : count);
    return group;
}

}  // namespace

CQV_MivoObject* Mivo_MakeClipPathGroup(std::vector<CQV_MivoObject*> objects)
{
    return MakeClipGroup(std::move(objects), kMivoClipPath);
}

CQV_MivoObject* Mivo_MakeClipMaskGroup(std::vector<CQV_MivoObject*> objects)
{
    return MakeClipGroup(std::move(objects), kMivoClipMask);
}

// Null entries and objects without a clip mode are skipped; a released group keeps its children.
bool Mivo_ReleaseClipGroups(const std::vector<CQV_MivoObject*>& objects)
{
    bool released = false;
    for (CQV_MivoObject* o : objects) {
        if (!o)
            continue;
        int32_t mode = 0;
        o->GetClip(&mode);
        if (mode != kMivoClipPath && mode != kMivoClipMask)
            continue;
        o->SetClip(kMivoClipNone);
        // mode still holds the value read before the reset, so it gives the name to compare; a
        // group renamed since keeps its name.
        if (o->m_Name.IsEqual(ClipName(mode), true))
            o->SetName(CQV_String("<Group>"));
        released = true;
    }
    return released;
}

void Mivo_DrawClipGroup(CQV_MivoObject* group, CQV_MivoGfxContext& context, uint64_t flags)
{
    if (!group)
        return;
    int32_t mode = 0;
    group->GetClip(&mode);
    cairo_t* cr = context.GetCairo();
    if ((mode != kMivoClipPath && mode != kMivoClipMask) || group->m_Children.empty() || !cr) {
        group->Draw(context, flags, nullptr, nullptr);
        return;
    }
    CQV_MivoObject* clip = group->m_Children.back();
    // Draws all children but the last, which is the clip; a nested clip group goes through its own
    // clip drawing. A lone child leaves nothing to draw.
    auto drawContent = [&] {
        for (size_t i = 0; i + 1 < group->m_Children.size(); ++i) {
            CQV_MivoObject* c = group->m_Children[i];
            int32_t inner = 0;
            c->GetClip(&inner);
            if (inner)
                Mivo_DrawClipGroup(c, context, flags);
            else
                c->Draw(context, flags, nullptr, nullptr);
        }
    };
    // The saved state keeps the clip and the source set below from reaching whatever is drawn
    // after this group.
    context.SaveState();
    if (mode == kMivoClipPath) {
        // Drops any path left on the context, which would otherwise become part of the clip.
        cairo_new_path(cr);
        clip->Draw(context, flags | kDrawPathOnly, nullptr, nullptr);
        context.Clip(false);
        drawContent();
    } else {
        // Content and mask are each drawn off screen into a pattern; cairo_mask then paints the
        // content through the mask's alpha.
        cairo_push_group(cr);
        drawContent();
        cairo_pattern_t* content = cairo_pop_group(cr);
        cairo_push_group(cr);
        // Each shape of the mask sets the mask where it lies, as its lightness: a dark
        // shape over a light one makes a hole (painted over, it would leave the light).
        // Pictures paint their whole clip: with them the shapes are painted over.
        const bool shapesOnly = !HoldsPicture(clip);
        if (shapesOnly)
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        clip->Draw(context, flags | kDrawGrey, nullptr, nullptr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_pattern_t* mask = cairo_pop_group(cr);
        cairo_set_source(cr, content);
        cairo_mask(cr, mask);
        // Each popped pattern belongs to the caller and must be destroyed here, or it leaks on
        // every draw.
        cairo_pattern_destroy(mask);
        cairo_pattern_destroy(content);
    }
    context.RestoreState();
}

void Mivo_DrawTreeWithClips(CQV_MivoObject* o, CQV_MivoGfxContext& ctx)
{
    int32_t clip = 0;
    o->GetClip(&clip);
    // Tested before the children, since walking into a clip group would draw its clip as an
    // ordinary shape. Plain groups only pass the walk on; childless objects draw themselves.
    if (clip != kMivoClipNone)
        Mivo_DrawClipGroup(o, ctx, 0x3 | 0x4);
    else if (!o->m_Children.empty())
        for (CQV_MivoObject* c : o->m_Children)
            Mivo_DrawTreeWithClips(c, ctx);
    else
        o->Draw(ctx, 0x3 | 0x4, nullptr, nullptr);
}
