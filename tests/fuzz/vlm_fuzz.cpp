// Velmora project archives: the unpack, the project description and the page
// objects, whose pictures are traced into their cut lines.

#include <memory>

#include "app/document/CQV_MivoObject.h"
#include "app/files/machine/CQV_MivoObjectImporterVlm.h"
#include "app/trace/CQV_TraceBitmap.h"
#include "tests/fuzz/FuzzInput_p.h"
#include "toolkit/core/CQV_Path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Mivo_InstallPngCutTracer();
    const CQV_Path path(mivora_fuzz::WriteInput(data, size, ".vlm"));
    CQV_MivoObjectImporterVlm importer;
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(path, 0));
    return 0;
}
