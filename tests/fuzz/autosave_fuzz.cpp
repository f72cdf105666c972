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
    const std::string index = mivora_fuzz::WriteInput(data, size, "");
    const std::string folder = mivora_fuzz::PrivateFolder();
    std::rename(index.c_str(), (folder + "/_mivoauto_1").c_str());
    mivora_fuzz::WriteInput(data, size, "");
    std::rename(index.c_str(), (folder + "/_sa_1_1").c_str());
    {
        CQV_MivoData document(nullptr);
        CQV_MivoAutoSave autoSave;
        Mivo_AutoSaveReadIndex(autoSave, &document, CQV_Path(folder + "/_mivoauto_1"));
    }
    {
        CQV_MivoData document(nullptr);
        Mivo_AutoSaveReadPageFile(CQV_Path(folder + "/_sa_1_1"), &document);
    }
    // Dash styles read from the file join the process-wide list, as the application's do.
    Mivo_DeleteStrokeLists();
    return 0;
}
