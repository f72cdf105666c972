#pragma once
// The SVG parser: reads an SVG or SVGZ document into a tree of parsed elements
// and walks the tree, reporting groups, shapes, style properties, transforms
// and images to its client's callback table. It knows nothing of documents.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/files/svg/CQV_SvgFilterRegion.h"
#include "app/files/svg/CQV_SvgLength.h"
#include "app/files/svg/CQV_SvgStyleSheets.h"
#include "app/files/svg/QV_SvgValues.h"

namespace qvsvgparser {

using svgtk::CQV_SvgLength;

enum {
    QV_SVG_KIND_SVG = 0,
    QV_SVG_KIND_G = 1,
    QV_SVG_KIND_DEFS = 2,
    QV_SVG_KIND_USE = 3,
    QV_SVG_KIND_SYMBOL = 4,
    QV_SVG_KIND_PATH = 5,
    QV_SVG_KIND_CIRCLE = 6,
    QV_SVG_KIND_ELLIPSE = 7,
    QV_SVG_KIND_LINE = 8,
    QV_SVG_KIND_RECT = 9,
    QV_SVG_KIND_TEXT = 10,
    QV_SVG_KIND_GRADIENT = 11,
    QV_SVG_KIND_PATTERN = 13,
    QV_SVG_KIND_IMAGE = 14,
    QV_SVG_KIND_CLIP_PATH = 15,
    QV_SVG_KIND_MASK = 16,
    QV_SVG_KIND_MARKER = 17,
    QV_SVG_KIND_STYLE = 18,
    QV_SVG_KIND_FILTER = 19,
};

// What a clip group's last part is: an outline that clips, or a picture that masks.
enum { QV_SVG_CLIP_PATH = 1, QV_SVG_CLIP_MASK = 2 };

// Flag bits of QV_SVG_STYLE.
enum : int {
    QV_SVG_STYLE_COLOR = 1,
    QV_SVG_STYLE_DISPLAY = 8,
    QV_SVG_STYLE_FILL_OPACITY = 9,
    QV_SVG_STYLE_FILL = 10,
    QV_SVG_STYLE_FILL_RULE = 11,
    QV_SVG_STYLE_FONT_FAMILY = 12,
    QV_SVG_STYLE_FONT_SIZE = 13,
    QV_SVG_STYLE_FONT_STYLE = 16,
    QV_SVG_STYLE_FONT_WEIGHT = 18,
    QV_SVG_STYLE_OPACITY = 27,
    QV_SVG_STYLE_DASH_ARRAY = 30,
    QV_SVG_STYLE_DASH_OFFSET = 31,
    QV_SVG_STYLE_LINE_CAP = 32,
    QV_SVG_STYLE_LINE_JOIN = 33,
    QV_SVG_STYLE_MITER_LIMIT = 34,
    QV_SVG_STYLE_STROKE_OPACITY = 35,
    QV_SVG_STYLE_STROKE = 36,
    QV_SVG_STYLE_STROKE_WIDTH = 37,
    QV_SVG_STYLE_TEXT_ANCHOR = 38,
    QV_SVG_STYLE_VISIBLE = 40,
};

// A dash pattern holds at most this many lengths.
constexpr size_t kSvgMaxDashLengths = 32;

struct QV_SVG_STYLE {
    QV_SVG_DOCUMENT* document = nullptr;
    uint64_t flags = 0;
    double fillOpacity = 1.0;
    QV_SVG_PAINT fill;
    int fillRule = 0;
    std::string fontFamily;
    CQV_SvgLength fontSize{10.0, svgtk::QV_SVG_UNIT_PX, svgtk::QV_SVG_OTHER_AXIS};
    int fontStyle = 0;
    int fontWeight = 400;
    double opacity = 1.0;
    std::vector<double> dashes;
    CQV_SvgLength dashOffset{0.0, svgtk::QV_SVG_UNIT_PX, svgtk::QV_SVG_OTHER_AXIS};
    int lineCap = 0;
    int lineJoin = 0;
    double miterLimit = 4.0;
    double strokeOpacity = 1.0;
    QV_SVG_PAINT stroke;
    CQV_SvgLength strokeWidth{1.0, svgtk::QV_SVG_UNIT_PX, svgtk::QV_SVG_OTHER_AXIS};
    QV_SVG_COLOR color;
    int textAnchor = 0;
    // Ids of the clip path and mask the element refers to; empty: none. Not inherited.
    std::string clipPath;
    std::string mask;

