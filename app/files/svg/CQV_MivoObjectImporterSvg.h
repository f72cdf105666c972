#pragma once
// Imports SVG and SVGZ files, or SVG text in memory, as a new object tree:
// a layer folder of groups and shapes with their fills, strokes, gradients,
// dash styles and cut types, and raster images.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/files/common/CQV_MivoObjectImporter.h"
#include "app/files/svg/CQV_SvgParser.h"
#include "toolkit/core/CQV_Point.h"

class CQV_MivoGfxContext;
class CQV_MivoObjectShape;

// The user units per inch that SVG files without a physical size are read at
// (the "svg_dpi" setting: 72, or 90 when the setting is 1). Imports take it
// when they start; an import in progress keeps its own.
void Mivo_SetSvgDpi(double unitsPerInch);
double Mivo_GetSvgDpi();
// Draws an imported tree as pages draw it: clipping groups through their clip outline
// or mask, everything else with its own fill and stroke.
void Mivo_DrawImportedTree(CQV_MivoObject* pObject, CQV_MivoGfxContext& context);
// The extent of a tree's shapes and pictures in document units; false when it has none.
bool Mivo_SvgTreeBounds(CQV_MivoObject* pObject, CQV_Rect<double>& rect);
// The same, with each clipping group no larger than its clip outline (what shows).
bool Mivo_DrawnTreeBounds(CQV_MivoObject* pObject, CQV_Rect<double>& rect);
// Told of every object of the tree as the drawn extent is measured: each before it is
// measured, and a group again once its children are. A caller's own work on each
// object then needs no walk of its own.
class Mivo_TreeBoundsVisitor {
public:
    virtual ~Mivo_TreeBoundsVisitor() = default;
    virtual void Before(CQV_MivoObject* pObject) = 0;
    virtual void AfterChildren(CQV_MivoObject* pObject) = 0;
};
bool Mivo_DrawnTreeBounds(CQV_MivoObject* pObject, CQV_Rect<double>& rect, Mivo_TreeBoundsVisitor& visitor);

struct QV_SVG_IMPORT_STYLE {
    qvsvgparser::QV_SVG_PAINT fill;
    qvsvgparser::QV_SVG_PAINT stroke;
    double fillOpacity = 1.0;
    double strokeOpacity = 1.0;
    svgtk::CQV_SvgLength strokeWidth{1.0, svgtk::QV_SVG_UNIT_PX, svgtk::QV_SVG_OTHER_AXIS};
    std::vector<double> dashes;
    svgtk::CQV_SvgLength dashOffset{0.0, svgtk::QV_SVG_UNIT_PX, svgtk::QV_SVG_OTHER_AXIS};
    int lineCap = 0;  // 0 butt, 1 round, 2 square
    int lineJoin = 0; // 0 miter, 1 round, 2 bevel
    double miterLimit = 4.0;
    int fillRule = 0; // 0 non-zero, 1 even-odd
    qvsvgparser::QV_SVG_COLOR color; // what "currentColor" paints with
    double opacity = 1.0;            // the product of the group and element opacities
    CQV_MivoObject* owner = nullptr;

    QV_SVG_IMPORT_STYLE()
    {
        fill.kind = qvsvgparser::QV_SVG_PAINT_COLOR;
    }
};

class CQV_MivoObjectImporterSvg : public CQV_MivoObjectImporter {
public:
    enum : uint64_t {
        kSvgKeepPosition = 0x8,
        kSvg72Dpi = 0x20,
        kSvg96Dpi = 0x40,
    };

    CQV_MivoObjectImporterSvg();
    ~CQV_MivoObjectImporterSvg() override;

    CQV_MivoObject* ImportFile(const CQV_Path& path, uint64_t flags) override;
    virtual bool CheckFile(const CQV_Path& path);
    virtual CQV_MivoObject* ImportMemory(const char* pText, size_t nLength, uint64_t flags);
    virtual CQV_MivoObject* FinishImport(qvsvgparser::CQV_SvgParser* pParser, uint64_t flags);
    virtual void SetupParser(qvsvgparser::CQV_SvgParser* pParser, uint64_t flags);
    virtual void LengthToUserUnits(const svgtk::CQV_SvgLength* pLength, double* pValue);

