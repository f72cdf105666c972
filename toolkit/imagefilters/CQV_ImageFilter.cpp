/*
 * Supplies do-nothing defaults for the hooks a concrete filter overrides, and the XML form shared
 * by filters. WriteXml writes the element and name and calls WriteSettings for the filter's own
 * attributes; ReadXml hands the element and a copy of it to ReadSettings.
 */
#include "toolkit/imagefilters/CQV_ImageFilter.h"

#include <string>

#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/imagefilters/QV_ImageFilterUtil_p.h"

CQV_ImageFilter* CQV_ImageFilter::Clone() const { return new CQV_ImageFilter; }

bool CQV_ImageFilter::ApplyInPlace(CQV_Image*) { return true; }

bool CQV_ImageFilter::ReadSettings(const CQV_XmlElement&, const CQV_XmlElement&) { return true; }

bool CQV_ImageFilter::WriteSettings(CQV_XmlWriter&) { return true; }

bool CQV_ImageFilter::ReadXml(const CQV_XmlElement& element)
{
    CQV_XmlElement copy;
    if (element.CopyTo(copy))
        ReadSettings(element, copy);
    return true;
}

// Each piece closes the quote left open by the piece before it, and the end of the tag closes the
// last one. A threshold of 127 ends as threshold="127" />, so a WriteSettings override must leave
// its last value's quote open.
bool CQV_ImageFilter::WriteXml(CQV_XmlWriter& writer)
{
    writer.WriteText("<filter name=\"");
    writer.WriteEscaped(m_Name.c_str(), false);
    WriteSettings(writer);
    writer.WriteText("\" />\n");
    return true;
}

void CQV_ImageFilter::WriteIntAttribute(CQV_XmlWriter& writer, const char* pszName, long nValue)
{
    writer.WriteText("\" ");
    writer.WriteText(pszName);
    writer.WriteText("=\"");
    writer << nValue;
}

// An absent attribute leaves *pValue untouched, so the setting keeps its present value.
bool CQV_ImageFilter::ReadIntAttribute(const CQV_XmlElement& element, const char* pszName, long* pValue)
{
    CQV_XmlAttribute attribute;
    if (!element.GetAttribute(pszName, attribute))
        return false;
    *pValue = attribute.GetValueLong(0);
    return true;
}

bool CQV_ImageFilterThreshold::ApplyInPlace(CQV_Image* image)
{
    return QV_ThresholdInPlace(image, m_nThreshold);
}

bool CQV_ImageFilterThreshold::ReadSettings(const CQV_XmlElement&, const CQV_XmlElement& copy)
{
    ReadIntAttribute(copy, "threshold", &m_nThreshold);
    return true;
}

bool CQV_ImageFilterThreshold::WriteSettings(CQV_XmlWriter& writer)
{
    WriteIntAttribute(writer, "threshold", m_nThreshold);
    return true;
}
