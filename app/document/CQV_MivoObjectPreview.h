#pragma once
// The list of objects a preview draws, fitted into a pixel rectangle with the
// aspect kept and centred. It sits with the document because layer thumbnails and
// project previews draw with it as well as the preview controls.

#include <cmath>
#include <cstdint>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

class CQV_MivoTilingData;

class CQV_MivoObjectPreview {
public:
    std::vector<CQV_MivoObject*> m_Objects;  // not owned
    CQV_MivoTilingData* m_pTiling = nullptr;
    double m_Scale = 1.0;
    double m_ScaleX = 0.0;
    double m_ScaleY = 0.0;
    double m_OffsetX = 0.0;
    double m_OffsetY = 0.0;
    long m_MarginX = 0;
    long m_MarginY = 0;

    // A tile job's rectangle (units): the fit takes its extent and the objects are
    // drawn clipped to it. Null clears it.
    bool m_bTileRect = false;
    double m_TileRect[4] = {0.0, 0.0, 0.0, 0.0};

    void Clear() { m_Objects.clear(); }
    void SetTilingData(CQV_MivoTilingData* tiling) { m_pTiling = tiling; }
    void SetTileRect(const int64_t* rect)
    {
        m_bTileRect = rect && rect[2] > rect[0] && rect[3] > rect[1];
        for (int i = 0; i < 4; ++i)
            m_TileRect[i] = m_bTileRect ? static_cast<double>(rect[i]) : 0.0;
    }

    // Inches: one object's own size, else the union of the objects' extents.
    void GetSize(double* w, double* h) const
    {
        if (m_Objects.size() == 1) {
            m_Objects.front()->GetSize(w, h);
            return;
        }
        double left = 999999, top = 999999, right = -9999999, bottom = -9999999;
        for (const CQV_MivoObject* o : m_Objects) {
            double l, r, t, b;
            o->GetExtents(&l, &r, &t, &b);
            left = std::min(left, l);
            right = std::max(right, r);
            top = std::min(top, t);
            bottom = std::max(bottom, b);
        }
        *w = m_Objects.empty() ? 0 : (right - left) / 96.0;
        *h = m_Objects.empty() ? 0 : (bottom - top) / 96.0;
    }

    // Inches: the smallest x and y over the objects' positions.
    void GetPosition(double* x, double* y) const
    {
        *x = *y = 0;
        for (size_t i = 0; i < m_Objects.size(); ++i) {
            double ox, oy;
            m_Objects[i]->GetPosition(&ox, &oy);
            if (i == 0 || ox < *x)
                *x = ox;
            if (i == 0 || oy < *y)
                *y = oy;
        }
    }

    // View pixels of the last fit to inches.
    void ViewToDocument(double vx, double vy, double* x, double* y) const
    {
        *x = (vx / m_Scale - m_OffsetX) / 96.0;
        *y = (vy / m_Scale - m_OffsetY) / 96.0;
    }
    // Inches to whole view pixels of the last fit.
    void DocumentToView(double x, double y, long* vx, long* vy) const
    {
        *vx = static_cast<long>((x * 96.0 + m_OffsetX) * m_Scale);
        *vy = static_cast<long>((y * 96.0 + m_OffsetY) * m_Scale);
    }

    // Fits the objects into the rectangle (pixels) and draws them.
    void Draw(CQV_MivoGfxContext& context, const CQV_Rect<long>& rect, uint64_t flags)
    {
        if (m_Objects.empty())
            return;
        Fit(context, rect);
        if (m_bTileRect)
            context.ClipRect(m_TileRect[0], m_TileRect[1], m_TileRect[2] - m_TileRect[0], m_TileRect[3] - m_TileRect[1]);
        for (CQV_MivoObject* o : m_Objects)
            DrawObject(o, context, flags);
        context.RestoreState();
    }

