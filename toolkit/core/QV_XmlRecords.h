#pragma once
// The small C-style XML tree: a document holds one root element, elements hold ordered
// lists of child elements and attributes. Records and strings live on the C heap.

#include "toolkit/core/QV_List.h"

struct QV_XML_ELEMENT;

struct QV_XML_ATTRIBUTE {
    char* name;              // owned
    char* value;             // owned
    QV_XML_ELEMENT* owner;   // null until an element adds it
};

struct QV_XML_ELEMENT {
    char* name;              // owned
    char* text;              // owned, may be null
    QV_XML_ELEMENT* parent;  // null for a root or a detached element
    QV_LIST_NODE* link;      // the node of the parent's child list that holds this element
    int childCount;
    QV_LIST_NODE* firstChild;  // owned; items are QV_XML_ELEMENT*
    QV_LIST_NODE* lastChild;
    int attrCount;
    QV_LIST_NODE* firstAttr;   // owned; items are QV_XML_ATTRIBUTE* owned by this element
    QV_LIST_NODE* lastAttr;
};

struct QV_XML_DOC {
    char* version;
    char* encoding;
    char* header;
    int standalone;
    QV_XML_ELEMENT* root;  // owned
};

// Process-wide error code of the tree: 0 none, 1 out of memory.
constexpr int kQV_XmlErrorNoMemory = 1;
int QV_XmlGetError();
void QV_XmlSetError(int code);

// A malloc'd copy; null for null (or when memory runs out).
char* QV_StrDup(const char* s);

QV_XML_ATTRIBUTE* QV_XmlAttrCreate(const char* name, const char* value);
// Null when the record or a copy of its name or value cannot be made (a null name counts).
QV_XML_ATTRIBUTE* QV_XmlAttrCopy(const QV_XML_ATTRIBUTE* a);
// The stored copy, or null with error 1 and the old text kept (null is never stored).
char* QV_XmlAttrSetName(QV_XML_ATTRIBUTE* a, const char* name);
char* QV_XmlAttrSetValue(QV_XML_ATTRIBUTE* a, const char* value);
void QV_XmlAttrFree(QV_XML_ATTRIBUTE* a);
// Names and values equal, where two nulls are equal and null differs from "".
bool QV_XmlAttrEquals(const QV_XML_ATTRIBUTE* a, const QV_XML_ATTRIBUTE* b);
const char* QV_XmlAttrGetName(const QV_XML_ATTRIBUTE* a);
const char* QV_XmlAttrGetValue(const QV_XML_ATTRIBUTE* a);
QV_XML_ELEMENT* QV_XmlAttrGetOwner(const QV_XML_ATTRIBUTE* a);

// Both keep the old text and answer false when the copy fails (a null name fails; a null
// text clears the text).
bool QV_XmlElementSetName(QV_XML_ELEMENT* e, const char* name);
bool QV_XmlElementSetText(QV_XML_ELEMENT* e, const char* text);
// Appends a detached child and takes it over; false (nothing changed) when memory runs out.
bool QV_XmlElementAppendChild(QV_XML_ELEMENT* e, QV_XML_ELEMENT* child);
// Takes the attribute over; an attribute of the same name gets its value instead and the
// given one is freed. False (the attribute not taken) when memory runs out.
bool QV_XmlElementAddAttribute(QV_XML_ELEMENT* e, QV_XML_ATTRIBUTE* a);
// A deep copy without parent, or null on any failure (an element without a name fails).
QV_XML_ELEMENT* QV_XmlElementCopy(const QV_XML_ELEMENT* e);
// Frees the element, its children and attributes; it must be detached. Null does nothing.
void QV_XmlElementFree(QV_XML_ELEMENT* e);

QV_XML_DOC* QV_XmlDocCopy(const QV_XML_DOC* doc);
void QV_XmlDocFree(QV_XML_DOC* doc);
