// The FCM container: a document written field by field as a python struct reader
// written from the layout table reads it, the long drawing area, the refused null
// piece, a missing thumbnail leaving no file, and damaged files (cut short, counts
// inflated, bytes flipped) failing cleanly.
#include "app/files/machine/CQV_MivoFcmFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/RunCommand.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

namespace {

std::string Layout(const std::string& path)
{
    return mivora_test::RunCommand("/usr/bin/python3 '" + std::string(MivoraTestPath("tests/app/files/fcm_layout_read.py")) +
                                   "' '" + path + "'");
}

// A picture file of the given size: the header says BMP, the rest does not matter here.
std::string WriteThumbnail(const std::string& folder, size_t size)
{
    const std::string path = folder + "/thumb.bmp";
    std::string bytes(size, '\x7f');
    bytes[0] = 'B';
    bytes[1] = 'M';
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// A file object with a thumbnail of the given size and a name.
void Prepare(CQV_MivoFcmFile& file, const std::string& folder, size_t thumbnail, const std::string& name)
{
    file.m_ThumbnailPath = CQV_Path(WriteThumbnail(folder, thumbnail).c_str());
    file.m_FileName = CQV_String(name.c_str());
}

std::string ReadAll(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

} // namespace

TEST(FcmFile, StarWithAThousandByteThumbnailReadsFieldByField)
{
    mivora_test::TempDir dir;
    const std::string out = dir.path + "/star.fcm";
    CQV_MivoFcmFile file;
    Prepare(file, dir.path, 1000, "Star");
    ASSERT_TRUE(file.WriteFile(CQV_Path(out.c_str())));
    EXPECT_EQ(file.m_Data.m_Written, 1);
    EXPECT_EQ(std::filesystem::file_size(out), 1085u);
    EXPECT_EQ(Layout(out),
              "magic #FCM0100\n"
              "constant 01 84 d7 17\n"
              "H 1037\n"
              "short Star\n"
              "name Star\n"
              "fixed 1 32 0 1 32 0 3 3\n"
              "thumbnail 1000 1000 BM\n"
              "trailer 1WEB 200\n"
              "header ends at H True\n"
              "area 16 0 29667 29880 700\n"
              "pieces 0 0\n"
              "indices 0 []\n"
              "piece data 0 []\n"
              "size 1085\n");
}

TEST(FcmFile, LongNameLongAreaAndPiecesFollowTheLayout)
{
    mivora_test::TempDir dir;
    const std::string out = dir.path + "/long.fcm";
    CQV_MivoFcmFile file;
    Prepare(file, dir.path, 64, "Butterflies");
    file.m_Data.m_MatKind = 1;
    for (int i = 0; i < 2; ++i) {
        auto* piece = new FCM_PIECE;
        piece->m_Right = 10.0 * (i + 1);
        piece->m_Bottom = 5.0;
        EXPECT_TRUE(file.m_Data.AddPiece(piece));
    }
    EXPECT_FALSE(file.m_Data.AddPiece(nullptr));
    EXPECT_EQ(file.m_Data.m_Pieces.size(), 2u);
    ASSERT_TRUE(file.WriteFile(CQV_Path(out.c_str())));
    const std::string layout = Layout(out);
    EXPECT_NE(layout.find("short Butterfl\nname Butterflies\n"), std::string::npos) << layout;
    EXPECT_NE(layout.find("area 16 0 29667 60360 700\npieces 2 0\nindices 2 [0, 1]\n"), std::string::npos)
        << layout;
    // Read back: two pieces, the reader reaches the end.
    int pieces = 0;
    CQV_MivoFcmFile back;
    back.m_Sink.pUser = &pieces;
    back.m_Sink.BeginPiece = [](void* p) { ++*static_cast<int*>(p); };
    EXPECT_TRUE(back.ReadFile(CQV_Path(out.c_str())));
    EXPECT_EQ(pieces, 2);
    file.m_Data.DeletePieces();
    EXPECT_TRUE(file.m_Data.m_Pieces.empty());
}

TEST(FcmFile, MissingThumbnailLeavesNoFileAndReportsFalse)
{
    mivora_test::TempDir dir;
    const std::string out = dir.path + "/none.fcm";
    CQV_MivoFcmFile file;
    file.m_ThumbnailPath = CQV_Path((dir.path + "/absent.bmp").c_str());
    file.m_FileName = CQV_String("Star");
    EXPECT_FALSE(file.WriteFile(CQV_Path(out.c_str())));
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), std::filesystem::directory_iterator()), 0);
}

TEST(FcmFile, DamagedFilesFailCleanly)
{
    mivora_test::TempDir dir;
    const std::string out = dir.path + "/good.fcm";
    CQV_MivoFcmFile file;
    Prepare(file, dir.path, 100, "Star");
    auto* piece = new FCM_PIECE;
    piece->m_Right = 20.0;
    piece->m_Bottom = 20.0;
    file.m_Data.AddPiece(piece);
    ASSERT_TRUE(file.WriteFile(CQV_Path(out.c_str())));
    const std::string good = ReadAll(out);
    auto reads = [](const std::string& bytes) {
        CQV_MivoFcmFile f;
        return f.ReadMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    };
    ASSERT_TRUE(reads(good));
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(reads(good.substr(0, n))) << "cut short at " << n;
    // The piece count, the index count and the thumbnail length, each made huge.
    const size_t h = 16 + (uint8_t(good[12]) | uint8_t(good[13]) << 8);
    const size_t thumbAt = 16 + 8 + 1 + 2 * 4 + 8;
    for (size_t at : {h + 20, h + 28 + 4, thumbAt}) {
        std::string bad = good;
        for (size_t i = 0; i < 4; ++i)
            bad[at + i] = '\xff';
        EXPECT_FALSE(reads(bad)) << "count at " << at;
    }
    // Every single flipped byte reads or fails, never more.
    for (size_t i = 0; i < good.size(); ++i) {
        std::string bad = good;
        bad[i] = char(~uint8_t(bad[i]));
        reads(bad);
    }
}

// The length byte counts at most 255 characters: a longer name is cut there, and the
// file stays readable.
TEST(FcmFile, NameLongerThanTheLengthByteCountsIsCut)
{
    mivora_test::TempDir dir;
    const std::string out = dir.path + "/long-name.fcm";
    CQV_MivoFcmFile file;
    Prepare(file, dir.path, 64, std::string(300, 'a'));
    ASSERT_TRUE(file.WriteFile(CQV_Path(out.c_str())));
    EXPECT_NE(Layout(out).find("name " + std::string(255, 'a') + "\n"), std::string::npos);
    CQV_MivoFcmFile back;
    EXPECT_TRUE(back.ReadFile(CQV_Path(out.c_str())));
}
