#pragma once
// The folder an import returns and its vertical mirror, kept in one place
// while the document model has no group folder class of its own.

#include <vector>

#include "app/document/CQV_MivoObject.h"

// A folder that owns its children, as the group folder will.
class QV_ImportFolder : public CQV_MivoObject {
public:
    QV_ImportFolder() { m_Type = kMivoTypeFolder; }
    ~QV_ImportFolder() override
    {
        std::vector<CQV_MivoObject*> children;
        children.swap(m_Children);
        for (CQV_MivoObject* child : children) {
            child->m_pParent = nullptr;
            delete child;
        }
    }
};

inline CQV_MivoObject* QV_NewImportFolder()
{
    return new QV_ImportFolder;
}

// Makes the bounds current, then mirrors the tree about y = 0 with the
// scaling composed into the transforms; carried to each child by hand, since
// the plain folder does not pass transforms on.
inline void QV_MirrorImportTree(CQV_MivoObject* folder)
{
    folder->RefreshTransform(0);
    for (CQV_MivoObject* child : folder->m_Children) {
        child->RefreshTransform(0);
        child->Scale(kMivoXfStore, 1.0, -1.0);
    }
    folder->Scale(kMivoXfStore, 1.0, -1.0);
}
