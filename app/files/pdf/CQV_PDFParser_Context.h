#pragma once
// Reads the operators of a PDF page's content streams and reports paths,
// painting, colours, state saves and clips through a table of callbacks. It
// knows nothing of the document model; the PDF importer fills the table.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace PoDoFo {
class PdfContentsTokenizer;
class PdfMemDocument;
class PdfObject;
class PdfVariant;
} // namespace PoDoFo

class CQV_Image;
class CQV_PDFParser_Pattern;
class CQV_PDFParser_Gradient;
class CQV_PDFParser_ColorSpace;
class CQV_PDFParser_Context;

// Decoded streams (page contents, forms, pattern cells, image samples) are held
// whole; a few compressed bytes can ask for gigabytes, so decoding stops here.
constexpr size_t kPdfMaxDecodedStream = size_t(256) << 20;

// Loads the file into the document; a file whose cross-reference table or
// startxref is wrong is read again with a table rebuilt from its objects, kept in
// repaired. Throws what PoDoFo throws when neither reads.
void QV_PdfLoadDocument(PoDoFo::PdfMemDocument& document, const std::string& path, std::string& repaired);

// Decodes a stream object's data through its filters into out; false when the
// object has no stream, a filter fails or the data grows past nLimit bytes.
bool QV_PdfDecodeStream(const PoDoFo::PdfObject* pObject, std::vector<char>& out,
                        size_t nLimit = kPdfMaxDecodedStream);

struct CQV_PDFParser_Callbacks {
    void (*pfnPageBox)(void* user, double x0, double y0, double x1, double y1) = nullptr;
    void (*pfnMoveTo)(void* user, double x, double y) = nullptr;
    void (*pfnLineTo)(void* user, double x, double y) = nullptr;
    void (*pfnCurveTo)(void* user, double x1, double y1, double x2, double y2, double x3, double y3) = nullptr;
    void (*pfnRect)(void* user, double x, double y, double w, double h) = nullptr;
    void (*pfnClosePath)(void* user) = nullptr;
    void (*pfnStroke)(void* user) = nullptr;
    void (*pfnClip)(void* user, int evenOdd) = nullptr;
    void (*pfnFill)(void* user, int evenOdd) = nullptr;
    void (*pfnEndPath)(void* user) = nullptr;
    void (*pfnFillStroke)(void* user, int evenOdd) = nullptr;
    void (*pfnLineWidth)(void* user, double width) = nullptr;
    void (*pfnLineCap)(void* user, int cap) = nullptr;
    void (*pfnLineJoin)(void* user, int join) = nullptr;
    // Dash lengths in user space (none: a solid line) and the phase.
    void (*pfnDash)(void* user, const double* lengths, int count, double phase) = nullptr;
    // Constant opacities of a graphics state dictionary ("gs"): 0 clear .. 1 opaque.
    void (*pfnFillAlpha)(void* user, double alpha) = nullptr;
    void (*pfnStrokeAlpha)(void* user, double alpha) = nullptr;
    void (*pfnStrokeRGB)(void* user, double r, double g, double b) = nullptr;
    void (*pfnFillRGB)(void* user, double r, double g, double b) = nullptr;
    void (*pfnConcatMatrix)(void* user, double a, double b, double c, double d, double e, double f) = nullptr;
    // The current transformation matrix as six numbers [a b c d e f], read and set
    // whole (pattern cells are placed in the space of the stream that chose them).
    void (*pfnGetMatrix)(void* user, double* m) = nullptr;
    void (*pfnSetMatrix)(void* user, const double* m) = nullptr;
    void (*pfnSaveState)(void* user) = nullptr;
    void (*pfnRestoreState)(void* user) = nullptr;
    void (*pfnImage)(void* user, const CQV_Image& image) = nullptr;
    void (*pfnFillPattern)(void* user, std::shared_ptr<CQV_PDFParser_Pattern> pattern) = nullptr;
    void (*pfnShading)(void* user, const CQV_PDFParser_Gradient& gradient) = nullptr;
};

// The colour spaces chosen with "cs"/"CS" in one saved state; either may be null.
struct CQV_PDFParser_ColorState {
    std::unique_ptr<CQV_PDFParser_ColorSpace> m_pFill;
    std::unique_ptr<CQV_PDFParser_ColorSpace> m_pStroke;
    CQV_PDFParser_Context* m_pContext = nullptr;
};

class CQV_PDFParser_ColorStateStack {
public:
    // The current entry; a fresh empty one when there is none.
    CQV_PDFParser_ColorState* GetCurrent();
    // Pushes a deep copy of the current entry.
    void Save();
    void Restore();

private:
    std::vector<std::unique_ptr<CQV_PDFParser_ColorState>> m_States;
};

