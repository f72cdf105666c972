#pragma once
// One library entry as the mat receives it when it is dragged out of the
// library window. Least the workspace needs until the library browser's real
// item replaces it: its kind and, for shapes, the object it builds.

#include <cstdint>

#include "toolkit/core/CQV_Path.h"

class CQV_MivoData;
class CQV_MivoObject;

enum : int64_t {
    MIVO_LIBRARY_ITEM_SHAPE = 3,
    MIVO_LIBRARY_ITEM_SVG = 4,
    MIVO_LIBRARY_ITEM_SHAPE2 = 5,
};

class CQV_MivoLibraryItem {
public:
    virtual ~CQV_MivoLibraryItem() = default;
    virtual int64_t GetKind() const = 0;
    // A new object for the document (the caller owns it); null when the item cannot build one.
    virtual CQV_MivoObject* BuildObject(CQV_MivoData* pDocument) = 0;
    // The file behind an SVG item.
    virtual CQV_Path GetFilePath() const { return CQV_Path(); }
};
