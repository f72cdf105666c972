/*
 * Stores dash patterns as ten lengths with a derived even count, draws them along a horizontal
 * line, and manages lists of them looked up by owner key. Set fills the lengths and Normalize
 * derives the count, on which comparison, drawing and the start offset then rely. A list takes
 * over the styles added to it by pointer; one that is removed or cleared moves to m_Retired, so
 * pointers held elsewhere stay valid. Saving writes the custom styles alone, and loading builds
 * each style through Set before flagging it custom.
 */
#include "app/document/CQV_MivoStroke.h"

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoOwnerRegistry_p.h"
#include "toolkit/core/CQV_XmlRecords.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"

namespace {

constexpr const char* kFileName = "custom_strokes.xml";
CQV_MivoOwnerRegistry<CQV_MivoStrokeList> s_StrokeLists;

}  // namespace

// A null pointer gives ten zeros, which is the solid line; any other pointer must lead to ten
// readable values.
void CQV_MivoStroke::Set(const double* lengths)
{
    for (int i = 0; i < 10; ++i)
        m_Lengths[i] = lengths ? lengths[i] : 0.0;
    m_Custom = false;
    m_Phase = 0.0;
    // Runs last because it reads the stored lengths and may write a closing gap into them.
    Normalize();
}

void CQV_MivoStroke::Normalize()
{
    m_Count = 0;
    if (m_Lengths[0] == 0.0)
        return;
    m_Count = 10;
    for (int64_t i = 1; i < 10; ++i)
        if (m_Lengths[i] == 0.0) {
            m_Count = i;
            break;
        }
    // Lengths 5, 2, 3, 0 give a count of 3, so the 3 is repeated and the pattern becomes 5, 2, 3,
    // 3 with a count of 4. An odd count is at most 9, which keeps the write within the ten
    // lengths.
    if (m_Count % 2 == 1) {
        m_Lengths[m_Count] = m_Lengths[m_Count - 1];
        ++m_Count;
    }
}

void CQV_MivoStroke::Assign(const CQV_MivoStroke& other)
{
    m_Custom = other.m_Custom;
    m_Count = other.m_Count;
    m_Phase = other.m_Phase;
    for (int i = 0; i < 10; ++i)
        m_Lengths[i] = other.m_Lengths[i];
}

bool CQV_MivoStroke::HasDrawableLengths() const
{
    // A solid style has nothing to check and passes. The negated test also turns down NaN, which a
    // plain "< 1.0" would let through.
    for (int64_t i = 0; i < m_Count && i < 10; ++i)
        if (!(m_Lengths[i] >= 1.0))
            return false;
    return true;
}

double CQV_MivoStroke::GetStartOffset() const
{
    // The lengths the drawing and the dash companion use: the first ten.
    double total = 0.0;
    for (int64_t i = 0; i < m_Count && i < 10; ++i)
        total += m_Lengths[i];
    if (!(total > 0.0) || !std::isfinite(total) || !std::isfinite(m_Phase))
        return 0.0;
    // fmod keeps the sign of the phase, so a negative result is moved up by one pattern: with
    // lengths 6 and 3, a phase of 20 gives 2 and a phase of -2 gives 7.
    const double offset = std::fmod(m_Phase, total);
    return offset < 0.0 ? offset + total : offset;
}

void CQV_MivoStroke::DrawInCGContext(cairo_t* cr, double left, double top, double right, double bottom) const
{
    if (!cr)
        return;
    const double middle = top + std::floor((bottom - top) / 2);
    const double limit = right - 4;
    // Four units stay free at each end, but a last dash may run past the limit: 6, 3 drawn from 0
    // to 20 gives dashes 4 to 10 and 13 to 19, with the limit at 16.
    double x = left + 4;
    if (m_Count <= 0) {
        cairo_move_to(cr, x, middle);
        cairo_line_to(cr, limit, middle);
    } else {
        int64_t index = 0;
        bool drawing = true;
        while (x < limit) {
            cairo_move_to(cr, x, middle);
            // A length below 1 would never move the walk on: take at least one unit.
            x = std::max(std::floor(x + m_Lengths[index]), x + 1);
            if (drawing)
                cairo_line_to(cr, x, middle);
            // The even count makes every restart fall on a dash, so index and drawing stay in
            // step. The phase plays no part in this walk.
            if (++index >= m_Count)
                index = 0;
            drawing = !drawing;
        }
    }
    cairo_stroke(cr);
}

