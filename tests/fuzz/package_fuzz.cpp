#include "app/records/CQV_MivoDigiFile.h"
#include "tests/fuzz/FuzzInput_p.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/CQV_Image.h"

// One input goes to the listing read, the read for use, the first-bytes read and the
// pattern picture, each the way the library reaches a package.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CQV_Path path(mivora_fuzz::WriteInput(data, size, ".mivo"));
    {
        CQV_MivoDigiFile listing;
        listing.Load(path, 1);
    }
    {
        CQV_MivoDigiFile use;
        use.Load(path, kMivoDigiReadObjects | kMivoDigiReadMainOnly);
    }
    {
        CQV_MivoDigiFile whole;
        whole.Load(path, kMivoDigiReadObjects);
        whole.ReadInfo(path);
    }
    delete Mivo_LoadPatternImage(path);
    return 0;
}
