/*
 * Keeps the drawing state of the PostScript interpreter and the stack that saves and restores it.
 * Path operators take user-space coordinates, remember the last one as the current point, and
 * store the points in the path after mapping them through the matrix to device space. Colours are
 * held as RGB whatever model they were set in; beside them a colour array holds the space name as
 * its first element, and that name decides how components are read and reported. The stack works
 * on its top entry: saving pushes a copy that becomes the working state, and restoring drops it to
 * uncover the untouched one below.
 */
#include "app/files/postscript/CQV_PostscriptVM_GStateStack.h"

#include <algorithm>
#include <cmath>

CQV_PostscriptVM_Object_GState::CQV_PostscriptVM_Object_GState()
    : CQV_PostscriptVM_Object(QV_PSVM_TYPE_GSTATE), m_ColorArray(new CQV_PostscriptVM_Object_Array(0)),
      m_UnderColorRemoval(new CQV_PostscriptVM_Object_Proc()), m_BlackGeneration(new CQV_PostscriptVM_Object_Proc())
{
    // Must follow the creation of the colour array, since Reset ends by refilling it.
    Reset();
}

CQV_PostscriptVM_Object_GState::~CQV_PostscriptVM_Object_GState()
{
    // Gives up the one reference held on each object; the colour array may by now be the one
    // RenewColorArray put in place.
    m_ColorArray->Release();
    m_UnderColorRemoval->Release();
    m_BlackGeneration->Release();
}

namespace {

// How many graphics states are being copied inside each other on this thread.
thread_local int t_nGStateCopyDepth = 0;
// The outermost Copy runs its elements at depth 1, so a nested state is still copied at depths 1
// to 15 and is shared once the depth has reached 16.
constexpr int kMaxGStateCopyDepth = 16;

// A colour-array element as a copy of a state takes it. A graphics state in the
// array is copied with its own colour array; a program that nests states inside
// each other would make that copy recurse without bound, so deep ones are shared.
CQV_PostscriptVM_Object* CopyColorElement(CQV_PostscriptVM_Object* p)
{
    // Only states count towards the limit, because only their Copy raises the depth. The Retain
    // gives the caller a reference of its own, just as Copy would, so both results can be appended
    // in the same way.
    if (p->m_nType == QV_PSVM_TYPE_GSTATE && t_nGStateCopyDepth >= kMaxGStateCopyDepth) {
        p->Retain();
        return p;
    }
    return p->Copy();
}

} // namespace

CQV_PostscriptVM_Object* CQV_PostscriptVM_Object_GState::Copy()
{
    auto* pCopy = new CQV_PostscriptVM_Object_GState();
    // The depth must be raised before CopyTo, which reaches CopyColorElement and through it this
    // method again for a nested state. The matching decrement brings the count back to its earlier
    // value for the next element.
    ++t_nGStateCopyDepth;
    CopyTo(pCopy);
    --t_nGStateCopyDepth;
    return pCopy;
}

CQV_PostscriptVM_Object* CQV_PostscriptVM_Object_GState::CopyTo(CQV_PostscriptVM_Object* pTarget)
{
    // A null target or an object of another type gives null and nothing is changed; the check also
    // makes the cast below valid.
    if (!pTarget || pTarget->m_nType != QV_PSVM_TYPE_GSTATE)
        return nullptr;
    auto* p = static_cast<CQV_PostscriptVM_Object_GState*>(pTarget);
    if (p == this) {
        m_Path.CopyTo(m_Path);
        return p;
    }
    p->m_CTM = m_CTM;
    p->m_CurrentPoint = m_CurrentPoint;
    p->m_LineWidth = m_LineWidth;
    p->m_Color = m_Color;
    p->m_FillColor = m_FillColor;
    std::copy(std::begin(m_IndexedValues), std::end(m_IndexedValues), p->m_IndexedValues);
    p->m_SeparationName = m_SeparationName;
    p->m_AlternateSpace = m_AlternateSpace;
    p->m_Tint = m_Tint;
    p->m_LineCap = m_LineCap;
    p->m_LineJoin = m_LineJoin;
    p->m_MiterLimit = m_MiterLimit;
    p->m_StrokeAdjust = m_StrokeAdjust;
    p->m_Flatness = m_Flatness;
    p->m_Dash = m_Dash;
    // The list is copied but the paths in it are shared through their pointers, as is the pattern
    // on the next line. That is sound only while nobody changes a clip path or pattern after it
    // has been stored.
    p->m_Clips = m_Clips;
    p->m_pPattern = m_pPattern;
    p->m_DashOffset = m_DashOffset;
    // Copies first: this colour array may hold the target's elements.
    std::vector<CQV_PostscriptVM_Object*> elements;
    for (int64_t i = 0; i < m_ColorArray->GetLength(); ++i)
        elements.push_back(CopyColorElement(m_ColorArray->GetAt(i)));
    p->m_ColorArray->Clear();
    for (auto* pElement : elements)
        p->m_ColorArray->Append(pElement);
    m_Path.CopyTo(p->m_Path);
    return p;
}