class CQV_PDFParser_Context {
public:
    CQV_PDFParser_Context();
    ~CQV_PDFParser_Context();
    CQV_PDFParser_Context(const CQV_PDFParser_Context&) = delete;
    CQV_PDFParser_Context& operator=(const CQV_PDFParser_Context&) = delete;

    // The file's page count; 0 when the file cannot be read.
    static int64_t CountPages(const std::string& path);
    // Interprets the page with that 0-based index; false when the file or the
    // page cannot be read, or its content is damaged.
    bool ParsePage(const std::string& path, int64_t nPage);
    // Interprets one content stream held in memory; false on damaged content.
    bool ParseBuffer(const char* pData, long nLength);
    // Runs the operator loop; offset (dx, dy) is added to path coordinates.
    bool ParseContent(PoDoFo::PdfContentsTokenizer& tokenizer, double dx, double dy);

    // Adds a resource dictionary on top of the lookup stack; false (nothing
    // added) when it is no dictionary or is already on the stack.
    bool PushResources(PoDoFo::PdfObject* pResources);
    void PopResources();
    // The named entry of a resource category ("XObject", "Shading", ...),
    // searched from the innermost form's resources down to the page's.
    PoDoFo::PdfObject* FindResource(const char* pszCategory, const std::string& name);
    PoDoFo::PdfObject* FindColorSpace(const std::string& name) { return FindResource("ColorSpace", name); }
    PoDoFo::PdfObject* FindPattern(const std::string& name) { return FindResource("Pattern", name); }
    PoDoFo::PdfObject* FindShading(const std::string& name) { return FindResource("Shading", name); }
    PoDoFo::PdfObject* FindXObject(const std::string& name) { return FindResource("XObject", name); }
    // Draws a form XObject in a saved state; a form met again inside itself, or
    // nested too deep, is not drawn.
    void DrawForm(PoDoFo::PdfObject* pForm);
    // Interprets a form's content in a saved state, mapped by its matrix when
    // one is given (six numbers).
    bool ParseForm(const char* pData, long nLength, const double* pMatrix);

    // Paints one pattern cell in a saved state of its own: the matrix (six numbers)
    // becomes the current one, the cell is clipped by pBox (x0 y0 x1 y1 in cell
    // space) and its names are looked up in pResources first. False when the cell
    // is damaged or patterns nest too deep. An uncoloured cell's colour operators
    // are passed over: it paints in the colour its pattern was given.
    bool ParseTile(const char* pData, long nLength, const double* pMatrix, const double* pBox,
                   PoDoFo::PdfObject* pResources, bool bUncoloured = false);
    // The space a pattern chosen now is placed in: the current matrix at the start
    // of the content stream being read (page, form or cell); identity outside one.
    void GetPatternBase(double* m) const;

    // Stops a running parse from any thread; the parse then fails.
    void RequestCancel() { m_bCancel.store(true, std::memory_order_relaxed); }
    // A flag looked at beside the context's own (the progress window's Cancel).
    void SetOutsideCancelFlag(const std::atomic<bool>* pFlag) { m_pOutsideCancel = pFlag; }

    void* m_pUserData = nullptr;
    CQV_PDFParser_Callbacks m_Callbacks;
    double m_PageBox[4] = {0, 0, 0, 0};
    CQV_PDFParser_ColorStateStack m_ColorStates;
    // What the page holds that is not imported: text objects and inline pictures.
    long m_nTextRunsSkipped = 0;
    long m_nPicturesSkipped = 0;
    // Set when ParsePage failed because the file is not there or cannot be read.
    bool m_bCannotOpen = false;

private:
    void DrawXObject(const std::string& name);
    // Applies what the operators read of a graphics state dictionary.
    void SetExtGState(const std::string& name);
    bool RunOperator(const char* pszKeyword, std::vector<PoDoFo::PdfVariant>& operands, double dx, double dy);

    // A file whose cross-reference table is damaged is read from a repaired copy,
    // which the document reads from as long as it lives.
    std::string m_RepairedFile;
    std::unique_ptr<PoDoFo::PdfMemDocument> m_pDocument;
    std::atomic<bool> m_bCancel{false};
    const std::atomic<bool>* m_pOutsideCancel = nullptr;
    std::vector<PoDoFo::PdfObject*> m_Resources;
    // The forms being drawn, innermost last: a form met again is not redrawn.
    std::vector<const PoDoFo::PdfObject*> m_Forms;
    // Captures the current matrix as the pattern base of the stream that begins.
    void PushStreamBase();
    void PopStreamBase();
    std::vector<std::array<double, 6>> m_StreamBases;
    int m_nTileDepth = 0;
    bool m_bUncolouredCell = false;
    long m_nTilesParsed = 0;
    double m_CurrentX = 0.0;
    double m_CurrentY = 0.0;
};
