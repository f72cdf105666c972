/*
 * Wraps libxml2 so that a parsed document becomes a plain record of C strings plus one detached
 * element subtree, and turns such a record back into text. Parsing goes through a temporary
 * libxml2 document that is freed before the record is returned, so the root node belongs to the
 * record alone. Node handles come from new, while records and their texts come from calloc and
 * strdup, so each must be released by its matching free routine here. Copying and comparing work
 * field by field on the record and recursively on the nodes.
 */
#include "toolkit/core/QV_XmlTree.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <new>

namespace {

// Set to 1 when QV_XmlNodeNew or QV_XmlTreeNew fails, a null node name included. Nothing sets it
// back to 0, so a 1 may stem from an earlier call than the last one.
int g_nXmlLastError = 0;

char* CopyText(const char* pText)
{
    return pText ? strdup(pText) : nullptr;
}

void Replace(char*& field, const char* pText)
{
    // Copied before the old text is freed, so a field may be set from its own current text.
    char* copy = CopyText(pText);
    free(field);
    field = copy;
}

const char* Chars(const xmlChar* p)
{
    return reinterpret_cast<const char*>(p);
}

// The sorted map makes the comparison independent of the order in which the attributes were
// written.
std::map<std::string, std::string> Attributes(const xmlNode* p)
{
    std::map<std::string, std::string> out;
    for (const xmlAttr* a = p->properties; a; a = a->next) {
        // xmlNodeGetContent hands back a fresh string, which has to go back through xmlFree once
        // it is copied.
        xmlChar* value = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a));
        out[Chars(a->name)] = value ? Chars(value) : "";
        xmlFree(value);
    }
    return out;
}

// Walks two sibling lists in step and descends into elements. Whitespace between elements is a
// text node and counts: an element holding a blank and then a child differs from one holding just
// the child.
bool NodesEqual(const xmlNode* a, const xmlNode* b)
{
    for (; a || b; a = a->next, b = b->next) {
        // One list ending before the other is a difference; past this test both pointers are set,
        // which the loop's step relies on.
        if (!a || !b || a->type != b->type || QV_StrCmpNullSafe(Chars(a->name), Chars(b->name)) != 0)
            return false;
        if (a->type == XML_ELEMENT_NODE) {
            if (Attributes(a) != Attributes(b) || !NodesEqual(a->children, b->children))
                return false;
        } else if (QV_StrCmpNullSafe(Chars(a->content), Chars(b->content)) != 0) {
            return false;
        }
    }
    return true;
}

// Takes the node over in every case: when no handle can be allocated the node is freed here, so
// callers have nothing to clean up.
QV_XML_NODE* Wrap(xmlNode* p)
{
    if (!p)
        return nullptr;
    auto* node = new (std::nothrow) QV_XML_NODE;
    if (!node) {
        xmlFreeNode(p);
        return nullptr;
    }
    node->pNode = p;
    return node;
}

std::string Trimmed(const std::string& text)
{
    // For " a b\n" the first kept index is 1 and the last is 3, giving 3 characters, "a b". Text
    // of whitespace alone has no such index and must leave early, as substr would throw on npos.
    const size_t from = text.find_first_not_of(" \t\r\n");
    if (from == std::string::npos)
        return std::string();
    return text.substr(from, text.find_last_not_of(" \t\r\n") - from + 1);
}

std::string Serialized(xmlNode* p)
{
    xmlBuffer* buffer = xmlBufferCreate();
    if (!buffer)
        return std::string();
    // Level 0 and format 0 add no indentation, so the whitespace inside the element is written as
    // it stands.
    xmlNodeDump(buffer, p->doc, p, 0, 0);
    std::string out(Chars(xmlBufferContent(buffer)), size_t(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    return out;
}

} // namespace

int QV_StrCmpNullSafe(const char* pA, const char* pB)
{
    if (!pA || !pB)
        return pA == pB ? 0 : (pA ? 1 : -1);
    return std::strcmp(pA, pB);
}

int QV_XmlLastError()
{
    return g_nXmlLastError;
}

QV_XML_NODE* QV_XmlNodeNew(const char* pName)
{
    xmlNode* p = pName ? xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>(pName)) : nullptr;
    QV_XML_NODE* node = Wrap(p);
    if (!node)
        g_nXmlLastError = 1;
    return node;
}

void QV_XmlNodeFree(QV_XML_NODE* pNode)
{
    if (!pNode)
        return;
    if (pNode->pNode) {
        // xmlFreeNode does not detach the node, so without this its parent or siblings would keep
        // pointers to freed memory.
        xmlUnlinkNode(pNode->pNode);
        xmlFreeNode(pNode->pNode);
    }
    delete pNode;
}

