#pragma once
// The unfilled outlines (guides, templates) the effects show beside their results.

class CQV_MivoObjectGroup;
class CQV_MivoObjectShape;
class CQV_MivoPathList;

// A new shape without fill holding a copy of the outline; the caller owns it.
CQV_MivoObjectShape* Mivo_NewFxOutlineShape(const CQV_MivoPathList* pOutline);
// Adds such a shape to the group and deletes the outline (and nulls the pointer).
void Mivo_MoveFxOutlineInto(CQV_MivoObjectGroup* pGroup, CQV_MivoPathList*& pOutline);
