#include "app/document/CQV_MivoDigiObjects.h"
#include "app/document/CQV_MivoObject.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "tests/fuzz/FuzzInput_p.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/CQV_Image.h"

// One input goes to the listing read and its thumbnails, the read for use (objects
// built from their blocks), the first-bytes read, the extra designs, the pattern
// picture and the bundle readers, each the way the library and the workspace reach a
// package.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Mivo_InstallDigiObjectCodec();
    const CQV_Path path(mivora_fuzz::WriteInput(data, size, ".mivo"));
    {
        CQV_MivoDigiFile listing;
        if (listing.Load(path, 1) && listing.GetContents())
            delete listing.GetContents()->GetThumbnail(path);
        CQV_MivoDigiPattern pattern;
        if (pattern.Load(path, 1) && pattern.GetContentPattern())
            delete pattern.GetContentPattern()->GetThumbnail(path);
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
    {
        CQV_MivoDigiFile_TagContents loader;
        delete loader.LoadObject(path);
        CQV_MivoDigiFile extras;
        for (long i = 0; i < 3; ++i) {
            delete extras.GetExtraObject(i, path, 0, 0);
            delete extras.GetExtraObject(i, path, 0, 1);
        }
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
