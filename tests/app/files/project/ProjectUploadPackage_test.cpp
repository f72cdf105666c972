// Sharing a project: preview pictures made from the steps' source pictures, the
// page picture, and the upload archive whose package an independent reader takes apart.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <vector>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/project/CQV_MivoProjectPreview.h"
#include "app/files/project/CQV_MivoVesk.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "app/records/CQV_MivoProjectInfo.h"
#include "tests/app/document/MivoTestShapes_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"

namespace {

using mivora_test::TempDir;

// Reads in binary and through stream-buffer iterators, so blanks and line ends survive and sizes,
// checksums and offsets taken from the result hold. A file that cannot be opened gives an empty
// string, not an error, so it shows up only as a mismatch in the caller.
std::string UploadSlurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using mivora_test::RunCommand;

// Width, height, centre and corner grey levels as PIL reads the picture.
std::string Stats(const std::string& file)
{
    // The path stands between single quotes for the shell, so it must not contain one itself. No
    // exit status is asked for here: a failing script is noticed only because its output lacks the
    // expected text.
    return RunCommand(std::string("/usr/bin/python3 '") + MivoraTestPath("tests/app/files/picture_stats.py") + "' '" + file + "'");
}

// ImageMagick's reading of a picture file: format, width and height.
std::string Identify(const std::string& file)
{
    // Starts as a failure, so the command counts as successful only once a status of 0 has been
    // stored.
    int status = -1;
    const std::string out = RunCommand("identify -format '%m %w %h' '" + file + "'", &status);
    // The prefix can never equal an expected "PNG 480 240", so a failed run breaks the comparison
    // and carries the tool's output into the message.
    return status == 0 ? out : "identify failed: " + out;
}

// Hands the exit status on through pStatus. Callers check it before searching the text, since a
// missing line means something only when the script ran to its end.
std::string ReadPackage(const std::string& file, int* pStatus)
{
    return RunCommand(std::string("/usr/bin/python3 '") + MivoraTestPath("tests/app/records/package_tool.py") + "' read '" + file + "'",
               pStatus);
}

// The added newline ties the match to the end of a line: "title Roses" is not found in "title
// Roses2". The start is not tied, so longer text in front of it would still match.
bool Has(const std::string& out, const std::string& line) { return out.find(line + "\n") != std::string::npos; }

// A mid-grey picture of that size.
std::string GreyPicture(const TempDir& dir, const char* name, unsigned long w, unsigned long h)
{
    CQV_Image image;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not
    // compile in a function that returns a string.
    EXPECT_TRUE(image.Create(w, h, 32));
    // Counts bytes, not pixels: every fourth byte is alpha at 255, the other three are 128. It
    // takes the rows to follow each other without padding, so 300 by 200 fills 240,000 bytes.
    for (unsigned long i = 0; i < w * h * 4; ++i)
        image.GetPixels()[i] = i % 4 == 3 ? 255 : 128;
    const std::string path = dir.File(name);
    EXPECT_TRUE(QV_SaveImagePng(image, CQV_Path(path.c_str())));
    return path;
}

std::string WritePng(const TempDir& dir, const char* name, const std::vector<uint8_t>& png)
{
    const std::string path = dir.File(name);
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete before another program opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()));
    return path;
}

// Picks one number from a Stats line: 0 is width, 1 height, 2 the centre grey and 3 the corner
// grey. The field must lie within 0 to 3, as it indexes the array directly.
int Grey(const std::string& stats, int field)
{
    std::istringstream in(stats);
    std::string format;
    // Zeroed because reading stops at the first word that is no number; the fields after it then
    // give 0 instead of an undefined value.
    int values[4] = {};
    in >> format >> values[0] >> values[1] >> values[2] >> values[3];
    return values[field];
}

