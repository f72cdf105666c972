/*
 * Turns the callbacks of a WPC reader into a tree of document objects. ImportFile makes a root
 * group and hands control to the reader, whose calls come back through the function table into the
 * methods below. Those hang new objects on m_pCurrentGroup and keep the last shape or picture in
 * m_pCurrent, which later path and fill calls change. Path coordinates are multiplied by m_Scale
 * and keep the file's upward y axis while reading. Once the read succeeds, the finished tree is
 * moved and mirrored in one go.
 */
#include "app/files/machine/CQV_MivoObjectImporterWpc.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/document/CQV_MivoFontRef.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPatternFill.h"
#include "app/files/machine/CQV_MivoObjectImporterGsd.h"
#include "app/geometry/Mivo_Matrix.h"
#include "toolkit/core/CQV_Path.h"

namespace {

constexpr double kWpcPi = 3.14159265358979323846;
// A little over a quarter turn, so that a quarter is one piece.
constexpr double kPieceSweep = 1.5717963267948964;

// The cast is valid because FillCallbacks stores a pointer of exactly this type in pUser.
CQV_MivoObjectImporterWpc* Wpc(void* user)
{
    return static_cast<CQV_MivoObjectImporterWpc*>(user);
}

// Takes two opposite corners in either order, since the rectangle needs its smaller values first.
// At scale 96, {2, 3, 1, 1} becomes (96, 96, 192, 288).
CQV_Rect<double> BoundsRect(const double* b, double scale)
{
    return CQV_Rect<double>(std::min(b[0], b[2]) * scale, std::min(b[1], b[3]) * scale,
                            std::max(b[0], b[2]) * scale, std::max(b[1], b[3]) * scale);
}

} // namespace

bool CQV_MivoObjectImporterWpc::CanImportFile(const CQV_Path& path)
{
    std::string ext = path.GetExtension();
    // The lambda takes an unsigned char because tolower is undefined for negative values other
    // than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == "wpc";
}

// The lambdas capture nothing and find the importer through pUser, so this must run before the
// read starts. They call virtual methods, so an override in a derived class receives the calls
// too.
void CQV_MivoObjectImporterWpc::FillCallbacks(CQV_FileFuntimeWpc_Reader& reader)
{
    QV_WPC_CALLBACKS& cb = reader.m_Callbacks;
    cb.pUser = this;
    cb.PushGroup = [](void* u) { Wpc(u)->PushGroup(); };
    cb.PopGroup = [](void* u) { Wpc(u)->PopGroup(); };
    cb.BeginShape = [](void* u) { Wpc(u)->BeginShape(); };
    cb.EndShape = [](void* u) { Wpc(u)->EndShape(); };
    cb.SetLine = [](void* u, int64_t a, int64_t b, int64_t c) { Wpc(u)->SetLine(a, b, c); };
    cb.SetFill = [](void* u, int64_t s, int64_t c) { Wpc(u)->SetFill(s, c); };
    cb.SetGradientFill = [](void* u, CQV_Image& p, int64_t) { Wpc(u)->SetGradientFill(p); };
    cb.MoveTo = [](void* u, double x, double y) { Wpc(u)->MoveTo(x, y); };
    cb.LineTo = [](void* u, double x, double y) { Wpc(u)->LineTo(x, y); };
    cb.CurveTo = [](void* u, double a, double b, double c, double d, double e, double f) {
        Wpc(u)->CurveTo(a, b, c, d, e, f);
    };
    cb.ArcTo = [](void* u, double a, double b, double c, double d, double e, double f) {
        Wpc(u)->ArcTo(a, b, c, d, e, f);
    };
    cb.AddCircle = [](void* u, const double* b) { Wpc(u)->AddCircle(b); };
    cb.AddEllipse = [](void* u, const double* b) { Wpc(u)->AddEllipse(b); };
    cb.AddCrossedBox = [](void* u, const double* b) { Wpc(u)->AddCrossedBox(b); };
    cb.AddPictureImage = [](void* u, CQV_Image& p, const double* b) { Wpc(u)->AddPictureImage(p, b); };
    cb.AddTextLines = [](void* u, const std::vector<QV_WPC_CHARACTER>& c) { Wpc(u)->AddTextLines(c); };
}

