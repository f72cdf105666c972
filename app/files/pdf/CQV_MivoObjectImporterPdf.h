#pragma once
// Imports one page of a PDF file as a new group: its filled and stroked paths
// become shapes and its clipping paths clip groups. Text is not imported.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/files/common/CQV_MivoObjectImporter.h"

class CQV_Image;
class CQV_MivoObject;
class CQV_PDFParser_Context;
class CQV_PDFParser_Gradient;
class CQV_PDFParser_Pattern;

class CQV_MivoObjectImporterPdf : public CQV_MivoObjectImporter {
public:
    struct GFX_STATE {
        // Row-vector convention: (x, y) -> (x*m0 + y*m3 + m6, x*m1 + y*m4 + m7).
        double m_Matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        uint32_t m_nFillColor = 0xFF000000u;
        uint32_t m_nStrokeColor = 0xFF000000u;
        double m_fLineWidth = 1.0;
        std::shared_ptr<CQV_PDFParser_Pattern> m_pPattern;
        CQV_MivoObject* m_pClipGroup = nullptr;
        CQV_MivoObject* m_pClipFolder = nullptr;
        int32_t m_nFillKind = 1;
        int32_t m_nStrokeKind = 1;
        int32_t m_nLineCap = 0;  // 0 butt, 1 round, 2 square
        int32_t m_nLineJoin = 0; // 0 miter, 1 round, 2 bevel
        std::vector<double> m_vDashes; // in user space; empty: solid
        double m_fDashPhase = 0;       // where each sub-path starts in the pattern
        double m_fFillAlpha = 1.0;
        double m_fStrokeAlpha = 1.0;
    };

    CQV_MivoObjectImporterPdf();
    ~CQV_MivoObjectImporterPdf() override;

    bool CanImportFile(const CQV_Path&) override { return false; }

    // The page with that 0-based index as a group the caller owns; null when the
    // file or the page cannot be read. Flags are not read.
    virtual CQV_MivoObject* ImportPage(const CQV_Path& path, int64_t nPage, uint64_t flags);
    // The number of pages; 0 when the file cannot be read.
    virtual int64_t CountPages(const CQV_Path& path);
    // Imports the content stream held in memory, as the content of one page.
    CQV_MivoObject* ImportContent(const char* pData, long nLength);

    virtual void SetPageBox(double x0, double y0, double x1, double y1);
    virtual void MoveTo(double x, double y);
    virtual void LineTo(double x, double y);
    virtual void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    virtual void AddRect(double x, double y, double w, double h);
    virtual void ClosePath();
    virtual void EndPath();
    virtual GFX_STATE* GetGfxState() { return m_pGfxState; }

    void Stroke();
    void SetLineWidth(double width);
    void SetLineCap(int cap);
    void SetLineJoin(int join);
    void SetDash(const double* pLengths, int nCount, double fPhase);
    void Fill(int evenOdd);
    void FillStroke(int evenOdd);
    void Clip(bool bEvenOdd = true);
    void SetStrokeRGB(double r, double g, double b);
    void SetFillRGB(double r, double g, double b);
    void ConcatMatrix(double a, double b, double c, double d, double e, double f);
    void SaveGfxState();
    void PopGfxState();
    void DrawImage(const CQV_Image& image);
    void SetFillPattern(std::shared_ptr<CQV_PDFParser_Pattern> pattern);
    // The painted shape takes the pattern as its fill: a shading pattern's gradient,
    // or a tiling pattern's cell as its tile once the page is placed.
    void FillWithPattern(CQV_MivoObject* pShape, CQV_PDFParser_Pattern& pattern);
    void ShadingFill(const CQV_PDFParser_Gradient& gradient);
    // A clip group and each enclosing clip group become clip masks (mode 2).
    static void PromoteClipMasks(CQV_MivoObject* pClipGroup);

    // Ends a running import from any thread; the import then returns null.
    void RequestCancel() override;

    std::vector<std::unique_ptr<GFX_STATE>> m_vGfxStates;
    GFX_STATE* m_pGfxState = nullptr;
    CQV_MivoObject* m_pContainer = nullptr;
    CQV_MivoObject* m_pShape = nullptr;
    double m_PageBox[4] = {0, 0, 0, 0};
    // What the last import left out, for the import's report: text objects and
    // inline pictures of the page.
    long m_nTextRunsLeftOut = 0;
    long m_nPicturesLeftOut = 0;

private:
    template <typename Parse>
    CQV_MivoObject* Import(const Parse& parse);
    void BeginShape();
    // Makes the painted shape the last child of the container.
    void AppendToContainer(CQV_MivoObject* pShape);
    // Ends the shape under construction and paints it with the state's fill
    // and/or stroke.
    void PaintShape(bool bFill, bool bStroke, bool bEvenOdd);
    void PlaceNewShape(CQV_MivoObject* pShape);
    void Transform(double x, double y, double* outX, double* outY) const;
    void FinishTree(CQV_MivoObject* pRoot);

    // A shape filled with a tiling pattern and the pattern's cell, painted once in
    // page space; the matrix is the pattern's to the page, the box the cell's corner
    // and its steps.
    struct PENDING_TILE {
        CQV_MivoObject* pShape = nullptr;
        std::unique_ptr<CQV_MivoObject> pCell;
        double matrix[6] = {1, 0, 0, 1, 0, 0};
        double box[4] = {0, 0, 0, 0};
    };
    // Once the page is placed (points to document units: x·scale − left, bottom − y·scale).
    void PlacePendingTiles(CQV_MivoObject* pRoot, double scale, double fLeft, double fBottom);

    std::vector<PENDING_TILE> m_PendingTiles;
    CQV_MivoObject* m_pLastPainted = nullptr;  // the shape the last paint placed
    std::atomic<bool> m_bCancel{false};
    CQV_PDFParser_Context* m_pContext = nullptr;
    // The rule of a clip (W or W*) whose path is still being painted; -1 none.
    int m_nPendingClipRule = -1;
};