    virtual void MoveTo(double x, double y);
    virtual void LineTo(double x, double y);
    virtual void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    virtual void QuadTo(double x1, double y1, double x2, double y2);
    virtual void ArcTo(int largeArc, int sweep, double rx, double ry, double rotation, double x, double y);
    virtual void ClosePath();
    virtual void RenderLine(const svgtk::CQV_SvgLength* x1, const svgtk::CQV_SvgLength* y1,
                            const svgtk::CQV_SvgLength* x2, const svgtk::CQV_SvgLength* y2);
    virtual void RenderEllipse(const svgtk::CQV_SvgLength* cx, const svgtk::CQV_SvgLength* cy,
                               const svgtk::CQV_SvgLength* rx, const svgtk::CQV_SvgLength* ry);
    virtual void RenderRect(const svgtk::CQV_SvgLength* x, const svgtk::CQV_SvgLength* y,
                            const svgtk::CQV_SvgLength* width, const svgtk::CQV_SvgLength* height,
                            const svgtk::CQV_SvgLength* rx, const svgtk::CQV_SvgLength* ry);
    virtual void RenderImage(const uint8_t* pPixels, uint32_t pixelWidth, uint32_t pixelHeight,
                             const svgtk::CQV_SvgLength* x, const svgtk::CQV_SvgLength* y,
                             const svgtk::CQV_SvgLength* width, const svgtk::CQV_SvgLength* height);
    virtual void BeginGroup(const char* pId, const qvsvgparser::QV_SVG_STYLE* pStyle, double opacity);
    virtual void EndGroup(double opacity);
    virtual void BeginElement(const char* pId, const qvsvgparser::QV_SVG_STYLE* pStyle);
    virtual void EndElement();
    virtual void SetFillOpacity(double opacity);
    virtual void SetFillPaint(const qvsvgparser::QV_SVG_PAINT* pPaint);
    void SetFillRule(int rule);
    void SetColor(const qvsvgparser::QV_SVG_COLOR* pColor);
    // Text is not imported; it is counted for the import's report.
    void RenderText(const svgtk::CQV_SvgLength* x, const svgtk::CQV_SvgLength* y, const char* pText);
    virtual void SetStrokeOpacity(double opacity);
    virtual void SetStrokePaint(const qvsvgparser::QV_SVG_PAINT* pPaint);
    virtual void SetStrokeWidth(const svgtk::CQV_SvgLength* pWidth);
    virtual void SetStrokeDashArray(const double* pLengths, int count);
    virtual void SetStrokeDashOffset(const svgtk::CQV_SvgLength* offset);
    void SetStrokeLineCap(int cap);
    void SetStrokeLineJoin(int join);
    void SetStrokeMiterLimit(double limit);
    virtual void Transform(double a, double b, double c, double d, double e, double f);
    virtual void ApplyViewBox(const svgtk::CQV_SvgLength* x, const svgtk::CQV_SvgLength* y,
                              const svgtk::CQV_SvgLength* width, const svgtk::CQV_SvgLength* height,
                              const qvsvgparser::QV_SVG_VIEW_BOX* pViewBox);
    virtual void SetViewportDimension(const svgtk::CQV_SvgLength* width, const svgtk::CQV_SvgLength* height);
    // The position and size of an element's viewport, kept for the caller; nothing is scaled by it.
    virtual void SetViewport(const svgtk::CQV_SvgLength* x, const svgtk::CQV_SvgLength* y,
                             const svgtk::CQV_SvgLength* width, const svgtk::CQV_SvgLength* height);
    // A clipped or masked element becomes a clipping group: the element, then its clip
    // outline (one shape) or mask content as the group's last child.
    virtual void BeginClip(int kind);
    virtual void BeginClipContent(int kind, bool boundingBox);
    virtual void EndClipContent(int kind);
    virtual void EndClip(int kind);

