/*
 * Builds a folder of document objects from a plotter design file. ImportFile connects the reader's
 * callbacks to this importer and runs the load; during it BeginObject opens a shape, the path and
 * colour methods work on m_pCurrent, and texts and pictures are added to m_pContainer directly.
 * Both pointers are borrowed from the folder's tree and are null outside the load, when the
 * callbacks do little or nothing. Path coordinates arrive in millimetres and are multiplied by
 * m_Scale, whereas object sizes and positions are set in inches.
 */
#include "app/files/machine/CQV_MivoObjectImporterGsd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include <unistd.h>

#include "app/document/CQV_MivoFontRef.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPatternFill.h"
#include "app/files/machine/CQV_FileGraphtecGsd.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Radians; an arc remainder at or below this is treated as nothing left to draw.
constexpr double kMinSweep = 0.00001;
// Distance of a quarter ellipse's control points from its end points, as a share of the radius:
// about 0.5523, so 55.23 for a radius of 100. ArcPiece's formula gives the same value for a
// quarter turn.
constexpr double kEllipseKappa = 2 * 0.2761423749154;

CQV_MivoObjectImporterGsd* Gsd(void* user)
{
    return static_cast<CQV_MivoObjectImporterGsd*>(user);
}

} // namespace

bool CQV_MivoObjectImporterGsd::CanImportFile(const CQV_Path& path)
{
    std::string ext = path.GetExtension();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == "gsd";
}

// The captureless lambdas convert to plain function pointers, so the importer itself has to travel
// as pUser. The methods are virtual, so a derived importer's overrides are reached through the
// same table.
void CQV_MivoObjectImporterGsd::FillCallbacks(CQV_FileGraphtecGsd_Reader& reader)
{
    QV_GSD_CALLBACKS& cb = reader.m_Callbacks;
    cb.pUser = this;
    cb.BeginObject = [](void* u) { Gsd(u)->BeginObject(); };
    cb.EndOpenPath = [](void* u) { Gsd(u)->EndOpenPath(); };
    cb.SetFillColor = [](void* u, int64_t c) { Gsd(u)->SetFillColor(c); };
    cb.SetStrokeColor = [](void* u, int64_t c) { Gsd(u)->SetStrokeColor(c); };
    cb.MoveTo = [](void* u, double x, double y) { Gsd(u)->MoveTo(x, y); };
    cb.LineTo = [](void* u, double x, double y) { Gsd(u)->LineTo(x, y); };
    cb.CurveTo = [](void* u, double x1, double y1, double x2, double y2, double x3, double y3) {
        Gsd(u)->CurveTo(x1, y1, x2, y2, x3, y3);
    };
    cb.AddEllipse = [](void* u, double cx, double cy, double rx, double ry) { Gsd(u)->AddEllipse(cx, cy, rx, ry); };
    cb.AddArc = [](void* u, double cx, double cy, double r, double i, double a, double b) {
        Gsd(u)->AddArc(cx, cy, r, i, a, b);
    };
    cb.AddText = [](void* u, CQV_FileGraphtecGsd_Text* t) { Gsd(u)->AddText(t); };
    cb.AddImage = [](void* u, CQV_FileGraphtecGsd_Image* i) { Gsd(u)->AddImage(i); };
    cb.ClosePath = [](void* u) { Gsd(u)->ClosePath(); };
}