void CQV_PostscriptVM_Object_GState::Reset()
{
    m_CTM.Identity();
    m_CurrentPoint = QV_PSVM_XY();
    m_LineWidth = 1.0;
    m_Color = QV_PSVM_RGB();
    m_IndexedValues[0] = 0;
    m_IndexedValues[1] = 255;
    m_IndexedValues[2] = 0;
    m_SeparationName.clear();
    m_AlternateSpace = "DeviceGray";
    m_Tint = 0.0;
    m_LineCap = 0;
    m_LineJoin = 0;
    m_MiterLimit = 10.0;
    m_StrokeAdjust = false;
    m_Flatness = 1.0;
    m_Dash.clear();
    m_DashOffset = 0.0;
    m_Clips.clear();
    // Must come after m_Color is set, because it writes the current red value into the array: the
    // result is the name DeviceGray followed by 0.0. It also drops the pattern, which is why no
    // line above does so.
    SetColorSpaceName("DeviceGray");
}

void CQV_PostscriptVM_Object_GState::RenewColorArray()
{
    auto* pArray = new CQV_PostscriptVM_Object_Array(0);
    for (int64_t i = 0; i < m_ColorArray->GetLength(); ++i)
        pArray->Append(CopyColorElement(m_ColorArray->GetAt(i)));
    // The old array can be released only now, as the loop above still reads its elements.
    m_ColorArray->Release();
    m_ColorArray = pArray;
}

// --- colour ------------------------------------------------------------------------

void CQV_PostscriptVM_Object_GState::SetGray(bool bFill, double v)
{
    // The pattern belongs to the current colour, so setting the fill colour leaves it alone. The
    // same test opens the other colour setters. None of them touches the colour array;
    // SetColorSpaceName copies the colour into it as it stands when called.
    if (!bFill)
        m_pPattern.reset();
    Selected(bFill) = {v, v, v};
}

double CQV_PostscriptVM_Object_GState::GetGray(bool bFill) const
{
    const QV_PSVM_RGB& c = Selected(bFill);
    // A plain mean of the three components, without weights: pure red (1, 0, 0) gives 1/3, and a
    // gray set by SetGray comes back as itself apart from rounding.
    return (c.r + c.g + c.b) / 3.0;
}

void CQV_PostscriptVM_Object_GState::SetRgb(bool bFill, double r, double g, double b)
{
    if (!bFill)
        m_pPattern.reset();
    Selected(bFill) = {r, g, b};
}

void CQV_PostscriptVM_Object_GState::GetRgb(bool bFill, double& r, double& g, double& b) const
{
    const QV_PSVM_RGB& c = Selected(bFill);
    r = c.r;
    g = c.g;
    b = c.b;
}