TEST(ProjectPreviews, PicturesAreFittedAndVideosMarked)
{
    TempDir dir;
    const std::string large = GreyPicture(dir, "large.png", 1000, 500);
    const std::string small = GreyPicture(dir, "small.png", 300, 200);
    DIGI_PREVIEW_ITEM picture;
    picture.m_ImagePath = CQV_Path(large.c_str());
    std::vector<uint8_t> png;
    ASSERT_TRUE(CQV_MivoDigiFile_TagPreview::MakePreviewPng(picture, png));
    // 1000 by 500 shrinks by 0.48 to 480 by 240, keeping its proportions. The twelve characters
    // compared end with the blank after the height, so 2400 would not pass for 240.
    EXPECT_EQ(Stats(WritePng(dir, "a.png", png)).substr(0, 12), "PNG 480 240 ");
    EXPECT_EQ(Identify(dir.File("a.png")), "PNG 480 240");
    // Smaller than the 480 reached above, this one must keep its 300 by 200: pictures are shrunk
    // but not enlarged. Its corner grey near 128 is the unmarked value against which the video is
    // judged.
    picture.m_ImagePath = CQV_Path(small.c_str());
    ASSERT_TRUE(CQV_MivoDigiFile_TagPreview::MakePreviewPng(picture, png));
    const std::string plain = Stats(WritePng(dir, "b.png", png));
    EXPECT_EQ(plain.substr(0, 12), "PNG 300 200 ");
    EXPECT_EQ(Identify(dir.File("b.png")), "PNG 300 200");
    EXPECT_NEAR(Grey(plain, 3), 128, 2);

    // A video: the picture is darkened, the play button light in its middle.
    DIGI_PREVIEW_ITEM video = picture;
    // The click type is the one difference from the plain picture, so any change in grey comes
    // from the video marking.
    video.m_nClickType = 1;
    ASSERT_TRUE(CQV_MivoDigiFile_TagPreview::MakePreviewPng(video, png));
    const std::string marked = Stats(WritePng(dir, "c.png", png));
    // Runs only when the variable is set, to keep the picture for a look. The folder must exist
    // already, as copy_file throws otherwise.
    if (const char* keep = std::getenv("MIVORA_SCREENSHOT_DIR"))
        std::filesystem::copy_file(dir.File("c.png"), std::string(keep) + "/video_preview.png",
                                   std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(marked.substr(0, 12), "PNG 300 200 ") << marked;
    // The source is grey 128 throughout, so a corner below 100 can come only from darkening.
    EXPECT_LT(Grey(marked, 3), 100) << marked;
    // Compared with the darkened corner and not with a fixed level: a corner of 90 asks for a
    // centre above 120.
    EXPECT_GT(Grey(marked, 2), Grey(marked, 3) + 30) << marked;

    // The vector still holds the video's bytes from the call above, so finding it empty proves
    // that a failed call clears its output.
    DIGI_PREVIEW_ITEM missing;
    missing.m_ImagePath = CQV_Path(dir.File("none.png").c_str());
    EXPECT_FALSE(CQV_MivoDigiFile_TagPreview::MakePreviewPng(missing, png));
    EXPECT_TRUE(png.empty());

    // The step thumbnail: the picture as it is, a video step's marked the same way.
    CQV_MivoProjectStep step;
    ASSERT_TRUE(step.SetImage(CQV_Path(small.c_str())));
    CQV_Image thumb;
    ASSERT_TRUE(CQV_MivoProjectInfo::MakeStepThumbnail(step, thumb));
    EXPECT_EQ(thumb.GetWidth(), 300u);
    EXPECT_EQ(thumb.GetHeight(), 200u);
    // The same step is used again with only this flag changed, so both thumbnails come from one
    // source picture.
    step.m_IsVideo = 1;
    CQV_Image videoThumb;
    ASSERT_TRUE(CQV_MivoProjectInfo::MakeStepThumbnail(step, videoThumb));
    ASSERT_TRUE(QV_SaveImagePng(videoThumb, CQV_Path(dir.File("d.png").c_str())));
    EXPECT_LT(Grey(Stats(dir.File("d.png")), 3), 100);
    // Written straight into the field, so that it is MakeStepThumbnail that meets the missing
    // file.
    step.m_ImagePath = CQV_Path(dir.File("none.png").c_str());
    EXPECT_FALSE(CQV_MivoProjectInfo::MakeStepThumbnail(step, thumb));
}

// A document of one page holding a square of two inches.
struct SquareDocument {
    CQV_MivoData document{nullptr};
    SquareDocument()
    {
        auto* page = new CQV_MivoPage(&document);
        page->m_pRoot->AddChild(Mivo_TestSquareInches(1, 1, 2, 2));
        document.AddPage(page);
    }
};

TEST(ProjectPreviews, PagePictureIsWrittenWhole)
{
    TempDir dir;
    SquareDocument square;
    const std::string file = dir.File("page.png");
    // Before the project-file folder installs its renderer the record draws nothing.
    Mivo_SetPreviewFileHook(nullptr);
    EXPECT_FALSE(CQV_MivoProjectInfo::RenderPreviewFile(&square.document, 0, CQV_Path(file.c_str()), 200, 150));
    EXPECT_FALSE(std::filesystem::exists(file));
    // The hook is program-wide, which is why it was cleared first: an earlier test may have
    // installed it. It stays installed when this test ends.
    Mivo_InstallProjectPreviewHook();
    ASSERT_TRUE(CQV_MivoProjectInfo::RenderPreviewFile(&square.document, 0, CQV_Path(file.c_str()), 200, 150));
    const std::string stats = Stats(file);
    EXPECT_EQ(stats.substr(0, 12), "PNG 200 150 ") << stats;
    // The design in the middle, the mat at the corner.
    EXPECT_NE(Grey(stats, 2), Grey(stats, 3)) << stats;
    if (const char* keep = std::getenv("MIVORA_SCREENSHOT_DIR"))
        std::filesystem::copy_file(file, std::string(keep) + "/project_page_preview.png",
                                   std::filesystem::copy_options::overwrite_existing);
    // Only the return value is checked, because the file written by the successful call above is
    // still there.
    EXPECT_FALSE(CQV_MivoProjectInfo::RenderPreviewFile(nullptr, 0, CQV_Path(file.c_str()), 200, 150));
    // A folder that is not there: false, and nothing written.
    const std::string nowhere = dir.File("missing/page.png");
    EXPECT_FALSE(CQV_MivoProjectInfo::RenderPreviewFile(&square.document, 0, CQV_Path(nowhere.c_str()), 50, 50));
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}

// One package is checked by several readers in turn: unzip opens the archive, a Python script
// lists and dumps the package, ImageMagick reads the dumped pictures and CQV_MivoDigiFile loads it
// last. A mistake shared by the program's writer and reader would therefore still show.
TEST(ProjectUpload, ArchiveHoldsThePackageWithNotesHelpProjectAndSteps)
{
    TempDir dir;
    SquareDocument square;
    const std::string projectPath = dir.File("sharevesk.vesk5");
    // The project must be on disk before packing, because the info is given only its path. The
    // same file is read again below to compare size, checksum and bytes.
    ASSERT_TRUE(CQV_MivoVeskWriter().Save(CQV_Path(projectPath.c_str()), &square.document, kMivoVeskSaveNoPreview));
    CQV_MivoProjectInfo info;
    info.SetTitle(CQV_String("Roses"));
    info.SetAuthor(CQV_String("Ana"));
    info.SetCategory(CQV_String("Cards"));
    info.SetKeyword1(CQV_String("red"));
    // The second keyword is left unset on purpose; further down, no empty keyword line may appear
    // in the package.
    info.SetKeyword3(CQV_String("stem"));
    info.SetDescription(CQV_String("A card"));
    info.SetHelpType(1);
    info.SetHelpText(CQV_String("cut <first>\nthen fold"));
    info.SetProjectPath(CQV_Path(projectPath.c_str()));
    ASSERT_TRUE(info.SetRequiredStep(CQV_Path(GreyPicture(dir, "need.png", 1000, 500).c_str())));
    ASSERT_TRUE(info.AddStep(CQV_Path(GreyPicture(dir, "video.png", 300, 200).c_str())));
    // The required step takes index 0, so the step added after it is number 1.
    CQV_MivoProjectStep* video = info.GetStep(1);
    ASSERT_NE(video, nullptr);
    video->m_IsVideo = 1;
    video->m_VideoUrl = CQV_String("https://example.org/fold.mp4");
    video->m_VideoLinkKind = 0;

    const std::string out = dir.File("out");
    std::filesystem::create_directory(out);
    ASSERT_TRUE(info.MakeUploadPackage(CQV_Path(out.c_str())));
    const std::string archive = info.m_UploadFile.GetPathString();
    // The number has five digits and no leading zero, 10000 to 99999, so
    // "0_UploadProject_10432.veskz" passes.
    EXPECT_TRUE(std::regex_match(archive, std::regex(".*/out/0_UploadProject_[1-9][0-9]{4}\\.veskz"))) << archive;
    int status = -1;
    const std::string listing = RunCommand("unzip -l '" + archive + "'", &status);
    EXPECT_EQ(status, 0) << listing;
    EXPECT_NE(listing.find("Roses.mivovesk"), std::string::npos) << listing;
    // The blank in front keeps a total such as "11 files" from matching.
    EXPECT_NE(listing.find(" 1 file"), std::string::npos) << listing;
    const std::string unpacked = dir.File("unpacked");
    std::filesystem::create_directory(unpacked);
    RunCommand("unzip -q '" + archive + "' -d '" + unpacked + "'", &status);
    ASSERT_EQ(status, 0);
    const std::string package = unpacked + "/Roses.mivovesk";

    const std::string read = ReadPackage(package, &status);
    ASSERT_EQ(status, 0) << read;
    EXPECT_TRUE(Has(read, "title Roses")) << read;
    EXPECT_TRUE(Has(read, "artist Ana"));
    EXPECT_TRUE(Has(read, "category Cards"));
    EXPECT_TRUE(Has(read, "keyword red"));
    EXPECT_TRUE(Has(read, "keyword stem"));
    EXPECT_EQ(read.find("keyword \n"), std::string::npos);
    EXPECT_NE(read.find("instruction index.html "), std::string::npos) << read;
    const std::string project = UploadSlurp(projectPath);
    char expected[96];
    // Size and CRC-32 are both in decimal, as the script prints them. Two 20-digit numbers with
    // the label need 50 characters, so 96 is enough.
    std::snprintf(expected, sizeof expected, ".project %zu %lu", project.size(),
                  static_cast<unsigned long>(Mivo_Crc32(project.data(), project.size())));
    EXPECT_NE(read.find(expected), std::string::npos) << read;
    EXPECT_NE(read.find(".project_extension vesk5"), std::string::npos) << read;
    // The required step comes first with flags 1, its picture fitted from 1000 by 500. The video
    // follows with its link and its picture unscaled; its 320 by 240 is not set anywhere in this
    // test.
    EXPECT_NE(read.find(".preview0 flags 1 click 0 picture png 480 240"), std::string::npos) << read;
    EXPECT_NE(read.find(".preview1 flags 0 click 1 url https://example.org/fold.mp4 size 320 240 picture png 300 200"),
              std::string::npos)
        << read;
    // The stored previews as ImageMagick reads them, taken out by the independent reader.
    const std::string pictures = dir.File("pictures");
    std::filesystem::create_directory(pictures);
    const std::string dumped = RunCommand(std::string("/usr/bin/python3 '") +
                                              MivoraTestPath("tests/app/records/package_tool.py") + "' dump '" +
                                              package + "' '" + pictures + "'",
                                          &status);
    ASSERT_EQ(status, 0) << dumped;
    std::string previews[2];
    // Directory order is unspecified, so each picture is assigned by the number in its name. One
    // that is missing leaves an empty path, on which Identify fails.
    for (const auto& entry : std::filesystem::directory_iterator(pictures)) {
        const std::string name = entry.path().filename().string();
        for (int k = 0; k < 2; ++k)
            if (name.find(".preview" + std::to_string(k) + ".png") != std::string::npos)
                previews[k] = entry.path().string();
    }
    EXPECT_EQ(Identify(previews[0]), "PNG 480 240");
    EXPECT_EQ(Identify(previews[1]), "PNG 300 200");

    // Our reader takes it as a design package and leaves the project's bytes in the file.
    CQV_MivoDigiFile back;
    ASSERT_TRUE(back.Load(CQV_Path(package.c_str()), kMivoDigiReadObjects)) << back.GetErrorText();
    EXPECT_STREQ(back.GetHeader()->m_Title.GetString(), "Roses");
    ASSERT_NE(back.GetInstructions(), nullptr);
    EXPECT_EQ(back.GetInstructions()->m_FileCount, 1u);
    ASSERT_NE(back.GetContentVesk(), nullptr);
    EXPECT_EQ(back.GetContentVesk()->m_DataSize, static_cast<int64_t>(project.size()));
    // Comparing raw bytes at the offset works only if the project is stored uncompressed and the
    // offset counts from the start of the package. An offset past the end makes substr throw.
    EXPECT_EQ(UploadSlurp(package).substr(static_cast<size_t>(back.GetContentVesk()->m_DataOffset), project.size()), project);
    ASSERT_NE(back.GetPreview(), nullptr);
    EXPECT_EQ(back.GetPreview()->m_Items.size(), 2u);

    // Pattern and font projects are not shared this way, nor a file that is no project.
    for (int cut : {2, 3}) {
        // Everything else in the info has just produced a package, so a refusal here can come only
        // from the cut type.
        info.SetCutType(cut);
        EXPECT_FALSE(info.MakeUploadPackage(CQV_Path(out.c_str()))) << cut;
    }
    // Leaves the two refused types, so that the last refusal is due to the file. That file has a
    // project's extension but holds an SVG, so the extension alone must not be enough.
    info.SetCutType(4);
    std::ofstream(dir.File("notes.vesk5")) << "<svg xmlns='http://www.w3.org/2000/svg'/>";
    info.SetProjectPath(CQV_Path(dir.File("notes.vesk5").c_str()));
    EXPECT_FALSE(info.MakeUploadPackage(CQV_Path(out.c_str())));
}

}  // namespace
