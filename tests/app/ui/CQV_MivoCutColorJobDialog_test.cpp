// The colour-job window: its edge cases on its own, and its answers through the
// controller's real job loop to a fake cutter on a pseudo-terminal (the Python
// fake of tests/support), where skipped jobs send nothing and the others send
// their bytes with the speed and force the tool sequence's window left.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoCutter_PlotterGeneric.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/bridges/CQVNS_MivoCutViews_Impl.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/cutting/commands/HPGL_COMMAND_LIST.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/cut/CQV_MivoCutColorJobDialog.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "tests/app/ui/ColorJobPage_p.h"
#include "tests/app/ui/CutListTest_p.h"
#include "tests/app/ui/CutThroughWindow_p.h"
#include "tests/app/ui/ModalScript_p.h"
#include "tests/app/ui/PenPageEndToEnd_p.h"
#include "tests/support/PythonPtyFake.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace {

int64_t ColorJobRun(CQV_MivoCutColorJobDialog& dialog, std::vector<std::function<void(QWidget*)>> steps)
{
    return mivora_test::RunModalScript(dialog, CQV_MivoCutColorJobDialog::kController,
                                       CQV_MivoCutColorJobDialog::kDialogNumber, std::move(steps));
}

std::string ColorJobLabel(QWidget* w, const char* name)
{
    auto* label = w ? w->findChild<QLabel*>(name) : nullptr;
    EXPECT_NE(label, nullptr) << name;
    return label ? label->text().toStdString() : std::string();
}

void ColorJobClick(QWidget* w, const char* name)
{
    auto* b = w ? w->findChild<QPushButton*>(name) : nullptr;
    ASSERT_NE(b, nullptr) << name;
    b->click();
}

// A send of three jobs: two colour jobs and one made by layer.
struct ColorJobList {
    ColorJobList()
    {
        const struct {
            uint64_t flags;
            const char* name;
        } jobs[] = {{QV_JOB_COLOR, " Color #FF0000"}, {QV_JOB_COLOR, " Color #00FF00"}, {0, " Layer 2"}};
        for (const auto& j : jobs) {
            CUT_JOB* job = CUT_JOB::Init(0);
            job->m_nFlags = j.flags;
            job->m_Name.SetString(j.name);
            list.Add(job);
        }
    }
    CUT_JOB_LIST list;
};

} // namespace

