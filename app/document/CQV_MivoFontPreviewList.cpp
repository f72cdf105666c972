/*
 * Draws a sample of each font by turning FreeType outlines into one cairo path and filling it.
 * Build makes an entry per font reference; DrawPreview takes an entry, fetches its face from the
 * list's own cache and places the sample in the row. AppendPreviewSample walks the sample letters,
 * and FreeType calls the four outline callbacks, which share a pen that holds the cairo context,
 * scale and position. Entries do not own their fonts, so the list must be built again after the
 * font list has deleted references.
 */
#include "app/document/CQV_MivoFontPreviewList.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <mutex>

namespace {

// File fonts show lower case first, system fonts upper case first, so a user
// tells the two kinds apart in one list.
constexpr const char* kPreviewFileSample = "abcdeABCDE";
constexpr const char* kPreviewSystemSample = "ABCDEabcde";

// Lives for one sample. The last point stays in font units, because PreviewConicTo needs the start
// of its curve and FreeType does not pass it.
struct MivoPreviewPen {
    cairo_t* cr;
    double scale, x, y;  // font units to pixels; the pen's origin on the baseline
    FT_Vector last{};
};

void PreviewPoint(const MivoPreviewPen& p, const FT_Vector* v, double* x, double* y)
{
    *x = p.x + double(v->x) * p.scale;
    *y = p.y - double(v->y) * p.scale;
}

int PreviewMoveTo(const FT_Vector* to, void* user)
{
    auto* p = static_cast<MivoPreviewPen*>(user);
    double x, y;
    PreviewPoint(*p, to, &x, &y);
    // FreeType announces no end of a contour, so the previous one is closed when the next begins.
    // Before the first contour of a new path this does nothing.
    cairo_close_path(p->cr);
    cairo_move_to(p->cr, x, y);
    p->last = *to;
    return 0;
}

int PreviewLineTo(const FT_Vector* to, void* user)
{
    auto* p = static_cast<MivoPreviewPen*>(user);
    double x, y;
    PreviewPoint(*p, to, &x, &y);
    cairo_line_to(p->cr, x, y);
    p->last = *to;
    return 0;
}

int PreviewConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto* p = static_cast<MivoPreviewPen*>(user);
    double x0, y0, xc, yc, x3, y3;
    // Each control point of the cubic lies two thirds of the way from its end to the quadratic's
    // control point: with x at 0, 30 and 60 they come to 20 and 40.
    PreviewPoint(*p, &p->last, &x0, &y0);
    PreviewPoint(*p, control, &xc, &yc);
    PreviewPoint(*p, to, &x3, &y3);
    // The quadratic as the cubic with the same curve.
    cairo_curve_to(p->cr, x0 + 2.0 / 3.0 * (xc - x0), y0 + 2.0 / 3.0 * (yc - y0), x3 + 2.0 / 3.0 * (xc - x3),
                   y3 + 2.0 / 3.0 * (yc - y3), x3, y3);
    p->last = *to;
    return 0;
}

int PreviewCubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    auto* p = static_cast<MivoPreviewPen*>(user);
    double x1, y1, x2, y2, x3, y3;
    PreviewPoint(*p, c1, &x1, &y1);
    PreviewPoint(*p, c2, &x2, &y2);
    PreviewPoint(*p, to, &x3, &y3);
    cairo_curve_to(p->cr, x1, y1, x2, y2, x3, y3);
    p->last = *to;
    return 0;
}

// Appends the sample's outlines to the context's path, the em at the pixel size,
// the baseline at (x, y); answers whether any glyph was found.
bool AppendPreviewSample(FT_Face face, const char* sample, double pixelSize, double x, double y, cairo_t* cr)
{
    // A face without an em size, such as a pure bitmap font, would divide by zero in the scale
    // below.
    if (!face || face->units_per_EM == 0)
        return false;
    const FT_Outline_Funcs funcs = {&PreviewMoveTo, &PreviewLineTo, &PreviewConicTo, &PreviewCubicTo, 0, 0};
    MivoPreviewPen pen{cr, pixelSize / double(face->units_per_EM), x, y};
    bool any = false;
    for (const char* c = sample; *c; ++c) {
        const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(static_cast<unsigned char>(*c)));
        // Glyphs are loaded unscaled, so the outlines arrive in font units and the face needs no
        // size set. A letter the font lacks is skipped without an advance and leaves no gap.
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0)
            continue;
        if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_Outline_Decompose(&face->glyph->outline, &funcs, &pen);
            // Closes the last contour of the glyph, which no further move would close.
            cairo_close_path(cr);
            any = true;
        }
        // The advance counts even for a glyph without an outline, so the letters after it keep
        // their places.
        pen.x += double(face->glyph->metrics.horiAdvance) * pen.scale;
    }
    return any;
}

} // namespace

void CQV_MivoFontPreviewList::Build(const std::vector<CQV_MivoFontRef*>& fonts)
{
    // Deletes the old entries, so entry pointers from GetAt end here. The face cache is kept, and
    // fonts shown before need not be read again while they are still in it.
    Clear();
    m_Entries.reserve(fonts.size());
    for (CQV_MivoFontRef* font : fonts) {
        auto entry = std::make_unique<CQV_MivoFontPreviewEntry>();
        entry->m_pFont = font;
        entry->m_pOwner = this;
        m_Entries.push_back(std::move(entry));
    }
    m_Index = 0;
}

