// Pictures a project file names, opened by File > Open in the running program: a
// picture is taken only from the project's own folder (or the program's store); an
// absolute, escaping or temporary-folder name is left out and named to the user, and
// the next save names no temporary folder.

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoPage.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/graphics/CQV_Image.h"

using mivora_test::PumpUntil;

namespace main_window_project_pictures {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

CQV_MivoObjectImage* FindImage(CQV_MivoObject* object)
{
    if (!object)
        return nullptr;
    if (object->m_Type == kMivoTypeImage)
        return static_cast<CQV_MivoObjectImage*>(object);
    for (CQV_MivoObject* child : object->m_Children)
        if (CQV_MivoObjectImage* found = FindImage(child))
            return found;
    return nullptr;
}

// The saved image element with its bytes and store names taken out and `refs` put in
// their place: the picture can only come from what `refs` names.
std::string WithReferences(const std::string& saved, const std::string& refs)
{
    std::string text = std::regex_replace(saved, std::regex(R"( (img_src2|thumb_src|img_src_tmp|img_data_sz|img_data|rel)="[^"]*")"), "");
    return std::regex_replace(text, std::regex("<image "), "<image " + refs + " ");
}

class MainWindowProjectPictures : public mivora_test::RunningAppTest {
protected:
    CQV_MivoPage* Page() const { return m_pWorkspace->GetCurrentPage(); }
    // The width of the picture the open project's image shows; 0 without an image.
    unsigned long ShownWidth()
    {
        CQV_MivoObjectImage* image = Page() ? FindImage(Page()->m_pRoot) : nullptr;
        CQV_Image picture;
        return image && image->LoadImageFile(picture) ? picture.GetWidth() : 0;
    }

    mivora_test::TempDir m_Files;
    mivora_test::ScriptedMessageBoxes m_Boxes;
    mivora_test::ScriptedFileDialogs m_Panels;
};

struct PictureCase {
    const char* what;
    std::string refs;   // what the image element names
    bool taken;         // the picture is opened
    std::string named;  // the name the user is told, when left out
};

TEST_F(MainWindowProjectPictures, OnlyPicturesInTheProjectsFolderAreOpenedAndOthersAreNamed)
{
    StartRunningApp();
    const std::string project = m_Files.path + "/project", outside = m_Files.path + "/outside";
    fs::create_directories(project + "/pictures");
    fs::create_directories(outside);
    const std::string picture = std::string(MIVORA_TEST_DATA) + "/autotrace/shapes_150dpi.png";
    fs::copy_file(picture, project + "/pictures/pic.png");
    fs::copy_file(picture, outside + "/secret.png");
    ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, project + "/pictures/pic.png"));
    const unsigned long width = ShownWidth();
    ASSERT_GT(width, 1u);
    m_Panels.Queue({project + "/Saved"});
    QV_SendMainMenuCommand(QV_FourCC("svas"));
    const std::string saved = ReadAll(project + "/Saved.vesk5");
    ASSERT_NE(saved.find("<image "), std::string::npos);

    // The first save already names no temporary folder.
    CQV_Path store;
    ASSERT_TRUE(QV_GetAppTempFolderPath(&store));
    EXPECT_EQ(saved.find(store.GetPathString()), std::string::npos);
    EXPECT_EQ(saved.find("/tmp/"), std::string::npos);

    const std::string secret = outside + "/secret.png";
    const PictureCase cases[] = {
        {"absolute path elsewhere", "img_src2=\"" + secret + "\"", false, secret},
        {"escaping relative path", "rel=\"../outside/secret.png\"", false, "../outside/secret.png"},
        {"escaping path through the project folder", "img_src2=\"" + project + "/../outside/secret.png\"", false,
         project + "/../outside/secret.png"},
        {"store name outside the store", "img_src_tmp=\"" + secret + "\" thumb_src=\"" + secret + "\"", false, ""},
        {"absolute path in the project folder", "img_src2=\"" + project + "/pictures/pic.png\"", true, ""},
        {"relative path in the project folder", "rel=\"pictures/pic.png\"", true, ""},
    };
    int n = 0;
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.what);
        QV_SendMainMenuCommand(QV_FourCC("clos"));
        ASSERT_TRUE(PumpUntil([&] { return m_pWorkspace->GetCurrentData() == nullptr; }, 5000));
        const std::string file = project + "/case" + std::to_string(n++) + ".vesk5";
        WriteAll(file, WithReferences(saved, c.refs));
        const size_t shown = m_Boxes.GetCount();
        m_Panels.Queue({file});
        QV_SendMainMenuCommand(QV_FourCC("open"));
        ASSERT_TRUE(PumpUntil([&] { return Page() != nullptr; }, 5000));
        EXPECT_EQ(ShownWidth(), c.taken ? width : 1u) << "the placeholder stands for a picture left out";
        if (c.named.empty()) {
            EXPECT_EQ(m_Boxes.GetCount(), shown);
        } else {
            ASSERT_EQ(m_Boxes.GetCount(), shown + 1);
            const std::string text = m_Boxes.GetShown().back().text;
            EXPECT_NE(text.find("left out"), std::string::npos) << text;
            EXPECT_NE(text.find("\"" + c.named + "\""), std::string::npos) << text;
        }

