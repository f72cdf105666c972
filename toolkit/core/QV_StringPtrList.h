#pragma once
// A list of owned heap strings (model names, filter patterns, cloud file names).

#include <vector>

#include "toolkit/core/CQV_String.h"

struct QV_StringPtrList {
    std::vector<CQV_String*> m_Items;
};

// Deletes every string; the storage stays for reuse.
void QV_StringPtrListClear(QV_StringPtrList* list);
// Clears and releases the storage; ends the list's use.
void QV_StringPtrListFree(QV_StringPtrList* list);
// Replaces the contents by copies of the other list's strings, in order.
void QV_StringPtrListAssign(QV_StringPtrList* list, const QV_StringPtrList* other);
void QV_StringPtrListAdd(QV_StringPtrList* list, const CQV_String& text);
// A null text appends an empty string.
void QV_StringPtrListAddCString(QV_StringPtrList* list, const char* text);
// The element itself, or null outside 0 .. count - 1.
CQV_String* QV_StringPtrListGet(const QV_StringPtrList* list, long index);
// Index of the first element equal to the text (case-sensitive), or -1.
long QV_StringPtrListFind(const QV_StringPtrList* list, const CQV_String& text);
long QV_StringPtrListGetCount(const QV_StringPtrList* list);