TEST(MivoCutColorJobDialog, EdgeCasesOfTheWindowItself)
{
    QV_TestQtApp();
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    const struct {
        const char* name;
        int64_t index;
        std::function<void(QWidget*)> answer;
        int64_t code;
        const char* title;
        const char* number;
        bool swatch;
    } cases[] = {
        {"a colour job cut", 0, [](QWidget* w) { ColorJobClick(w, "bCut"); }, QV_FourCC("bCut"),
         "Next job: Color #FF0000", "Job 1 of 3", true},
        {"a colour job skipped", 1, [](QWidget* w) { ColorJobClick(w, "bSkp"); }, QV_FourCC("bSkp"),
         "Next job: Color #00FF00", "Job 2 of 3", true},
        {"a layer job has no swatch", 2, [](QWidget* w) { ColorJobClick(w, "bStp"); }, QV_FourCC("bStp"),
         "Next job: Layer 2", "Job 3 of 3", false},
        {"an index past the end", 7, [](QWidget* w) { ColorJobClick(w, "bSkp"); }, QV_FourCC("bSkp"), "",
         "Job 8 of 3", false},
        {"the close box skips", 0, [](QWidget* w) { w->close(); }, 0, "Next job: Color #FF0000", "Job 1 of 3",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ColorJobList jobs;
        CQV_MivoCutColorJobDialog dialog(nullptr, nullptr, &jobs.list, c.index, nullptr);
        std::string title, number;
        bool swatch = false;
        double fitted = 0, zoomedIn = 0, zoomedOut = 0, refitted = 0, fitNow = 0;
        const int64_t code = ColorJobRun(dialog, {[&](QWidget* w) {
                                             ASSERT_NE(w, nullptr);
                                             title = ColorJobLabel(w, "sJbt");
                                             number = ColorJobLabel(w, "sJob");
                                             swatch = w->findChild<QLabel*>("uCol")->isVisible();
                                             // The preview opens fitted to the mat.
                                             fitted = dialog.m_preview.GetZoom();
                                             ColorJobClick(w, "bZmi");
                                             zoomedIn = dialog.m_preview.GetZoom();
                                             ColorJobClick(w, "bZmo");
                                             ColorJobClick(w, "bZmo");
                                             zoomedOut = dialog.m_preview.GetZoom();
                                             ColorJobClick(w, "bZmf");
                                             refitted = dialog.m_preview.GetZoom();
                                             int64_t x = 0, y = 0;
                                             fitNow = dialog.m_preview.ComputeFit(
                                                 CQV_MivoControlCutPreview::kZoomFit, &x, &y);
                                             c.answer(w);
                                         }});
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(swatch, c.swatch);
        EXPECT_GT(fitted, 0.0);
        EXPECT_GT(zoomedIn, fitted);
        EXPECT_LT(zoomedOut, fitted);
        // Fit again: the mat fitted to the view as it is now.
        EXPECT_DOUBLE_EQ(refitted, fitNow);
        EXPECT_EQ(dialog.m_preview.GetData(), &dialog.m_previewData);
        EXPECT_EQ(dialog.m_previewData.GetJobList(), &jobs.list);
    }
}

TEST(MivoCutColorJobDialog, ScreenshotAndResizeBelowTheFirstSize)
{
    QV_TestQtApp();
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    ColorJobList jobs;
    // The page's three squares, one to each job, so that the swatch shows its colour.
    const mivora_test::ColorJobPage page;
    const auto& owned = page.shapes;
    ASSERT_EQ(owned.size(), 3u);
    for (size_t i = 0; i < owned.size(); ++i)
        jobs.list.GetAt(int64_t(i))->m_Objects.push_back(owned[i].get());
    CQV_MivoCutColorJobDialog dialog(nullptr, nullptr, &jobs.list, 1, nullptr);
    bool saved = false;
    QRgb swatch = 0;
    int64_t updates = 0;
    ColorJobRun(dialog, {[&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        const int64_t before = dialog.m_preview.GetUpdateCount();
        w->resize(200, 150);
        QApplication::processEvents();
        updates = dialog.m_preview.GetUpdateCount() - before;
        w->resize(560, 520);
        QApplication::processEvents();
        saved = w->grab().save(QString::fromStdString(mivora_test::CutScreenFolder() + "/color_job_window.png"));
        const QImage picture = w->findChild<QLabel*>("uCol")->pixmap().toImage();
        ASSERT_FALSE(picture.isNull());
        swatch = picture.pixel(picture.width() / 2, picture.height() / 2);
        ColorJobClick(w, "bCut");
    }});
    EXPECT_TRUE(saved);
    EXPECT_EQ(swatch, qRgb(0, 255, 0));
    EXPECT_GE(updates, 1);
    EXPECT_EQ(dialog.m_previewData.GetObjects().size(), 1u);
    // The preview, its scroll view and the four zoom buttons follow the window's growth.
    EXPECT_EQ(dialog.m_anchors.GetCount(), 6u);
}

namespace {

// The sizes (cutter units) of the closed outlines in an HPGL stream, in the order they
// came: each run of pen-down moves after a pen-up is one outline, measured by its
// larger side.
std::vector<int64_t> ColorJobOutlineSizes(const std::string& bytes)
{
    std::vector<int64_t> sizes;
    std::vector<std::pair<long, long>> points;
    auto flush = [&] {
        if (points.size() > 2) {
            long x0 = points[0].first, x1 = x0, y0 = points[0].second, y1 = y0;
            for (const auto& p : points) {
                x0 = std::min(x0, p.first);
                x1 = std::max(x1, p.first);
                y0 = std::min(y0, p.second);
                y1 = std::max(y1, p.second);
            }
            sizes.push_back(std::max(x1 - x0, y1 - y0));
        }
        points.clear();
    };
    std::stringstream in(bytes);
    std::string command;
    while (std::getline(in, command, ';')) {
        const size_t at = command.find_first_of("PU");
        if (at == std::string::npos || command.size() < at + 2)
            continue;
        const std::string op = command.substr(at, 2);
        if (op != "PU" && op != "PD")
            continue;
        std::vector<long> numbers;
        const std::regex number("-?[0-9]+");
        const std::string args = command.substr(at + 2);
        for (auto it = std::sregex_iterator(args.begin(), args.end(), number); it != std::sregex_iterator(); ++it)
            numbers.push_back(std::stol(it->str()));
        if (op == "PU") {
            flush();
            if (numbers.size() >= 2)
                points.push_back({numbers[numbers.size() - 2], numbers.back()});
        } else {
            for (size_t i = 0; i + 1 < numbers.size(); i += 2)
                points.push_back({numbers[i], numbers[i + 1]});
        }
    }
    flush();
    return sizes;
}

// What the fake cutter kept, once nothing more came for 200 ms.
std::string ColorJobReceivedWhenQuiet(const std::string& path)
{
    std::string last = "\x01";
    for (int i = 0; i < 50; ++i) {
        std::ifstream in(path, std::ios::binary);
        std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (now == last)
            return now;
        last = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return last;
}

// The colour-job window of the send once it shows.
QWidget* VisibleColorJobWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->findChild<QPushButton*>("bSkp") && w->findChild<QPushButton*>("bStp"))
            return w;
    return nullptr;
}

// Each colour-job window that shows is handed to the answer once, while the timer runs.
void AnswerEachColorJobWindow(QTimer& poll, const std::function<void(QWidget*)>& answer)
{
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [answer] {
        QWidget* w = VisibleColorJobWindow();
        if (!w || w->property("answered").toBool())
            return;
        w->setProperty("answered", true);
        answer(w);
    });
}