        // Saved again: no picture from outside comes in, and no temporary folder is named.
        m_Panels.Queue({project + "/again" + std::to_string(n)});
        QV_SendMainMenuCommand(QV_FourCC("svas"));
        const std::string again = ReadAll(project + "/again" + std::to_string(n) + ".vesk5");
        ASSERT_NE(again.find("<image "), std::string::npos);
        EXPECT_EQ(again.find(secret), std::string::npos);
        EXPECT_EQ(again.find(store.GetPathString()), std::string::npos);
        EXPECT_EQ(again.find("/tmp/"), std::string::npos);
    }
}

// A project whose picture is gone asks for it by name as it opens: Replace chooses a
// picture that the image then draws; Cancel leaves it missing.
TEST_F(MainWindowProjectPictures, AMissingPictureIsAskedForAndTheChosenOneIsDrawn)
{
    StartRunningApp();
    const std::string file = m_Files.path + "/moved.vesk5";
    WriteAll(file, "<xml version=\"1.0\" encoding=\"UTF-8\">\n<mivora version_major=\"3\" version_minor=\"3\" "
                   "product=\"pexa3\">\n<mivo5_data><pages><page><objects>"
                   "<image id=\"3\" img_w=\"3\" img_h=\"2\" img_data_type=\"png\" rel=\"apple.png\"/>"
                   "</objects></page></pages></mivo5_data></mivora>\n</xml>\n");
    const std::string replacement = std::string(MIVORA_TEST_DATA) + "/autotrace/shapes_150dpi.png";
    // The width as another reader sees it.
    const QImage expected(QString::fromStdString(replacement));
    ASSERT_FALSE(expected.isNull());
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "cancelled");
        if (m_pWorkspace->GetCurrentData()) {
            QV_SendMainMenuCommand(QV_FourCC("clos"));
            ASSERT_TRUE(mivora_test::PumpUntil([&] { return m_pWorkspace->GetCurrentData() == nullptr; }, 5000));
        }
        mivora_test::WindowSteps steps;
        std::string named, title;
        steps.Add("missing picture window",
                  [] { return mivora_test::VisibleWindowNamed("CQVNS_MivoImageMissingWindowController"); },
                  [&](QWidget* window) {
                      named = window->findChild<QLabel*>("sFnt")->text().toStdString();
                      title = window->windowTitle().toStdString();
                      const std::string out = std::string(getenv("MIVORA_SCREENSHOTS") ? getenv("MIVORA_SCREENSHOTS") : "/tmp") +
                                              "/missing-picture.png";
                      window->grab().save(QString::fromStdString(out));
                      if (replace)
                          m_Panels.Queue({replacement});
                      window->findChild<QPushButton*>(replace ? "bRep" : "bCancel")->click();
                  });
        m_Panels.Queue({file});
        QV_SendMainMenuCommand(QV_FourCC("open"));
        ASSERT_TRUE(mivora_test::PumpUntil([&] { return steps.AllDone() && Page() && !QApplication::activeModalWidget(); }, 10000))
            << steps.Waiting();
        steps.Stop();
        EXPECT_EQ(named, "apple.png");
        EXPECT_EQ(title, "Missing Picture");
        CQV_MivoObjectImage* image = FindImage(Page()->m_pRoot);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->m_SourcePath.GetPathString() == CQV_Path(replacement.c_str()).GetPathString(), replace);
        EXPECT_EQ(ShownWidth(), replace ? (unsigned long)expected.width() : 1u);
    }
}

}  // namespace main_window_project_pictures
