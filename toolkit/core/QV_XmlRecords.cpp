/*
 * Builds, edits, copies and frees XML attributes, elements and documents kept as C records on the
 * malloc heap. An element owns its name, text, attributes and children, the last two in linked
 * lists with head, tail and count; a document owns its root and header strings. Adding an item to
 * an element passes ownership only on success. Copies are deep, and a copy that fails midway is
 * freed before null is returned.
 */
#include "toolkit/core/QV_XmlRecords.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// One code for the whole process, shared by its threads. Nothing here resets it on success, so it
// may stem from an earlier call.
std::atomic<int> g_XmlError{0};

bool SameText(const char* a, const char* b)
{
    // Null matches only null, so a missing text differs from an empty one.
    if (!a || !b)
        return a == b;
    return std::strcmp(a, b) == 0;
}

// Replaces *field by a copy of text; a null copy (null text or no memory) keeps it.
char* ReplaceText(char** field, const char* text)
{
    // Copied before the old string is freed, so a failure keeps the old value and text may point
    // into the string being replaced.
    char* copy = QV_StrDup(text);
    if (!copy) {
        QV_XmlSetError(kQV_XmlErrorNoMemory);
        return nullptr;
    }
    std::free(*field);
    *field = copy;
    return copy;
}

// A node after last, or null with error 1.
QV_LIST_NODE* AppendNode(QV_LIST_NODE*& first, QV_LIST_NODE*& last, void* item)
{
    QV_LIST_NODE* node = QV_ListAppend(last, item);
    if (!node) {
        QV_XmlSetError(kQV_XmlErrorNoMemory);
        return nullptr;
    }
    // Only the first node of an empty list sets the head; the tail moves on with each append.
    if (!first)
        first = node;
    last = node;
    return node;
}

} // namespace

int QV_XmlGetError() { return g_XmlError.load(); }
void QV_XmlSetError(int code) { g_XmlError.store(code); }

char* QV_StrDup(const char* s)
{
    if (!s)
        return nullptr;
    const size_t n = std::strlen(s) + 1;
    char* copy = static_cast<char*>(std::malloc(n));
    if (copy)
        std::memcpy(copy, s, n);
    return copy;
}

QV_XML_ATTRIBUTE* QV_XmlAttrCreate(const char* name, const char* value)
{
    // Zeroed memory leaves the owner null until an element takes the attribute.
    auto* a = static_cast<QV_XML_ATTRIBUTE*>(std::calloc(1, sizeof(QV_XML_ATTRIBUTE)));
    if (!a) {
        QV_XmlSetError(kQV_XmlErrorNoMemory);
        return nullptr;
    }
    a->name = QV_StrDup(name);
    a->value = QV_StrDup(value);
    return a;
}

QV_XML_ATTRIBUTE* QV_XmlAttrCopy(const QV_XML_ATTRIBUTE* a)
{
    if (!a)
        return nullptr;
    auto* copy = static_cast<QV_XML_ATTRIBUTE*>(std::calloc(1, sizeof(QV_XML_ATTRIBUTE)));
    if (!copy)
        return nullptr;
    copy->name = QV_StrDup(a->name);
    copy->value = QV_StrDup(a->value);
    if (!copy->name || !copy->value) {
        // Handles a half-filled copy, because free ignores a null pointer.
        QV_XmlAttrFree(copy);
        return nullptr;
    }
    return copy;
}

// The returned string belongs to the attribute and lasts until the next set or free; the caller
// must not free it.
char* QV_XmlAttrSetName(QV_XML_ATTRIBUTE* a, const char* name) { return a ? ReplaceText(&a->name, name) : nullptr; }
char* QV_XmlAttrSetValue(QV_XML_ATTRIBUTE* a, const char* value) { return a ? ReplaceText(&a->value, value) : nullptr; }

// Does not unlink the attribute from an owner's list, so a caller freeing one directly must know
// that no element still holds it.
void QV_XmlAttrFree(QV_XML_ATTRIBUTE* a)
{
    if (!a)
        return;
    std::free(a->name);
    std::free(a->value);
    std::free(a);
}

bool QV_XmlAttrEquals(const QV_XML_ATTRIBUTE* a, const QV_XML_ATTRIBUTE* b)
{
    if (!a || !b)
        return a == b;
    // The owner is not compared, so attributes of different elements can be equal.
    return SameText(a->name, b->name) && SameText(a->value, b->value);
}

const char* QV_XmlAttrGetName(const QV_XML_ATTRIBUTE* a) { return a ? a->name : nullptr; }
const char* QV_XmlAttrGetValue(const QV_XML_ATTRIBUTE* a) { return a ? a->value : nullptr; }
QV_XML_ELEMENT* QV_XmlAttrGetOwner(const QV_XML_ATTRIBUTE* a) { return a ? a->owner : nullptr; }

bool QV_XmlElementSetName(QV_XML_ELEMENT* e, const char* name) { return e && ReplaceText(&e->name, name); }

bool QV_XmlElementSetText(QV_XML_ELEMENT* e, const char* text)
{
    if (!e)
        return false;
    // Null removes the text and counts as success, whereas ReplaceText would treat it as a failed
    // copy.
    if (!text) {
        std::free(e->text);
        e->text = nullptr;
        return true;
    }
    return ReplaceText(&e->text, text) != nullptr;
}

