#pragma once
// Lists that own polymorphic objects: a growable array of pointers whose elements
// the list deletes, each through its own virtual destructor, so one body serves
// every element type (serial ports, peripherals, registries).

#include <cstdint>
#include <type_traits>
#include <vector>

template <class T>
using QV_PTR_LIST = std::vector<T*>;

// An empty list with no storage.
template <class T>
void QV_PtrListInit(QV_PTR_LIST<T>* pList)
{
    if (pList)
        QV_PTR_LIST<T>().swap(*pList);
}

// Deletes every element in order (null ones are skipped) and empties the list; the
// storage stays allocated.
template <class T>
void QV_PtrListDeleteAll(QV_PTR_LIST<T>* pList)
{
    static_assert(std::has_virtual_destructor_v<T> || std::is_final_v<T> || !std::is_polymorphic_v<T>,
                  "elements are deleted through the list's element type");
    if (!pList)
        return;
    for (T* p : *pList)
        delete p;
    pList->clear();
}

// Deletes every element, then frees the storage.
template <class T>
void QV_PtrListDestroy(QV_PTR_LIST<T>* pList)
{
    if (!pList)
        return;
    QV_PtrListDeleteAll(pList);
    QV_PTR_LIST<T>().swap(*pList);
}

// Three consecutive words become zero; answers 0.
inline int QV_ZeroTriple(uint64_t* pWords)
{
    if (pWords)
        pWords[0] = pWords[1] = pWords[2] = 0;
    return 0;
}