    bool Has(int bit) const { return (flags >> bit) & 1u; }
    void Set(int bit, bool on = true)
    {
        if (on)
            flags |= uint64_t(1) << bit;
        else
            flags &= ~(uint64_t(1) << bit);
    }
};

struct QV_SVG_IMAGE {
    std::string href;
    std::vector<uint8_t> pixels; // 4 bytes a pixel, the toolkit's 32-bit layout
    uint32_t pixelWidth = 0, pixelHeight = 0;
    CQV_SvgLength x, y, width, height;
    // How the picture fits its rectangle: centred and whole unless told otherwise.
    QV_SVG_VIEW_BOX aspect{0, 0, 0, 0, 6 | 0x10};
};

struct QV_SVG_ELEMENT {
    int kind = QV_SVG_KIND_G;
    QV_SVG_ELEMENT* parent = nullptr;
    // For a copy made by "use": the element it copies, where the style sheets match it.
    const QV_SVG_ELEMENT* original = nullptr;
    QV_SVG_DOCUMENT* document = nullptr;
    QV_SVG_TRANSFORM transform;
    QV_SVG_STYLE style;
    std::unique_ptr<std::string> id;
    std::unique_ptr<std::string> cls;
    // What style sheet selectors match: the element's name, its short attributes
    // and its style attribute (which overrides the sheets).
    std::string tag;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string styleText;

    // Containers (svg, g, defs, symbol, use).
    std::vector<std::unique_ptr<QV_SVG_ELEMENT>> children;
    CQV_SvgLength width{100, svgtk::QV_SVG_UNIT_PERCENT, svgtk::QV_SVG_HORIZONTAL};
    CQV_SvgLength height{100, svgtk::QV_SVG_UNIT_PERCENT, svgtk::QV_SVG_VERTICAL};
    CQV_SvgLength x{0, svgtk::QV_SVG_UNIT_PX, svgtk::QV_SVG_HORIZONTAL};
    CQV_SvgLength y{0, svgtk::QV_SVG_UNIT_PX, svgtk::QV_SVG_VERTICAL};
    QV_SVG_VIEW_BOX viewBox;

    // Shapes: circle and ellipse (cx, cy, rx, ry), line (x1, y1, x2, y2) and
    // rect (x, y, width, height, rx, ry) keep their lengths here, in that order.
    CQV_SvgLength lengths[6];
    QV_SVG_PATH path;
    std::string text;

    QV_SVG_GRADIENT gradient;
    QV_SVG_PATTERN pattern;
    std::unique_ptr<QV_SVG_ELEMENT> patternContent;
    QV_SVG_IMAGE image;
    // clipPath and mask: the units of their content.
    int clipUnits = QV_SVG_USER_SPACE;
    // filter: its region.
    std::unique_ptr<svgtk::CQV_SvgFilterRegion> filterRegion;
};

class CQV_SvgParser;

// One row of the start-element table.
struct QV_SVG_ELEMENT_ENTRY;

struct QV_SVG_STATE {
    const QV_SVG_ELEMENT_ENTRY* entry = nullptr;
    QV_SVG_ELEMENT* container = nullptr;
    QV_SVG_ELEMENT* textElement = nullptr;
};

struct QV_SVG_DOCUMENT {
    QV_SVG_DOCUMENT();
    ~QV_SVG_DOCUMENT();
    QV_SVG_DOCUMENT(const QV_SVG_DOCUMENT&) = delete;
    QV_SVG_DOCUMENT& operator=(const QV_SVG_DOCUMENT&) = delete;

    std::unique_ptr<QV_SVG_ELEMENT> root;
    std::unordered_map<std::string, QV_SVG_ELEMENT*> ids;

    // Reading state.
    void* expat = nullptr; // the XML parser while a parse is under way
    CQV_SvgParser* parser = nullptr;
    std::unique_ptr<CQV_SvgCdataStyleSheet> cdataSheet;
    CQV_SvgClassStyleSheet classSheet;
    CQV_SvgCssRules cssRules;
    unsigned skipDepth = 0;
    std::vector<QV_SVG_STATE> states;
    int status = 0;
    int textMode = 0; // 0 normal, 1 CDATA of a style element, 2 CSS style element
    std::string lastName;

    // The document of a whole file keeps its source, so that references to elements
    // defined later can be looked up in a look-ahead document parsed from it once.
    std::unique_ptr<QV_SVG_DOCUMENT> lookAhead;
    bool keepsSource = false;
    bool lookAheadParsed = false;
    // How often the look-ahead document was parsed (once at most).
    int lookAheadParses = 0;
    FILE* file = nullptr;
    const char* memory = nullptr;
    size_t memoryLength = 0;

