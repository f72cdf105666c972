/*
 * Splits objects into one shape per sub-path, with AddPieces doing the splitting for every route.
 * BreakObject puts the pieces of a whole subtree into one folder and deletes the source,
 * CopyPieces does the same but keeps the source, and BreakInPlace puts a folder where each broken
 * object stood. Since sources are deleted, Run and BreakIntoLayers work on the outermost objects
 * only, so that none is reached again through its parent.
 */
#include "app/operations/CQV_MivoObjectUtilsBreakApart.h"

#include "app/document/CQV_MivoObjectShape.h"
#include "app/operations/CQV_MivoObjectUtils_p.h"

// Each node deletes its children, so deleting the root frees the whole tree.
CQV_MivoObjectUtilsBreakApart::Node::~Node()
{
    for (Node* child : children)
        delete child;
}

CQV_MivoObjectUtilsBreakApart::~CQV_MivoObjectUtilsBreakApart() { delete m_pTree; }

// The context also selects the mode: null collects the pieces in new folders under the page root,
// anything else breaks the objects where they stand.
bool CQV_MivoObjectUtilsBreakApart::Run(void* context)
{
    m_pContext = context;
    if (!context)
        return BreakIntoLayers();
    for (CQV_MivoObject* o : OutermostObjects(m_Objects))
        BreakInPlace(o, nullptr);
    return true;
}

bool CQV_MivoObjectUtilsBreakApart::BreakIntoLayers()
{
    if (m_Objects.empty())
        return false;
    const std::vector<CQV_MivoObject*> objects = OutermostObjects(m_Objects);
    // The entries are cleared because the objects behind them are about to be deleted; the loop
    // works from the filtered copy.
    for (CQV_MivoObject*& entry : m_Objects)
        entry = nullptr;
    for (CQV_MivoObject* object : objects) {
        // The page root is looked up first: breaking deletes the object.
        CQV_MivoObject* root = mivo_ops::FindPageRoot(object);
        if (!root)
            continue;
        CQV_MivoObject* folder = mivo_ops::NewFolder();
        // The attributes must be copied first, as BreakObject deletes the object.
        mivo_ops::CopyAttributes(object, folder, 0x110);
        BreakObject(object, folder);
        root->AddChild(folder);
    }
    return true;
}

// Deletes the source and hands the caller a folder that is not yet in any tree. BreakIntoFolder
// returns the same kind of folder but leaves the source alone.
CQV_MivoObject* CQV_MivoObjectUtilsBreakApart::BreakSingle()
{
    if (m_Objects.size() != 1)
        return nullptr;
    CQV_MivoObject* folder = mivo_ops::NewFolder();
    mivo_ops::CopyAttributes(m_Objects.front(), folder, 0x110);
    CQV_MivoObject* object = m_Objects.front();
    m_Objects.front() = nullptr;
    BreakObject(object, folder);
    return folder;
}

CQV_MivoObject* CQV_MivoObjectUtilsBreakApart::BreakIntoFolder()
{
    if (m_Objects.size() != 1 || !m_Objects.front())
        return nullptr;
    CQV_MivoObject* folder = mivo_ops::NewFolder();
    mivo_ops::CopyAttributes(m_Objects.front(), folder, 0x110);
    CopyPieces(m_Objects.front(), folder);
    return folder;
}

void CQV_MivoObjectUtilsBreakApart::CopyPieces(CQV_MivoObject* object, CQV_MivoObject* folder)
{
    if (!object || !object->IsOrdinaryKind())
        return;
    if (object->m_Children.empty()) {
        AddPieces(object, folder, object);
        return;
    }
    for (CQV_MivoObject* child : object->m_Children)
        CopyPieces(child, folder);
}

// Returns the number of shapes added. The attributes come from a separate object so that the
// pieces of a glyph can take those of their text.
int64_t CQV_MivoObjectUtilsBreakApart::AddPieces(CQV_MivoObject* object, CQV_MivoObject* folder,
                                                 const CQV_MivoObject* attributes)
{
    CQV_MivoPathList* list = object->GetPathList(0xffff);
    const int64_t n = list ? list->GetSubPathCount() : 0;
    const bool blackout = object->m_Style == 2 || object->m_Style == 3;
    // Stale enclosure marks are renewed on the source list before any sub-path is copied from it.
    if (blackout && list->EnclosureStale())
        list->MarkEnclosed();
    const int copyFlags = blackout ? 3 : 2;
    int64_t added = 0;
    for (int64_t i = 0; i < n; ++i) {
        auto* shape = new CQV_MivoObjectShape();
        if (!shape->m_PathList.AppendPathCopy(list, i, copyFlags)) {
            delete shape;
            continue;
        }
        shape->MergeIds(object);
        mivo_ops::CopyAttributes(attributes, shape, 0x113);
        // The number follows the sub-path index, not the count: if the second of three copies
        // fails, the names get 1 and 3 and the method returns 2.
        mivo_ops::AppendNumber(shape, i + 1);
        mivo_ops::RefreshBounds(shape);
        folder->AddChild(shape);
        ++added;
    }
    return added;
}

