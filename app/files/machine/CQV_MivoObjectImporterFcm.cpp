/*
 * Turns a cut file into a group of document shapes, one for a piece. Both entry points hand Import
 * a function that does the reading; Import hooks the file record's sink to this importer, and the
 * read then calls back into BeginShape, the path methods and EndShape. Those callbacks share
 * m_pGroup, m_pShape and m_Scale, so they have an effect only while Import is running its read.
 */
#include "app/files/machine/CQV_MivoObjectImporterFcm.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/files/machine/CQV_MivoFcmFile.h"

namespace {

CQV_MivoObjectImporterFcm* Fcm(void* user)
{
    return static_cast<CQV_MivoObjectImporterFcm*>(user);
}

} // namespace

bool CQV_MivoObjectImporterFcm::CanImportFile(const CQV_Path& path)
{
    std::string ext = path.GetExtension();
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == "fcm";
}

template <typename ReadFn>
CQV_MivoObject* CQV_MivoObjectImporterFcm::Import(ReadFn read)
{
    // File units are 1/100 mm and the page has 96 units to the inch: 2540 file units become 96.
    m_Scale = 96.0 / 2540.0;
    QV_FCM_FILE file;
    QV_FcmFile_Init(&file);
    QV_FCM_SINK& sink = file.m_Sink;
    // The cancel callback below gets this same pointer, so it must be set even for a read that
    // draws nothing.
    sink.pUser = this;
    sink.BeginPiece = [](void* u) { Fcm(u)->BeginShape(); };
    sink.EndPiece = [](void* u) { Fcm(u)->EndShape(); };
    sink.MoveTo = [](void* u, double x, double y) { Fcm(u)->MoveTo(x, y); };
    sink.LineTo = [](void* u, double x, double y) { Fcm(u)->LineTo(x, y); };
    sink.CurveTo = [](void* u, double a, double b, double c, double d, double e, double f) {
        Fcm(u)->CurveTo(a, b, c, d, e, f);
    };
    sink.Circle = [](void* u, double r, double x, double y) { Fcm(u)->AddCircle(r, x, y); };
    sink.EndPath = [](void* u, bool closed) { Fcm(u)->EndPath(closed); };
    file.m_pfnCancelled = [](void* u) { return Fcm(u)->IsCancelled(); };

    auto group = std::make_unique<CQV_MivoObjectGroup>();
    m_pGroup = group.get();
    m_pShape = nullptr;
    const bool ok = read(file);
    // Runs on success and failure alike. m_Error is read further down, so freeing has to leave
    // that field alone.
    QV_FcmFile_Free(&file);
    m_pGroup = nullptr;
    m_pShape = nullptr;
    if (!ok) {
        // A part of a file is no design: nothing of it is handed out.
        if (!IsCancelled())
            ReportFailure(file.m_Error == CQV_MivoFcmFile::kCannotOpen ? QV_ImportFailure::kCannotOpen
                                                                       : QV_ImportFailure::kDamaged);
        return nullptr;
    }
    // The file's y already grows downward, as the page's does: the nodes stay
    // where the file puts them, and the group's bounds follow them.
    group->RefreshGeometry(2);
    group->RefreshTransform(0);
    return group.release();
}

CQV_MivoObject* CQV_MivoObjectImporterFcm::ImportFile(const CQV_Path& path, uint64_t)
{
    return Import([&](CQV_MivoFcmFile& file) { return QV_FcmFile_Load(&file, path); });
}

CQV_MivoObject* CQV_MivoObjectImporterFcm::ImportMemory(const uint8_t* pData, size_t nSize)
{
    return Import([&](CQV_MivoFcmFile& file) { return file.ReadMemory(pData, nSize); });
}

// The group owns the new shape; m_pShape merely borrows it and keeps pointing at it until the next
// piece begins or Import ends.
void CQV_MivoObjectImporterFcm::BeginShape()
{
    if (!m_pGroup)
        return;
    auto* shape = new CQV_MivoObjectShape;
    shape->m_PathList.BeginPath();
    m_pGroup->AddChild(shape);
    m_pShape = shape;
}

void CQV_MivoObjectImporterFcm::EndShape()
{
    if (m_pShape)
        m_pShape->m_PathList.EndPath(2);
}

void CQV_MivoObjectImporterFcm::EndPath(bool closed)
{
    // The flags say closed, though the points never repeat the start.
    if (m_pShape)
        m_pShape->m_PathList.EndPath(closed ? 1 : 2);
}

void CQV_MivoObjectImporterFcm::MoveTo(double x, double y)
{
    if (m_pShape)
        m_pShape->m_PathList.MoveTo(2, x * m_Scale, y * m_Scale);
}

void CQV_MivoObjectImporterFcm::LineTo(double x, double y)
{
    if (m_pShape)
        m_pShape->m_PathList.LineTo(x * m_Scale, y * m_Scale);
}

void CQV_MivoObjectImporterFcm::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    const double s = m_Scale;
    if (m_pShape)
        m_pShape->m_PathList.CurveTo(x1 * s, y1 * s, x2 * s, y2 * s, x3 * s, y3 * s);
}

// Ends a sub-path still under way, so that the circle becomes one of its own, then passes the
// circle as its bounding square. Radius 500 at (2540, 2540) spans 2040 to 3040, about 77.1 to
// 114.9 page units on both axes.
void CQV_MivoObjectImporterFcm::AddCircle(double r, double cx, double cy)
{
    if (!m_pShape)
        return;
    const double s = m_Scale;
    m_pShape->m_PathList.EndPath(2);
    m_pShape->m_PathList.AddCircle(CQV_Rect<double>((cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s));
}
