#pragma once
// The class rules of an SVG file's embedded style sheet: the importer collects the
// text of a "style" element here and looks up the declarations of each "class".

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace qvsvgparser {

class CQV_SvgStyleSheet {
public:
    explicit CQV_SvgStyleSheet(void* pOwner);
    ~CQV_SvgStyleSheet();
    CQV_SvgStyleSheet(const CQV_SvgStyleSheet&) = delete;
    CQV_SvgStyleSheet& operator=(const CQV_SvgStyleSheet&) = delete;

    // Starts collecting: a fresh buffer with room for 512 characters.
    void Begin();
    // Appends length characters of text; 0, or -1 when the text could not be kept.
    int Append(const char* pText, int64_t nLength);
    // Builds the class table from the collected text, then releases the text.
    void Parse();
    // The declarations stored for a class name, or "" (also for null).
    std::string Lookup(const char* pName) const;
    // The declarations of every class the class attribute's text names, each
    // followed by ";", or null when none has a rule. Valid until the next call.
    const char* LookupClasses(const char* pClassText);

    std::unique_ptr<char[]> m_pText;  // collected text, NUL-terminated, or null
    int64_t m_nCapacity = 0;          // room in the buffer, terminator not counted
    int64_t m_nLength = 0;
    const char* m_pCursor = nullptr;  // parse position
    int64_t m_nRemaining = 0;         // characters left to parse
    std::string m_Name;
    std::map<std::string, std::string> m_Classes;
    std::string m_Result;  // the last LookupClasses answer
    int m_nStatus = 0;     // 1 after a comment that never ended
    void* m_pOwner = nullptr;  // the parser context, not owned

private:
    void StoreRule(const std::string& selector, const std::string& declarations);
};

}  // namespace qvsvgparser
