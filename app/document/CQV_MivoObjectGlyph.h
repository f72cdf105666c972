#pragma once
// One typed character of a text object: its outline from a font, its metrics in
// inches and the per-character attributes the text layout drives.

#include <cstdint>
#include <memory>

#include "app/document/CQV_MivoFontRef.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectShape.h"

class CQV_MivoFontList;

// The parameters of a new glyph.
struct QV_TEXT_LAYOUT {
    uint16_t character = 0;
    CQV_MivoFontRef* font = nullptr;
    double fontSize = 1.0;
    int glyphType = 0;
    double fontWidth = 1.0;
    double tracking = 1.0;
    double verticalOffset = 0.0;
    double rotate = 0.0;
    double skew = 0.0;
    int independentSkew = 0;
    int fixScaleMode = 0;
    CQV_MivoLibraryContext* context = nullptr;
};

// The character cell drawn behind a selected glyph; its four corners are its nodes
// (top-left, top-right, bottom-right, bottom-left).
class CQV_MivoObjectHiliteBox : public CQV_MivoObjectShape {
public:
    // Nodes of the own path list, not owned separately.
    CQV_MivoPoint* m_pTopLeft = nullptr;
    CQV_MivoPoint* m_pTopRight = nullptr;
    CQV_MivoPoint* m_pBottomLeft = nullptr;
    CQV_MivoPoint* m_pBottomRight = nullptr;

    CQV_MivoObjectHiliteBox();
    explicit CQV_MivoObjectHiliteBox(uint64_t uniqueId);
    CQV_MivoObject* NewInstance() const override { return new CQV_MivoObjectHiliteBox(); }
    CQV_MivoObject* Clone(int flags, int attrFlags) override;
    // Glyph outlines come in 1/1024 em.
    void ResetUnitScale() override { m_UnitScale = 96.0 / 1024.0; }
    // The output pre-matrix also carries the box's layout transform.
    void AdjustPreMatrix(const double* in, double* out) const override;
    void ClearGeometry() override;
    void ClearAll() override;
    void SetRect(double left, double top, double right, double bottom);
    void GetCorner(int index, double* x, double* y) const;
    bool Contains(double x, double y) const;
    // The closed rectangle (0, 0) to (width, height), its corners remembered.
    bool BuildBox(double width, double height);
    // After the geometry was replaced: the corners become the first four nodes of the
    // last visible sub-path of more than three nodes.
    void RebindCorners();
    // Current positions of the corners of each edge; zeros without corners.
    void GetLeftEdge(double* x1, double* y1, double* x2, double* y2) const;
    void GetRightEdge(double* x1, double* y1, double* x2, double* y2) const;
    void GetTopEdge(double* x1, double* y1, double* x2, double* y2) const;
    void GetBottomEdge(double* x1, double* y1, double* x2, double* y2) const;
};

struct CQV_MivoGlyphFingerprint {
    CQV_Point<double> moves;
    CQV_Point<double> lines;
    CQV_Point<double> curves;
    int64_t count = 0;
};

class CQV_MivoObjectGlyph : public CQV_MivoObject {
public:
    enum { kTypeHorizontal = 0, kTypeVertical = 1, kTypePath = 2, kTypeArch = 3 };

