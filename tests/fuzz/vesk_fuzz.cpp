#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/records/CQV_MivoProjectInfo.h"
#include "app/files/project/CQV_MivoVesk.h"
#include "tests/fuzz/FuzzInput_p.h"
#include "tests/fuzz/VeskFuzz_p.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/CQV_ImagePng.h"

// The project-file reader as opening a file uses it, then the preview and help readers
// of the file views.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CQV_Path path(mivora_fuzz::WriteInput(data, size, ".vesk5"));
    mivora_fuzz::LoadProjectBothWays(path);
    // The same bytes as a version-1 project (a cartridge design).
    const CQV_Path old(mivora_fuzz::WriteInput(data, size, ".vesk"));
    for (uint32_t flags : {0u, static_cast<uint32_t>(kMivoVeskLoadInsert)}) {
        CQV_MivoData document(nullptr);
        CQV_MivoVeskReader reader;
        reader.Load(old, &document, flags);
    }
    Mivo_DeleteStrokeLists();
    CQV_ImagePng image;
    CQV_MivoVeskReader preview;
    preview.ReadPreview(path, image);
    CQV_MivoVesk base;
    base.DetectVersion(path);
    CQV_MivoProjectInfo info;
    const std::string folder = mivora_fuzz::PrivateFolder() + "/help";
    base.ReadProjectHelp(path, CQV_Path(folder), info);
    return 0;
}