CQV_MivoObject* CQV_MivoObjectImporterGsd::ImportFile(const CQV_Path& path, uint64_t)
{
    m_PictureCounter = 0;
    m_Name = CQV_String(path.GetFilenameString(true).c_str());
    // Millimetres to page units at 96 to the inch: a length of one inch in millimetres becomes 96.
    m_Scale = 96.0 / qv_measure_unit::kMmPerInch;
    m_pCurrent = nullptr;
    m_Objects.clear();

    QV_GSD_READER reader;
    QV_GsdReaderInit(&reader);
    FillCallbacks(reader);
    reader.m_Cancelled = [this] { return IsCancelled(); };

    const std::string fileName = path.GetFilenameString();
    auto folder = std::make_unique<CQV_MivoObjectGroupFolder>();
    folder->SetName(CQV_String(fileName.c_str()));
    m_Objects.push_back(folder.get());
    // The callbacks attach objects through this raw pointer while the unique_ptr keeps ownership,
    // so every early return below frees the whole partial tree.
    m_pContainer = folder.get();

    const bool read = QV_GsdReaderLoad(&reader, path);
    // Cleared before any return, because the folder may be destroyed or handed to the caller and
    // these pointers must not outlive it here.
    m_pContainer = nullptr;
    m_pCurrent = nullptr;
    m_Objects.clear();
    if (!read) {
        switch (reader.GetStatus()) {
        case CQV_FileGraphtecGsd_Reader::kDamaged: ReportFailure(QV_ImportFailure::kDamaged); break;
        case CQV_FileGraphtecGsd_Reader::kTooLarge: ReportFailure(QV_ImportFailure::kTooLarge); break;
        default: ReportFailure(QV_ImportFailure::kCannotOpen); break;
        }
        return nullptr;
    }
    const CQV_FileGraphtecGsd_Context* context = reader.m_Document.m_pCurrentContext;
    // A cancelled import returns null without a failure report, even if the load itself succeeded.
    if ((context && context->m_bCancelled) || IsCancelled())
        return nullptr;
    if (context) {
        ReportOmission(QV_ImportOmission::kPictures, context->m_OmittedPictures);
        ReportOmission(QV_ImportOmission::kShapesOverLimit, context->m_OmittedShapes);
        ReportOmission(QV_ImportOmission::kMalformedSplines, context->m_MalformedSplines);
    }
    // The context is reached through the reader's document, so its omission counts have to be
    // reported before this call.
    QV_GsdReaderFree(&reader);

    folder->RefreshTransform(0);
    folder->RefreshGeometry(2);
    // Merging comes before the child count, so a drawing that merges down to a single shape is
    // unwrapped as well.
    MergeEnclosedShapes(folder.get());
    if (folder->m_Children.size() == 1) {
        CQV_MivoObject* only = folder->GetChild(0);
        // Detached first, since the folder is destroyed on return and would otherwise take the
        // child with it. The child then carries the file's name in the folder's place.
        only->RemoveFromParent();
        only->SetName(CQV_String(fileName.c_str()));
        return only;
    }
    return folder.release();
}

void CQV_MivoObjectImporterGsd::MoveTo(double x, double y)
{
    if (m_pCurrent)
        m_pCurrent->m_PathList.MoveTo(2, x * m_Scale, y * m_Scale);
}

void CQV_MivoObjectImporterGsd::LineTo(double x, double y)
{
    if (m_pCurrent)
        m_pCurrent->m_PathList.LineTo(x * m_Scale, y * m_Scale);
}

void CQV_MivoObjectImporterGsd::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    if (m_pCurrent)
        m_pCurrent->m_PathList.CurveTo(x1 * m_Scale, y1 * m_Scale, x2 * m_Scale, y2 * m_Scale, x3 * m_Scale,
                                       y3 * m_Scale);
}

// Takes millimetres but answers in page units. Without a current object the distance is measured
// from the page origin.
double CQV_MivoObjectImporterGsd::DistanceToCurrentPoint(double x, double y)
{
    double cx = 0, cy = 0;
    if (m_pCurrent)
        m_pCurrent->m_PathList.GetCurrentPoint(&cx, &cy);
    return std::hypot(cx - x * m_Scale, cy - y * m_Scale);
}

// Makes the picture the current object, so later colour and path calls go to it. A picture that
// cannot be stored is reported as omitted and leaves the current object unchanged, though the
// counter has already gone up.
void CQV_MivoObjectImporterGsd::AddPictureImage(CQV_Image& picture, double left, double top, double right,
                                                double bottom)
{
    if (!m_pContainer)
        return;
    ++m_PictureCounter;
    // Straight from memory into the document's picture store: no shared file.
    auto* image = new CQV_MivoObjectImage;
    if (!image->SetImage(picture, 1)) {
        delete image;
        ReportOmission(QV_ImportOmission::kPictures);
        return;
    }
    m_pContainer->AddChild(image);
    m_pCurrent = image;
    image->SetSize(right - left, bottom - top);
    image->SetPosition(left, top);
}

// Drops the previous object if it never received a sub-path, so an object that drew nothing leaves
// no empty shape behind. It is detached before the delete, so the container keeps no pointer to
// it.
void CQV_MivoObjectImporterGsd::BeginObject()
{
    if (m_pCurrent && m_pCurrent->GetSubPathCount() == 0) {
        m_pCurrent->RemoveFromParent();
        delete m_pCurrent;
        m_pCurrent = nullptr;
    }
    NewShape();
}

void CQV_MivoObjectImporterGsd::NewShape()
{
    if (!m_pContainer)
        return;
    auto* shape = new CQV_MivoObjectShape;
    shape->m_PathList.BeginPath();
    m_pContainer->AddChild(shape);
    m_pCurrent = shape;
}

