/*
 * Turns a picture file into its cut line. ImportFile loads the picture, makes an opaque 24-bit
 * copy of its pixels and hands that to the installed tracer, which writes the outline to a
 * temporary SVG that is read back as document objects. The traced object is then scaled from
 * pixels to the picture's resolution and returned alone in black or grouped with the picture. A
 * tracer has to be installed before the import, and the importer passed along carries the cancel
 * flag and the failure report through the steps.
 */
#include "app/files/machine/CQV_MivoObjectImporterPngCut.h"
#include "app/records/Mivo_HookLog.h"

#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "toolkit/core/QV_ProcessTemp.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {

// Atomic, so installing a tracer on one thread does not race with an import on another; ImportFile
// loads it once and both tests and calls that copy.
std::atomic<QV_PngCutTracer> g_Tracer{nullptr};

// The tracer's SVG, in this process's private folder under a name of its own;
// removed when it goes.
struct TraceFile {
    TraceFile()
    {
        CQV_Path pattern;
        if (!QV_GetProcessTempFilePath(&pattern, "trace-XXXXXX.svg"))
            return;
        std::string name = pattern.GetPathString();
        // mkstemps fills in the X's in place, so it needs a writable copy of the name; 4 is the
        // length of ".svg", which it leaves alone.
        const int fd = mkstemps(name.data(), 4);
        if (fd < 0)
            return;
        close(fd);
        // Set only once the file exists: an empty path tells the caller of the failure and the
        // destructor that there is nothing to remove.
        path = name;
    }
    ~TraceFile()
    {
        if (!path.empty())
            unlink(path.c_str());
    }
    std::string path;
};

} // namespace

void Mivo_SetPngCutTracer(QV_PngCutTracer tracer) { g_Tracer.store(tracer); }

QV_PngCutTracer Mivo_GetPngCutTracer() { return g_Tracer.load(); }

CQV_MivoObject* Mivo_TracePictureToGroup(QV_PngCutTracer tracer, const CQV_Image& opaque,
                                         CQV_MivoObjectImporter& importer)
{
    TraceFile svg;
    if (svg.path.empty()) {
        importer.ReportFailure(QV_ImportFailure::kCannotOpen);
        return nullptr;
    }
    if (importer.IsCancelled())
        return nullptr;
    if (tracer(opaque, CQV_Path(svg.path)) != 0) {
        importer.ReportFailure(QV_ImportFailure::kEmpty);
        return nullptr;
    }
    CQV_MivoObjectImporterSvg reader;
    reader.SetCancelFlag(importer.GetCancelFlag());
    // The position has to survive the reading, as Mivo_LayTraceOnPicture takes it for the
    // outline's offset within the picture.
    CQV_MivoObject* traced = reader.ImportFile(CQV_Path(svg.path), CQV_MivoObjectImporterSvg::kSvgKeepPosition);
    if (!traced)
        importer.ReportFailure(QV_ImportFailure::kEmpty);
    return traced;
}

void Mivo_LayTraceOnPicture(CQV_MivoObject& traced, const CQV_MivoObject& picture, const CQV_Image& pixels)
{
    // A picture without a resolution counts as 72 dpi, which leaves one pixel at one point and
    // avoids a division by zero.
    const double dpiX = pixels.GetDpiX() ? double(pixels.GetDpiX()) : 72.0;
    const double dpiY = pixels.GetDpiY() ? double(pixels.GetDpiY()) : 72.0;
    double x = 0, y = 0, w = 0, h = 0, pictureX = 0, pictureY = 0;
    traced.GetPosition(&x, &y);
    traced.GetSize(&w, &h);
    picture.GetPosition(&pictureX, &pictureY);
    // The tracers' SVG gives each pixel one point.
    traced.SetSize(w * qv_measure_unit::kPointsPerInch / dpiX, h * qv_measure_unit::kPointsPerInch / dpiY);
    // At 300 dpi the factor is 72 / 300 = 0.24, so an outline starting 100 pixels in, read as 100
    // points, lands 24 points from the picture's corner.
    traced.SetPosition(pictureX + x * qv_measure_unit::kPointsPerInch / dpiX, pictureY + y * qv_measure_unit::kPointsPerInch / dpiY);
}

CQV_MivoObject* Mivo_MakePrintAndCutPair(std::unique_ptr<CQV_MivoObject> picture,
                                         std::unique_ptr<CQV_MivoObject> traced)
{
    traced->SetFillType(0);
    traced->SetStrokeType(0);
    traced->SetStrokeColor(CQV_Color());
    auto pair = std::make_unique<CQV_MivoObjectGroup>();
    // Has to come before the picture is renamed to "Print", or the group would lose the picture's
    // own name.
    pair->SetName(picture->m_Name);
    picture->SetName(CQV_String("Print"));
    traced->SetName(CQV_String("Cut"));
    // Ownership is released only after the group has accepted the child; on failure the unique_ptr
    // still frees it.
    if (!pair->AddChild(picture.get()))
        return nullptr;
    picture.release();
    if (!pair->AddChild(traced.get()))
        return nullptr;
    traced.release();
    return pair.release();
}

CQV_MivoObject* CQV_MivoObjectImporterPngCut::ImportFile(const CQV_Path& path, uint64_t flags)
{
    auto image = std::make_unique<CQV_MivoObjectImage>();
    if (!image->LoadFromFile(path, nullptr)) {
        ReportFailure(path.FileExists() ? QV_ImportFailure::kDamaged : QV_ImportFailure::kCannotOpen);
        return nullptr;
    }
    const QV_PngCutTracer tracer = g_Tracer.load();
    CQV_Image source, opaque;
    if (!tracer) {
        Mivo_HookEmpty("PNG cut tracer");
        ReportFailure(QV_ImportFailure::kNotSupported);
        return nullptr;
    }
    if (!image->LoadImageFile(source) || !CQV_Image::CopyRect(source, 24, &opaque, nullptr, 255)) {
        ReportFailure(QV_ImportFailure::kCannotOpen);
        return nullptr;
    }
    std::unique_ptr<CQV_MivoObject> traced(Mivo_TracePictureToGroup(tracer, opaque, *this));
    if (!traced)
        return nullptr;
    Mivo_LayTraceOnPicture(*traced, *image, opaque);
    if (!(flags & kPngCutPrintAndCut)) {
        const CQV_Color black;
        traced->SetFillType(1);
        traced->SetStrokeType(1);
        traced->SetFillColor(black);
        traced->SetStrokeColor(black);
        traced->SetName(image->m_Name);
        return traced.release();
    }
    return Mivo_MakePrintAndCutPair(std::move(image), std::move(traced));
}
