#pragma once
// Writes one page of a document as an SVG 1.1 file: layers and groups as
// nested g elements, shapes as paths with their fill, stroke and dash style,
// gradients as definitions and pictures as embedded PNG images.

#include "app/files/export/CQV_MivoObjectExporter.h"

#include <cstdint>
#include <vector>

class CQV_MivoObject;
class CQV_MivoSubPath;
class CQV_MivoTilingData_Tile;

namespace svgtk {
class CQV_SvgDocument;
class CQV_SvgObj;
class CQV_SvgPath;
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
    // One file per tile of the options' tile list: the path, then name_T02.svg and so on;
    // false when any tile could not be written.
    virtual bool ExportTiles(CQV_MivoData* pDocument, CQV_MivoPage* pPage, const CQV_Path& path,
                             CQV_MivoObjectExporterOptions* pOptions);
    // The file of one tile: its own size, its objects cropped to it and moved to its corner.
    virtual bool ExportTile(int64_t index, CQV_MivoData* pDocument, CQV_MivoPage* pPage, const CQV_Path& path,
                            CQV_MivoObjectExporterOptions* pOptions);

    CQV_MivoData* m_pDocument = nullptr;
    CQV_MivoPage* m_pPage = nullptr;
    CQV_MivoObjectExporterOptions* m_pOptions = nullptr;
    // Writes one object and its descendants: into the container when there is
    // one, else straight to the file. False when it wrote nothing.
    virtual bool ExportObject(CQV_MivoObject* pObject, const SVG_EXPORT_CONTEXT& context,
                              svgtk::CQV_SvgObj* pContainer, svgtk::CQV_SvgDocument& writer);
    // Appends one sub-path's commands, in file units.
    virtual bool AddSubPath(const CQV_MivoSubPath* pSubPath, svgtk::CQV_SvgPath* pPath);

    // Which sub-paths a path element holds: all of them, the closed ones, or the open
    // ones, which go without a fill.
    enum class SubPaths { kAll, kClosed, kOpen };
    // The path element of an object's own outline with its style; null when it has none.
    svgtk::CQV_SvgPath* MakePathElement(CQV_MivoObject* pObject, const SVG_EXPORT_CONTEXT& context,
                                        svgtk::CQV_SvgDocument& writer, SubPaths which = SubPaths::kAll);
    // The path elements of an object's outline: a filled object's open sub-paths get an
    // element of their own without a fill, as the mat strokes them apart.
    std::vector<svgtk::CQV_SvgPath*> MakePathElements(CQV_MivoObject* pObject, const SVG_EXPORT_CONTEXT& context,
                                                      svgtk::CQV_SvgDocument& writer);
    // Gives the document objects the operations that make and write SVG elements
    // (Mivo_InstallSvgExportHooks, at start-up).
    static void InstallSvgExportHooks();

    svgtk::CQV_SvgDocument* m_pWriter = nullptr; // the writer of the export under way
    bool m_bWriteIds = true;
    bool m_bDashAsGeometry = false;
    bool m_bSkipImages = false;
    double m_fScale = 1.0;
    const CQV_MivoTilingData_Tile* m_pTile = nullptr; // the tile being written; null for a whole page

private:
    bool WriteFile(CQV_MivoData* pDocument, CQV_MivoPage* pPage, const CQV_Path& path,
                   CQV_MivoObjectExporterOptions* pOptions, double width, double height, bool regMarks);
    void ExportRegMarks(svgtk::CQV_SvgDocument& writer);
    // A copy of the object's part on the current tile, in tile coordinates; null when none.
    CQV_MivoObject* CropToTile(CQV_MivoObject* pObject) const;
    void Emit(svgtk::CQV_SvgObj* pElement, svgtk::CQV_SvgObj* pContainer, svgtk::CQV_SvgDocument& writer);
    // Whether the options' stop check has ended the writing; once true it stays so.
    bool Stopped();
    bool m_bWriteFailed = false;
    bool m_bStopped = false;
    double m_ShiftX = 0, m_ShiftY = 0; // moves a tile's piece to the tile's corner
};

// The SVG export hooks of the document objects, installed once at start-up.
void Mivo_InstallSvgExportHooks();
