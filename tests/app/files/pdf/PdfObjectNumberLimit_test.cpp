// Object numbers and table sizes past the PDF format's limit of 8,388,607 objects, in
// a damaged file that is repaired and in an intact one: each read ends at once, the
// page of a file that has one still comes in, and the rest fail as any unreadable PDF.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/files/pdf/CQV_MivoObjectImporterPdf.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

namespace pdf_object_number_limit {

struct Case {
    const char* name;  // the saved input of the pdf fuzz target
    int64_t pages;
};

size_t Shapes(const CQV_MivoObject* o)
{
    size_t n = dynamic_cast<const CQV_MivoObjectShape*>(o) ? 1 : 0;
    for (const CQV_MivoObject* child : o->m_Children)
        n += Shapes(child);
    return n;
}

class PdfObjectNumberLimit : public ::testing::TestWithParam<Case> {};

TEST_P(PdfObjectNumberLimit, ReadEndsAndKeepsThePage)
{
    const Case& c = GetParam();
    const std::string path = std::string(MivoraTestPath("tests/fuzz/corpus/pdf")) + "/" + c.name;
    CQV_MivoObjectImporterPdf counter;
    ASSERT_EQ(counter.CountPages(CQV_Path(path.c_str())), c.pages);
    CQV_MivoObjectImporterPdf importer;
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportPage(CQV_Path(path.c_str()), 0, 0));
    if (c.pages == 0) {
        EXPECT_EQ(tree, nullptr);
        return;
    }
    ASSERT_NE(tree, nullptr);
    // The one blue rectangle the page draws.
    EXPECT_EQ(Shapes(tree.get()), 1u);
}

INSTANTIATE_TEST_SUITE_P(Inputs, PdfObjectNumberLimit,
                         ::testing::Values(Case{"regress-repair-catalog-999999", 0},
                                           Case{"regress-repair-catalog-999999999", 0},
                                           Case{"regress-repair-page-and-stray-object", 1},
                                           Case{"regress-size-999999999", 1}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name;
                         });

// Each shape's sub-paths and fill, in the order of the tree.
void Outline(const CQV_MivoObject* o, std::vector<std::pair<int64_t, int32_t>>& out)
{
    if (const auto* shape = dynamic_cast<const CQV_MivoObjectShape*>(o)) {
        int32_t fill = 0;
        shape->GetFillType(fill);
        out.emplace_back(shape->GetSubPathCount(), fill);
    }
    for (const CQV_MivoObject* child : o->m_Children)
        Outline(child, out);
}

std::vector<std::pair<int64_t, int32_t>> ImportOutline(const std::string& path)
{
    CQV_MivoObjectImporterPdf importer;
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportPage(CQV_Path(path.c_str()), 0, 0));
    std::vector<std::pair<int64_t, int32_t>> out;
    if (tree)
        Outline(tree.get(), out);
    return out;
}

// Files that cairo, ghostscript and matplotlib wrote, their cross-reference table and
// trailer cut off: the repaired table, now written in runs, reads them as the intact.
TEST(PdfObjectNumberLimit, RepairedFilesOfOtherProgramsImportAsTheIntact)
{
    mivora_test::TempDir dir;
    for (const char* name : {"cairo_shapes.pdf", "cairo_forms_pictures.pdf", "gs_shapes.pdf", "gs_forms.pdf",
                             "matplotlib_line.pdf", "matplotlib_bars.pdf"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string(MivoraTestPath("tests/app/files/data/corpus/pdf")) + "/" + name;
        std::string bytes;
        {
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        const size_t table = bytes.rfind("\nxref");
        ASSERT_NE(table, std::string::npos);
        const std::string cut = dir.Write(std::string("cut-") + name, bytes.substr(0, table + 1));
        const auto intact = ImportOutline(path);
        ASSERT_FALSE(intact.empty());
        EXPECT_EQ(ImportOutline(cut), intact);
    }
}

}  // namespace pdf_object_number_limit