// Hue is a fraction of a full turn, split into six sectors of 60 degrees. For h = 0.25, s = 1, v =
// 1 the scaled hue is 1.5, so i = 1, f = 0.5, p = 0 and q = 0.5, and case 1 gives (0.5, 1, 0).
void CQV_PostscriptVM_Object_GState::SetHsb(bool bFill, double h, double s, double v)
{
    if (!bFill)
        m_pPattern.reset();
    if (s == 0.0) {
        Selected(bFill) = {v, v, v};
        return;
    }
    double fH = h * 360.0;
    // A hue of exactly 1 is the same red as hue 0 and must wrap here, or it would reach sector 6
    // and fall into the default case meant for sector 5.
    fH = fH == 360.0 ? 0.0 : fH / 60.0;
    // Truncation to a 32-bit integer, saturating for values no integer holds.
    const int32_t i = fH >= 2147483647.0 ? 2147483647 : fH <= -2147483648.0 ? INT32_MIN : static_cast<int32_t>(fH);
    const double f = fH - i;
    const double p = v * (1.0 - s);
    const double q = v * (1.0 - f * s);
    const double t = v * (1.0 - (1.0 - f) * s);
    QV_PSVM_RGB c;
    switch (i) {
    case 0: c = {v, t, p}; break;
    case 1: c = {q, v, p}; break;
    case 2: c = {p, v, t}; break;
    case 3: c = {p, q, v}; break;
    case 4: c = {t, p, v}; break;
    default: c = {v, p, q}; break;
    }
    Selected(bFill) = c;
}

void CQV_PostscriptVM_Object_GState::GetHsb(bool bFill, double& h, double& s, double& v) const
{
    const QV_PSVM_RGB& c = Selected(bFill);
    const double fMax = std::max({c.r, c.g, c.b});
    const double fMin = std::min({c.r, c.g, c.b});
    const double d = fMax - fMin;
    v = fMax;
    // Black has no largest component to divide by, so its saturation is set to 0.
    s = fMax == 0.0 ? 0.0 : d / fMax;
    // Grays have no hue, and the divisions by d below need it to be non-zero.
    if (d == 0.0) {
        h = 0.0;
        return;
    }
    double fH;
    // The largest component tells which third of the colour circle the hue is in, and the
    // difference of the other two gives the offset from its middle. For (0.5, 1, 0) green is
    // largest: (0 - 0.5) / 1 + 2 = 1.5, then 90 degrees, so h = 0.25.
    if (fMax == c.r)
        fH = (c.g - c.b) / d;
    else if (fMax == c.g)
        fH = (c.b - c.r) / d + 2.0;
    else
        fH = (c.r - c.g) / d + 4.0;
    fH *= 60.0;
    // Happens when red is largest and blue exceeds green: (1, 0, 0.5) gives -30 degrees, which
    // becomes 330.
    if (fH < 0.0)
        fH += 360.0;
    h = fH / 360.0;
}

void CQV_PostscriptVM_Object_GState::SetCmyk(bool bFill, double c, double m, double y, double k)
{
    if (!bFill)
        m_pPattern.reset();
    // Each ink is scaled into what black leaves free and then black is added. With c = 0.5, m = 0
    // and k = 0.2, red is 1 - (0.4 + 0.2) = 0.4 and green is 1 - 0.2 = 0.8.
    Selected(bFill) = {1.0 - (c * (1.0 - k) + k), 1.0 - (m * (1.0 - k) + k), 1.0 - (y * (1.0 - k) + k)};
}

// Takes as much black as the three inks have in common. Since only RGB is stored, the inks passed
// to SetCmyk need not come back: 0.5, 0.5, 0.5, 0 is stored as mid gray and is reported as 0, 0,
// 0, 0.5.
void CQV_PostscriptVM_Object_GState::GetCmyk(bool bFill, double& c, double& m, double& y, double& k) const
{
    const QV_PSVM_RGB& col = Selected(bFill);
    // Full black would make k equal to 1 and the divisions by 1 - k below divide by zero.
    if (col.r == 0.0 && col.g == 0.0 && col.b == 0.0) {
        c = m = y = 0.0;
        k = 1.0;
        return;
    }
    if (col.r == 1.0 && col.g == 1.0 && col.b == 1.0) {
        c = m = y = k = 0.0;
        return;
    }
    k = std::min({1.0 - col.r, 1.0 - col.g, 1.0 - col.b});
    c = (1.0 - col.r - k) / (1.0 - k);
    m = (1.0 - col.g - k) / (1.0 - k);
    y = (1.0 - col.b - k) / (1.0 - k);
}

int64_t CQV_PostscriptVM_Object_GState::ComponentsOfSpace(const std::string& name)
{
    if (name == "DeviceRGB" || name == "CIEBasedABC" || name == "Indexed" || name == "Separation" ||
        name == "CIEBasedDEF" || name == "DeviceN")
        return 3;
    if (name == "DeviceCMYK" || name == "CIEBasedDEFG")
        return 4;
    // The one-component spaces and every name not listed above end here, including the empty name
    // that GetColorSpaceName returns when the array has no first element.
    return 1;
}

