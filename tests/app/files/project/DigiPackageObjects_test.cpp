// Design packages with real document objects: what a contents tag stores comes back as
// the same objects (compared through the version-5 projects saved from both), extra
// designs by their index, canvas packages, bundles and hostile object blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/files/project/CQV_MivoVesk.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "tests/app/document/MivoTestShapes_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_ImagePng.h"

namespace {

using mivora_test::TempDir;

std::string SlurpPackage(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

CQV_MivoObject* PackageSquare(double x, double y, double side, const char* name)
{
    CQV_MivoObjectShape* shape = Mivo_TestSquare(x, y, x + side, y + side);
    shape->SetName(name);
    return shape;
}

CQV_MivoObject* Group(const char* name, std::initializer_list<CQV_MivoObject*> members)
{
    auto* group = new CQV_MivoObjectGroup();
    group->SetName(name);
    for (CQV_MivoObject* member : members)
        group->AddChild(member);
    group->UpdateBounds();
    return group;
}

// The version-5 project of a page holding a copy of the object, without what differs
// between two sessions: the objects' unique ids and the store names.
std::string ProjectOf(CQV_MivoObject* object)
{
    TempDir dir;
    CQV_MivoData document(nullptr);
    auto* page = new CQV_MivoPage(&document);
    page->m_pRoot->AddChild(object->Clone(0xFFFF, 0xFFFF));
    document.AddPage(page);
    const std::string file = dir.File("p.vesk5");
    if (!CQV_MivoVeskWriter().Save(CQV_Path(file.c_str()), &document, kMivoVeskSaveNoPreview))
        return "not saved";
    // Path coordinates are written masked with fresh random offsets on every save; the
    // nodes are compared by NodesOf instead.
    static const std::regex ids(" (id|img_src2|thumb_src|img_src_tmp|img_data_id2?|emx|s|pts)=\"[^\"]*\"");
    return std::regex_replace(SlurpPackage(file), ids, " $1=\"\"");
}

// Every node of the tree in page units, rounded to a thousandth, in tree order.
std::string NodesOf(const CQV_MivoObject* object)
{
    std::string out;
    char buffer[64];
    for (const CQV_MivoSubPath* sub : const_cast<CQV_MivoObject*>(object)->m_PathList.SubPaths())
        for (const CQV_MivoPoint* p : sub->m_Points) {
            std::snprintf(buffer, sizeof buffer, "%.3f,%.3f/%d ", p->x, p->y, p->kind);
            out += buffer;
        }
    for (const CQV_MivoObject* child : object->m_Children)
        out += "[" + NodesOf(child) + "]";
    return out;
}

constexpr uint32_t kDesignId = 31337;

// The package of the round trip: a group of two as contents, then extra tags of
// three items (the second a group of one) and of two items.
struct Design {
    std::unique_ptr<CQV_MivoObject> pair{Group("pair", {PackageSquare(96, 96, 96, "left"), PackageSquare(240, 96, 48, "right")})};
    std::vector<std::unique_ptr<CQV_MivoObject>> extras;

    Design()
    {
        extras.emplace_back(PackageSquare(0, 0, 48, "a"));
        extras.emplace_back(Group("solo", {PackageSquare(10, 20, 24, "inner")}));
        extras.emplace_back(PackageSquare(5, 5, 30, "c"));
        extras.emplace_back(PackageSquare(7, 7, 70, "d"));
        extras.emplace_back(PackageSquare(9, 9, 90, "e"));
    }

    bool Save(CQV_MivoDigiFile& package, const std::string& path, uint32_t source = 0)
    {
        package.m_DesignId = kDesignId;
        package.m_SourceId = source;
        auto* header = new CQV_MivoDigiFile_TagHeader();
        header->SetTitle(CQV_String("Squares"));
        package.SetHeader(header);
        auto* contents = new CQV_MivoDigiFile_TagContents();
        EXPECT_TRUE(contents->SetObject(pair->Clone(0xFFFF, 0xFFFF)));
        package.SetContents(contents);
        auto* first = new CQV_MivoDigiFile_TagContentsExtra();
        auto* second = new CQV_MivoDigiFile_TagContentsExtra();
        for (size_t i = 0; i < extras.size(); ++i)
            EXPECT_NE((i < 3 ? first : second)->AddObject(extras[i]->Clone(0xFFFF, 0xFFFF)), nullptr);
        package.AddContentsExtra(first);
        package.AddContentsExtra(second);
        return package.Save(CQV_Path(path.c_str()), 0);
    }
};

// What a read-back object must equal: the original carrying the design id.
std::string Expected(CQV_MivoObject* original)
{
    std::unique_ptr<CQV_MivoObject> copy(original->Clone(0xFFFF, 0xFFFF));
    copy->AddId(kDesignId, true);
    return ProjectOf(copy.get());
}

TEST(DigiPackageObjects, ContentsComeBackAsTheSameObjects)
{
    TempDir dir;
    Design design;
    const std::string path = dir.File("squares.mivo");
    CQV_MivoDigiFile out;
    ASSERT_TRUE(design.Save(out, path));

    CQV_MivoDigiFile in;
    ASSERT_TRUE(in.Load(CQV_Path(path.c_str()), kMivoDigiReadObjects | kMivoDigiReadMainOnly)) << in.GetErrorText();
    ASSERT_NE(in.GetContents(), nullptr);
    std::unique_ptr<CQV_MivoObject> pair(in.GetContents()->TakeObject());
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->m_Type, kMivoTypeGroup);
    EXPECT_EQ(pair->m_Children.size(), 2u);
    EXPECT_EQ(ProjectOf(pair.get()), Expected(design.pair.get()));
    EXPECT_EQ(NodesOf(pair.get()), NodesOf(design.pair.get()));
    // The independent reader takes the file apart: every tag's length and filler.
    int status = -1;
    const std::string read = mivora_test::RunCommand(
        std::string("/usr/bin/python3 '") + MivoraTestPath("tests/app/records/package_tool.py") + "' read '" + path + "'",
        &status);
    EXPECT_EQ(status, 0) << read;
    EXPECT_NE(read.find("tag1.name pair\ntag1.thumb 3 100 100\ntag1.flags 1\ntag1.type 1\n"), std::string::npos) << read;
    EXPECT_NE(read.find("tag2.items 3"), std::string::npos) << read;
    EXPECT_NE(read.find("tag3.items 2"), std::string::npos) << read;
    EXPECT_NE(read.find("tag3.item1.name e"), std::string::npos) << read;
    // The listing read keeps the catalogue part only: a 100 x 100 PNG thumbnail.
    CQV_MivoDigiFile listing;
    ASSERT_TRUE(listing.Load(CQV_Path(path.c_str()), 1));
    EXPECT_EQ(listing.GetContents()->GetObject(), nullptr);
    EXPECT_STREQ(listing.GetContents()->m_Name.GetString(), "pair");
    EXPECT_EQ(listing.GetContents()->m_ThumbnailFormat, 3);
    CQV_ImagePng thumbnail;
    const CQV_MivoDigiFile_TagContents& stored = *out.GetContents();
    ASSERT_TRUE(thumbnail.LoadFromMemory(stored.m_Thumbnail.data(), stored.m_Thumbnail.size(), 32));
    EXPECT_EQ(thumbnail.GetWidth(), 100u);
    EXPECT_EQ(thumbnail.GetHeight(), 100u);
    // The listing shows the same thumbnail, read again from the file.
    std::unique_ptr<CQV_Image> shown(listing.GetContents()->GetThumbnail(CQV_Path(path.c_str())));
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->GetWidth(), 100u);
    ASSERT_EQ(shown->GetHeight(), 100u);
    const size_t bytes = size_t(100) * 100 * thumbnail.GetBitsPerPixel() / 8;
    ASSERT_EQ(shown->GetBitsPerPixel(), thumbnail.GetBitsPerPixel());
    EXPECT_TRUE(std::equal(shown->GetPixels(), shown->GetPixels() + bytes, thumbnail.GetPixels()));
}

