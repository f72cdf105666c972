// The drawing elements of plotter design files: each takes its element's records
// and draws through the reader's callbacks once it holds enough.

#include <stdexcept>

#include "app/files/machine/CQV_FileGraphtecGsd.h"
#include "app/geometry/CQV_BSpline.h"
#include "app/geometry/QV_PointList.h"
#include "toolkit/graphics/QV_ImageLimits_p.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {

// Windows-1252 at 0x80-0x9F; the undefined places keep their Latin-1 codes.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The elements call these four helpers because a reader may leave callbacks unset; a step whose
// pointer is null is dropped.
void EndOpen(const QV_GSD_CALLBACKS& cb)
{
    if (cb.EndOpenPath)
        cb.EndOpenPath(cb.pUser);
}

void Close(const QV_GSD_CALLBACKS& cb)
{
    if (cb.ClosePath)
        cb.ClosePath(cb.pUser);
}

void Move(const QV_GSD_CALLBACKS& cb, double x, double y)
{
    if (cb.MoveTo)
        cb.MoveTo(cb.pUser, x, y);
}

void Line(const QV_GSD_CALLBACKS& cb, double x, double y)
{
    if (cb.LineTo)
        cb.LineTo(cb.pUser, x, y);
}

} // namespace

// Windows-1252 differs from Latin-1 at 0x80 to 0x9F, so that range goes through the table and
// other bytes are their own code: 0x80 takes entry 0 and gives 0x20AC, 0xE9 stays 0x00E9.
uint16_t QV_Cp1252ToUnicode(uint8_t byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : uint16_t(byte);
}

// The list holds raw pointers, which the vector's own destructor would not free, so it has to be
// emptied here.
CQV_FileGraphtecGsd_Shape::~CQV_FileGraphtecGsd_Shape()
{
    QV_ClearPointList(m_Points);
}

bool CQV_FileGraphtecGsd_Shape::Reset()
{
    QV_ClearPointList(m_Points);
    m_Count = 0;
    m_bClosed = false;
    return true;
}

// The two values are popped in separate statements because the order in which constructor
// arguments are evaluated is not fixed, and x is queued first. The flip uses the page height held
// at this moment, so the height must be decoded before the points. With a height of 297, a stored
// y of 97 becomes 200.
CQV_Point<double> CQV_FileGraphtecGsd_Shape::PopPoint(CQV_FileGraphtecGsd_Context& context)
{
    const double x = context.PopDouble();
    const double y = context.PopDouble();
    return CQV_Point<double>(x, context.m_PageHeight - y);
}

// Subclasses handle their own ids first and pass others here; false tells the caller that the
// element did not take the record.
bool CQV_FileGraphtecGsd_Shape::ReadAttribute(int id, const QV_GSD_CALLBACKS& cb,
                                              CQV_FileGraphtecGsd_Context& context)
{
    switch (id) {
    case 4:
        if (cb.SetStrokeColor)
            cb.SetStrokeColor(cb.pUser, context.PopInteger());
        return true;
    case 10: {
        const CQV_Point<double> p = PopPoint(context);
        QV_PushNewPoint(m_Points, p.x, p.y);
        return true;
    }
    case 22: m_bClosed = context.PopInteger() != 0; return true;
    case 64:
    case 65:
    case 66:
    case 67: m_Corners[id - 64] = PopPoint(context); return true;
    default: return false;
    }
}

// Needs at least one point and a count no larger than the list, as neither is checked. The
// sub-path is left unfinished: the caller must follow with EndOpen or Close.
void CQV_FileGraphtecGsd_Shape::EmitPolyline(const QV_GSD_CALLBACKS& cb, size_t count)
{
    Move(cb, m_Points[0]->x, m_Points[0]->y);
    for (size_t i = 1; i < count; ++i)
        Line(cb, m_Points[i]->x, m_Points[i]->y);
}

bool CQV_FileGraphtecGsd_Line::ReadAttribute(int id, const QV_GSD_CALLBACKS& cb,
                                             CQV_FileGraphtecGsd_Context& context)
{
    if (id != 10)
        return CQV_FileGraphtecGsd_Shape::ReadAttribute(id, cb, context);
    // The point is stored first so that the size tested below includes it. Four points cost 2 + 3
    // + 4 = 9 nodes of the budget. When the budget refuses, the point is still kept and the record
    // still counts as taken.
    CQV_FileGraphtecGsd_Shape::ReadAttribute(id, cb, context);
    // Each further point draws the whole list again, as a sub-path of its own.
    if (m_Points.size() >= 2 && context.TakeNodes(int64_t(m_Points.size()))) {
        EmitPolyline(cb, m_Points.size());
        EndOpen(cb);
    }
    return true;
}

