// Versions 2 to 4 have no clip modes: a clip group saved in them comes back as its
// content, unclipped, never with its clip outline drawn as a filled shape.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectClip.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/pdf/CQV_MivoObjectImporterPdf.h"
#include "app/files/project/CQV_MivoVesk.h"
#include "tests/app/files/svg/SvgRenderCompare_p.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

int CountClips(const CQV_MivoObject* o)
{
    int n = o->m_Clip != kMivoClipNone && !o->m_Children.empty() ? 1 : 0;
    for (const CQV_MivoObject* c : o->m_Children)
        n += CountClips(c);
    return n;
}

bool DrawPage(const CQV_MivoPage& page, CQV_Image& out)
{
    CQV_MivoGfxContext ctx;
    if (!ctx.Create(320, 220, 1))
        return false;
    ctx.Clear(0xFFFFFF);
    for (CQV_MivoObject* c : page.m_pRoot->m_Children)
        mivora_svg_test::DrawTree(c, ctx);
    return ctx.CopyToImage(&out);
}

class VeskOldClips : public ::testing::TestWithParam<const char*> {};

// A matplotlib chart (every series in a clip group of the axes) saved and reopened.
TEST_P(VeskOldClips, ChartComesBackAsItsContent)
{
    mivora_test::TempDir dir;
    CQV_MivoObjectImporterPdf importer;
    const std::string chart = std::string(MivoraTestPath("tests/app/files/data")) + "/corpus/pdf/matplotlib_line.pdf";
    CQV_MivoObject* tree = importer.ImportPage(CQV_Path(chart), 0, 0);
    ASSERT_TRUE(tree);
    ASSERT_GT(CountClips(tree), 0);
    CQV_MivoData doc(nullptr);
    auto* page = new CQV_MivoPage(&doc);
    page->m_pRoot->AddChild(tree);
    doc.AddPage(page);
    CQV_Image before;
    ASSERT_TRUE(DrawPage(*page, before));

    const std::string path = dir.File(std::string("chart.") + GetParam());
    CQV_MivoVeskWriter writer;
    ASSERT_TRUE(writer.Save(CQV_Path(path), &doc, kMivoVeskSaveNoPreview));
    CQV_MivoData back(nullptr);
    CQV_MivoVeskReader reader;
    ASSERT_TRUE(reader.Load(CQV_Path(path), &back, 0));
    ASSERT_EQ(back.m_Pages.size(), 1u);
    EXPECT_EQ(CountClips(back.m_Pages[0]->m_pRoot), 0);
    CQV_Image after;
    ASSERT_TRUE(DrawPage(*back.m_Pages[0], after));
    // The chart's content lies within its axes: unclipped, it draws as it did.
    EXPECT_LT(mivora_svg_test::ShareOfDifferentPixels(before, after, 64), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Versions, VeskOldClips, ::testing::Values("vesk4", "vesk3", "vesk2"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