    // Budgets against hostile files: elements made by cloning for "use", and
    // element nesting (rendering and cloning recurse over it).
    size_t clonedElements = 0;
    unsigned depth = 0;
    // Clip paths and masks being drawn: references inside them are not followed,
    // so that no clip path can draw itself again.
    unsigned clipDepth = 0;
    // What the reader met, to tell why a file gave nothing: the first element's name,
    // the elements left out for their depth, and whether anything but blanks came.
    std::string firstElement;
    size_t tooDeep = 0;
    bool sawContent = false;
};

// Elements that "use" may still copy in one parse.
constexpr size_t kSvgCloneBudget = 100000;
// Elements nested deeper are skipped with their content.
constexpr unsigned kSvgMaxDepth = 200;

// The client's callbacks, each receiving the user data first; an empty entry is not called.
struct QV_SVG_RENDER_ENGINE {
    int (*begin_group)(void*, const char* id, const QV_SVG_STYLE*, double opacity) = nullptr;
    int (*end_group)(void*, double opacity) = nullptr;
    int (*begin_element)(void*, const char* id, const QV_SVG_STYLE*) = nullptr;
    int (*end_element)(void*) = nullptr;
    int (*move_to)(void*, double x, double y) = nullptr;
    int (*line_to)(void*, double x, double y) = nullptr;
    int (*curve_to)(void*, double x1, double y1, double x2, double y2, double x3, double y3) = nullptr;
    int (*quadratic_curve_to)(void*, double x1, double y1, double x2, double y2) = nullptr;
    int (*arc_to)(void*, int largeArc, int sweep, double rx, double ry, double rotation, double x, double y) = nullptr;
    int (*close_path)(void*) = nullptr;
    int (*set_color)(void*, const QV_SVG_COLOR*) = nullptr;
    int (*set_fill_opacity)(void*, double) = nullptr;
    int (*set_fill_paint)(void*, const QV_SVG_PAINT*) = nullptr;
    int (*set_fill_rule)(void*, int) = nullptr;
    int (*set_font_family)(void*, const char*) = nullptr;
    int (*set_font_size)(void*, const CQV_SvgLength*) = nullptr;
    int (*set_font_style)(void*, int) = nullptr;
    int (*set_font_weight)(void*, int) = nullptr;
    int (*set_opacity)(void*, double) = nullptr;
    int (*set_stroke_dash_array)(void*, const double* lengths, int count) = nullptr;
    int (*set_stroke_dash_offset)(void*, const CQV_SvgLength*) = nullptr;
    int (*set_stroke_line_cap)(void*, int) = nullptr;
    int (*set_stroke_line_join)(void*, int) = nullptr;
    int (*set_stroke_miter_limit)(void*, double) = nullptr;
    int (*set_stroke_opacity)(void*, double) = nullptr;
    int (*set_stroke_paint)(void*, const QV_SVG_PAINT*) = nullptr;
    int (*set_stroke_width)(void*, const CQV_SvgLength*) = nullptr;
    int (*set_visibility)(void*, bool) = nullptr;
    int (*set_text_anchor)(void*, int) = nullptr;
    int (*transform)(void*, double a, double b, double c, double d, double e, double f) = nullptr;
    int (*apply_view_box)(void*, const CQV_SvgLength* x, const CQV_SvgLength* y, const CQV_SvgLength* width,
                          const CQV_SvgLength* height, const QV_SVG_VIEW_BOX*) = nullptr;
    int (*set_viewport_dimension)(void*, const CQV_SvgLength* width, const CQV_SvgLength* height) = nullptr;
    int (*render_line)(void*, const CQV_SvgLength*, const CQV_SvgLength*, const CQV_SvgLength*,
                       const CQV_SvgLength*) = nullptr;
    int (*render_path)(void*) = nullptr;
    int (*render_ellipse)(void*, const CQV_SvgLength* cx, const CQV_SvgLength* cy, const CQV_SvgLength* rx,
                          const CQV_SvgLength* ry) = nullptr;
    int (*render_rect)(void*, const CQV_SvgLength* x, const CQV_SvgLength* y, const CQV_SvgLength* width,
                       const CQV_SvgLength* height, const CQV_SvgLength* rx, const CQV_SvgLength* ry) = nullptr;
    int (*render_text)(void*, const CQV_SvgLength* x, const CQV_SvgLength* y, const char* text) = nullptr;
    int (*render_image)(void*, const uint8_t* pixels, uint32_t pixelWidth, uint32_t pixelHeight,
                        const CQV_SvgLength* x, const CQV_SvgLength* y, const CQV_SvgLength* width,
                        const CQV_SvgLength* height) = nullptr;
    // An element clipped or masked (kind QV_SVG_CLIP_PATH or QV_SVG_CLIP_MASK) is reported
    // between begin_clip and end_clip; then, between begin_clip_content and end_clip_content,
    // the content of its clip path or mask, in the element's user space or, when
    // boundingBox is set, in units of the element's extent.
    int (*begin_clip)(void*, int kind) = nullptr;
    int (*begin_clip_content)(void*, int kind, bool boundingBox) = nullptr;
    int (*end_clip_content)(void*, int kind) = nullptr;
    int (*end_clip)(void*, int kind) = nullptr;
};

class CQV_SvgParser {
public:
    CQV_SvgParser() = default;
    CQV_SvgParser(const CQV_SvgParser&) = delete;
    CQV_SvgParser& operator=(const CQV_SvgParser&) = delete;
    virtual ~CQV_SvgParser();

