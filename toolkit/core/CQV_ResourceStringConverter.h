#pragma once
// Developer tool: turns the string table of a resource script, or a UTF-16
// translation list, into XML string elements on standard output.

#include <cstdio>
#include <map>
#include <string>

class CQV_ResourceStringConverter {
public:
    CQV_ResourceStringConverter();
    CQV_ResourceStringConverter(const CQV_ResourceStringConverter&) = delete;
    CQV_ResourceStringConverter& operator=(const CQV_ResourceStringConverter&) = delete;
    ~CQV_ResourceStringConverter();

    bool ParseResourceFile(const char* pPath);
    bool ParseStringTable(FILE* pFile);
    bool ParseKeyValueLine(char* pLine);
    bool PrintStringsXml();
    bool ConvertTranslationList(const char* pPath);
    static std::string EscapeXmlText(const std::string& text);

    std::map<std::string, std::string> m_mapStrings;
    int m_nState = 0;
    char* m_pLine = nullptr;
    char* m_pCursor = nullptr;
    long m_nLineSize = 2048;
    std::string m_strKey;

private:
    void ParseLine(char* pLine);
    bool TakeQuotedValue(const char* pText);
};
