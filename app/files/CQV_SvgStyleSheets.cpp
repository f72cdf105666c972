#include "app/files/CQV_SvgStyleSheets.h"

#include <cstring>

namespace qvsvgparser {

namespace {

bool SheetIsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Skips a comment starting at i; false when it never ends.
bool SheetSkipComment(const std::string& t, size_t& i)
{
    const size_t end = t.find("*/", i + 2);
    if (end == std::string::npos)
        return false;
    i = end + 2;
    return true;
}

// After a selector: white space is skipped, "{" opens the declarations and
// anything else drops back to looking for a selector.
void SheetAfterSelector(char c, size_t& i, int& state, std::string& decl)
{
    if (SheetIsSpace(c)) {
        ++i;
    } else if (c == '{') {
        decl.clear();
        state = 3;
        ++i;
    } else {
        state = 0;
    }
}

} // namespace

void CQV_SvgStyleSheetBuffer::Reset()
{
    m_Text.clear();
    m_Text.reserve(512);
}

int CQV_SvgStyleSheetBuffer::Append(const char* pText, size_t nLength)
{
    if (pText && nLength)
        m_Text.append(pText, nLength);
    return 0;
}

void CQV_SvgClassStyleSheet::Parse()
{
    const std::string t = std::move(m_Text);
    m_Text.clear();
    int state = 0;
    std::string name, decl;
    size_t i = 0;
    while (i < t.size()) {
        const char c = t[i];
        if (c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
            if (!SheetSkipComment(t, i))
                return;
            continue;
        }
        switch (state) {
        case 0:
            if (c == '.') {
                name.clear();
                state = 1;
            }
            ++i;
            break;
        case 1:
            if (SheetIsSpace(c) || c == '{')
                state = 2;
            else {
                name += c;
                ++i;
            }
            break;
        case 2:
            SheetAfterSelector(c, i, state, decl);
            break;
        default:
            if (c == '}') {
                m_Rules[name] = decl;
                state = 0;
            } else if (!SheetIsSpace(c))
                decl += c;
            ++i;
            break;
        }
    }
}

std::string CQV_SvgClassStyleSheet::Lookup(const char* pClass) const
{
    if (!pClass)
        return {};
    const auto it = m_Rules.find(pClass);
    return it == m_Rules.end() ? std::string() : it->second;
}

void CQV_SvgCdataStyleSheet::Parse()
{
    const std::string t = std::move(m_Text);
    m_Text.clear();
    int state = 0;
    bool comments = true;
    std::vector<std::string> pending;
    std::string decl;
    size_t i = 0;
    while (i < t.size()) {
        const char c = t[i];
        if (comments && c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
            if (!SheetSkipComment(t, i))
                return;
            continue;
        }
        switch (state) {
        case 0:
            if (SheetIsSpace(c))
                ++i;
            else {
                pending.emplace_back(1, c);
                state = 1;
                ++i;
            }
            break;
        case 1:
            if (SheetIsSpace(c)) {
                state = 2;
                ++i;
            } else if (c == '{') {
                decl.clear();
                state = 3;
                ++i;
            } else {
                pending.back() += c;
                ++i;
            }
            break;
        case 2:
            SheetAfterSelector(c, i, state, decl);
            break;
        default:
            if (c == '}') {
                for (const std::string& s : pending)
                    m_Rules[s[0] == '.' ? s.substr(1) : s] = decl;
                pending.clear();
                state = 0;
            } else {
                // Embedded data may hold "/*": stop looking for comments.
                if (c == '\\' && decl.find("base64") != std::string::npos)
                    comments = false;
                decl += c;
            }
            ++i;
            break;
        }
    }
}

std::optional<std::string> CQV_SvgCdataStyleSheet::Lookup(const char* pClass) const
{
    if (!pClass)
        return std::nullopt;
    std::optional<std::string> out;
    const char* p = pClass;
    while (*p) {
        while (*p && SheetIsSpace(*p))
            ++p;
        const char* s = p;
        while (*p && !SheetIsSpace(*p))
            ++p;
        if (p == s)
            break;
        const auto it = m_Rules.find(std::string(s, p));
        if (it != m_Rules.end()) {
            if (!out)
                out.emplace();
            *out += it->second;
            *out += ';';
        }
    }
    return out;
}

} // namespace qvsvgparser