void CQV_MivoObjectImporterGsd::EndOpenPath()
{
    if (m_pCurrent)
        m_pCurrent->m_PathList.EndPath(2);
}

void CQV_MivoObjectImporterGsd::EndPath()
{
    if (m_pCurrent)
        m_pCurrent->m_PathList.EndPath(2);
}

// Passes 1 to close the sub-path back to its start, where EndPath and EndOpenPath pass 2 to leave
// it open.
void CQV_MivoObjectImporterGsd::ClosePath()
{
    if (m_pCurrent)
        m_pCurrent->m_PathList.EndPath(1);
}

bool QV_PatternFillFromPicture(CQV_Image& picture, CQV_MivoPatternFill& fill)
{
    // The pattern fill takes a file: one of our own, made and removed here.
    CQV_Path folder;
    if (!QV_GetAppTempFolderPath(&folder) && !QV_GetTempFolderPath(&folder))
        return false;
    std::string name = folder.GetPathString() + "/gradient-XXXXXX";
    // mkstemp overwrites the six X characters in place, which is why it needs the writable buffer;
    // from here on name holds the real file name. Creating the file also reserves that name.
    const int fd = mkstemp(name.data());
    if (fd < 0)
        return false;
    // The descriptor is not needed further, as the PNG writer and the fill both work by name.
    close(fd);
    const bool made = QV_SaveImagePng(picture, name.c_str()) && fill.SetImageFile(CQV_Path(name.c_str()));
    // Reached whether or not saving and loading worked, so a failure leaves no temporary file
    // either.
    std::remove(name.c_str());
    return made;
}

// If the fill cannot be made, the gradient is reported as omitted and the current object keeps the
// fill it had.
void CQV_MivoObjectImporterGsd::SetGradientFill(CQV_Image& picture)
{
    ++m_PictureCounter;
    CQV_MivoPatternFill fill;
    if (!QV_PatternFillFromPicture(picture, fill)) {
        ReportOmission(QV_ImportOmission::kGradients);
        return;
    }
    if (m_pCurrent) {
        m_pCurrent->SetPatternFill(&fill, true);
        m_pCurrent->SetFillType(2);
    }
}

// Keeps the low 24 bits and forces the top byte to full opacity: 0x00112233 becomes 0xFF112233.
// Whatever the file holds in that byte is ignored.
void CQV_MivoObjectImporterGsd::SetStrokeColor(int64_t packed)
{
    if (m_pCurrent)
        m_pCurrent->SetStrokeColor(CQV_Color(uint32_t(packed) | 0xFF000000u));
}

void CQV_MivoObjectImporterGsd::SetFillColor(int64_t packed)
{
    if (m_pCurrent)
        m_pCurrent->SetFillColor(CQV_Color(uint32_t(packed) | 0xFF000000u));
}

// Four cubics, one per quarter, starting at the leftmost point and running over the top, the right
// and the bottom back to the start; y grows downward, so cy - ry is the top. The last curve ends
// exactly on the first point before the path is closed.
void CQV_MivoObjectImporterGsd::AddEllipse(double cx, double cy, double rx, double ry)
{
    if (!m_pCurrent)
        return;
    const double s = m_Scale, k = kEllipseKappa;
    cx *= s, cy *= s, rx *= s, ry *= s;
    CQV_MivoPathList& list = m_pCurrent->m_PathList;
    list.MoveTo(2, cx - rx, cy);
    list.CurveTo(cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry);
    list.CurveTo(cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy);
    list.CurveTo(cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry);
    list.CurveTo(cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy);
    list.EndPath(1);
}

// Angles are in radians and the arc runs from a towards growing angles, which is anticlockwise on
// a page whose y points down. When b is less than a the arc passes through zero: from 350 to 10
// degrees, d is 340 and the sweep 20. Equal angles draw nothing.
void CQV_MivoObjectImporterGsd::AddArc(double cx, double cy, double r, double, double a, double b)
{
    if (!m_pCurrent)
        return;
    // The cap on the sweep would let an infinite angle through, and its sine and cosine would then
    // put NaN coordinates into the path.
    if (!std::isfinite(a) || !std::isfinite(b))
        return;
    const double d = std::min(std::fabs(b - a), 2 * kPi);
    double sweep = b >= a ? d : 2 * kPi - d;
    if (sweep > kMinSweep) {
        cx *= m_Scale, cy *= m_Scale, r *= m_Scale;
        // Cuts the sweep into quarter turns at most, since one cubic fits a longer arc poorly: 200
        // degrees become 90, 90 and 20. Stopping at kMinSweep rather than zero keeps rounding
        // residue from adding a sliver.
        do {
            const double step = std::min(kPi / 2, sweep);
            ArcPiece(cx, cy, r, a, a + step);
            sweep -= step;
            a += step;
        } while (sweep > kMinSweep);
    }
    m_pCurrent->m_PathList.EndPath(0);
}