    // The user units per inch this importer reads at (a copy of the setting).
    double m_UnitsPerInch = 72.0;
    CQV_MivoObject* m_Root = nullptr;
    CQV_MivoObject* m_CurrentGroup = nullptr;
    CQV_MivoObjectShape* m_CurrentShape = nullptr;
    CQV_MivoObject* m_RegMarkShape = nullptr;
    bool m_UnwrapSingleChild = true;
    bool m_HasViewBox = false;
    double m_DpiX = 72.0;
    double m_DpiY = 72.0;
    int m_Depth = 0;
    // The links of pictures the last import left out (not read: outside the SVG's
    // folder, absolute, not a picture, missing or damaged), for the import's report.
    std::vector<std::string> m_PicturesLeftOut;
    // The text elements the last import left out (text is not imported).
    long m_nTextsLeftOut = 0;
    // The XML status of the last import from memory: 0 when the text read to its end
    // (a cut-off or damaged text still gives what was read before the fault).
    int m_nParseStatus = 0;

private:
    void DropOpenClipGroups();
    void PushMatrix(const double* m);
    void PopMatrix();
    void MapPoint(double x, double y, double* px, double* py) const;
    void ApplyStyleToShape();
    // Gives the shape its gradient fill once its extent is known.
    void ApplyGradientToShape(CQV_MivoObjectShape* pShape, const qvsvgparser::QV_SVG_GRADIENT& gradient);
    bool m_StyleApplied = false;
    bool m_NonZeroFill = false; // the current shape is filled by the non-zero rule
    const qvsvgparser::QV_SVG_GRADIENT* m_pPendingGradient = nullptr;
    // Fills the shape with tiles of the pattern's content, clipped by the shape;
    // answers the clipping group that takes the shape's place, or null, and for a
    // stroked shape the stroke-only outline that goes after the group.
    CQV_MivoObject* MakePatternGroup(CQV_MivoObjectShape* pShape, const qvsvgparser::QV_SVG_ELEMENT& pattern,
                                     CQV_MivoObjectShape** ppOutline);
    const qvsvgparser::QV_SVG_ELEMENT* m_pPendingPattern = nullptr;
    // The pattern's tile in its own space (x, y, width, height) for the shape; false when
    // it has none.
    bool PatternTile(CQV_MivoObjectShape* pShape, const qvsvgparser::QV_SVG_ELEMENT& pattern, double tile[4]);
    // The shape's extent in the current user space; false when the mapping cannot be undone.
    bool PatternUserBox(CQV_MivoObjectShape* pShape, double& x0, double& y0, double& x1, double& y1) const;
    // Gives the shape a pattern fill: one tile of the pattern's content drawn as a
    // picture, repeated under the shape as the pattern places it. False when the tile
    // cannot be drawn or stored.
    bool FillWithPattern(CQV_MivoObjectShape* pShape, const qvsvgparser::QV_SVG_ELEMENT& pattern);
    qvsvgparser::CQV_SvgParser* m_pParser = nullptr;
    int m_PatternDepth = 0;

    std::vector<CQV_MivoObject*> m_GroupStack;
    std::vector<CQV_MivoObjectShape*> m_ShapeStack;
    std::vector<CQV_MivoObject*> m_ShapeParents; // the group each open shape joins
    std::vector<QV_SVG_IMPORT_STYLE> m_StyleStack;
    std::vector<std::array<double, 6>> m_MatrixStack;
    double m_Combined[6] = {1, 0, 0, 1, 0, 0};
    double m_ViewBoxWidth = 0, m_ViewBoxHeight = 0;
    double m_ViewportWidth = 0, m_ViewportHeight = 0;
    double m_ViewportX = 0, m_ViewportY = 0;
    struct ClipState {
        CQV_MivoObject* group = nullptr;
        CQV_MivoObject* parent = nullptr; // where the finished group goes
        size_t drawn = 0;                 // children of the group before its content
        bool boundingBox = false;
    };
    std::vector<ClipState> m_ClipStack;
    // The viewports of inner svg elements and of symbols drawn through use: the
    // group and the viewport's corners in document units. What the group draws
    // beyond its viewport is clipped when the group ends.
    struct ViewportClip {
        CQV_MivoObject* group = nullptr;
        std::array<double, 8> corners{};
    };
    std::vector<ViewportClip> m_ViewportClips;
    void ClipToViewport(CQV_MivoObject* pGroup, const std::array<double, 8>& corners);
    double m_LastX = 0, m_LastY = 0; // current point in user units, for arcs
    double m_StartX = 0, m_StartY = 0;
    bool m_HasPoint = false;
};
