// The "lattice" element of project files: read through the settings' own reader,
// the bars built once the outline is read.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/project/CQV_MivoVesk.h"
#include "app/operations/CQV_MivoObjectUtilsHooks.h"
#include "tests/app/files/project/GeometryHooksScope_p.h"
#include "tests/support/TestTempDir.h"

namespace {

std::string LatticeProject(const std::string& attributes)
{
    return "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
           "<mivora version_major=\"3\" version_minor=\"3\" product=\"pexa3\">\n"
           "<mivo5_data><pages><page><objects>"
           "<shape id=\"3\"><path_list emw=\"1\" emh=\"1\" emx=\"0\"><pth i=\"1\" t=\"u\" s=\"0\" "
           "pts=\"Mp:0,0 Lp:192,0 Lp:192,96 Lp:0,96 Z;\"/></path_list>"
           "<lattice " + attributes + "/></shape>"
           "</objects></page></pages></mivo5_data></mivora>\n</xml>\n";
}

class VeskLattice : public ::testing::Test {
protected:
    mivora_test::GeometryHooksScope m_Hooks;

    const CQV_MivoObject* Open(CQV_MivoData& doc, const std::string& attributes)
    {
        const std::string path = m_Dir.Write("lattice.vesk5", LatticeProject(attributes));
        if (!CQV_MivoVeskReader().Load(CQV_Path(path), &doc, 0) || doc.m_Pages.size() != 1 ||
            doc.m_Pages[0]->m_pRoot->m_Children.empty())
            return nullptr;
        return doc.m_Pages[0]->m_pRoot->m_Children[0];
    }

    mivora_test::TempDir m_Dir;
};

TEST_F(VeskLattice, ProjectOpensWithItsSettingsAndBars)
{
    CQV_MivoData doc(nullptr);
    const CQV_MivoObject* shape = Open(doc, "line=\"v\" w=\"0.125\" g=\"0.5\" a=\"0\" r=\"0\" i=\"false\"");
    ASSERT_NE(shape, nullptr);
    const QV_LATTICE_SETTINGS* s = shape->GetLattice();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->nLines, 2);
    EXPECT_EQ(s->fWidth, 0.125);
    EXPECT_EQ(s->fGap, 0.5);
    EXPECT_EQ(s->fAngle, 0.0);
    ASSERT_NE(shape->m_pLattice, nullptr);
    // Built over the whole outline, not the empty object the element was read into.
    const CQV_Rect<double> b = shape->m_pLattice->m_Bounds;
    const CQV_Rect<double> o = shape->m_Bounds;
    EXPECT_GE(b.left, o.left - 0.5);
    EXPECT_LE(b.right, o.right + 0.5);
    EXPECT_GE(b.top, o.top - 0.5);
    EXPECT_LE(b.bottom, o.bottom + 0.5);
    EXPECT_GT(b.right - b.left, 0.6 * (o.right - o.left));
}

// Regression: a stored pitch of 0 looped while opening the file; now it opens at once,
// keeps its settings as stored and builds no bars.
TEST_F(VeskLattice, StoredPitchOfZeroBuildsNothingAtOnce)
{
    for (const char* attributes : {"w=\"0\" g=\"0\"", "w=\"0.1\" g=\"-0.1\"", "w=\"1e-9\" g=\"0\""}) {
        CQV_MivoData doc(nullptr);
        const auto start = std::chrono::steady_clock::now();
        const CQV_MivoObject* shape = Open(doc, attributes);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << attributes;
        ASSERT_NE(shape, nullptr) << attributes;
        ASSERT_NE(shape->GetLattice(), nullptr) << attributes;
        EXPECT_EQ(shape->m_pLattice, nullptr) << attributes;
    }
}

}  // namespace