// Vertices of id 12 go out as they arrive and are not stored; the count from id 11 is run down to
// find the last one. From 3 it goes 2, 1, 0, and the third vertex ends the path. The count and the
// closed flag must therefore be in before that vertex.
bool CQV_FileGraphtecGsd_Polyline::ReadAttribute(int id, const QV_GSD_CALLBACKS& cb,
                                                 CQV_FileGraphtecGsd_Context& context)
{
    switch (id) {
    case 11: m_Count = context.PopInteger(); return true;
    case 12: {
        const CQV_Point<double> p = PopPoint(context);
        Line(cb, p.x, p.y);
        if (--m_Count == 0) {
            if (m_bClosed)
                Close(cb);
            else
                EndOpen(cb);
        }
        return true;
    }
    case 10: {
        // Kept, not drawn.
        const CQV_Point<double> p = PopPoint(context);
        QV_PushNewPoint(m_Points, p.x, p.y);
        return true;
    }
    default: return CQV_FileGraphtecGsd_Shape::ReadAttribute(id, cb, context);
    }
}

bool CQV_FileGraphtecGsd_Rect::ReadAttribute(int id, const QV_GSD_CALLBACKS& cb,
                                             CQV_FileGraphtecGsd_Context& context)
{
    if (id != 10)
        return CQV_FileGraphtecGsd_Shape::ReadAttribute(id, cb, context);
    CQV_FileGraphtecGsd_Shape::ReadAttribute(id, cb, context);
    // Nothing is drawn until the fourth corner is in, and just the first four are sent.
    if (m_Points.size() >= 4) {
        EmitPolyline(cb, 4);
        Close(cb);
    }
    return true;
}

// Centre, radii, angles and ratio are collected first; the closed flag, id 22, triggers the
// drawing, so it must come after them.
bool CQV_FileGraphtecGsd_Arc::ReadAttribute(int id, const QV_GSD_CALLBACKS& cb,
                                            CQV_FileGraphtecGsd_Context& context)
{
    switch (id) {
    case 10: {
        // The first id 10 is the centre and the second the radii; the empty list tells them apart.
        if (m_Points.empty()) {
            const CQV_Point<double> centre = PopPoint(context);
            QV_PushNewPoint(m_Points, centre.x, centre.y);
        } else {
            // The radii, not a position: no flip.
            const double x = context.PopDouble();
            const double y = context.PopDouble();
            QV_PushNewPoint(m_Points, x, y);
        }
        return true;
    }
    case 20: m_Angles.push_back(context.PopDouble()); return true;
    case 21: m_Ratio = context.PopDouble(); return true;
    case 22: {
        m_bClosed = context.PopInteger() != 0;
        if (m_Points.size() < 2)
            return true;
        const double cx = m_Points[0]->x, cy = m_Points[0]->y;
        const double rx = m_Points[1]->x;
        // A zero y radius means that the x radius serves for both, and the ratio then scales the
        // result: radii 10 and 0 with ratio 0.5 give 5, radii 10 and 8 with ratio 1 give 8.
        const double ry = (m_Points[1]->y != 0 ? m_Points[1]->y : rx) * m_Ratio;
        // A closed arc is a whole ellipse and its angles are ignored. An open one uses the first
        // two angles and draws nothing with fewer.
        if (m_bClosed) {
            if (cb.AddEllipse)
                cb.AddEllipse(cb.pUser, cx, cy, rx, ry);
        } else if (m_Angles.size() >= 2 && cb.AddArc) {
            cb.AddArc(cb.pUser, cx, cy, rx, ry, m_Angles[0], m_Angles[1]);
        }
        return true;
    }
    default: return CQV_FileGraphtecGsd_Shape::ReadAttribute(id, cb, context);
    }
}

CQV_FileGraphtecGsd_Spline::~CQV_FileGraphtecGsd_Spline()
{
    QV_ClearPointList(m_CtrlPoints);
    QV_ClearPointList(m_Knots);
}

bool CQV_FileGraphtecGsd_Spline::Reset()
{
    CQV_FileGraphtecGsd_Shape::Reset();
    QV_ClearPointList(m_CtrlPoints);
    QV_ClearPointList(m_Knots);
    m_CtrlPointCount = 0;
    m_KnotCount = 0;
    return true;
}

