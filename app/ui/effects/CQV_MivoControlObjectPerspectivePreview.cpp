/*
 * Draws the objects fitted into the control with a quadrilateral of four corners over them, and
 * turns moved corners into a projective map for the objects. SetObjects comes first: it leaves the
 * box and the fit in m_Work and the same box in view pixels in m_Corners. SetCorner then moves a
 * corner, Redraw shows it, and GetPerspective combines the stored box with the current corners for
 * the two apply methods.
 */
#include "app/ui/effects/CQV_MivoControlObjectPerspectivePreview.h"

#include <algorithm>

#include "app/document/CQV_MivoObject.h"

namespace {

constexpr uint32_t kPerspectiveWhite = 0xFFFFFF;
constexpr uint32_t kPerspectiveGrey = 0x888888;
constexpr long kHandleSize = 8;

// Row-vector product a x b of 3 x 3 matrices.
void Multiply(const double a[9], const double b[9], double out[9])
{
    // A row vector sent through the result meets a first and then b. The out array must be neither
    // of them, since it is written while both are still read.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[3 * r + c] = a[3 * r] * b[c] + a[3 * r + 1] * b[3 + c] + a[3 * r + 2] * b[6 + c];
}

}  // namespace

bool CQV_MivoControlObjectPerspectivePreview::SetObjects(const std::vector<CQV_MivoObject*>* pObjects,
                                                         unsigned long flags)
{
    GrowToClient();
    // The list is emptied on each call, so this replaces the objects where the base's Draw
    // appends. The pointer is kept for ApplyPerspectiveToList, so the vector must live until then.
    m_pObjects = pObjects;
    m_List.Clear();
    if (pObjects)
        Mivo_CollectPreviewObjectList(m_List, *pObjects, false);
    if (!HasSurface())
        return true;
    m_Surface.Clear(kPerspectiveWhite);
    m_Surface.SetLineWidth(1.0);
    DrawGrid();
    DrawObjects(long(flags & 0xFF));
    // The box starts as the objects as drawn: their bounds through the list's fit.
    double sx = 1, sy = 1, x = 0, y = 0;
    GetObjectsSize(&sx, &sy);
    GetObjectsPosition(&x, &y);
    // Stored negated, so that a view pixel is (position - offset) * scale below. With a list
    // offset of 20 and a scale of 0.5, position 100 lands on (100 + 20) * 0.5 = 60.
    m_Work[kScale] = m_List.m_Scale;
    m_Work[kOffsetX] = -m_List.m_OffsetX;
    m_Work[kOffsetY] = -m_List.m_OffsetY;
    m_Work[kBoxLeft] = x * 96.0;
    m_Work[kBoxTop] = y * 96.0;
    m_Work[kBoxRight] = (x + sx) * 96.0;
    m_Work[kBoxBottom] = (y + sy) * 96.0;
    const double box[8] = {m_Work[kBoxLeft], m_Work[kBoxTop], m_Work[kBoxRight], m_Work[kBoxTop],
                           m_Work[kBoxRight], m_Work[kBoxBottom], m_Work[kBoxLeft], m_Work[kBoxBottom]};
    m_Work[kSizeX] = sx * 96.0;
    m_Work[kSizeY] = sy * 96.0;
    m_Work[kOriginX] = x * 96.0;
    m_Work[kOriginY] = y * 96.0;
    for (int i = 0; i < 4; ++i) {
        m_Corners[2 * i] = (box[2 * i] - m_Work[kOffsetX]) * m_Work[kScale];
        m_Corners[2 * i + 1] = (box[2 * i + 1] - m_Work[kOffsetY]) * m_Work[kScale];
    }
    PlaceHandles();
    DrawCorners();
    Refresh();
    return true;
}

// The client is compared with its last size, not with the surface's: shrinking from 300 to 250
// wide keeps the surface, growing to 280 afterwards creates one.
void CQV_MivoControlObjectPerspectivePreview::GrowToClient()
{
    QV_RECT client;
    GetClientRect(&client);
    const long w = long(client.Width()), h = long(client.Height());
    if (w > m_nWidth || h > m_nHeight || !HasSurface())
        CreateSurface(w, h);
    m_nWidth = w;
    m_nHeight = h;
    m_ClientRect = CQV_Rect<long>(0, 0, w, h);
}

// Truncation makes the handles whole pixels: a corner at x = 100.7 gives a handle from 96 to 104.
void CQV_MivoControlObjectPerspectivePreview::PlaceHandles()
{
    for (int i = 0; i < 4; ++i) {
        const long l = long(m_Corners[2 * i] - 4), t = long(m_Corners[2 * i + 1] - 4);
        m_Handles[i] = CQV_Rect<long>(l, t, l + kHandleSize, t + kHandleSize);
    }
}

