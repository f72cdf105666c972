#pragma once
// Library font packages (".mivofont") as the font code sees them: a font reference
// made from a package, and the font bytes read out of one. Both back the font code's
// package hooks, which point here; this file also installs the font packages' maker of
// font references (CQV_MivoDigiFont::CreateFontRef).

#include "app/document/CQV_MivoFontRef.h"
#include "app/records/CQV_MivoDigiFile.h"

// The font tag of a package to be written, from a font file: the font's own name is
// read from the file. False when the file is no font.
bool Mivo_SetFontTagFromFile(CQV_MivoDigiFile_TagContentFont& tag, const CQV_Path& fontFile);

bool Mivo_ReadDigiFontPackage(const CQV_Path& path, CQV_MivoLibraryContext* context, unsigned char** bytes,
                              size_t* size);
CQV_MivoFontRef* Mivo_LoadDigiFontPackage(const CQV_Path& path, CQV_MivoLibraryContext* context);
// Points CQV_MivoDigiFont::CreateFontRef here.
void Mivo_InstallDigiFontRefHook();