    static void DrawObject(CQV_MivoObject* object, CQV_MivoGfxContext& context, uint64_t flags)
    {
        if (!object)
            return;
        int32_t clip = 0;
        object->GetClip(&clip);
        const std::vector<CQV_MivoObject*>& kids = object->m_Children;
        if (kids.empty()) {
            object->Draw(context, flags, nullptr, nullptr);
            return;
        }
        if (clip == 1) {
            // The last child only leaves its outline as the path the others are clipped to.
            DrawObject(kids.back(), context, flags | 0x100000);
            context.BeginClip();
            for (size_t i = 0; i + 1 < kids.size(); ++i)
                DrawObject(kids[i], context, flags);
            context.EndClip();
            return;
        }
        cairo_t* cr = context.GetCairo();
        if (clip == 2 && cr) {
            cairo_push_group(cr);
            DrawObject(kids.back(), context, flags | 0x1000000);
            cairo_pattern_t* mask = cairo_pop_group(cr);
            cairo_push_group(cr);
            for (size_t i = 0; i + 1 < kids.size(); ++i)
                DrawObject(kids[i], context, flags);
            cairo_pop_group_to_source(cr);
            cairo_mask(cr, mask);
            cairo_pattern_destroy(mask);
            return;
        }
        for (CQV_MivoObject* child : kids)
            DrawObject(child, context, flags);
    }

private:
    // Leaves the context saved, scaled and translated; the caller restores it.
    void Fit(CQV_MivoGfxContext& context, const CQV_Rect<long>& rect)
    {
        double w = 0, h = 0, x0 = 0, y0 = 0;
        if (m_bTileRect) {
            w = (m_TileRect[2] - m_TileRect[0]) / 96.0;
            h = (m_TileRect[3] - m_TileRect[1]) / 96.0;
            x0 = m_TileRect[0] / 96.0;
            y0 = m_TileRect[1] / 96.0;
        } else {
            GetSize(&w, &h);
            GetPosition(&x0, &y0);
        }
        if (w == 0)
            w = 1;
        if (h == 0)
            h = 1;
        const double tw = (rect.right - rect.left) / 96.0;
        const double th = (rect.bottom - rect.top) / 96.0;
        double fw = tw, fh = h / w * tw;
        if (h / w * tw > th) {
            fw = w / h * th;
            fh = th;
        }
        const double scale = fw / w;
        m_Scale = m_ScaleX = m_ScaleY = scale;
        context.SaveState();
        context.m_fScale = scale;
        context.Scale(scale, scale);
        const double mx = (tw - fw) * 0.5 * 96.0;
        const double my = (th - fh) * 0.5 * 96.0;
        m_MarginX = static_cast<long>(mx);
        m_MarginY = static_cast<long>(my);
        m_OffsetX = (rect.left + mx) / scale - x0 * 96.0;
        m_OffsetY = (rect.top + my) / scale - y0 * 96.0;
        context.Translate(m_OffsetX, m_OffsetY);
        context.SetLineWidth(1.0 / scale);
    }
};

// Appends an object to a preview list; plain containers and page roots give their
// children instead, clip groups stand whole. Hidden objects only when asked for.
inline void Mivo_CollectPreviewObjects(CQV_MivoObjectPreview& list, CQV_MivoObject* object, bool includeHidden)
{
    if (!object || (!includeHidden && !object->IsVisible()))
        return;
    int32_t clip = 0;
    object->GetClip(&clip);
    if ((object->m_Type == kMivoTypeRoot || object->IsContainer()) && clip != 1 && clip != 2) {
        for (CQV_MivoObject* child : object->m_Children)
            Mivo_CollectPreviewObjects(list, child, includeHidden);
        return;
    }
    list.m_Objects.push_back(object);
}

inline void Mivo_CollectPreviewObjectList(CQV_MivoObjectPreview& list, const std::vector<CQV_MivoObject*>& objects,
                                          bool includeHidden)
{
    for (CQV_MivoObject* o : objects)
        Mivo_CollectPreviewObjects(list, o, includeHidden);
}
