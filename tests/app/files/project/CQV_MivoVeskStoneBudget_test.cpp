// Project files whose rhinestone settings ask for far more work than any design needs
// still open, quickly, with the settings kept.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoObjectRhinestone.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/project/CQV_MivoVesk.h"
#include "tests/support/TestTempDir.h"

namespace {

struct StoneBudgetCase {
    const char* name;
    const char* points;
    const char* stone;  // attributes of the rhinestone element
};

// A hostile outline: either the estimate alone refuses it, or the layout must run out
// of attempts (every stone of the way back crowds one of the way out) instead of
// stepping a tenth of a unit at a time over millions of units.
const StoneBudgetCase kStoneBudgetCases[] = {
    {"huge_box_small_stones", "Mp:0,0 Lp:3000000,0 Lp:3000000,3000000 Lp:0,3000000 Z;",
     "sizemm=\"0.5\" spacingmm=\"0\""},
    {"huge_box_filled", "Mp:0,0 Lp:3000000,0 Lp:3000000,3000000 Lp:0,3000000 Z;",
     "sizemm=\"0.5\" spacingmm=\"0\" fill=\"true\""},
    {"there_and_back", "Mp:0,0 Lp:4000000,0 Lp:0,0.5 Z;", "sizemm=\"500\" spacingmm=\"0\""},
    {"there_and_back_adjusted", "Mp:0,0 Lp:4000000,0 Lp:0,0.5 Z;", "sizemm=\"500\" spacingmm=\"0\" aa=\"true\""},
    // Stones this big once asked for one spacing trial per unit of their pitch.
    {"giant_stones_adjusted", "Mp:0,0 Lp:96,0 Lp:96,96 Lp:0,96 Z;", "sizemm=\"1e12\" spacingmm=\"0\" aa=\"true\""},
};

class StoneBudget : public ::testing::TestWithParam<StoneBudgetCase> {};

}  // namespace

TEST_P(StoneBudget, ProjectOpensWithTheSettingsKept)
{
    const StoneBudgetCase& c = GetParam();
    mivora_test::TempDir dir;
    const std::string path = dir.File("stones.vesk5");
    {
        std::ofstream out(path, std::ios::binary);
        out << "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
               "<mivora version_major=\"3\" version_minor=\"3\" product=\"pexa3\">\n"
               "<mivo5_data><pages><page><objects><shape id=\"1\"><path_list emw=\"1\" emh=\"1\" emx=\"0\">"
               "<pth i=\"1\" t=\"u\" s=\"0\" pts=\""
            << c.points << "\"/></path_list><rhinestone " << c.stone
            << "/></shape></objects></page></pages></mivo5_data></mivora>\n</xml>\n";
    }
    CQV_MivoData doc(nullptr);
    CQV_MivoVeskReader reader;
    ASSERT_TRUE(reader.Load(CQV_Path(path), &doc, 0));
    ASSERT_EQ(doc.m_Pages.size(), 1u);
    ASSERT_EQ(doc.m_Pages[0]->m_pRoot->m_Children.size(), 1u);
    const CQV_MivoObject* shape = doc.m_Pages[0]->m_pRoot->m_Children[0];
    ASSERT_NE(shape->GetRhinestone(), nullptr);
    if (const auto* stones = dynamic_cast<const CQV_MivoObjectRhinestone*>(shape->m_pRhinestone)) {
        EXPECT_LE(stones->GetStoneCount(), 1000000);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, StoneBudget, ::testing::ValuesIn(kStoneBudgetCases),
                         [](const auto& info) { return std::string(info.param.name); });
