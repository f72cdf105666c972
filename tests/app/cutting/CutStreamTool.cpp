// Prints the command stream of the fixture page: one line per HPGL command object,
// then the HPGL text. Usage: mivora_cut_stream [--pen]  (--pen: no blade offset).

#include <cstdio>
#include <cstring>

#include "CutRoadFixture_p.h"

namespace {

const char* KindName(int kind)
{
    static const char* const names[] = {"?", "move", "path", "line", "curve", "swivel", "start straight",
                                         "swivel continue", "finished", "start cut", "end cut", "draw", "cut",
                                         "score", "begin blackout", "end blackout", "begin pierce", "end pierce",
                                         "colour", "engrave", "tool", "z depth", "passes", "flex cut", "preset"};
    // Kind 0, negative kinds and kinds from 25 up all print "?". 25 is the length of the table, so
    // the bound has to move with the names.
    return kind > 0 && kind < 25 ? names[kind] : "?";
}

} // namespace

int main(int argc, char** argv)
{
    const bool pen = argc > 1 && std::strcmp(argv[1], "--pen") == 0;
    // The blade parameters are global. They are reset first and entry 0 is changed for --pen
    // afterwards, both before the page goes through the builder.
    Mivo_HpglResetParams();
    if (pen)
        g_HpglBladeParams[0].bCompensate = g_HpglBladeParams[0].bOvercut = false;
    // Owns the shapes; BuildPage hands only raw pointers to the path list, so the page has to
    // outlive that call.
    auto page = cut_road_fixture::MakePage();
    TestCutter cutter;
    CQV_MivoHpglCommandBuilder builder;
    cut_road_fixture::BuildPage(page, cutter, builder);
    for (const CQV_MivoHpglCommand* c : builder.m_List.m_Commands) {
        std::printf("%-15s", KindName(c->GetKind()));
        switch (c->GetKind()) {
        case kHpglMove:
            std::printf(" %.1f %.1f", c->x, c->y);
            break;
        case kHpglCutPath:
            std::printf(" %zu points%s", c->m_Output.size(), c->m_bClosed ? ", closed" : "");
            break;
        case kHpglCutLineStart:
            // Only the starting line command prints its pivot and point count. A continuing one
            // falls to the default and prints its name alone, though its points do appear in the
            // HPGL text below.
            std::printf(" pivot %.1f %.1f, %zu points", c->m_Pivot.x, c->m_Pivot.y, c->m_Points.size());
            break;
        case kHpglToolIndex:
        case kHpglMultiCutPass:
            std::printf(" %lld", static_cast<long long>(c->m_nValue));
            break;
        default:
            break;
        }
        std::printf("\n");
    }
    std::printf("%s\n", cut_road_fixture::HpglText(builder).c_str());
    return 0;
}
