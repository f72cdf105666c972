/*
 * Parses XML from a file or a memory block into a libxml2 tree owned by the reader, and reads
 * values through handles that point into that tree. Each open call first frees the previous tree,
 * so handles taken from it must not be used afterwards. A caller opens, takes the root, lists
 * child elements and copies attributes into value holders; the holders' getters go through
 * ReadValue, which tells present from absent before the text is converted. The strict opens share
 * ReadDocument, while the recovering open runs its own parser context to keep a damaged tree.
 */
#include "toolkit/core/CQV_XmlReader.h"

#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Base64.h"
#include "toolkit/core/CQV_Color.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// libxml2's global state is set up once and torn down once at exit: cleaning it after
// each document would pull it from under readers on other threads.
void EnsureParserReady()
{
    static std::once_flag once;
    // Readers may be constructed on several threads at once: a second caller waits here until the
    // first has finished the set-up.
    std::call_once(once, [] {
        xmlInitParser();
        std::atexit([] { xmlCleanupParser(); });
    });
}

// No error output, no network; entities are never expanded and no DTD is loaded.
const int kBaseOptions = XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NONET;

// Our documents never declare entities. A declared one would be expanded when its
// value is read, and nested declarations grow without bound: such a document is
// refused outright, whatever its size.
void RefuseEntityDeclaration(void* ctx, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*)
{
    // The context pointer is the parser context itself, which is libxml2's default user data;
    // ReadDocument leaves that default in place, and this cast depends on it.
    xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
}

// Without recovery the first fault in the document's form already refuses it: the
// parse stops there instead of reading on to the end, raising a message for each
// later fault. Namespace faults and warnings do not refuse a document and go on.
void StopAtFirstFault(void* ctx, xmlErrorPtr)
{
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    if (ctxt && !ctxt->recovery && !ctxt->wellFormed)
        xmlStopParser(ctxt);
}

// Parses a file (pFile) or a memory block; null for a document that does not read
// or that declares entities.
xmlDoc* ReadDocument(const char* pFile, const char* pBuffer, int nLength, int options, const char* pUrl = nullptr)
{
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        return nullptr;
    // The handlers must be in place before the parse starts, as declarations are reported while it
    // runs.
    ctxt->sax->entityDecl = RefuseEntityDeclaration;
    if (!(options & XML_PARSE_RECOVER))
        ctxt->sax->serror = StopAtFirstFault;
    xmlDoc* doc = pFile ? xmlCtxtReadFile(ctxt, pFile, nullptr, options)
                        : xmlCtxtReadMemory(ctxt, pBuffer, nLength, pUrl, nullptr, options);
    // A parse stopped by a handler may still hand back a partial tree with wellFormed set;
    // disableSAX gives the stop away, so both are tested.
    if (doc && (!ctxt->wellFormed || ctxt->disableSAX)) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    // The tree does not belong to the context and outlives it. The caller owns the result and
    // releases it with xmlFreeDoc.
    xmlFreeParserCtxt(ctxt);
    return doc;
}

// What ReadRegularFile found. kNotRegular also covers a path that does not open; only kRead means
// that the output holds the complete file.
enum class FileBytes { kNotRegular, kRead, kLeaveToLibrary };

// A regular file's bytes in one read. Compressed files and files past what a memory
// parse takes are left to libxml2's own file input, which inflates them.
FileBytes ReadRegularFile(const char* pPath, std::string& out)
{
    // Not blocking: a pipe or device in place of the file must not stall the open.
    const int fd = open(pPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return FileBytes::kNotRegular;
    struct stat st;
    FileBytes result = FileBytes::kNotRegular;
    // The check runs on the open descriptor, so the type and size belong to the same file that is
    // read below, even if the path is replaced meanwhile.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // From here a regular file falls back to the library unless a complete, uncompressed read
        // proves otherwise.
        result = FileBytes::kLeaveToLibrary;
        // Keeps the size below 1073741823 with a 32-bit int, so OpenFile can cast it to the int
        // length that the memory parse takes.
        if (st.st_size < INT_MAX / 2) {
            out.resize(static_cast<size_t>(st.st_size));
            size_t got = 0;
            while (got < out.size()) {
                const ssize_t n = read(fd, out.data() + got, out.size() - got);
                // A signal may interrupt the read before any byte arrives; that is no failure, so
                // the same piece is asked for again.
                if (n < 0 && errno == EINTR)
                    continue;
                // An error or an early end, as when the file shrank after fstat, leaves got short;
                // the size test below then passes the file to the library.
                if (n <= 0)
                    break;
                got += static_cast<size_t>(n);
            }
            out.resize(got);
            const bool gzip = got >= 2 && static_cast<unsigned char>(out[0]) == 0x1F &&
                              static_cast<unsigned char>(out[1]) == 0x8B;
            // The literal is in two pieces because a hex escape swallows every hex digit after it:
            // joined up, the 7 would become part of the escape.
            const bool xz = got >= 6 && std::memcmp(out.data(), "\xFD" "7zXZ\0", 6) == 0;
            if (got == static_cast<size_t>(st.st_size) && !gzip && !xz)
                result = FileBytes::kRead;
        }
    }
    close(fd);
    return result;
}

