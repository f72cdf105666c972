/*
 * Lets the cut layout place the page's objects and writes the resulting outlines as XML layers
 * with a single shape each. ExportFile opens the file, writes the mat's attributes and hands the
 * arranged objects to WritePages, which calls WriteLayer for them. The layer and shape counters
 * run through the whole export and supply the ids. WriteLayer needs m_pOutlines, which is set only
 * while ExportFile runs WritePages.
 */
#include "app/files/export/CQV_MivoObjectExporterMivo2.h"

#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/files/common/CQV_MivoVesk_p.h"
#include "app/files/project/CQV_MivoVeskV2.h"
#include "app/operations/CQV_MivoCutJobObjects.h"
#include "app/operations/CQV_MivoPuzzleGenerator.h"
#include "toolkit/core/CQV_XmlWriter.h"

using namespace mivo_vesk;

bool CQV_MivoObjectExporterMivo2::ExportFile(CQV_MivoData* pDocument, CQV_MivoPage* pPage, const CQV_Path& path,
                                             CQV_MivoObjectExporterOptions* pOptions)
{
    if (!pPage)
        return false;
    m_LayerCounter = 1;
    m_ShapeCounter = 1;
    m_pDocument = pDocument;
    m_pPage = pPage;
    // WritePages reads the options without a null check, so a caller that gives none gets these
    // defaults.
    CQV_MivoObjectExporterOptions defaults;
    m_pOptions = pOptions ? pOptions : &defaults;

    // Placed as a cut places them: welded, dashed, not cropped to a sheet.
    CQV_MivoCutJobObjects layout;
    layout.AddObjects(pPage);
    CQV_MivoCutJobObjects::SETTINGS settings;
    settings.bCrop = false;
    layout.Arrange(settings);
    std::vector<CQV_MivoObject*> arranged;
    layout.CollectPaths(arranged, CQV_MivoCutJobObjects::kSkipCutType3);

    double matW = 12.0, matH = 12.0;
    if (pDocument)
        pDocument->GetMatSizeInches(&matW, &matH);
    // The file keeps the mat's own sides and names the orientation beside them; only the reported
    // size is exchanged. A vertical 12 by 24 mat is written as mat_w 12 and mat_h 24 but reported
    // as 24 by 12.
    const bool vertical = pDocument && pDocument->m_Orientation != 0;
    m_pOptions->fWidth = vertical ? matH : matW;
    m_pOptions->fHeight = vertical ? matW : matH;

    CQV_XmlWriter w;
    CQV_FileWriterSettings fileSettings;
    fileSettings.nFileType = 0x704b7632;  // 'pVk2'
    fileSettings.nCreator = 0x4d566f32;   // 'MVo2'
    // The reported size is set before this, so the caller finds it filled in even when the file
    // cannot be opened.
    if (!w.Open(path, fileSettings, true))
        return false;
    m_MatF = static_cast<unsigned long>(Mivo_RandomRange(9999, 1000));
    m_MatC = static_cast<unsigned long>(Mivo_RandomRange(9999, 1000));
    w.WriteText("<mivora version_major=\"2\" version_minor=\"44\">\n<mivo2_data");
    AttrReal(w, "mat_w", matW);
    AttrReal(w, "mat_h", matH);
    AttrText(w, "mat_orientation", vertical ? "vertical" : "horizontal");
    const int units = pDocument ? pDocument->m_Units : 0;
    // These are the document's own codes: 1 is millimetres here, while in the export options 1
    // means inches.
    AttrText(w, "mat_units", units == 1 ? "mm" : units == 2 ? "cm" : "in");
    AttrULong(w, "mat_f", m_MatF);
    AttrULong(w, "mat_c", m_MatC);
    AttrText(w, "cut_machine", "cricut");
    AttrText(w, "tool_type", "arrow");
    w.WriteText(" >\n");
    CQV_MivoVeskV2 outlines;
    m_pOutlines = &outlines;
    WritePages(pPage, arranged, w);
    m_pOutlines = nullptr;
    w.WriteText("</mivo2_data>\n</mivora>\n");
    // The writes before this are not checked one by one, so the answer rests on closing the file.
    return w.Close();
}