// Takes view pixels and ignores an index outside 0 to 3. Nothing is drawn until Redraw.
void CQV_MivoControlObjectPerspectivePreview::SetCorner(int index, double x, double y)
{
    if (index < 0 || index > 3)
        return;
    m_Corners[2 * index] = x;
    m_Corners[2 * index + 1] = y;
    PlaceHandles();
}

void CQV_MivoControlObjectPerspectivePreview::DrawCorners()
{
    m_Surface.SaveState();
    m_Surface.SetColor(kPerspectiveGrey);
    m_Surface.SetDash(1);
    m_Surface.MoveTo(m_Corners[0], m_Corners[1]);
    // The fourth step wraps to corner 0 and closes the outline.
    for (int i = 1; i <= 4; ++i)
        m_Surface.LineTo(m_Corners[2 * (i % 4)], m_Corners[2 * (i % 4) + 1]);
    m_Surface.Stroke();
    m_Surface.SetDash(0);
    for (const CQV_Rect<long>& handle : m_Handles)
        m_Surface.FillRect(handle, kPerspectiveGrey);
    m_Surface.RestoreState();
}

void CQV_MivoControlObjectPerspectivePreview::Redraw()
{
    GrowToClient();
    if (!HasSurface())
        return;
    m_Surface.Clear(kPerspectiveWhite);
    m_Surface.SetLineWidth(1.0);
    DrawGrid();
    DrawObjects(0);
    DrawCorners();
    Refresh();
}

// The map is a, then k, then b. Only k is projective; a and b are affine.
void CQV_MivoControlObjectPerspectivePreview::ComputePerspective(double left, double top, double width,
                                                                 double height, const double c[8], double m[9])
{
    // (a) the box onto the unit square.
    const double sw = width != 0 ? width : 1, sh = height != 0 ? height : 1;
    const double a[9] = {1 / sw, 0, 0, 0, 1 / sh, 0, -left / sw, -top / sh, 1};
    // (c) the correction that sends (1, 1) where the bottom-right corner goes.
    const double x0 = c[0], y0 = c[1], x2 = c[4], y2 = c[5];
    const double e1x = c[2] - x0, e1y = c[3] - y0, e3x = c[6] - x0, e3y = c[7] - y0;
    // Cramer's rule for the bottom-right corner as u steps along the top edge and v along the left
    // one. If those edges are parallel, n is 0 and u = v = 1 stays.
    const double n = e1x * e3y - e1y * e3x;
    double u = 1, v = 1;
    if (n != 0) {
        u = (e3y * (x2 - x0) - e3x * (y2 - y0)) / n;
        v = (e1x * (y2 - y0) - e1y * (x2 - x0)) / n;
    }
    // With corners (0, 0), (100, 0), (200, 200), (0, 100), u = v = 2 and o = 3. Then (1, 1) goes
    // to (2/3, 2/3, 1/3), which is (2, 2) after the division, and b takes that to (200, 200). For
    // a parallelogram u = v = o = 1 and k is the identity.
    const double o = u + v - 1;
    const double k[9] = {u / o, 0, u / o - 1, 0, v / o, v / o - 1, 0, 0, 1};
    // (b) the unit square onto the parallelogram at the top-left corner.
    const double b[9] = {e1x, e1y, 0, e3x, e3y, 0, x0, y0, 1};
    double ak[9];
    Multiply(a, k, ak);
    Multiply(ak, b, m);
}

void CQV_MivoControlObjectPerspectivePreview::GetPerspective(double m[9]) const
{
    ComputePerspective(m_Work[kOriginX], m_Work[kOriginY], m_Work[kSizeX], m_Work[kSizeY], m_Corners, m);
}

namespace {

// Null entries are skipped.
void ApplyPerspectiveToEach(const std::vector<CQV_MivoObject*>& objects, const double m[9], int flags)
{
    for (CQV_MivoObject* o : objects)
        if (o)
            o->ApplyPerspective(m, flags);
}

}  // namespace

void CQV_MivoControlObjectPerspectivePreview::ApplyPerspective(const std::vector<CQV_MivoObject*>* pObjects)
{
    if (!pObjects)
        return;
    double m[9];
    GetPerspective(m);
    ApplyPerspectiveToEach(*pObjects, m, kMivoXfStore);
}

// Differs from ApplyPerspective in passing 0 instead of kMivoXfStore to the objects.
void CQV_MivoControlObjectPerspectivePreview::ApplyPerspectiveToList()
{
    if (!m_pObjects)
        return;
    double m[9];
    GetPerspective(m);
    ApplyPerspectiveToEach(*m_pObjects, m, 0);
}