std::string CQV_PostscriptVM_Object_GState::GetColorSpaceName() const
{
    CQV_PostscriptVM_Object* pFirst = m_ColorArray->GetAt(0);
    return pFirst ? pFirst->GetText() : std::string();
}

int64_t CQV_PostscriptVM_Object_GState::GetComponentCount() const
{
    return ComponentsOfSpace(GetColorSpaceName());
}

// Rebuilds the colour array as the name followed by the values that belong to the space, taken
// from the current colour and never from the fill colour. A name without a branch below leaves an
// array of just the name.
void CQV_PostscriptVM_Object_GState::SetColorSpaceName(const std::string& name)
{
    m_pPattern.reset();
    CQV_PostscriptVM_Object_Array* a = m_ColorArray;
    a->Clear();
    a->Append(new CQV_PostscriptVM_Object_Name(name, 0));
    auto real = [a](double f) { a->Append(new CQV_PostscriptVM_Object_Real(f)); };
    const QV_PSVM_RGB& c = m_Color;
    if (name == "DeviceGray" || name == "CIEBasedA") {
        real(c.r);
    } else if (name == "DeviceRGB" || name == "CIEBasedABC") {
        real(c.r);
        real(c.g);
        real(c.b);
    } else if (name == "DeviceCMYK") {
        double fC, fM, fY, fK;
        // The ink values are worked out again from the stored RGB, so they can differ from the
        // ones the program gave.
        GetCmyk(false, fC, fM, fY, fK);
        real(fC);
        real(fM);
        real(fY);
        real(fK);
    } else if (name == "Indexed") {
        for (int64_t n : m_IndexedValues)
            a->Append(new CQV_PostscriptVM_Object_Int(n));
    } else if (name == "Separation" || name == "DeviceN") {
        a->Append(new CQV_PostscriptVM_Object_Name(m_SeparationName, 0));
        a->Append(new CQV_PostscriptVM_Object_Name(m_AlternateSpace, 0));
        real(m_Tint);
    } else if (name == "CIEBasedDEF" || name == "CIEBasedDEFG") {
        for (int i = name == "CIEBasedDEF" ? 3 : 4; i > 0; --i)
            real(c.r);
    }
}

void CQV_PostscriptVM_Object_GState::SetColorSpaceArray(CQV_PostscriptVM_Object_Array* pArray)
{
    // The pattern goes even when the array is null or empty and the colour space therefore stays
    // as it was.
    m_pPattern.reset();
    if (!pArray || pArray->GetLength() < 1)
        return;
    // All elements are copied before the clear below, so passing this state's own colour array
    // works too.
    std::vector<CQV_PostscriptVM_Object*> elements;
    for (int64_t i = 0; i < pArray->GetLength(); ++i)
        elements.push_back(CopyColorElement(pArray->GetAt(i)));
    m_ColorArray->Clear();
    for (auto* pElement : elements)
        m_ColorArray->Append(pElement);
}

// Reads the components by the current space name; spaces other than the three named here leave the
// colour unchanged. A null element counts as 0.0. The array itself must not be null.
void CQV_PostscriptVM_Object_GState::SetColorFromArray(CQV_PostscriptVM_Object_Array* pArray)
{
    auto value = [pArray](int64_t i) {
        CQV_PostscriptVM_Object* p = pArray->GetAt(i);
        return p ? p->GetReal() : 0.0;
    };
    const std::string name = GetColorSpaceName();
    if (name == "DeviceGray")
        SetGray(false, value(0));
    else if (name == "DeviceRGB")
        SetRgb(false, value(0), value(1), value(2));
    else if (name == "DeviceCMYK")
        SetCmyk(false, value(0), value(1), value(2), value(3));
}

