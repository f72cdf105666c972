/*
 * Manages a vector of heap-allocated CQV_String objects that the list owns: text is copied in on
 * add or assign and deleted on clear. A pointer returned by the index lookup therefore dies with
 * the next clear, free or assign. Null lists are accepted throughout.
 */
#include "toolkit/core/QV_StringPtrList.h"

void QV_StringPtrListClear(QV_StringPtrList* list)
{
    if (!list)
        return;
    for (CQV_String* s : list->m_Items)
        delete s;
    list->m_Items.clear();
}

void QV_StringPtrListFree(QV_StringPtrList* list)
{
    if (!list)
        return;
    QV_StringPtrListClear(list);
    // Clearing a vector keeps its capacity, so the buffer is swapped into an empty temporary that
    // is destroyed at the end of the statement.
    std::vector<CQV_String*>().swap(list->m_Items);
}

void QV_StringPtrListAssign(QV_StringPtrList* list, const QV_StringPtrList* other)
{
    // Self-assignment must be caught before the clear, which would delete the strings about to be
    // copied.
    if (!list || list == other)
        return;
    QV_StringPtrListClear(list);
    if (!other)
        return;
    list->m_Items.reserve(other->m_Items.size());
    for (const CQV_String* s : other->m_Items)
        list->m_Items.push_back(new CQV_String(*s));
}

void QV_StringPtrListAdd(QV_StringPtrList* list, const CQV_String& text)
{
    if (list)
        list->m_Items.push_back(new CQV_String(text));
}

void QV_StringPtrListAddCString(QV_StringPtrList* list, const char* text)
{
    if (list)
        list->m_Items.push_back(new CQV_String(text ? text : ""));
}

CQV_String* QV_StringPtrListGet(const QV_StringPtrList* list, long index)
{
    if (!list || index < 0 || static_cast<size_t>(index) >= list->m_Items.size())
        return nullptr;
    return list->m_Items[static_cast<size_t>(index)];
}

long QV_StringPtrListFind(const QV_StringPtrList* list, const CQV_String& text)
{
    if (!list)
        return -1;
    for (size_t i = 0; i < list->m_Items.size(); ++i)
        if (text.IsEqual(*list->m_Items[i], true))
            return static_cast<long>(i);
    return -1;
}

long QV_StringPtrListGetCount(const QV_StringPtrList* list)
{
    return list ? static_cast<long>(list->m_Items.size()) : 0;
}
