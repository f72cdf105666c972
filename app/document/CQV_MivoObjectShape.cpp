/*
 * Builds vector shapes that carry a path list: both constructors stamp the shape type on the
 * object, and SetPathList swaps in copied geometry. Mivo_NewShapeFilledLike starts an empty shape
 * that takes only its fill from another object, or keeps the default fill for null.
 */
#include "app/document/CQV_MivoObjectShape.h"

CQV_MivoObjectShape::CQV_MivoObjectShape() : m_ShapePath("")
{
    m_Type = kMivoTypeShape;
}

CQV_MivoObjectShape::CQV_MivoObjectShape(uint64_t uniqueId) : CQV_MivoObject(uniqueId), m_ShapePath("")
{
    m_Type = kMivoTypeShape;
}

CQV_MivoObjectShape::~CQV_MivoObjectShape() = default;

void CQV_MivoObjectShape::SetPathList(const CQV_MivoPathList* source, int flags)
{
    if (!source)
        return;
    if (source == &m_PathList) {
        // Copy first: clearing our own list would delete the source's sub-paths.
        CQV_MivoPathList copy(nullptr);
        copy.AppendPaths(source, flags);
        m_PathList.Clear();
        // Passes 0 because the first copy has already applied the flags.
        m_PathList.AppendPaths(&copy, 0);
        return;
    }
    m_PathList.Clear();
    m_PathList.AppendPaths(source, flags);
}

CQV_MivoObjectShape* Mivo_NewShapeFilledLike(const CQV_MivoObject* object)
{
    auto* shape = new CQV_MivoObjectShape();
    if (object) {
        CQV_Color colour;
        object->GetFillColor(colour);
        shape->SetFillColor(colour);
    }
    return shape;
}
