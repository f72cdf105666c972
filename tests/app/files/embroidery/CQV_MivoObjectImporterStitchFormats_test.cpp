/*
 * Runs one check over five stitch formats. StitchFormatCases holds a design of two blocks for
 * each, the first one red, encoded by that format's writer. The test saves the bytes to a file,
 * imports it and checks the number of shapes and the first shape's colour. A missing file must
 * give no tree.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/files/embroidery/CQV_MivoObjectImporterEmbroidery.h"
#include "tests/app/files/embroidery/EmbroideryTestWriters_p.h"
#include "tests/support/TestTempDir.h"

using namespace mivora_embroidery_test;

namespace {

struct StitchFormatCase {
    const char* name;
    const char* extension;
    // A factory and not an instance, because the test uses two fresh importers per case, the
    // second for the missing file.
    std::function<std::unique_ptr<CQV_MivoObjectImporter>()> importer;
    std::vector<uint8_t> bytes;
    size_t shapes;
    uint32_t firstColour; // packed, red in the low byte
};

std::vector<StitchFormatCase> StitchFormatCases()
{
    // The 0x84 entry parts the two blocks, as 0x80 0x01 does in the JEF and SEW bytes and 0x7F
    // 0x08 in XXX.
    const std::vector<HusStitch> hus = {{0x80, 0, 0}, {0x80, 10, 0}, {0x80, 0, 10}, {0x84, 0, 0}, {0x80, 5, 5}, {0x80, 5, 0}};
    // JEF, SEW and HUS take colours as palette numbers, so 42 or 3 must come out as red, while XXX
    // and VIP take RGB values.
    return {
        {"jef", "jef", [] { return std::make_unique<CQV_MivoObjectImporterJef>(); },
         MakeJef({42, 3}, {10, 0, 0, 10, 0x80, 0x01, 0, 0, 5, 5, 5, 0}), 2, 0x0000FF},
        {"sew", "sew", [] { return std::make_unique<CQV_MivoObjectImporterSew>(); },
         MakeSew({42, 3}, {10, 0, 0, 10, 0x80, 0x01, 0, 0, 5, 5, 5, 0}), 2, 0x0000FF},
        {"xxx", "xxx", [] { return std::make_unique<CQV_MivoObjectImporterXxx>(); },
         MakeXxx({0xFF0000, 0x00FF00}, {10, 0, 0, 10, 0x7F, 0x08, 5, 5, 5, 0}), 2, 0x0000FF},
        {"hus", "hus", [] { return std::make_unique<CQV_MivoObjectImporterHus>(); }, MakeHus(false, {3, 1}, hus), 2,
         0x0000FF},
        {"vip", "vip", [] { return std::make_unique<CQV_MivoObjectImporterVip>(); },
         MakeHus(true, {0xFF0000, 0x0000FF}, hus), 2, 0x0000FF},
    };
}

} // namespace

TEST(StitchFormatImport, OneShapePerBlockInItsColour)
{
    for (const StitchFormatCase& c : StitchFormatCases()) {
        mivora_test::TempDir dir;
        const std::string path = dir.File(std::string("design.") + c.extension);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        std::unique_ptr<CQV_MivoObjectImporter> importer = c.importer();
        std::unique_ptr<CQV_MivoObject> tree(importer->ImportFile(CQV_Path(path), 0));
        ASSERT_TRUE(tree) << c.name;
        ASSERT_EQ(tree->m_Children.size(), c.shapes) << c.name;
        CQV_Color colour;
        tree->m_Children[0]->GetStrokeColor(colour);
        EXPECT_EQ(colour.GetPackedRgb() & 0xFFFFFF, c.firstColour) << c.name;
        std::unique_ptr<CQV_MivoObjectImporter> again = c.importer();
        EXPECT_FALSE(again->ImportFile(CQV_Path(dir.File("missing")), 0)) << c.name;
    }
}
