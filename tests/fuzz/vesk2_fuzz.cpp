/*
 * Loads one .vesk2 file twice, each time into a new document: first without flags, then with the
 * insert and pages-apart flags.
 */
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/files/CQV_MivoVesk.h"
#include "tests/fuzz/FuzzInput_p.h"
#include "toolkit/core/CQV_Path.h"

// The version-2 project reader, both bodies, opened and inserted as the program does.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CQV_Path path(mivora_fuzz::WriteInput(data, size, ".vesk2"));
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
    // Both blocks have ended by now, so neither document is alive when the stroke lists are
    // deleted.
    Mivo_DeleteStrokeLists();
    return 0;
}