void CQV_MivoFontPreviewList::Clear()
{
    m_Entries.clear();
}

bool CQV_MivoFontPreviewList::RemoveAt(int64_t index)
{
    if (index < 0 || index >= GetCount())
        return false;
    m_Entries.erase(m_Entries.begin() + index);
    return true;
}

CQV_MivoFontPreviewEntry* CQV_MivoFontPreviewList::GetAt(int64_t index) const
{
    return index >= 0 && index < GetCount() ? m_Entries[size_t(index)].get() : nullptr;
}

bool CQV_MivoFontPreviewList::DrawPreview(CQV_MivoFontPreviewEntry* pEntry, cairo_t* pContext, const int64_t row[4],
                                          int flags, CQV_MivoLibraryContext* pLibrary)
{
    if (!pEntry || !pEntry->m_pFont || !pContext)
        return false;
    // An empty row counts as drawn and returns before the font is touched.
    if (row[0] >= row[2])
        return true;
    const int64_t height = row[3] - row[1];
    if (height <= 0)
        return true;
    CQV_MivoFontRef& font = *pEntry->m_pFont;
    // Held until the fill is done, because the face must not be evicted or used by another thread
    // meanwhile. GetMetrics and Find take the same recursive lock again.
    std::lock_guard<std::recursive_mutex> lock(Mivo_FontMutex());
    const bool fileFont = font.IsFileFont();
    if (!fileFont && font.m_Source == CQV_MivoFontRef::kSourceSystem && !font.m_CTFont) {
        // Makes the reference's platform font, which names the face's file.
        double ascent, descent, leading;
        font.GetMetrics(ascent, descent, leading, pLibrary);
    }
    CQV_MivoFontFace* face = m_FaceCache.Find(font, CQV_MivoFontFaceCache::kMoveToFront | CQV_MivoFontFaceCache::kCreate,
                                              pLibrary);
    // A font without a face of its own and without a platform font draws nothing
    // and that is its sample; a platform font whose face cannot be read failed.
    if (!face || !face->m_Face)
        return font.m_CTFont == nullptr;

    const bool marker = (flags & kPreviewMarker) != 0;
    double left, baseline, size;
    if (fileFont) {
        // Outline samples: 0.7 of the row high, a little below its top.
        left = double(row[0] + (marker ? 8 : 0));
        size = 0.7 * double(height);
        const FT_Face f = face->m_Face;
        const double ascender = f->units_per_EM ? double(f->ascender) / double(f->units_per_EM) : 0.8;
        // For a row at top 0 with height 40 and an ascender of 0.8 em, the size is 28 and the
        // baseline 0 + 1 + 22.4 = 23.4. An ascender of zero or less is replaced by 0.8.
        baseline = double(row[1]) + 1.0 + size * (ascender > 0 ? ascender : 0.8);
    } else {
        left = double(row[0]);
        // In a row from 0 to 40 the size is 24, or 40 with the marker flag, and the baseline is at
        // 36.
        size = marker ? double(height) : 0.6 * double(height);
        baseline = double(row[3] - 4);
    }
    cairo_save(pContext);
    if (flags & kPreviewClip) {
        cairo_rectangle(pContext, double(row[0]), double(row[1]), double(row[2] - row[0]), double(height));
        cairo_clip(pContext);
    }
    // Drops a path the caller may have begun, which would otherwise be filled along with the
    // sample.
    cairo_new_path(pContext);
    const bool drawn = AppendPreviewSample(face->m_Face, fileFont ? kPreviewFileSample : kPreviewSystemSample, size,
                                           left, baseline, pContext);
    cairo_set_source_rgba(pContext, 0, 0, 0, 1);
    // With the winding rule, overlapping contours of a glyph stay filled instead of cancelling
    // out.
    cairo_set_fill_rule(pContext, CAIRO_FILL_RULE_WINDING);
    cairo_fill(pContext);
    cairo_restore(pContext);
    return drawn;
}

double CQV_MivoFontPreviewList::DrawMenuName(const CQV_MivoFontPreviewEntry& entry, cairo_t* cr, const int64_t r[4],
                                             bool highlighted)
{
    const char* name = entry.m_pFont && entry.m_pFont->m_Name.GetString() ? entry.m_pFont->m_Name.GetString() : "";
    cairo_save(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12.0);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, name, &extents);
    const double shade = highlighted ? 1.0 : 0.0;
    cairo_set_source_rgba(cr, shade, shade, shade, 1.0);
    const double middle = double(r[1] + r[3]) / 2.0;
    // Centres the ink rather than the baseline. For a row from 0 to 20, a y_bearing of -9 and a
    // height of 11, the baseline is 10 + 9 - 5.5 = 13.5 and the ink spans 4.5 to 15.5.
    cairo_move_to(cr, double(r[0]) + 8.0, middle - extents.y_bearing - extents.height / 2.0);
    cairo_show_text(cr, name);
    cairo_restore(cr);
    return extents.x_advance;
}
