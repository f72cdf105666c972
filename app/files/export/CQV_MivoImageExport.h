#pragma once
// The page, or its selection, as a picture (PNG, BMP, JPEG, TIFF) at a chosen
// resolution, with background, crop, drop shadow and registration marks; the same
// object hands the page to the vector writers with options taken from its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/files/export/CQV_MivoObjectExporter.h"
#include "toolkit/core/CQV_Color.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

class CQV_MivoCutJobObjects;
class CQV_MivoData;
class CQV_MivoObject;
class CQV_MivoPage;
class CQV_Image;
class CQV_Path;

struct CQV_MivoImageExportOptions {
    CQV_MivoImageExportOptions();

    double fDpiX = 96.0;
    double fDpiY = 96.0;
    int64_t nSvgMode = 0;  // 0 to 3, for the SVG writer
    bool bRegMarks = false;
    bool bSelectedOnly = false;
    bool bTransparent = false;
    bool bCompatible = false;  // for the SVG writer
    bool bPreviewDrawing = false;
    bool bQuartzSurface = false;
    bool bCrop = false;
    double fBorderX = 0.0;  // inches
    double fBorderY = 0.0;
    CQV_Color background;
    CQV_Color shadowColor;
    bool bDropShadow = false;
    bool bShadowPerObject = false;
    double fShadowOffsetX = 0.5;  // inches
    double fShadowOffsetY = 0.1;
    double fShadowAlpha = 0.5;
    double fShadowBlur = 5.0;  // pixels
    bool bTiles = false;
    const void* pTiles = nullptr;  // the page's tile settings, not owned
    std::vector<std::string> tilePaths;  // where each tile goes; empty: named after the path
    // Set when the page goes to a printer: the paper in inches as it lies. Then Setup
    // makes the resolution the one the objects' print drawing works at.
    double fPaperWidth = 0.0;
    double fPaperHeight = 0.0;
};

// The largest picture an export makes: what the picture readers accept.
constexpr double kMivoImageExportMaxPixels = 268435456.0;

class CQV_MivoImageExport {
public:
    CQV_MivoImageExport();
    ~CQV_MivoImageExport();
    CQV_MivoImageExport(const CQV_MivoImageExport&) = delete;
    CQV_MivoImageExport& operator=(const CQV_MivoImageExport&) = delete;

    // False when the page is null, or when a print's paper size or resolution is not
    // a positive number.
    bool Setup(CQV_MivoData* pDocument, CQV_MivoPage* pPage, const CQV_MivoImageExportOptions& options);
    bool Render();
    bool RenderPreview() { return Render(); }

    bool SaveToFile(const CQV_Path& path);  // PNG, alpha kept
    bool SaveToBmp(const CQV_Path& path);
    bool SaveToJpeg(const CQV_Path& path);
    bool SaveToTiff(const CQV_Path& path);
    bool SaveToSvg(const CQV_Path& path);
    bool SaveToPdf(const CQV_Path& path);
    bool SaveToFcm(const CQV_Path& path);
    // The page drawn through cairo's PostScript surface in EPS mode, its bounding box
    // that of what is drawn; written through a temporary file renamed into place. A
    // failure is told by GetError and leaves no file.
    bool SaveToEps(const CQV_Path& path);

    // Asked between objects and between the bands of a costly painting (a fill of a
    // star of many thousands of spikes, painted in bands of rows): true stops the
    // render, which then fails as stopped and writes nothing.
    void SetStopCheck(std::function<bool()> stop) { m_Stop = std::move(stop); }
    // When set, offered each fill and stroke of the objects first (as the paint taker
    // of CQV_MivoGfxContext): a preview hands its costly paintings to a worker.
    void SetPaintTaker(std::function<bool(cairo_t*, bool)> taker) { m_PaintTaker = std::move(taker); }
    // Whether the last render was stopped by the stop check.
    bool WasStopped() const { return m_bStopped; }

    // Why the last render or save failed, in words; empty after a success.
    const std::string& GetError() const { return m_sError; }
    CQV_MivoGfxContext& GetContext() { return m_Context; }

    void DrawObject(CQV_MivoObject* pObject, CQV_MivoGfxContext& context, uint64_t flags, bool bShadow);
    void DrawShadow(CQV_MivoGfxContext& context, const std::vector<CQV_MivoObject*>& objects);
    void BlurShadow(CQV_MivoGfxContext& context);

    CQV_MivoData* m_pDocument = nullptr;
    CQV_MivoPage* m_pPage = nullptr;
    CQV_MivoImageExportOptions m_Options;
    CQV_MivoGfxContext m_Context;
    double m_fScaleX = 1.0;
    double m_fScaleY = 1.0;
    double m_fMatHeight = 0.0;  // inches
    double m_fMatWidth = 0.0;
    double m_fTranslateX = 0.0;  // document units
    double m_fTranslateY = 0.0;

private:
    // The rendered pixels with straight colours (red, green, blue, alpha); null on failure.
    std::unique_ptr<CQV_Image> RenderPixels();
    // The page's objects an export draws, laid out by the layout given (which owns
    // what they point into).
    std::vector<CQV_MivoObject*> CollectObjects(CQV_MivoCutJobObjects& layout) const;
    bool WriteFailed(const CQV_Path& path);
    CQV_MivoObjectExporterOptions VectorOptions();
    void ApplyTransform(CQV_MivoGfxContext& context) const;
    bool Fail(const std::string& text);
    bool Stopped();
    // The paint taker of a render: the one set, else the painting in bands of what is
    // costly, the stop check heard between bands.
    bool TakePaint(cairo_t* cr, bool fill);

    std::string m_sError;
    std::function<bool()> m_Stop;
    std::function<bool(cairo_t*, bool)> m_PaintTaker;
    bool m_bStopped = false;
};

// Waits for the finishing of EPS files whose exports were cancelled while cairo
// finished them; each ends by itself within seconds. The program calls it before it quits.
void Mivo_WaitForAbandonedExports();
// How many of those are still running.
size_t Mivo_AbandonedExportsRunning();

// The widths of n box blurs whose sequence approximates a Gaussian of the given sigma.
std::vector<int> QV_GaussBoxSizes(double fSigma, int n = 3);
// One pass along rows (bColumns false) or columns of premultiplied 4-byte pixels:
// each output is the mean of the window [i - r, i + r] clipped to the line, truncated.
void QV_BoxBlurPass(const uint8_t* pSource, uint8_t* pDest, long nWidth, long nHeight, long nStride, int nRadius,
                    bool bColumns);
