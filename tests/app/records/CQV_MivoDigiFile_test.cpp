#include "app/records/CQV_MivoDigiFile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/RunCommand.h"
#include "tests/support/TestPaths.h"
#include "tests/toolkit/core/XmlTestDir_p.h"
#include "toolkit/core/CQV_BitReader.h"
#include "toolkit/core/CQV_BitStream.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImageBmp.h"
#include "toolkit/graphics/CQV_ImageJpg.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/QV_JPEG_SAVE_OPTIONS.h"

namespace {

std::string Text(const CQV_String& s) { return s.GetString() ? s.GetString() : ""; }

// Runs the independent package tool and answers its output and exit status.
std::string RunTool(const std::string& what, const std::string& file, int* pStatus)
{
    return mivora_test::RunCommand(std::string("/usr/bin/python3 '") +
                                       MivoraTestPath("tests/app/records/package_tool.py") + "' " + what + " '" + file +
                                       "'",
                                   pStatus);
}

bool Has(const std::string& out, const std::string& line) { return out.find(line + "\n") != std::string::npos; }

// ImageMagick's reading of a picture file: format, width and height.
std::string Identify(const std::string& file)
{
    int status = -1;
    const std::string out = mivora_test::RunCommand("identify -format '%m %w %h' '" + file + "'", &status);
    return status == 0 ? out : "identify failed: " + out;
}

std::unique_ptr<CQV_MivoDigiFile_TagContents> Item(const char* name, uint8_t type, size_t blockBytes)
{
    auto item = std::make_unique<CQV_MivoDigiFile_TagContents>();
    item->m_Name = CQV_String(name);
    item->m_TypeCode = type;
    for (size_t i = 0; i < blockBytes; ++i)
        item->m_ObjectBlock.push_back(static_cast<uint8_t>(i * 7 + type));
    item->m_Thumbnail = {1, 2, 3};
    item->m_ThumbnailFormat = 3;
    return item;
}

// A package with every tag this folder writes: header, instructions, contents and two
// extra-contents tags of 3 and 2 items.
void FillPackage(CQV_MivoDigiFile& package, const XmlTestDir& dir)
{
    package.m_DesignId = 31337;
    package.m_SourceId = 5;
    package.SetPrice(199);
    package.SetFlags(4);
    package.SetKind(1);
    package.SetCollection(1);
    package.SetSku(CQV_String(std::string(255, 's').c_str()));
    auto* header = new CQV_MivoDigiFile_TagHeader();
    header->SetTitle(CQV_String("Roses"));
    header->SetArtist(CQV_String("Ana"));
    header->SetCategory(CQV_String("Flowers"));
    header->SetDescription(CQV_String("two\nlines"));
    for (const char* k : {"red", "rose", "stem", "leaf"}) {
        const CQV_String keyword(k);
        header->AddKeyword(&keyword);
    }
    header->m_FirstDate = {2024, 2, 29, 23, 59, 41};
    header->m_SecondDate = {2025, 12, 1, 0, 1, 7};
    package.SetHeader(header);
    auto* instructions = new CQV_MivoDigiFile_TagInstructions();
    XmlTestDir::Write(dir.File("step1.txt"), "cut first");
    XmlTestDir::Write(dir.File("step2.pdf"), std::string(1000, 'p'));
    EXPECT_TRUE(instructions->AddFile(CQV_Path(dir.File("step1.txt"))));
    EXPECT_TRUE(instructions->AddFile(CQV_Path(dir.File("step2.pdf"))));
    EXPECT_FALSE(instructions->AddFile(CQV_Path(dir.File("missing.txt"))));
    package.SetInstructions(instructions);
    package.SetContents(Item("main", 1, 100).release());
    auto* first = new CQV_MivoDigiFile_TagContentsExtra();
    first->SetName(CQV_String("first"));
    for (const char* n : {"a0", "a1", "a2"})
        first->AddItem(Item(n, 2, 64));
    auto* second = new CQV_MivoDigiFile_TagContentsExtra();
    for (const char* n : {"b0", "b1"})
        second->AddItem(Item(n, 2, 10));
    package.AddContentsExtra(first);
    package.AddContentsExtra(second);
    package.AddContentsExtra(nullptr);
}

TEST(MivoDigiFile, RoundTripKeepsEveryField)
{
    XmlTestDir dir;
    CQV_MivoDigiFile out;
    FillPackage(out, dir);
    const std::string path = dir.File("roses.mivo");
    int64_t size = 0;
    ASSERT_TRUE(out.Save(CQV_Path(path), kMivoDigiWriteMarked, &size));
    EXPECT_EQ(size, static_cast<int64_t>(std::filesystem::file_size(path)));
    // The writer drops the line feeds of the description and keeps the text so changed.
    EXPECT_EQ(Text(out.GetHeader()->m_Description), "twolines");

    CQV_MivoDigiFile in;
    ASSERT_TRUE(in.Load(CQV_Path(path), kMivoDigiReadObjects | kMivoDigiReadMainOnly)) << in.GetErrorText();
    EXPECT_EQ(in.m_DesignId, 31337u);
    EXPECT_EQ(in.m_SourceId, 5u);
    EXPECT_EQ(in.m_Price, 199);
    EXPECT_EQ(in.m_Kind, 1);
    EXPECT_EQ(in.m_Collection, 1);
    EXPECT_EQ(in.m_PackageFlags, 0x80u);
    EXPECT_EQ(in.m_Reserved, out.m_Reserved);
    EXPECT_EQ(Text(in.m_Sku), std::string(255, 's'));
    const CQV_MivoDigiFile_TagHeader* h = in.GetHeader();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Text(h->m_Title), "Roses");
    EXPECT_EQ(Text(h->m_Artist), "Ana");
    EXPECT_EQ(Text(h->m_Category), "Flowers");
    EXPECT_EQ(Text(h->m_Description), "twolines");
    ASSERT_EQ(h->m_Keywords.size(), 4u);
    EXPECT_EQ(Text(*h->GetKeyword(3)), "leaf");
    EXPECT_EQ(h->GetKeyword(4), nullptr);
    // Seconds are not stored.
    EXPECT_EQ(h->m_FirstDate, (CQV_MivoDigiFile_TagHeader::Date{2024, 2, 29, 23, 59, 0}));
    EXPECT_EQ(h->m_SecondDate, (CQV_MivoDigiFile_TagHeader::Date{2025, 12, 1, 0, 1, 0}));
    EXPECT_EQ(in.GetContext().m_ObjectStreamValue, out.GetHeader()->m_ObjectStreamValue);
    ASSERT_NE(in.GetContents(), nullptr);
    EXPECT_EQ(Text(in.GetContents()->m_Name), "main");
    EXPECT_EQ(in.GetContents()->m_ObjectFlags & 1, 1u);
    // 100 bytes of object block, padded to 128 and 48 more.
    EXPECT_EQ(in.GetContents()->m_ObjectBlockSize, 176u);
    EXPECT_EQ(in.GetContents()->m_ObjectBlock.size(), 176u);
    EXPECT_TRUE(std::equal(out.GetContents()->m_ObjectBlock.begin(), out.GetContents()->m_ObjectBlock.end(),
                           in.GetContents()->m_ObjectBlock.begin()));
    // Main-content reading leaves the instructions and the extra lists unread.
    ASSERT_EQ(in.GetContentsExtraCount(), 2);
    EXPECT_EQ(in.GetContentsExtra(0)->GetItemCount(), 0);

