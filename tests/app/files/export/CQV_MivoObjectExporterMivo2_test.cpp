// The hand-over file of the version-2 edition, read back by the version-2 reader: one
// plain shape per drawable object, at its place, outlines compared with shapely.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/files/export/CQV_MivoObjectExporterMivo2.h"
#include "app/files/project/CQV_MivoVesk.h"
#include "tests/app/document/CQV_MivoTextTestHelpers.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"

namespace mivo2_export {

// The rings of an object where it stands, curves in 32 steps, one line each.
void WriteRings(std::ofstream& out, char set, int number, CQV_MivoObject* object)
{
    // Each output line is the set letter, the object number and then x y pairs. The test below
    // writes the original as set A and the object read back as set B under the same number, so the
    // comparing script can match them.
    CQV_MivoPathList* paths = object->GetPathList(0xFFFF);
    for (const CQV_MivoSubPath* sub : paths->SubPaths()) {
        const std::vector<CQV_MivoPoint*>& p = sub->m_Points;
        // Fewer than three nodes enclose no area, so there is no ring to compare.
        if (p.size() < 3)
            continue;
        out << set << ' ' << number;
        // 17 significant digits are enough to write a double and read the same value back.
        out.precision(17);
        out << ' ' << p[0]->x << ' ' << p[0]->y;
        // The step depends on the node: a curve uses up three nodes, a straight line one.
        for (size_t k = 1; k < p.size();) {
            // A curve needs two more nodes after its first control point; the second condition
            // keeps the read of p[k + 2] inside the list.
            if (p[k]->IsControlPoint() && k + 2 < p.size()) {
                const CQV_MivoPoint *a = p[k - 1], *b = p[k], *c = p[k + 1], *d = p[k + 2];
                // Starts at 1 because the curve's start was already written as the previous point.
                // At i = 32, t is 1 and u is 0, so the last point is d itself; halfway, at i = 16,
                // the four nodes weigh 1/8, 3/8, 3/8 and 1/8.
                for (int i = 1; i <= 32; ++i) {
                    const double t = i / 32.0, u = 1 - t;
                    const double x = u * u * u * a->x + 3 * u * u * t * b->x + 3 * u * t * t * c->x + t * t * t * d->x;
                    const double y = u * u * u * a->y + 3 * u * u * t * b->y + 3 * u * t * t * c->y + t * t * t * d->y;
                    out << ' ' << x << ' ' << y;
                }
                k += 3;
            } else {
                out << ' ' << p[k]->x << ' ' << p[k]->y;
                ++k;
            }
        }
        out << '\n';
    }
}

std::string ReadAll(const std::string& path)
{
    // Binary mode keeps the bytes as they are. A file that can't be opened gives an empty string,
    // not an error.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(CQV_MivoObjectExporterMivo2, PageReadsBackAsOneShapePerDrawableObjectAtItsPlace)
{
    mivora_test::TempDir dir;
    ScopedTextDocument scope;
    CQV_MivoData doc(nullptr);
    // A mat stored as 24 by 12 with orientation 1 is laid out as 12 by 24. The test later expects
    // the stored pair in the file and the swapped pair in the options.
    doc.SetMatSize(24, 12);
    doc.m_Orientation = 1;
    auto* page = new CQV_MivoPage(&doc);
    doc.AddPage(page);
    std::vector<CQV_MivoObject*> drawn;  // in the order the layers must come
    auto* square = new CQV_MivoObjectShape();
    square->m_PathList.AddRect(CQV_Rect<double>(10, 20, 202, 116));
    square->SetName("square");
    square->m_FillColor = CQV_Color(1.0, 0.0, 0.0);
    auto* turned = new CQV_MivoObjectShape();
    turned->m_PathList.MoveTo(0, 300, 300);
    turned->m_PathList.LineTo(480, 310);
    turned->m_PathList.LineTo(400, 512.25);
    turned->m_PathList.EndPath(1);
    // The ampersand has to be escaped in XML, so this name checks that it comes back as typed.
    turned->SetName("turned & moved");
    turned->RotateBy(33);
    turned->Translate(0, 40.125, -7);
    // Confirms that GetPathList returns nodes with the rotation and shift applied. If it returned
    // them as entered, the comparison at the end would not test the position.
    ASSERT_NE(turned->GetPathList(0xFFFF)->SubPaths()[0]->m_Points[0]->x, 300.0);
    auto* round = new CQV_MivoObjectShape();
    round->m_PathList.AddCircle(CQV_Rect<double>(500, 100, 692.5, 260));
    auto* text = new CQV_MivoObjectGroupText();
    Type(*text, "Mivor");
    text->Translate(0, 96, 600);
    auto* image = new CQV_MivoObjectImage();
    {
        // The image object loads from a file, so a 2 by 2 picture is saved first.
        CQV_Image picture;
        picture.Create(2, 2, 32);
        QV_SaveImagePng(picture, CQV_Path(dir.File("p.png")));
        image->LoadFromFile(CQV_Path(dir.File("p.png")), nullptr);
    }
    // The image stands between drawable objects on purpose: leaving it out must not disturb the
    // order of the layers after it.
    for (CQV_MivoObject* o : std::vector<CQV_MivoObject*>{square, turned, round, image, text})
        page->m_pRoot->AddChild(o);

    const std::string file = dir.File("mivo2.vesk2");
    CQV_MivoObjectExporterOptions options;
    CQV_MivoObjectExporterMivo2 exporter;
    ASSERT_TRUE(exporter.ExportFile(&doc, page, CQV_Path(file), &options));
    // The mat as stored, the orientation by word, the options given the mat as laid out.
    const std::string written = ReadAll(file);
    // rfind from position 0 tests that the file begins with exactly this text.
    EXPECT_EQ(written.rfind("<xml version=\"1.0\" encoding=\"UTF-8\">\n<mivora version_major=\"2\" version_minor=\"44\">\n"
                            "<mivo2_data mat_w=\"24\" mat_h=\"12\" mat_orientation=\"vertical\"",
                            0),
              0u)
        << written.substr(0, 300);
    EXPECT_EQ(options.fWidth, 12.0);
    EXPECT_EQ(options.fHeight, 24.0);
    std::string said;
    EXPECT_EQ(mivora_test::RunAndRead("xmllint --noout --nonet '" + file + "' 2>&1", said), 0) << said;

    CQV_MivoData back(nullptr);
    CQV_MivoVeskReader reader;
    ASSERT_TRUE(reader.Load(CQV_Path(file), &back, 0));
    ASSERT_EQ(back.m_Pages.size(), 1u);
    double w = 0, h = 0;
    back.GetMatSizeInches(&w, &h);
    EXPECT_EQ(w, 24.0);
    EXPECT_EQ(h, 12.0);
    // Three shapes and five glyphs; the picture has no layer.
    std::vector<CQV_MivoObject*> expected = {square, turned, round};
    // A text has no layer of its own; each glyph becomes one, so "Mivor" brings the total to 3 + 5
    // = 8.
    for (CQV_MivoObject* glyph : text->m_Children)
        expected.push_back(glyph);
    const auto& layers = back.m_Pages[0]->m_pRoot->m_Children;
    // Has to hold before the loop, which uses the same index for both lists.
    ASSERT_EQ(layers.size(), expected.size());
    const std::string rings = dir.File("rings.txt");
    {
        // The enclosing block closes the stream, so the script below finds a complete file.
        std::ofstream out(rings);
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(layers[i]->m_Type, kMivoTypeShape);
            // An unnamed object may return null here, and EXPECT_STREQ treats null and "" as
            // different, so both sides are brought to "" first.
            EXPECT_STREQ(layers[i]->m_Name.GetString() ? layers[i]->m_Name.GetString() : "",
                         expected[i]->m_Name.GetString() ? expected[i]->m_Name.GetString() : "");
            CQV_Color fill;
            // The original's colour is asked for through GetFillColor, while the layer read back
            // holds it directly in m_FillColor.
            expected[i]->GetFillColor(fill);
            EXPECT_EQ(layers[i]->m_FillColor.GetPackedRgb(), fill.GetPackedRgb());
            WriteRings(out, 'A', static_cast<int>(i), expected[i]);
            WriteRings(out, 'B', static_cast<int>(i), layers[i]);
        }
    }
    // The script's exit status is the verdict, and its messages, including errors, are shown on
    // failure.
    EXPECT_EQ(mivora_test::RunAndRead("/usr/bin/python3 '" + std::string(MIVORA_SOURCE_DIR) +
                                          "/tests/app/files/export/compare_outlines.py' '" + rings + "' 2>&1",
                                      said),
              0)
        << said;
}

TEST(CQV_MivoObjectExporterMivo2, EmptyPageHasAnEmptyLayerListAndNoPageFails)
{
    mivora_test::TempDir dir;
    CQV_MivoData doc(nullptr);
    auto* page = new CQV_MivoPage(&doc);
    doc.AddPage(page);
    const std::string file = dir.File("empty.vesk2");
    CQV_MivoObjectExporterMivo2 exporter;
    // Options may be null; the export then runs without reporting a mat size back.
    ASSERT_TRUE(exporter.ExportFile(&doc, page, CQV_Path(file), nullptr));
    EXPECT_NE(ReadAll(file).find("<layers>\n</layers>\n</page>\n</pages>\n</mivo2_data>\n</mivora>\n"), std::string::npos);
    CQV_MivoData back(nullptr);
    // An empty page must still come back as a page, only without children.
    ASSERT_TRUE(CQV_MivoVeskReader().Load(CQV_Path(file), &back, 0));
    ASSERT_EQ(back.m_Pages.size(), 1u);
    EXPECT_TRUE(back.m_Pages[0]->m_pRoot->m_Children.empty());
    // Without a page, or into a folder that is not there, nothing is written.
    EXPECT_FALSE(exporter.ExportFile(&doc, nullptr, CQV_Path(dir.File("none.vesk2")), nullptr));
    EXPECT_FALSE(exporter.ExportFile(&doc, page, CQV_Path(dir.File("missing/x.vesk2")), nullptr));
    // Shows that the refused export without a page left no file behind.
    EXPECT_FALSE(std::ifstream(dir.File("none.vesk2")).good());
}

}  // namespace mivo2_export
