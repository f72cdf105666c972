#pragma once
// Grouping and ungrouping lists of objects, as the group and ungroup commands of the
// selection and the ungrouping step of nesting do. Undo and selection are the callers'.

#include <cstdint>
#include <vector>

class CQV_MivoObject;

// Turns a text on a path or an arch text into shapes in its place; the text object is
// replaced and deleted. Installed by the geometry code; unset, such texts stay texts.
using Mivo_ConvertTextObjectFn = bool (*)(CQV_MivoObject* text);
extern Mivo_ConvertTextObjectFn g_MivoConvertTextObject;

// A new group of the objects, owned by the caller: flag bit 0 a compound group, else a
// plain one. Its children are the list in reverse order; it is named "<group>" and it
// and its descendants take the layer colour of the last object. Null for an empty list.
CQV_MivoObject* Mivo_GroupObjects(const std::vector<CQV_MivoObject*>& objects, int flags);

// Gives the emptied group the objects again as Mivo_GroupObjects made it of them (the
// objects checked by it then): each leaves its parent, the group holds them in reverse
// order, named "<group>", in the layer colour the last object has.
void Mivo_FillGroup(CQV_MivoObject* group, const std::vector<CQV_MivoObject*>& objects);

// The page's name for the same operation.
inline CQV_MivoObject* Mivo_MakeGroup(const std::vector<CQV_MivoObject*>& objects, int flags)
{
    return Mivo_GroupObjects(objects, flags);
}

// Every group of the list hands its children, in order, to its own parent and is
// deleted; texts on a path and arch texts become shapes. Other objects stay.
bool Mivo_UngroupObjects(const std::vector<CQV_MivoObject*>& objects);

// One group (a container other than a text or the root, held by a parent) hands its
// children, in order, to its parent (appended at its end) and leaves it, emptied: the
// caller owns it then. Null, and nothing changed, for any other object. Placed: the
// group's layer has just been refreshed, so its children's points are where they show.
CQV_MivoObject* Mivo_TakeGroupApart(CQV_MivoObject* group, bool placed = false);
// The way back: the emptied group goes in at index of the parent and takes back the
// children, in order, from it. False, and nothing changed, when a child is not the
// parent's or the parent cannot hold the group. The layer is taken as refreshed, as
// the ungroup it takes back left it.
bool Mivo_PutGroupBack(CQV_MivoObject* group, CQV_MivoObject* parent, int64_t index,
                       const std::vector<CQV_MivoObject*>& children);

// RemoveChildren(children, false) of children whose layer has just been refreshed: a
// child no ancestor moves keeps its points, already where it shows, instead of being
// mapped through its matrix a second time.
void Mivo_RemovePlacedChildren(CQV_MivoObject* parent, const std::vector<CQV_MivoObject*>& children);

// Appends the non-null objects of source to destination.
void Mivo_AppendNonNull(std::vector<CQV_MivoObject*>& destination, const std::vector<CQV_MivoObject*>& source);
