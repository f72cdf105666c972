#pragma once
// A whole XML document as a record: its declaration (version, encoding, standalone),
// the prolog met before the root element closed, and the root element with all its
// descendants (libxml2 nodes). Texts handed out stay owned by the record.

#include <cstdint>
#include <string>

typedef struct _xmlNode xmlNode;

// One element with its attributes, text and descendants; owns its libxml2 node.
struct QV_XML_NODE {
    xmlNode* pNode = nullptr;
};

struct QV_XML_TREE {
    char* pVersion = nullptr;
    char* pEncoding = nullptr;
    char* pProlog = nullptr;
    int32_t nStandalone = 0;  // 0 not given, 1 "no", 2 "yes"
    QV_XML_NODE* pRoot = nullptr;
};

// strcmp that takes null: two nulls are equal, null sorts before any text (even "").
int QV_StrCmpNullSafe(const char* pA, const char* pB);

// The last allocation failure of these routines: 1, or 0 when none.
int QV_XmlLastError();

// An element of that name without attributes or children; null when it cannot be made.
QV_XML_NODE* QV_XmlNodeNew(const char* pName);
void QV_XmlNodeFree(QV_XML_NODE* pNode);
QV_XML_NODE* QV_XmlNodeCopy(const QV_XML_NODE* pNode);
// Same name, attributes (in any order), text and children in order.
bool QV_XmlNodeEqual(const QV_XML_NODE* pA, const QV_XML_NODE* pB);

// Version "1.0", encoding "UTF-8", no prolog, standalone not given, no root.
QV_XML_TREE* QV_XmlTreeNew();
void QV_XmlTreeFree(QV_XML_TREE* pTree);
QV_XML_TREE* QV_XmlTreeCopy(const QV_XML_TREE* pTree);
bool QV_XmlTreeEqual(const QV_XML_TREE* pA, const QV_XML_TREE* pB);
typedef bool (*QV_XmlTreeComparator)(const QV_XML_TREE*, const QV_XML_TREE*, void*);
bool QV_XmlTreeEqualWith(const QV_XML_TREE* pA, const QV_XML_TREE* pB, QV_XmlTreeComparator comparator);

void QV_XmlTreeSetVersion(QV_XML_TREE* pTree, const char* pText);
void QV_XmlTreeSetEncoding(QV_XML_TREE* pTree, const char* pText);
void QV_XmlTreeSetProlog(QV_XML_TREE* pTree, const char* pText);
void QV_XmlTreeSetStandalone(QV_XML_TREE* pTree, int32_t code);
// The tree owns the node from then on (the old root is freed).
QV_XML_NODE* QV_XmlTreeSetRoot(QV_XML_TREE* pTree, QV_XML_NODE* pNode);
QV_XML_NODE* QV_XmlTreeNewRoot(QV_XML_TREE* pTree, const char* pName);
const char* QV_XmlTreeGetVersion(const QV_XML_TREE* pTree);
const char* QV_XmlTreeGetEncoding(const QV_XML_TREE* pTree);
const char* QV_XmlTreeGetProlog(const QV_XML_TREE* pTree);
int32_t QV_XmlTreeGetStandalone(const QV_XML_TREE* pTree);
QV_XML_NODE* QV_XmlTreeGetRoot(const QV_XML_TREE* pTree);

// Reads a document; null when it is no well-formed XML (the caller frees the tree).
// Entities are not expanded and no network or DTD is fetched.
QV_XML_TREE* QV_XmlTreeParse(const char* pData, size_t nSize);
// The declaration, the prolog when there is one, then the root element.
std::string QV_XmlTreeWrite(const QV_XML_TREE* pTree);