enum ColorJobAnswer { kColorJobCut, kColorJobSkip, kColorJobClose, kColorJobStop };

class ColorJobLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        CQV_MivoDevice::s_nSleepScale = 0;
        Mivo_HpglResetParams();
        Mivo_SetCutOffsetX(0);
        Mivo_SetCutOffsetY(0);
        m_bSentWindow = Mivo_GetAppSettings().m_bShowCutDataSentWindow;
        m_nByColour = Mivo_GetAppSettings().m_nCutcolorJ;
        Mivo_GetAppSettings().m_bShowCutDataSentWindow = false;
        Mivo_GetAppSettings().m_nCutcolorJ = 1;
        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
    }
    void TearDown() override
    {
        CQV_MivoDevice::s_nSleepScale = 1;
        Mivo_HpglResetParams();
        Mivo_GetAppSettings().m_bShowCutDataSentWindow = m_bSentWindow;
        Mivo_GetAppSettings().m_nCutcolorJ = m_nByColour;
    }
    // A send of the colour-job page: a plain HPGL plotter, the current cutter, draws
    // with its pen on a serial line whose far end a fake cutter records.
    struct ColorJobSend {
        mivora_test::TempDir dir;
        std::string received = dir.path + "/received.bin";
        mivora_test::PythonPtyFake line{{MivoraTestPath("tests/support/fake_karto.py"), received}};
        mivora_test::TestWorkspace workspace;
        std::unique_ptr<CQV_MivoCutter> cutter;
    };
    void Prepare(ColorJobSend& send)
    {
        ASSERT_TRUE(send.line.IsReady());
        CQV_MivoPage* page = mivora_test::AddCurrentDocument(send.workspace);
        ASSERT_NE(page, nullptr);
        mivora_test::AddFixturePageShapes(*page, "tests/app/ui/data/color_job_page.svg", 3);
        send.cutter.reset(new CQV_MivoCutter_PlotterGeneric());
        send.cutter->SetModelIndex(0);
        ASSERT_TRUE(send.cutter->SelectModel(CQV_String("HPGL")));
        m_pList->Add(send.cutter.get());
        m_pList->SetCurrent(send.cutter.get());
        mivora_test::UsePenOnSerialLine(*send.cutter, send.line.Path());
    }
    CQV_MivoCutterList* m_pList = nullptr;
    bool m_bSentWindow = true;
    int64_t m_nByColour = 0;
};

} // namespace

