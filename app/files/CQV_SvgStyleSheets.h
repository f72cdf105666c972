#pragma once
// The two rule tables an SVG file's "style" elements fill: the plain CSS text
// of a style element (class selectors only, looked up with the whole "class"
// text) and its CDATA sections (any selector, looked up class by class).

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qvsvgparser {

class CQV_SvgStyleSheetBuffer {
public:
    // A new empty text buffer.
    void Reset();
    int Append(const char* pText, size_t nLength);
    const std::string& Text() const { return m_Text; }

protected:
    std::string m_Text;
    std::map<std::string, std::string> m_Rules;
};

class CQV_SvgClassStyleSheet : public CQV_SvgStyleSheetBuffer {
public:
    // Fills the table from the buffer and empties the buffer.
    void Parse();
    // The declarations for the whole class text; empty when there is no rule.
    std::string Lookup(const char* pClass) const;
};

class CQV_SvgCdataStyleSheet : public CQV_SvgStyleSheetBuffer {
public:
    void Parse();
    // Each class name's declarations followed by ";"; none when no name matched.
    std::optional<std::string> Lookup(const char* pClass) const;
};

} // namespace qvsvgparser