// Resets the state of the previous import, so one importer can read several files in turn. The
// caller owns the returned group; a failed or cancelled read returns null.
CQV_MivoObject* CQV_MivoObjectImporterWpc::ImportFile(const CQV_Path& path, uint64_t)
{
    m_PictureCounter = 0;
    m_Name = CQV_String(path.GetFilenameString(true).c_str());
    m_Scale = 96.0;
    m_pCurrent = nullptr;

    QV_WPC_READER reader;
    QV_WpcPicture_Init(&reader.m_Document);
    FillCallbacks(reader);
    reader.m_Cancelled = [this] { return IsCancelled(); };
    auto root = std::make_unique<CQV_MivoObjectGroup>();
    // The root stays at the bottom of the stack for the whole read; PopGroup refuses to remove it.
    m_GroupStack.assign(1, root.get());
    m_pCurrentGroup = root.get();
    const bool read = QV_WpcReader_Read(&reader, path);
    // These are plain pointers into a tree that is about to be destroyed or handed to the caller,
    // so none may outlive the read.
    m_GroupStack.clear();
    m_pCurrentGroup = nullptr;
    m_pCurrent = nullptr;
    if (!read) {
        // Cancelling also makes the read fail, so it is tested first and not reported as a fault
        // of the file.
        if (IsCancelled())
            return nullptr;
        switch (reader.GetStatus()) {
        case CQV_FileFuntimeWpc_Reader::kCannotOpen: ReportFailure(QV_ImportFailure::kCannotOpen); break;
        case CQV_FileFuntimeWpc_Reader::kTooLarge: ReportFailure(QV_ImportFailure::kTooLarge); break;
        default: ReportFailure(QV_ImportFailure::kDamaged); break;
        }
        return nullptr;
    }
    ReportOmission(QV_ImportOmission::kPictures, reader.m_OmittedPictures);
    root->RefreshTransform(0);
    double left = 0, right = 0, top = 0, bottom = 0;
    // The extents are taken before the flip because OffsetAndFlip needs the bounds of the
    // unmirrored drawing.
    root->GetExtents(&left, &right, &top, &bottom);
    root->RefreshGeometry(2);
    root->OffsetAndFlip(true, left, right, top, bottom);
    root->RefreshGeometry(2);
    // Moving the nodes left every object's bounds where they were before the mirror.
    root->RefreshTransform(0);
    return root.release();
}

void CQV_MivoObjectImporterWpc::MoveTo(double x, double y)
{
    if (m_pCurrent)
        m_pCurrent->m_PathList.MoveTo(2, x * m_Scale, y * m_Scale);
}

void CQV_MivoObjectImporterWpc::LineTo(double x, double y)
{
    if (m_pCurrent)
        m_pCurrent->m_PathList.LineTo(x * m_Scale, y * m_Scale);
}

void CQV_MivoObjectImporterWpc::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    const double s = m_Scale;
    if (m_pCurrent)
        m_pCurrent->m_PathList.CurveTo(x1 * s, y1 * s, x2 * s, y2 * s, x3 * s, y3 * s);
}

