#include <cstdio>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/files/project/CQV_MivoAutoSaveStore.h"
#include "tests/fuzz/FuzzInput_p.h"

// The auto-saved copy as the next start reads it back: the bytes as the index (whose
// entries may name the same bytes as the page file "_sa_1_1") and as a page file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Written in place under their own names, not renamed there: a rename made every
    // input open both files anew.
    static const std::string folder = mivora_fuzz::PrivateFolder();
    static const std::string index = folder + "/_mivoauto_1", pageFile = folder + "/_sa_1_1";
    mivora_fuzz::WriteInputAt(index, data, size);
    mivora_fuzz::WriteInputAt(pageFile, data, size);
    {
        CQV_MivoData document(nullptr);
        CQV_MivoAutoSave autoSave;
        Mivo_AutoSaveReadIndex(autoSave, &document, CQV_Path(index));
    }
    {
        CQV_MivoData document(nullptr);
        Mivo_AutoSaveReadPageFile(CQV_Path(pageFile), &document);
    }
    // Dash styles read from the file join the process-wide list, as the application's do.
    Mivo_DeleteStrokeLists();
    return 0;
}