void CQV_MivoObjectUtilsBreakApart::BreakObject(CQV_MivoObject* object, CQV_MivoObject* folder)
{
    if (!object || !object->IsOrdinaryKind())
        return;
    CQV_MivoObject* text = nullptr;
    // Only the text of the pair gives pieces. It is broken before the pair object that holds it is
    // deleted.
    if (object->GetTextOnPathPair(&text, nullptr)) {
        BreakObject(text, folder);
        mivo_ops::DeleteDetached(object);
        return;
    }
    if (!object->m_Children.empty()) {
        // A copy, because each call deletes its child and takes it out of m_Children.
        const std::vector<CQV_MivoObject*> children = object->m_Children;
        for (CQV_MivoObject* child : children)
            BreakObject(child, folder);
        mivo_ops::DeleteDetached(object);
        return;
    }
    AddPieces(object, folder, object);
    mivo_ops::DeleteDetached(object);
}

// With a null target the folder takes the object's place in the tree and the object is deleted.
// With a target the folder is added there, and a plain object is left for the caller, which
// deletes the pair that holds it.
void CQV_MivoObjectUtilsBreakApart::BreakInPlace(CQV_MivoObject* object, CQV_MivoObject* target)
{
    if (!object)
        return;
    if (object->IsText()) {
        BreakText(object, target);
        return;
    }
    CQV_MivoObject *text = nullptr, *other = nullptr;
    if (object->GetTextOnPathPair(&text, &other)) {
        CQV_MivoObject* folder = mivo_ops::NewFolder();
        mivo_ops::CopyAttributes(object, folder, 0x110);
        BreakInPlace(other, folder);
        BreakText(text, folder);
        // If the exchange fails, the object stays as it was and the unused folder is deleted.
        if (object->m_pParent && object->m_pParent->ReplaceChild(object, folder))
            delete object;
        else
            delete folder;
        return;
    }
    const std::vector<CQV_MivoObject*> children = object->m_Children;
    for (CQV_MivoObject* child : children)
        BreakInPlace(child, target);
    if (!object->IsOrdinaryKind() || !object->m_Children.empty())
        return;
    const int64_t n = object->GetPathList(0xffff)->GetSubPathCount();
    // A single sub-path has nothing to split and stays in place. With a target it still needs a
    // folder, otherwise it would be lost when the pair is deleted.
    if (n > 1 || (n == 1 && target)) {
        CQV_MivoObject* folder = mivo_ops::NewFolder();
        mivo_ops::CopyAttributes(object, folder, 0x110);
        folder->m_Name.Append(" <break>");
        AddPieces(object, folder, object);
        if (target) {
            target->AddChild(folder);
        } else if (object->m_pParent && object->m_pParent->ReplaceChild(object, folder)) {
            delete object;
        } else {
            delete folder;
        }
    }
}

void CQV_MivoObjectUtilsBreakApart::BreakText(CQV_MivoObject* text, CQV_MivoObject* target)
{
    if (!text || !text->IsOrdinaryKind())
        return;
    CQV_MivoObject* folder = mivo_ops::NewFolder();
    mivo_ops::CopyAttributes(text, folder, 0x110);
    folder->m_Name.Append(" <break>");
    for (CQV_MivoObject* glyph : text->m_Children) {
        const int64_t n = glyph->GetPathList(0xffff)->GetSubPathCount();
        if (n == 0)
            continue;
        CQV_MivoObject* into = folder;
        // Only glyphs with several sub-paths get a folder of their own. Glyphs with 1, 0 and 2
        // sub-paths give one shape, nothing, and one subfolder with two shapes.
        if (n > 1) {
            into = mivo_ops::NewFolder();
            mivo_ops::CopyAttributes(text, into, 0x110);
            into->m_Name.Append(" <break>");
        }
        AddPieces(glyph, into, text);
        if (into != folder)
            folder->AddChild(into);
    }
    // With a target the text itself is not deleted here, because it goes together with its pair
    // object.
    if (target) {
        target->AddChild(folder);
    } else if (text->m_pParent && text->m_pParent->ReplaceChild(text, folder)) {
        delete text;
    } else {
        delete folder;
    }
}