QV_XML_NODE* QV_XmlNodeCopy(const QV_XML_NODE* pNode)
{
    if (!pNode || !pNode->pNode)
        return nullptr;
    return Wrap(xmlCopyNode(pNode->pNode, 1));
}

bool QV_XmlNodeEqual(const QV_XML_NODE* pA, const QV_XML_NODE* pB)
{
    if (!pA || !pB)
        return pA == pB;
    const xmlNode* a = pA->pNode;
    const xmlNode* b = pB->pNode;
    if (!a || !b)
        return a == b;
    // The two top elements are compared here rather than through NodesEqual, which would go on to
    // their following siblings.
    if (QV_StrCmpNullSafe(Chars(a->name), Chars(b->name)) != 0 || Attributes(a) != Attributes(b))
        return false;
    return NodesEqual(a->children, b->children);
}

QV_XML_TREE* QV_XmlTreeNew()
{
    // Zeroed memory lets QV_XmlTreeFree release a half-built record on the failure path below.
    auto* tree = static_cast<QV_XML_TREE*>(calloc(1, sizeof(QV_XML_TREE)));
    if (tree) {
        tree->pVersion = CopyText("1.0");
        tree->pEncoding = CopyText("UTF-8");
    }
    if (!tree || !tree->pVersion || !tree->pEncoding) {
        QV_XmlTreeFree(tree);
        g_nXmlLastError = 1;
        return nullptr;
    }
    return tree;
}

void QV_XmlTreeFree(QV_XML_TREE* pTree)
{
    if (!pTree)
        return;
    free(pTree->pVersion);
    free(pTree->pEncoding);
    free(pTree->pProlog);
    QV_XmlNodeFree(pTree->pRoot);
    free(pTree);
}

QV_XML_TREE* QV_XmlTreeCopy(const QV_XML_TREE* pTree)
{
    if (!pTree)
        return nullptr;
    auto* copy = static_cast<QV_XML_TREE*>(calloc(1, sizeof(QV_XML_TREE)));
    if (!copy)
        return nullptr;
    copy->pVersion = CopyText(pTree->pVersion);
    copy->pEncoding = CopyText(pTree->pEncoding);
    copy->pProlog = CopyText(pTree->pProlog);
    copy->nStandalone = pTree->nStandalone;
    copy->pRoot = pTree->pRoot ? QV_XmlNodeCopy(pTree->pRoot) : nullptr;
    // A null copy is a failure just where the source had something. A root handle with an empty
    // pNode also counts, since QV_XmlNodeCopy answers null for it.
    if ((pTree->pVersion && !copy->pVersion) || (pTree->pEncoding && !copy->pEncoding) ||
        (pTree->pProlog && !copy->pProlog) || (pTree->pRoot && !copy->pRoot)) {
        QV_XmlTreeFree(copy);
        return nullptr;
    }
    return copy;
}

bool QV_XmlTreeEqual(const QV_XML_TREE* pA, const QV_XML_TREE* pB)
{
    if (!pA || !pB)
        return pA == pB;
    return QV_StrCmpNullSafe(pA->pVersion, pB->pVersion) == 0 && QV_StrCmpNullSafe(pA->pEncoding, pB->pEncoding) == 0 &&
           QV_StrCmpNullSafe(pA->pProlog, pB->pProlog) == 0 && pA->nStandalone == pB->nStandalone &&
           QV_XmlNodeEqual(pA->pRoot, pB->pRoot);
}

bool QV_XmlTreeEqualWith(const QV_XML_TREE* pA, const QV_XML_TREE* pB, QV_XmlTreeComparator comparator)
{
    return comparator ? comparator(pA, pB, reinterpret_cast<void*>(comparator)) : QV_XmlTreeEqual(pA, pB);
}

void QV_XmlTreeSetVersion(QV_XML_TREE* pTree, const char* pText)
{
    if (pTree)
        Replace(pTree->pVersion, pText);
}

void QV_XmlTreeSetEncoding(QV_XML_TREE* pTree, const char* pText)
{
    if (pTree)
        Replace(pTree->pEncoding, pText);
}

void QV_XmlTreeSetProlog(QV_XML_TREE* pTree, const char* pText)
{
    if (pTree)
        Replace(pTree->pProlog, pText);
}

void QV_XmlTreeSetStandalone(QV_XML_TREE* pTree, int32_t code)
{
    if (pTree)
        pTree->nStandalone = code;
}

// With a null tree the node is handed back untaken and the caller still has to free it. A null
// node clears the root.
QV_XML_NODE* QV_XmlTreeSetRoot(QV_XML_TREE* pTree, QV_XML_NODE* pNode)
{
    if (!pTree)
        return pNode;
    // Setting the root that is already there must not free it, or the tree would keep a dangling
    // handle.
    if (pTree->pRoot != pNode)
        QV_XmlNodeFree(pTree->pRoot);
    pTree->pRoot = pNode;
    return pNode;
}

