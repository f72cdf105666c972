#include "app/records/CQV_MivoBladePreset.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "tests/fuzz/FuzzInput_p.h"
#include "toolkit/core/CQV_Path.h"

// Blade and material preset files share their frame; one input goes to both readers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CQV_Path path(mivora_fuzz::WriteInput(data, size, ".xml"));
    CQV_MivoBladePresetManager blades("fuzz");
    blades.Load(path, true);
    CQV_MivoCutMaterialPresetManager materials("fuzz");
    materials.Load(path, true);
    return 0;
}