CQV_PostscriptVM_Object_Array* CQV_PostscriptVM_Object_GState::GetColorArray() const
{
    auto* pArray = new CQV_PostscriptVM_Object_Array(GetComponentCount());
    auto put = [pArray](int64_t i, double f) {
        auto* pReal = new CQV_PostscriptVM_Object_Real(f);
        // When the array does not take the number, the reference is still ours and has to be given
        // up here.
        if (!pArray->SetAt(i, pReal))
            pReal->Release();
    };
    const std::string name = GetColorSpaceName();
    const QV_PSVM_RGB& c = m_Color;
    if (name == "DeviceGray" || name == "CIEBasedA" || name == "Indexed") {
        put(0, c.r);
    } else if (name == "DeviceRGB" || name == "CIEBasedABC") {
        put(0, c.r);
        put(1, c.g);
        put(2, c.b);
    } else if (name == "DeviceCMYK") {
        double fC, fM, fY, fK;
        GetCmyk(false, fC, fM, fY, fK);
        put(0, fC);
        put(1, fM);
        put(2, fY);
        put(3, fK);
    }
    return pArray;
}

// --- path --------------------------------------------------------------------------

void CQV_PostscriptVM_Object_GState::MoveTo(double x, double y)
{
    // Stored before Map, which overwrites x and y with device coordinates. The current point is
    // thus in user space, while m_SubPathStart and the path points are in device space.
    m_CurrentPoint = {x, y};
    Map(x, y);
    m_SubPathStart = {x, y};
    m_Path.MoveTo(x, y);
}

void CQV_PostscriptVM_Object_GState::LineTo(double x, double y)
{
    m_CurrentPoint = {x, y};
    Map(x, y);
    m_Path.LineTo(x, y);
}

void CQV_PostscriptVM_Object_GState::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    m_CurrentPoint = {x3, y3};
    Map(x1, y1);
    Map(x2, y2);
    Map(x3, y3);
    m_Path.CurveTo(x1, y1, x2, y2, x3, y3);
}

void CQV_PostscriptVM_Object_GState::CurveFromCurrent(double x2, double y2, double x3, double y3)
{
    m_CurrentPoint = {x3, y3};
    Map(x2, y2);
    Map(x3, y3);
    double x1 = x2, y1 = y2;
    // The path's last point is already in device space and must not be mapped again. With no last
    // point, the first control point coincides with the second, (x2, y2).
    if (const CQV_PostscriptVM_PathPoint* pLast = m_Path.LastPoint()) {
        x1 = pLast->x;
        y1 = pLast->y;
    }
    m_Path.CurveTo(x1, y1, x2, y2, x3, y3);
}

void CQV_PostscriptVM_Object_GState::RMoveTo(double dx, double dy)
{
    MoveTo(m_CurrentPoint.x + dx, m_CurrentPoint.y + dy);
}

void CQV_PostscriptVM_Object_GState::RLineTo(double dx, double dy)
{
    LineTo(m_CurrentPoint.x + dx, m_CurrentPoint.y + dy);
}

void CQV_PostscriptVM_Object_GState::RCurveTo(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3)
{
    // All three offsets are measured from the point where the curve starts, not from one another.
    const QV_PSVM_XY p = m_CurrentPoint;
    CurveTo(p.x + dx1, p.y + dy1, p.x + dx2, p.y + dy2, p.x + dx3, p.y + dy3);
}

bool CQV_PostscriptVM_Object_GState::AddClip(bool bEvenOdd)
{
    if (m_Clips.size() >= kMaxClips)
        return false;
    // The clip gets its own copy of the path, so that later building or clearing of the current
    // path does not alter it.
    auto pPath = std::make_shared<CQV_PostscriptVM_Path>();
    m_Path.CopyTo(*pPath);
    m_Clips.push_back({std::move(pPath), bEvenOdd});
    return true;
}

void CQV_PostscriptVM_Object_GState::ClosePath()
{
    // Without an open sub-path, or with one already closed, nothing happens, so closing twice adds
    // no second line.
    if (!m_Path.m_OpenSubPath || m_Path.m_OpenSubPath->m_Closed)
        return;
    // Goes straight to the path object: the start is in device space, and this class's own LineTo
    // would map it a second time.
    m_Path.LineTo(m_SubPathStart.x, m_SubPathStart.y);
    m_Path.Close();
    // The current point goes back to the sub-path's start (kept in device space).
    CQV_Matrix inverse = m_CTM;
    double x = m_SubPathStart.x, y = m_SubPathStart.y;
    // A matrix that cannot be inverted leaves the current point where it was, though the sub-path
    // is closed all the same.
    if (inverse.Invert()) {
        inverse.TransformPoint(x, y);
        m_CurrentPoint = {x, y};
    }
}