// The spline is drawn when the knot list reaches the count from id 17, so that count, the control
// points and the closed flag must be in before the last knot. With a count of 8, the eighth id 18
// draws it.
bool CQV_FileGraphtecGsd_Spline::ReadAttribute(int id, const QV_GSD_CALLBACKS& cb,
                                               CQV_FileGraphtecGsd_Context& context)
{
    switch (id) {
    case 13: m_CtrlPointCount = context.PopInteger(); return true;
    case 14: {
        const CQV_Point<double> p = PopPoint(context);
        QV_PushNewPoint(m_CtrlPoints, p.x, p.y);
        return true;
    }
    case 15: m_Count = context.PopInteger(); return true;
    case 16: {
        const CQV_Point<double> p = PopPoint(context);
        QV_PushNewPoint(m_Points, p.x, p.y);
        return true;
    }
    case 17: m_KnotCount = context.PopInteger(); return true;
    case 18: {
        const double u = context.PopDouble();
        // The list holds points, so the knot value fills both coordinates; Emit reads back x.
        QV_PushNewPoint(m_Knots, u, u);
        if (int64_t(m_Knots.size()) == m_KnotCount)
            Emit(cb, context);
        return true;
    }
    default: return CQV_FileGraphtecGsd_Shape::ReadAttribute(id, cb, context);
    }
}

void CQV_FileGraphtecGsd_Spline::Emit(const QV_GSD_CALLBACKS& cb, CQV_FileGraphtecGsd_Context& context)
{
    const uint64_t n = m_CtrlPoints.size();
    // Degree 3 needs four control points and points + 4 knots; a spline that does
    // not fit is left out and counted, and the rest of the file imports.
    if (n < 4 || m_Knots.size() != n + 4) {
        ++context.m_MalformedSplines;
        return;
    }
    try {
        CQV_BSpline spline(3, 2, n, QV_BSPLINE_NONE);
        float* knots = spline.GetKnots();
        for (uint64_t i = 0; i < spline.GetKnotCount(); ++i)
            knots[i] = float(m_Knots[i]->x);
        float* points = spline.GetCtrlPoints();
        for (uint64_t i = 0; i < n; ++i) {
            points[2 * i] = float(m_CtrlPoints[i]->x);
            points[2 * i + 1] = float(m_CtrlPoints[i]->y);
        }
        CQV_BSpline beziers(spline);
        try {
            beziers.ToBeziers();
        } catch (const std::runtime_error&) {
            // The copy is drawn as it stands.
        }
        // Each Bezier piece has four control points, which is 8 floats: 8 control points make 2
        // segments, starting at floats 0 and 8. The start of a piece, q[0] and q[1], is not sent,
        // because the pen is taken to be there already from the MoveTo or the piece before.
        const uint64_t segments = beziers.GetCtrlPointCount() / 4;
        if (segments == 0)
            return;
        const float* p = beziers.GetCtrlPoints();
        Move(cb, p[0], p[1]);
        for (uint64_t s = 0; s < segments; ++s) {
            const float* q = p + 8 * s;
            if (cb.CurveTo)
                cb.CurveTo(cb.pUser, q[2], q[3], q[4], q[5], q[6], q[7]);
        }
    } catch (const std::runtime_error&) {
        // A spline the routines refuse draws nothing.
        ++context.m_MalformedSplines;
        return;
    }
    if (m_bClosed)
        Close(cb);
    else
        EndOpen(cb);
}

// Id 38 hands the element to AddText, so the box, text and font records must come before it.
bool CQV_FileGraphtecGsd_Text::ReadAttribute(int id, const QV_GSD_CALLBACKS& cb,
                                             CQV_FileGraphtecGsd_Context& context)
{
    switch (id) {
    case 32:
        m_BoxLeft = 0;
        m_BoxTop = 0;
        m_BoxWidth = context.PopDouble();
        m_BoxHeight = context.PopDouble();
        return true;
    case 33: m_Value33 = context.PopInteger(); return true;
    // Copied at once, because the context keeps just the latest text record and the font name
    // arrives through the same string.
    case 34: m_Text = context.m_LastString; return true;
    case 35: m_FontName = context.m_LastString; return true;
    case 37: m_Value37 = context.PopInteger(); return true;
    case 38:
        m_Value38a = context.PopInteger();
        m_Value38b = context.PopInteger();
        if (cb.AddText)
            cb.AddText(cb.pUser, this);
        return true;
    default: return CQV_FileGraphtecGsd_Shape::ReadAttribute(id, cb, context);
    }
}

std::vector<uint16_t> CQV_FileGraphtecGsd_Text::GetCharacterCodes() const
{
    std::vector<uint16_t> codes;
    codes.reserve(m_Text.size());
    for (char c : m_Text)
        codes.push_back(QV_Cp1252ToUnicode(uint8_t(c)));
    return codes;
}

