#pragma once
// Helpers shared by the object operations: the containers they create and the
// attribute copies they make, in one place so each operation reads like its steps.

#include "app/document/CQV_MivoObject.h"

namespace mivo_ops {

// A new plain group (type code 1) or layer folder (type code 16), empty.
CQV_MivoObject* NewGroup();
CQV_MivoObject* NewFolder();

// Copies attributes from source onto target by the bits of flags: the document
// model's copy, plus the name and library strings (0x10) and the visible and locked
// flags (0x100).
void CopyAttributes(const CQV_MivoObject* source, CQV_MivoObject* target, int flags);

// True when the object has a line style whose first dash length is not 0.
bool HasDashes(const CQV_MivoObject* object);

// Whether any outline of the object or its children has a curve: the pieces an operation
// leaves of one made of straight segments only stay straight, a refit would bend them.
bool HasCurves(const CQV_MivoObject* object);

// Deletes an object that is no longer in the tree; null is ignored.
void DeleteDetached(CQV_MivoObject* object);
// DeleteDetached for each object, with one removal per parent for all its listed children.
void DeleteDetachedAll(const std::vector<CQV_MivoObject*>& objects);

}  // namespace mivo_ops

namespace mivo_ops {

// A new group that has taken over the folder's children and its name, visibility and
// lock state; the folder is deleted.
CQV_MivoObject* FolderToGroup(CQV_MivoObject* folder);

// The page root above an object (type code 18), or null when it is not on a page.
CQV_MivoObject* FindPageRoot(CQV_MivoObject* object);

// Appends " (n)" to the object's name.
void AppendNumber(CQV_MivoObject* object, int64_t n);

}  // namespace mivo_ops

namespace mivo_ops {

// Recomputes the path list's bounds and the object's bounds from them.
inline void RefreshBounds(CQV_MivoObject* object)
{
    object->m_PathList.RecomputeBounds();
    object->OnPathsChanged();
}

}  // namespace mivo_ops