// Returns the node itself if it is an element, else the next sibling that is one, skipping text
// and comments; null at the end. To advance, pass node->next, or the same element comes back.
xmlNode* FirstElement(xmlNode* node)
{
    while (node && node->type != XML_ELEMENT_NODE)
        node = node->next;
    return node;
}

// Expects a code point up to 0x10FFFF that is no surrogate; DecodeEntities checks this before
// calling.
void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: 0x20AC gives 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C, that
        // is E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes the five named references and "&#x...;"; anything else stays as it is.
std::string DecodeEntities(const std::string& text)
{
    static const struct {
        const char* name;
        char c;
    } kNamed[] = {{"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}};
    // One pass, and output is never scanned again: "&amp;lt;" becomes "&lt;", not "<". The parser
    // has already replaced one level of references, so this undoes a second level in the stored
    // text.
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '&') {
            out += text[i++];
            continue;
        }
        bool done = false;
        for (const auto& e : kNamed) {
            size_t n = std::strlen(e.name);
            // Near the end of the text compare sees a shorter piece, which cannot match, so a
            // cut-off reference such as "&am" is kept.
            if (text.compare(i, n, e.name) == 0) {
                out += e.c;
                i += n;
                done = true;
                break;
            }
        }
        if (done)
            continue;
        if (text.compare(i, 3, "&#x") == 0) {
            size_t j = i + 3;
            uint32_t cp = 0;
            bool overflow = false;
            while (j < text.size() && QV_AsciiHexDigitValue(text[j]) >= 0) {
                cp = cp * 16 + static_cast<uint32_t>(QV_AsciiHexDigitValue(text[j]));
                // The flag is needed because cp wraps at 32 bits while the digits go on:
                // "&#x100000041;" ends with cp at 0x41 and would otherwise pass for "A".
                if (cp > 0x10FFFF)
                    overflow = true;
                ++j;
            }
            // Needs at least one digit and the closing semicolon. Zero is refused because a NUL
            // would cut the result short when GetValueDecoded passes it on as a C string.
            bool valid = j > i + 3 && j < text.size() && text[j] == ';' && !overflow && cp != 0
                && !(cp >= 0xD800 && cp <= 0xDFFF);
            if (valid) {
                AppendUtf8(out, cp);
                i = j + 1;
                continue;
            }
        }
        // A rejected reference loses nothing: only its "&" is copied here, and the following
        // characters come through as plain text.
        out += text[i++];
    }
    return out;
}

// Base 0 reads the prefix: "0x1F" is 31 and "010" is octal 8. Trailing text is ignored, text
// without digits gives 0, and values out of range are clamped.
long ParseLong(const std::string& text) { return std::strtol(text.c_str(), nullptr, 0); }
unsigned long ParseULong(const std::string& text) { return std::strtoul(text.c_str(), nullptr, 0); }

} // namespace

// Element handles.

bool CQV_XmlNodeHandle::GetName(CQV_String& name) const
{
    if (!m_pNode)
        return false;
    name.SetStringOrEmpty(reinterpret_cast<const char*>(m_pNode->name));
    return true;
}

// Only the node pointer is carried over; the other handle keeps its own m_DocumentPath.
bool CQV_XmlNodeHandle::CopyTo(CQV_XmlNodeHandle& other) const
{
    if (!m_pNode)
        return false;
    other.m_pNode = m_pNode;
    return true;
}

