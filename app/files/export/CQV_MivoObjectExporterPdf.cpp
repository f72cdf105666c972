/*
 * Paints a page, or each tile of it, into a PDF. ExportFile and ExportTile set the document, page
 * and options, call SetFlags, fix page size and origin and then run WritePage; SetFlags reads the
 * options, and the painting methods read the rest. WritePage walks the objects twice: pass 0 puts
 * the pictures into the file and notes their names, pass 1 paints. WriteObject recurses through
 * groups and sends outlines through WritePath. A stop request is kept in m_bStopped and makes
 * WritePage abandon the file.
 */
#include "app/files/export/CQV_MivoObjectExporterPdf.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectClip.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectDash.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoPen.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/files/export/CQV_MivoObjectExporter_p.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "app/files/pdf/CQV_PdfWriter.h"
#include "app/document/CQV_MivoTilingData.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGradient.h"
#include "toolkit/ui/QV_MeasureUnit.h"

// Pass 0 stores the picture and remembers its name under the object; pass 1 looks the name up and
// places it. A readable JPEG is taken from its source file; other pictures, or a JPEG that was
// refused, go in as decoded pixels.
void CQV_MivoObjectExporterPdf::WriteImage(CQV_MivoObject* o, CQV_PdfPageWriter& writer)
{
    auto* image = static_cast<CQV_MivoObjectImage*>(o);
    if (m_nPass == 0) {
        std::string name;
        const std::string source = image->m_SourcePath.GetPathString();
        bool placed = false;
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
    // The unit square of a PDF picture starts at its bottom left, hence the negated terms and the
    // h in the offsets. An untransformed 200 by 100 picture at scale 0.75 on a page 792 high gets
    // 150 and 75 on the diagonal and 717 as vertical offset, so its top edge lies at 792.
    const double w = image->m_PixelWidth, h = image->m_PixelHeight, s = m_fScale;
    double m[9] = {s * w * t[0],
                   -s * w * t[1],
                   0,
                   -s * h * t[3],
                   s * h * t[4],
                   0,
                   s * (h * t[3] + t[6] - m_fOriginX),
                   m_fPageHeight - s * (h * t[4] + t[7] - m_fOriginY),
                   1};
    writer.DrawImage(found->second, m);
}

bool CQV_MivoObjectExporterPdf::WriteObject(CQV_MivoObject* o, CQV_PdfPageWriter& writer)
{
    // A mask's shapes are painted whether shown or chosen: they are how it masks.
    if (!o || (!o->IsVisible() && !m_bInMask) || Stopped())
        return false;
    if (!o->m_Children.empty()) {
        // A clipping group clips its content by its last child, which is no shape of
        // its own (it was painted as one, and nothing was clipped).
        int32_t clip = kMivoClipNone;
        o->GetClip(&clip);
        // With a single child there is no content to clip, and that child is painted as an
        // ordinary object.
        const bool clipped = clip != kMivoClipNone && o->m_Children.size() > 1;
        const size_t n = o->m_Children.size() - (clipped ? 1 : 0);
        if (clipped && m_nPass == 1) {
            // Confines the clip or mask to this group; each way out of it must restore the state,
            // the empty clip included.
            writer.SaveState();
            if (clip == kMivoClipMask && !m_bInMask && !m_bPlainFills && writer.BeginSoftMask()) {
                // A mask shows its content as much as the mask is light: its shapes,
                // painted as they are, become a soft mask (they were a hard clip of
                // their outlines).
                m_bInMask = true;
                WriteObject(o->m_Children.back(), writer);
                m_bInMask = false;
                writer.EndSoftMask();
            } else if (!WriteClipOutline(o->m_Children.back(), writer, 0)) {
                writer.RestoreState();
                return true; // an empty clip shows nothing
            } else {
                writer.ClipEvenOdd();
            }
        }
        for (size_t i = 0; i < n; ++i)
            WriteObject(o->m_Children[i], writer);
        if (clipped && m_nPass == 1)
            writer.RestoreState();
        return true;
    }
    if (m_pOptions->bSelectedOnly && !o->IsSelected() && !m_bInMask)
        return false;
    if (o->m_Type == kMivoTypeImage) {
        if (!m_bPlainFills)
            WriteImage(o, writer);
        return true;
    }
    const CQV_MivoPathList* paths = o->GetPathList(255);
    int32_t fillType = 0, strokeType = 0, style = 0;
    o->GetFillType(fillType);
    o->GetStrokeType(strokeType);
    o->GetStyle(style);
    if (o->m_pRhinestone)
        fillType = 1;
    const CQV_MivoStroke* dash = o->GetLineStyle();
    const bool dashed = dash && dash->m_Count > 0;
    // Owns any pieces built for this object, so it must live until WritePath has read them.
    std::unique_ptr<CQV_MivoObjectDash> builtDash;
    if (dashed && m_bCompatibleDashes)
        if (const CQV_MivoPathList* pieces = QV_ExportDashPieces(o, builtDash))
            paths = pieces;
    // Pass 0 is for pictures only; shapes leave here before any state is saved.
    if (!paths || paths->GetSubPathCount() == 0 || m_nPass == 0)
        return true;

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
        if (o->GetStrokeWidth(width) == 0 && std::isfinite(width) && width > 0)
            writer.SetLineWidth(width * m_fScale);
    }
    // Compatible output turns gradients and patterns into the object's fill colour here, before
    // the branch below could choose the first gradient stop.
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
    WritePath(*paths, style, writer);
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

// Adds the sub-paths to one path and flips y, because PDF counts upward: at scale 0.75, origin 0
// and page height 792, the point (96, 48) lands at (72, 756). The answer tells WriteClipOutline
// whether there is an outline to clip by.
bool CQV_MivoObjectExporterPdf::WritePath(const CQV_MivoPathList& paths, int32_t style, CQV_PdfPageWriter& writer)
{
    const double s = m_fScale, pageHeight = m_fPageHeight, ox = m_fOriginX, oy = m_fOriginY;
    auto px = [&](const CQV_MivoPoint& p) { return (p.x - ox) * s; };
    auto py = [&](const CQV_MivoPoint& p) { return pageHeight - (p.y - oy) * s; };
    // A long outline hears a stop every few thousand points; after it nothing more is written.
    size_t points = 0;
    auto going = [&](size_t n) {
        if (m_bStopped)
            return false;
        const size_t before = points;
        points += n;
        // Comparing quotients catches a step over the mark: a curve taking the count from 4095 to
        // 4098 moves the quotient from 0 to 1 and asks, though 4096 itself was never hit.
        return points / kMivoExportPointsPerStopCheck == before / kMivoExportPointsPerStopCheck || !Stopped();
    };
    bool anySub = false;
    for (const CQV_MivoSubPath* sub : paths.SubPaths()) {
        if ((style == 2 || style == 3) && sub->m_State == 2)
            continue;
        if (m_bStopped)
            break;
        const bool any = QV_WalkExportSubPath(
            sub, [&](const CQV_MivoPoint& p) { if (going(1)) writer.MoveTo(px(p), py(p)); },
            [&](const CQV_MivoPoint& p) { if (going(1)) writer.LineTo(px(p), py(p)); },
            [&](const CQV_MivoPoint& a, const CQV_MivoPoint& b, const CQV_MivoPoint& c) {
                if (going(3))
                    writer.CurveTo(px(a), py(a), px(b), py(b), px(c), py(c));
            });
        if (any && sub->IsClosed() && !m_bStopped)
            writer.ClosePath();
        anySub = anySub || any;
    }
    return anySub;
}

// Collects the outlines of the whole subtree into the current path and paints nothing, so the
// caller can clip by all of them together. Hidden objects and pictures add nothing, and the depth
// limit bounds the recursion.
bool CQV_MivoObjectExporterPdf::WriteClipOutline(CQV_MivoObject* o, CQV_PdfPageWriter& writer, int depth)
{
    if (!o || !o->IsVisible() || depth > 64)
        return false;
    bool any = false;
    for (CQV_MivoObject* c : o->m_Children)
        any = WriteClipOutline(c, writer, depth + 1) || any;
    if (o->m_Children.empty() && o->m_Type != kMivoTypeImage) {
        int32_t style = 0;
        o->GetStyle(style);
        if (const CQV_MivoPathList* paths = o->GetPathList(255))
            any = WritePath(*paths, style, writer) || any;
    }
    return any;
}

// Once true, the answer stays and the caller's check is not asked again until SetFlags resets it
// for the next file.
bool CQV_MivoObjectExporterPdf::Stopped()
{
    if (!m_bStopped && m_pOptions && m_pOptions->stopCheck && m_pOptions->stopCheck())
        m_bStopped = true;
    return m_bStopped;
}

// Must run after m_pOptions is set and before each file. Picture names belong to a single
// document; kept over, they would make the next tile refer to pictures it does not hold.
void CQV_MivoObjectExporterPdf::SetFlags()
{
    m_ImageNames.clear();
    m_bStopped = false;
    m_bPlainFills = m_bCompatibleDashes = m_pOptions->bCompatibleOutput;
    // Changes the caller's record, but not the scale below: 72 points to 96 units gives 0.75
    // either way.
    if (m_pOptions->bCompatibleOutput)
        m_pOptions->fDpi = 72;
    m_fScale = qv_measure_unit::kPointsPerInch / 96.0;
}

// Without an active set there are no marks. A corner may be null here, since WriteObject turns
// null objects away.
std::vector<CQV_MivoObject*> CQV_MivoObjectExporterPdf::BuildRegMarks()
{
    CQV_MivoRegMarksBase* marks = Mivo_GetActiveCutterRegMarks(m_pDocument);
    if (!marks)
        return {};
    marks->BuildMarks(m_pDocument, m_pPage);
    std::vector<CQV_MivoObject*> objects{marks->m_pTopLeft, marks->m_pTopRight, marks->m_pBottomLeft,
                                         marks->m_pBottomRight};
    if (marks->m_bSegmentMarks)
        for (const auto& list : marks->m_SegmentMarks)
            objects.insert(objects.end(), list.begin(), list.end());
    return objects;
}

bool CQV_MivoObjectExporterPdf::WritePage(const CQV_Path& path, bool regMarks)
{
    // The set owns its marks; they stay until it builds again.
    const std::vector<CQV_MivoObject*> marks = regMarks ? BuildRegMarks() : std::vector<CQV_MivoObject*>();
    CQV_PdfDocumentWriter document;
    if (!document.BeginDocument(path.GetPathString()))
        return false;
    CQV_PdfPageWriter page;
    page.m_pWriter = &document;
    // Once the document has begun, each way out goes through Abandon or EndDocument.
    if (!page.BeginPage(m_fPageWidth, m_fPageHeight)) {
        document.Abandon();
        return false;
    }
    // Pictures must be in the file before the page content refers to them, hence two full walks.
    // The marks come last and so lie over the objects.
    for (m_nPass = 0; m_nPass < 2; ++m_nPass) {
        if (m_pPage->m_pRoot)
            for (CQV_MivoObject* o : m_pPage->m_pRoot->m_Children)
                WriteObject(o, page);
        for (CQV_MivoObject* mark : marks)
            WriteObject(mark, page);
    }
    page.EndPage();
    // Stopped part-way: nothing is written, not even what was made so far.
    if (Stopped()) {
        document.Abandon();
        return false;
    }
    return document.EndDocument();
}

bool CQV_MivoObjectExporterPdf::ExportFile(CQV_MivoData* pDocument, CQV_MivoPage* pPage, const CQV_Path& path,
                                           CQV_MivoObjectExporterOptions* pOptions)
{
    if (!pPage || !pOptions)
        return false;
    const auto* tiles = static_cast<const CQV_MivoTilingData*>(pOptions->pTiles);
    // A list of fewer than two tiles is not treated as tiling; the page is then written whole.
    if (pOptions->bTiles && tiles && tiles->m_Tiles.size() >= 2)
        return ExportTiles(pDocument, pPage, path, pOptions);
    m_pDocument = pDocument;
    m_pPage = pPage;
    m_pOptions = pOptions;
    SetFlags();
    double width = 1, height = 1;
    QV_ExportPageInches(pDocument, pPage, &width, &height);
    // Asking for not greater than zero also refuses NaN.
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
        return false;
    pOptions->fWidth = width;
    pOptions->fHeight = height;
    m_fPageWidth = width * qv_measure_unit::kPointsPerInch;
    m_fPageHeight = height * qv_measure_unit::kPointsPerInch;
    m_fOriginX = m_fOriginY = 0;
    return WritePage(path, pOptions->bRegMarks);
}

bool CQV_MivoObjectExporterPdf::ExportTiles(CQV_MivoData* pDocument, CQV_MivoPage* pPage, const CQV_Path& path,
                                            CQV_MivoObjectExporterOptions* pOptions)
{
    const auto* tiles = pOptions ? static_cast<const CQV_MivoTilingData*>(pOptions->pTiles) : nullptr;
    if (!pPage || !pOptions->bTiles || !tiles)
        return false;
    // A caller writing through temporaries names each tile's own.
    const std::vector<std::string> given = pOptions->tilePaths;
    // Given names count only when there is one for each tile. With two names for three tiles, the
    // files are the chosen path and the _T02 and _T03 names derived from it.
    const bool named = given.size() == tiles->m_Tiles.size();
    bool all = true;
    for (size_t i = 0; i < tiles->m_Tiles.size(); ++i) {
        const std::string target = named ? given[i] : QV_ExportTilePath(path.GetPathString(), i, "pdf");
        // Every tile is tried; the answer says whether all of them were written.
        all = ExportTile(int64_t(i), pDocument, pPage, CQV_Path(target.c_str()), pOptions) && all;
    }
    return all;
}

bool CQV_MivoObjectExporterPdf::ExportTile(int64_t index, CQV_MivoData* pDocument, CQV_MivoPage* pPage,
                                           const CQV_Path& path, CQV_MivoObjectExporterOptions* pOptions)
{
    const auto* tiles = pOptions ? static_cast<const CQV_MivoTilingData*>(pOptions->pTiles) : nullptr;
    if (!pPage || !tiles || index < 0 || size_t(index) >= tiles->m_Tiles.size() || !tiles->m_Tiles[size_t(index)])
        return false;
    m_pDocument = pDocument;
    m_pPage = pPage;
    m_pOptions = pOptions;
    SetFlags();
    int64_t rect[4];
    tiles->m_Tiles[size_t(index)]->GetRectWithOverlap(rect);
    // Document units to inches: a tile of 816 by 1056 units is 8.5 by 11 inches and makes a page
    // of 612 by 792 points.
    const double width = double(rect[2] - rect[0]) / 96.0, height = double(rect[3] - rect[1]) / 96.0;
    if (!(width > 0) || !(height > 0))
        return false;
    // The tile's sides are reported exchanged for a horizontal document.
    const bool exchange = pDocument && pDocument->m_Orientation == 0;
    // Only the report is exchanged, 11 by 8.5 in that example; the page in the file keeps the
    // tile's own sides.
    pOptions->fWidth = exchange ? height : width;
    pOptions->fHeight = exchange ? width : height;
    m_fPageWidth = width * qv_measure_unit::kPointsPerInch;
    m_fPageHeight = height * qv_measure_unit::kPointsPerInch;
    // Shifts the tile's top left corner to that of the page. Objects outside the tile are still
    // written and fall beyond the page's edges.
    m_fOriginX = double(rect[0]);
    m_fOriginY = double(rect[1]);
    // Tiles go without registration marks even when the options ask for them.
    return WritePage(path, false);
}
