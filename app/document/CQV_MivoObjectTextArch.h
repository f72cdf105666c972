#pragma once
// Text on an arch: the glyphs laid out on one straight line, then each turned about
// the centre of a circle so that its baseline lies on the circle.

#include <cstdint>

#include "app/document/CQV_MivoObjectText.h"

// The arch settings the arch text tool starts new texts with.
extern int32_t g_MivoArchType;
extern double g_MivoArchRadius;  // inches

class CQV_MivoObjectGroupTextArch : public CQV_MivoObjectGroupText {
public:
    int32_t m_ArchType = 0;  // 0 "ob" outside on top, 1 "ib" inside along the bottom, 2 "ot", 3 "it"
    int64_t m_Angle = 0;     // degrees, within (-360, 360)
    double m_Radius = 3.0;   // inches

    CQV_MivoObjectGroupTextArch(int32_t type, double radius);
    CQV_MivoObject* NewInstance() const override { return new CQV_MivoObjectGroupTextArch(m_ArchType, m_Radius); }

    bool AddChild(CQV_MivoObject* child) override;
    void CopyAttributesTo(CQV_MivoObject* target, int attrFlags) const override;
    void SetJustification(int justification) override;
    bool InsertGlyph(CQV_MivoObjectGlyph* glyph) override;
    bool AddGlyph(CQV_MivoObjectGlyph* glyph, CQV_UndoAction_Mivo* undo) override;
    int64_t DeleteAtCursor(int flags, CQV_UndoAction_Mivo* undo) override;
    void GetCursorRect(double* left, double* top, double* right, double* bottom) const override;
    void SetFixScaleMode(int mode, bool all) override;
    bool SetFont(CQV_MivoFontRef* font, CQV_MivoLibraryContext* context, bool all) override;
    void SetFontSize(int flags, bool all, double size) override;
    void SetFontWidth(int flags, bool all, double factor) override;
    void SetTracking(bool all, double factor) override;
    void SetVerticalOffset(bool all, double inches) override;
    // Takes every glyph out and adds it again.
    void Relayout() override;

    int32_t GetArchType() const { return m_ArchType; }
    void SetArchType(int32_t type, bool relayout);
    int64_t GetAngle() const { return m_Angle; }
    // Reduced into (-360, 360) keeping its sign; never fails.
    bool SetAngle(int64_t degrees, bool relayout);
    double GetRadius() const { return m_Radius; }
    // A radius not above 0 (or not finite) is refused.
    bool SetRadius(double inches, bool relayout);

    // Type 0 outside, type 1 inside; the other types keep the glyphs where they are.
    void LayoutArch();
    void LayoutOutside() { LayoutOnCircle(false); }
    void LayoutInside() { LayoutOnCircle(true); }
    // Moves a glyph to the end of the straight line of the glyphs already appended.
    void AppendStraight(CQV_MivoObjectGlyph* glyph, double before);

private:
    // Inserts the glyph at the index on the straight line, after the glyphs before it.
    void PlaceGlyph(CQV_MivoObjectGlyph* glyph, int64_t index);
    void LayoutStraight();
    void LayoutOnCircle(bool inside);
    // After a change of glyph attributes: the text's transform and the arch again.
    void AfterGlyphChange();
};
