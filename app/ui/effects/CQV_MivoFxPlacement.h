#pragma once
// Puts a new object made from the selection (a shadow, an extruded body) behind the
// backmost selected object and records it as the action's one added object.

class CQV_MivoObject;
class CQV_MivoPage;
class CQV_MivoSelection;
class CQV_UndoAction_Mivo;

// The object goes into the backmost selected object's parent one place below it (at
// its index minus one, 0 at least), or first on the page without a selection; the
// selection is cleared. The action, when given, ends holding the one added object and
// replays it on undo. False (nothing changed, the object still the caller's) when it
// could not be inserted.
bool Mivo_InsertBehindSelection(CQV_MivoPage* pPage, CQV_MivoSelection* pSelection, CQV_MivoObject* pObject,
                                CQV_UndoAction_Mivo* pAction);