    CQV_MivoDigiFile all;
    ASSERT_TRUE(all.Load(CQV_Path(path), kMivoDigiReadObjects)) << all.GetErrorText();
    ASSERT_EQ(all.GetContentsExtraCount(), 2);
    EXPECT_EQ(Text(all.GetContentsExtra(0)->m_Name), "first");
    EXPECT_EQ(all.GetContentsExtra(0)->GetItemCount(), 3);
    EXPECT_EQ(all.GetContentsExtra(1)->GetItemCount(), 2);
    ASSERT_NE(all.GetExtraItem(4), nullptr);
    EXPECT_EQ(Text(all.GetExtraItem(4)->m_Name), "b1");
    EXPECT_EQ(all.GetExtraItem(5), nullptr);
    ASSERT_NE(all.GetInstructions(), nullptr);
    EXPECT_EQ(all.GetInstructions()->m_FileCount, 2);

    // Catalogue reading keeps the sizes and no bytes.
    CQV_MivoDigiFile listing;
    ASSERT_TRUE(listing.Load(CQV_Path(path), 1));
    ASSERT_NE(listing.GetContents(), nullptr);
    EXPECT_EQ(listing.GetContents()->m_ObjectBlockSize, 176u);
    EXPECT_TRUE(listing.GetContents()->m_ObjectBlock.empty());
    EXPECT_EQ(Text(listing.GetHeader()->m_Title), "Roses");

    CQV_MivoDigiFile info;
    ASSERT_TRUE(info.ReadInfo(CQV_Path(path)));
    EXPECT_EQ(info.m_Kind, 1);
    EXPECT_EQ(info.m_Price, 199);
    // A sku of 255 bytes ends past the first 256 bytes, which is all this reads.
    EXPECT_EQ(info.m_Sku.GetLength(), 0u);
}

TEST(MivoDigiFile, InstructionFilesComeOutIntoAFreshFolder)
{
    XmlTestDir dir;
    CQV_MivoDigiFile out;
    FillPackage(out, dir);
    const std::string path = dir.File("roses.mivo");
    ASSERT_TRUE(out.Save(CQV_Path(path), 0));
    CQV_MivoDigiFile in;
    ASSERT_TRUE(in.Load(CQV_Path(path), 1));
    std::filesystem::create_directory(dir.File("out"));
    CQV_Path made;
    ASSERT_TRUE(in.GetInstructions()->ExtractFiles(CQV_Path(path), CQV_Path(dir.File("out")), &made));
    EXPECT_EQ(XmlTestDir::Read(made.GetPathString() + "/step1.txt"), "cut first");
    EXPECT_EQ(XmlTestDir::Read(made.GetPathString() + "/step2.pdf"), std::string(1000, 'p'));
    // A second extraction never writes over the first.
    CQV_Path again;
    ASSERT_TRUE(in.GetInstructions()->ExtractFiles(CQV_Path(path), CQV_Path(dir.File("out")), &again));
    EXPECT_NE(again.GetPathString(), made.GetPathString());
}

