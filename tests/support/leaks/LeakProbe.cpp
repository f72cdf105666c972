// Leaks one block of its own beside the font library's process caches, so that the
// leak check can be seen to fail on ours with a stack that names where it was made,
// and to pass over the ones tests/lsan.supp allows.
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <cstring>

namespace leak_probe {

void* g_pKept = nullptr;

void KeepABlockInTheLibrary();

__attribute__((noinline)) void MivoraLeakProbeMakesABlock()
{
    g_pKept = std::malloc(77);
    g_pKept = nullptr;
}

} // namespace leak_probe

int main(int argc, char** argv)
{
    // The block first: the font library's set-up then writes over the stack that
    // still held its address.
    if (argc > 1 && std::strcmp(argv[1], "--leak") == 0)
        leak_probe::MivoraLeakProbeMakesABlock();
    leak_probe::KeepABlockInTheLibrary();
    FcInit();
    FcFontSet* pFonts = FcConfigGetFonts(nullptr, FcSetSystem);
    (void)pFonts;
    return 0;
}
