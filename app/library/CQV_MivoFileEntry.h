#pragma once
// One library entry, as the mat receives it when it is dragged out of the
// library window. The least the workspace needs: its kind and, for a shape,
// the object it builds; an SVG entry names its file.

#include <cstdint>

#include "toolkit/core/CQV_Path.h"

class CQV_MivoData;
class CQV_MivoObject;

enum : int64_t {
    MIVO_FILE_ENTRY_SHAPE = 3,
    MIVO_FILE_ENTRY_SVG = 4,
    MIVO_FILE_ENTRY_SHAPE2 = 5,
};

class CQV_MivoFileEntry {
public:
    virtual ~CQV_MivoFileEntry() = default;
    virtual int64_t GetKind() const = 0;
    // A new object for the document (the caller owns it); null when the entry builds none.
    virtual CQV_MivoObject* BuildObject(CQV_MivoData* pDocument) = 0;
    // The file behind an SVG entry.
    virtual CQV_Path GetFilePath() const { return CQV_Path(); }
};
