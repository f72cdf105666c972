#include "app/records/CQV_MivoDigiFile.h"
#include "tests/fuzz/FuzzInput_p.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/CQV_Image.h"

// One input goes to the listing read, the read for use, the first-bytes read, the
// pattern picture and the bundle readers, each the way the library reaches a package.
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
    {
        CQV_MivoDigiBundle bundle;
        bundle.Load(path, kMivoDigiReadObjects);
        CQV_MivoDigiBundleCanvas canvases;
        canvases.Load(path, 0);
    }
    return 0;
}
