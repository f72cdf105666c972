#pragma once
// Reads a whole XML document (project files, presets, settings, service replies) into a
// libxml2 tree and hands out small handles for walking elements and reading attribute
// values as text, numbers, bools, colours, paths and Base64 data with defaults.
// Documents of the XML writer have the wrapper root "xml"; callers find their own top
// element among its children.

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"

#include <cstdint>
#include <string>
#include <vector>

struct _xmlDoc;
struct _xmlNode;
class CQV_Color;
class CQV_XmlAttribute;
class CQV_XmlElementList;

// What element handles share: the node they point at, inside a reader's document. Handles
// own nothing of the document and are valid only while their reader lives.
class CQV_XmlNodeHandle {
public:
    // The element's tag name; false for an empty handle (output untouched).
    bool GetName(CQV_String& name) const;
    // Copies the node pointer; false for an empty handle.
    bool CopyTo(CQV_XmlNodeHandle& other) const;
    // Lists the element children; false for an empty handle.
    bool GetChildElements(CQV_XmlElementList& list) const;
    // Stores the attribute's value text in the holder; false when it is absent (holder
    // untouched). Use a fresh holder for each attribute: a holder's node wins over its text.
    bool GetAttribute(const char* pName, CQV_XmlAttribute& value) const;
    // The attribute's value as the parser left it (entities and character references
    // already replaced), without a copy: for readers that take many attributes of many
    // elements. Null when absent; valid while the reader lives.
    const char* PeekAttribute(const char* pName) const;

    _xmlNode* m_pNode = nullptr;
    CQV_Path m_DocumentPath;
};

class CQV_XmlElement : public CQV_XmlNodeHandle {};

// A value holder, also used as a node handle (the root, list elements). When a node is set
// the value is that node's text content; otherwise it is m_Value.
class CQV_XmlAttribute : public CQV_XmlNodeHandle {
public:
    // "Present" means a node is set, or no node and a non-empty m_Value.
    bool GetValue(CQV_String& out, const char* pDefault = nullptr) const;
    std::string GetValueStdString(const char* pDefault = nullptr) const;
    long GetValueLong(long nDefault) const;              // strtol, base 0
    unsigned long GetValueULong(unsigned long nDefault) const; // strtoul, base 0
    double GetValueDouble(double fDefault) const;        // "." whatever the locale
    bool GetValueBool() const;                           // "true" in any case
    // "rgb;r;g;b" or "cmyk;c;m;y;k"; an unknown first field leaves the colour and gives true.
    bool GetValueColor(CQV_Color& color) const;
    // Decoded bytes, new[] (plus a NUL byte with bAddNul); the caller delete[]s them.
    // Null, length untouched, when the value is absent.
    unsigned char* GetValueBase64(long* pLength, bool bAddNul) const;
    // A relative value is resolved against m_DocumentPath.
    bool GetValuePath(CQV_Path& path) const;
    // The text with "&quot;", "&apos;", "&amp;", "&lt;", "&gt;" and "&#x...;" decoded; a
    // character reference becomes the UTF-8 form of its code point.
    bool GetValueDecoded(CQV_String& out, const char* pDefault = nullptr) const;
    bool GetText(CQV_String& out) const;
    long GetTextLong(long nDefault) const;
    unsigned long GetTextULong(unsigned long nDefault) const;
    double GetTextDouble(double fDefault) const;
    bool GetTextBool() const;

    CQV_String m_Value;

private:
    // The value text; false when absent. A node without text is present and leaves
    // bHasText false.
    bool ReadValue(std::string& text, bool& bHasText) const;
};

class CQV_XmlElementList {
public:
    int64_t GetCount() const { return m_nCount; }
    // The element child at a 0-based index; false without a parent or past the end.
    bool GetElement(int64_t nIndex, CQV_XmlNodeHandle& element) const;

    _xmlNode* m_pParent = nullptr;
    int64_t m_nCount = 0;
    CQV_Path m_DocumentPath;
    // The element children in order, filled by GetChildElements so that a walk over the
    // list does not step from the first child for every index.
    std::vector<_xmlNode*> m_Elements;
};

class CQV_XmlReader {
public:
    CQV_XmlReader();
    CQV_XmlReader(const CQV_XmlReader&) = delete;
    CQV_XmlReader& operator=(const CQV_XmlReader&) = delete;
    virtual ~CQV_XmlReader();

    // Parses a local file with libxml2's size limits lifted (projects carry long Base64
    // values). False when it does not parse or has no root element.
    bool OpenFile(const CQV_Path& path);
    // The same file, damaged: read as far as the parser's recovery goes (elements after
    // a fault may be missing). The line of the last fault goes to pDamageLine.
    bool OpenFileRecovering(const CQV_Path& path, long* pDamageLine);
    // Parses bytes with libxml2's default limits, as fits replies from the network; pass
    // bLocalData for bytes that come from the user's own files.
    bool OpenMemory(const void* pBuffer, int nLength, bool bLocalData = false);

    bool GetRootElement(CQV_XmlNodeHandle& root) const;
    bool HasRootElement() const;
    bool GetRootNode(_xmlNode** ppNode) const;
    const CQV_Path& GetDocumentPath() const { return m_DocumentPath; }

private:
    void FreeDocument();

    _xmlDoc* m_pDocument = nullptr;
    CQV_Path m_DocumentPath;
};
