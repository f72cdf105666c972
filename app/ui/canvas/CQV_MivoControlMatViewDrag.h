#pragma once
// Items dragged inside the program (library entries) travel as ids: the drag source
// registers the entry for the drag and puts the id under QV_MAT_DRAG_ITEM_TYPE; the
// mat looks it up when the drop comes from this process. No address ever crosses the
// drag data, so nothing another program offers is taken for an entry.

#include <cstdint>

class CQV_MivoFileEntry;

// A new id (never 0) for the entry; the entry stays the caller's.
uint64_t Mivo_RegisterDraggedEntry(CQV_MivoFileEntry* entry);
// The entry of a registered id, else null.
CQV_MivoFileEntry* Mivo_FindDraggedEntry(uint64_t id);
// The drag ended; the id is no longer known.
void Mivo_ReleaseDraggedEntry(uint64_t id);
