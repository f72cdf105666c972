#include <memory>

#include "app/document/CQV_MivoObject.h"
#include "app/files/pdf/CQV_MivoObjectImporterPdf.h"
#include "tests/fuzz/FuzzInput_p.h"
#include "toolkit/core/CQV_Path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CQV_Path path(mivora_fuzz::WriteInput(data, size, ".pdf"));
    CQV_MivoObjectImporterPdf importer;
    const int64_t nPages = importer.CountPages(path);
    // The first pages are enough to reach every reader; the rest repeat them.
    for (int64_t i = 0; i < nPages && i < 3; ++i) {
        CQV_MivoObjectImporterPdf pageImporter;
        std::unique_ptr<CQV_MivoObject> tree(pageImporter.ImportPage(path, i, 0));
    }
    return 0;
}
