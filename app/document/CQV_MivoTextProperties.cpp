// Collecting text attributes from glyphs, and the checked setters of the record.
#include "app/document/CQV_MivoTextProperties.h"

#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoObjectText.h"

// Only the font needs code here; the other fields start from their initialisers in the class.
CQV_MivoTextProperties::CQV_MivoTextProperties() { SetSystemFont("ArialMT"); }

// Restores the values of a new record and clears the flags, but leaves m_Glyphs alone, so a
// following Collect reads the same glyphs again.
void CQV_MivoTextProperties::Reset()
{
    SetSystemFont("ArialMT");
    m_FontSize = 1.0;
    m_Tracking = 1.0;
    m_LineSpacing = 0.0;
    m_VerticalOffset = 0.0;
    m_FontWidth = 1.0;
    m_Rotate = 0.0;
    m_Skew = 0.0;
    m_IndependentSkew = 0;
    m_Justification = 0;
    m_FixScaleMode = 0;
    for (bool& m : m_Mixed)
        m = false;
}

// Copies values and flags but not m_Glyphs: the copy shows the same state without being tied to
// the source's glyphs.
void CQV_MivoTextProperties::Assign(const CQV_MivoTextProperties& other)
{
    if (this == &other)
        return;
    // The qualified call is needed because this class's own Assign hides the one of the base.
    CQV_MivoFontRef::Assign(other);
    m_FontSize = other.m_FontSize;
    m_Tracking = other.m_Tracking;
    m_LineSpacing = other.m_LineSpacing;
    m_VerticalOffset = other.m_VerticalOffset;
    m_FontWidth = other.m_FontWidth;
    m_Rotate = other.m_Rotate;
    m_Skew = other.m_Skew;
    m_IndependentSkew = other.m_IndependentSkew;
    m_Justification = other.m_Justification;
    m_FixScaleMode = other.m_FixScaleMode;
    for (int i = 0; i < kMixedCount; ++i)
        m_Mixed[i] = other.m_Mixed[i];
}

void CQV_MivoTextProperties::Collect()
{
    for (bool& m : m_Mixed)
        m = false;
    if (m_Glyphs.empty())
        return;
    const CQV_MivoObjectGlyph* first = m_Glyphs.front();
    CQV_MivoFontRef::Assign(first->Font());
    m_FontSize = first->m_FontSize;
    m_Tracking = first->m_Tracking;
    m_VerticalOffset = first->m_VerticalOffset;
    m_FontWidth = first->m_FontWidth;
    m_Rotate = first->m_Rotate;
    m_Skew = first->m_Skew;
    // Brought to 0 or 1 here and in the comparison below, so that both sides are on the same
    // scale.
    m_IndependentSkew = first->m_IndependentSkew ? 1 : 0;
    m_FixScaleMode = first->m_FixScaleMode;
    // Justification and line spacing are read from the parent text group, not from the glyph. A
    // glyph whose parent is missing or is no text gives null and is left out of those two.
    auto textOf = [](const CQV_MivoObjectGlyph* g) -> const CQV_MivoObjectGroupText* {
        return g->m_pParent && g->m_pParent->IsText() ? static_cast<const CQV_MivoObjectGroupText*>(g->m_pParent)
                                                      : nullptr;
    };
    if (const CQV_MivoObjectGroupText* t = textOf(first)) {
        t->GetJustification(m_Justification);
        t->GetLineSpacing(m_LineSpacing);
    }
    for (size_t i = 1; i < m_Glyphs.size(); ++i) {
        const CQV_MivoObjectGlyph* g = m_Glyphs[i];
        if (const CQV_MivoObjectGroupText* t = textOf(g)) {
            int j = 0;
            double ls = 0;
            t->GetJustification(j);
            t->GetLineSpacing(ls);
            // The flags are only ever raised inside the loop, so one differing glyph is enough and
            // a later match cannot clear it.
            m_Mixed[kMixedJustification] = m_Mixed[kMixedJustification] || j != m_Justification;
            m_Mixed[kMixedLineSpacing] = m_Mixed[kMixedLineSpacing] || ls != m_LineSpacing;
        }
        auto mark = [this](Mixed k, bool differs) { m_Mixed[k] = m_Mixed[k] || differs; };
        mark(kMixedFitMode, g->m_FixScaleMode != m_FixScaleMode);
        // The base part already holds the first glyph's font, so Differs compares against that
        // one.
        mark(kMixedFont, Differs(g->Font()));
        mark(kMixedSize, g->m_FontSize != m_FontSize);
        mark(kMixedTracking, g->m_Tracking != m_Tracking);
        mark(kMixedVerticalOffset, g->m_VerticalOffset != m_VerticalOffset);
        mark(kMixedWidth, g->m_FontWidth != m_FontWidth);
        mark(kMixedIndependentSkew, (g->m_IndependentSkew ? 1 : 0) != m_IndependentSkew);
        mark(kMixedRotate, g->m_Rotate != m_Rotate);
        mark(kMixedSkew, g->m_Skew != m_Skew);
    }
}

// Like the setters below, it stores the value and drops the attribute's mixed flag, since one
// value now stands for the whole set. The glyphs themselves are not changed here.
bool CQV_MivoTextProperties::SetFont(const CQV_MivoFontRef& font)
{
    CQV_MivoFontRef::Assign(font);
    m_Mixed[kMixedFont] = false;
    return true;
}

bool CQV_MivoTextProperties::SetFontSize(double size)
{
    // Written as a negation so that NaN is refused along with zero and negative sizes. A refusal
    // leaves both value and flag untouched.
    if (!(size > 0))
        return false;
    m_FontSize = size;
    m_Mixed[kMixedSize] = false;
    return true;
}

// Accepts any value, zero and negative included, so the result is always true.
bool CQV_MivoTextProperties::SetTracking(double value)
{
    m_Tracking = value;
    m_Mixed[kMixedTracking] = false;
    return true;
}

bool CQV_MivoTextProperties::SetLineSpacing(double value)
{
    m_LineSpacing = value;
    m_Mixed[kMixedLineSpacing] = false;
    return true;
}

bool CQV_MivoTextProperties::SetVerticalOffset(double value)
{
    m_VerticalOffset = value;
    m_Mixed[kMixedVerticalOffset] = false;
    return true;
}

bool CQV_MivoTextProperties::SetFontWidth(double value)
{
    // Refuses zero, negative and NaN widths, as SetFontSize does for sizes.
    if (!(value > 0))
        return false;
    m_FontWidth = value;
    m_Mixed[kMixedWidth] = false;
    return true;
}

bool CQV_MivoTextProperties::SetRotate(double value)
{
    m_Rotate = value;
    m_Mixed[kMixedRotate] = false;
    return true;
}

bool CQV_MivoTextProperties::SetSkew(double value)
{
    m_Skew = value;
    m_Mixed[kMixedSkew] = false;
    return true;
}

// This setter and the two after it store the value unchecked and have no failure to report.
void CQV_MivoTextProperties::SetIndependentSkew(int value)
{
    m_IndependentSkew = value;
    m_Mixed[kMixedIndependentSkew] = false;
}

void CQV_MivoTextProperties::SetJustification(int value)
{
    m_Justification = value;
    m_Mixed[kMixedJustification] = false;
}

void CQV_MivoTextProperties::SetFixScaleMode(int value)
{
    m_FixScaleMode = value;
    // The flag for m_FixScaleMode goes by the name kMixedFitMode.
    m_Mixed[kMixedFitMode] = false;
}
