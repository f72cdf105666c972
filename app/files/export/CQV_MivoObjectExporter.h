#pragma once
// Base of every writer that turns one page of a document into an outside file,
// and the option record each of them receives.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "toolkit/core/CQV_Path.h"

class CQV_MivoData;
class CQV_MivoObject;
class CQV_MivoObjectDash;
class CQV_MivoPathList;
class CQV_MivoPage;

struct CQV_MivoObjectExporterOptions {
    double fDpi = 72.0;
    bool bSelectedOnly = false;
    bool bRegMarks = false;
    bool bCompatibleOutput = false;
    double fWidth = 1.0;  // output: inches written
    double fHeight = 1.0; // output
    double fPenWidth = 0.35;
    int64_t nPenVelocity = 32;
    int64_t nPlotterUnits = kMivoHpglStepsPerInch;
    int64_t nPlotterOrigin = 0;
    int64_t nCurveResolution = 1;
    int64_t nUnits = 0; // SVG: 0 user units at fDpi, 1 in, 2 cm, 3 mm
    bool bTiles = false;
    const void* pTiles = nullptr; // the page's tile list, not owned
    // Where each tile is written, in list order; empty: beside the path, named after it.
    std::vector<std::string> tilePaths;
    // Asked between objects and every few thousand points of a long outline; true
    // ends the writing, which then fails and leaves no file.
    std::function<bool()> stopCheck;
};

// How many points of an outline a writer takes between two asks of the stop check.
constexpr size_t kMivoExportPointsPerStopCheck = 4096;

class CQV_MivoObjectExporter {
public:
    CQV_MivoObjectExporter() = default;
    CQV_MivoObjectExporter(const CQV_MivoObjectExporter&) = delete;
    CQV_MivoObjectExporter& operator=(const CQV_MivoObjectExporter&) = delete;
    virtual ~CQV_MivoObjectExporter() = default;

    // Writes the page to the path; true when the file was written.
    virtual bool ExportFile(CQV_MivoData* pDocument, CQV_MivoPage* pPage, const CQV_Path& path,
                            CQV_MivoObjectExporterOptions* pOptions);
};

// The page size in inches an export writes: the document's mat, its sides exchanged
// for a vertical document; without a document, as far as the page's content reaches.
void QV_ExportPageInches(const CQV_MivoData* pDocument, CQV_MivoPage* pPage, double* pWidth, double* pHeight);

// The file of tile index (from 0) of a tiled export to chosen: chosen itself for the
// first, "<name>_T02.<extension>" and so on beside it for the others.
std::string QV_ExportTilePath(const std::string& chosen, size_t index, const char* extension);

// The pieces a dashed outline is written as: those of the object's dash companion,
// else those of one built now and handed over in pBuilt. Null when the object has
// no dashes to write.
const CQV_MivoPathList* QV_ExportDashPieces(CQV_MivoObject* pObject, std::unique_ptr<CQV_MivoObjectDash>& pBuilt);