TEST_F(ColorJobLoopTest, AnswersDecideWhichJobsReachTheCutter)
{
    // Size of each colour's square in cutter units (1016 an inch).
    // Each job is known by its swatch, as the user knows it: the colour of its square.
    const std::map<QRgb, int64_t> sizeOf = {{qRgb(255, 0, 0), 508}, {qRgb(0, 255, 0), 1016}, {qRgb(0, 0, 255), 1524}};
    const struct {
        const char* name;
        std::vector<ColorJobAnswer> answers;
        size_t windows;
    } cases[] = {
        {"every job cut", {kColorJobCut, kColorJobCut, kColorJobCut}, 3},
        {"skip, cut, close box", {kColorJobSkip, kColorJobCut, kColorJobClose}, 3},
        {"cut, then stop", {kColorJobCut, kColorJobStop, kColorJobCut}, 2},
        {"stop at once", {kColorJobStop, kColorJobCut, kColorJobCut}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ColorJobSend send;
        ASSERT_NO_FATAL_FAILURE(Prepare(send));
        mivora_test::TestWorkspace& workspace = send.workspace;
        std::unique_ptr<CQV_MivoCutter>& cutter = send.cutter;
        const std::string& received = send.received;

        mivora_test::ScriptedMessageBoxes boxes;
        std::vector<std::string> titles;
        std::vector<int64_t> expected;
        std::set<QRgb> swatches;
        std::vector<uintptr_t> frames;  // where on the stack each window's run was
        size_t answered = 0;
        size_t toolWindows = 0;
        std::vector<size_t> cutWindows;  // the window of each job sent, in order
        QTimer poll;
        AnswerEachColorJobWindow(poll, [&](QWidget* w) {
            frames.push_back(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)));
            const std::string title = w->findChild<QLabel*>("sJbt")->text().toStdString();
            titles.push_back(title);
            // The tool sequence's window: the tool and material controls with the job.
            auto* tools = w->findChild<QWidget*>("xTol");
            toolWindows += tools && tools->isVisibleTo(w) ? 1 : 0;
            auto* swatch = w->findChild<QLabel*>("uCol");
            const QImage picture = swatch ? swatch->pixmap().toImage() : QImage();
            const QRgb colour =
                picture.isNull() ? 0 : (picture.pixel(picture.width() / 2, picture.height() / 2) & 0xFFFFFF);
            const ColorJobAnswer a = answered < c.answers.size() ? c.answers[answered] : kColorJobStop;
            ++answered;
            if (a == kColorJobCut)
                for (const auto& [rgb, size] : sizeOf)
                    if ((rgb & 0xFFFFFF) == colour)
                        expected.push_back(size);
            swatches.insert(colour);
            switch (a) {
            case kColorJobCut:
                // At the second window the user turns speed and pressure to 20 and 7.
                if (answered == 2) {
                    w->findChild<QSlider*>("slSp")->setValue(20);
                    w->findChild<QSlider*>("slPr")->setValue(7);
                }
                cutWindows.push_back(answered);
                w->findChild<QPushButton*>("bCut")->click();
                break;
            case kColorJobSkip: w->findChild<QPushButton*>("bSkp")->click(); break;
            case kColorJobStop: w->findChild<QPushButton*>("bStp")->click(); break;
            case kColorJobClose: w->close(); break;
            }
        });
        poll.start();
        ASSERT_TRUE(mivora_test::CutThroughTheWindow(workspace, [](QWidget* w) {
            w->findChild<QPushButton*>("bCut")->click();
        }));
        poll.stop();
        EXPECT_EQ(titles.size(), c.windows);
        EXPECT_EQ(toolWindows, c.windows);
        // Each window is a step of the job loop, not run from the end of the one before:
        // the stack does not grow from one job to the next.
        for (size_t i = 1; i < frames.size(); ++i)
            EXPECT_EQ(frames[i], frames[0]) << i;
        // The send's colour jobs carry no name of their own.
        for (const std::string& t : titles)
            EXPECT_EQ(t, "<Default>");
        // Every window showed a swatch of one of the page's colours, each a different one.
        EXPECT_EQ(swatches.size(), c.windows);
        for (QRgb colour : swatches)
            EXPECT_TRUE(sizeOf.count(colour | 0xFF000000u)) << std::hex << colour;
        const std::string bytes = ColorJobReceivedWhenQuiet(received);
        std::sort(expected.begin(), expected.end());
        // Each job opens with its speed and force: those the window left in the settings,
        // the values of the second window's change from the job cut there on.
        const std::regex header("IN;PA;US([0-9]+);VS([0-9]+);!FS([0-9]+);");
        std::vector<std::pair<int, int>> speeds;
        for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), header); it != std::sregex_iterator(); ++it)
            speeds.push_back({std::stoi((*it)[2].str()), std::stoi((*it)[3].str())});
        ASSERT_EQ(speeds.size(), cutWindows.size()) << bytes;
        for (size_t i = 0; i < speeds.size(); ++i) {
            const bool changed = cutWindows[i] >= 2 && c.answers.size() >= 2 && c.answers[1] == kColorJobCut;
            EXPECT_EQ(speeds[i] == std::make_pair(20, 7), changed) << i << ": " << bytes;
        }
        std::vector<int64_t> sizes = ColorJobOutlineSizes(bytes);
        std::sort(sizes.begin(), sizes.end());
        ASSERT_EQ(sizes.size(), expected.size()) << bytes;
        for (size_t i = 0; i < sizes.size(); ++i)
            EXPECT_NEAR(double(sizes[i]), double(expected[i]), 6.0) << bytes;
        EXPECT_EQ(boxes.GetCount(), 0u) << (boxes.GetCount() ? boxes.GetShown()[0].text : std::string());
        EXPECT_FALSE(workspace.m_pCutUI && workspace.m_pCutUI->IsBusy());
        m_pList->Remove(cutter.get(), false);
    }
}

