#pragma once
// Importer of a picture as its cut line: the picture's outline is traced and the
// traced outline imported as shapes; on request the picture is kept beside it as
// a print-and-cut pair. The Velmora project importer takes its stamps and
// embellishments through it.

#include <cstdint>
#include <memory>

#include "app/files/common/CQV_MivoObjectImporter.h"

class CQV_Image;

// Traces an opaque 24-bit picture into an SVG file at the path: 0 when written, 1
// when the picture has no ink, -1 when the outline could not be made. The tracer
// lives above this folder and installs itself.
using QV_PngCutTracer = int (*)(const CQV_Image& image, const CQV_Path& svgPath);
void Mivo_SetPngCutTracer(QV_PngCutTracer tracer);
QV_PngCutTracer Mivo_GetPngCutTracer();

class CQV_MivoObjectImage;

// Traces the opaque picture with the tracer into an SVG file of this process's
// private folder (removed afterwards) and reads it back: the traced group in the
// picture's pixels, one point each, or null with the failure in the report.
CQV_MivoObject* Mivo_TracePictureToGroup(QV_PngCutTracer tracer, const CQV_Image& opaque,
                                         CQV_MivoObjectImporter& importer);
// Sizes the traced group by the picture's resolution and lays it on the picture
// object where the traced pixels are.
void Mivo_LayTraceOnPicture(CQV_MivoObject& traced, const CQV_MivoObject& picture, const CQV_Image& pixels);

// The picture, named "Print", and then its traced outline, "Cut", unfilled with a
// black stroke, in one group named like the picture; null when memory ran out.
CQV_MivoObject* Mivo_MakePrintAndCutPair(std::unique_ptr<CQV_MivoObject> picture,
                                         std::unique_ptr<CQV_MivoObject> traced);

class CQV_MivoObjectImporterPngCut : public CQV_MivoObjectImporter {
public:
    enum : uint64_t {
        // Keep the picture: a group of the picture, "Print", and its outline, "Cut".
        kPngCutPrintAndCut = 0x1000,
    };

    // The traced group (filled and stroked black, named like the picture), the
    // print-and-cut group with the flag, or null: unreadable picture, nothing to
    // trace, or no tracer.
    CQV_MivoObject* ImportFile(const CQV_Path& path, uint64_t flags) override;
};