bool CQV_XmlNodeHandle::GetChildElements(CQV_XmlElementList& list) const
{
    if (!m_pNode)
        return false;
    // The parent, the vector and the count are set together, and earlier contents are dropped.
    // GetElement compares them to decide whether it may index the vector.
    list.m_pParent = m_pNode;
    list.m_Elements.clear();
    for (xmlNode* c = m_pNode->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            list.m_Elements.push_back(c);
    list.m_nCount = static_cast<int64_t>(list.m_Elements.size());
    return true;
}

bool CQV_XmlNodeHandle::GetAttribute(const char* pName, CQV_XmlAttribute& value) const
{
    if (!m_pNode || !pName || m_pNode->type != XML_ELEMENT_NODE)
        return false;
    xmlChar* text = xmlGetProp(m_pNode, reinterpret_cast<const xmlChar*>(pName));
    if (!text)
        return false;
    // An attribute that exists with an empty value returns true here, yet ReadValue counts an
    // empty m_Value as absent: after reading n="", GetValueLong(5) gives 5.
    value.m_Value.SetString(reinterpret_cast<const char*>(text));
    xmlFree(text);
    return true;
}

const char* CQV_XmlNodeHandle::PeekAttribute(const char* pName) const
{
    if (!m_pNode || !pName || m_pNode->type != XML_ELEMENT_NODE)
        return nullptr;
    xmlAttr* attr = xmlHasProp(m_pNode, reinterpret_cast<const xmlChar*>(pName));
    // xmlHasProp can also return a default declared in a DTD, which is a different structure from
    // an attribute node.
    if (!attr || attr->type != XML_ATTRIBUTE_NODE)
        return nullptr;
    xmlNode* text = attr->children;
    if (!text)
        return "";
    // A value the parser kept in several nodes has no single text to point at.
    if (text->next || text->type != XML_TEXT_NODE || !text->content)
        return nullptr;
    // Points into the tree, so the caller must not free it, and it ends with the document, also
    // when the reader opens another one.
    return reinterpret_cast<const char*>(text->content);
}

bool CQV_XmlElementList::GetElement(int64_t nIndex, CQV_XmlNodeHandle& element) const
{
    if (!m_pParent || nIndex < 0)
        return false;
    // The vector is used only if it agrees with the count and its first element still belongs to
    // m_pParent. An empty list takes the walk below, which finds nothing.
    if (static_cast<int64_t>(m_Elements.size()) == m_nCount && !m_Elements.empty() &&
        m_Elements.front()->parent == m_pParent) {
        if (nIndex >= m_nCount)
            return false;
        element.m_pNode = m_Elements[static_cast<size_t>(nIndex)];
        return true;
    }
    // A list filled by hand: walk the children.
    xmlNode* node = FirstElement(m_pParent->children);
    for (int64_t i = 0; node && i < nIndex; ++i)
        node = FirstElement(node->next);
    if (!node)
        return false;
    element.m_pNode = node;
    return true;
}

// Values.

bool CQV_XmlAttribute::ReadValue(std::string& text, bool& bHasText) const
{
    bHasText = false;
    if (m_pNode) {
        // Collects the text directly under the node, not that of nested elements. The result is a
        // fresh allocation, hence the xmlFree.
        xmlChar* s = xmlNodeListGetString(m_pNode->doc, m_pNode->children, 1);
        if (s) {
            text = reinterpret_cast<const char*>(s);
            bHasText = true;
            xmlFree(s);
        }
        // Present even without text, with the output string untouched. Callers pass an empty
        // string, so the number getters then give 0 and not their default.
        return true;
    }
    if (m_Value.GetLength() == 0)
        return false;
    text = m_Value.GetString();
    bHasText = true;
    return true;
}

bool CQV_XmlAttribute::GetValue(CQV_String& out, const char* pDefault) const
{
    std::string text;
    bool hasText;
    if (ReadValue(text, hasText)) {
        // A node without text leaves the output as it was, and the default is not applied either,
        // because the value counts as present.
        if (hasText)
            out.SetString(text.c_str());
        return true;
    }
    if (pDefault)
        out.SetString(pDefault);
    return false;
}

std::string CQV_XmlAttribute::GetValueStdString(const char* /*pDefault*/) const
{
    std::string text;
    bool hasText;
    if (!ReadValue(text, hasText))
        return std::string();
    return text;
}

long CQV_XmlAttribute::GetValueLong(long nDefault) const
{
    std::string text;
    bool hasText;
    return ReadValue(text, hasText) ? ParseLong(text) : nDefault;
}

unsigned long CQV_XmlAttribute::GetValueULong(unsigned long nDefault) const
{
    std::string text;
    bool hasText;
    return ReadValue(text, hasText) ? ParseULong(text) : nDefault;
}

double CQV_XmlAttribute::GetValueDouble(double fDefault) const
{
    std::string text;
    bool hasText;
    return ReadValue(text, hasText) ? QV_StrToDoubleC(text.c_str()) : fDefault;
}

bool CQV_XmlAttribute::GetValueBool() const
{
    std::string text;
    bool hasText;
    return ReadValue(text, hasText) && QV_IsTrueText(text.c_str());
}

bool CQV_XmlAttribute::GetValueColor(CQV_Color& color) const
{
    std::string text;
    bool hasText;
    if (!ReadValue(text, hasText))
        return false;
    // Fields split at ";", empty ones skipped.
    std::vector<std::string> fields;
    // "rgb;10;;20;30" yields the four fields rgb, 10, 20 and 30. The last piece sets start to size
    // + 1, which ends the loop even for empty text.
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (fields.empty())
        return true;
    if (fields[0] == "rgb") {
        color.SetColorMode(QV_COLOR_MODE_RGB);
        // The count includes the mode word, so three components need four fields; further fields
        // are ignored.
        if (fields.size() < 4)
            return false;
        color.SetRGB(QV_StrToDouble(fields[1].c_str()), QV_StrToDouble(fields[2].c_str()),
                     QV_StrToDouble(fields[3].c_str()));
        return true;
    }
    if (fields[0] == "cmyk") {
        color.SetColorMode(QV_COLOR_MODE_CMYK);
        if (fields.size() < 5)
            return false;
        color.SetCMYK(QV_StrToDouble(fields[1].c_str()), QV_StrToDouble(fields[2].c_str()),
                      QV_StrToDouble(fields[3].c_str()), QV_StrToDouble(fields[4].c_str()));
        return true;
    }
    return true;
}

unsigned char* CQV_XmlAttribute::GetValueBase64(long* pLength, bool bAddNul) const
{
    std::string text;
    bool hasText;
    if (!ReadValue(text, hasText))
        return nullptr;
    std::vector<unsigned char> bytes;
    QV_Base64DecodeString(bytes, text.c_str());
    // The spare byte keeps the allocation non-empty, so a present value gives a usable pointer
    // even with no bytes. Three bytes with bAddNul allocate five; the reported length stays 3.
    unsigned char* out = new unsigned char[bytes.size() + (bAddNul ? 1 : 0) + 1];
    if (!bytes.empty())
        std::memcpy(out, bytes.data(), bytes.size());
    if (bAddNul)
        out[bytes.size()] = 0;
    if (pLength)
        *pLength = static_cast<long>(bytes.size());
    return out;
}

bool CQV_XmlAttribute::GetValuePath(CQV_Path& path) const
{
    std::string text;
    bool hasText;
    if (!ReadValue(text, hasText))
        return false;
    path.SetPath(text);
    // The base is this holder's own m_DocumentPath, which GetAttribute does not fill; set it
    // beforehand when relative values are expected.
    if (path.IsRelative())
        path.SetPath(CQV_Path::ResolveRelativePath(path, m_DocumentPath));
    return true;
}

bool CQV_XmlAttribute::GetValueDecoded(CQV_String& out, const char* pDefault) const
{
    std::string text;
    bool hasText;
    if (ReadValue(text, hasText)) {
        if (hasText)
            out.SetString(DecodeEntities(text).c_str());
        return true;
    }
    if (pDefault)
        out.SetString(pDefault);
    return false;
}

bool CQV_XmlAttribute::GetText(CQV_String& out) const
{
    if (GetValue(out, nullptr))
        return true;
    // Unlike GetValue, an absent value clears the output, so text from an earlier read cannot
    // linger.
    out.Empty();
    return false;
}

long CQV_XmlAttribute::GetTextLong(long nDefault) const
{
    CQV_String s;
    return GetText(s) ? ParseLong(s.GetString()) : nDefault;
}

unsigned long CQV_XmlAttribute::GetTextULong(unsigned long nDefault) const
{
    CQV_String s;
    return GetText(s) ? ParseULong(s.GetString()) : nDefault;
}

double CQV_XmlAttribute::GetTextDouble(double fDefault) const
{
    CQV_String s;
    return GetText(s) ? QV_StrToDoubleC(s.GetString()) : fDefault;
}

bool CQV_XmlAttribute::GetTextBool() const
{
    CQV_String s;
    return GetText(s) && s.IsTrue();
}

// Reader.

CQV_XmlReader::CQV_XmlReader()
{
    EnsureParserReady();
}

CQV_XmlReader::~CQV_XmlReader()
{
    FreeDocument();
}

// Resetting the pointer makes a repeated call harmless, and a failed open leaves the reader
// without a document.
void CQV_XmlReader::FreeDocument()
{
    if (m_pDocument)
        xmlFreeDoc(m_pDocument);
    m_pDocument = nullptr;
}

bool CQV_XmlReader::OpenFile(const CQV_Path& path)
{
    FreeDocument();
    m_DocumentPath = path;
    const char* text = path.GetPathText();
    if (!text || !*text)
        return false;
    // libxml2 reports I/O problems on stderr whatever the options; only regular files go
    // in. Read whole and parsed from memory: libxml2's file input looked the path up
    // three more times and read in small pieces, which cost more than parsing the many
    // small undo records.
    std::string bytes;
    const FileBytes read = ReadRegularFile(text, bytes);
    if (read == FileBytes::kNotRegular)
        return false;
    // The path goes along as the document's name, since a memory parse has no file to take it
    // from.
    if (read == FileBytes::kRead)
        m_pDocument = ReadDocument(nullptr, bytes.data(), static_cast<int>(bytes.size()),
                                   kBaseOptions | XML_PARSE_HUGE, text);
    else
        m_pDocument = ReadDocument(text, nullptr, 0, kBaseOptions | XML_PARSE_HUGE);
    if (!m_pDocument)
        return false;
    // A tree without a root is dropped, so after any open a held document has a root element.
    if (!xmlDocGetRootElement(m_pDocument)) {
        FreeDocument();
        return false;
    }
    return true;
}

bool CQV_XmlReader::OpenFileRecovering(const CQV_Path& path, long* pDamageLine)
{
    FreeDocument();
    m_DocumentPath = path;
    if (pDamageLine)
        *pDamageLine = 0;
    const char* text = path.GetPathText();
    struct stat st;
    if (!text || !*text || stat(text, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // ReadDocument would discard a tree that is not well formed; here such a tree is the wanted
    // result, and the context is still needed for the fault's line.
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        return false;
    ctxt->sax->entityDecl = RefuseEntityDeclaration;
    m_pDocument = xmlCtxtReadFile(ctxt, text, nullptr, kBaseOptions | XML_PARSE_HUGE | XML_PARSE_RECOVER);
    // Recovery goes on past faults, never past a refused entity declaration.
    if (m_pDocument && (ctxt->disableSAX || ctxt->errNo == XML_ERR_USER_STOP))
        FreeDocument();
    if (m_pDocument && !ctxt->wellFormed && pDamageLine) {
        // The error record belongs to the context, so the line must be copied out before the
        // context is freed.
        const xmlError* error = xmlCtxtGetLastError(ctxt);
        *pDamageLine = error ? error->line : 0;
    }
    xmlFreeParserCtxt(ctxt);
    if (m_pDocument && !xmlDocGetRootElement(m_pDocument))
        FreeDocument();
    return m_pDocument != nullptr;
}

bool CQV_XmlReader::OpenMemory(const void* pBuffer, int nLength, bool bLocalData)
{
    FreeDocument();
    // Clears the path so that GetDocumentPath does not go on naming a file opened earlier.
    m_DocumentPath.SetPath("");
    if (!pBuffer || nLength <= 0)
        return false;
    int options = kBaseOptions | (bLocalData ? XML_PARSE_HUGE : 0);
    // The parse finishes within this call and the tree keeps its own copies, so the caller may
    // release the buffer afterwards.
    m_pDocument = ReadDocument(nullptr, static_cast<const char*>(pBuffer), nLength, options);
    if (!m_pDocument)
        return false;
    if (!xmlDocGetRootElement(m_pDocument)) {
        FreeDocument();
        return false;
    }
    return true;
}

bool CQV_XmlReader::GetRootElement(CQV_XmlNodeHandle& root) const
{
    // Works before any open or after a failed one: without a document the result is false and the
    // handle stays unchanged.
    xmlNode* node = m_pDocument ? xmlDocGetRootElement(m_pDocument) : nullptr;
    if (!node)
        return false;
    root.m_pNode = node;
    return true;
}

bool CQV_XmlReader::HasRootElement() const
{
    return m_pDocument && xmlDocGetRootElement(m_pDocument);
}

bool CQV_XmlReader::GetRootNode(_xmlNode** ppNode) const
{
    xmlNode* node = m_pDocument ? xmlDocGetRootElement(m_pDocument) : nullptr;
    if (!node || !ppNode)
        return false;
    *ppNode = node;
    return true;
}
