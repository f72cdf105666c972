/*
 * Keeps a doubly linked list that is known by its first node, so the calls that may remove that
 * node answer the new first one and the caller must store the answer. Appending walks to the end
 * each time.
 */
#include "toolkit/core/QV_List.h"

#include <cstdlib>

// The answer is the new node, not the list: on an empty list it becomes the list, otherwise the
// caller keeps its old first node.
QV_LIST_NODE* QV_ListAppend(QV_LIST_NODE* list, void* data)
{
    auto* node = static_cast<QV_LIST_NODE*>(std::calloc(1, sizeof(QV_LIST_NODE)));
    if (!node)
        return nullptr;
    node->data = data;
    if (list) {
        QV_LIST_NODE* last = list;
        while (last->next)
            last = last->next;
        last->next = node;
        node->previous = last;
    }
    return node;
}

void QV_ListFree(QV_LIST_NODE* node)
{
    // The node before keeps no pointer into freed memory.
    if (node && node->previous && node->previous->next == node)
        node->previous->next = nullptr;
    while (node) {
        QV_LIST_NODE* next = node->next;
        std::free(node);
        node = next;
    }
}

// These accessors read through the pointer directly, so node must not be null.
void* QV_ListData(const QV_LIST_NODE* node) { return node->data; }
QV_LIST_NODE* QV_ListNext(const QV_LIST_NODE* node) { return node->next; }
QV_LIST_NODE* QV_ListPrevious(const QV_LIST_NODE* node) { return node->previous; }

QV_LIST_NODE* QV_ListFirst(QV_LIST_NODE* node)
{
    while (node->previous)
        node = node->previous;
    return node;
}

QV_LIST_NODE* QV_ListNth(QV_LIST_NODE* node, unsigned n)
{
    while (node && n > 0) {
        node = node->next;
        --n;
    }
    return node;
}

QV_LIST_NODE* QV_ListFind(QV_LIST_NODE* list, const void* key, int (*match)(const void*, const void*))
{
    if (!match)
        return nullptr;
    // The cast drops the higher bits, so a match result of 256 counts as no match.
    for (QV_LIST_NODE* node = list; node; node = node->next)
        if (static_cast<unsigned char>(match(node->data, key)))
            return node;
    return nullptr;
}

QV_LIST_NODE* QV_ListDeleteNode(QV_LIST_NODE* list, QV_LIST_NODE* node)
{
    if (!node)
        return list;
    QV_LIST_NODE* next = node->next;
    if (node->previous)
        node->previous->next = next;
    if (next)
        next->previous = node->previous;
    // When the first node goes, its successor becomes the list; removing the sole node leaves
    // null.
    if (node == list)
        list = next;
    std::free(node);
    return list;
}

QV_LIST_NODE* QV_ListRemove(QV_LIST_NODE* list, const void* data)
{
    // Compares the pointers, not what they point to, and removes just the first node that matches.
    for (QV_LIST_NODE* node = list; node; node = node->next)
        if (node->data == data)
            return QV_ListDeleteNode(list, node);
    return list;
}