TEST(DigiPackageObjects, ExtraDesignsByTheirIndexOverBothTags)
{
    TempDir dir;
    Design design;
    const std::string path = dir.File("squares.mivo");
    CQV_MivoDigiFile out;
    ASSERT_TRUE(design.Save(out, path));
    const CQV_Path file(path.c_str());
    for (long i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        CQV_MivoDigiFile package;
        std::unique_ptr<CQV_MivoObject> object(package.GetExtraObject(i, file, 0, 0));
        ASSERT_NE(object, nullptr);
        if (i == 1) {
            // The group of one comes back as its member alone, named after the item.
            EXPECT_EQ(object->m_Type, kMivoTypeShape);
            std::unique_ptr<CQV_MivoObject> member(design.extras[1]->m_Children[0]->Clone(0xFFFF, 0xFFFF));
            member->SetName("solo");
            EXPECT_EQ(ProjectOf(object.get()), Expected(member.get()));
            EXPECT_EQ(NodesOf(object.get()), NodesOf(member.get()));
        } else {
            EXPECT_EQ(ProjectOf(object.get()), Expected(design.extras[static_cast<size_t>(i)].get()));
            EXPECT_EQ(NodesOf(object.get()), NodesOf(design.extras[static_cast<size_t>(i)].get()));
        }
    }
    CQV_MivoDigiFile package;
    EXPECT_EQ(package.GetExtraObject(5, file, 0, 0), nullptr);
    EXPECT_EQ(package.GetExtraObject(-1, file, 0, 0), nullptr);
    // With read flag bit 0 only a named stand-in comes back.
    std::unique_ptr<CQV_MivoObject> named(package.GetExtraObject(4, file, 0, 1));
    ASSERT_NE(named, nullptr);
    EXPECT_STREQ(named->m_Name.GetString(), "e");
    EXPECT_TRUE(named->m_Children.empty());
    EXPECT_TRUE(named->m_PathList.SubPaths().empty());
}

