/*
 * Reads string entries from a resource script into a map and prints them as XML, or streams a
 * translation list straight to XML without touching the map. For scripts, ParseResourceFile finds
 * each table, ParseStringTable walks its lines, and ParseLine carries a small state between them
 * so that a key and its value may sit on different lines. TakeQuotedValue stores the pair under
 * m_strKey, which therefore has to be set before it runs. Both input paths share the one line
 * buffer m_pLine, and both outputs pass their values through EscapeXmlText.
 */
#include "toolkit/core/CQV_ResourceStringConverter.h"

#include <cctype>
#include <cstring>

namespace {

// Matches only at the very start of the line, so an indented keyword does not count.
bool StartsWith(const char* pLine, const char* pWord)
{
    return strncmp(pLine, pWord, strlen(pWord)) == 0;
}

// One line of raw bytes up to and including a line feed, at most nMax bytes.
long ReadByteLine(FILE* pFile, char* pBuffer, long nMax)
{
    // Reading byte by byte keeps zero bytes, which UTF-16 text is full of. The buffer gets no
    // terminator, so callers must use the returned count; 0 means end of file.
    long n = 0;
    int c;
    while (n < nMax && (c = fgetc(pFile)) != EOF) {
        pBuffer[n++] = char(c);
        if (c == '\n')
            break;
    }
    return n;
}

} // namespace

CQV_ResourceStringConverter::CQV_ResourceStringConverter()
{
    // The buffer is sized once here, while later reads take m_nLineSize as their limit, so that
    // member must not grow afterwards.
    m_pLine = new char[m_nLineSize];
    m_pLine[0] = 0;
    m_pCursor = m_pLine;
}

CQV_ResourceStringConverter::~CQV_ResourceStringConverter()
{
    delete[] m_pLine;
}

// Strings add to those already in the map, so several scripts can be parsed in turn. True means
// that the file could be opened, even if it held no table.
bool CQV_ResourceStringConverter::ParseResourceFile(const char* pPath)
{
    FILE* pFile = pPath ? fopen(pPath, "r") : nullptr;
    if (!pFile)
        return false;
    m_nState = 0;
    while (fgets(m_pLine, int(m_nLineSize), pFile)) {
        if (StartsWith(m_pLine, "STRINGTABLE"))
            ParseStringTable(pFile);
    }
    fclose(pFile);
    return true;
}

// BEGIN has to be the line right after the table's heading. The file stays open for the caller,
// and false also covers a table that reaches the end of the file without END.
bool CQV_ResourceStringConverter::ParseStringTable(FILE* pFile)
{
    if (!fgets(m_pLine, int(m_nLineSize), pFile) || !StartsWith(m_pLine, "BEGIN"))
        return false;
    // State 1 waits for a key and state 2 for the value of the key in m_strKey.
    m_nState = 1;
    while (fgets(m_pLine, int(m_nLineSize), pFile)) {
        if (StartsWith(m_pLine, "END")) {
            m_nState = 0;
            return true;
        }
        ParseLine(m_pLine);
    }
    return false;
}

// Takes everything between the first and the last quote, so inner doubled quotes stay doubled here
// and EscapeXmlText later reduces them. A repeated key replaces the earlier value.
bool CQV_ResourceStringConverter::TakeQuotedValue(const char* pText)
{
    const char* pFirst = strchr(pText, '"');
    if (!pFirst)
        return false;
    const char* pLast = strrchr(pText, '"');
    // A lone quote opens a value that never closes on this line.
    std::string value = pLast > pFirst ? std::string(pFirst + 1, pLast) : std::string();
    m_mapStrings[m_strKey] = value;
    return true;
}

void CQV_ResourceStringConverter::ParseLine(char* pLine)
{
    m_pCursor = pLine;
    if (m_nState == 1) {
        while (*m_pCursor && isspace(static_cast<unsigned char>(*m_pCursor)))
            ++m_pCursor;
        if (!*m_pCursor)
            return;
        char* pKey = m_pCursor;
        while (*m_pCursor && !isspace(static_cast<unsigned char>(*m_pCursor)))
            ++m_pCursor;
        m_strKey.assign(pKey, m_pCursor);
        // The value may follow on this line or a later one; until a quote turns up the state stays
        // 2 and the key is kept.
        m_nState = 2;
    }
    if (m_nState == 2 && TakeQuotedValue(m_pCursor))
        m_nState = 1;
}