namespace {

constexpr double kDegree = 0.017453292519943295;

} // namespace

void CQV_PostscriptVM_Object_GState::AppendArc(double x, double y, double r, double fStart, double fSweep)
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(r) || !std::isfinite(fStart) ||
        !std::isfinite(fSweep))
        return;
    // More than a turn only retraces the circle: one turn is kept beyond the end.
    if (std::fabs(fSweep) > 720.0)
        fSweep = std::fmod(fSweep, 360.0) + (fSweep > 0 ? 360.0 : -360.0);
    double a = fStart * kDegree;
    const double fStartX = x + r * std::cos(a), fStartY = y + r * std::sin(a);
    if (m_Path.m_OpenSubPath)
        LineTo(fStartX, fStartY);
    else
        MoveTo(fStartX, fStartY);
    // The small subtraction keeps a rounding error just above a multiple of 90 from adding a
    // sliver of a piece: 270 gives 3, 100 gives 2. A zero sweep gives 0 pieces, leaving only the
    // line or move to the start.
    const int nPieces = static_cast<int>(std::ceil(std::fabs(fSweep) / 90.0 - 1e-9));
    if (nPieces <= 0)
        return;
    // The step carries the sign of the sweep and so does the arm length k, which turns the control
    // points the right way for clockwise arcs. For 90 degrees k is about 0.5523 times the radius.
    const double fStep = fSweep * kDegree / nPieces;
    // Control arm of a cubic through the ends of an arc of angle fStep.
    const double k = 4.0 / 3.0 * std::tan(fStep / 4.0) * r;
    for (int i = 0; i < nPieces; ++i) {
        // The last piece takes its end from the requested angle, so errors from adding up the
        // steps do not shift the arc's end.
        const double b = i + 1 == nPieces ? (fStart + fSweep) * kDegree : a + fStep;
        const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        // The arms follow the tangents at both ends: forward from the start, along (-sin a, cos
        // a), and backward from the end.
        CurveTo(x + r * ca - k * sa, y + r * sa + k * ca, x + r * cb + k * sb, y + r * sb - k * cb, x + r * cb,
                y + r * sb);
        a = b;
    }
}

void CQV_PostscriptVM_Object_GState::Arc(double x, double y, double r, double a, double b)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return;
    // The end angle goes up by whole turns until it is not below the start.
    double fSweep = b - a;
    // From 270 to 90 the difference is -180 and the sweep becomes 180. A difference of exactly
    // -360 leaves no sweep at all, while positive ones pass unchanged, so 0 to 360 is a full
    // circle.
    if (fSweep < 0) {
        fSweep = std::fmod(fSweep, 360.0);
        if (fSweep < 0)
            fSweep += 360.0;
    }
    AppendArc(x, y, r, a, fSweep);
}

void CQV_PostscriptVM_Object_GState::ArcN(double x, double y, double r, double a, double b)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return;
    double fSweep = b - a;
    // The mirror of Arc, bringing the sweep to zero or below: from 0 to 90 gives 90 - 360 = -270.
    if (fSweep > 0) {
        fSweep = std::fmod(fSweep, 360.0);
        if (fSweep > 0)
            fSweep -= 360.0;
    }
    AppendArc(x, y, r, a, fSweep);
}

