#include "app/document/CQV_MivoEffectSettings.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <string>

#include "app/document/CQV_MivoObject.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"

bool CQV_MivoRhinestoneSettings::operator==(const CQV_MivoRhinestoneSettings& other) const
{
    return m_Size == other.m_Size && m_Spacing == other.m_Spacing && m_AdjustRange == other.m_AdjustRange &&
           m_AdjustMode == other.m_AdjustMode && m_Fill == other.m_Fill && m_AutoAdjust == other.m_AutoAdjust &&
           m_pStone == other.m_pStone;
}

bool QV_LATTICE_SETTINGS::operator==(const QV_LATTICE_SETTINGS& other) const
{
    return fWidth == other.fWidth && fGap == other.fGap && fAngle == other.fAngle && fRotate == other.fRotate &&
           bInverse == other.bInverse && nLines == other.nLines;
}

namespace {

// The attribute's text; false when it is absent.
bool LatticeAttr(const CQV_XmlNodeHandle& e, const char* name, std::string& out)
{
    if (const char* v = e.PeekAttribute(name)) {
        out = v;
        return true;
    }
    CQV_XmlAttribute a;
    if (!e.GetAttribute(name, a))
        return false;
    out = a.m_Value.GetString() ? a.m_Value.GetString() : "";
    return true;
}

// A double attribute in "." notation; what does not parse, or is not a finite
// number, leaves the field as it was.
void LatticeReal(const CQV_XmlNodeHandle& e, const char* name, double& field)
{
    std::string text;
    if (!LatticeAttr(e, name, text))
        return;
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
        ++p;
    if (*p == '+')
        ++p;
    double v = 0.0;
    if (std::from_chars(p, text.c_str() + text.size(), v).ec == std::errc() && std::isfinite(v))
        field = v;
}

void LatticeWriteReal(CQV_XmlWriter& w, const char* name, double value)
{
    w.WriteText(" ").WriteText(name).WriteText("=\"");
    w << value;
    w.WriteText("\"");
}

}  // namespace

bool QV_LATTICE_SETTINGS::ReadXml(const CQV_XmlNodeHandle& e)
{
    *this = QV_LATTICE_SETTINGS();
    std::string word;
    if (LatticeAttr(e, "line", word)) {
        if (word == "a")
            nLines = 3;
        else if (word == "h")
            nLines = 1;
        else if (word == "v")
            nLines = 2;
    }
    LatticeReal(e, "w", fWidth);
    LatticeReal(e, "g", fGap);
    LatticeReal(e, "a", fAngle);
    LatticeReal(e, "r", fRotate);
    if (LatticeAttr(e, "i", word))
        bInverse = strcasecmp(word.c_str(), "true") == 0;
    return true;
}

void QV_LATTICE_SETTINGS::WriteXml(CQV_XmlWriter& w) const
{
    const char* line = (nLines & 3) == 3 ? "a" : (nLines & 1) ? "h" : (nLines & 2) ? "v" : "";
    w.WriteText("<lattice line=\"").WriteText(line).WriteText("\"");
    LatticeWriteReal(w, "w", fWidth);
    LatticeWriteReal(w, "g", fGap);
    LatticeWriteReal(w, "a", fAngle);
    LatticeWriteReal(w, "r", fRotate);
    w.WriteText(" i=\"").WriteText(bInverse ? "true" : "false").WriteText("\" />\n");
}

namespace {
struct LineFillDefaults {
    double angle = 0.0;
    double spacing = 0.05;
    int64_t crosshatch = 0;
    bool alternate = true;
    bool keepOutline = false;
};
LineFillDefaults& LineFillDefaultValues()
{
    static LineFillDefaults defaults;
    return defaults;
}
}  // namespace

CQV_MivoLineFillSettings::CQV_MivoLineFillSettings()
{
    const LineFillDefaults& d = LineFillDefaultValues();
    m_Angle = d.angle;
    m_Spacing = d.spacing;
    m_Crosshatch = d.crosshatch;
    m_Alternate = d.alternate;
    m_KeepOutline = d.keepOutline;
}

bool CQV_MivoLineFillSettings::operator==(const CQV_MivoLineFillSettings& other) const
{
    return m_Angle == other.m_Angle && m_Spacing == other.m_Spacing && m_Crosshatch == other.m_Crosshatch &&
           m_Alternate == other.m_Alternate && m_KeepOutline == other.m_KeepOutline;
}

void CQV_MivoLineFillSettings::SaveAsDefaults() const
{
    LineFillDefaults& d = LineFillDefaultValues();
    if (m_Spacing > 0.0)
        d.spacing = m_Spacing;
    if (m_Crosshatch >= 0)
        d.crosshatch = m_Crosshatch;
    d.angle = m_Angle;
    d.alternate = m_Alternate;
    d.keepOutline = m_KeepOutline;
}

void CQV_MivoLineFillSettings::ResetDefaults() { LineFillDefaultValues() = LineFillDefaults(); }