// Only the distance from the current point to (px, py) is used, as the radius; the centre is
// worked out again from both end points. It is put on the side that gives the shorter arc in the
// wanted direction, so the sweep is at most half a turn.
void CQV_MivoObjectImporterWpc::ArcTo(double px, double py, double direction, double, double x, double y)
{
    if (!m_pCurrent)
        return;
    CQV_MivoPathList& list = m_pCurrent->m_PathList;
    double ax = 0, ay = 0;
    // The current point is already in document units, so the arguments are scaled before they are
    // compared with it.
    list.GetCurrentPoint(&ax, &ay);
    px *= m_Scale, py *= m_Scale, x *= m_Scale, y *= m_Scale;
    const double r = std::hypot(ax - px, ay - py);
    // Written as !(r > 0) so that a NaN radius is rejected along with zero.
    if (!(r > 0) || !std::isfinite(r) || !std::isfinite(x) || !std::isfinite(y))
        return;
    // From here on the work is done on a circle of radius 1; r is multiplied back in when the
    // curves are added.
    const double a[2] = {ax / r, ay / r}, b[2] = {x / r, y / r};
    const double d[2] = {b[0] - a[0], b[1] - a[1]};
    const double dd = d[0] * d[0] + d[1] * d[1];
    if (!(dd > 0))
        return;
    // The centre's distance from the chord's middle, as a fraction of the chord. From (1, 0) to
    // (0, 1) with radius 1, dd is 2 and h is 0.5, which puts the centre at (0, 0), or at (1, 1)
    // when clockwise. The max keeps rounding on a half circle from taking the root of a negative
    // number.
    double h = std::sqrt(std::max(0.0, 1 / dd - 0.25));
    const bool clockwise = direction > 0.5;
    if (clockwise)
        h = -h;
    const double c[2] = {(a[0] + b[0]) / 2 - h * d[1], (a[1] + b[1]) / 2 + h * d[0]};
    const double t0 = std::atan2(a[1] - c[1], a[0] - c[0]);
    const double t1 = std::atan2(b[1] - c[1], b[0] - c[0]);
    double sweep = t1 - t0;
    // atan2 jumps at half a turn, so the difference may have the wrong sign. In the clockwise
    // example above it is 270 degrees, and taking off a full turn gives -90.
    if (!clockwise && sweep < 0)
        sweep += 2 * kWpcPi;
    if (clockwise && sweep > 0)
        sweep -= 2 * kWpcPi;
    // Coordinates past the range of a double give no angle: nothing to draw.
    if (!std::isfinite(sweep) || !std::isfinite(r * c[0]) || !std::isfinite(r * c[1]))
        return;
    // A quarter turn gives one piece and a half turn two; without the small margin in kPieceSweep,
    // rounding could add another.
    const int n = std::max(1, int(std::ceil(std::fabs(sweep) / kPieceSweep)));
    for (int i = 0; i < n; ++i) {
        const double p = t0 + sweep * i / n, q = t0 + sweep * (i + 1) / n;
        // Handle length for a cubic that follows a circular arc, about 0.5523 for a quarter turn.
        // It is negative for a clockwise piece, which turns the handles the right way.
        const double k = 4.0 / 3.0 * std::tan((q - p) / 4);
        list.CurveTo(r * (c[0] + std::cos(p) - k * std::sin(p)), r * (c[1] + std::sin(p) + k * std::cos(p)),
                     r * (c[0] + std::cos(q) + k * std::sin(q)), r * (c[1] + std::sin(q) - k * std::cos(q)),
                     r * (c[0] + std::cos(q)), r * (c[1] + std::sin(q)));
    }
}

void CQV_MivoObjectImporterWpc::AddPictureImage(CQV_Image& picture, const double* bounds)
{
    if (!m_pCurrentGroup)
        return;
    ++m_PictureCounter;
    // Straight from memory into the document's picture store: no shared file.
    auto* image = new CQV_MivoObjectImage;
    // A picture without pixels skips SetImage and is still added, so its place in the drawing is
    // kept; only a failed SetImage drops the object.
    if (picture.GetPixels() ? !image->SetImage(picture, 1) : false) {
        delete image;
        ReportOmission(QV_ImportOmission::kPictures);
        return;
    }
    m_pCurrentGroup->AddChild(image);
    m_pCurrent = image;
    image->SetSize(bounds[2] - bounds[0], bounds[3] - bounds[1]);
    image->SetPosition(bounds[0], bounds[1]);
}

void CQV_MivoObjectImporterWpc::AddCircle(const double* bounds)
{
    BeginShape();
    if (m_pCurrent)
        m_pCurrent->m_PathList.AddCircle(BoundsRect(bounds, m_Scale));
    EndShape();
}

void CQV_MivoObjectImporterWpc::AddEllipse(const double* bounds)
{
    BeginShape();
    if (m_pCurrent)
        m_pCurrent->m_PathList.AddEllipse(BoundsRect(bounds, m_Scale));
    EndShape();
}

void CQV_MivoObjectImporterWpc::AddCrossedBox(const double* bounds)
{
    BeginShape();
    if (!m_pCurrent)
        return;
    const double s = m_Scale;
    const double x1 = bounds[0] * s, y1 = bounds[1] * s, x2 = bounds[2] * s, y2 = bounds[3] * s;
    CQV_MivoPathList& list = m_pCurrent->m_PathList;
    // One path with three parts: the outline, drawn back to its first corner, and the two
    // diagonals.
    list.MoveTo(2, x1, y1);
    list.LineTo(x2, y1);
    list.LineTo(x2, y2);
    list.LineTo(x1, y2);
    list.LineTo(x1, y1);
    list.MoveTo(2, x1, y1);
    list.LineTo(x2, y2);
    list.MoveTo(2, x2, y1);
    list.LineTo(x1, y2);
    EndShape();
}

