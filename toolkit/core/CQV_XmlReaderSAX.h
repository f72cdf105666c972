#pragma once
// Pull reader over expat for large XML documents: hands out start tags one at a
// time in document order, so one element can be taken out of a big project file
// without building a tree.

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"

#include <cstdint>
#include <cstdio>
#include <vector>

struct XML_ParserStruct;

struct QV_SAX_ELEMENT
{
    CQV_String strName;
    // Pairs of name and value, ended by a null name; valid until the reader
    // continues parsing.
    const char** ppAttributes = nullptr;
    bool bClosed = false;
};

class CQV_XmlReaderSAX
{
public:
    CQV_XmlReaderSAX();
    virtual ~CQV_XmlReaderSAX();

    bool Open(const CQV_Path& path);
    bool OpenMemory(const void* bytes, uint64_t length);
    // The element and its strings stay valid until the next NextElement,
    // FindElement or Close.
    QV_SAX_ELEMENT* NextElement();
    QV_SAX_ELEMENT* FindElement(const char* name);
    void Close();

private:
    CQV_XmlReaderSAX(const CQV_XmlReaderSAX&) = delete;
    CQV_XmlReaderSAX& operator=(const CQV_XmlReaderSAX&) = delete;

    bool CreateParser();
    void ReleaseClosedTop();
    static void OnStartElement(void* userData, const char* name, const char** attributes);
    static void OnEndElement(void* userData, const char* name);

    std::vector<QV_SAX_ELEMENT*> m_Stack;
    XML_ParserStruct* m_Parser = nullptr;
    CQV_Path m_Path;
    FILE* m_pFile = nullptr;
    int64_t m_nBlockSize = 1024;
    char* m_pBlockBuffer = nullptr;
    uint64_t m_nMemoryLength = 0;
    const char* m_pMemory = nullptr;
    const char* m_pBlock = nullptr;
    int64_t m_nBlockLength = 0;
    uint64_t m_nConsumed = 0;
    QV_SAX_ELEMENT* m_pCurrent = nullptr;
    bool m_bFailed = false;
};

// The attribute's value (case-sensitive name), or null when absent.
const char* QV_SaxGetAttribute(const QV_SAX_ELEMENT* element, const char* name);
// The value decoded from Base64 into a new[] buffer, NUL-terminated, its length
// out; null (length 0) when absent or when nothing decodes.
char* QV_SaxGetAttributeBase64(const QV_SAX_ELEMENT* element, const char* name, unsigned long* length);
