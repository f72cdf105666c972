#pragma once
// Writes one page of a document as a one-page PDF the size of the mat: shapes as
// filled and/or stroked paths, pictures as image objects.

#include <map>
#include <string>
#include <vector>

#include "app/files/export/CQV_MivoObjectExporter.h"

class CQV_MivoObject;
class CQV_PdfPageWriter;
class CQV_MivoPathList;

class CQV_MivoObjectExporterPdf : public CQV_MivoObjectExporter {
public:
    bool ExportFile(CQV_MivoData* pDocument, CQV_MivoPage* pPage, const CQV_Path& path,
                    CQV_MivoObjectExporterOptions* pOptions) override;
    // One file per tile of the options' tile list (a CQV_MivoTilingData): the chosen
    // path for the first, "<name>_T02.pdf" and so on beside it for the others. True
    // when every tile was written.
    virtual bool ExportTiles(CQV_MivoData* pDocument, CQV_MivoPage* pPage, const CQV_Path& path,
                             CQV_MivoObjectExporterOptions* pOptions);
    // One tile as a page of its size, its overlaps included.
    virtual bool ExportTile(int64_t index, CQV_MivoData* pDocument, CQV_MivoPage* pPage, const CQV_Path& path,
                            CQV_MivoObjectExporterOptions* pOptions);

    // Writes one object and, for containers, its children.
    bool WriteObject(CQV_MivoObject* pObject, CQV_PdfPageWriter& writer);

    CQV_MivoData* m_pDocument = nullptr;
    CQV_MivoPage* m_pPage = nullptr;
    CQV_MivoObjectExporterOptions* m_pOptions = nullptr;
    int32_t m_nPass = 0; // 0 while image objects are created, 1 while the content is written
    std::map<const CQV_MivoObject*, std::string> m_ImageNames;
    bool m_bCompatibleDashes = false;
    bool m_bPlainFills = false;
    // While the shapes of a mask are written into its soft mask.
    bool m_bInMask = false;
    double m_fScale = 1.0; // PDF units per document unit
    double m_fPageWidth = 0.0;
    double m_fPageHeight = 0.0;
    // The document point at the page's top left corner: the tile's, else the origin.
    double m_fOriginX = 0.0, m_fOriginY = 0.0;

private:
    void WriteImage(CQV_MivoObject* pObject, CQV_PdfPageWriter& writer);
    // Adds the sub-paths to the page's current path; false when none was drawn.
    bool WritePath(const CQV_MivoPathList& paths, int32_t style, CQV_PdfPageWriter& writer);
    // Adds the outlines of a clip group's last child and all below it to the current path.
    bool WriteClipOutline(CQV_MivoObject* pObject, CQV_PdfPageWriter& writer, int depth);
    void SetFlags();
    // Whether the options' stop check has ended the writing; once true it stays so.
    bool Stopped();
    bool m_bStopped = false;
    // The active cutter's registration marks built for the page: corners, then the
    // segment marks when the set places them. Owned by the set.
    std::vector<CQV_MivoObject*> BuildRegMarks();
    // Writes the page's objects, and the marks when asked, on a page of that size;
    // the origin is already set.
    bool WritePage(const CQV_Path& path, bool regMarks);
};
