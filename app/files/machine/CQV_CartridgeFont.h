#pragma once
// The small font record of cartridge characters: a name and a style on a design grid
// of 1024 units. Cartridge glyphs come from stored outlines, so nothing here opens a
// font; the record only names one and writes itself as the older "font" element.

#include <cstdint>

#include "toolkit/core/CQV_String.h"

class CQV_XmlWriter;

class CQV_CartridgeFont {
public:
    CQV_CartridgeFont() = default;

    // Bold and italic of the other record; the design size goes back to 1024.
    void CopyStyle(const CQV_CartridgeFont& other);
    bool SetDesignSize(int64_t value);
    // Fixed metrics of the design grid, whatever the record holds; 0.
    int GetMetrics(double& ascent, double& descent, double& leading) const;
    // The record has no font to fall back to: it stays as it is.
    bool SetDefaultFont() { return true; }
    void WriteXml(CQV_XmlWriter& writer) const;

    int64_t m_DesignSize = 1024;
    CQV_String m_Name;
    bool m_Bold = false;
    bool m_Italic = false;
};