TEST(DigiPackageObjects, LoadersHidePieceLayersOnlyForTheirSource)
{
    TempDir dir;
    const std::string path = dir.File("kit.mivo");
    CQV_MivoDigiFile package;
    package.m_SourceId = 23;
    auto* contents = new CQV_MivoDigiFile_TagContents();
    ASSERT_TRUE(contents->SetObject(Group("kit", {PackageSquare(0, 0, 10, "Pieces"), PackageSquare(20, 0, 10, "Cut")})));
    package.SetContents(contents);
    ASSERT_TRUE(package.Save(CQV_Path(path.c_str()), 0));
    const CQV_MivoDigiFile_TagContents loader;
    std::unique_ptr<CQV_MivoObject> kit(loader.LoadObject(CQV_Path(path.c_str())));
    ASSERT_NE(kit, nullptr);
    ASSERT_EQ(kit->m_Children.size(), 2u);
    EXPECT_FALSE(kit->m_Children[0]->m_Visible);
    EXPECT_TRUE(kit->m_Children[1]->m_Visible);

    // Inside a bundle the loader reads the part where the directory puts it and hides
    // nothing.
    CQV_MivoDigiBundle bundle;
    bundle.AddPackage(new CQV_MivoDigiFile());
    ASSERT_TRUE(bundle.AddPath(CQV_Path(path.c_str())));
    const std::string bundlePath = dir.File("kit.bmivo");
    ASSERT_TRUE(bundle.Save(CQV_Path(bundlePath.c_str()), 0));
    CQV_MivoDigiBundle read;
    ASSERT_TRUE(read.Load(CQV_Path(bundlePath.c_str()), 1));
    const CQV_MivoDigiBundle::Part* part = read.GetPart(1);
    ASSERT_NE(part, nullptr);
    std::unique_ptr<CQV_MivoObject> inside(loader.LoadObjectAt(CQV_Path(bundlePath.c_str()), part->m_Offset, part->m_Size));
    ASSERT_NE(inside, nullptr);
    ASSERT_EQ(inside->m_Children.size(), 2u);
    EXPECT_TRUE(inside->m_Children[0]->m_Visible);
    EXPECT_EQ(loader.LoadExtraObject(0, CQV_Path(path.c_str()), 0), nullptr);
    // A design package is no canvas.
    const CQV_MivoDigiFile_TagContentsCanvas canvasLoader;
    EXPECT_EQ(canvasLoader.LoadObject(CQV_Path(path.c_str())), nullptr);
}

