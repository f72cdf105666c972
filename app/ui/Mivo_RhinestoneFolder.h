#pragma once
// The bundled stones are SVG files, which only the file importers read; the list
// itself stays with the document model.

class CQV_MivoRhinestoneStoneList;
class CQV_Path;

// Appends a stone for every SVG file of the folder that gives an object, named by the
// file's whole name. Always true.
bool Mivo_LoadRhinestoneFolder(CQV_MivoRhinestoneStoneList& list, const CQV_Path& folder);