// Expects a current object, page units and a sweep of at most a quarter turn, all of which AddArc
// sees to. Sines are subtracted because y points down.
void CQV_MivoObjectImporterGsd::ArcPiece(double cx, double cy, double r, double a, double b)
{
    // Control points at 4/3 tan(sweep / 4) of the radius: on the circle for any sweep.
    const double k = 4.0 / 3.0 * std::tan((b - a) / 4);
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    CQV_MivoPathList& list = m_pCurrent->m_PathList;
    const double sx = cx + r * ca, sy = cy - r * sa;
    double px = 0, py = 0;
    list.GetCurrentPoint(&px, &py);
    // Starts a new sub-path only if the pen is more than one page unit away on either axis.
    // Consecutive pieces of an arc, or an arc that follows a line ending at its start, therefore
    // stay joined despite rounding.
    if (std::fabs(px - sx) > 1 || std::fabs(py - sy) > 1)
        list.MoveTo(2, sx, sy);
    // The inner points lie along the tangents at both ends, k radii forward from the start and k
    // radii back from the end.
    list.CurveTo(cx + r * (ca - k * sa), cy - r * (sa + k * ca), cx + r * (cb + k * sb), cy - r * (sb - k * cb),
                 cx + r * cb, cy - r * sb);
}

// A text gets a group of its own, so the current object is discarded with anything it holds.
// Afterwards m_pCurrent is null, and path and colour calls have no effect until a new shape is
// begun.
void CQV_MivoObjectImporterGsd::AddText(CQV_FileGraphtecGsd_Text* pText)
{
    if (!pText || !m_pContainer)
        return;
    if (m_pCurrent) {
        m_pCurrent->RemoveFromParent();
        delete m_pCurrent;
        m_pCurrent = nullptr;
    }
    auto* text = new CQV_MivoObjectGroupText;
    m_pContainer->AddChild(text);
    CQV_MivoFontRef font;
    font.SetSystemFont(CQV_String(pText->m_FontName.c_str()));
    const double size = (pText->m_BoxHeight - pText->m_BoxTop) / qv_measure_unit::kMmPerInch;
    for (uint16_t code : pText->GetCharacterCodes()) {
        auto* glyph = new CQV_MivoObjectGlyph;
        QV_TEXT_LAYOUT layout;
        layout.character = code;
        layout.font = &font;
        layout.fontSize = size;
        // A character without an outline is dropped on its own; the rest of the text still goes
        // in.
        if (glyph->BuildOutline(layout))
            text->AddChild(glyph);
        else
            delete glyph;
    }
    const double anchorX = pText->m_Points.empty() ? 0.0 : pText->m_Points[0]->x;
    const double anchorY = pText->m_Points.empty() ? 0.0 : pText->m_Points[0]->y;
    // The first point is the anchor, or the origin if there are none, and the group is placed one
    // font size above it. An anchor 2 inches down with a half-inch size gives a y of 1.5.
    text->SetPosition(anchorX / qv_measure_unit::kMmPerInch, anchorY / qv_measure_unit::kMmPerInch - size);
}

// The picture joins the container only after its pixels were taken over, so a failed one can be
// deleted without detaching it. Unlike AddPictureImage, this leaves m_pCurrent and the counter
// alone.
void CQV_MivoObjectImporterGsd::AddImage(CQV_FileGraphtecGsd_Image* pImage)
{
    if (!pImage || !pImage->m_pPicture || !m_pContainer)
        return;
    auto* image = new CQV_MivoObjectImage;
    if (!image->SetImage(*pImage->m_pPicture, 1)) {
        delete image;
        ReportOmission(QV_ImportOmission::kPictures);
        return;
    }
    image->SetSize(pImage->m_Width / qv_measure_unit::kMmPerInch, pImage->m_Height / qv_measure_unit::kMmPerInch);
    image->SetPosition(pImage->m_AnchorX, pImage->m_AnchorY - pImage->m_Height / qv_measure_unit::kMmPerInch);
    m_pContainer->AddChild(image);
}
