#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/document/CQV_MivoObject.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "app/files/svg/CQV_SvgFilterRegion.h"
#include "app/files/svg/CQV_SvgParser.h"

using svgtk::CQV_SvgFilterRegion;

TEST(SvgFilterRegion, ReadsTheRegionWithItsDefaults)
{
    const CQV_SvgFilterRegion fresh;
    EXPECT_EQ(fresh.m_nFilterUnits, 0);
    EXPECT_EQ(fresh.m_nPrimitiveUnits, 1);
    for (const svgtk::CQV_SvgLength* l : {&fresh.x, &fresh.y, &fresh.width, &fresh.height})
        EXPECT_EQ(l->value, 0);

    const struct {
        const char* name;
        std::vector<const char*> attributes;
        double x, y, w, h;
        int unitX, unitW;
    } cases[] = {
        {"none given", {}, -10, -10, 120, 120, svgtk::QV_SVG_UNIT_PERCENT, svgtk::QV_SVG_UNIT_PERCENT},
        {"all given", {"x", "5", "y", "2", "width", "3in", "height", "40"}, 5, 2, 3, 40, svgtk::QV_SVG_UNIT_PX,
         svgtk::QV_SVG_UNIT_IN},
        {"only the width", {"width", "50%"}, -10, -10, 50, 120, svgtk::QV_SVG_UNIT_PERCENT,
         svgtk::QV_SVG_UNIT_PERCENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<const char*> list = c.attributes;
        list.push_back(nullptr);
        CQV_SvgFilterRegion region;
        EXPECT_EQ(region.ReadAttributes(list.data()), 0);
        EXPECT_DOUBLE_EQ(region.x.value, c.x);
        EXPECT_DOUBLE_EQ(region.y.value, c.y);
        EXPECT_DOUBLE_EQ(region.width.value, c.w);
        EXPECT_DOUBLE_EQ(region.height.value, c.h);
        EXPECT_EQ(region.x.unit, c.unitX);
        EXPECT_EQ(region.width.unit, c.unitW);
    }

    int target = 0, source = 7;
    void* to = &target;
    void* from = &source;
    CQV_SvgFilterRegion::CopyContext(&to, &from);
    EXPECT_EQ(to, &source);
    EXPECT_EQ(CQV_SvgFilterRegion::Render(nullptr), 0);
    EXPECT_EQ(CQV_SvgFilterRegion::EndRender(nullptr), 0);
}

// A filter keeps its region in the parsed tree; neither it nor anything inside it is
// drawn, so a file with a filter imports as the same file without one.
TEST(SvgFilterRegion, FiltersAreParsedButNotDrawn)
{
    const std::string plain = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"200\">"
                              "<rect x=\"10\" y=\"20\" width=\"72\" height=\"36\" fill=\"red\"/></svg>";
    const std::string filtered =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"200\"><defs>"
        "<filter id=\"soft\" x=\"-5%\" width=\"110%\"><feGaussianBlur stdDeviation=\"3\"/>"
        "<rect x=\"150\" y=\"150\" width=\"40\" height=\"40\"/></filter></defs>"
        "<filter id=\"loose\"><rect x=\"0\" y=\"0\" width=\"190\" height=\"190\"/></filter>"
        "<rect x=\"10\" y=\"20\" width=\"72\" height=\"36\" fill=\"red\" filter=\"url(#soft)\"/></svg>";

    qvsvgparser::CQV_SvgParser parser;
    ASSERT_TRUE(parser.ParseMemory(filtered.data(), filtered.size()));
    EXPECT_EQ(parser.m_LastStatus, 0);
    const qvsvgparser::QV_SVG_ELEMENT* soft = qvsvgparser::QV_SvgFetchElementById(parser.GetDocument(), "soft");
    ASSERT_NE(soft, nullptr);
    EXPECT_EQ(soft->kind, qvsvgparser::QV_SVG_KIND_FILTER);
    ASSERT_TRUE(soft->filterRegion);
    EXPECT_DOUBLE_EQ(soft->filterRegion->x.value, -5);
    EXPECT_DOUBLE_EQ(soft->filterRegion->y.value, -10);
    EXPECT_DOUBLE_EQ(soft->filterRegion->width.value, 110);
    EXPECT_DOUBLE_EQ(soft->filterRegion->height.value, 120);

    const auto size = [](const std::string& text) {
        CQV_MivoObjectImporterSvg importer;
        std::unique_ptr<CQV_MivoObject> tree(
            importer.ImportMemory(text.data(), text.size(), CQV_MivoObjectImporterSvg::kSvg72Dpi));
        return tree ? std::make_pair(tree->GetWidth(), tree->GetHeight()) : std::make_pair(-1.0, -1.0);
    };
    EXPECT_EQ(size(filtered), size(plain));
    EXPECT_NEAR(size(filtered).first, 1.0, 1e-9);
    EXPECT_NEAR(size(filtered).second, 0.5, 1e-9);
}
