/*
 * Holds a gradient's stops and geometry, stores it as XML and draws swatches of it. The geometry
 * exists in three sets of points, defined, applied and drawn: the setters write the same values to
 * all three, and Commit copies the drawn set over the other two. m_Stops gives the drawing order,
 * while m_OwnedStops owns the records made here. SetStop replaces a stop at the same offset or
 * inserts one in order; Assign, CopyStops and ReadFile refill the list through it after
 * ClearStops. DrawSwatch alters the gradient itself for a fitted drawing and puts it back
 * afterwards.
 */
#include "toolkit/graphics/CQV_MivoGradient.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlRecords.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

void SetIdentity(double* m)
{
    // Indices 0, 4 and 8 are the diagonal of the 3 x 3 matrix.
    for (int i = 0; i < 9; ++i)
        m[i] = (i % 4 == 0) ? 1.0 : 0.0;
}

bool ByOffset(const CQV_MivoGradient::GRADIENT_RECORD* a, const CQV_MivoGradient::GRADIENT_RECORD* b)
{
    // Strictly less, as the sort requires; stops with equal offsets count as equivalent, so the
    // stable sort keeps them in the order they were added.
    return a->fOffset < b->fOffset;
}

} // namespace

// Copies values, not records: SetStop makes each stop anew, so neither gradient relies on the
// other's lifetime. Stops that share an offset become one, with the last one's colour and opacity.
// The id is copied too, so both gradients then carry the same one.
void CQV_MivoGradient::Assign(const CQV_MivoGradient& other)
{
    // Without this, ClearStops would empty the very list the loop below reads.
    if (&other == this)
        return;
    ClearStops();
    m_nKind = other.m_nKind;
    m_ptStart = other.m_ptStart;
    m_ptEnd = other.m_ptEnd;
    m_ptStartRadius = other.m_ptStartRadius;
    m_ptEndRadius = other.m_ptEndRadius;
    m_ptAppliedStart = other.m_ptAppliedStart;
    m_ptAppliedEnd = other.m_ptAppliedEnd;
    m_ptAppliedStartRadius = other.m_ptAppliedStartRadius;
    m_ptAppliedEndRadius = other.m_ptAppliedEndRadius;
    m_ptDefStart = other.m_ptDefStart;
    m_ptDefEnd = other.m_ptDefEnd;
    m_ptDefStartRadius = other.m_ptDefStartRadius;
    m_ptDefEndRadius = other.m_ptDefEndRadius;
    m_GradientId = other.m_GradientId;
    m_Name = other.m_Name;
    m_File = other.m_File;
    m_bBuiltIn = other.m_bBuiltIn;
    std::copy(other.m_Matrix, other.m_Matrix + 9, m_Matrix);
    std::copy(other.m_GradientMatrix, other.m_GradientMatrix + 9, m_GradientMatrix);
    for (const GRADIENT_RECORD* s : other.m_Stops)
        if (s)
            SetStop(s->color, s->fOffset, s->fOpacity);
}

