/*
 * Imports the fuzz input as a .pes embroidery file. The object tree that comes back is owned here
 * and freed before the next input.
 */
#include <memory>

#include "app/document/CQV_MivoObject.h"
#include "app/files/embroidery/CQV_MivoObjectImporterEmbroidery.h"
#include "tests/fuzz/FuzzInput_p.h"
#include "toolkit/core/CQV_Path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CQV_Path path(mivora_fuzz::WriteInput(data, size, ".pes"));
    CQV_MivoObjectImporterPes importer;
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(path, 0));
    return 0;
}