QV_XML_NODE* QV_XmlTreeNewRoot(QV_XML_TREE* pTree, const char* pName)
{
    QV_XML_NODE* node = QV_XmlNodeNew(pName);
    if (!node)
        return nullptr;
    return QV_XmlTreeSetRoot(pTree, node);
}

// The pointer is good until this text is next set or the tree is freed, because Replace frees the
// old string; the same holds for the encoding and the prolog.
const char* QV_XmlTreeGetVersion(const QV_XML_TREE* pTree)
{
    return pTree ? pTree->pVersion : nullptr;
}

const char* QV_XmlTreeGetEncoding(const QV_XML_TREE* pTree)
{
    return pTree ? pTree->pEncoding : nullptr;
}

const char* QV_XmlTreeGetProlog(const QV_XML_TREE* pTree)
{
    return pTree ? pTree->pProlog : nullptr;
}

int32_t QV_XmlTreeGetStandalone(const QV_XML_TREE* pTree)
{
    return pTree ? pTree->nStandalone : 0;
}

QV_XML_NODE* QV_XmlTreeGetRoot(const QV_XML_TREE* pTree)
{
    return pTree ? pTree->pRoot : nullptr;
}

QV_XML_TREE* QV_XmlTreeParse(const char* pData, size_t nSize)
{
    // xmlReadMemory takes the size as an int, so a larger one is refused before the cast could
    // change it.
    if (!pData || nSize > size_t(INT32_MAX))
        return nullptr;
    xmlDoc* doc = xmlReadMemory(pData, int(nSize), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return nullptr;
    xmlNode* root = xmlDocGetRootElement(doc);
    QV_XML_TREE* tree = root ? QV_XmlTreeNew() : nullptr;
    if (!tree) {
        xmlFreeDoc(doc);
        return nullptr;
    }
    // A declaration gives the version, its encoding when it names one, and standalone
    // (libxml2: -2 no declaration, -1 not given, 0 no, 1 yes).
    const bool declared = doc->standalone != -2;
    // Without a declaration the "1.0" and "UTF-8" from QV_XmlTreeNew stay in place.
    if (declared && doc->version)
        QV_XmlTreeSetVersion(tree, Chars(doc->version));
    if (declared && doc->encoding)
        QV_XmlTreeSetEncoding(tree, Chars(doc->encoding));
    // Shifts libxml2's codes to the record's: 0 (no) becomes 1, 1 (yes) becomes 2, and both
    // negative codes become 0.
    QV_XmlTreeSetStandalone(tree, doc->standalone >= 0 ? doc->standalone + 1 : 0);
    std::string prolog;
    // Gathers the nodes ahead of the root, such as comments, processing instructions and a
    // DOCTYPE, one per line. This has to run while the root is still linked, as the root is what
    // ends the loop.
    for (xmlNode* p = doc->children; p && p != root; p = p->next)
        prolog += Serialized(p) + "\n";
    // Drops the last line break, since QV_XmlTreeWrite adds its own after the prolog.
    prolog = Trimmed(prolog);
    if (!prolog.empty())
        QV_XmlTreeSetProlog(tree, prolog.c_str());
    xmlUnlinkNode(root);
    // The copy belongs to no document, so it outlives doc. The unlinked original is no longer
    // freed by xmlFreeDoc and must be freed before it, because its names may lie in the document's
    // dictionary.
    QV_XML_NODE* node = Wrap(xmlDocCopyNode(root, nullptr, 1));
    xmlFreeNode(root);
    xmlFreeDoc(doc);
    if (!node) {
        QV_XmlTreeFree(tree);
        return nullptr;
    }
    QV_XmlTreeSetRoot(tree, node);
    return tree;
}

std::string QV_XmlTreeWrite(const QV_XML_TREE* pTree)
{
    if (!pTree)
        return std::string();
    // A null version is written as "1.0", whereas a null encoding is left out. Two trees can
    // therefore write the same text and still differ in QV_XmlTreeEqual.
    std::string out = "<?xml version=\"" + std::string(pTree->pVersion ? pTree->pVersion : "1.0") + "\"";
    if (pTree->pEncoding)
        out += " encoding=\"" + std::string(pTree->pEncoding) + "\"";
    if (pTree->nStandalone == 2)
        out += " standalone=\"yes\"";
    else if (pTree->nStandalone == 1)
        out += " standalone=\"no\"";
    out += "?>\n";
    if (pTree->pProlog)
        out += std::string(pTree->pProlog) + "\n";
    if (pTree->pRoot && pTree->pRoot->pNode)
        out += Serialized(pTree->pRoot->pNode) + "\n";
    return out;
}
