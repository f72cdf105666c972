#pragma once
// Writes one page of a document as an SVG 1.1 file: layers and groups as
// nested g elements, shapes as paths with their fill, stroke and dash style,
// gradients as definitions and pictures as embedded PNG images.

#include "app/files/CQV_MivoObjectExporter.h"

class CQV_MivoObject;

namespace svgtk {
class CQV_SvgDocument;
class CQV_SvgObj;
class CQV_SvgContainer;
} // namespace svgtk

struct SVG_EXPORT_CONTEXT {
    svgtk::CQV_SvgObj* pClipPath = nullptr;
    svgtk::CQV_SvgObj* pMask = nullptr;
    bool bInDefinition = false;
};

class CQV_MivoObjectExporterSvg : public CQV_MivoObjectExporter {
public:
    bool ExportFile(CQV_MivoData* pDocument, CQV_MivoPage* pPage, const CQV_Path& path,
                    CQV_MivoObjectExporterOptions* pOptions) override;

    CQV_MivoData* m_pDocument = nullptr;
    CQV_MivoPage* m_pPage = nullptr;
    CQV_MivoObjectExporterOptions* m_pOptions = nullptr;
    bool m_bWriteIds = true;
    bool m_bSkipImages = false;
    double m_fScale = 1.0;

private:
    // The element for an object and its children, or null when it writes nothing.
    svgtk::CQV_SvgObj* ExportObject(svgtk::CQV_SvgDocument& document, CQV_MivoObject* pObject,
                                    const SVG_EXPORT_CONTEXT& context);
};