TEST(MivoDigiFile, IndependentReaderAgreesWithOurFiles)
{
    XmlTestDir dir;
    CQV_MivoDigiFile full;
    FillPackage(full, dir);
    ASSERT_TRUE(full.Save(CQV_Path(dir.File("full.mivo")), 0));
    int status = 0;
    std::string out = RunTool("read", dir.File("full.mivo"), &status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_TRUE(Has(out, "magic DMIVO")) << out;
    EXPECT_TRUE(Has(out, "sku_length 255")) << out;
    EXPECT_TRUE(Has(out, "directory_size 47")) << out;  // five tags
    EXPECT_TRUE(Has(out, "description twolines")) << out;
    EXPECT_TRUE(Has(out, "first_date 2024-02-29 23:59")) << out;
    EXPECT_TRUE(Has(out, "header_reserved 96")) << out;
    EXPECT_TRUE(Has(out, "instruction step2.pdf 1000")) << out;
    EXPECT_TRUE(Has(out, "tag2.block 176")) << out;
    // 100 bytes pad with 28: seven whole marker words.
    EXPECT_TRUE(Has(out, "tag2.filler_words 7")) << out;
    EXPECT_TRUE(Has(out, "tag3.items 3")) << out;
    EXPECT_TRUE(Has(out, "tag4.items 2")) << out;
    // A 64-byte block is a multiple of 32 already and gets a whole 32 of filler.
    EXPECT_TRUE(Has(out, "tag3.item0.block 144")) << out;
    EXPECT_TRUE(Has(out, "tag3.item0.filler_words 8")) << out;

    CQV_MivoDigiFile empty;
    ASSERT_TRUE(empty.Save(CQV_Path(dir.File("empty.mivo")), 0));
    out = RunTool("read", dir.File("empty.mivo"), &status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_TRUE(Has(out, "directory_size 2")) << out;
    EXPECT_TRUE(Has(out, "entries 0")) << out;

    CQV_MivoDigiFile headerOnly;
    headerOnly.SetHeader(new CQV_MivoDigiFile_TagHeader());
    ASSERT_TRUE(headerOnly.Save(CQV_Path(dir.File("header.mivo")), 0));
    out = RunTool("read", dir.File("header.mivo"), &status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_TRUE(Has(out, "entries 1")) << out;
    EXPECT_NE(out.find("entry 0 kind 1 offset 0 size "), std::string::npos) << out;
}

TEST(MivoDigiFile, ReadsAPackageAnotherToolWrote)
{
    XmlTestDir dir;
    int status = 0;
    const std::string out = RunTool("write", dir.File("py.mivo"), &status);
    ASSERT_EQ(status, 0) << out;
    CQV_MivoDigiFile in;
    ASSERT_TRUE(in.Load(CQV_Path(dir.File("py.mivo")), 0)) << in.GetErrorText();
    EXPECT_EQ(in.m_DesignId, 4242u);
    EXPECT_EQ(in.m_Price, 300);
    EXPECT_EQ(in.m_Kind, 4);
    ASSERT_NE(in.GetHeader(), nullptr);
    EXPECT_EQ(Text(in.GetHeader()->m_Title), "Python");
    EXPECT_EQ(Text(in.GetHeader()->m_Description), "a\tb c");
    EXPECT_EQ(in.GetHeader()->m_Keywords.size(), 2u);
    EXPECT_EQ(in.GetHeader()->m_FirstDate, (CQV_MivoDigiFile_TagHeader::Date{2021, 3, 4, 5, 6, 0}));
    ASSERT_EQ(in.GetContentsExtraCount(), 1);
    EXPECT_EQ(Text(in.GetExtraItem(1)->m_Name), "second");
}

TEST(MivoDigiFile, EachKindRefusesTheOthersMagic)
{
    XmlTestDir dir;
    CQV_MivoDigiFile design;
    CQV_MivoDigiPattern pattern;
    CQV_MivoDigiCanvas canvas;
    CQV_MivoDigiFont font;
    CQV_MivoDigiFile* kinds[] = {&design, &pattern, &canvas, &font};
    for (CQV_MivoDigiFile* writer : kinds) {
        const std::string path = dir.File(std::string(writer->GetMagic()) + ".pkg");
        ASSERT_TRUE(writer->Save(CQV_Path(path), 0));
        for (CQV_MivoDigiFile* reader : kinds) {
            const bool same = reader == writer;
            EXPECT_EQ(reader->Load(CQV_Path(path), 1), same) << writer->GetMagic() << " by " << reader->GetMagic();
            EXPECT_EQ(reader->ReadInfo(CQV_Path(path)), same);
            if (!same) {
                EXPECT_EQ(reader->GetContext().m_Error, 1);
            }
        }
    }
    XmlTestDir::Write(dir.File("bundle.pkg"), std::string("BMIVO") + std::string(40, '\0'));
    for (CQV_MivoDigiFile* reader : kinds)
        EXPECT_FALSE(reader->Load(CQV_Path(dir.File("bundle.pkg")), 1));
}

TEST(MivoDigiFile, Crc32AgreesWithZlib)
{
    const char* inputs[] = {"", "a", "123456789", "The quick brown fox jumps over the lazy dog", "\xc3\xa9t\xc3\xa9"};
    std::string script = "import zlib\nfor s in [";
    for (const char* s : inputs) {
        script += "b'";
        for (const char* p = s; *p; ++p) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(*p));
            script += hex;
        }
        script += "',";
    }
    script += "]: print(zlib.crc32(s))\n";
    XmlTestDir dir;
    XmlTestDir::Write(dir.File("crc.py"), script);
    FILE* pipe = popen(("/usr/bin/python3 '" + dir.File("crc.py") + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    for (const char* s : inputs) {
        unsigned long expected = 0;
        ASSERT_EQ(std::fscanf(pipe, "%lu", &expected), 1);
        EXPECT_EQ(Mivo_Crc32String(s), expected) << s;
        EXPECT_EQ(Mivo_Crc32(s, std::strlen(s)), expected) << s;
    }
    pclose(pipe);
    EXPECT_EQ(Mivo_Crc32String(""), 0u);
}

// Little-endian pieces for hand-made packages.
std::string U16(unsigned v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string U32(uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }
std::string S8(const std::string& s) { return std::string(1, char(s.size())) + s; }

std::string Head(const char* magic = "DMIVO")
{
    return std::string(magic, 5) + U16(1) + U16(0) + U32(0) + U32(0) + U32(0) + U16(0) + U32(0) +
           std::string("\0\0", 2) + std::string("\0\0", 2) + U32(0) + U32(0);
}

std::string Package(const std::vector<std::pair<int, std::string>>& tags, bool lieAboutSize = false)
{
    std::string dir = U16(static_cast<unsigned>(tags.size()));
    std::string body;
    for (const auto& [kind, payload] : tags) {
        dir += std::string(1, char(kind)) + U32(static_cast<uint32_t>(body.size())) +
               U32(lieAboutSize ? 0xFFFFFFFFu : static_cast<uint32_t>(payload.size()));
        body += payload;
    }
    return Head() + U16(static_cast<unsigned>(dir.size())) + dir + body;
}

std::string HeaderPayload(const std::string& title)
{
    return S8(title) + S8("") + S8("") + U16(0) + std::string(1, '\0') + U16(1) + std::string(12, '\1') + U32(0) +
           U16(96);
}

std::string InstructionsPayload(const std::string& name)
{
    const std::string block = S8(name) + U32(2) + "hi";
    return U32(0) + U16(1) + U32(static_cast<uint32_t>(block.size())) + block;
}

TEST(MivoDigiFile, HostilePackagesAreRefusedInWords)
{
    XmlTestDir dir;
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::string goodHeader = HeaderPayload("ok");
    const Case cases[] = {
        {"directory beyond the end", Head() + U16(2 + 9 * 40) + U16(40) + std::string(9, '\0')},
        {"directory size that does not match its count", Head() + U16(7) + U16(0)},
        {"tag size of 4 GiB", Package({{1, goodHeader}}, true)},
        {"item count of 65535 with 10 bytes", Package({{6, U32(0) + S8("") + U16(0xFFFF) + std::string(10, '\0')}})},
        {"item sizes past the tag", Package({{6, U32(0) + S8("") + U16(1) + U32(1000) + std::string(10, '\0')}})},
        {"header cut inside the title", Package({{1, std::string(1, char(200)) + "abc"}})},
        {"contents thumbnail longer than its info", Package({{5, U32(15) + U32(0xAABBCCDD) + S8("") + "\3" + U16(1) +
                                                               U16(1) + U32(0x7FFFFFFF)}})},
        {"pattern data larger than the tag", Package({{7, U32(0) + std::string(9, '\0') + std::string(9, '\0') +
                                                            "\2" + U32(100000)}})},
        {"project bytes past the tag", Package({{8, S8("vesk5") + U16(0) + U32(1000) + "abc"}})},
        {"project id count of 65535 with 4 bytes", Package({{8, S8("vesk5") + U16(0xFFFF) + U32(7)}})},
        {"empty file", ""},
        {"magic only", "DMIVO"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File("hostile.mivo");
        XmlTestDir::Write(path, c.bytes);
        CQV_MivoDigiFile package;
        EXPECT_FALSE(package.Load(CQV_Path(path), kMivoDigiReadObjects)) << c.name;
        EXPECT_FALSE(package.GetErrorText().empty()) << c.name;
        // Nothing of a refused package is kept.
        EXPECT_EQ(package.GetHeader(), nullptr) << c.name;
        EXPECT_EQ(package.GetContentsExtraCount(), 0) << c.name;
    }
}

TEST(MivoDigiFile, EveryCutOfAGoodPackageIsRefused)
{
    XmlTestDir dir;
    CQV_MivoDigiFile out;
    FillPackage(out, dir);
    const std::string path = dir.File("whole.mivo");
    ASSERT_TRUE(out.Save(CQV_Path(path), 0));
    const std::string whole = XmlTestDir::Read(path);
    for (size_t n = 0; n < whole.size(); n += 7) {
        XmlTestDir::Write(dir.File("cut.mivo"), whole.substr(0, n));
        CQV_MivoDigiFile in;
        EXPECT_FALSE(in.Load(CQV_Path(dir.File("cut.mivo")), kMivoDigiReadObjects)) << n;
    }
}

TEST(MivoDigiFile, NamesFromAPackageStayInsideTheFreshFolder)
{
    XmlTestDir dir;
    std::filesystem::create_directory(dir.File("out"));
    for (const char* name : {"../../x", "a/b", "/abs", "..", ".hidden", "a\\b"}) {
        const std::string path = dir.File("names.mivo");
        XmlTestDir::Write(path, Package({{1, HeaderPayload("t")}, {4, InstructionsPayload(name)}}));
        CQV_MivoDigiFile package;
        ASSERT_TRUE(package.Load(CQV_Path(path), 0)) << name << ": " << package.GetErrorText();
        CQV_Path made;
        EXPECT_FALSE(package.GetInstructions()->ExtractFiles(CQV_Path(path), CQV_Path(dir.File("out")), &made))
            << name;
        EXPECT_TRUE(std::filesystem::is_empty(made.GetPathString())) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("x")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("out/b")));

    // A title that climbs out names a folder inside the temporary folder all the same.
    XmlTestDir::Write(dir.File("title.mivo"), Package({{1, HeaderPayload("../../etc")}}));
    CQV_MivoDigiFile package;
    ASSERT_TRUE(package.Load(CQV_Path(dir.File("title.mivo")), 0));
    const std::string temp = package.GetContext().m_TempFolder.GetPathString();
    EXPECT_EQ(temp.find("/../"), std::string::npos) << temp;
    EXPECT_NE(temp.find(".._.._etc"), std::string::npos) << temp;
}

TEST(MivoDigiFile, SaveIntoAMissingFolderAnswersFalse)
{
    XmlTestDir dir;
    CQV_MivoDigiFile package;
    EXPECT_FALSE(package.Save(CQV_Path(dir.File("no/such/folder.mivo")), 0));
    // A folder in the way of the target stays as it was.
    std::filesystem::create_directory(dir.File("taken.mivo"));
    EXPECT_FALSE(package.Save(CQV_Path(dir.File("taken.mivo")), 0));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("taken.mivo")));
}

TEST(MivoDigiFile, FailedSaveLeavesTheEarlierFileWhole)
{
    XmlTestDir dir;
    std::filesystem::create_directory(dir.File("ro"));
    const std::string path = dir.File("ro/keep.mivo");
    CQV_MivoDigiFile first;
    ASSERT_TRUE(first.Save(CQV_Path(path), 0));
    const std::string before = XmlTestDir::Read(path);
    std::filesystem::permissions(dir.File("ro"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (access(dir.File("ro").c_str(), W_OK) == 0)
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    CQV_MivoDigiFile second;
    FillPackage(second, dir);
    EXPECT_FALSE(second.Save(CQV_Path(path), 0));
    EXPECT_EQ(XmlTestDir::Read(path), before);
    std::filesystem::permissions(dir.File("ro"), std::filesystem::perms::owner_all);
}

TEST(MivoDigiFile, LongTextsAreCutOnACharacterBoundary)
{
    XmlTestDir dir;
    CQV_MivoDigiFile out;
    auto* header = new CQV_MivoDigiFile_TagHeader();
    std::string title;
    while (title.size() < 300)
        title += "\xc3\xa9";  // two bytes each: 255 would split one
    header->SetTitle(CQV_String(title.c_str()));
    out.SetHeader(header);
    ASSERT_TRUE(out.Save(CQV_Path(dir.File("long.mivo")), 0));
    CQV_MivoDigiFile in;
    ASSERT_TRUE(in.Load(CQV_Path(dir.File("long.mivo")), 0));
    EXPECT_EQ(Text(in.GetHeader()->m_Title), title.substr(0, 254));
}

}  // namespace

namespace {

TEST(MivoDigiBundle, PartsLieWhereTheDirectorySays)
{
    XmlTestDir dir;
    CQV_MivoDigiBundle bundle(2);
    const size_t sizes[] = {1000, 2000, 500};
    for (size_t i = 0; i < 3; ++i) {
        const std::string part = dir.File("part" + std::to_string(i));
        XmlTestDir::Write(part, std::string(sizes[i], char('a' + i)));
        ASSERT_TRUE(bundle.AddPath(CQV_Path(part)));
    }
    EXPECT_FALSE(bundle.AddPath(CQV_Path(dir.File("missing"))));
    ASSERT_TRUE(bundle.Save(CQV_Path(dir.File("three.bmivo")), 0)) << bundle.GetErrorText();
    int status = 0;
    std::string out = RunTool("bundle", dir.File("three.bmivo"), &status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_TRUE(Has(out, "kind 2")) << out;
    EXPECT_TRUE(Has(out, "directory_size 31")) << out;
    EXPECT_TRUE(Has(out, "part 0 kind 0 offset 57 size 1000")) << out;
    EXPECT_TRUE(Has(out, "part 1 kind 0 offset 1057 size 2000")) << out;
    EXPECT_TRUE(Has(out, "part 2 kind 0 offset 3057 size 500")) << out;
    // The parts added by path are the user's files: they stay.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(std::filesystem::exists(dir.File("part" + std::to_string(i))));
    // They are no packages, so the bundle does not load.
    CQV_MivoDigiBundle back;
    EXPECT_FALSE(back.Load(CQV_Path(dir.File("three.bmivo")), 0));
    EXPECT_FALSE(back.GetErrorText().empty());

    CQV_MivoDigiBundle empty;
    ASSERT_TRUE(empty.Save(CQV_Path(dir.File("empty.bmivo")), 0));
    out = RunTool("bundle", dir.File("empty.bmivo"), &status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_TRUE(Has(out, "directory_size 4")) << out;
    EXPECT_TRUE(Has(out, "parts 0")) << out;
    EXPECT_EQ(std::filesystem::file_size(dir.File("empty.bmivo")), 30u);
}

TEST(MivoDigiBundle, PackagesComeBackWithTheirTags)
{
    XmlTestDir dir;
    CQV_MivoDigiFile byPath;
    FillPackage(byPath, dir);
    ASSERT_TRUE(byPath.Save(CQV_Path(dir.File("by-path.mivo")), 0));
    CQV_MivoDigiBundle bundle(1);
    bundle.m_BundleFlags = 1;
    auto* inMemory = new CQV_MivoDigiFile();
    inMemory->SetKind(4);
    auto* header = new CQV_MivoDigiFile_TagHeader();
    header->SetTitle(CQV_String("Memory"));
    inMemory->SetHeader(header);
    bundle.AddPackage(inMemory);
    ASSERT_TRUE(bundle.AddPath(CQV_Path(dir.File("by-path.mivo"))));
    ASSERT_TRUE(bundle.Save(CQV_Path(dir.File("two.bmivo")), 0));
    CQV_MivoDigiBundle back;
    ASSERT_TRUE(back.Load(CQV_Path(dir.File("two.bmivo")), kMivoDigiReadObjects)) << back.GetErrorText();
    EXPECT_EQ(back.m_Kind, 1);
    EXPECT_EQ(back.m_BundleFlags, 1u);
    ASSERT_EQ(back.GetPartCount(), 2);
    EXPECT_EQ(back.GetPart(0)->m_Kind, 4);
    EXPECT_EQ(Text(back.GetPart(0)->m_pPackage->GetHeader()->m_Title), "Memory");
    const CQV_MivoDigiFile& second = *back.GetPart(1)->m_pPackage;
    EXPECT_EQ(Text(second.GetHeader()->m_Title), "Roses");
    EXPECT_EQ(Text(second.GetExtraItem(4)->m_Name), "b1");
    EXPECT_EQ(second.GetContents()->m_ObjectBlock.size(), 176u);
    // Positions inside the part count from the start of the bundle file.
    CQV_Path made;
    std::filesystem::create_directory(dir.File("out"));
    ASSERT_TRUE(second.GetInstructions()->ExtractFiles(CQV_Path(dir.File("two.bmivo")), CQV_Path(dir.File("out")),
                                                       &made));
    EXPECT_EQ(XmlTestDir::Read(made.GetPathString() + "/step1.txt"), "cut first");
}

TEST(MivoDigiBundle, RefusesAPatternPart)
{
    XmlTestDir dir;
    CQV_MivoDigiPattern pattern;
    pattern.SetKind(2);
    ASSERT_TRUE(pattern.Save(CQV_Path(dir.File("p.mivopat")), 0));
    CQV_MivoDigiBundle bundle;
    ASSERT_TRUE(bundle.AddPath(CQV_Path(dir.File("p.mivopat"))));
    ASSERT_TRUE(bundle.Save(CQV_Path(dir.File("p.bmivo")), 0));
    int status = 0;
    const std::string out = RunTool("bundle", dir.File("p.bmivo"), &status);
    EXPECT_TRUE(Has(out, "part 0 kind 2 offset 39 size 43")) << out;
    CQV_MivoDigiBundle back;
    EXPECT_FALSE(back.Load(CQV_Path(dir.File("p.bmivo")), 0));
    EXPECT_EQ(back.GetPartCount(), 0);
}

TEST(MivoDigiBundle, FailedSaveLeavesTheEarlierBundleWhole)
{
    XmlTestDir dir;
    CQV_MivoDigiBundle first;
    first.AddPackage(new CQV_MivoDigiFile());
    ASSERT_TRUE(first.Save(CQV_Path(dir.File("keep.bmivo")), 0));
    const std::string before = XmlTestDir::Read(dir.File("keep.bmivo"));
    XmlTestDir::Write(dir.File("gone.mivo"), "x");
    CQV_MivoDigiBundle second;
    ASSERT_TRUE(second.AddPath(CQV_Path(dir.File("gone.mivo"))));
    std::filesystem::remove(dir.File("gone.mivo"));
    EXPECT_FALSE(second.Save(CQV_Path(dir.File("keep.bmivo")), 0));
    EXPECT_FALSE(second.GetErrorText().empty());
    EXPECT_EQ(XmlTestDir::Read(dir.File("keep.bmivo")), before);
    EXPECT_FALSE(second.Save(CQV_Path(dir.File("no/such/folder.bmivo")), 0));
}

TEST(MivoDigiBundle, HostileBundlesAreRefused)
{
    XmlTestDir dir;
    const std::string head = std::string("BMIVO") + U16(1) + U16(0) + U32(0) + "\0" + U32(0) + U32(0) + U32(0);
    const std::pair<const char*, std::string> cases[] = {
        {"directory beyond the end", head + U16(4 + 9 * 500) + U16(500)},
        {"part beyond the end", head + U16(13) + U16(1) + "\0" + U32(39) + U32(0x7FFFFFFF)},
        {"part inside the directory", head + U16(13) + U16(1) + "\0" + U32(0) + U32(10)},
        {"truncated head", head.substr(0, 20)},
    };
    for (const auto& [name, bytes] : cases) {
        XmlTestDir::Write(dir.File("b.bmivo"), bytes);
        CQV_MivoDigiBundle bundle;
        EXPECT_FALSE(bundle.Load(CQV_Path(dir.File("b.bmivo")), 0)) << name;
        EXPECT_FALSE(bundle.GetErrorText().empty()) << name;
    }
}

}  // namespace

namespace {

std::string FontPackage(const XmlTestDir& dir, size_t fontBytes)
{
    XmlTestDir::Write(dir.File("tiny.ttf"), std::string(fontBytes, 'f'));
    CQV_MivoDigiFont package;
    package.SetKind(3);
    auto* tag = new CQV_MivoDigiFile_TagContentFont();
    EXPECT_TRUE(tag->SetFontFile(CQV_Path(dir.File("tiny.ttf")), CQV_String("Tiny Sans")));
    package.SetContentFont(tag);
    const std::string path = dir.File("tiny.mivofont");
    EXPECT_TRUE(package.Save(CQV_Path(path), 0));
    return path;
}

TEST(MivoDigiFont, FontDataIsPaddedAndReadOnlyWhenAsked)
{
    XmlTestDir dir;
    const std::string path = FontPackage(dir, 33);
    CQV_MivoDigiFont listing;
    ASSERT_TRUE(listing.Load(CQV_Path(path), 1)) << listing.GetErrorText();
    const CQV_MivoDigiFile_TagContentFont* tag = listing.GetContentFont();
    ASSERT_NE(tag, nullptr);
    // 33 bytes: 28 of marker words, 3 random, 48 random.
    EXPECT_EQ(tag->m_nFontSize, 112u);
    EXPECT_EQ(tag->m_pFontData, nullptr);
    EXPECT_EQ(tag->m_nFontDataSize, 0);
    EXPECT_EQ(Text(tag->m_FontName), "Tiny Sans");
    EXPECT_EQ(Text(tag->m_FileName), "tiny.ttf");
    EXPECT_EQ(tag->m_nNameCrc, Mivo_Crc32String("Tiny Sans"));
    const std::string bytes = XmlTestDir::Read(path);
    EXPECT_EQ(bytes.substr(static_cast<size_t>(tag->m_nFontOffset), 33), std::string(33, 'f'));
    EXPECT_EQ(static_cast<size_t>(tag->m_nFontOffset) + 112, bytes.size());

    CQV_MivoDigiFont use;
    ASSERT_TRUE(use.Load(CQV_Path(path), kMivoDigiReadObjects | kMivoDigiReadMainOnly));
    ASSERT_NE(use.GetContentFont()->m_pFontData, nullptr);
    EXPECT_EQ(use.GetContentFont()->m_nFontDataSize, 112);
    // The bytes handed over whole; released, the tag holds none.
    std::unique_ptr<uint8_t[]> detached(use.GetContentFont()->DetachFontData(true));
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(use.GetContentFont()->m_nFontDataSize, 112);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(detached.get()), 33), std::string(33, 'f'));
    EXPECT_EQ(use.GetContentFont()->m_pFontData, nullptr);
    EXPECT_EQ(use.GetContentFont()->DetachFontData(false), nullptr);

    CQV_MivoDigiFont whole;
    ASSERT_TRUE(whole.Load(CQV_Path(FontPackage(dir, 64)), kMivoDigiReadObjects));
    EXPECT_EQ(whole.GetContentFont()->m_nFontSize, 64u + 32 + 48);
}

TEST(MivoDigiFont, ANameCheckOffByOneBitFailsToRead)
{
    XmlTestDir dir;
    const std::string path = FontPackage(dir, 40);
    CQV_MivoDigiFont good;
    ASSERT_TRUE(good.Load(CQV_Path(path), 1));
    std::string bytes = XmlTestDir::Read(path);
    const uint32_t crc = Mivo_Crc32String("Tiny Sans");
    const std::string stored = U32(crc);
    const size_t at = bytes.find(stored);
    ASSERT_NE(at, std::string::npos);
    bytes[at] = static_cast<char>(bytes[at] ^ 1);
    XmlTestDir::Write(path, bytes);
    CQV_MivoDigiFont bad;
    EXPECT_FALSE(bad.Load(CQV_Path(path), 1));
    EXPECT_EQ(bad.GetContentFont(), nullptr);
}

TEST(MivoDigiFont, AFontSizeLargerThanTheFileIsRefused)
{
    XmlTestDir dir;
    const std::string path = FontPackage(dir, 40);
    CQV_MivoDigiFont good;
    ASSERT_TRUE(good.Load(CQV_Path(path), 1));
    std::string bytes = XmlTestDir::Read(path);
    const size_t sizeAt = static_cast<size_t>(good.GetContentFont()->m_nFontOffset) - 4;
    bytes.replace(sizeAt, 4, U32(0x40000000));
    XmlTestDir::Write(path, bytes);
    for (int flags : {1, kMivoDigiReadObjects | kMivoDigiReadMainOnly}) {
        CQV_MivoDigiFont bad;
        EXPECT_FALSE(bad.Load(CQV_Path(path), flags));
        EXPECT_FALSE(bad.GetErrorText().empty());
    }
}

// The keywords and font tags as the independent reader reads them: a keyword over 255
// bytes cut on a character boundary, no more than 255 keywords, the font name's check
// equal to zlib's CRC-32 and the font data padded as the layout says.
TEST(MivoDigiFont, KeywordsAndFontTagsReadByTheIndependentReader)
{
    XmlTestDir dir;
    XmlTestDir::Write(dir.File("tiny.ttf"), std::string(33, 'f'));
    CQV_MivoDigiFont package;
    package.SetKind(3);
    auto* font = new CQV_MivoDigiFile_TagContentFont();
    ASSERT_TRUE(font->SetFontFile(CQV_Path(dir.File("tiny.ttf")), CQV_String("Tiny \xc3\xa9 Sans")));
    package.SetContentFont(font);
    auto* keywords = new CQV_MivoDigiFile_TagKeywords();
    std::string long_word;
    while (long_word.size() < 300)
        long_word += "\xc3\xa9";  // two bytes each: 255 would split one
    keywords->m_Keywords.emplace_back(long_word.c_str());
    for (int i = 1; i < 300; ++i)
        keywords->m_Keywords.emplace_back(("word" + std::to_string(i)).c_str());
    package.SetKeywords(keywords);
    const std::string path = dir.File("tagged.mivofont");
    ASSERT_TRUE(package.Save(CQV_Path(path), 0));
    int status = 0;
    const std::string out = RunTool("read", path, &status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_TRUE(Has(out, ".keywords 255")) << out;
    EXPECT_NE(out.find(".keyword0 254 \xc3\xa9"), std::string::npos) << out;
    EXPECT_TRUE(Has(out, ".keyword254 7 word254")) << out;
    EXPECT_TRUE(Has(out, ".font_name Tiny \xc3\xa9 Sans")) << out;
    EXPECT_TRUE(Has(out, ".font_crc " + std::to_string(Mivo_Crc32String("Tiny \xc3\xa9 Sans")))) << out;
    EXPECT_TRUE(Has(out, ".font_data 112")) << out;
    EXPECT_TRUE(Has(out, ".font.filler_words 7")) << out;

    CQV_MivoDigiFont back;
    ASSERT_TRUE(back.Load(CQV_Path(path), 1)) << back.GetErrorText();
    ASSERT_NE(back.GetKeywords(), nullptr);
    ASSERT_EQ(back.GetKeywords()->m_Keywords.size(), 255u);
    EXPECT_EQ(Text(back.GetKeywords()->m_Keywords[0]), long_word.substr(0, 254));
}

TEST(MivoDigiKeywords, ReadTwiceKeepsTheFirstRead)
{
    const std::string first = std::string(1, '\2') + S8("one") + S8("two");
    const std::string second = std::string(1, '\1') + S8("three");
    CQV_MivoDigiFile_TagKeywords tag;
    DIGI_FILE_CONTEXT context;
    for (const std::string& bytes : {first, second}) {
        CQV_BitReaderLittleEndian reader;
        reader.OpenMemory(reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.data())),
                          static_cast<int64_t>(bytes.size()), kQV_BitReaderBorrowed);
        EXPECT_TRUE(tag.Read(reader, context));
    }
    ASSERT_EQ(tag.m_Keywords.size(), 2u);
    EXPECT_EQ(Text(tag.m_Keywords[1]), "two");
}

}  // namespace

namespace {

TEST(MivoDigiPreview, ItemsComeBackWithThePlacesOfTheirPictures)
{
    XmlTestDir dir;
    CQV_MivoDigiFile package;
    auto* preview = new CQV_MivoDigiFile_TagPreview();
    auto* picture = new DIGI_PREVIEW_ITEM();
    picture->m_nFlags = 1;
    picture->m_Png = {0x89, 'P', 'N', 'G'};
    preview->AddItem(picture);
    auto* video = new DIGI_PREVIEW_ITEM();
    video->m_nClickType = 1;
    video->m_nFlags = 2;
    video->m_ClickUrl = CQV_String("https://example.org/a.mp4");
    video->m_nWidth = 320;
    video->m_nHeight = 240;
    preview->AddItem(video);
    EXPECT_FALSE(preview->AddItem(nullptr));
    package.SetPreview(preview);
    const std::string path = dir.File("preview.mivo");
    ASSERT_TRUE(package.Save(CQV_Path(path), 0));
    CQV_MivoDigiFile back;
    ASSERT_TRUE(back.Load(CQV_Path(path), 0)) << back.GetErrorText();
    ASSERT_NE(back.GetPreview(), nullptr);
    ASSERT_EQ(back.GetPreview()->m_Items.size(), 2u);
    const DIGI_PREVIEW_ITEM& a = *back.GetPreview()->m_Items[0];
    EXPECT_EQ(a.m_nFlags, 1);
    // A picture's entry (click type 0) carries no address or player size: they stay
    // empty and 0 as a new item's.
    EXPECT_EQ(a.m_nClickType, 0);
    EXPECT_EQ(Text(a.m_ClickUrl), "");
    EXPECT_EQ(a.m_nWidth, 0);
    EXPECT_EQ(a.m_nHeight, 0);
    EXPECT_EQ(a.m_ImageSize, 4u);
    EXPECT_EQ(XmlTestDir::Read(path).substr(static_cast<size_t>(a.m_ImageOffset), 4), "\x89PNG");
    const DIGI_PREVIEW_ITEM& b = *back.GetPreview()->m_Items[1];
    EXPECT_EQ(b.m_nClickType, 1);
    EXPECT_EQ(Text(b.m_ClickUrl), "https://example.org/a.mp4");
    EXPECT_EQ(b.m_nWidth, 320);
    EXPECT_EQ(b.m_nHeight, 240);
    EXPECT_EQ(b.m_ImageSize, 0u);
    // A picture item of click type 0 is 10 bytes and its picture.
    EXPECT_EQ(back.m_Directory.back().m_Kind, 3);
    EXPECT_EQ(back.m_Directory.back().m_Size, 2u + (10 + 4) + (6 + 1 + 25 + 4 + 4));

    // The main-content read passes the preview over.
    CQV_MivoDigiFile use;
    ASSERT_TRUE(use.Load(CQV_Path(path), kMivoDigiReadObjects | kMivoDigiReadMainOnly));
    EXPECT_TRUE(use.GetPreview()->m_Items.empty());

    // A picture size past the tag is refused.
    std::string bytes = XmlTestDir::Read(path);
    const size_t sizeAt = static_cast<size_t>(a.m_ImageOffset) - 4;
    bytes.replace(sizeAt, 4, U32(1000));
    XmlTestDir::Write(path, bytes);
    CQV_MivoDigiFile bad;
    EXPECT_FALSE(bad.Load(CQV_Path(path), 0));
}

}  // namespace

namespace {

CQV_Path MakePicture(const XmlTestDir& dir, const char* name, unsigned long w, unsigned long h)
{
    CQV_Image image;
    EXPECT_TRUE(image.Create(w, h, 32));
    for (unsigned long i = 0; i < w * h * 4; ++i)
        image.GetPixels()[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : (i * 7) % 251);
    const CQV_Path path(dir.File(name));
    const std::string ext = path.GetExtension();
    if (ext == "jpg") {
        QV_JPEG_SAVE_OPTIONS options;
        EXPECT_TRUE(QV_SaveImageJpg(options, image, path));
    } else if (ext == "png") {
        EXPECT_TRUE(QV_SaveImagePng(image, path));
    } else {
        EXPECT_TRUE(QV_SaveImageBmp(image, path));
    }
    return path;
}

TEST(MivoDigiPattern, PicturesAreStoredAsTheyCameOrAsPng)
{
    XmlTestDir dir;
    struct Case {
        const char* file;
        unsigned long w, h;
        const char* thumb;   // what the independent reader sees of the thumbnail
        const char* data;    // and of the stored picture
        bool ownBytes;
    };
    const Case cases[] = {
        {"small.jpg", 60, 40, "tag0.thumb 0 0 0 0", "tag0.data_picture jpeg 60 40", true},
        {"wide.png", 400, 200, "tag0.thumb_picture jpeg 80 40", "tag0.data_picture png 400 200", true},
        {"old.bmp", 30, 20, "tag0.thumb 0 0 0 0", "tag0.data_picture png 30 20", false},
    };
    // What other tools make of the pictures the independent reader takes out.
    struct Seen {
        const char* thumb;      // identify's reading of the thumbnail, empty for none
        const char* data;       // of the stored picture
        const char* dataFile;   // the stored picture as the reader wrote it
    };
    const Seen seen[] = {
        {"", "JPEG 60 40", "tag0.data.jpg"},
        {"JPEG 80 40", "PNG 400 200", "tag0.data.png"},
        {"", "PNG 30 20", "tag0.data.png"},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        const CQV_Path source = MakePicture(dir, c.file, c.w, c.h);
        CQV_MivoDigiPattern package;
        package.SetKind(2);
        auto* tag = new CQV_MivoDigiFile_TagContentPattern();
        ASSERT_TRUE(tag->SetImageFile(source)) << c.file;
        package.SetContentPattern(tag);
        const std::string path = dir.File(std::string(c.file) + ".mivopat");
        ASSERT_TRUE(package.Save(CQV_Path(path), 0));
        int status = 0;
        const std::string out = RunTool("read", path, &status);
        ASSERT_EQ(status, 0) << out;
        EXPECT_TRUE(Has(out, c.thumb)) << c.file << "\n" << out;
        EXPECT_TRUE(Has(out, c.data)) << c.file << "\n" << out;
        const std::string own = XmlTestDir::Read(source.GetPathString());
        const std::string crc = "tag0.data_prefix " + std::to_string(own.size()) + " " +
                                std::to_string(Mivo_Crc32(own.data(), own.size())) + "\n";
        EXPECT_EQ(out.find(crc) != std::string::npos, c.ownBytes) << c.file << "\n" << out;
        const std::string pictures = dir.File(std::string(c.file) + ".pictures");
        std::filesystem::create_directory(pictures);
        const std::string dumped = mivora_test::RunCommand(std::string("/usr/bin/python3 '") +
                                                               MivoraTestPath("tests/app/records/package_tool.py") +
                                                               "' dump '" + path + "' '" + pictures + "'",
                                                           &status);
        ASSERT_EQ(status, 0) << dumped;
        const std::string thumbFile = pictures + "/tag0.thumb.jpg";
        EXPECT_EQ(std::filesystem::exists(thumbFile), *seen[k].thumb != 0) << c.file;
        if (*seen[k].thumb) {
            EXPECT_EQ(Identify(thumbFile), seen[k].thumb) << c.file;
        }
        const std::string dataFile = pictures + "/" + seen[k].dataFile;
        EXPECT_EQ(Identify(dataFile), seen[k].data) << c.file;
        const std::string same =
            mivora_test::RunCommand("cmp '" + source.GetPathString() + "' '" + dataFile + "'", &status);
        EXPECT_EQ(status == 0, c.ownBytes) << c.file << ": " << same;
        if (!c.ownBytes) {
            const std::string check = mivora_test::RunCommand("pngcheck '" + dataFile + "'", &status);
            EXPECT_EQ(status, 0) << c.file << ": " << check;
        }
        std::unique_ptr<CQV_Image> image(Mivo_LoadPatternImage(CQV_Path(path)));
        ASSERT_NE(image, nullptr) << c.file;
        EXPECT_EQ(image->GetWidth(), c.w);
        EXPECT_EQ(image->GetHeight(), c.h);
        // The thumbnail as the library shows it, read again from the file.
        CQV_MivoDigiPattern listed;
        ASSERT_TRUE(listed.Load(CQV_Path(path), 1)) << listed.GetErrorText();
        std::unique_ptr<CQV_Image> thumb(listed.GetContentPattern()->GetThumbnail(CQV_Path(path)));
        ASSERT_EQ(thumb != nullptr, *seen[k].thumb != 0) << c.file;
        if (thumb) {
            EXPECT_EQ(thumb->GetWidth(), 80u);
            EXPECT_EQ(thumb->GetHeight(), 40u);
        }
    }
    CQV_MivoDigiFile_TagContentPattern none;
    XmlTestDir::Write(dir.File("text.txt"), "no picture");
    EXPECT_FALSE(none.SetImageFile(CQV_Path(dir.File("text.txt"))));
}

}  // namespace

namespace {

// A thumbnail another program wrote: a 12 x 8 picture, red left half, blue right half.
std::vector<uint8_t> ForeignThumbnail(const XmlTestDir& dir, const char* format)
{
    const std::string file = dir.File(std::string("thumb.") + format);
    int status = -1;
    const std::string out = mivora_test::RunCommand(
        "/usr/bin/python3 -c \"from PIL import Image; im = Image.new('RGB', (12, 8), (0, 0, 255)); "
        "im.paste((255, 0, 0), (0, 0, 6, 8)); im.save('" + file + "', quality=95)\"",
        &status);
    EXPECT_EQ(status, 0) << out;
    const std::string bytes = XmlTestDir::Read(file);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

TEST(MivoDigiContents, ThumbnailsDecodeFromThePackageOrItsBundle)
{
    XmlTestDir dir;
    struct Case {
        const char* name;
        uint8_t format;
        const char* source;   // the picture's file type, or null for bytes that are none
        size_t blockBytes;
        bool decodes;
    };
    const Case cases[] = {
        {"png", 3, "png", 40, true},
        {"jpeg", 2, "jpg", 40, true},
        {"unknown format", 1, "png", 40, false},
        {"no object block", 3, "png", 0, false},
        {"damaged picture", 3, nullptr, 40, false},
    };
    for (const Case& c : cases) {
        CQV_MivoDigiFile package;
        std::unique_ptr<CQV_MivoDigiFile_TagContents> item = Item(c.name, 2, c.blockBytes);
        item->m_ThumbnailFormat = c.format;
        item->m_Thumbnail = c.source ? ForeignThumbnail(dir, c.source) : std::vector<uint8_t>(64, 0x5A);
        package.SetContents(item.release());
        const std::string path = dir.File("thumb.mivo");
        ASSERT_TRUE(package.Save(CQV_Path(path), 0));
        CQV_MivoDigiFile back;
        ASSERT_TRUE(back.Load(CQV_Path(path), 0)) << c.name << ": " << back.GetErrorText();
        std::unique_ptr<CQV_Image> image(back.GetContents()->GetThumbnail(CQV_Path(path)));
        ASSERT_EQ(image != nullptr, c.decodes) << c.name;
        if (!image)
            continue;
        ASSERT_EQ(image->GetWidth(), 12u) << c.name;
        ASSERT_EQ(image->GetHeight(), 8u) << c.name;
        const uint8_t* left = image->GetPixels() + (4 * image->GetWidth() + 1) * image->GetBitsPerPixel() / 8;
        const uint8_t* right = image->GetPixels() + (4 * image->GetWidth() + 10) * image->GetBitsPerPixel() / 8;
        // Red and blue trade places between the channel orders; they differ either way.
        EXPECT_GT(std::abs(int(left[0]) - int(right[0])), 150) << c.name;
        EXPECT_GT(std::abs(int(left[2]) - int(right[2])), 150) << c.name;

        // The same package as the second part of a bundle.
        CQV_MivoDigiBundle bundle;
        auto* first = new CQV_MivoDigiFile();
        first->SetContents(Item("before", 2, 300).release());
        bundle.AddPackage(first);
        ASSERT_TRUE(bundle.AddPath(CQV_Path(path)));
        const std::string bundlePath = dir.File("thumb.bmivo");
        ASSERT_TRUE(bundle.Save(CQV_Path(bundlePath), 0)) << bundle.GetErrorText();
        CQV_MivoDigiBundle read;
        ASSERT_TRUE(read.Load(CQV_Path(bundlePath), 0)) << read.GetErrorText();
        const CQV_MivoDigiBundle::Part* part = read.GetPart(1);
        ASSERT_NE(part, nullptr);
        ASSERT_GT(part->m_Offset, 300u);
        const CQV_MivoDigiFile_TagContents* contents = part->m_pPackage->GetContents();
        std::unique_ptr<CQV_Image> inBundle(contents->GetThumbnailAt(CQV_Path(bundlePath), part->m_Offset));
        ASSERT_NE(inBundle, nullptr) << c.name;
        EXPECT_EQ(inBundle->GetWidth(), 12u);
        // Read as a package on its own, the part's thumbnail lies at its place in the package.
        std::unique_ptr<CQV_Image> alone(contents->GetThumbnail(CQV_Path(path)));
        EXPECT_NE(alone, nullptr) << c.name;
        // The bundle read as if it were the package finds no picture there.
        std::unique_ptr<CQV_Image> wrong(contents->GetThumbnail(CQV_Path(bundlePath)));
        EXPECT_EQ(wrong, nullptr) << c.name;
    }
    CQV_MivoDigiFile_TagContents never;
    EXPECT_EQ(never.GetThumbnail(CQV_Path(dir.File("missing.mivo"))), nullptr);
}

TEST(MivoDigiFont, NoFontReferenceWithoutTheFontCode)
{
    XmlTestDir dir;
    XmlTestDir::Write(dir.File("font.ttf"), std::string(33, 'f'));
    CQV_MivoDigiFont package;
    package.SetKind(3);
    auto* tag = new CQV_MivoDigiFile_TagContentFont();
    ASSERT_TRUE(tag->SetFontFile(CQV_Path(dir.File("font.ttf")), CQV_String("Plain")));
    package.SetContentFont(tag);
    ASSERT_TRUE(package.Save(CQV_Path(dir.File("plain.mivofont")), 0));
    CQV_MivoDigiFont back;
    ASSERT_TRUE(back.Load(CQV_Path(dir.File("plain.mivofont")), kMivoDigiReadMainOnly));
    EXPECT_EQ(back.CreateFontRef(), nullptr);
}

}  // namespace

namespace {

// While it lives, no file of this process may grow past nBytes: a write beyond fails
// as on a full disk, whatever rights the tests run with.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t nBytes)
    {
        m_OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_Old);
        rlimit small = m_Old;
        small.rlim_cur = nBytes;
        m_Set = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_Old);
        std::signal(SIGXFSZ, m_OldHandler);
    }
    bool IsSet() const { return m_Set; }

private:
    rlimit m_Old {};
    void (*m_OldHandler)(int) = nullptr;
    bool m_Set = false;
};

TEST(MivoDigiFile, ASaveThatRunsOutOfRoomLeavesTheEarlierFilesWhole)
{
    XmlTestDir dir;
    const std::string package = dir.File("keep.mivo");
    const std::string bundlePath = dir.File("keep.bmivo");
    CQV_MivoDigiFile small;
    ASSERT_TRUE(small.Save(CQV_Path(package), 0));
    CQV_MivoDigiBundle smallBundle;
    smallBundle.AddPackage(new CQV_MivoDigiFile());
    ASSERT_TRUE(smallBundle.Save(CQV_Path(bundlePath), 0));
    const std::string packageBefore = XmlTestDir::Read(package);
    const std::string bundleBefore = XmlTestDir::Read(bundlePath);
    XmlTestDir::Write(dir.File("big.bin"), std::string(20000, 'b'));

    CQV_MivoDigiFile big;
    FillPackage(big, dir);
    big.GetInstructions()->AddFile(CQV_Path(dir.File("big.bin")));
    CQV_MivoDigiBundle bigBundle;
    ASSERT_TRUE(bigBundle.AddPath(CQV_Path(dir.File("big.bin"))));
    bool packageSaved = true, bundleSaved = true;
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.IsSet());
        packageSaved = big.Save(CQV_Path(package), 0);
        bundleSaved = bigBundle.Save(CQV_Path(bundlePath), 0);
    }
    EXPECT_FALSE(packageSaved);
    EXPECT_FALSE(bundleSaved);
    EXPECT_FALSE(bigBundle.GetErrorText().empty());
    EXPECT_EQ(XmlTestDir::Read(package), packageBefore);
    EXPECT_EQ(XmlTestDir::Read(bundlePath), bundleBefore);
    // No half-written temporary file is left beside them.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Dir()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 5u);  // the two kept files, big.bin and FillPackage's two step files
    // With room again the same saves go through.
    EXPECT_TRUE(big.Save(CQV_Path(package), 0));
    EXPECT_TRUE(bigBundle.Save(CQV_Path(bundlePath), 0)) << bigBundle.GetErrorText();
}

}  // namespace
