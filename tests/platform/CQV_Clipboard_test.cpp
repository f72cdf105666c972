/*
 * Tests the clipboard wrapper against the real Qt clipboard: text, pictures and data of a
 * registered private type. A test puts content there through the wrapper, or through Qt to stand
 * for another program, then asks which format is offered and reads it back. The first argument of
 * GetAvailableFormat is a mask of the kinds the caller accepts. Pictures come back as paths to PNG
 * files in folders of their own, which the caller removes with QV_RemoveClipboardImage.
 */
#include "platform/CQV_Clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/QV_Resources.h"

namespace {

constexpr unsigned long kObjectId = 0x4D766F34; // 'Mvo4'

// The system clipboard outlives a single test, so it is emptied first; otherwise a test could find
// what the one before it left. The application object has to exist before Qt's clipboard is used.
class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        QGuiApplication::clipboard()->clear();
        m_Clip.RegisterFormat("com.orvane.mivo.obj", kObjectId);
    }
    CQV_Clipboard m_Clip;
};

} // namespace

TEST_F(ClipboardTest, TextRoundTrip)
{
    // The umlauts, the multiplication sign and the quotes show that text outside ASCII comes back
    // byte for byte.
    ASSERT_TRUE(m_Clip.SetText("Grüße, mat 12\" × 12\""));
    unsigned long id = 0;
    EXPECT_EQ(m_Clip.GetAvailableFormat(7, &id, nullptr), QV_CLIP_TEXT);
    CQV_String text;
    ASSERT_TRUE(m_Clip.GetText(&text));
    EXPECT_STREQ(text.GetString(), "Grüße, mat 12\" × 12\"");
    // Registered types only: text does not count.
    EXPECT_EQ(m_Clip.GetAvailableFormat(4, &id, nullptr), QV_CLIP_NONE);
}

TEST_F(ClipboardTest, TextFromAnotherProgram)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    EXPECT_EQ(m_Clip.GetAvailableFormat(7, nullptr, nullptr), QV_CLIP_TEXT);
    CQV_String text;
    ASSERT_TRUE(m_Clip.GetText(&text));
    EXPECT_EQ(text.GetLength(), 6u);
}

TEST_F(ClipboardTest, ImageRoundTripThroughPngFiles)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    QGuiApplication::clipboard()->setImage(image);
    EXPECT_EQ(m_Clip.GetAvailableFormat(7, nullptr, nullptr), QV_CLIP_IMAGE);
    // 5 is 4 + 1, the mask without 2, so the picture is there but not accepted.
    EXPECT_EQ(m_Clip.GetAvailableFormat(5, nullptr, nullptr), QV_CLIP_NONE);

    CQV_Path first, second;
    ASSERT_TRUE(m_Clip.GetImage(&first));
    ASSERT_TRUE(m_Clip.GetImage(&second));
    // Reading the same picture twice must give two files, so that removing one leaves the other in
    // place.
    EXPECT_NE(std::string(first.GetPathText()), std::string(second.GetPathText()));
    QImage back(QString::fromUtf8(first.GetPathText()), "PNG");
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), image.size());
    // PNG is lossless, so the colour can be compared exactly.
    EXPECT_EQ(back.pixelColor(2, 2), QColor(10, 200, 30));
    QV_RemoveClipboardImage(first);
    QV_RemoveClipboardImage(second);
    EXPECT_FALSE(first.FileExists());
    // Removing the picture takes its folder away as well.
    EXPECT_FALSE(CQV_Path(first.GetDirectoryString(false).c_str()).FileExists());
}

// Another program may offer only PNG or TIFF bytes.
TEST_F(ClipboardTest, PngAndTiffOffersArePictures)
{
    for (const char* format : {"PNG", "TIFF"}) {
        SCOPED_TRACE(format);
        QImage image(3, 5, QImage::Format_RGB32);
        image.fill(QColor(200, 10, 40));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The skip returns from the whole test, not just this turn of the loop; PNG comes first,
        // so it has been checked when only the TIFF writer is absent.
        if (!image.save(&buffer, format))
            GTEST_SKIP() << "no writer for " << format;
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/") + QString::fromLatin1(format).toLower(), bytes);
        // The clipboard takes ownership of the data object, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
        EXPECT_EQ(m_Clip.GetAvailableFormat(7, nullptr, nullptr), QV_CLIP_IMAGE);
        CQV_Path path;
        ASSERT_TRUE(m_Clip.GetImage(&path));
        // The file is read as PNG for both offers: TIFF bytes have to be converted on the way.
        QImage back(QString::fromUtf8(path.GetPathText()), "PNG");
        EXPECT_EQ(back.size(), image.size());
        QV_RemoveClipboardImage(path);
    }
}