// Takes every id, known or not, and never calls the base, so an image record sets no stroke colour
// and adds no point.
bool CQV_FileGraphtecGsd_Image::ReadAttribute(int id, const QV_GSD_CALLBACKS& cb,
                                              CQV_FileGraphtecGsd_Context& context)
{
    switch (id) {
    case 10: {
        const double x = context.PopDouble();
        const double y = context.PopDouble();
        // The y is flipped before the conversion: a page height of 100 mm and a stored y of 49.2
        // leave 50.8 mm, which is 2 inches.
        m_AnchorX = x / qv_measure_unit::kMmPerInch;
        m_AnchorY = (context.m_PageHeight - y) / qv_measure_unit::kMmPerInch;
        break;
    }
    case 48:
        m_Width = context.PopDouble();
        m_Height = context.PopDouble();
        break;
    case 49: m_Value49 = context.PopInteger(); break;
    case 50:
        // The value is dropped; what matters is the picture that follows in the stream, which
        // ReadPicture must consume or step over before the next record.
        context.PopInteger();
        if (ReadPicture(context) && cb.AddImage)
            cb.AddImage(cb.pUser, this);
        break;
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
    case 52: context.PopInteger(); break;
    case 64:
    case 65:
    case 66:
    case 67:
        context.PopDouble();
        context.PopDouble();
        break;
    default: break;
    }
    return true;
}

bool CQV_FileGraphtecGsd_Image::ReadPicture(CQV_FileGraphtecGsd_Context& context)
{
    CQV_BitReader* pReader = context.m_pReader;
    if (!pReader)
        return false;
    CQV_BitReader& reader = *pReader;
    // The picture's header takes 14 bytes, three 32-bit numbers and a 16-bit one. With fewer left
    // there is no picture to read, and moving to the end leaves no stray bytes to be taken for
    // records.
    if (reader.GetBytesLeft() < 14) {
        reader.Seek(uint64_t(reader.GetSize()));
        ++context.m_OmittedPictures;
        return false;
    }
    const uint64_t width = uint64_t(reader.ReadUInt32()) & 0xFFFFFFFFu;
    const uint64_t height = uint64_t(reader.ReadUInt32()) & 0xFFFFFFFFu;
    const uint64_t bits = uint64_t(reader.ReadUInt32()) & 0xFFFFFFFFu;
    reader.ReadUInt16();
    m_PixelWidth = int64_t(width);
    m_PixelHeight = int64_t(height);
    m_BitsPerPixel = int64_t(bits);
    // Rows are padded to a multiple of four bytes: 5 pixels at 24 bits take 15 bytes, stored as
    // 16. With 32-bit inputs the product stays below 2^61, so it cannot overflow.
    const uint64_t rowBytes = ((bits / 8) * width + 3) / 4 * 4;
    const uint64_t left = uint64_t(reader.GetBytesLeft());
    // Rows that run past the data leave nothing sound after them.
    if (height != 0 && rowBytes > left / height) {
        reader.Seek(uint64_t(reader.GetSize()));
        ++context.m_OmittedPictures;
        return false;
    }
    // This cannot overflow either, as the division above has bounded it by the bytes left.
    const uint64_t dataBytes = rowBytes * height;
    // Only 24 bits per pixel are read; another depth is stepped over.
    if (bits != 24 || !QV_DecodeSizeAllowed(width, height)) {
        // Skipping exactly the picture's bytes puts the reader on the next record, so the rest of
        // the file still imports.
        reader.Skip(int64_t(dataBytes));
        ++context.m_OmittedPictures;
        return false;
    }
    auto picture = std::make_unique<CQV_Image>();
    if (!picture->Create((unsigned long)width, (unsigned long)height, 24)) {
        reader.Skip(int64_t(dataBytes));
        ++context.m_OmittedPictures;
        return false;
    }
    const uint8_t* row = reader.m_pData + reader.m_nPos;
    for (uint64_t y = 0; y < height; ++y, row += rowBytes) {
        uint8_t* out = picture->GetPixelPtr(0, long(y));
        for (uint64_t x = 0; x < width; ++x) {
            // The first and third bytes of each pixel change places; the row's padding is passed
            // by the step of rowBytes.
            out[3 * x] = row[3 * x + 2];
            out[3 * x + 1] = row[3 * x + 1];
            out[3 * x + 2] = row[3 * x];
        }
    }
    reader.Skip(int64_t(dataBytes));
    m_pPicture = std::move(picture);
    return true;
}
