/*
 * Feeds an XML file or a caller's memory to expat in small blocks and turns its callbacks into a
 * pull interface. NextElement feeds or resumes the parser; OnStartElement records the element and
 * asks expat to suspend, which brings control back to the caller with one start tag in m_pCurrent.
 * The end callback can run while the caller has yet to see that element, so it just marks a stack
 * entry closed, and ReleaseClosedTop deletes it later. Open or OpenMemory must succeed before
 * elements can be read, and Close puts the reader back into its empty state.
 */
#include "toolkit/core/CQV_XmlReaderSAX.h"

#include "toolkit/core/QV_Base64.h"

#include <expat.h>

#include <algorithm>
#include <cstring>

CQV_XmlReaderSAX::CQV_XmlReaderSAX() = default;

CQV_XmlReaderSAX::~CQV_XmlReaderSAX()
{
    Close();
}

bool CQV_XmlReaderSAX::CreateParser()
{
    // A null encoding leaves expat to determine it from the document itself.
    m_Parser = XML_ParserCreate(nullptr);
    if (m_Parser == nullptr)
        return false;
    // The handlers are static functions, so this pointer is their way back to the reader.
    XML_SetUserData(m_Parser, this);
    XML_SetElementHandler(m_Parser, &CQV_XmlReaderSAX::OnStartElement, &CQV_XmlReaderSAX::OnEndElement);
    m_nConsumed = 0;
    m_nBlockLength = 0;
    m_bFailed = false;
    return true;
}

bool CQV_XmlReaderSAX::Open(const CQV_Path& path)
{
    Close();
    m_pFile = std::fopen(path.GetPathText(), "r");
    if (m_pFile == nullptr)
        return false;
    if (!CreateParser())
        return false;
    m_pBlockBuffer = new char[static_cast<size_t>(m_nBlockSize)];
    return true;
}

bool CQV_XmlReaderSAX::OpenMemory(const void* bytes, uint64_t length)
{
    Close();
    if (bytes == nullptr && length != 0)
        return false;
    if (!CreateParser())
        return false;
    // The bytes are not copied: they must stay alive and unchanged for as long as elements are
    // read.
    m_pMemory = static_cast<const char*>(bytes);
    m_nMemoryLength = length;
    m_pBlock = m_pMemory;
    return true;
}

QV_SAX_ELEMENT* CQV_XmlReaderSAX::NextElement()
{
    m_pCurrent = nullptr;
    // A parse error is sticky: further calls return null until the reader is opened again.
    if (m_Parser == nullptr || m_bFailed)
        return nullptr;
    for (;;) {
        XML_ParsingStatus status;
        XML_GetParsingStatus(m_Parser, &status);
        if (status.parsing == XML_FINISHED)
            return nullptr;
        // A suspended parser still has unread input from the current block, so it is resumed first
        // and new bytes are loaded only once that input is used up.
        if (status.parsing == XML_SUSPENDED) {
            if (XML_ResumeParser(m_Parser) == XML_STATUS_ERROR) {
                m_bFailed = true;
                return nullptr;
            }
        } else {
            const char* block = nullptr;
            if (m_pFile != nullptr) {
                m_nBlockLength = static_cast<int64_t>(
                    std::fread(m_pBlockBuffer, 1, static_cast<size_t>(m_nBlockSize), m_pFile));
                block = m_pBlockBuffer;
            } else {
                // Steps over the block handed out last time, which has length 0 on the first pass.
                // A document of 2500 bytes goes out as blocks of 1024, 1024, 452 and finally 0
                // bytes.
                m_pBlock += m_nBlockLength;
                const uint64_t left = m_nMemoryLength - m_nConsumed;
                m_nBlockLength = static_cast<int64_t>(std::min<uint64_t>(left, static_cast<uint64_t>(m_nBlockSize)));
                block = m_pBlock;
            }
            m_nConsumed += static_cast<uint64_t>(m_nBlockLength);
            // An empty block marks the end of input, so a document whose root is still open at
            // that point fails here.
            if (XML_Parse(m_Parser, block, static_cast<int>(m_nBlockLength), m_nBlockLength == 0)
                == XML_STATUS_ERROR) {
                m_bFailed = true;
                return nullptr;
            }
        }
        // A block holding just text or end tags leaves this null, and the loop moves on to the
        // next one.
        if (m_pCurrent != nullptr)
            return m_pCurrent;
    }
}