bool QV_XmlElementAppendChild(QV_XML_ELEMENT* e, QV_XML_ELEMENT* child)
{
    // A child that already has a parent is refused: in two lists it would be freed twice.
    if (!e || !child || child->parent)
        return false;
    // The list node comes first, so a failure leaves parent and child unchanged and the caller
    // still owns the child.
    QV_LIST_NODE* node = AppendNode(e->firstChild, e->lastChild, child);
    if (!node)
        return false;
    child->parent = e;
    child->link = node;
    ++e->childCount;
    return true;
}

bool QV_XmlElementAddAttribute(QV_XML_ELEMENT* e, QV_XML_ATTRIBUTE* a)
{
    if (!e || !a)
        return false;
    for (QV_LIST_NODE* n = e->firstAttr; n; n = n->next) {
        auto* held = static_cast<QV_XML_ATTRIBUTE*>(n->data);
        // A name already present keeps its place and takes the new value: adding id="2" to an
        // element with id="1" leaves one id, now "2", and the count unchanged.
        if (SameText(held->name, a->name)) {
            if (!QV_XmlAttrSetValue(held, a->value))
                return false;
            // The passed record has been merged and is freed here, so after a true result the
            // caller must not rely on its pointer. After false it still owns the record.
            QV_XmlAttrFree(a);
            return true;
        }
    }
    if (!AppendNode(e->firstAttr, e->lastAttr, a))
        return false;
    a->owner = e;
    ++e->attrCount;
    return true;
}

void QV_XmlElementFree(QV_XML_ELEMENT* e)
{
    if (!e)
        return;
    // Recurses once per level of the tree. The list nodes are released only after the loop, which
    // still reads their next pointers.
    for (QV_LIST_NODE* n = e->firstChild; n; n = n->next) {
        auto* child = static_cast<QV_XML_ELEMENT*>(n->data);
        child->parent = nullptr;
        QV_XmlElementFree(child);
    }
    QV_ListFree(e->firstChild);
    for (QV_LIST_NODE* n = e->firstAttr; n; n = n->next)
        QV_XmlAttrFree(static_cast<QV_XML_ATTRIBUTE*>(n->data));
    QV_ListFree(e->firstAttr);
    std::free(e->name);
    std::free(e->text);
    std::free(e);
}

QV_XML_ELEMENT* QV_XmlElementCopy(const QV_XML_ELEMENT* e)
{
    if (!e)
        return nullptr;
    auto* copy = static_cast<QV_XML_ELEMENT*>(std::calloc(1, sizeof(QV_XML_ELEMENT)));
    if (!copy)
        return nullptr;
    // A missing text is fine and stays null, but the name must be copied for the element to count
    // as complete.
    bool ok = (!e->text || QV_XmlElementSetText(copy, e->text)) && QV_XmlElementSetName(copy, e->name);
    for (QV_LIST_NODE* n = ok ? e->firstChild : nullptr; ok && n; n = n->next) {
        QV_XML_ELEMENT* child = QV_XmlElementCopy(static_cast<const QV_XML_ELEMENT*>(n->data));
        ok = child && QV_XmlElementAppendChild(copy, child);
        // This child never joined the copy, so freeing the copy below would miss it; it is null if
        // its own copying failed.
        if (!ok)
            QV_XmlElementFree(child);
    }
    for (QV_LIST_NODE* n = ok ? e->firstAttr : nullptr; ok && n; n = n->next) {
        QV_XML_ATTRIBUTE* a = QV_XmlAttrCopy(static_cast<const QV_XML_ATTRIBUTE*>(n->data));
        ok = a && QV_XmlElementAddAttribute(copy, a);
        if (!ok)
            QV_XmlAttrFree(a);
    }
    if (!ok) {
        // Also frees the children and attributes already attached to the copy.
        QV_XmlElementFree(copy);
        return nullptr;
    }
    return copy;
}

QV_XML_DOC* QV_XmlDocCopy(const QV_XML_DOC* doc)
{
    if (!doc)
        return nullptr;
    auto* copy = static_cast<QV_XML_DOC*>(std::calloc(1, sizeof(QV_XML_DOC)));
    if (!copy) {
        QV_XmlSetError(kQV_XmlErrorNoMemory);
        return nullptr;
    }
    copy->standalone = doc->standalone;
    const char* const from[3] = {doc->version, doc->encoding, doc->header};
    char** const to[3] = {&copy->version, &copy->encoding, &copy->header};
    bool ok = true;
    for (int i = 0; i < 3 && ok; ++i) {
        *to[i] = QV_StrDup(from[i]);
        // A null source string is valid and stays null; only a non-null source without a copy is a
        // failure.
        ok = !from[i] || *to[i];
    }
    if (ok && doc->root) {
        copy->root = QV_XmlElementCopy(doc->root);
        ok = copy->root != nullptr;
    }
    if (!ok) {
        // Set here because copying an element can return null without setting the code.
        QV_XmlSetError(kQV_XmlErrorNoMemory);
        // The zeroed record lets this run at any stage, as fields not yet filled are null.
        QV_XmlDocFree(copy);
        return nullptr;
    }
    return copy;
}

void QV_XmlDocFree(QV_XML_DOC* doc)
{
    if (!doc)
        return;
    QV_XmlElementFree(doc->root);
    std::free(doc->version);
    std::free(doc->encoding);
    std::free(doc->header);
    std::free(doc);
}
