#pragma once
// What every project-file fuzz target does with its input: open it, then insert it as
// pages of their own, as the program does.

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/files/project/CQV_MivoVesk.h"
#include "toolkit/core/CQV_Path.h"

namespace mivora_fuzz {

inline void LoadProjectBothWays(const CQV_Path& path)
{
    {
        CQV_MivoData document(nullptr);
        CQV_MivoVeskReader reader;
        reader.Load(path, &document, 0);
    }
    {
        CQV_MivoData document(nullptr);
        CQV_MivoVeskReader reader;
        reader.Load(path, &document, kMivoVeskLoadInsert | kMivoVeskLoadPagesApart);
    }
    // Dash styles read from the file join the process-wide list, as the application's do.
    Mivo_DeleteStrokeLists();
}

}  // namespace mivora_fuzz