// Handles a single line on its own, outside the m_nState sequence. A line with a key but no quote
// answers false, yet m_strKey has changed.
bool CQV_ResourceStringConverter::ParseKeyValueLine(char* pLine)
{
    if (!pLine)
        return false;
    char* p = pLine;
    while (*p && isspace(static_cast<unsigned char>(*p)))
        ++p;
    char* pKey = p;
    while (*p && !isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (p == pKey)
        return false;
    m_strKey.assign(pKey, p);
    return TakeQuotedValue(p);
}

bool CQV_ResourceStringConverter::PrintStringsXml()
{
    // The map is sorted, so the output follows the byte order of the keys and not the order in the
    // script.
    for (const auto& [key, value] : m_mapStrings)
        printf("\t<string name=\"%s\">\"%s\"</string>\n", key.c_str(), EscapeXmlText(value).c_str());
    return true;
}

// Looks at each input character once, so the added "&" and "\" are not escaped again. For example,
// 5% & ""x"" becomes 5%% &amp; \"x\".
std::string CQV_ResourceStringConverter::EscapeXmlText(const std::string& text)
{
    std::string out;
    char previous = 0;
    for (char c : text) {
        switch (c) {
        case '"':
            if (previous != '"')
                out += "\\\"";
            break;
        case '%':
            out += "%%";
            break;
        case '&':
            out += "&amp;";
            break;
        case '\'':
            out += "\\'";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
        // Only the first of a doubled quote is kept; a third starts a new pair.
        previous = (c == '"' && previous == '"') ? 0 : c;
    }
    return out;
}

bool CQV_ResourceStringConverter::ConvertTranslationList(const char* pPath)
{
    // Binary mode keeps the bytes as they are, which the odd and even positions below depend on.
    FILE* pFile = pPath ? fopen(pPath, "rb") : nullptr;
    if (!pFile)
        return false;
    printf("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\n<resources>\n");
    std::string section;
    bool menu = false;
    int number = 1;
    bool first = true;
    long n;
    // A line feed in little-endian UTF-16 is 0A 00. Reading stops after 0A, so the 00 opens the
    // next line and shifts its low bytes to odd positions: "A" then reads as 00 41.
    while ((n = ReadByteLine(pFile, m_pLine, m_nLineSize)) > 0) {
        if (first) {
            first = false;
            continue;
        }
        // After the first line each UTF-16 unit's low byte sits at an odd position.
        std::string chars;
        for (long i = 1; i < n; i += 2)
            chars += m_pLine[i];
        // The 00 left after the last line feed comes back as a one-byte line and yields no
        // characters.
        if (chars.empty())
            continue;
        if (chars[0] == '[') {
            if (!section.empty())
                printf("</%s>\n", section.c_str());
            size_t close = chars.find(']');
            // For "[Menu]" the bracket is at 5, so 4 characters are taken from position 1. Without
            // a bracket the rest of the line is taken and its line end stripped below.
            section = chars.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            while (!section.empty() && (section.back() == '\r' || section.back() == '\n'))
                section.pop_back();
            menu = !section.empty() && section[0] == 'M';
            printf("<%s>\n", section.c_str());
        } else if (chars[0] == '"') {
            std::string text;
            for (size_t i = 1; i < chars.size(); ++i) {
                char c = chars[i];
                if (c == '\r' || c == '\n')
                    break;
                if (c == '"') {
                    // A quote followed by "=" closes the source text, and a doubled quote stands
                    // for one. So "a ""b"""="c" gives a "b".
                    if (i + 1 < chars.size() && chars[i + 1] == '=')
                        break;
                    if (i + 1 < chars.size() && chars[i + 1] == '"')
                        ++i;
                    text += '"';
                    continue;
                }
                if (menu && c == '&')
                    continue;
                // In menu sections the text ends at a written \t, and "&" marks are dropped:
                // "&Open\tCtrl+O" becomes "Open".
                if (menu && c == '\\' && i + 1 < chars.size() && chars[i + 1] == 't')
                    break;
                text += c;
            }
            std::string escaped = EscapeXmlText(text);
            printf("<string i=\"%d\">\n", number);
            printf("\t<en>%s</en>\n", escaped.c_str());
            printf("\t<tr>%s</tr>\n", escaped.c_str());
            printf("</string>\n");
            // The numbering runs on across sections.
            ++number;
        }
    }
    if (!section.empty())
        printf("</%s>\n", section.c_str());
    printf("</resources>\n");
    fclose(pFile);
    return true;
}