// Worked example: from (0, 0) with corner (10, 0), second point (10, 10) and radius 2, the half
// angle is 45 degrees and the reach 2. The tangent points are (8, 0) and (10, 2), the centre (8,
// 2), and the arc runs from -90 degrees through a sweep of 90.
void CQV_PostscriptVM_Object_GState::ArcT(double x1, double y1, double x2, double y2, double r, double* pOut)
{
    auto result = [pOut](double a, double b, double c, double d) {
        if (pOut) {
            pOut[0] = a;
            pOut[1] = b;
            pOut[2] = c;
            pOut[3] = d;
        }
    };
    if (!m_Path.m_OpenSubPath) {
        // No current point: the corner itself begins the path.
        MoveTo(x1, y1);
        result(x1, y1, x1, y1);
        return;
    }
    const double x0 = m_CurrentPoint.x, y0 = m_CurrentPoint.y;
    double ux = x0 - x1, uy = y0 - y1, vx = x2 - x1, vy = y2 - y1;
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    // The sine of the corner angle; a leg of zero length counts as 0 and so joins the degenerate
    // case below.
    const double fCross = lu > 0 && lv > 0 ? (ux * vy - uy * vx) / (lu * lv) : 0.0;
    // Written as a negated comparison so that NaN is refused along with zero and negative radii. A
    // near-zero sine means the legs lie on one line, where either the tangent of the half angle or
    // the length of the bisector would be zero and is divided by further down.
    if (!(r > 0) || !std::isfinite(r) || std::fabs(fCross) < 1e-12) {
        LineTo(x1, y1);
        result(x1, y1, x1, y1);
        return;
    }
    ux /= lu, uy /= lu, vx /= lv, vy /= lv;
    // Rounding can push the dot product slightly past 1 or -1, for which acos would return NaN.
    const double fHalf = std::acos(std::clamp(ux * vx + uy * vy, -1.0, 1.0)) / 2.0;
    const double fReach = r / std::tan(fHalf);
    const double t1x = x1 + ux * fReach, t1y = y1 + uy * fReach;
    const double t2x = x1 + vx * fReach, t2y = y1 + vy * fReach;
    // The centre lies on the bisector of the corner.
    double bx = ux + vx, by = uy + vy;
    const double lb = std::hypot(bx, by);
    bx /= lb, by /= lb;
    const double cx = x1 + bx * r / std::sin(fHalf), cy = y1 + by * r / std::sin(fHalf);
    const double a0 = std::atan2(t1y - cy, t1x - cx) / kDegree;
    double fSweep = std::atan2(t2y - cy, t2x - cx) / kDegree - a0;
    // Both angles come from atan2, so their difference can go the long way round: from 170 to -100
    // it is -270, which becomes 90.
    if (fSweep > 180.0)
        fSweep -= 360.0;
    else if (fSweep < -180.0)
        fSweep += 360.0;
    // A sub-path is open here, so AppendArc first draws the straight line from the current point
    // to the first tangent point.
    AppendArc(cx, cy, r, a0, fSweep);
    result(t1x, t1y, t2x, t2y);
}

void CQV_PostscriptVM_Object_GState::Rect(double x, double y, double w, double h)
{
    MoveTo(x, y);
    LineTo(x + w, y);
    LineTo(x + w, y + h);
    LineTo(x, y + h);
    // Besides the last side, this takes the current point back to (x, y) when the matrix can be
    // inverted.
    ClosePath();
}

// --- stack -------------------------------------------------------------------------

CQV_PostscriptVM_GStateStack::CQV_PostscriptVM_GStateStack() : m_Base(new CQV_PostscriptVM_Object_GState())
{
    for (auto*& pProc : m_TransferProcs)
        pProc = new CQV_PostscriptVM_Object_Proc();
}

CQV_PostscriptVM_GStateStack::~CQV_PostscriptVM_GStateStack()
{
    for (auto* pProc : m_TransferProcs)
        pProc->Release();
    Clear();
    m_Base->Release();
}

CQV_PostscriptVM_Object_GState& CQV_PostscriptVM_GStateStack::Current()
{
    // The reference is for short use: after Save it names the state underneath, and Restore may
    // free the state it names.
    return m_Saved.empty() ? *m_Base : *m_Saved.back();
}

bool CQV_PostscriptVM_GStateStack::Save()
{
    // The copy goes on top and takes the changes that follow; the state it was made from stays as
    // it is until Restore uncovers it.
    m_Saved.push_back(static_cast<CQV_PostscriptVM_Object_GState*>(Current().Copy()));
    return true;
}

bool CQV_PostscriptVM_GStateStack::Restore()
{
    if (m_Saved.empty())
        return false;
    m_Saved.back()->Release();
    m_Saved.pop_back();
    return true;
}

bool CQV_PostscriptVM_GStateStack::RestoreAll()
{
    // Falls back to the base state, which is not reset: it keeps whatever was changed while
    // nothing was saved.
    Clear();
    return true;
}

void CQV_PostscriptVM_GStateStack::Clear()
{
    for (auto* p : m_Saved)
        p->Release();
    m_Saved.clear();
}
