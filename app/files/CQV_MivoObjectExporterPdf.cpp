/*
 * Writes one page as a single-page PDF by walking the object tree twice with the same WriteObject.
 * Pass 0 only adds pictures to the file and records their names in m_ImageNames; pass 1 draws
 * shapes and places those pictures in tree order. ExportFile sets the scale, page size and
 * compatibility switches that both passes read, so it has to run first. Coordinates are scaled
 * from 96 units per inch to 72 points per inch and flipped, because PDF measures y from the bottom
 * of the page.
 */
#include "app/files/CQV_MivoObjectExporterPdf.h"

#include <unistd.h>

#include <cmath>
#include <memory>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoPen.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/files/CQV_MivoObjectExporter_p.h"
#include "app/files/CQV_MivoObjectImporterSvg.h"
#include "app/files/CQV_PdfWriter.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

void CQV_MivoObjectExporterPdf::WriteImage(CQV_MivoObject* o, CQV_PdfPageWriter& writer)
{
    auto* image = static_cast<CQV_MivoObjectImage*>(o);
    if (m_nPass == 0) {
        std::string name;
        const std::string source = image->m_SourcePath.GetPathString();
        bool placed = false;
        // A readable JPEG is handed over by its path. If that fails, or the source is another
        // format, the decoded pixels below are the fallback.
        if (CQV_PdfPageWriter::IsJpegPath(source) && access(source.c_str(), R_OK) == 0)
            placed = writer.AddImage(source, name);
        if (!placed) {
            // Decoded pixels go into the file directly: no temporary picture files.
            CQV_Image pixels;
            placed = image->LoadImageFile(pixels) && writer.AddImagePixels(pixels, name);
        }
        if (placed)
            m_ImageNames[o] = name;
        return;
    }
    auto found = m_ImageNames.find(o);
    if (found == m_ImageNames.end())
        return; // a picture that could not be read is left out
    // The image's unit square -> its pixel frame (y down) -> document units -> page.
    const double* t = o->m_Transform;
    const double w = image->m_PixelWidth, h = image->m_PixelHeight, s = m_fScale;
    // Example: an identity transform, a 200 x 100 pixel picture, scale 0.75 and a page 792 points
    // high give a width of 150, a height of 75 and an origin at (0, 792 - 75 = 717). The picture
    // then fills y 717 to 792, the top left corner of the page. The negated terms carry the change
    // from y down to y up.
    double m[9] = {s * w * t[0],
                   -s * w * t[1],
                   0,
                   -s * h * t[3],
                   s * h * t[4],
                   0,
                   s * (h * t[3] + t[6]),
                   m_fPageHeight - s * (h * t[4] + t[7]),
                   1};
    writer.DrawImage(found->second, m);
}