// Two gradients are equal when they look alike as defined: kind, defined points and stops count,
// while name, id, file, matrices and the applied and drawn points do not. Radius points matter for
// radial gradients only.
bool CQV_MivoGradient::operator==(const CQV_MivoGradient& o) const
{
    if (m_Stops.size() != o.m_Stops.size() || m_nKind != o.m_nKind)
        return false;
    if (m_ptDefStart != o.m_ptDefStart || m_ptDefEnd != o.m_ptDefEnd)
        return false;
    if (m_nKind == 1 && (m_ptDefStartRadius != o.m_ptDefStartRadius || m_ptDefEndRadius != o.m_ptDefEndRadius))
        return false;
    // The sizes were found equal above, so one index is valid in both lists.
    for (size_t i = 0; i < m_Stops.size(); ++i) {
        const GRADIENT_RECORD* a = m_Stops[i];
        const GRADIENT_RECORD* b = o.m_Stops[i];
        if (a->fOffset != b->fOffset || a->color != b->color || a->fOpacity != b->fOpacity)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- stops

CQV_MivoGradient::GRADIENT_RECORD* CQV_MivoGradient::SetStop(const CQV_Color& colour, float offset, float opacity)
{
    // The offsets must match exactly as floats. The record is changed in place, so pointers to it
    // stay valid and no sort is needed.
    for (GRADIENT_RECORD* s : m_Stops) {
        if (s->fOffset == offset) {
            s->color = colour;
            s->fOpacity = opacity;
            return s;
        }
    }
    GRADIENT_RECORD* r = AddOwnedStop(colour, offset, opacity);
    // The sort moves pointers, not records, so r still names the new stop.
    std::stable_sort(m_Stops.begin(), m_Stops.end(), ByOffset);
    return r;
}

void CQV_MivoGradient::SetTwoStops(const CQV_Color& c1, const CQV_Color& c2, float o1, float o2)
{
    // SetStop alone would keep any stops lying between 0 and 1.
    ClearStops();
    SetStop(c1, 0.0f, o1);
    SetStop(c2, 1.0f, o2);
}

void CQV_MivoGradient::CopyStops(const CQV_MivoGradient& other)
{
    if (&other == this)
        return;
    // From here the old stops are gone, so a source with fewer than two stops leaves this list
    // empty.
    ClearStops();
    if (other.m_Stops.size() < 2)
        return;
    for (const GRADIENT_RECORD* s : other.m_Stops)
        if (s)
            SetStop(s->color, s->fOffset, s->fOpacity);
}

void CQV_MivoGradient::ClearStops()
{
    // The pointers go first, so m_Stops at no time refers to a freed record. Records owned by a
    // caller are only dropped from the list, not freed.
    m_Stops.clear();
    m_OwnedStops.clear();
}

// Adds a stop that takes the colour the gradient has at that offset, or 0 when there are no stops.
// Unlike SetStop it does not look for a stop at the same offset: a second one is added and sorted
// after it.
CQV_MivoGradient::GRADIENT_RECORD* CQV_MivoGradient::AddStopAt(float offset)
{
    CQV_Color colour(0u);
    if (!m_Stops.empty()) {
        const GRADIENT_RECORD* first = m_Stops.front();
        const GRADIENT_RECORD* last = m_Stops.back();
        if (offset <= first->fOffset) {
            colour = first->color;
        } else if (offset >= last->fOffset) {
            colour = last->color;
        } else {
            // The offset lies strictly between the first and the last stop here, so there are at
            // least two stops and the loop ends at the last one at the latest.
            size_t i = 1;
            while (i < m_Stops.size() && m_Stops[i]->fOffset < offset)
                ++i;
            const GRADIENT_RECORD* next = m_Stops[i];
            const GRADIENT_RECORD* prev = m_Stops[i - 1];
            const uint32_t pp = prev->color.GetPackedRgb();
            const uint32_t np = next->color.GetPackedRgb();
            int p[3], d[3];
            int m = 0;
            for (int c = 0; c < 3; ++c) {
                p[c] = static_cast<int>((pp >> (8 * c)) & 0xFF);
                d[c] = static_cast<int>((np >> (8 * c)) & 0xFF) - p[c];
                m = std::max(m, std::abs(d[c]));
            }
            uint32_t packed = pp;
            // With m at 0 both colours are the same, and dividing by m would fail; pp is then used
            // as it is.
            if (m != 0) {
                // prev lies below the offset and next at or above it, so the divisor is greater
                // than zero.
                const float t = (offset - prev->fOffset) / (next->fOffset - prev->fOffset);
                packed = 0;
                for (int c = 0; c < 3; ++c) {
                    // The channel that differs most moves t * m steps and the others in
                    // proportion, cut toward zero. From 0x000000 at 0 to 0xFFFFFF at 1, offset 0.5
                    // gives 1 * 127.5, so 127 in each channel, or 0x7F7F7F.
                    const float step = (static_cast<float>(d[c]) / static_cast<float>(m)) * (t * static_cast<float>(m));
                    int v = p[c] + static_cast<int>(std::trunc(step));
                    v = std::clamp(v, 0, 255);
                    packed |= static_cast<uint32_t>(v) << (8 * c);
                }
            }
            colour = CQV_Color(packed & 0xFFFFFFu);
        }
    }
    // The new stop is fully opaque whatever the opacity of its neighbours.
    GRADIENT_RECORD* r = AddOwnedStop(colour, offset, 1.0f);
    std::stable_sort(m_Stops.begin(), m_Stops.end(), ByOffset);
    return r;
}

// Returns a stop that is still in the list, for the caller to go on with: the one before the
// removed stop, or the first. With two stops or fewer, or a stop that is null or not in the list,
// nothing is removed. An owned record is freed, so the caller's pointer to it is no longer valid.
CQV_MivoGradient::GRADIENT_RECORD* CQV_MivoGradient::RemoveStop(GRADIENT_RECORD* stop)
{
    GRADIENT_RECORD* first = m_Stops.empty() ? nullptr : m_Stops.front();
    if (m_Stops.size() <= 2)
        return first;
    auto it = std::find(m_Stops.begin(), m_Stops.end(), stop);
    if (it == m_Stops.end() || !stop)
        return first;
    const size_t index = static_cast<size_t>(it - m_Stops.begin());
    m_Stops.erase(it);
    // A record the caller owns is not found here and lives on.
    auto owned = std::find_if(m_OwnedStops.begin(), m_OwnedStops.end(),
                              [stop](const std::unique_ptr<GRADIENT_RECORD>& p) { return p.get() == stop; });
    if (owned != m_OwnedStops.end())
        m_OwnedStops.erase(owned);
    // The list held at least three stops before, so front() exists.
    return index == 0 ? m_Stops.front() : m_Stops[index - 1];
}

void CQV_MivoGradient::Reverse()
{
    // Mirroring the offsets turns their order round, so the list is reversed as well to stay
    // ascending: 0, 0.25, 1 becomes 0, 0.75, 1.
    std::reverse(m_Stops.begin(), m_Stops.end());
    for (GRADIENT_RECORD* s : m_Stops)
        s->fOffset = 1.0f - s->fOffset;
}

// ---------------------------------------------------------------- points

void CQV_MivoGradient::SetLinearPoints(double x1, double y1, double x2, double y2)
{
    // All three sets get the same points; the radius points, the kind and m_Matrix stay as they
    // were.
    m_ptStart = m_ptAppliedStart = m_ptDefStart = {x1, y1};
    m_ptEnd = m_ptAppliedEnd = m_ptDefEnd = {x2, y2};
}

void CQV_MivoGradient::SetRadialPoints(double x1, double y1, double r1, double x2, double y2, double r2)
{
    SetLinearPoints(x1, y1, x2, y2);
    // A radius is stored as a point to the right of its centre: centre (10, 20) with radius 5
    // gives (15, 20), from which GetStartRadius gets 5 back.
    m_ptStartRadius = m_ptAppliedStartRadius = m_ptDefStartRadius = {x1 + r1, y1};
    m_ptEndRadius = m_ptAppliedEndRadius = m_ptDefEndRadius = {x2 + r2, y2};
}

void CQV_MivoGradient::SetStartRadius(double r)
{
    // Measured from the defined start point, so that has to be set before the radius.
    m_ptStartRadius = m_ptAppliedStartRadius = m_ptDefStartRadius = {m_ptDefStart.x + r, m_ptDefStart.y};
}

void CQV_MivoGradient::SetEndRadius(double r)
{
    m_ptEndRadius = m_ptAppliedEndRadius = m_ptDefEndRadius = {m_ptDefEnd.x + r, m_ptDefEnd.y};
}

// The kind has to be set first, as it decides what the second point means: the end of the line, or
// a point on the outer circle.
void CQV_MivoGradient::SetPointsInches(double x1, double y1, double x2, double y2)
{
    // One inch is 96 units, so 0.5 becomes 48.
    x1 *= 96.0;
    y1 *= 96.0;
    x2 *= 96.0;
    y2 *= 96.0;
    if (m_nKind == 0) {
        SetLinearPoints(x1, y1, x2, y2);
    } else if (m_nKind == 1) {
        // Both circles share the first point as centre, and the inner one has radius 0.
        SetLinearPoints(x1, y1, x1, y1);
        m_ptStartRadius = m_ptAppliedStartRadius = m_ptDefStartRadius = {x1, y1};
        m_ptEndRadius = m_ptAppliedEndRadius = m_ptDefEndRadius = {x2, y2};
    }
    SetIdentity(m_Matrix);
}

void CQV_MivoGradient::SetReferencePointsFromBox(double left, double top, double right, double bottom)
{
    const double midX = (left + right) / 2, midY = (top + bottom) / 2;
    // Radial gradients start with radius 0 at the centre. In the other case each radius point
    // falls on its own end point, which makes both radii 0. m_Matrix is left alone, unlike in
    // FitToRect.
    if (m_nKind == 1) {
        m_ptDefStart = m_ptDefEnd = m_ptDefStartRadius = {midX, midY};
        m_ptDefEndRadius = {right, midY};
    } else {
        m_ptDefStart = m_ptDefStartRadius = {left, midY};
        m_ptDefEnd = m_ptDefEndRadius = {right, midY};
    }
    m_ptAppliedStart = m_ptStart = m_ptDefStart;
    m_ptAppliedEnd = m_ptEnd = m_ptDefEnd;
    m_ptAppliedStartRadius = m_ptStartRadius = m_ptDefStartRadius;
    m_ptAppliedEndRadius = m_ptEndRadius = m_ptDefEndRadius;
}

void CQV_MivoGradient::FitToRect(const CQV_Rect<double>& rect)
{
    // Half the height is cut to whole units: a height of 5 puts the middle at top + 2, not top +
    // 2.5.
    const int64_t halfHeight = static_cast<int64_t>(rect.bottom - rect.top) >> 1;
    const double midY = rect.top + static_cast<double>(halfHeight);
    if (m_nKind == 0) {
        m_ptDefStart = {rect.left, midY};
        m_ptDefEnd = {rect.right, midY};
    } else if (m_nKind == 1) {
        const int64_t halfWidth = static_cast<int64_t>(rect.right - rect.left) >> 1;
        const double midX = rect.left + static_cast<double>(halfWidth);
        // The outer circle runs to the true right edge, so with a width of 5 the centre is at left
        // + 2 and the radius is 3.
        m_ptDefStart = m_ptDefEnd = m_ptDefStartRadius = {midX, midY};
        m_ptDefEndRadius = {rect.right, midY};
    }
    m_ptAppliedStart = m_ptStart = m_ptDefStart;
    m_ptAppliedEnd = m_ptEnd = m_ptDefEnd;
    m_ptAppliedStartRadius = m_ptStartRadius = m_ptDefStartRadius;
    m_ptAppliedEndRadius = m_ptEndRadius = m_ptDefEndRadius;
    // The points were just defined afresh, so no transform has been applied to them yet.
    SetIdentity(m_Matrix);
}

void CQV_MivoGradient::FitToRect(const CQV_Rect<long>& rect)
{
    FitToRect(CQV_Rect<double>(static_cast<double>(rect.left), static_cast<double>(rect.top),
                               static_cast<double>(rect.right), static_cast<double>(rect.bottom)));
}

// ---------------------------------------------------------------- transform pipeline

void CQV_MivoGradient::Commit()
{
    // The drawn points become the new definition. m_Matrix must go back to identity with them,
    // because it records what was applied since the points were defined and they now include that.
    m_ptAppliedStart = m_ptDefStart = m_ptStart;
    m_ptAppliedEnd = m_ptDefEnd = m_ptEnd;
    m_ptAppliedStartRadius = m_ptDefStartRadius = m_ptStartRadius;
    m_ptAppliedEndRadius = m_ptDefEndRadius = m_ptEndRadius;
    SetIdentity(m_Matrix);
}

// There is one slot, so a second call overwrites the first; the points are not saved with it.
void CQV_MivoGradient::SaveMatrix() { std::copy(m_Matrix, m_Matrix + 9, m_SavedMatrix); }

// ---------------------------------------------------------------- files

bool CQV_MivoGradient::ReadFile(const CQV_Path& path)
{
    CQV_XmlReader reader;
    CQV_XmlElementList children;
    if (!Mivo_OpenXmlRecords(reader, path, children))
        return false;
    // Done only once the file has opened, so a failed open leaves the gradient unchanged.
    ClearStops();
    for (int64_t i = 0; i < children.GetCount(); ++i) {
        CQV_XmlElement element;
        CQV_String name;
        if (!children.GetElement(i, element) || !element.GetName(name) || !name.IsEqual("gradient", true))
            continue;
        CQV_XmlAttribute value;
        if (element.GetAttribute("name", value))
            value.GetValue(m_Name);
        CQV_XmlAttribute typeValue;
        // A missing or unknown type keeps the present kind.
        if (element.GetAttribute("type", typeValue)) {
            CQV_String type;
            typeValue.GetValue(type);
            if (type.IsEqual("linear", false))
                m_nKind = 0;
            else if (type.IsEqual("radial", false))
                m_nKind = 1;
        }
        CQV_XmlElementList stops;
        if (!element.GetChildElements(stops))
            continue;
        for (int64_t j = 0; j < stops.GetCount(); ++j) {
            CQV_XmlElement stop;
            CQV_String stopName;
            if (!stops.GetElement(j, stop) || !stop.GetName(stopName) || !stopName.IsEqual("stop", true))
                continue;
            CQV_XmlAttribute off, col, op;
            // Missing attributes fall back to offset 0, opacity 1 and colour 0. Since SetStop
            // merges equal offsets, several stops without an offset end up as one.
            const double offset = stop.GetAttribute("offset", off) ? off.GetValueDouble(0.0) : 0.0;
            const double opacity = stop.GetAttribute("opacity", op) ? op.GetValueDouble(1.0) : 1.0;
            const unsigned long packed = stop.GetAttribute("color", col) ? col.GetValueULong(0) : 0;
            SetStop(CQV_Color(static_cast<uint32_t>(packed & 0xFFFFFFu)), static_cast<float>(offset),
                    static_cast<float>(opacity));
        }
    }
    m_File = path;
    return true;
}

bool CQV_MivoGradient::WriteFile(const CQV_Path* path)
{
    // A given path is remembered, so later calls without one write to the same file.
    if (path)
        m_File = *path;
    CQV_XmlWriter writer;
    CQV_FileWriterSettings settings;
    if (!writer.Open(m_File, settings, true))
        return false;
    writer.WriteText("<gradient name=\"");
    // The name is free text inside a quoted attribute, so it has to be escaped. Points, matrices
    // and the id are not written.
    writer.WriteEscapedText(m_Name);
    writer.WriteText("\" type=\"");
    writer.WriteText(m_nKind == 0 ? "linear" : (m_nKind == 1 ? "radial" : ""));
    writer.WriteText("\" >\n");
    for (const GRADIENT_RECORD* s : m_Stops) {
        writer.WriteText("<stop offset=\"");
        writer << s->fOffset;
        writer.WriteText("\" color=\"");
        writer << static_cast<unsigned long>(s->color.GetPackedRgb());
        writer.WriteText("\" opacity=\"");
        writer << s->fOpacity;
        writer.WriteText("\" />\n");
    }
    writer.WriteText("</gradient>");
    return writer.Close();
}

void CQV_MivoGradient::DrawSwatch(CQV_MivoGfxContext& context, const CQV_Rect<long>& rect, bool fit)
{
    const double x = static_cast<double>(rect.left), y = static_cast<double>(rect.top);
    const double w = static_cast<double>(rect.right - rect.left), h = static_cast<double>(rect.bottom - rect.top);
    // Without fit the rectangle is only a window onto the gradient, which keeps its own points.
    if (!fit) {
        context.AddRect(x, y, w, h);
        context.FillGradient(*this, 0, 1.0);
        return;
    }
    // FillGradient reads the gradient's own fields, so fitting has to overwrite them for a moment.
    // The order here must match the indices used to restore them below.
    CQV_Point<double> saved[12] = {m_ptAppliedStart, m_ptAppliedEnd, m_ptStart, m_ptEnd,
                                   m_ptAppliedStartRadius, m_ptAppliedEndRadius, m_ptStartRadius, m_ptEndRadius,
                                   m_ptDefStart, m_ptDefEnd, m_ptDefStartRadius, m_ptDefEndRadius};
    double matrix[9], gradientMatrix[9];
    // FitToRect resets m_Matrix, and m_GradientMatrix is set to identity below, so both are kept
    // as well.
    std::copy(m_Matrix, m_Matrix + 9, matrix);
    std::copy(m_GradientMatrix, m_GradientMatrix + 9, gradientMatrix);
    SetIdentity(m_GradientMatrix);
    FitToRect(rect);
    context.AddRect(x, y, w, h);
    context.FillGradient(*this, 0, 1.0);
    m_ptAppliedStart = saved[0];
    m_ptAppliedEnd = saved[1];
    m_ptStart = saved[2];
    m_ptEnd = saved[3];
    m_ptAppliedStartRadius = saved[4];
    m_ptAppliedEndRadius = saved[5];
    m_ptStartRadius = saved[6];
    m_ptEndRadius = saved[7];
    m_ptDefStart = saved[8];
    m_ptDefEnd = saved[9];
    m_ptDefStartRadius = saved[10];
    m_ptDefEndRadius = saved[11];
    std::copy(matrix, matrix + 9, m_Matrix);
    std::copy(gradientMatrix, gradientMatrix + 9, m_GradientMatrix);
}