// Searches forward from the current position without rewinding: a second call with the same name
// finds the next match, and elements passed over cannot be reached again.
QV_SAX_ELEMENT* CQV_XmlReaderSAX::FindElement(const char* name)
{
    if (name == nullptr)
        return nullptr;
    while (QV_SAX_ELEMENT* element = NextElement()) {
        if (std::strcmp(element->strName.GetString() != nullptr ? element->strName.GetString() : "", name) == 0)
            return element;
    }
    return nullptr;
}

void CQV_XmlReaderSAX::Close()
{
    if (m_Parser != nullptr) {
        XML_ParsingStatus status;
        XML_GetParsingStatus(m_Parser, &status);
        if (status.parsing == XML_SUSPENDED)
            XML_StopParser(m_Parser, XML_FALSE);
        XML_ParserFree(m_Parser);
        m_Parser = nullptr;
    }
    if (m_pFile != nullptr) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    delete[] m_pBlockBuffer;
    m_pBlockBuffer = nullptr;
    m_pMemory = nullptr;
    m_pBlock = nullptr;
    m_nMemoryLength = 0;
    m_nBlockLength = 0;
    m_pCurrent = nullptr;
    m_nConsumed = 0;
    m_bFailed = false;
    // The stack owns its elements, so pointers handed out earlier are dead after this.
    for (QV_SAX_ELEMENT* element : m_Stack)
        delete element;
    m_Stack.clear();
}

void CQV_XmlReaderSAX::ReleaseClosedTop()
{
    // Deletion is put off to a later callback because expat can still report the end of an empty
    // element after the stop request, before NextElement has returned it.
    while (!m_Stack.empty() && m_Stack.back()->bClosed) {
        delete m_Stack.back();
        m_Stack.pop_back();
    }
}

void CQV_XmlReaderSAX::OnStartElement(void* userData, const char* name, const char** attributes)
{
    auto* reader = static_cast<CQV_XmlReaderSAX*>(userData);
    reader->ReleaseClosedTop();
    auto* element = new QV_SAX_ELEMENT;
    element->strName.SetString(name);
    element->ppAttributes = attributes;
    element->bClosed = false;
    reader->m_Stack.push_back(element);
    reader->m_pCurrent = element;
    // Return to the caller while expat's attribute array is still valid.
    XML_StopParser(reader->m_Parser, XML_TRUE);
}

void CQV_XmlReaderSAX::OnEndElement(void* userData, const char* name)
{
    auto* reader = static_cast<CQV_XmlReaderSAX*>(userData);
    if (reader->m_Stack.empty())
        return;
    const char* top = reader->m_Stack.back()->strName.GetString();
    if (std::strcmp(top != nullptr ? top : "", name) != 0)
        reader->ReleaseClosedTop();
    if (!reader->m_Stack.empty())
        reader->m_Stack.back()->bClosed = true;
}

const char* QV_SaxGetAttribute(const QV_SAX_ELEMENT* element, const char* name)
{
    if (element == nullptr || element->ppAttributes == nullptr || name == nullptr)
        return nullptr;
    // Names sit at even positions and values at odd ones, hence the step of two. The returned text
    // belongs to the parser, not to the caller.
    for (const char** pair = element->ppAttributes; pair[0] != nullptr; pair += 2) {
        if (std::strcmp(pair[0], name) == 0)
            return pair[1];
    }
    return nullptr;
}

char* QV_SaxGetAttributeBase64(const QV_SAX_ELEMENT* element, const char* name, unsigned long* length)
{
    if (length != nullptr)
        *length = 0;
    const char* value = QV_SaxGetAttribute(element, name);
    if (value == nullptr)
        return nullptr;
    unsigned long count = 0;
    char* decoded = QV_Base64DecodeToBuffer(value, static_cast<unsigned long>(std::strlen(value)), &count);
    // An empty result is freed here, so a non-null return holds at least one byte and the caller
    // must release it with delete[].
    if (decoded == nullptr || count == 0) {
        delete[] decoded;
        return nullptr;
    }
    if (length != nullptr)
        *length = count;
    return decoded;
}
