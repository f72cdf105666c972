/*
 * Holds one value per text attribute and an array of flags indexed by the Mixed enum. Glyphs are
 * added first, then Collect takes the values of the first one and flags the attributes in which
 * later ones differ. The setters afterwards replace a value and drop its flag. The font is the
 * base class itself, which is why Font returns the object.
 */
#pragma once
// The text attributes the user sees and edits as one set, each with a flag saying
// whether the glyphs it was collected from disagree on it.

#include <vector>

#include "app/document/CQV_MivoFontRef.h"

class CQV_MivoObjectGlyph;

class CQV_MivoTextProperties : public CQV_MivoFontRef {
public:
    enum Mixed {
        kMixedFont,
        kMixedSize,
        kMixedTracking,
        kMixedLineSpacing,
        kMixedVerticalOffset,
        kMixedWidth,
        kMixedIndependentSkew,
        kMixedRotate,
        kMixedSkew,
        kMixedJustification,
        kMixedFitMode,
        // Sizes m_Mixed and bounds the copy loop in Assign, so it must stay last.
        kMixedCount
    };

    double m_FontSize = 1.0;  // inches; hides the reference's point size
    double m_Tracking = 1.0;
    double m_LineSpacing = 0.0;
    double m_VerticalOffset = 0.0;
    double m_FontWidth = 1.0;
    double m_Rotate = 0.0;
    double m_Skew = 0.0;
    int m_IndependentSkew = 0;
    int m_Justification = 0;
    int m_FixScaleMode = 0;
    bool m_Mixed[kMixedCount] = {};
    // Plain pointers that this class does not delete; the glyphs must still be alive when Collect
    // runs.
    std::vector<CQV_MivoObjectGlyph*> m_Glyphs;

    CQV_MivoTextProperties();

    void Reset();
    void Assign(const CQV_MivoTextProperties& other);
    void ClearGlyphs() { m_Glyphs.clear(); }
    void AddGlyph(CQV_MivoObjectGlyph* glyph) { m_Glyphs.push_back(glyph); }
    void Collect();
    bool IsMixed(Mixed which) const { return m_Mixed[which]; }

    bool SetFont(const CQV_MivoFontRef& font);
    bool SetFontSize(double size);
    bool SetTracking(double value);
    bool SetLineSpacing(double value);
    bool SetVerticalOffset(double value);
    bool SetFontWidth(double value);
    bool SetRotate(double value);
    bool SetSkew(double value);
    void SetIndependentSkew(int value);
    void SetJustification(int value);
    void SetFixScaleMode(int value);

    CQV_MivoFontRef& Font() { return *this; }
    const CQV_MivoFontRef& Font() const { return *this; }
};