    double m_Ascent = 0, m_Descent = 0, m_Leading = 0;
    double m_LeftBearing = 0, m_RightBearing = 0, m_AdvanceWidth = 0;
    CQV_Rect<double> m_BuildBounds;
    double m_FontSize = 0;
    double m_Tracking = 1.0;
    double m_VerticalOffset = 0;
    double m_Rotate = 0, m_Skew = 0;
    double m_FontWidth = 1.0;
    uint16_t m_Character = 0;
    int64_t m_Line = 1;
    int m_UnitsPerEm = 0;
    double m_FontScale = 0, m_EmTop = 0;
    int m_GlyphType = 0;
    int m_FixScaleMode = 0, m_PreviousFixScaleMode = 0;
    CQV_MivoGlyphFingerprint m_Fingerprint;
    double m_Em = 96.0;
    double m_EmBox[4] = {0, 0, 0, 0};  // xmin, xmax, ymin, ymax
    CQV_MivoSpareMatrix m_GlyphTransform;
    bool m_SingleStroke = false;
    double m_JustX = 0, m_JustY = 0;
    double m_ExtraOffsetX = 0, m_ExtraOffsetY = 0;
    double m_FixScaleX = 1.0, m_FixScaleY = 1.0;
    double m_FixOffsetX = 0, m_FixOffsetY = 0;
    double m_PendingFontSize = 1.0;
    bool m_IndependentSkew = false;
    double m_PathAngle = 0;
    double m_DesignWidth = 0;
    // Rotation and path-rotation matrices, and the matrix last applied from outside
    // (the text's transform), which every local change re-applies. Most glyphs leave
    // them, and the glyph transform, at the identity: they take no room until they differ.
    CQV_MivoSpareMatrix m_RotateMatrix;
    CQV_MivoSpareMatrix m_PathRotateMatrix;
    CQV_MivoSpareMatrix m_OuterMatrix;

    CQV_MivoObjectGlyph();
    ~CQV_MivoObjectGlyph() override;

    // The glyph's font. The glyphs built one after another from the same font share one
    // record; EditFont gives the glyph a copy of its own before it changes.
    const CQV_MivoFontRef& Font() const;
    CQV_MivoFontRef& EditFont();

    // The character cell drawn behind the glyph when selected. Laying out a text never
    // needs it, so it is made on first use from the cell recorded by the last build and
    // the matrix last applied.
    CQV_MivoObjectHiliteBox* HiliteBox() const;
    bool HasHiliteBox() const { return m_pHiliteBox != nullptr; }

    bool BuildOutline(const QV_TEXT_LAYOUT& params);
    bool SetFont(CQV_MivoFontRef* font, CQV_MivoLibraryContext* context);
    bool LoadOutlineFreeType(uint16_t character, CQV_MivoLibraryContext* context);
    bool LoadOutlineCoreText(uint16_t character);

    void SetFontSize(bool force, int flags, double size);
    void SetFixScaleMode(int mode, bool resetSize);
    void SetTracking(double factor);
    void SetVerticalOffset(bool apply, double offset);
    void SetFontWidth(bool apply, double factor);
    void SetRotate(double angle);
    void SetSkew(double angle);
    void SetIndependentSkew(bool flag);
    void SetJustify(double x, double y);
    void SetExtraOffset(double x, double y);
    // SetJustify then SetExtraOffset in one step: the outline is mapped once, and not at
    // all when nothing changes.
    void SetJustifyAndOffset(double x, double y, double offsetX, double offsetY);
    void SetLine(int64_t n) { m_Line = n; }

    bool IsNewline() const { return m_Character == 10; }
    double GetLineHeight() const { return m_Ascent + m_Descent + m_Leading; }
    void GetCellExtents(double* x1, double* y1, double* x2, double* y2, bool leading) const;
    int HitSide(double x, double y) const;
    bool IsSameOutline(const CQV_MivoObjectGlyph* other) const;
    double GetShadowSizeUnits() const;
    void SetPathAngle(double angle);
    void SetPathRotation(double a, double b);
    void ResetPathTransform();
    CQV_MivoObjectShape* ToShape(bool keepTransforms) const;
    void DrawHiliteBox(CQV_MivoGfxContext& context, uint64_t flags);

    // The glyph's translation in its text, 1/96 inch.
    double GetTranslateX() const { return m_Transform[6]; }
    double GetTranslateY() const { return m_Transform[7]; }

