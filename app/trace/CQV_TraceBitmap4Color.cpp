/*
 * Builds one distance map of the crop, then for each enabled palette colour sets the matching
 * pixels to 0 and has TraceColorLayer turn the zeros into a bitmap and that into a filled shape.
 * The map is carried over from colour to colour, so with bStackColors a later layer also covers
 * the pixels of the earlier ones. TraceImage then hands the shapes to a new group in reverse order
 * and, if asked, writes that group as SVG. A shape belongs to its layer until the group takes it.
 */
#include "app/trace/CQV_TraceBitmap4Color.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/core/CQV_Color.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePalette.h"

CQV_TraceBitmap4Color::~CQV_TraceBitmap4Color() { ReleaseLayers(); }

// Deletes extra but not shape, so code that gives up before the group exists must delete the
// shapes first.
void CQV_TraceBitmap4Color::ReleaseLayers()
{
    // Shapes that reached the result group belong to it; the rest are ours.
    for (COLOR_LAYER& layer : m_Layers) {
        delete layer.extra;
        layer.extra = nullptr;
    }
    m_Layers.clear();
}

// Answers 3 without a palette, 2 for an unusable picture, crop or size, 4 when cancelled and 0
// when m_pResult holds the group; in the other cases m_pResult stays null.
int64_t CQV_TraceBitmap4Color::TraceImage(const CQV_Image& image, const CQV_Path& svgPath,
                                          const CQV_TraceBitmapSettings& settings)
{
    ReleaseLayers();
    m_nNonEmpty = 0;
    m_pSettings = &settings;
    m_fResolution = settings.fResolution;
    // Never hand back the group of an earlier trace.
    m_pResult = nullptr;
    const CQV_ImagePalette* palette = image.GetPalette();
    if (palette == nullptr) return 3;

    const CQV_Rect<long>& crop = settings.rcCrop;
    const int64_t iw = static_cast<int64_t>(image.GetWidth()), ih = static_cast<int64_t>(image.GetHeight());
    // Three bytes a pixel, and a crop inside the picture; anything else cannot be read safely.
    if (image.GetPixels() == nullptr || image.GetBitsPerPixel() != 24 || crop.left < 0 || crop.top < 0 ||
        crop.right < crop.left || crop.bottom < crop.top || crop.right > iw || crop.bottom > ih)
        return 2;
    const int64_t w = crop.right - crop.left, h = crop.bottom - crop.top;
    // One 8-byte distance per pixel: a tighter bound than the one-colour tracer.
    if (w * h > kMaxTracePixels / 4) return 2;

    DISTANCE_MAP map;
    try {
        map.width = static_cast<int>(w);
        map.height = static_cast<int>(h);
        // The starting value only has to differ from 0, the one value TraceColorLayer looks for.
        map.values.assign(static_cast<size_t>(w * h), 765);
    } catch (const std::bad_alloc&) {
        return 2;
    }
    const long count = std::min<long>(palette->GetCount(), 256);
    int64_t enabled = 0;
    // Layers are numbered by enabled colours, not palette entries: with entries 0, 2 and 5
    // enabled, they become layers 0, 1 and 2.
    for (long j = 0; j < count; ++j) enabled += settings.bColorEnabled[j] ? 1 : 0;
    m_Layers.resize(static_cast<size_t>(enabled));

    const uint8_t* pixels = image.GetPixels();
    const int64_t rowBytes = image.GetRowBytes();
    int64_t k = 0;
    for (long j = 0; j < count; ++j) {
        if (!settings.bColorEnabled[j]) continue;
        if (IsCancelled()) {
            // No group holds the layers traced so far.
            for (COLOR_LAYER& layer : m_Layers) {
                delete layer.shape;
                layer.shape = nullptr;
            }
            ReleaseLayers();
            return 4;
        }
        const QV_RGBA_COLOR* entry = palette->m_Colors[j];
        const uint64_t colour = static_cast<uint64_t>(entry->red) | (static_cast<uint64_t>(entry->green) << 8) |
                                (static_cast<uint64_t>(entry->blue) << 16) | 0xFF000000ull;
        m_Layers[k].colour = colour;
        for (int64_t y = 0; y < h; ++y) {
            // With rowBytes 304, crop.top 2 and crop.left 10, row y = 3 starts at byte 5 * 304 +
            // 30 = 1550.
            const uint8_t* row = pixels + (crop.top + y) * rowBytes + crop.left * 3;
            int64_t* values = map.Row(static_cast<int>(y));
            for (int64_t x = 0; x < w; ++x) {
                const uint8_t* p = row + x * 3;
                // Only an exact match counts, so a pixel of a colour that is not enabled starts no
                // layer of its own. Without stacking a miss wipes the previous colour's zero; with
                // stacking the zero stays, so colours A, B and C give the layers A, A+B and A+B+C.
                if (p[0] == entry->red && p[1] == entry->green && p[2] == entry->blue)
                    values[x] = 0;
                else if (!settings.bStackColors)
                    values[x] = 765;
            }
        }
        TraceColorLayer(k, colour, map);
        ++k;
    }

    auto* group = new CQV_MivoObjectGroup();
    m_pResult = group;
    // Frees the shape as well, since the group has not taken it yet.
    auto removeLast = [this] {
        COLOR_LAYER& layer = m_Layers.back();
        delete layer.shape;
        delete layer.extra;
        m_Layers.pop_back();
    };
    const int64_t n = static_cast<int64_t>(m_Layers.size());
    for (int64_t i = m_nNonEmpty; i < n; ++i) removeLast();
    // Needs two layers left, so a picture with a single colour still gives a shape.
    if (m_Layers.size() >= 2 && settings.bDropLastColor) removeLast();
    int number = 1;
    // Last layer first: SVG paints later paths over earlier ones, so with stacking the widest
    // layer lies at the bottom and the narrower ones stay visible above it. A layer without a
    // shape is skipped but still uses up its number.
    for (auto it = m_Layers.rbegin(); it != m_Layers.rend(); ++it, ++number) {
        if (it->shape == nullptr) continue;
        it->shape->SetName(CQV_String(std::to_string(number).c_str()));
        group->AddChild(it->shape);
        it->shape = nullptr;  // the group owns it now
    }

    if (settings.bWriteSvg) {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
        char buf[200];
        std::snprintf(buf, sizeof buf,
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%lld\" height=\"%lld\" "
                      "viewBox=\"0 0 %lld %lld\">\n<g>\n",
                      static_cast<long long>(iw), static_cast<long long>(ih), static_cast<long long>(iw),
                      static_cast<long long>(ih));
        text += buf;
        // The cast holds because the loop above adds nothing but shapes to this group.
        for (size_t i = 0; i < group->m_Children.size(); ++i)
            ShapeToSvgPath(static_cast<const CQV_MivoObjectShape*>(group->m_Children[i]), text);
        text += "</g>\n</svg>\n";
        WriteTextFileReplacing(svgPath, text);
    }
    return 0;
}

