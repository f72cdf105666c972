// The guides of a page saved with the project and read back: each list keeps its
// order, colours, flags, names and angles. The saved file is also read by Python's
// XML parser, which sees the horizontal guides first, each in the order added.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGuideline.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/project/CQV_MivoVeskV5.h"
#include "tests/app/document/GuidelineText_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

namespace {

using mivora_test::GuidelineListText;

// One row of the guide table. The rows are brace lists, so the member order here is the column
// order there. Type 0 ends up in the horizontal list and type 1 in the vertical one.
struct GuideCase {
    uint32_t type;
    double x, y, angle;
    CQV_Color colour;
    bool locked, visible;
    const char* name;
};

} // namespace

TEST(VeskGuides, EachListKeepsItsOrderColoursAndFlags)
{
    // Added interleaved and out of position order, so neither sorting nor type
    // grouping could pass for keeping the order.
    const GuideCase cases[] = {
        {0, 0.0, 5.25, 0.0, CQV_Color(1.0, 0.0, 0.0), false, true, "top"},
        {1, 7.5, 0.0, 0.0, CQV_Color(0.0, 0.5, 0.0), true, true, ""},
        {0, 1.0, 0.125, 12.5, CQV_Color(0.0, 0.0, 1.0), true, false, "low"},
        {1, 0.5, 3.0, 0.0, CQV_Color(0.2, 0.4, 0.6), false, false, "left"},
        {0, 0.0, 3.333333, 0.0, CQV_Color(0.0, 0.0, 0.0), false, true, ""},
        {1, 11.75, 0.0, 0.0, CQV_Color(1.0, 1.0, 0.0), true, false, ""},
    };
    CQV_MivoData doc(nullptr);
    auto* page = new CQV_MivoPage(&doc);
    doc.AddPage(page);
    for (const GuideCase& c : cases) {
        auto* g = new CQV_MivoGuideline();
        g->m_nType = c.type;
        g->m_fX = c.x;
        g->m_fY = c.y;
        g->m_fAngle = c.angle;
        g->m_Color = c.colour;
        g->m_bLocked = c.locked;
        g->m_bVisible = c.visible;
        g->m_strName = c.name;
        // A refused guide stops the test here, so the counts below stand for the whole table:
        // three rows of each type.
        ASSERT_TRUE(page->GetGuides()->Add(g));
    }
    // Both texts are taken before saving and serve as the reference. The size checks keep two
    // empty lists from passing as equal later.
    const std::vector<std::string> h = GuidelineListText(page->GetGuides()->m_vHorizontal);
    const std::vector<std::string> v = GuidelineListText(page->GetGuides()->m_vVertical);
    ASSERT_EQ(h.size(), 3u);
    ASSERT_EQ(v.size(), 3u);

    mivora_test::TempDir dir;
    const std::string path = dir.File("guides.vesk5");
    CQV_MivoVeskWriter writer;
    ASSERT_TRUE(writer.Save(CQV_Path(path), &doc, 0));
    // Reading into a second document means that whatever matches below has come through the file.
    CQV_MivoData loaded(nullptr);
    CQV_MivoVeskReader reader;
    ASSERT_TRUE(reader.Load(CQV_Path(path), &loaded, 0));
    ASSERT_NE(loaded.GetPage(0), nullptr);
    CQV_MivoGuidelineList* read = loaded.GetPage(0)->GetGuides();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(GuidelineListText(read->m_vHorizontal), h);
    EXPECT_EQ(GuidelineListText(read->m_vVertical), v);

    // Starts at a failing value, so a run that sets no status cannot pass for success.
    int status = -1;
    // The single quotes keep a path with spaces in one piece for the shell; neither path may hold
    // a single quote itself.
    const std::string lines = mivora_test::RunCommand(
        "/usr/bin/python3 '" + std::string(MivoraTestPath("tests/app/files/vesk_guides_read.py")) + "' '" + path + "'",
        &status);
    EXPECT_EQ(status, 0) << lines;
    std::vector<std::string> seen;
    size_t start = 0;
    // Cuts at newlines: "a\nb\n" gives "a" and "b". Text after the last newline is dropped, so the
    // script has to end its last line too.
    for (size_t end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1)
        seen.push_back(lines.substr(start, end - start));
    // The last field is the locked digit, then the visible one: "low" is locked and hidden, hence
    // 10. Angle and colour do not appear in these lines.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "0|h|top|0.000000|5.250000|01",
                        "0|h|low|1.000000|0.125000|10",
                        "0|h||0.000000|3.333333|01",
                        "0|v||7.500000|0.000000|11",
                        "0|v|left|0.500000|3.000000|00",
                        "0|v||11.750000|0.000000|10",
                    }))
        << lines;
}