// The clipboard picture is written through the write-then-rename helper: a write that
// fails part way answers false and leaves neither the picture nor its folder.
TEST_F(ClipboardTest, FailedPictureWriteLeavesNothing)
{
    QImage image(64, 64, QImage::Format_RGB32);
    // Varied pixels compress badly, so the PNG grows past the limit of 64 and the write stops part
    // way.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixelColor(x, y, QColor(x * 4, y * 4, (x * y) % 256));
    QGuiApplication::clipboard()->setImage(image);
    CQV_Path path;
    bool got = true;
    {
        // The limit ends with this block, so the checks below run without it.
        mivora_test::ScopedFileSizeLimit limit(64);
        got = m_Clip.GetImage(&path);
    }
    EXPECT_FALSE(got);
    const std::string folder = path.GetDirectoryString(false);
    EXPECT_FALSE(path.FileExists());
    // The failed call may leave the path empty, and then there is no folder to look at.
    EXPECT_TRUE(folder.empty() || mivora_test::CountEntries(folder) == 0u);
    EXPECT_TRUE(folder.empty() || !CQV_Path(folder.c_str()).FileExists());
}

TEST_F(ClipboardTest, NoImageMeansNothingWritten)
{
    m_Clip.SetText("only text");
    CQV_Path path("unchanged");
    // A clipboard without a picture counts as success, so the untouched path is the sign that
    // nothing was written.
    EXPECT_TRUE(m_Clip.GetImage(&path));
    EXPECT_STREQ(path.GetPathText(), "unchanged");
}

// Pins the fault of guessable names ("cb0.png", "cb1.png", ...) shared by every
// running instance: each picture gets a new private folder.
TEST(QV_ClipboardImagePath, EachPictureHasItsOwnPrivateFolder)
{
    CQV_Path a, b;
    ASSERT_TRUE(QV_GetClipboardImagePath(&a));
    ASSERT_TRUE(QV_GetClipboardImagePath(&b));
    const std::string da = a.GetDirectoryString(false), db = b.GetDirectoryString(false);
    EXPECT_NE(da, db);
    struct stat st {};
    ASSERT_EQ(stat(da.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask drops the file type bits; 0700 leaves access to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    QV_RemoveClipboardImage(a);
    QV_RemoveClipboardImage(b);
    // The folder goes even though no picture was ever written into it.
    EXPECT_NE(stat(da.c_str(), &st), 0);
}

TEST_F(ClipboardTest, PrivateDataAnswersItsId)
{
    const uint64_t handle = 0x1122334455667788ull;
    ASSERT_TRUE(m_Clip.SetData("com.orvane.mivo.obj", &handle, sizeof handle, nullptr));
    unsigned long id = 0;
    EXPECT_EQ(m_Clip.GetAvailableFormat(7, &id, nullptr), QV_CLIP_REGISTERED);
    EXPECT_EQ(id, kObjectId);
    // 3 is 1 + 2, the mask without the 4 that admits registered types.
    EXPECT_EQ(m_Clip.GetAvailableFormat(3, &id, nullptr), QV_CLIP_NONE);
}

TEST_F(ClipboardTest, UnregisteredTypeLeavesTheClipboard)
{
    m_Clip.SetText("keep me");
    const char bytes[8] = {};
    // Only the type registered in SetUp is accepted, and the refusal must come before the
    // clipboard is changed, or the earlier text would be lost.
    EXPECT_FALSE(m_Clip.SetData("com.example.other", bytes, 8, nullptr));
    CQV_String text;
    ASSERT_TRUE(m_Clip.GetText(&text));
    EXPECT_STREQ(text.GetString(), "keep me");
}

// Pins the fault where any program could put data under our private type and
// have it taken for our own copied objects.
TEST_F(ClipboardTest, ForeignDataUnderOurTypeIsIgnored)
{
    auto* data = new QMimeData;
    // The MIME type is exactly the one the wrapper uses, but the bytes arrive through Qt instead
    // of SetData, so a check of the type name alone would accept them.
    data->setData(QString::fromStdString(CQV_Clipboard::MimeTypeFor("com.orvane.mivo.obj")),
                  QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10", 16));
    QGuiApplication::clipboard()->setMimeData(data);
    unsigned long id = 0;
    EXPECT_EQ(m_Clip.GetAvailableFormat(7, &id, nullptr), QV_CLIP_NONE);
    EXPECT_EQ(id, 0u);
}
