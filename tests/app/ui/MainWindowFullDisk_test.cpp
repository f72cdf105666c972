// Every file the program writes, written while the disk is full: the file size limit of
// the process stands for the full disk (a write past it fails as on a full disk, and
// needs no root). Each writer leaves the file it would replace as it was, tells the
// user where it has a window, and leaves no temporary file behind.

#include <gtest/gtest.h>

#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/ui/printcut/CQV_MivoScanCutWarp.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "toolkit/core/QV_Secrets.h"
#include "toolkit/graphics/CQV_Image.h"

using mivora_test::PumpUntil;
using mivora_test::WindowSteps;

namespace main_window_full_disk {

namespace fs = std::filesystem;

constexpr const char* kOld = "old bytes";

// While it lives, no file of the process grows past a few bytes.
class FullDisk : public mivora_test::ScopedFileSizeLimit {
public:
    explicit FullDisk(rlim_t bytes = 16) : ScopedFileSizeLimit(bytes) {}
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        names.insert(entry.path().filename().string());
    return names;
}

class MainWindowFullDisk : public mivora_test::RunningAppTest {
protected:
    mivora_test::TempDir m_Files;
    mivora_test::ScriptedMessageBoxes m_Boxes;
    mivora_test::ScriptedFileDialogs m_Panels;
};

struct Writer {
    const char* name;
    const char* file;  // the target's name in the folder
    std::function<void(const std::string& target)> write;
};

// Each writer of the program over a target that holds kOld, under a full disk.
TEST_F(MainWindowFullDisk, EveryWriterLeavesTheOldFileAndNoTemporary)
{
    StartRunningApp();
    const std::string drawing = m_Files.File("drawing.svg");
    std::ofstream(drawing) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
                              "<rect x=\"10\" y=\"10\" width=\"180\" height=\"80\" fill=\"#E03030\"/></svg>\n";
    ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, drawing));

    // File > Export... to the name; done once a message was shown.
    auto exportTo = [this](const std::string& target, WindowSteps* steps) {
        const size_t shown = m_Boxes.GetCount();
        m_Panels.Queue({target});
        if (steps)
            ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("mExp"), *steps));
        else
            QV_SendMainMenuCommand(QV_FourCC("mExp"));
        ASSERT_TRUE(PumpUntil([&] { return m_Boxes.GetCount() > shown; }, 20000)) << "no word of the failure";
    };
    const Writer writers[] = {
        {"SVG export", "out.svg", [&](const std::string& t) { exportTo(t, nullptr); }},
        {"PNG export", "out.png", [&](const std::string& t) { exportTo(t, nullptr); }},
        {"PDF export", "out.pdf", [&](const std::string& t) { exportTo(t, nullptr); }},
        {"EPS export", "out.eps", [&](const std::string& t) { exportTo(t, nullptr); }},
        {"PLT export", "out.plt",
         [&](const std::string& t) {
             WindowSteps steps;
             const char* window = "CQVNS_MivoExportPltOptionsWindowController";
             steps.Add(window, [&] { return mivora_test::VisibleWindowNamed(window); },
                       [&](QWidget* w) { mivora_test::ClickShown(w, "bOk"); });
             exportTo(t, &steps);
         }},
        {"project save", "project.vesk5",
         [&](const std::string& t) {
             const size_t shown = m_Boxes.GetCount();
             m_Panels.Queue({t});
             QV_SendMainMenuCommand(QV_FourCC("svas"));
             EXPECT_TRUE(PumpUntil([&] { return m_Boxes.GetCount() > shown; }, 20000)) << "no word of the failure";
         }},
        {"scan-and-cut picture", "mat.png",
         [](const std::string& t) {
             CQV_Image photo;
             ASSERT_TRUE(photo.Create(64, 64, 24));
             SCANCUT_WARP_PARAMS request;
             request.ptTR[0] = request.ptBR[0] = 63;
             request.ptBL[1] = request.ptBR[1] = 63;
             request.fMatWidth = request.fMatHeight = 1.0;
             request.pOutputPath = new CQV_Path(t.c_str());
             int error = 0;
             EXPECT_FALSE(Mivo_RectifyMatPicture(request, photo, &error));
             EXPECT_EQ(error, kMivoScanCutWriteFailed);
         }},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        const std::string folder = m_Files.File(std::string("w-") + w.file);
        fs::create_directories(folder);
        const std::string target = folder + "/" + w.file;
        std::ofstream(target, std::ios::binary) << kOld;
        const std::set<std::string> before = Names(folder);
        {
            FullDisk full;
            w.write(target);
        }
        // Workers have finished once the message is shown; give a late clean-up a moment.
        PumpUntil([&] { return Names(folder) == before; }, 2000);
        EXPECT_EQ(ReadAll(target), kOld) << "the old file stands";
        EXPECT_EQ(Names(folder), before) << "no temporary file is left";
    }
}

// The secrets file (no desktop secret store: the bus address leads nowhere) under a full
// disk: the secret kept before stays, and no temporary file is left beside it.
TEST(FullDiskSecrets, TheSecretsFileKeepsTheOldSecret)
{
    mivora_test::TempDir home;
    struct Env {
        const char* name;
        std::string value;
        bool had = false;
        std::string old;
    } env[] = {{"XDG_CONFIG_HOME", home.path + "/config", false, {}},
               {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.path + "/no-bus", false, {}}};
    for (Env& e : env) {
        const char* old = std::getenv(e.name);
        e.had = old != nullptr;
        e.old = old ? old : "";
        setenv(e.name, e.value.c_str(), 1);
    }
    const char* domain = "test.mivora.fulldisk";
    const std::string file = QV_SecretFilePath(domain);
    ASSERT_TRUE(QV_SecretSave(domain, "wi_val", "first"));
    ASSERT_TRUE(fs::exists(file)) << file;
    const std::string folder = fs::path(file).parent_path().string();
    const std::set<std::string> before = Names(folder);
    const std::string bytes = ReadAll(file);
    {
        FullDisk full(1);
        EXPECT_FALSE(QV_SecretSave(domain, "wi_val", std::string(4096, 'x')));
    }
    EXPECT_EQ(ReadAll(file), bytes) << "the old file stands";
    EXPECT_EQ(Names(folder), before) << "no temporary file is left";
    std::string value;
    ASSERT_TRUE(QV_SecretLoad(domain, "wi_val", value));
    EXPECT_EQ(value, "first");
    QV_SecretRemove(domain, "wi_val");
    for (const Env& e : env) {
        if (e.had)
            setenv(e.name, e.old.c_str(), 1);
        else
            unsetenv(e.name);
    }
}

}  // namespace main_window_full_disk
