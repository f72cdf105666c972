#pragma once
// The ordinary vector object of a page: an object whose whole content is its path
// list. Companions and freehand shapes derive from it.

#include "app/document/CQV_MivoObject.h"
#include "toolkit/core/CQV_Path.h"

class CQV_MivoObjectShape : public CQV_MivoObject {
public:
    CQV_Path m_ShapePath;

    CQV_MivoObjectShape();
    explicit CQV_MivoObjectShape(uint64_t uniqueId);
    ~CQV_MivoObjectShape() override;

    void ClearAll() override { CQV_MivoObject::ClearAll(); }
    CQV_MivoObject* NewInstance() const override { return new CQV_MivoObjectShape(); }
    virtual bool IsShape() const { return true; }

    // Replaces the geometry by copies of the source's sub-paths; null leaves it.
    void SetPathList(const CQV_MivoPathList* source, int flags);
};

// A new shape filled like the given object; the caller owns it.
CQV_MivoObjectShape* Mivo_NewShapeFilledLike(const CQV_MivoObject* object);
