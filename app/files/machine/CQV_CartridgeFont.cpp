/*
 * Keeps the name and style of a font record and writes them as XML, while its metrics stay fixed
 * on the design grid.
 */
#include "app/files/machine/CQV_CartridgeFont.h"

#include "toolkit/core/CQV_XmlWriter.h"

void CQV_CartridgeFont::CopyStyle(const CQV_CartridgeFont& other)
{
    m_Bold = other.m_Bold;
    m_Italic = other.m_Italic;
    m_DesignSize = 1024;
}

bool CQV_CartridgeFont::SetDesignSize(int64_t value)
{
    m_DesignSize = value;
    return true;
}

int CQV_CartridgeFont::GetMetrics(double& ascent, double& descent, double& leading) const
{
    ascent = 1024.0;
    descent = 0.0;
    leading = 0.0;
    return 0;
}

// The name is free text inside a quoted attribute, so it goes through escaping; the design size is
// not written.
void CQV_CartridgeFont::WriteXml(CQV_XmlWriter& w) const
{
    w.WriteText("<font name=\"");
    w.WriteEscapedText(m_Name);
    w.WriteText("\" bold=\"");
    w.WriteText(m_Bold ? "true" : "false");
    w.WriteText("\" italic=\"");
    w.WriteText(m_Italic ? "true" : "false");
    w.WriteText("\" >\n</font>\n");
}