TEST_F(ColorJobLoopTest, ColoursGoOutOneJobEachInTheOrderDraggedInTheCutByColourTab)
{
    // The user picks one job per colour in the tab, the stored choice being one job.
    Mivo_GetAppSettings().m_nCutcolorJ = 0;
    ColorJobSend send;
    ASSERT_NO_FATAL_FAILURE(Prepare(send));
    mivora_test::TestWorkspace& workspace = send.workspace;

    mivora_test::ScriptedMessageBoxes boxes;
    std::vector<QRgb> swatches;  // of each colour-job window, in the order they showed
    QTimer poll;
    AnswerEachColorJobWindow(poll, [&](QWidget* w) {
        auto* swatch = w->findChild<QLabel*>("uCol");
        const QImage picture = swatch ? swatch->pixmap().toImage() : QImage();
        swatches.push_back(picture.isNull() ? 0 : picture.pixel(picture.width() / 2, picture.height() / 2) | 0xFF000000u);
        w->findChild<QPushButton*>("bCut")->click();
    });
    poll.start();
    ASSERT_TRUE(mivora_test::CutThroughTheWindow(workspace, [&](QWidget* w) {
        auto* tabs = w->findChild<QTabWidget*>("tbCt");
        auto* pane = w->findChild<QWidget*>("CQVNS_MivoCutSettingsPane_CutByColorViewController");
        ASSERT_TRUE(tabs && pane);
        tabs->setCurrentWidget(pane);
        QApplication::processEvents();
        auto* jobs = pane->findChild<QComboBox*>("mCtC");
        ASSERT_NE(jobs, nullptr);
        EXPECT_EQ(jobs->currentIndex(), 1);
        jobs->setCurrentIndex(0);
        emit jobs->activated(0);
        // The blue square's row, the third, dragged onto the line above the first.
        auto* area = pane->findChild<CQVNS_NSScrollView*>("uCls");
        auto* list = pane->findChild<CQVNS_MivoCutColorsNSView*>("uClv");
        ASSERT_TRUE(area && list);
        mivora_test::CutListMouse(list, area, QEvent::MouseButtonPress, 200, 2 * 32 + 16);
        for (int i = 0; i < 2; ++i)
            mivora_test::CutListMouse(list, area, QEvent::MouseMove, 200, 2);
        mivora_test::CutListMouse(list, area, QEvent::MouseButtonRelease, 200, 2);
        QApplication::processEvents();
        const QImage rows = list->GrabVisible();
        EXPECT_EQ(rows.pixel(38, 16) & 0xFFFFFF, 0x0000FFu) << "blue heads the list";
        EXPECT_EQ(rows.pixel(38, 48) & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(rows.pixel(38, 80) & 0xFFFFFF, 0x00FF00u);
        EXPECT_TRUE(w->grab().save(QString::fromStdString(mivora_test::CutScreenFolder() + "/cut_settings_cut_by_colour.png")));
        w->findChild<QPushButton*>("bCut")->click();
    }));
    poll.stop();
    EXPECT_EQ(Mivo_GetAppSettings().m_nCutcolorJ, 1);
    // A colour-job window before each job, blue first as dragged.
    EXPECT_EQ(swatches, (std::vector<QRgb>{qRgb(0, 0, 255), qRgb(255, 0, 0), qRgb(0, 255, 0)}));
    // The cutter drew the squares in the same order: 1 1/2, 1/2 and 1 inch.
    const std::string bytes = ColorJobReceivedWhenQuiet(send.received);
    const std::vector<int64_t> sizes = ColorJobOutlineSizes(bytes);
    ASSERT_EQ(sizes.size(), 3u) << bytes;
    const int64_t expected[] = {1524, 508, 1016};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(double(sizes[i]), double(expected[i]), 6.0) << bytes;
    EXPECT_EQ(boxes.GetCount(), 0u) << (boxes.GetCount() ? boxes.GetShown()[0].text : std::string());
    m_pList->Remove(send.cutter.get(), false);
}