bool CQV_MivoObjectExporterPdf::WriteObject(CQV_MivoObject* o, CQV_PdfPageWriter& writer)
{
    if (!o || !o->IsVisible())
        return false;
    // Groups are entered before the selection is tested, so a selected shape inside an unselected
    // group is still written. A hidden group has already returned above and hides its whole
    // subtree.
    if (!o->m_Children.empty()) {
        for (CQV_MivoObject* c : o->m_Children)
            WriteObject(c, writer);
        return true;
    }
    if (m_pOptions->bSelectedOnly && !o->IsSelected())
        return false;
    if (o->m_Type == kMivoTypeImage) {
        if (!m_bPlainFills)
            WriteImage(o, writer);
        return true;
    }
    CQV_MivoPathList* paths = o->GetPathList(255);
    int32_t fillType = 0, strokeType = 0, style = 0;
    o->GetFillType(fillType);
    o->GetStrokeType(strokeType);
    o->GetStyle(style);
    if (o->m_pRhinestone)
        fillType = 1;
    const CQV_MivoStroke* dash = o->GetLineStyle();
    const bool dashed = dash && dash->m_Count > 0;
    if (dashed && m_bCompatibleDashes && o->m_pDash && o->m_pDash->m_PathList.GetSubPathCount() > 0)
        paths = &o->m_pDash->m_PathList;
    // Paths have nothing to prepare, so they leave pass 0 here before any drawing state is
    // written.
    if (!paths || paths->GetSubPathCount() == 0 || m_nPass == 0)
        return true;

    // Paired with RestoreState at the end, which keeps this object's colours and line width from
    // reaching the next one. Do not return between the two.
    writer.SaveState();
    CQV_Color colour;
    if (strokeType == 1) {
        o->GetStrokeColor(colour);
        writer.SetStrokeColor(colour);
    } else if (strokeType == 2) {
        CQV_MivoPen* pen = nullptr;
        if (o->GetPen(pen) == 0 && pen)
            writer.SetStrokeColor(pen->m_Color);
    }
    if (strokeType != 0) {
        double width = 1;
        // A missing, non-finite or non-positive width writes nothing. A width of 2 units becomes 2
        // * 0.75 = 1.5 points.
        if (o->GetStrokeWidth(width) == 0 && std::isfinite(width) && width > 0)
            writer.SetLineWidth(width * m_fScale);
    }
    // Done before the fill is chosen, so plain output takes the object's own fill colour and never
    // a gradient stop.
    if (m_bPlainFills && fillType != 0)
        fillType = 1;
    if (fillType == 1) {
        o->GetFillColor(colour);
        writer.SetFillColor(colour);
    } else if (fillType == 2 || fillType == 3) {
        // Gradients and patterns are painted in one colour: the first stop of the
        // gradient, else the object's fill colour.
        CQV_MivoGradient* gradient = nullptr;
        if (fillType == 3 && o->GetGradient(gradient) == 0 && gradient && !gradient->m_Stops.empty())
            colour = gradient->m_Stops.front()->color;
        else
            o->GetFillColor(colour);
        writer.SetFillColor(colour);
    }
    if (dashed)
        fillType = 0; // a dashed outline is never filled
    const double s = m_fScale, pageHeight = m_fPageHeight;
    // All sub-paths go into one path that is painted once below. With the even-odd rule an inner
    // outline then becomes a hole whatever its direction; painting each sub-path separately would
    // fill it in.
    for (const CQV_MivoSubPath* sub : paths->SubPaths()) {
        if ((style == 2 || style == 3) && sub->m_State == 2)
            continue;
        const bool any = QV_WalkExportSubPath(
            sub, [&](const CQV_MivoPoint& p) { writer.MoveTo(p.x * s, pageHeight - p.y * s); },
            [&](const CQV_MivoPoint& p) { writer.LineTo(p.x * s, pageHeight - p.y * s); },
            [&](const CQV_MivoPoint& a, const CQV_MivoPoint& b, const CQV_MivoPoint& c) {
                writer.CurveTo(a.x * s, pageHeight - a.y * s, b.x * s, pageHeight - b.y * s, c.x * s,
                               pageHeight - c.y * s);
            });
        if (any && sub->IsClosed())
            writer.ClosePath();
    }
    if (strokeType != 0 && fillType != 0)
        writer.FillStrokeEvenOdd();
    else if (strokeType != 0)
        writer.Stroke();
    else if (fillType != 0)
        writer.FillEvenOdd();
    else
        writer.EndPathWithoutPainting();
    writer.RestoreState();
    return true;
}

bool CQV_MivoObjectExporterPdf::ExportFile(CQV_MivoData* pDocument, CQV_MivoPage* pPage, const CQV_Path& path,
                                           CQV_MivoObjectExporterOptions* pOptions)
{
    if (!pPage || !pOptions)
        return false;
    m_pDocument = pDocument;
    m_pPage = pPage;
    m_pOptions = pOptions;
    // The map is keyed by object address and its names belong to one output file, so entries of an
    // earlier export must not survive.
    m_ImageNames.clear();
    m_bPlainFills = false;
    m_bCompatibleDashes = false;
    if (pOptions->bCompatibleOutput) {
        m_bPlainFills = m_bCompatibleDashes = true;
        pOptions->fDpi = 72;
    }
    m_fScale = 72.0 / 96.0;
    double width = 1, height = 1;
    QV_ExportPageInches(pDocument, pPage, &width, &height);
    // The negated comparison also rejects NaN, for which width <= 0 would be false. This happens
    // before BeginDocument, so a bad size never starts an output file.
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
        return false;
    pOptions->fWidth = width;
    pOptions->fHeight = height;
    m_fPageWidth = width * 72;
    m_fPageHeight = height * 72;

    // Declared before the page writer, which keeps a pointer to it, so it is destroyed after that
    // writer.
    CQV_PdfDocumentWriter document;
    if (!document.BeginDocument(path.GetPathString()))
        return false;
    CQV_PdfPageWriter page;
    page.m_pWriter = &document;
    if (!page.BeginPage(m_fPageWidth, m_fPageHeight))
        return false;
    // m_nPass is a member because WriteObject and WriteImage read it to know which half of the
    // work to do. The results of single objects are not checked, so a picture that cannot be read
    // does not stop the export.
    for (m_nPass = 0; m_nPass < 2; ++m_nPass)
        if (pPage->m_pRoot)
            for (CQV_MivoObject* o : pPage->m_pRoot->m_Children)
                WriteObject(o, page);
    page.EndPage();
    return document.EndDocument();
}
