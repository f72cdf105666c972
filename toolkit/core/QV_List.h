#pragma once
// A small doubly linked list of untyped pointers for short working lists. A list
// is known by its first node and the empty list is null; nodes never own their data.

struct QV_LIST_NODE {
    void* data;
    QV_LIST_NODE* previous;
    QV_LIST_NODE* next;
};

// A new node after the last one; null (the list unchanged) when memory runs out.
QV_LIST_NODE* QV_ListAppend(QV_LIST_NODE* list, void* data);
// Frees the node and every node after it; the data stay.
void QV_ListFree(QV_LIST_NODE* node);
void* QV_ListData(const QV_LIST_NODE* node);
QV_LIST_NODE* QV_ListNext(const QV_LIST_NODE* node);
QV_LIST_NODE* QV_ListPrevious(const QV_LIST_NODE* node);
QV_LIST_NODE* QV_ListFirst(QV_LIST_NODE* node);
QV_LIST_NODE* QV_ListNth(QV_LIST_NODE* node, unsigned n);
// Only the low byte of the match result counts.
QV_LIST_NODE* QV_ListFind(QV_LIST_NODE* list, const void* key, int (*match)(const void* data, const void* key));
// Both answer the list's new first node.
QV_LIST_NODE* QV_ListRemove(QV_LIST_NODE* list, const void* data);
QV_LIST_NODE* QV_ListDeleteNode(QV_LIST_NODE* list, QV_LIST_NODE* node);