TEST(DigiPackageObjects, CanvasPackagesCarryTheirDesignAndExtras)
{
    TempDir dir;
    const std::string path = dir.File("mat.mivomat");
    CQV_MivoDigiCanvas canvas;
    canvas.SetKind(5);
    auto* contents = new CQV_MivoDigiFile_TagContentsCanvas();
    ASSERT_TRUE(contents->SetObject(PackageSquare(0, 0, 120, "mat")));
    canvas.SetContents(contents);
    auto* extra = new CQV_MivoDigiFile_TagContentsExtraCanvas();
    ASSERT_NE(extra->AddObject(PackageSquare(1, 1, 12, "tile")), nullptr);
    canvas.AddContentsExtra(extra);
    ASSERT_TRUE(canvas.Save(CQV_Path(path.c_str()), 0));
    const CQV_MivoDigiFile_TagContentsCanvas loader;
    std::unique_ptr<CQV_MivoObject> mat(loader.LoadObject(CQV_Path(path.c_str())));
    ASSERT_NE(mat, nullptr);
    EXPECT_STREQ(mat->m_Name.GetString(), "mat");
    std::unique_ptr<CQV_MivoObject> tile(loader.LoadExtraObject(0, CQV_Path(path.c_str()), 0));
    ASSERT_NE(tile, nullptr);
    EXPECT_STREQ(tile->m_Name.GetString(), "tile");
    EXPECT_FALSE(tile->m_PathList.SubPaths().empty());
}

TEST(DigiPackageObjects, NullAndCutObjectBlocksAreRefused)
{
    CQV_MivoDigiFile_TagContents tag;
    EXPECT_FALSE(tag.SetObject(nullptr));
    CQV_MivoDigiFile_TagContentsExtra extra;
    EXPECT_EQ(extra.AddObject(nullptr), nullptr);

    // A record cut in half: its reader runs into the filler, and the package is refused
    // in words rather than giving half an object.
    std::unique_ptr<CQV_MivoObject> square(PackageSquare(0, 0, 50, "cut"));
    CQV_MivoDigiFile source;
    auto* whole = new CQV_MivoDigiFile_TagContents();
    ASSERT_TRUE(whole->SetObject(square->Clone(0xFFFF, 0xFFFF)));
    source.SetContents(whole);
    TempDir dir;
    const std::string good = dir.File("good.mivo");
    ASSERT_TRUE(source.Save(CQV_Path(good.c_str()), 0));
    std::vector<uint8_t> block;
    uint8_t type = 0;
    Mivo_GetDigiObjectCodec()->WriteObject(*square, 99, block, type);
    ASSERT_GT(block.size(), 40u);
    CQV_MivoDigiFile hostile;
    auto* cut = new CQV_MivoDigiFile_TagContents();
    cut->m_TypeCode = type;
    cut->m_ObjectBlock.assign(block.begin(), block.begin() + static_cast<long>(block.size() / 2));
    hostile.SetContents(cut);
    const std::string bad = dir.File("cut.mivo");
    ASSERT_TRUE(hostile.Save(CQV_Path(bad.c_str()), 0));
    CQV_MivoDigiFile in;
    EXPECT_FALSE(in.Load(CQV_Path(bad.c_str()), kMivoDigiReadObjects | kMivoDigiReadMainOnly));
    EXPECT_FALSE(in.GetErrorText().empty());
    EXPECT_EQ(in.GetContents(), nullptr);
    EXPECT_EQ(CQV_MivoDigiFile_TagContents().LoadObject(CQV_Path(bad.c_str())), nullptr);
    // The listing read does not build objects and still takes it.
    EXPECT_TRUE(in.Load(CQV_Path(bad.c_str()), 1));
}

}  // namespace