void CQV_MivoObjectImporterWpc::PushGroup()
{
    if (!m_pCurrentGroup)
        return;
    auto* group = new CQV_MivoObjectGroup;
    // The new group joins its parent before it becomes current, so it belongs to the tree even if
    // no PopGroup follows.
    m_pCurrentGroup->AddChild(group);
    m_GroupStack.push_back(group);
    m_pCurrentGroup = group;
}

void CQV_MivoObjectImporterWpc::PopGroup()
{
    // A surplus pop is ignored, so later objects still have the root to go to.
    if (m_GroupStack.size() < 2)
        return;
    m_pCurrentGroup->RefreshTransform(0);
    m_GroupStack.pop_back();
    m_pCurrentGroup = m_GroupStack.back();
}

void CQV_MivoObjectImporterWpc::BeginShape()
{
    if (!m_pCurrentGroup)
        return;
    auto* shape = new CQV_MivoObjectShape;
    shape->m_PathList.BeginPath();
    m_pCurrentGroup->AddChild(shape);
    m_pCurrent = shape;
}

// m_pCurrent stays set, so a fill that arrives after the path has ended still reaches this shape.
void CQV_MivoObjectImporterWpc::EndShape()
{
    if (m_pCurrent)
        m_pCurrent->m_PathList.EndPath(2);
}

void CQV_MivoObjectImporterWpc::SetFill(int64_t style, int64_t packed)
{
    if (!m_pCurrent)
        return;
    // The top byte is forced to opaque: 0x00112233 becomes 0xFF112233.
    m_pCurrent->SetFillColor(CQV_Color(uint32_t(packed) | 0xFF000000u));
    // Style 0 gives a plain colour and 5 no fill; other styles change the colour but leave the
    // fill type as it was.
    if (style == 0)
        m_pCurrent->SetFillType(1);
    else if (style == 5)
        m_pCurrent->SetFillType(0);
}

void CQV_MivoObjectImporterWpc::SetGradientFill(CQV_Image& picture)
{
    ++m_PictureCounter;
    CQV_MivoPatternFill fill;
    // If the picture cannot be made into a pattern, the shape keeps the fill it had.
    if (!QV_PatternFillFromPicture(picture, fill)) {
        ReportOmission(QV_ImportOmission::kGradients);
        return;
    }
    if (m_pCurrent) {
        m_pCurrent->SetPatternFill(&fill, true);
        m_pCurrent->SetFillType(2);
    }
}

void CQV_MivoObjectImporterWpc::AddTextLines(const std::vector<QV_WPC_CHARACTER>& characters)
{
    if (characters.empty() || !m_pCurrentGroup)
        return;
    auto* line = new CQV_MivoObjectGroup;
    m_pCurrentGroup->AddChild(line);
    double identity[9];
    Mivo_MatrixIdentity(identity);
    for (const QV_WPC_CHARACTER& c : characters) {
        // The layout holds only a pointer to this font, so the font must live until BuildOutline
        // has returned.
        CQV_MivoFontRef font;
        font.SetSystemFont(CQV_String(c.fontName.c_str()));
        CQV_MivoObjectGlyph glyph;
        QV_TEXT_LAYOUT layout;
        layout.character = c.code;
        layout.font = &font;
        layout.fontSize = c.fontSize;
        // A character without an outline is left out and the rest of the line goes on.
        if (!glyph.BuildOutline(layout))
            continue;
        CQV_MivoObjectShape* shape = Mivo_GlyphToShape(&glyph, 1);
        if (!shape)
            continue;
        shape->RefreshTransform(0);
        shape->SetSize(c.right - c.left, c.bottom - c.top);
        shape->SetPosition(c.left, c.top);
        shape->BakeTransform(identity, 1);
        // ImportFile mirrors the whole tree at the end; this flip cancels that for the letters,
        // which would otherwise end upside down.
        shape->FlipVertical(false, 0);
        line->AddChild(shape);
    }
}