void CQV_MivoObjectExporterMivo2::WritePages(CQV_MivoPage* pPage, const std::vector<CQV_MivoObject*>& arranged,
                                             CQV_XmlWriter& w)
{
    w.WriteText("<pages current=\"0\">\n");
    if (pPage) {
        w.WriteText("<page");
        AttrLong(w, "id", 1);
        AttrText(w, "name", pPage->m_Name);
        AttrULong(w, "color", pPage->m_Color.GetPackedRgb());
        w.WriteText(" >\n<layers>\n");
        if (!m_pOptions->bSelectedOnly)
            for (CQV_MivoObject* object : arranged)
                WriteLayer(object, w);
        w.WriteText("</layers>\n</page>\n");
    }
    w.WriteText("</pages>\n");
}

void CQV_MivoObjectExporterMivo2::WriteLayer(CQV_MivoObject* pObject, CQV_XmlWriter& w)
{
    if (!pObject || pObject->m_Type == kMivoTypeImage)
        return;
    if (pObject->m_Type == kMivoTypeText) {
        // A text is written through its glyphs alone: three glyphs with outlines take three layer
        // ids and three shape ids.
        for (CQV_MivoObject* glyph : pObject->m_Children)
            WriteLayer(glyph, w);
        return;
    }
    CQV_MivoPathList* paths = pObject->GetPathList(0xFFFF);
    if (!paths || paths->GetSubPathCount() == 0)
        return;
    // The outline where the object stands: the shape carries no transform of its own.
    CQV_MivoObjectShape placed;
    size_t nodes = 0;
    for (const CQV_MivoSubPath* sub : paths->SubPaths())
        nodes += sub->m_Points.size();
    // Working on a copy keeps the object's own nodes unchanged when the saved coordinates are
    // overwritten below.
    placed.m_PathList.CopyExactFrom(*paths, nodes);
    for (CQV_MivoSubPath* sub : placed.m_PathList.SubPaths())
        for (CQV_MivoPoint* node : sub->m_Points) {
            // Saved and current coordinates are made equal, so both agree with the identity
            // transform written below.
            node->savedX = node->x;
            node->savedY = node->y;
        }
    CQV_Color fill;
    pObject->GetFillColor(fill);
    const unsigned long color = fill.GetPackedRgb();
    w.WriteText("<layer");
    // Layer and shape ids advance together, one shape to a layer, and only after the early
    // returns, so skipped objects leave no gaps in the numbering.
    AttrLong(w, "id", m_LayerCounter++);
    AttrText(w, "stype", "shape");
    AttrText(w, "name", pObject->m_Name);
    AttrULong(w, "color", color);
    AttrText(w, "selected", "false");
    AttrText(w, "visible", "true");
    AttrText(w, "locked", "true");
    AttrText(w, "expanded", "false");
    w.WriteText(" >\n<objects>\n<shape");
    AttrLong(w, "id", m_ShapeCounter++);
    AttrText(w, "name", pObject->m_Name);
    AttrText(w, "library", pObject->m_Library);
    AttrText(w, "fill_type", "color");
    AttrULong(w, "fill_color", color);
    AttrText(w, "cutdraw_type", "cut");
    AttrText(w, "style", "normal");
    AttrText(w, "selected", "false");
    AttrText(w, "visible", "true");
    AttrText(w, "locked", "true");
    AttrText(w, "weld", "false");
    AttrText(w, "perm_group", "false");
    AttrText(w, "path_object", "false");
    AttrText(w, "rotate_type", "angle");
    w.WriteText(" >\n<transform a=\"1\" b=\"0\" c=\"0\" d=\"0\" e=\"1\" f=\"0\" g=\"0\" h=\"0\" i=\"1\" />\n");
    m_pOutlines->WriteOutlines(&placed, w);
    w.WriteText("</shape>\n</objects>\n</layer>\n");
}