// The cairo context is destroyed here; the surface outlives it and passes to the caller.
cairo_surface_t* CQV_MivoStroke::CreatePreviewImage(int64_t width, int64_t height) const
{
    if (width <= 0 || height <= 0)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    // Back to OVER before drawing, since the CLEAR operator would erase where the line should
    // appear.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgb(cr, 0, 0, 0);
    DrawInCGContext(cr, 0, 0, double(width), double(height));
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

bool CQV_MivoStroke::operator==(const CQV_MivoStroke& o) const
{
    if (m_Custom != o.m_Custom || m_Count != o.m_Count || m_Phase != o.m_Phase)
        return false;
    // Lengths beyond the count are ignored, so leftovers after the first 0 do not make two styles
    // differ.
    for (int64_t i = 0; i < m_Count && i < 32; ++i)
        if (m_Lengths[i] != o.m_Lengths[i])
            return false;
    return true;
}

CQV_MivoStrokeList::CQV_MivoStrokeList(const void* ownerKey) : m_Folder(""), m_OwnerKey(ownerKey) {}

// Clear first gathers the listed styles in m_Retired, so the loop hands over removed and current
// ones alike.
CQV_MivoStrokeList::~CQV_MivoStrokeList()
{
    Clear();
    for (CQV_MivoStroke* s : m_Retired)
        Mivo_KeepUntilExit(s);
}

void CQV_MivoStrokeList::Clear()
{
    m_Retired.insert(m_Retired.end(), m_Styles.begin(), m_Styles.end());
    m_Styles.clear();
}

// Replaces whatever is listed. The first pair, 0 and 0, normalises to a count of 0 and is the
// solid line.
void CQV_MivoStrokeList::AddDefaults()
{
    Clear();
    const double pairs[6][2] = {{0, 0}, {6, 6}, {6, 3}, {5, 2}, {4, 4}, {2, 2}};
    for (const auto& p : pairs) {
        double lengths[10] = {p[0], p[1]};
        auto* s = new CQV_MivoStroke();
        s->Set(lengths);
        m_Styles.push_back(s);
    }
}

// The list takes over the pointer and does not look for an equal style; callers wanting that use
// Find first.
bool CQV_MivoStrokeList::Add(CQV_MivoStroke* style)
{
    if (!style)
        return false;
    m_Styles.push_back(style);
    return true;
}

// Compares by value, flag and phase included, whereas IndexOf and Remove look for the very same
// object.
CQV_MivoStroke* CQV_MivoStrokeList::Find(const CQV_MivoStroke& style) const
{
    for (CQV_MivoStroke* s : m_Styles)
        if (*s == style)
            return s;
    return nullptr;
}

int64_t CQV_MivoStrokeList::IndexOf(const CQV_MivoStroke* style) const
{
    auto it = std::find(m_Styles.begin(), m_Styles.end(), style);
    return it == m_Styles.end() ? -1 : static_cast<int64_t>(it - m_Styles.begin());
}

CQV_MivoStroke* CQV_MivoStrokeList::GetAt(int64_t index) const
{
    if (index < 0 || index >= static_cast<int64_t>(m_Styles.size()))
        return nullptr;
    return m_Styles[static_cast<size_t>(index)];
}

bool CQV_MivoStrokeList::Remove(CQV_MivoStroke* style)
{
    auto it = std::find(m_Styles.begin(), m_Styles.end(), style);
    if (it == m_Styles.end())
        return false;
    m_Retired.push_back(*it);
    m_Styles.erase(it);
    return true;
}

// False when the file cannot be opened or closed properly. Built-in styles are skipped, since
// AddDefaults can make them again.
bool CQV_MivoStrokeList::Save() const
{
    CQV_Path file;
    file.SetPathInFolder(m_Folder, kFileName);
    CQV_XmlWriter w;
    if (!w.Open(file, CQV_FileWriterSettings(), true))
        return false;
    for (const CQV_MivoStroke* s : m_Styles) {
        if (!s->m_Custom)
            continue;
        w.WriteText("<custom_stroke sz=\"");
        w << static_cast<long long>(s->m_Count);
        for (int i = 0; i < 10; ++i) {
            // Each piece closes the quote of the attribute before it and opens the next, as in
            // sz="2" p0="; the text after the loop closes p9.
            const char name[] = {'"', ' ', 'p', static_cast<char>('0' + i), '=', '"', '\0'};
            w.WriteText(name);
            w << s->m_Lengths[i];
        }
        w.WriteText("\" />\n");
    }
    return w.Close();
}

// Appends to the styles already listed, without clearing them or looking for duplicates.
bool CQV_MivoStrokeList::Load()
{
    CQV_Path file;
    file.SetPathInFolder(m_Folder, kFileName);
    CQV_XmlReader reader;
    CQV_XmlElementList children;
    if (!Mivo_OpenXmlRecords(reader, file, children))
        return false;
    for (int64_t i = 0; i < children.GetCount(); ++i) {
        CQV_XmlElement child;
        CQV_String tag;
        if (!children.GetElement(i, child) || !child.GetName(tag) || !tag.IsEqual("custom_stroke", true))
            continue;
        // Missing attributes stay 0 and so end the pattern. The sz value is not read, because Set
        // derives the count again.
        double lengths[10] = {};
        for (int k = 0; k < 10; ++k) {
            const char name[] = {'p', static_cast<char>('0' + k), '\0'};
            CQV_XmlAttribute a;
            if (child.GetAttribute(name, a))
                lengths[k] = a.GetValueDouble(0.0);
        }
        auto* s = new CQV_MivoStroke();
        s->Set(lengths);
        // A length below 1 (or negative) is no style a user could type and would stall the preview.
        if (!s->HasDrawableLengths()) {
            delete s;
            continue;
        }
        // Must follow Set, which clears the flag; without it the next Save would drop the style.
        s->m_Custom = true;
        m_Styles.push_back(s);
    }
    return true;
}

CQV_MivoStrokeList* Mivo_CreateStrokeList(const void* ownerKey) { return s_StrokeLists.Create(ownerKey); }

CQV_MivoStrokeList* Mivo_FindStrokeList(const void* ownerKey) { return s_StrokeLists.Find(ownerKey); }

bool Mivo_DeleteStrokeList(const void* ownerKey) { return s_StrokeLists.Delete(ownerKey); }

void Mivo_DeleteStrokeLists() { s_StrokeLists.DeleteAll(); }
