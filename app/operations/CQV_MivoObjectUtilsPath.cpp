/*
 * Converts the listed objects in place: each replacement is built detached, put in through the
 * parent's ReplaceChild, and the old object is deleted after that. ConvertAll starts from the
 * outermost objects and ConvertObject handles children before their container, so RebuildGroup and
 * RebuildFolder only have to move members that had their turn already. Pointers to converted
 * objects are dead afterwards; m_Converted lists the new ones.
 */
#include "app/operations/CQV_MivoObjectUtilsPath.h"

#include <memory>

#include "app/document/CQV_MivoObjectDash.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/operations/CQV_MivoObjectUtils_p.h"

namespace {

// The text member of a group of exactly two children, else null.
CQV_MivoObject* TextChild(const CQV_MivoObject* group)
{
    if (!group || group->m_Children.size() != 2)
        return nullptr;
    for (CQV_MivoObject* child : group->m_Children)
        if (child->IsText())
            return child;
    return nullptr;
}

// Moves the children instead of copying them, so they outlive the source. The count is read up
// front because each RemoveChild shortens the list; index 0 is then the next child, and A, B, C
// arrive in that order.
CQV_MivoObject* Rebuild(CQV_MivoObject* source, CQV_MivoObject* container)
{
    mivo_ops::CopyAttributes(source, container, 0x110);
    const size_t n = source->m_Children.size();
    for (size_t i = 0; i < n; ++i) {
        CQV_MivoObject* child = source->GetChild(0);
        if (!child)
            break;
        source->RemoveChild(child, false, nullptr);
        container->AddChild(child);
    }
    return container;
}

}  // namespace

bool CQV_MivoObjectUtilsPath::ConvertAll(int flags)
{
    m_Converted.clear();
    for (CQV_MivoObject* o : m_Objects) {
        if (!o)
            continue;
        CQV_MivoObject* layer = o->GetLayer();
        (layer ? layer : o)->RefreshGeometry(1);
    }
    // Converting replaces and deletes: each object is reached once, through its
    // outermost listed ancestor.
    for (CQV_MivoObject* o : OutermostObjects(m_Objects))
        ConvertObject(o, flags);
    return true;
}

bool CQV_MivoObjectUtilsPath::ConvertObject(CQV_MivoObject* object, int flags)
{
    // A replacement needs a place in a parent.
    if (!object || !object->m_pParent)
        return false;
    CQV_MivoObject* parent = object->m_pParent;
    if (object->m_Type == kMivoTypeGroupPath) {
        CQV_MivoObject* r = ConvertGroupPath(object, flags);
        if (!r || !parent->ReplaceChild(object, r)) {
            delete r;
            return false;
        }
        m_Converted.push_back(r);
        delete object;
        return true;
    }
    // The recursion replaces entries of m_Children, so the loop runs over a copy. A child that
    // cannot be converted does not stop its container from being rebuilt around it.
    const std::vector<CQV_MivoObject*> children = object->m_Children;
    for (CQV_MivoObject* child : children)
        ConvertObject(child, flags);
    CQV_MivoObject* replacement = nullptr;
    switch (object->m_Type) {
    case kMivoTypeGroup:
        replacement = RebuildGroup(object);
        break;
    case kMivoTypeShape:
        replacement = ConvertShape(object);
        break;
    case kMivoTypeText:
        replacement = ConvertText(object, flags);
        break;
    case kMivoTypeFolder:
        replacement = RebuildFolder(object);
        break;
    // An image counts as done but stays the same object, so it is not listed in m_Converted.
    case kMivoTypeImage:
        return true;
    default:
        return false;
    }
    if (!replacement || !parent->ReplaceChild(object, replacement)) {
        delete replacement;
        return false;
    }
    m_Converted.push_back(replacement);
    delete object;
    return true;
}

// Builds from the text alone; the other member is not carried over. Without a text child the
// answer is null and ConvertObject leaves the group in place.
CQV_MivoObject* CQV_MivoObjectUtilsPath::ConvertGroupPath(CQV_MivoObject* group, int flags)
{
    CQV_MivoObject* text = TextChild(group);
    if (!text)
        return nullptr;
    return ConvertText(text, flags);
}

CQV_MivoObjectShape* CQV_MivoObjectUtilsPath::ConvertShape(CQV_MivoObject* shape)
{
    auto* result = new CQV_MivoObjectShape();
    const int style = shape->m_Style;
    // A dashed shape converts into its dash pieces.
    std::unique_ptr<CQV_MivoObjectDash> dash;
    if (shape->GetLineStyle()) {
        dash = std::make_unique<CQV_MivoObjectDash>();
        if (!dash->BuildFrom(shape))
            dash.reset();
    }
    result->MergeIds(shape);
    // The list may come from dash, which therefore has to live until SetPathList is done. When
    // BuildFrom failed, the shape's own paths serve. Styles 2 and 3 give the flags 3, other styles
    // 2.
    CQV_MivoPathList* source = dash ? dash->GetPathList(255) : shape->GetPathList(255);
    result->SetPathList(source, 2 | ((style == 2 || style == 3) ? 1 : 0));
    mivo_ops::CopyAttributes(shape, result, 0x113);
    // The gaps are real geometry now, and a line style left on would dash the pieces again. It is
    // cleared after CopyAttributes so that nothing copied there brings it back.
    if (dash)
        result->SetLineStyle(nullptr, false);
    mivo_ops::RefreshBounds(result);
    return result;
}

CQV_MivoObject* CQV_MivoObjectUtilsPath::ConvertText(CQV_MivoObject* text, int flags)
{
    CQV_MivoObject* group = (flags & 1) ? mivo_ops::NewFolder() : mivo_ops::NewGroup();
    mivo_ops::CopyAttributes(text, group, 0x110);
    for (CQV_MivoObject* glyph : text->m_Children) {
        const int style = glyph->m_Style;
        auto* shape = new CQV_MivoObjectShape();
        shape->MergeIds(glyph);
        shape->m_PathList.AppendPaths(glyph->GetPathList(255), 2 | ((style == 2 || style == 3) ? 1 : 0));
        // Ids and the style test come from the glyph, the attributes from the text as a whole.
        mivo_ops::CopyAttributes(text, shape, 3);
        mivo_ops::RefreshBounds(shape);
        group->AddChild(shape);
    }
    return group;
}

CQV_MivoObject* CQV_MivoObjectUtilsPath::RebuildGroup(CQV_MivoObject* group)
{
    return Rebuild(group, mivo_ops::NewGroup());
}

CQV_MivoObject* CQV_MivoObjectUtilsPath::RebuildFolder(CQV_MivoObject* folder)
{
    return Rebuild(folder, mivo_ops::NewFolder());
}
