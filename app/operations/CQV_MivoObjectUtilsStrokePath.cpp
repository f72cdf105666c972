/*
 * The stroke of each object is turned into a filled outline shape, which is put into a new folder
 * together with the object. StrokeAll passes every added object to StrokeObject, which descends
 * into containers and handles the leaves. The tree and the stroke settings change only after the
 * outline has been computed.
 */
#include "app/operations/CQV_MivoObjectUtilsStrokePath.h"

#include <memory>

#include "app/document/CQV_MivoObjectDash.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/operations/CQV_MivoObjectUtilsClipper.h"
#include "app/operations/CQV_MivoObjectUtils_p.h"

int CQV_MivoObjectUtilsStrokePath::StrokeAll()
{
    const std::vector<CQV_MivoObject*> objects = m_Objects;
    for (CQV_MivoObject* o : objects)
        StrokeObject(o);
    return 0;
}

bool CQV_MivoObjectUtilsStrokePath::StrokeObject(CQV_MivoObject* object)
{
    if (!object || object->IsText())
        return false;
    if (object->IsContainer()) {
        // Each stroked child is moved into a new folder, which alters m_Children, hence the copy.
        const std::vector<CQV_MivoObject*> children = object->m_Children;
        for (CQV_MivoObject* child : children)
            StrokeObject(child);
        return true;
    }
    CQV_MivoObject* parent = object->m_pParent;
    // The outline takes the object's place in its parent: without one there is no place.
    if (!parent)
        return false;
    QV_CLIPPER_OPTIONS options;
    options.nJoinType = 2;
    options.bRefit = 1;
    options.bSkipDuplicates = 0;
    // The offset reaches half the stroke width to either side of the path: a width of 4 gives 2.
    options.fDistance = object->m_StrokeWidth * 0.5;
    options.fMiterLimit = object->m_StrokeMiter * 0.99;
    options.nPathMask = 4;
    options.nOutlineMode = 2;
    // A dashed stroke bands each dash piece; the pieces are not refitted.
    std::unique_ptr<CQV_MivoObjectDash> dash;
    if (mivo_ops::HasDashes(object)) {
        options.bRefit = 0;
        dash = std::make_unique<CQV_MivoObjectDash>();
        // If no dash pieces can be built, the plain object is offset instead, still without
        // refitting.
        if (!dash->BuildFrom(object))
            dash.reset();
    }
    CQV_MivoObjectShape* outline = QV_ClipperOffsetObject(dash ? static_cast<CQV_MivoObject*>(dash.get()) : object,
                                                          options);
    if (!outline)
        return false;

    CQV_Color colour;
    // The colour is read before the object's stroke is switched off below, and becomes the fill of
    // the outline.
    object->GetStrokeColor(colour);
    outline->SetFillColor(colour);
    outline->SetStrokeType(0);
    object->SetStrokeType(0);
    outline->m_Name = object->m_Name;
    outline->m_Name.Append(" (stroke)");

    // The index is taken before the removal. Later siblings move up by one when the object leaves,
    // so inserting the folder at the same index puts it in the old place.
    const int64_t index = parent->GetChildIndex(object);
    object->RemoveFromParent();
    CQV_MivoObject* folder = mivo_ops::NewFolder();
    folder->AddChild(object);
    folder->AddChild(outline);
    parent->InsertChild(folder, index);
    // The dashes are already part of the outline's geometry, so it must not carry a line style
    // too.
    if (dash)
        outline->SetLineStyle(nullptr, false);
    return true;
}