    CQV_MivoObject* Clone(int flags, int attrFlags) override;
    CQV_MivoObject* NewInstance() const override { return new CQV_MivoObjectGlyph(); }
    // The glyph's outline as one path element.
    void MakeSvgElements(std::vector<svgtk::CQV_SvgObj*>& elements, const QV_SVG_EXPORT_REQUEST* pRequest) override;
    void SetFillType(int32_t type) override;
    void ResetUnitScale() override { m_UnitScale = 96.0 / m_Em; }
    void ApplyMatrix(const double* m, int flags) override;
    // A glyph's outline is mapped from its layout and its text's matrix: its shadow
    // outline is built where the glyph is drawn and follows the same mapping.
    void SetStyle(int32_t style, bool rebuild) override;
    void UpdateShadow() override;
    void Rotate(int flags, double a, double b) override;
    void SetRotationCenter(double x, double y) override;
    void ClearGeometry() override;
    // The layout moves glyphs with these; a moved or scaled glyph rotates about its origin.
    void Translate(int flags, double dx, double dy) override;
    void Scale(int flags, double sx, double sy) override;
    // Composes into the object transform only: the outline follows at the next mapping.
    void ComposeTransform(const double* m, int flags) override;
    // Width-and-offset matrix times the path-rotation matrix.
    void GetComposedPreMatrix(double* out) const override;
    // Keeps the outline where it is now and makes every matrix the identity.
    void ResetTransforms();
    // A glyph has no children: baking keeps its outline and cell and resets its matrices.
    void BakeTransform(const double* m, int flags) override;
    // Adds the glyph's font to the document fonts of the list.
    void CollectFonts(CQV_MivoFontList* list) const;

private:
    bool DecomposeFace(FT_Face face, uint16_t character, bool flipToEm);
    bool WalkSingleStroke(FT_Face face);
    void ApplyFit();
    void Refresh();
    void ComposeLocal(double* out) const;
    void GetWidthMatrix(double* out) const;
    void GetLocalBounds(CQV_Rect<double>& out) const;
    void BuildRotationMatrix(double a, double b, double cx, double cy, double* out) const;
    void EmBoxFromOutline(bool emptyFallback);
    // Outline and highlight box from em units to drawing units; keeps the built bounds.
    void ScaleOutlineToUnits();
    void ScalePathsToUnits();
    void ScaleCellToUnits();
    // The outline of m_Character from the face, placed on the baseline and scaled to
    // drawing units: copied from the face's outlines when built before. False when a
    // font file's glyph cannot be loaded.
    bool OutlineFromFace(CQV_MivoFontFace* source, bool fileOutline, double scale);
    // The face entry of a system font, registered with the glyph's font; null without one.
    CQV_MivoFontFace* SystemOutlineFace();
    double SystemOutlineScale(const CQV_MivoFontFace* e) const;
    // The highlight box's steps while it is not made: replayed by HiliteBox().
    void SetCell(double left, double top, double right, double bottom);
    void MapCell(const double* m);

    // Null until the glyph has a font: Font() then reads an empty record.
    std::shared_ptr<CQV_MivoFontRef> m_pFont;
    // The glyph's font becomes a copy of the given one: shared with the glyphs that took
    // the same font before it, unless the glyph's own record keeps values the copy keeps.
    void TakeFont(const CQV_MivoFontRef& from, int64_t size);
    // The shared record itself, for opening its face and reading its metrics: neither
    // changes what the font is.
    CQV_MivoFontRef& FaceFont();

    bool m_Mapped = false;
    bool m_HoldMapping = false;
    // Set while the outline's points are its saved points, as a build leaves them.
    bool m_OutlineSaved = false;
    mutable CQV_MivoObjectHiliteBox* m_pHiliteBox = nullptr;
    struct PendingCell {
        double rect[4] = {0, 0, 0, 0};  // left, top, right, bottom, em units
        double scale = 1.0;             // em units to drawing units
        double matrix[9];               // the matrix last applied
        CQV_Point<double> center;       // rotation centre
        uint64_t id = 0;                // reserved when the glyph was made
        bool hasRect = false, scaled = false, mapped = false;
    } m_Cell;
};

// A new shape holding a copy of the glyph's outline; keepTransforms != 0 copies the
// glyph's transforms too. The caller owns it.
CQV_MivoObjectShape* Mivo_GlyphToShape(const CQV_MivoObjectGlyph* glyph, int keepTransforms);
