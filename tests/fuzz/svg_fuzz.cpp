#include <memory>

#include "app/document/CQV_MivoObject.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "tests/fuzz/FuzzInput_p.h"
#include "toolkit/core/CQV_Path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Compressed input goes in as .svgz, the rest as .svg; the importer reads both.
    const bool gzip = size >= 2 && data[0] == 0x1F && data[1] == 0x8B;
    const CQV_Path path(mivora_fuzz::WriteInput(data, size, gzip ? ".svgz" : ".svg"));
    CQV_MivoObjectImporterSvg importer;
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(path, 0));
    return 0;
}
