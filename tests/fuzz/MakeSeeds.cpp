// Writes the seed inputs of the fuzz targets with the program's own writers (and
// a few hand-made picture files), so the corpora start from well-formed data.
// Usage: fuzz_make_seeds <corpus folder>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPatternFill.h"
#include "app/document/CQV_MivoPen.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "app/records/CQV_MivoProjectInfo.h"
#include "tests/app/document/MivoTestShapes_p.h"
#include "tests/app/files/embroidery/EmbroideryTestWriters_p.h"
#include "tests/app/files/embroidery/PesTestWriter_p.h"
#include "toolkit/core/CQV_BitStream.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_Prefs.h"
#include "toolkit/core/CQV_Color.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

namespace fs = std::filesystem;

namespace {

// The corpus folder from the command line. Save puts it before each target, so main sets it before
// the first Save.
std::string g_Root;

// Writes one seed to <root>/<target>/<name>. The folder is made when absent, and an existing seed
// of the same name is replaced, so the tool can run again over an old corpus. The stream is a
// temporary and closes at the end of its statement.
void Save(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(g_Root + "/" + target);
    std::ofstream(g_Root + "/" + target + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads in binary mode, so the bytes stay as written. A file that cannot be opened gives an empty
// vector.
std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Appends the low 16 bits, low byte first, and drops the rest: 0x0102 becomes 02 01.
void Le16(std::vector<uint8_t>& v, uint32_t x) { v.insert(v.end(), {uint8_t(x), uint8_t(x >> 8)}); }
void Le32(std::vector<uint8_t>& v, uint32_t x)
{
    v.insert(v.end(), {uint8_t(x), uint8_t(x >> 8), uint8_t(x >> 16), uint8_t(x >> 24)});
}

// A 2 x 2 BMP: 24-bit, or 8-bit with a four-colour palette.
std::vector<uint8_t> Bmp(int bits)
{
    // Four palette entries of four bytes take 16 bytes; the 24-bit form has no palette.
    const uint32_t palette = bits == 8 ? 4 * 4 : 0;
    // BMP rows are padded to a multiple of four bytes: two one-byte pixels take 4 and two
    // three-byte pixels take 8.
    const uint32_t row = bits == 8 ? 4 : 8;
    // The pixels start after both headers and the palette, at 54 for 24 bits and at 70 for 8 bits.
    // With two rows the whole file is 70 or 78 bytes, the size written next. These sums must
    // follow any change to the data below.
    const uint32_t offset = 14 + 40 + palette;
    std::vector<uint8_t> v = {'B', 'M'};
    Le32(v, offset + row * 2);
    Le32(v, 0);
    Le32(v, offset);
    Le32(v, 40);
    Le32(v, 2);
    Le32(v, 2);
    Le16(v, 1);
    Le16(v, uint32_t(bits));
    Le32(v, 0);
    Le32(v, row * 2);
    Le32(v, 2835);
    Le32(v, 2835);
    // The palette has four colours, so the count has to be given: in an 8-bit BMP a zero here
    // means the full 256.
    Le32(v, bits == 8 ? 4 : 0);
    Le32(v, 0);
    if (bits == 8) {
        // Each entry is four bytes, the last one zero; 85 gives 85, 170, 85, 0.
        for (uint8_t c : {0, 85, 170, 255})
            v.insert(v.end(), {c, uint8_t(255 - c), c, 0});
        // Two rows of two palette indices, each padded with two zeros. The indices stay below the
        // four entries.
        v.insert(v.end(), {0, 1, 0, 0, 2, 3, 0, 0});
    } else {
        // Two rows of two BGR pixels, each row padded to four bytes.
        v.insert(v.end(), {0, 0, 255, 0, 255, 0, 0, 0});
        v.insert(v.end(), {255, 0, 0, 255, 255, 255, 0, 0});
    }
    return v;
}

// A 2 x 2 uncompressed RGB TIFF, little-endian, one strip.
std::vector<uint8_t> Tiff()
{
    std::vector<uint8_t> v = {'I', 'I', 42, 0};
    Le32(v, 8);
    // One directory entry, written as 12 bytes. The last field holds the value itself when it fits
    // into four bytes, otherwise the offset of the data. A 16-bit value can be written with Le32,
    // because in little-endian order its two bytes still come first.
    struct Entry {
        uint16_t tag, type;
        uint32_t count, value;
    };
    const uint32_t entries = 10;
    // Header 8, entry count 2, ten entries 120 and the next-directory link 4 put the bit depths at
    // 134. Their six bytes put the pixels at 140, and the file ends at 152. Adding an entry moves
    // both offsets, so `entries` must match the table.
    const uint32_t bitsAt = 8 + 2 + entries * 12 + 4;
    const uint32_t dataAt = bitsAt + 6;
    // TIFF wants the entries in rising order of tag. The three bit depths need six bytes, too many
    // for the value field, so that entry holds bitsAt.
    const Entry e[entries] = {{256, 3, 1, 2},      {257, 3, 1, 2},      {258, 3, 3, bitsAt}, {259, 3, 1, 1},
                              {262, 3, 1, 2},      {273, 4, 1, dataAt}, {277, 3, 1, 3},      {278, 3, 1, 2},
                              {279, 4, 1, 12},     {284, 3, 1, 1}};
    Le16(v, entries);
    for (const Entry& x : e) {
        Le16(v, x.tag);
        Le16(v, x.type);
        Le32(v, x.count);
        Le32(v, x.value);
    }
    // A zero link ends the chain of directories. The three bit depths and the pixels follow
    // directly, in the order the offsets above assume.
    Le32(v, 0);
    Le16(v, 8);
    Le16(v, 8);
    Le16(v, 8);
    // Four pixels of three bytes, the 12 bytes that the strip's length entry announces.
    v.insert(v.end(), {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255});
    return v;
}

} // namespace

int main(int argc, char** argv)
{
    // A wrong call ends here with code 2, before a scratch folder exists.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    g_Root = argv[1];
    char tmpl[] = "/tmp/mivora-seeds-XXXXXX";
    const std::string scratch = mkdtemp(tmpl);
    // Set before the program's writers run, so that what they keep under the XDG config and data
    // folders lands in the scratch folder and goes away with it.
    setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
    setenv("XDG_DATA_HOME", scratch.c_str(), 1);

    Save("bmp", "seed-24bit.bmp", Bmp(24));
    Save("bmp", "seed-8bit.bmp", Bmp(8));
    Save("tiff", "seed-rgb.tif", Tiff());

    {
        // The group gets two kinds of outline, a plain rectangle and a path with a curve. The
        // shapes are handed over with AddChild and not deleted here.
        CQV_MivoObjectGroup group;
        auto* square = new CQV_MivoObjectShape();
        square->m_PathList.AddRect(CQV_Rect<double>(0, 0, 96, 96));
        group.AddChild(square);
        auto* curve = new CQV_MivoObjectShape();
        curve->m_PathList.MoveTo(0, 10, 10);
        curve->m_PathList.CurveTo(60, 20, 60.5, 40.25, 30, 50);
        curve->m_PathList.EndPath(2);
        group.AddChild(curve);
        CQV_BitStreamLittleEndian stream;
        const uint32_t key = 0x5EC1u;
        Mivo_WriteBinaryGroup(&group, stream, key);
        // A reference to the stream's buffer, so the bytes are copied out while the stream is
        // still alive.
        std::vector<unsigned char>& body = stream.GetBuffer(true, nullptr);
        std::vector<uint8_t> bytes;
        // The key given to the writer goes in front of the records as four little-endian bytes, so
        // the seed carries what its body was written with.
        Le32(bytes, key);
        bytes.insert(bytes.end(), body.begin(), body.end());
        Save("shape_records", "seed-group", bytes);
    }
    {
        // A pattern as its constructor leaves it; nothing is set before writing.
        CQV_MivoPatternFill pattern;
        CQV_BitStreamLittleEndian stream;
        pattern.WriteStream(stream);
        std::vector<unsigned char>& body = stream.GetBuffer(true, nullptr);
        Save("pattern", "seed-pattern", std::vector<uint8_t>(body.begin(), body.end()));
    }
    {
        // Packages of every tag the writer makes; the pattern one magic-swapped from
        // the design one so both readers are reached.
        CQV_MivoDigiFile package;
        auto* header = new CQV_MivoDigiFile_TagHeader();
        header->SetTitle(CQV_String("Seed"));
        const CQV_String keyword("leaf");
        header->AddKeyword(&keyword);
        package.SetHeader(header);
        auto* instructions = new CQV_MivoDigiFile_TagInstructions();
        const std::string step = scratch + "/step.txt";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // AddFile gets the path.
        std::ofstream(step) << "step one";
        instructions->AddFile(CQV_Path(step.c_str()));
        package.SetInstructions(instructions);
        auto* contents = new CQV_MivoDigiFile_TagContents();
        contents->m_TypeCode = 2;
        // Plain filler bytes, not a written object; the package with real objects is made in the
        // next block.
        contents->m_ObjectBlock.assign(40, 7);
        package.SetContents(contents);
        auto* extra = new CQV_MivoDigiFile_TagContentsExtra();
        // Two items, so that the seed has a list of more than one. Each is moved into the tag,
        // which then owns it.
        for (int i = 0; i < 2; ++i) {
            auto item = std::make_unique<CQV_MivoDigiFile_TagContents>();
            item->m_TypeCode = 2;
            item->m_ObjectBlock.assign(10, 3);
            extra->AddItem(std::move(item));
        }
        package.AddContentsExtra(extra);
        const std::string path = scratch + "/seed.mivo";
        // A writer that returns false only leaves its seeds out, and the run goes on. The pattern
        // and bundle seeds are nested here because the bundle takes this saved file by its path.
        if (package.Save(CQV_Path(path.c_str()), 0)) {
            std::vector<uint8_t> bytes = ReadAll(path);
            Save("package", "seed-design.mivo", bytes);
            // The design seed is already written, so the same bytes can be changed in place. Only
            // the first one differs; the body stays that of a design.
            bytes[0] = 'P';
            Save("package", "seed-pattern-magic.mivopat", bytes);
            const std::string picture = scratch + "/tile.bmp";
            const std::vector<uint8_t> bmp = Bmp(24);
            std::ofstream(picture, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()),
                                                           static_cast<std::streamsize>(bmp.size()));
            CQV_MivoDigiPattern pattern;
            pattern.SetKind(2);
            auto* content = new CQV_MivoDigiFile_TagContentPattern();
            content->SetImageFile(CQV_Path(picture.c_str()));
            pattern.SetContentPattern(content);
            const std::string patternPath = scratch + "/seed.mivopat";
            if (pattern.Save(CQV_Path(patternPath.c_str()), 0))
                Save("package", "seed-pattern.mivopat", ReadAll(patternPath));
            // Takes one package by path and one as an empty object, so both ways of adding are
            // used.
            CQV_MivoDigiBundle bundle;
            bundle.AddPath(CQV_Path(path.c_str()));
            bundle.AddPackage(new CQV_MivoDigiFile());
            const std::string bundlePath = scratch + "/seed.bmivo";
            if (bundle.Save(CQV_Path(bundlePath.c_str()), 0))
                Save("package", "seed-bundle.bmivo", ReadAll(bundlePath));
        }
    }
    {
        // A design package whose contents and extra items are real objects: a group of
        // two squares, then a square and a group of one in an extra-contents tag.
        auto square = [](double x, double y, double side, const char* name) {
            // Turns a corner and a side into two corners: (240, 96) with side 48 ends at (288,
            // 144). The caller gets a plain pointer and hands it on to a group or a tag.
            CQV_MivoObjectShape* shape = Mivo_TestSquare(x, y, x + side, y + side);
            shape->SetName(name);
            return shape;
        };
        CQV_MivoDigiFile package;
        auto* header = new CQV_MivoDigiFile_TagHeader();
        header->SetTitle(CQV_String("Squares"));
        package.SetHeader(header);
        auto* group = new CQV_MivoObjectGroup();
        group->SetName("pair");
        group->AddChild(square(96, 96, 96, "left"));
        group->AddChild(square(240, 96, 48, "right"));
        auto* contents = new CQV_MivoDigiFile_TagContents();
        contents->SetObject(group);
        package.SetContents(contents);
        // One bare shape and one group, so the extra items hold both kinds of object.
        auto* extra = new CQV_MivoDigiFile_TagContentsExtra();
        extra->AddObject(square(0, 0, 48, "small"));
        auto* solo = new CQV_MivoObjectGroup();
        solo->SetName("solo");
        solo->AddChild(square(0, 0, 24, "inner"));
        extra->AddObject(solo);
        package.AddContentsExtra(extra);
        const std::string path = scratch + "/objects.mivo";
        if (package.Save(CQV_Path(path.c_str()), 0))
            Save("package", "seed-objects.mivo", ReadAll(path));
    }
    {
        // A shared project: notes, a text help page, the project file and a picture
        // step and a video step in the preview, as the upload archive carries it.
        const std::string project = scratch + "/share.vesk5";
        std::ofstream(project) << "<xml version=\"1.0\" encoding=\"UTF-8\">\n<mivora version_major=\"3\" "
                                  "version_minor=\"3\">\n</mivora>\n</xml>\n";
        const std::string picture = scratch + "/step.bmp";
        const std::vector<uint8_t> bmp = Bmp(24);
        std::ofstream(picture, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()),
                                                       static_cast<std::streamsize>(bmp.size()));
        CQV_MivoProjectInfo info;
        info.SetTitle(CQV_String("Shared"));
        info.SetCategory(CQV_String("Cards"));
        info.SetKeyword1(CQV_String("red"));
        info.SetHelpType(1);
        info.SetHelpText(CQV_String("fold <here>"));
        info.SetProjectPath(CQV_Path(project.c_str()));
        info.SetRequiredStep(CQV_Path(picture.c_str()));
        // The same picture file serves for the required step and for this one. Step 1 is touched
        // only after AddStep has succeeded, and is then turned into a video step by its flag and
        // address.
        if (info.AddStep(CQV_Path(picture.c_str()))) {
            info.GetStep(1)->m_IsVideo = 1;
            info.GetStep(1)->m_VideoUrl = CQV_String("https://example.org/a.mp4");
        }
        // The package is written into the scratch folder, and the file name read back repeats the
        // title set above, so the two should be changed together.
        if (info.MakeUploadPackage(CQV_Path(scratch.c_str())))
            Save("package", "seed-project.mivovesk", ReadAll(scratch + "/Shared.mivovesk"));
    }
    {
        // Two stops, one at each end of the range, with different colours and different last
        // values.
        CQV_MivoGradient gradient;
        gradient.SetStop(CQV_Color(0xFF0000u), 0.0f, 1.0f);
        gradient.SetStop(CQV_Color(0x0000FFu), 1.0f, 0.5f);
        const std::string path = scratch + "/gradient.xml";
        const CQV_Path file(path.c_str());
        if (gradient.WriteFile(&file))
            Save("gradient", "seed-gradient.xml", ReadAll(path));
    }
    {
        CQV_MivoPenSet set;
        set.m_Name = "Seed";
        auto* pen = new CQV_MivoPen();
        pen->Set(CQV_Color(0x0A141Eu), "Black");
        set.AddPen(pen);
        const std::string path = scratch + "/pens.xml";
        // The writer takes a pointer to the path, so the path needs a named object that lives
        // through the call.
        const CQV_Path file(path.c_str());
        if (set.WriteXml(&file))
            Save("pens", "seed-pens.xml", ReadAll(path));
    }
    {
        QV_PREFS prefs;
        QV_PrefsInit(&prefs);
        if (QV_PrefsOpen(&prefs, "fuzz", QV_PREFS_SCOPE_USER)) {
            // One value through each typed setter. The data holds both 0 and 255, and the string
            // has spaces.
            QV_PrefsSetLong(&prefs, "a", 42);
            QV_PrefsSetDouble(&prefs, "b", 2.5);
            QV_PrefsSetBool(&prefs, "c", true);
            QV_PrefsSetString(&prefs, "key", "text with spaces");
            const uint8_t data[] = {0, 1, 2, 255};
            QV_PrefsSetData(&prefs, "x", data, sizeof data);
            // Closed before the file is read back; reading earlier could miss values that are not
            // yet written.
            QV_PrefsClose(&prefs);
            Save("prefs", "seed-prefs", ReadAll(QV_PrefsDomainFile("fuzz")));
        }
    }
    {
        using namespace mivora_embroidery_test;
        // Fourteen bytes, read as seven pairs; an odd count would leave half a pair at the end.
        const std::vector<uint8_t> pairs = {10, 0, 0, 10, 0x80, 0x01, 0, 0, 0x80, 0x02, 20, 20, 5, 5};
        Save("jef", "seed-two-colours.jef", MakeJef({42, 3}, pairs));
        Save("sew", "seed-two-colours.sew", MakeSew({42, 3}, {10, 0, 0x7F, 0, 0x80, 0x01, 0, 0, 0x80, 0x02, 9, 9, 5, 5}));
        Save("xxx", "seed-control-pairs.xxx",
             MakeXxx({0xFF0000, 0x00FF00}, {10, 0, 0x7F, 0x08, 5, 5, 0x7F, 0x01, 3, 3, 0x7D, 0x10, 0x01, 0xF6, 0xFF, 1, 1}));
        // The same stitches go into both files below. Only the flag and the colours differ: small
        // numbers for the first, 24-bit values for the second.
        const std::vector<HusStitch> stitches = {{0x84, 0, 0}, {0x80, 10, 0}, {0x81, 0, 10}, {0x84, 0, 0},
                                                 {0x80, 5, 5}, {0x90, 0, 0}};
        Save("hus", "seed-two-colours.hus", MakeHus(false, {3, 12}, stitches));
        Save("vip", "seed-two-colours.vip", MakeHus(true, {0xFF0000, 0x00FF00}, stitches));
    }
    {
        // One recorded design feeds the three files below. Its two colours go with the single
        // colour change, stitches lie on both sides of it, and End comes last.
        PecTestWriter w;
        w.m_Colors = {1, 5};
        w.Stitch(10, 0);
        w.Stitch(0, 10);
        w.ColorChange();
        w.Jump(100, 100);
        w.Stitch(-10, 0);
        w.End();
        Save("pes", "seed-two-colours.pes", MakePesFile(w));
        Save("pes", "seed-scan.pes", MakePesFile(w, true));
        Save("pes", "seed-pec.pes", MakePecFile(w));
    }
    // The scratch folder goes only now, since each block above reads its files back from it.
    fs::remove_all(scratch);
    return 0;
}