// Leaves layer.shape null when it answers -1; TraceImage does not read the answer and relies on
// that null instead.
int CQV_TraceBitmap4Color::TraceColorLayer(int64_t index, uint64_t colour, DISTANCE_MAP& map)
{
    COLOR_LAYER& layer = m_Layers[static_cast<size_t>(index)];
    char name[40];
    std::snprintf(name, sizeof name, "colorsvg_%lld.svg", static_cast<long long>(index));
    QV_GetTempFilePath(&layer.path, name, true);

    BITMAP_TYPE bitmap;
    if (!NewBitmap(bitmap, map.width, map.height)) return -1;
    ClearBitmap(bitmap, false);
    for (int y = 0; y < map.height; ++y) {
        const int64_t* values = map.Row(y);
        for (int x = 0; x < map.width; ++x)
            if (values[x] == 0) SetPixel(bitmap, x, y, true);
    }
    PATH_TYPE* tree = nullptr;
    CQV_MivoObjectShape* shape = TraceToShape(bitmap, *m_pSettings, &tree);
    if (shape == nullptr) {
        FreeBitmap(bitmap);
        return -1;
    }
    const CQV_Color fill(static_cast<uint32_t>(colour & 0xFFFFFF));
    shape->SetFillType(1);
    shape->SetFillColor(fill);
    shape->SetStrokeType(1);
    shape->SetStrokeColor(fill);
    layer.shape = shape;
    // An enabled colour that no crop pixel has can give a shape without points; TraceImage uses
    // this count to decide how many layers to keep.
    if (shape->m_PathList.GetPointCount() > 0) ++m_nNonEmpty;
    FreePathList(tree);
    FreeBitmap(bitmap);
    return 1;
}

void CQV_TraceBitmap4Color::ShapeToSvgPath(const CQV_MivoObjectShape* shape, std::string& group)
{
    char buf[160];
    const uint32_t rgb = shape->m_FillColor.GetPackedRgb();
    // The lowest byte is red, so 0x0080FF is written as #ff8000. No stroke width is given, so
    // SVG's default of 1 applies and the paint reaches half a unit past the outline.
    std::snprintf(buf, sizeof buf, "<path style=\"fill:#%02x%02x%02x;stroke:#%02x%02x%02x\" d=\"", rgb & 0xFF,
                  (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF, rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    group += buf;
    for (const CQV_MivoSubPath* sub : shape->m_PathList.SubPaths()) {
        const auto& pts = sub->m_Points;
        // A path must open with M at an anchor, so leading control points are passed over; a
        // sub-path without an anchor writes nothing.
        size_t i = 0;
        while (i < pts.size() && pts[i]->IsControlPoint()) ++i;
        if (i >= pts.size()) continue;
        std::snprintf(buf, sizeof buf, "M%g %g ", pts[i]->x, pts[i]->y);
        group += buf;
        ++i;
        while (i < pts.size()) {
            if (pts[i]->IsControlPoint()) {
                // A curve takes three entries, two controls and its end point, so a shorter tail
                // is not written. Anchor, control, control, anchor, anchor becomes M, C, L.
                if (i + 2 >= pts.size()) break;
                std::snprintf(buf, sizeof buf, "C%g %g %g %g %g %g ", pts[i]->x, pts[i]->y, pts[i + 1]->x,
                              pts[i + 1]->y, pts[i + 2]->x, pts[i + 2]->y);
                i += 3;
            } else {
                std::snprintf(buf, sizeof buf, "L%g %g ", pts[i]->x, pts[i]->y);
                ++i;
            }
            group += buf;
        }
        if (sub->IsClosed()) group += "Z ";
    }
    group += "\"/>\n";
}