    // Parses the open file (plain or gzip-compressed), closes it and renders.
    bool ParseFile(FILE* pFile);
    bool ParseMemory(const char* pText, size_t nLength);
    // Parses only, to tell whether the file reads.
    bool CheckFile(FILE* pFile);
    int Render();
    // Looked at for every element read and drawn and every block read; once it
    // answers true the parse stops and nothing more is drawn.
    std::function<bool()> m_IsCancelled;
    bool IsCancelled();
    bool GetViewBox(QV_SVG_VIEW_BOX* pViewBox) const;
    void GetSize(CQV_SvgLength* pWidth, CQV_SvgLength* pHeight) const;
    QV_SVG_DOCUMENT* GetDocument() const { return m_pDocument.get(); }

    void* m_pUserData = nullptr;
    QV_SVG_RENDER_ENGINE m_Engine;
    // The folder that file references of image elements are resolved against;
    // empty: linked images are not read.
    std::string m_BaseFolder;
    // The status of the last parse (0 when it read to the end).
    int m_LastStatus = 0;
    // The links of pictures that were not read (outside the folder, not a picture,
    // missing or damaged), each once, in the order met.
    std::vector<std::string> m_LeftOutPictures;
    // Of the last parse: stopped by m_IsCancelled; the first element's name (empty:
    // none, as in an empty file); elements nested past kSvgMaxDepth; whether the
    // text held anything but blanks.
    bool m_bCancelled = false;
    std::string m_FirstElement;
    size_t m_nTooDeep = 0;
    bool m_bSawContent = false;

private:
    void KeepParseFacts();
    std::unique_ptr<QV_SVG_DOCUMENT> m_pDocument;
};

int QV_SvgCreate(std::unique_ptr<QV_SVG_DOCUMENT>* pOut);
// Releases the document and its look-ahead document.
void QV_SvgDestroy(std::unique_ptr<QV_SVG_DOCUMENT>* pDocument);
// A document as created: no root group, an empty id table, a fresh parse state.
void QV_SvgInit(QV_SVG_DOCUMENT* pDocument);
// Lets go of the root group, the id table, the look-ahead document and the parse state.
void QV_SvgDeinit(QV_SVG_DOCUMENT* pDocument);
// The parse state of the document: set up for a parse by the parser given (which may be
// null), and released (the XML parser, the open elements and the style text); 0.
void QV_SvgParserInit(QV_SVG_DOCUMENT* pDocument, CQV_SvgParser* pParser);
int QV_SvgParserDeinit(QV_SVG_DOCUMENT* pDocument);
// Makes the look-ahead document when there is none; answers the status.
int QV_SvgCreateLookAhead(QV_SVG_DOCUMENT* pDocument);
// The root group's width and height; two zero lengths without a root group.
void QV_SvgGetSize(const QV_SVG_DOCUMENT* pDocument, CQV_SvgLength* pWidth, CQV_SvgLength* pHeight);
// The root group's view box; false without a root group.
bool QV_SvgGetViewBox(const QV_SVG_DOCUMENT* pDocument, QV_SVG_VIEW_BOX* pViewBox);
// The streaming parse: begin (5 when one is under way, 1 when the XML parser cannot be
// made), any number of chunks (the stored status once it is not 0; 6 after a syntax
// error; 5 without a parse), then the end, which answers the parse's status.
int QV_SvgParseBegin(QV_SVG_DOCUMENT* pDocument);
// The XML parser under the streaming parse: made with the element, text and CDATA
// handlers, fed block by block, finished and freed (answering the parse's status).
// Chunks are never the last piece; the end step gives expat its final empty piece.
int QV_SvgParserBegin(QV_SVG_DOCUMENT* pDocument);
int QV_SvgParserChunk(QV_SVG_DOCUMENT* pDocument, const char* pBytes, size_t nCount);
int QV_SvgParserEnd(QV_SVG_DOCUMENT* pDocument);
int QV_SvgParseChunk(QV_SVG_DOCUMENT* pDocument, const char* pBytes, size_t nCount);
int QV_SvgParseEnd(QV_SVG_DOCUMENT* pDocument);
// Reads the open file, plain or gzip-compressed, in 8 KB blocks; answers the status.
int QV_SvgReadFile(CQV_SvgParser* pParser, QV_SVG_DOCUMENT* pDocument, FILE* pFile);
// Opens and reads the file, the parser's base folder becoming its folder: 3 when it
// does not exist, 1 when memory ran out, 2 when it cannot be opened otherwise.
int QV_SvgReadPath(CQV_SvgParser* pParser, QV_SVG_DOCUMENT* pDocument, const char* pPath);
int QV_SvgReadBuffer(CQV_SvgParser* pParser, QV_SVG_DOCUMENT* pDocument, const char* pText, size_t nLength);
int QV_SvgParseLookAhead(QV_SVG_DOCUMENT* pDocument);
void QV_SvgStoreElementById(QV_SVG_DOCUMENT* pDocument, QV_SVG_ELEMENT* pElement);
QV_SVG_ELEMENT* QV_SvgFetchElementById(QV_SVG_DOCUMENT* pDocument, const char* pId);
int QV_SvgElementCreate(QV_SVG_ELEMENT** ppOut, int kind, QV_SVG_ELEMENT* pParent, QV_SVG_DOCUMENT* pDocument);
std::unique_ptr<QV_SVG_ELEMENT> QV_SvgElementClone(const QV_SVG_ELEMENT& element, QV_SVG_ELEMENT* pParent);
int QV_SvgElementApplyAttributes(QV_SVG_ELEMENT* pElement, const char** ppAttributes);
int QV_SvgElementRender(const QV_SVG_ELEMENT* pElement, CQV_SvgParser* pParser);
// What a pattern draws in each tile: its own content, or that of the pattern it links to.
const QV_SVG_ELEMENT* QV_SvgPatternContent(const QV_SVG_ELEMENT& pattern);

int QV_SvgGetAttributeRaw(const char** ppAttributes, const char* pName, const char** ppOut, const char* pDefault);
int QV_SvgGetAttribute(const char** ppAttributes, const char* pName, CQV_SvgLength* pOut, const char* pDefault);
// A link: "xlink:href", or SVG 2's plain "href" when there is no xlink form.
int QV_SvgGetHref(const char** ppAttributes, const char** ppOut, const char* pDefault);
int QV_SvgGetAttributeDouble(const char** ppAttributes, const char* pName, double* pOut, double fDefault);

// Style properties.
void QV_SvgStyleInit(QV_SVG_STYLE* pStyle, QV_SVG_DOCUMENT* pDocument);
void QV_SvgStyleInitDefaults(QV_SVG_STYLE* pStyle, QV_SVG_DOCUMENT* pDocument);
int QV_SvgParseStyleAttribute(QV_SVG_STYLE* pStyle, const char* pText);
int QV_SvgApplyStyleAttributes(QV_SVG_STYLE* pStyle, const char** ppAttributes);
int QV_SvgStyleRender(const QV_SVG_STYLE* pStyle, CQV_SvgParser* pParser);
int QV_SvgStyleCheckDisplay(const QV_SVG_STYLE* pStyle);
int QV_SvgStyleCheckVisibility(const QV_SVG_STYLE* pStyle);

// Images.
int QV_SvgImageApplyAttributes(QV_SVG_IMAGE* pImage, const char** ppAttributes);
// Links are read only inside baseFolder, and only when they name a picture.
int QV_SvgImageLoad(QV_SVG_IMAGE* pImage, const std::string& baseFolder);
int QV_SvgDecodePngMemory(const uint8_t* pBytes, size_t nLength, std::vector<uint8_t>& pixels, uint32_t& width,
                          uint32_t& height);
int QV_SvgDecodeJpegMemory(const uint8_t* pBytes, size_t nLength, std::vector<uint8_t>& pixels, uint32_t& width,
                           uint32_t& height);
int QV_SvgDecodeJpegFile(const char* pPath, std::vector<uint8_t>& pixels, uint32_t& width, uint32_t& height);
int QV_SvgDecodeGifMemory(const uint8_t* pBytes, size_t nLength, std::vector<uint8_t>& pixels, uint32_t& width,
                          uint32_t& height);

} // namespace qvsvgparser
