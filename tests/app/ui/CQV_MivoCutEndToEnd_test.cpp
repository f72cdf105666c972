// A page sent the whole way: the workspace's Cut command, the cut controller, the cut
// window answered through its own buttons, the job on the worker behind the progress
// window, and the bytes a fake cutter on a pseudo-terminal receives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <regex>
#include <optional>
#include <string>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoCutter_Dovrel.h"
#include "app/cutting/models/CQV_MivoCutter_DovrelKarto2.h"
#include "app/cutting/models/CQV_MivoCutter_Roland.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto2.h"
#include "app/cutting/drivers/CQV_MivoDeviceHpgl.h"
#include "app/cutting/drivers/CUT_JOB.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/drivers/CQV_MivoUsb_Base.h"
#include "app/cutting/commands/HPGL_COMMAND_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/operations/CQV_MivoCutJobObjects.h"
#include "app/document/CQV_MivoTilingData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/cut/CQV_MivoCutFlowDialogs.h"
#include "app/ui/cut/CQV_MivoCutSettings2Dialog.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "tests/app/ui/CutThroughWindow_p.h"
#include "tests/app/ui/LongZigzag_p.h"
#include "tests/app/ui/ProgressWindow_p.h"
#include "tests/app/ui/StalledCancel_p.h"
#include "tests/support/FakeKartoCutter.h"
#include "tests/app/ui/ShortSerialWriteWait_p.h"
#include "tests/app/document/Hp2xxPicture.h"
#include "tests/support/KartoExpectedStream.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestConfigHome.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/QV_Prefs.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQV_ProgressHUD.h"
#include "toolkit/ui/QV_CutOffsets.h"
#include "tests/support/ui/WaitForEvents.h"

namespace {

// A window held by a driver's wait misses its events for the wait's length (seconds);
// how smooth the events come is for the benchmarks: a loaded test machine stretches a
// frame past 100 ms.
constexpr double kHeldWindowSeconds = 0.5;

// ---- an HPGL cutter of a kind without a cut window of its own

// Finds the cutter only on the connection chosen in its settings.
class EndToEndHpglConnection : public CQV_MivoUsb_Base {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override { return OpenByConnection(owner); }
};

// The base HPGL driver with the words a brand must give it: its own start text and a
// flush that writes the output. Speed and force stay the base's (nothing).
class EndToEndHpglDevice : public CQV_MivoDeviceHpgl {
public:
    explicit EndToEndHpglDevice(CQV_MivoCutter* cutter)
    {
        m_pPort = &m_Connection;
        BindCutter(cutter);
    }
    ~EndToEndHpglDevice() override
    {
        CloseJob();
        m_pPort = nullptr;  // the connection is a member and goes before the bases
    }
    bool CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress) override
    {
        return RunCutFrame(settings, progress, "MIVO_EndToEnd.txt", "IN;", nullptr);
    }
    void Flush() override { WriteOutput(); }
    EndToEndHpglConnection m_Connection;
};

class EndToEndHpglCutter : public CQV_MivoCutter {
public:
    explicit EndToEndHpglCutter(int32_t kind) : m_Settings(this, "EndToEndHpgl")
    {
        m_Kind = kind;
        m_Brand.SetString("Plotbrand");
        m_Key.SetString("plotbrand");
        // What a plain HPGL model offers in its window: model, connection, port,
        // cut mode, selection, mirroring, speed, pressure and passes.
        m_Features = 0x1 | 0x2 | 0x8 | 0x20 | 0x40 | 0x20000 | 0x80000 | 0x2000000 | 0x4000000 | 0x10000000;
        AddModelObject(&m_Settings);
    }
    void FillModelList(CQV_ControlDropList& list) override
    {
        list.ResetContent();
        list.AddString("plotter");
    }
    int GetOriginCorner() const override { return 0; }
    CQV_MivoDevice* CreateDevice() override { return new EndToEndHpglDevice(this); }
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    CQV_MivoCutterSettings m_Settings;
};

// The HPGL driver base that keeps the tool data each job brings it.
class ToolRecordingHpglDevice : public EndToEndHpglDevice {
public:
    ToolRecordingHpglDevice(CQV_MivoCutter* cutter, std::vector<CQV_MivoCutterSettingsToolData>* seen)
        : EndToEndHpglDevice(cutter), m_pSeen(seen)
    {
    }
    // The job's tools as the command builder gets them.
    void BuildCommands(CQV_MivoData* document, CQV_MivoProgress* progress) override
    {
        if (m_pJob)
            m_pSeen->push_back(m_pJob->GetToolData(0));
        EndToEndHpglDevice::BuildCommands(document, progress);
    }
    std::vector<CQV_MivoCutterSettingsToolData>* m_pSeen;
};

// A plain HPGL kind whose window also offers the holder list and the blade offset and
// overcut fields.
class ToolRecordingHpglCutter : public EndToEndHpglCutter {
public:
    explicit ToolRecordingHpglCutter(int32_t kind) : EndToEndHpglCutter(kind) { m_Features = 0x160e9d7f; }
    CQV_MivoDevice* CreateDevice() override { return new ToolRecordingHpglDevice(this, &m_Seen); }
    std::vector<CQV_MivoCutterSettingsToolData> m_Seen;
};

// The plain driver's "U x,y" and "D x,y" moves as HP-GL that hp2xx reads.
std::string EndToEndMovesAsHpgl(const std::string& bytes)
{
    std::string out = "IN;SP1;";
    const std::regex move("([UD])(-?[0-9]+),(-?[0-9]+)");
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), move); it != std::sregex_iterator(); ++it)
        out += "P" + (*it)[1].str() + (*it)[2].str() + "," + (*it)[3].str() + ";";
    return out;
}

// Dots of ink hp2xx drew farther than `margin` dots outside every box (plotter units,
// y up) on its true-size picture at 100 dots an inch, which puts plotter (0, 0) a dot in
// from the left and two up from the bottom.
int EndToEndInkOutside(const mivora_test::InkPicture& picture, const std::vector<CQV_Rect<double>>& boxes,
                       int margin)
{
    const double sx = 100.0 / 1016.0, sy = 100.0 / 1016.0;
    int outside = 0;
    for (int y = 0; y < picture.h; ++y)
        for (int x = 0; x < picture.w; ++x) {
            if (!picture.At(x, y))
                continue;
            bool inside = false;
            for (const CQV_Rect<double>& b : boxes)
                inside = inside || (x >= 1 + b.left * sx - margin && x <= 1 + b.right * sx + margin &&
                                    y >= picture.h - 2 - b.bottom * sy - margin &&
                                    y <= picture.h - 2 - b.top * sy + margin);
            outside += !inside;
        }
    return outside;
}

// Dots of the cut window's preview on its white mat that are not white: the job drawn
// there. -1 without a preview or a mat.
int EndToEndPreviewInkOnMat(QWidget* w)
{
    auto* view = w ? w->findChild<QWidget*>("uPrv") : nullptr;
    if (!view)
        return -1;
    const QImage image = view->grab().toImage();
    const QColor white(Qt::white);
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == white) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return -1;
    int ink = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            ink += image.pixelColor(x, y) != white;
    return ink;
}

// ---- the fixture

// The pen page of the fixture as the plain HPGL test cutter receives it.
constexpr const char* kPenStream = "IN;"
                                   "U10160,10160 D10160,11176 D11176,11176 D11176,10160 D10160,10160 "
                                   "U11176,8128 D10160,9144 D11176,9144 D11176,8128 "
                                   "U0,0 !PG;";

// The fixture's Karto stream as the window sends it: the pen's force 111 lies past the
// pen levels' top (50), which the window shows and sends instead.
std::string KartoPenStreamThroughTheWindow()
{
    std::string stream = kKartoPageStream;
    for (size_t at = stream.find(",111;"); at != std::string::npos; at = stream.find(",111;", at))
        stream.replace(at, 5, ",50;");
    return stream;
}

std::string EndToEndReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The longest time between two turns of the event loop while it runs.
class EventGapMeter {
public:
    explicit EventGapMeter(double* longest) : m_pLongest(longest), m_Last(std::chrono::steady_clock::now())
    {
        m_Tick.setInterval(10);
        QObject::connect(&m_Tick, &QTimer::timeout, [this] {
            const auto now = std::chrono::steady_clock::now();
            *m_pLongest = std::max(*m_pLongest, std::chrono::duration<double>(now - m_Last).count());
            m_Last = now;
        });
        m_Tick.start();
    }
    void Stop() { m_Tick.stop(); }

private:
    double* m_pLongest;
    std::chrono::steady_clock::time_point m_Last;
    QTimer m_Tick;
};

class CutEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        ASSERT_TRUE(m_Line.IsReady());
        CQV_MivoDevice::s_nSleepScale = 0;
        Mivo_HpglResetParams();
        CQV_MivoDeviceDovrelKarto2::ResetShared();
        g_HpglBladeParams[0].bOvercut = false;
        Mivo_SetCutOffsetX(100);
        Mivo_SetCutOffsetY(50);
        Mivo_SetPointerOffsetX(0);
        Mivo_SetPointerOffsetY(0);
        m_bSentWindow = Mivo_GetAppSettings().m_bShowCutDataSentWindow;
        Mivo_GetAppSettings().m_bShowCutDataSentWindow = false;
        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);

        // The page: a one-inch square one inch in, and a right triangle beside it, both
        // drawn with the pen (a pen job leaves cut lines out).
        CQV_MivoPage* page = mivora_test::AddCurrentDocument(m_Workspace);
        ASSERT_NE(page, nullptr);
        auto* square = new CQV_MivoObjectShape();
        square->m_PathList.AddRect(CQV_Rect<double>(96, 96, 192, 192));
        square->m_Bounds = CQV_Rect<double>(96, 96, 192, 192);
        auto* triangle = new CQV_MivoObjectShape();
        triangle->m_PathList.MoveTo(0, 288, 96);
        triangle->m_PathList.LineTo(384, 96);
        triangle->m_PathList.LineTo(288, 192);
        triangle->m_PathList.EndPath(1);
        triangle->m_Bounds = CQV_Rect<double>(288, 96, 384, 192);
        square->SetCutDrawType(1);
        triangle->SetCutDrawType(1);
        page->AddObject(square, 0, nullptr);
        page->AddObject(triangle, 0, nullptr);
        m_Shapes = {square, triangle};
        m_pPage = page;
    }
    void TearDown() override
    {
        m_Poll.reset();
        if (m_pCurrent)
            m_pList->Remove(m_pCurrent, false);
        CQV_MivoDevice::s_nSleepScale = 1;
        Mivo_SetCutOffsetX(0);
        Mivo_SetCutOffsetY(0);
        Mivo_HpglResetParams();
        Mivo_GetAppSettings().m_bShowCutDataSentWindow = m_bSentWindow;
    }

    // The cutter the workspace's Cut command sends to: a pen at the job's speed and
    // force, placed as drawn, on the fake cutter's line.
    void UseCutter(CQV_MivoCutter* cutter)
    {
        m_pCurrent = cutter;
        m_pList->Add(cutter);
        m_pList->SetCurrent(cutter);
        CQV_MivoCutterSettings& s = *cutter->GetSettings();
        s.m_Tool0.m_nHolder = QV_HOLDER_PEN;
        s.m_Tool0.m_bBladePrompt = false;
        s.m_Tool0.m_nSpeed = 68;
        s.m_Tool0.m_nPressure = 111;
        s.m_Tool0.m_dOvercut = 0;
        UseHolder(s, QV_PRESET_DRAW);
        s.m_nCutMode = CQV_MivoCutterSettings::CUTMODE_WYSIWYG;
        s.m_bCutSelection = false;
        s.m_ConnectionMask |= QV_CONN_SERIAL;
        s.m_nConnectionKind = QV_PORT_SERIAL;
        s.GetPortOfKind(QV_PORT_SERIAL)->strPath = m_Line.Path().c_str();
        s.m_Serial.nFlowControl = 0;
    }

    // The window takes the holder and the values from the presets the tool last had: the
    // model's own holder of this type and the custom material holding the job's speed and
    // force, as the user leaves them.
    static void UseHolder(CQV_MivoCutterSettings& s, int32_t type)
    {
        CQV_MivoBladePresetManager* blades = s.GetBladePresetManager();
        for (int64_t i = 0; blades && i < blades->GetStandardCount(); ++i)
            if (blades->GetStandardAt(i)->m_nType == type) {
                s.m_Tool0.SetBladePreset(blades->GetStandardAt(i));
                break;
            }
        CQV_MivoCutMaterialPreset* custom = s.GetMaterialPresetManager()->GetCustom(nullptr);
        custom->SetSpeed(s.m_Tool0.m_nSpeed, true);
        custom->SetPressure(s.m_Tool0.m_nPressure, true);
        custom->m_nType = type;
        s.m_Tool0.SetMaterialPreset(custom);
    }

    bool CutThroughTheWindow(std::function<void(QWidget*)> answer)
    {
        return mivora_test::CutThroughTheWindow(m_Workspace, answer);
    }

    static void Click(QWidget* w, const char* name)
    {
        auto* button = w ? w->findChild<QPushButton*>(name) : nullptr;
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    static std::string ScreenshotFolder()
    {
        if (const char* folder = std::getenv("MIVORA_SCREENSHOT_DIR"); folder && *folder)
            return folder;
        // Never the working folder: a run from the source tree would litter it.
        const auto folder = std::filesystem::temp_directory_path() / "mivora-cut-screens";
        std::filesystem::create_directories(folder);
        return folder.string();
    }
    static bool Screenshot(QWidget* w, const char* name)
    {
        w->resize(900, 640);
        QApplication::processEvents();
        return w->grab().save(QString::fromStdString(ScreenshotFolder() + "/" + name));
    }

    // The progress window that shows (the one holding the bar, which may sit inside the
    // cut window, whose own Cancel would close the cut) and its Cancel when enabled.
    static QPushButton* ProgressWindowCancel(QWidget** progressOut = nullptr)
    {
        return mivora_test::ProgressWindowCancel(progressOut);
    }

    // Watches for the progress window of device work started from the cut window `w`:
    // from its first enabled Cancel the event loop's gaps go to `longestGap` (the
    // window's own opening is not the driver's wait), and once the driver has waited
    // `wait`, `act` runs once with that window and its Cancel.
    class DeviceWaitWatch {
    public:
        DeviceWaitWatch(QWidget* w, double* longestGap, std::chrono::milliseconds wait,
                        std::function<void(QWidget*, QPushButton*)> act)
        {
            m_Poll.setInterval(20);
            QObject::connect(&m_Poll, &QTimer::timeout, [this, w, longestGap, wait, act] {
                QWidget* progress = nullptr;
                QPushButton* cancel = ProgressWindowCancel(&progress);
                if (!cancel || progress == w)
                    return;
                if (!m_pTick) {
                    m_pTick = std::make_unique<EventGapMeter>(longestGap);
                    m_Seen = std::chrono::steady_clock::now();
                }
                if (std::chrono::steady_clock::now() - m_Seen < wait)
                    return;
                m_pTick->Stop();
                m_Poll.stop();
                act(progress, cancel);
            });
            m_Poll.start();
        }
        void Stop() { m_Poll.stop(); }

    private:
        QTimer m_Poll;
        std::unique_ptr<EventGapMeter> m_pTick;
        std::chrono::steady_clock::time_point m_Seen;
    };

    // Words of the boxes shown, in order.
    static std::vector<std::string> Texts(const mivora_test::ScriptedMessageBoxes& boxes)
    {
        std::vector<std::string> texts;
        for (const auto& shown : boxes.GetShown())
            texts.push_back(shown.text);
        return texts;
    }
    static std::string Words(unsigned long id)
    {
        CQV_String text;
        text.LoadString(id);
        return text.GetString();
    }
    // Answers the cutter-not-found window once it shows (it runs after the cut
    // window has closed) and keeps what its message said.
    void AnswerNotFoundWindow(std::string* message)
    {
        m_Poll = std::make_unique<QTimer>();
        m_Poll->setInterval(20);
        QObject::connect(m_Poll.get(), &QTimer::timeout, [this, message] {
            QWidget* w = QApplication::activeModalWidget();
            auto* label = w ? w->findChild<QLabel*>("sMsg") : nullptr;
            if (!label)
                return;
            m_Poll->stop();
            *message = label->text().toStdString();
            Screenshot(w, "cutter_not_found.png");
            Click(w, "bOk");
        });
        m_Poll->start();
    }

    // Clicks Cancel in the progress window as soon as it is enabled (and `when` holds);
    // keeps whether it was and when it was clicked.
    struct CancelSeen {
        bool enabled = false;
        bool stopped = false;  // the worker had ended while the window still showed
        std::chrono::steady_clock::time_point clicked, workerEnded;
        double SecondsToStop() const
        {
            return stopped ? std::chrono::duration<double>(workerEnded - clicked).count() : 1e9;
        }
        double SecondsSinceClick() const
        {
            return enabled ? std::chrono::duration<double>(std::chrono::steady_clock::now() - clicked).count() : 1e9;
        }
    };
    void CancelWhenEnabled(CancelSeen* seen, const char* picture, std::function<bool()> when = nullptr)
    {
        m_Poll = std::make_unique<QTimer>();
        m_Poll->setInterval(20);
        QObject::connect(m_Poll.get(), &QTimer::timeout, [this, seen, picture, when] {
            QWidget* w = nullptr;
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->isVisible() && t->findChild<QWidget*>("pbCt"))
                    w = t;
            if (seen->enabled) {
                // The window closes at its timer's next tick; the worker must be done first.
                // On a busy machine that tick can come before this poll's: the window is
                // gone only after the worker ended, so its end is no later than now.
                if (!m_Workspace.m_pProgress || m_Workspace.m_pProgress->m_bDone) {
                    seen->stopped = true;
                    seen->workerEnded = std::chrono::steady_clock::now();
                    m_Poll->stop();
                }
                return;
            }
            auto* cancel = w ? w->findChild<QPushButton*>("bCancel") : nullptr;
            if (!cancel || !cancel->isEnabled() || (when && !when()))
                return;
            seen->enabled = true;
            if (picture)
                Screenshot(w, picture);
            seen->clicked = std::chrono::steady_clock::now();
            cancel->click();
        });
        m_Poll->start();
    }

    // The preferences the sends write go to a folder of the test's own.
    mivora_test::ScopedUserFolders m_Folders;
    std::unique_ptr<QTimer> m_Poll;
    // Cuts through the window; nothing may reach the line. The words of the boxes.
    std::vector<std::string> CutSendingNothing()
    {
        mivora_test::ScriptedMessageBoxes boxes;
        EXPECT_TRUE(CutThroughTheWindow([&](QWidget* w) { Click(w, "bCut"); }));
        EXPECT_EQ(m_Line.ReceivedWhenQuiet(), "");
        return Texts(boxes);
    }
    // A blade on the page's lines set to cut, sent to the first Karto.
    void UseBladeOnCutLines(CQV_MivoCutter* karto)
    {
        UseCutter(karto);
        for (CQV_MivoObject* o : m_Shapes)
            o->SetCutDrawType(0);
        karto->GetSettings()->m_Tool0.m_nHolder = QV_HOLDER_BLADE;
        UseHolder(*karto->GetSettings(), QV_PRESET_CUT);
    }
    // Cuts through the window and cancels in the progress window; the seconds from the
    // click to the worker's end. The send must end one window tick later at most, and
    // say in words that it was cancelled.
    double CutAndCancel(const char* picture, std::function<bool()> when)
    {
        mivora_test::ScriptedMessageBoxes boxes;
        CancelSeen seen;
        const bool shown = CutThroughTheWindow([&](QWidget* w) {
            CancelWhenEnabled(&seen, picture, when);
            Click(w, "bCut");
        });
        EXPECT_TRUE(shown);
        EXPECT_TRUE(seen.enabled);
        EXPECT_TRUE(seen.stopped);
        EXPECT_LT(seen.SecondsSinceClick(), seen.SecondsToStop() + 1.5);
        EXPECT_EQ(Texts(boxes), std::vector<std::string>{Words(3000)});
        return seen.SecondsToStop();
    }

    std::vector<CQV_MivoObject*> m_Shapes;  // owned by the page
    CQV_MivoPage* m_pPage = nullptr;
    FakeKartoCutter m_Line;
    mivora_test::TestWorkspace m_Workspace;
    CQV_MivoCutterList* m_pList = nullptr;
    CQV_MivoCutter* m_pCurrent = nullptr;
    bool m_bSentWindow = true;
};

} // namespace

TEST_F(CutEndToEndTest, KartoCutterReceivesTheKartoStream)
{
    CQV_MivoCutter_Dovrel karto;
    karto.m_Features |= CQV_MivoCutSettings2Dialog::kFeatureSave;
    UseCutter(&karto);
    m_Line.m_nHeadX = 600;
    m_Line.m_nHeadY = 450;
    mivora_test::ScriptedMessageBoxes boxes;
    bool pictured = false;
    const bool shown = CutThroughTheWindow([&](QWidget* w) {
        pictured = Screenshot(w, "cut_window_karto.png");
        EXPECT_GT(EndToEndPreviewInkOnMat(w), 100) << "the page's shapes in the preview";
        // The first Karto's own window: its General pane and its mat button.
        EXPECT_NE(w->findChild<QWidget*>("CQVNS_MivoCutSettingsPane_GeneralViewController_Karto"), nullptr);
        EXPECT_NE(w->findChild<QPushButton*>("bLod"), nullptr);
        Click(w, "bCut");
    });
    ASSERT_TRUE(shown);
    EXPECT_TRUE(pictured);
    EXPECT_EQ(m_Line.ReceivedWhenQuiet(), std::string(kKartoStatusAndPosition) + KartoPenStreamThroughTheWindow());
    EXPECT_EQ(boxes.GetCount(), 0u);
    EXPECT_EQ(m_Workspace.m_pProgress, nullptr);
    EXPECT_FALSE(m_Workspace.m_pCutUI->IsBusy());
}

TEST_F(CutEndToEndTest, SaveWritesTheKartoStreamToTheTypedPath)
{
    CQV_MivoCutter_Dovrel karto;
    karto.m_Features |= CQV_MivoCutSettings2Dialog::kFeatureSave;
    UseCutter(&karto);
    // No cutter answers while saving: the head counts as standing at zero.
    m_Line.m_bSilent = true;
    mivora_test::TempDir dir;
    mivora_test::ScriptedFileDialogs panels;
    panels.Queue({dir.path});
    mivora_test::ScriptedMessageBoxes boxes;
    const bool shown = CutThroughTheWindow([&](QWidget* w) {
        // The save window runs inside the cut window's run: answered from a timer.
        QTimer::singleShot(0, [] {
            QWidget* save = QApplication::activeModalWidget();
            ASSERT_NE(save, nullptr);
            Click(save, "bLoc");
            auto* name = save->findChild<QLineEdit*>("eNam");
            ASSERT_NE(name, nullptr);
            name->setText("karto job.txt");
            Click(save, "bOk");
        });
        Click(w, "bSav");
    });
    ASSERT_TRUE(shown);
    std::string expected = KartoPenStreamThroughTheWindow();
    expected.replace(0, std::string("!SBP600,450;").size(), "!SBP100,50;");
    EXPECT_EQ(EndToEndReadFile(dir.File("karto job.txt")), expected);
    EXPECT_EQ(m_Line.ReceivedWhenQuiet(), "");
    EXPECT_EQ(boxes.GetCount(), 0u);
    // Only the job's file is left: no temporary file beside it.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(CutEndToEndTest, HpglCutterOfAnotherKindCutsThroughTheBaseWindow)
{
    EndToEndHpglCutter plotter(48);
    UseCutter(&plotter);
    mivora_test::ScriptedMessageBoxes boxes;
    bool pictured = false;
    const bool shown = CutThroughTheWindow([&](QWidget* w) {
        pictured = Screenshot(w, "cut_window_hpgl.png");
        EXPECT_NE(w->findChild<QWidget*>("CQVNS_MivoCutSettingsPane_GeneralViewController"), nullptr);
        EXPECT_EQ(w->findChild<QPushButton*>("bLod"), nullptr);
        Click(w, "bCut");
    });
    ASSERT_TRUE(shown);
    EXPECT_TRUE(pictured);
    // The page lies turned on a 12-inch mat: at 1016 units an inch a page point (x, y)
    // goes to (12192 - y, 12192 - x). The square's corners become 10160 and 11176 on
    // both axes, the triangle's (3048,1016) (4064,1016) (3048,2032) become (11176,9144)
    // (11176,8128) (10160,9144). No offsets are set; the head parks at zero.
    EXPECT_EQ(m_Line.ReceivedWhenQuiet(), kPenStream);
    EXPECT_EQ(boxes.GetCount(), 0u);
    EXPECT_EQ(m_Workspace.m_pProgress, nullptr);
}

namespace {

// The "U x,y" and "D x,y" moves of the plain driver as polylines (plotter units).
std::vector<std::vector<std::pair<long, long>>> EndToEndPolylines(const std::string& bytes)
{
    std::vector<std::vector<std::pair<long, long>>> out;
    const std::regex move("([UD])(-?[0-9]+),(-?[0-9]+)");
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), move); it != std::sregex_iterator(); ++it) {
        const std::pair<long, long> p{std::stol((*it)[2].str()), std::stol((*it)[3].str())};
        if ((*it)[1].str() == "U")
            out.push_back({p});
        else if (!out.empty())
            out.back().push_back(p);
    }
    // A move up with no line after it (the parking) draws nothing.
    out.erase(std::remove_if(out.begin(), out.end(), [](const auto& line) { return line.size() < 2; }), out.end());
    return out;
}

// Every point of a lies within a unit of the polyline b: the same shape, however the
// two split their sides into segments.
bool EndToEndPointsOnLine(const std::vector<std::pair<double, double>>& a,
                          const std::vector<std::pair<double, double>>& b)
{
    for (const auto& [x, y] : a) {
        bool near = false;
        for (size_t i = 0; i + 1 < b.size() && !near; ++i) {
            const double x0 = b[i].first, y0 = b[i].second, dx = b[i + 1].first - x0, dy = b[i + 1].second - y0;
            const double length = dx * dx + dy * dy;
            const double t = length > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / length, 0.0, 1.0) : 0.0;
            near = std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= 1.0;
        }
        if (!near)
            return false;
    }
    return true;
}

} // namespace

// What the mat's cut preview shows is what the cutter receives: the preview's outlines
// of the page (a welded pair as one) laid on the plotter's axes as the driver lays them
// match the polylines the fake cutter reads off its line, one for one, within a unit.
TEST_F(CutEndToEndTest, TheMatsCutPreviewShowsWhatTheCutterReceives)
{
    // Two overlapping squares welded into one outline, beside the fixture's two shapes.
    std::vector<CQV_MivoObjectShape*> welded;
    for (const double at : {5.0, 5.5}) {
        auto* square = new CQV_MivoObjectShape();
        square->m_PathList.AddRect(CQV_Rect<double>(at * 96, 96, (at + 1) * 96, 192));
        square->m_Bounds = CQV_Rect<double>(at * 96, 96, (at + 1) * 96, 192);
        square->SetCutDrawType(1);
        square->SetWeld(true);
        m_pPage->AddObject(square, 0, nullptr);
        welded.push_back(square);
    }
    // The preview's objects, collected as the workspace's preview command collects them.
    CQV_MivoData* document = m_Workspace.GetCurrentData();
    ASSERT_NE(document, nullptr);
    CQV_MivoCutJobObjects layout;
    CQV_MivoCutJobObjects::SETTINGS sheet;
    sheet.fSheetLeft = document->GetCutAreaLeft();
    sheet.fSheetRight = document->GetCutAreaRight();
    sheet.fSheetTop = document->GetCutAreaTop();
    sheet.fSheetBottom = document->GetCutAreaBottom();
    if (document->m_Orientation == 1) {
        std::swap(sheet.fSheetLeft, sheet.fSheetTop);
        std::swap(sheet.fSheetRight, sheet.fSheetBottom);
    }
    layout.AddObjects(m_pPage);
    layout.AddPage(m_pPage);
    layout.Arrange(sheet);
    std::vector<CQV_MivoObject*> shown;
    layout.CollectPaths(shown, 0);
    // The page lies turned on the 12-inch mat: (x, y) units go to (12192 - y/96*1016,
    // 12192 - x/96*1016), as the fixture's own stream shows.
    std::vector<std::vector<std::pair<double, double>>> outlines;
    for (CQV_MivoObject* o : shown)
        for (const CQV_MivoSubPath* sp : o->GetVisiblePathList()->SubPaths()) {
            std::vector<std::pair<double, double>> line;
            for (const CQV_MivoPoint* p : sp->m_Points)
                if (p->IsAnchor())
                    line.push_back({12192.0 - p->y / 96.0 * 1016.0, 12192.0 - p->x / 96.0 * 1016.0});
            if (line.size() >= 2)
                outlines.push_back(line);
        }
    // The square, the triangle and the welded pair's one outline.
    ASSERT_EQ(outlines.size(), 3u);

    EndToEndHpglCutter plotter(48);
    UseCutter(&plotter);
    mivora_test::ScriptedMessageBoxes boxes;
    ASSERT_TRUE(CutThroughTheWindow([&](QWidget* w) { Click(w, "bCut"); }));
    const auto received = EndToEndPolylines(m_Line.ReceivedWhenQuiet());
    ASSERT_EQ(received.size(), outlines.size());
    std::vector<bool> matched(received.size(), false);
    for (const auto& outline : outlines) {
        bool found = false;
        for (size_t i = 0; i < received.size() && !found; ++i) {
            std::vector<std::pair<double, double>> back;
            for (const auto& [x, y] : received[i])
                back.push_back({double(x), double(y)});
            if (!matched[i] && EndToEndPointsOnLine(outline, back) && EndToEndPointsOnLine(back, outline))
                matched[i] = found = true;
        }
        std::ostringstream text;
        for (const auto& [x, y] : outline)
            text << " " << x << "," << y;
        text << "\n received:";
        for (const auto& line : received) {
            for (const auto& [x, y] : line)
                text << " " << x << "," << y;
            text << " |";
        }
        EXPECT_TRUE(found) << "no polyline like the outline" << text.str();
    }
    EXPECT_EQ(boxes.GetCount(), 0u);
}

// The first Karto's cut window showed an empty Head group. Its jog pad shows once the
// cut mode asks for the head ("Scrap", the origin mode), and each arrow key on it moves
// the head: the cutter's jog command goes out on the line, and the release stops it.
TEST_F(CutEndToEndTest, KartoCutWindowsJogPadMovesTheHeadInTheOriginMode)
{
    CQV_MivoCutter_Dovrel karto;
    UseCutter(&karto);
    m_Line.m_nHeadX = 600;
    m_Line.m_nHeadY = 450;
    mivora_test::ScriptedMessageBoxes boxes;
    bool hiddenAsLaidOut = false, shownForTheHead = false, pictured = false;
    std::string jogged;
    ASSERT_TRUE(CutThroughTheWindow([&](QWidget* w) {
        QWidget* pad = w->findChild<QWidget*>("uDir");
        ASSERT_NE(pad, nullptr);
        hiddenAsLaidOut = !pad->isVisible();
        auto* mode = w->findChild<QComboBox*>("mCmd");
        ASSERT_NE(mode, nullptr);
        ASSERT_GE(mode->count(), 2);
        mode->setCurrentIndex(1);
        emit mode->activated(1);
        QApplication::processEvents();
        shownForTheHead = pad->isVisible() && pad->isEnabled() && pad->width() >= 100;
        pictured = Screenshot(w, "cut_window_karto_jog.png");
        m_Line.ReceivedWhenQuiet();
        m_Line.ClearReceived();
        const struct {
            int key;
            const char* command;
        } arrows[] = {{Qt::Key_Left, "!ML;"}, {Qt::Key_Right, "!MR;"}, {Qt::Key_Up, "!MD;"}, {Qt::Key_Down, "!MU;"}};
        for (const auto& a : arrows) {
            QKeyEvent press(QEvent::KeyPress, a.key, Qt::NoModifier);
            QApplication::sendEvent(pad, &press);
            QKeyEvent release(QEvent::KeyRelease, a.key, Qt::NoModifier);
            QApplication::sendEvent(pad, &release);
            mivora_test::WaitForEventsUntil(
                [&] { return m_Line.Received().find("!MST;", jogged.size()) != std::string::npos; }, 5000);
            jogged = m_Line.Received();
        }
        Click(w, "bCancel");
    }));
    EXPECT_TRUE(hiddenAsLaidOut) << "as laid out the head is not the user's to move";
    EXPECT_TRUE(shownForTheHead);
    EXPECT_TRUE(pictured);
    // Read back as the cutter reads it: a speed, the jog, the stop, per arrow.
    std::vector<std::string> commands;
    for (size_t start = 0, end; (end = jogged.find(';', start)) != std::string::npos; start = end + 1)
        commands.push_back(jogged.substr(start, end - start + 1));
    EXPECT_EQ(commands, (std::vector<std::string>{"!ASP0,0;", "!ML;", "!MST;", "!ASP0,0;", "!MR;", "!MST;", "!ASP0,0;",
                                                  "!MD;", "!MST;", "!ASP0,0;", "!MU;", "!MST;"}))
        << jogged;
    EXPECT_EQ(boxes.GetCount(), 0u) << (boxes.GetCount() ? Texts(boxes)[0] : "");
}

// A stored cut mode the model does not offer fell back to "as laid out" in silence.
// The window keeps the user's mode where the model lists it, and says so otherwise.
TEST_F(CutEndToEndTest, AStoredCutModeIsKeptWhereOfferedAndItsLossIsTold)
{
    const struct {
        const char* name;
        uint64_t features;  // added to the plain model's
        CQV_MivoCutterSettings::CUTMODE_TYPE stored;
        int shownRow;
        CQV_MivoCutterSettings::CUTMODE_TYPE sent;
        bool told;
    } cases[] = {
        {"centre offered", 0x8000, CQV_MivoCutterSettings::CUTMODE_CENTER, 2, CQV_MivoCutterSettings::CUTMODE_CENTER,
         false},
        {"origin", 0, CQV_MivoCutterSettings::CUTMODE_ORIGIN, 1, CQV_MivoCutterSettings::CUTMODE_ORIGIN, false},
        {"centre not offered", 0, CQV_MivoCutterSettings::CUTMODE_CENTER, 0, CQV_MivoCutterSettings::CUTMODE_WYSIWYG,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndToEndHpglCutter plotter(48);
        plotter.m_Features |= c.features;
        UseCutter(&plotter);
        plotter.GetSettings()->m_nCutMode = c.stored;
        mivora_test::ScriptedMessageBoxes boxes;
        int shown = -1;
        ASSERT_TRUE(CutThroughTheWindow([&](QWidget* w) {
            auto* mode = w->findChild<QComboBox*>("mCmd");
            ASSERT_NE(mode, nullptr);
            shown = mode->currentIndex();
            Click(w, "bCut");
        }));
        EXPECT_EQ(shown, c.shownRow);
        EXPECT_EQ(plotter.GetSettings()->m_nCutMode, c.sent);
        CQV_String name;
        name.LoadString(1114);
        std::vector<std::string> told;
        if (c.told)
            told.push_back("This cutter has no \"" + std::string(name.GetString()) +
                           "\" cut mode, so the cut is placed as laid out (WYSIWYG). Choose another cut mode in the "
                           "list if you need one.");
        EXPECT_EQ(Texts(boxes), told);
        m_Line.ReceivedWhenQuiet();
        m_Line.ClearReceived();
        m_pList->Remove(&plotter, false);
        m_pCurrent = nullptr;
    }
}

// The cut mode reset after a cutter switch. The user's mode goes with the model chosen
// in the window, stays through Cancel, and is there again after another cutter's window.
TEST_F(CutEndToEndTest, TheCutModeSurvivesAModelSwitchCancelAndAnotherCutter)
{
    CQV_MivoCutter_Roland roland;
    UseCutter(&roland);
    roland.GetSettings()->m_nCutMode = CQV_MivoCutterSettings::CUTMODE_ORIGIN;
    mivora_test::ScriptedMessageBoxes boxes;
    int before = -1, after = -1, reopened = -1;
    ASSERT_TRUE(CutThroughTheWindow([&](QWidget* w) {
        auto* mode = w->findChild<QComboBox*>("mCmd");
        auto* model = w->findChild<QComboBox*>("mMod");
        ASSERT_NE(mode, nullptr);
        ASSERT_NE(model, nullptr);
        ASSERT_GE(model->count(), 2);
        before = mode->currentIndex();
        model->setCurrentIndex(1);
        emit model->activated(1);
        QApplication::processEvents();
        after = mode->currentIndex();
        Click(w, "bCancel");
    }));
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(roland.GetModelIndex(), 1);
    EXPECT_EQ(roland.GetSettings()->m_nCutMode, CQV_MivoCutterSettings::CUTMODE_ORIGIN);
    roland.SetModelIndex(0);
    EXPECT_EQ(roland.GetSettings()->m_nCutMode, CQV_MivoCutterSettings::CUTMODE_ORIGIN);
    {
        EndToEndHpglCutter other(48);
        m_pList->Add(&other);
        m_pList->SetCurrent(&other);
        ASSERT_TRUE(CutThroughTheWindow([&](QWidget* w) { Click(w, "bCancel"); }));
        m_pList->SetCurrent(&roland);
        m_pList->Remove(&other, false);
    }
    EXPECT_EQ(roland.GetSettings()->m_nCutMode, CQV_MivoCutterSettings::CUTMODE_ORIGIN);
    ASSERT_TRUE(CutThroughTheWindow([&](QWidget* w) {
        reopened = w->findChild<QComboBox*>("mCmd")->currentIndex();
        Click(w, "bCancel");
    }));
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(boxes.GetCount(), 0u);
    m_pList->Remove(&roland, false);
    m_pCurrent = nullptr;
}

// The second Karto's send was the base's: it sent nothing and counted as a success.
// Without a mat its own cut asks for the mat and sends nothing; answered with Cancel,
// the send ends.
TEST_F(CutEndToEndTest, KartoTwoWithoutAMatAsksForTheMatAndSendsNothing)
{
    CQV_MivoDeviceDovrelKarto2::ResetShared();
    CQV_MivoCutter_DovrelKarto2 karto;
    UseCutter(&karto);
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.Queue({QV_RESULT_NOT});
    EXPECT_TRUE(CutThroughTheWindow([&](QWidget* w) { Click(w, "bCut"); }));
    EXPECT_EQ(m_Line.ReceivedWhenQuiet(), "");
    const std::vector<std::string> texts = Texts(boxes);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], Words(3160));
    EXPECT_FALSE(m_Workspace.m_pCutUI->IsBusy());
}

// A first Karto with no port chosen flashed the progress window and said nothing: the
// not-found window it ran was empty.
TEST_F(CutEndToEndTest, KartoWithoutAPortShowsTheNotFoundWindowInWords)
{
    CQV_MivoCutter_Dovrel karto;
    UseCutter(&karto);
    karto.GetSettings()->GetPortOfKind(QV_PORT_SERIAL)->strPath = "";
    mivora_test::ScriptedMessageBoxes boxes;
    std::string message;
    const bool shown = CutThroughTheWindow([&](QWidget* w) {
        AnswerNotFoundWindow(&message);
        Click(w, "bCut");
    });
    ASSERT_TRUE(shown);
    // The first Karto's not-found window is the one of its kind code 58.
    EXPECT_EQ(message, Words(3077));
    EXPECT_NE(message.find("port"), std::string::npos);
    EXPECT_EQ(boxes.GetCount(), 0u);
    EXPECT_EQ(m_Line.ReceivedWhenQuiet(), "");
}

// A pen job on a page of cut lines sent nothing and said nothing, then that there was
// nothing to cut; the window says the tool does not match the lines and stays open for
// another holder.
TEST_F(CutEndToEndTest, PenJobOnCutLinesSaysThereIsNothingForThePen)
{
    CQV_MivoCutter_Dovrel karto;
    UseCutter(&karto);
    for (CQV_MivoObject* o : m_Shapes)
        o->SetCutDrawType(0);
    ASSERT_EQ(karto.GetSettings()->m_Tool0.m_nHolder, QV_HOLDER_PEN);
    mivora_test::ScriptedMessageBoxes boxes;
    bool openAfterCut = false;
    ASSERT_TRUE(CutThroughTheWindow([&](QWidget* w) {
        Click(w, "bCut");
        openAfterCut = w->isVisible();
        Click(w, "bCancel");
    }));
    EXPECT_TRUE(openAfterCut);
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{Words(3291)});
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_EQ(boxes.GetShown()[0].title, Words(10000));
    EXPECT_EQ(m_Line.ReceivedWhenQuiet(), "");
}

// Cancel stayed grey for the whole reply wait of a silent cutter, and took effect only
// when the ten-second time-out ran out.
TEST_F(CutEndToEndTest, CancelDuringTheStatusWaitOfASilentCutterStopsWithinASecond)
{
    CQV_MivoCutter_Dovrel karto;
    UseBladeOnCutLines(&karto);
    m_Line.m_bSilent = true;
    // The worker stopped within a second of the click.
    EXPECT_LT(CutAndCancel(nullptr, nullptr), 1.0);
}

// A cutter that never acknowledged the park after a cancel kept the window's buttons
// grey for five minutes.
TEST_F(CutEndToEndTest, CancelWhileThePageEndIsAwaitedParksWithinAFewSeconds)
{
    CQV_MivoCutter_Dovrel karto;
    UseBladeOnCutLines(&karto);
    m_Line.m_bAnswerPageEnd = false;
    // Once the first path has gone and its page end is awaited.
    EXPECT_LT(CutAndCancel("cut_cancel_progress.png",
                           [this] { return m_Line.Received().find("PG;") != std::string::npos; }),
              6.0);
    EXPECT_NE(m_Line.ReceivedWhenQuiet().find("!CAN;"), std::string::npos);
}

// Cancel, pressed a second into a silent cutter's reply wait, took effect only when
// the ten-second time-out ended. It ends the job within half a second now, says so
// in words, and nothing more reaches the line. The picture shows the window in the wait.
TEST_F(CutEndToEndTest, CancelASecondIntoASilentReplyWaitEndsWithinHalfASecond)
{
    CQV_MivoCutter_Dovrel karto;
    UseBladeOnCutLines(&karto);
    m_Line.m_bSilent = true;
    std::optional<std::chrono::steady_clock::time_point> firstEnabled;
    std::string sentAtClick;
    const double seconds = CutAndCancel("progress_silent_wait.png", [&] {
        const auto now = std::chrono::steady_clock::now();
        if (!firstEnabled)
            firstEnabled = now;
        if (now - *firstEnabled < std::chrono::seconds(1))
            return false;
        sentAtClick = m_Line.Received();
        return true;
    });
    EXPECT_LT(seconds, 0.5);
    EXPECT_FALSE(sentAtClick.empty());
    EXPECT_EQ(m_Line.ReceivedWhenQuiet(), sentAtClick);
}

// The cut window's Cut and mat buttons stayed live while Load Mat held the driver, so
// a second writer could reach the line. They are off for the wait and back after it,
// the main thread's 10 ms timer is never more than 100 ms late, and Cancel ends it.
TEST_F(CutEndToEndTest, LoadMatTurnsCutOffWhileTheDriverWaits)
{
    CQV_MivoCutter_Dovrel karto;
    UseCutter(&karto);
    m_Line.m_bSilent = true;
    mivora_test::ScriptedMessageBoxes boxes;
    double longestGap = 0;
    bool cutOffDuringWait = false, loadOffDuringWait = false, cutBackAfter = false, clicked = false;
    bool busyDuringWait = false;
    ASSERT_TRUE(CutThroughTheWindow([&](QWidget* w) {
        CQV_MivoDevice::s_nSleepScale = 1;
        auto* cut = w->findChild<QPushButton*>("bCut");
        auto* load = w->findChild<QPushButton*>("bLod");
        ASSERT_TRUE(cut && load && cut->isEnabled());
        DeviceWaitWatch watch(w, &longestGap, std::chrono::milliseconds(600), [&](QWidget*, QPushButton* cancel) {
            cutOffDuringWait = !cut->isEnabled();
            loadOffDuringWait = !load->isEnabled();
            busyDuringWait = Mivo_IsDeviceWorkRunning();
            // A press on the grey button does nothing.
            cut->click();
            clicked = true;
            cancel->click();
        });
        load->click();
        watch.Stop();
        cutBackAfter = cut->isEnabled() && load->isEnabled();
        CQV_MivoDevice::s_nSleepScale = 0;
        Click(w, "bCancel");
    }));
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(cutOffDuringWait);
    EXPECT_TRUE(loadOffDuringWait);
    EXPECT_TRUE(busyDuringWait);
    EXPECT_TRUE(cutBackAfter);
    EXPECT_GT(longestGap, 0.0);
    EXPECT_LT(longestGap, kHeldWindowSeconds);
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"Loading the mat was cancelled. Check the cutter before you go on."});
    // The load, and no cut after it.
    EXPECT_NE(m_Line.ReceivedWhenQuiet().find("!L;"), std::string::npos);
    EXPECT_EQ(m_Line.ReceivedWhenQuiet().find("!ASP"), std::string::npos);
}

// Through the HPGL driver base the job's tools arrived as a blade without offset
// whatever the settings held: a pen job went out with the blade's overcut.
TEST_F(CutEndToEndTest, HpglPenJobTakesTheHolderFromTheSettings)
{
    EndToEndHpglCutter plotter(48);
    UseCutter(&plotter);
    plotter.GetSettings()->m_Tool0.m_dOvercut = 40.0;
    mivora_test::ScriptedMessageBoxes boxes;
    const bool shown = CutThroughTheWindow([&](QWidget* w) { Click(w, "bCut"); });
    ASSERT_TRUE(shown);
    // A pen closes each shape at its start point: no segment runs on past it.
    EXPECT_EQ(m_Line.ReceivedWhenQuiet(), kPenStream);
    EXPECT_EQ(boxes.GetCount(), 0u);
}

// The cutter settings were never saved: after a restart the port was chosen again.
TEST_F(CutEndToEndTest, TheWindowsSettingsAreKeptForTheNextStart)
{
    CQV_MivoCutter_Dovrel karto;
    UseCutter(&karto);
    // The first Karto's own connection: its USB record names the serial line.
    CQV_MivoCutterSettings& used = *karto.GetSettings();
    used.m_nConnectionKind = QV_PORT_USB;
    used.GetPortOfKind(QV_PORT_USB)->strPath = m_Line.Path().c_str();
    used.m_nCutMode = CQV_MivoCutterSettings::CUTMODE_ORIGIN;
    used.m_nScoringPressure = 33;
    mivora_test::ScriptedMessageBoxes boxes;
    ASSERT_TRUE(CutThroughTheWindow([&](QWidget* w) { Click(w, "bCut"); }));
    // What the next start reads into a cutter of the same model.
    CQV_MivoCutter_Dovrel next;
    QV_PREFS prefs;
    ASSERT_TRUE(QV_PrefsOpen(&prefs, kMivo_SettingsDomain, QV_PREFS_SCOPE_USER));
    next.LoadSettingsPrefs(&prefs);
    QV_PrefsClose(&prefs);
    CQV_MivoCutterSettings& s = *next.GetSettings();
    EXPECT_EQ(std::string(s.GetPortOfKind(QV_PORT_USB)->strPath.GetString()), m_Line.Path());
    EXPECT_EQ(s.m_nConnectionKind, QV_PORT_USB);
    EXPECT_EQ(s.m_nCutMode, CQV_MivoCutterSettings::CUTMODE_ORIGIN);
    EXPECT_EQ(s.m_nScoringPressure, 33);
}

// "Load Mat" in the first Karto's window held the UI thread for the cutter's 3.5 s
// wait: the mat work now runs on a worker and the window's events keep coming.
TEST_F(CutEndToEndTest, LoadMatKeepsTheWindowDrawing)
{
    QV_InstallPleaseWaitWindow();
    CQV_MivoCutter_Dovrel karto;
    UseCutter(&karto);
    mivora_test::ScriptedMessageBoxes boxes;
    double longestGap = 0, loadSeconds = 0;
    ASSERT_TRUE(CutThroughTheWindow([&](QWidget* w) {
        // The cutter's own waits take their real time here.
        CQV_MivoDevice::s_nSleepScale = 1;
        EventGapMeter tick(&longestGap);
        const auto start = std::chrono::steady_clock::now();
        Click(w, "bLod");
        loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        tick.Stop();
        CQV_MivoDevice::s_nSleepScale = 0;
        Click(w, "bCancel");
    }));
    EXPECT_NE(m_Line.ReceivedWhenQuiet().find("!L;"), std::string::npos);
    EXPECT_GT(loadSeconds, 3.0);
    // Events keep coming, against one 3.5 s hold before.
    EXPECT_LT(longestGap, kHeldWindowSeconds);
}

// Load Mat waited out the cutter behind a please-wait window whose Cancel the driver
// never looked at, and the UI thread then waited for the worker. The mat work runs
// behind the progress window now: the events keep turning, and Cancel ends the wait
// within a second, in words. Through the first Karto's own driver and the Karto 2 window.
TEST_F(CutEndToEndTest, CancelOfALoadMatOnASilentCutterEndsWithinASecondInWords)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CQV_MivoCutter>()> make;
        const char* sent;  // what the load put on the line
        const char* picture;
    };
    const Case cases[] = {
        {"first Karto", [] { return std::make_unique<CQV_MivoCutter_Dovrel>(); }, "!L;", "load_mat_progress.png"},
        // Its own driver, which waits 3.5 s after the mat went in, as the cutter does.
        {"Karto 2 window", [] { return std::make_unique<CQV_MivoCutter_DovrelKarto2>(); }, "US5;PU1344,0;", nullptr},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CQV_MivoCutter> cutter = c.make();
        UseCutter(cutter.get());
        m_Line.m_bSilent = true;
        mivora_test::ScriptedMessageBoxes boxes;
        double longestGap = 0, secondsToEnd = 1e9;
        bool clicked = false;
        ASSERT_TRUE(CutThroughTheWindow([&](QWidget* w) {
            // The cutter's own waits take their real time here.
            CQV_MivoDevice::s_nSleepScale = 1;
            std::chrono::steady_clock::time_point at;
            // Well into the wait, so that the cancel stops the driver's wait.
            DeviceWaitWatch watch(w, &longestGap, std::chrono::milliseconds(400), [&](QWidget* progress,
                                                                                    QPushButton* cancel) {
                if (c.picture)
                    Screenshot(progress, c.picture);
                clicked = true;
                at = std::chrono::steady_clock::now();
                cancel->click();
            });
            Click(w, "bLod");
            if (clicked)
                secondsToEnd = std::chrono::duration<double>(std::chrono::steady_clock::now() - at).count();
            watch.Stop();
            CQV_MivoDevice::s_nSleepScale = 0;
            Click(w, "bCancel");
        })) << c.name;
        EXPECT_TRUE(clicked) << c.name;
        EXPECT_LT(secondsToEnd, 1.0) << c.name;
        EXPECT_EQ(Texts(boxes),
                  std::vector<std::string>{"Loading the mat was cancelled. Check the cutter before you go on."})
            << c.name;
        EXPECT_GT(longestGap, 0.0) << c.name;
        EXPECT_LT(longestGap, kHeldWindowSeconds) << c.name;
        EXPECT_NE(m_Line.ReceivedWhenQuiet().find(c.sent), std::string::npos) << c.name;
        m_pList->Remove(m_pCurrent, false);
        m_pCurrent = nullptr;
    }
}

// A first Karto built fresh (no preset files read) offered no holder and sent speed and
// force 0 while its window showed levels 1 and 1.
TEST_F(CutEndToEndTest, FreshKartoSendsTheValuesItsWindowShows)
{
    struct Case {
        const char* name;
        int speedLevel, forceLevel;  // moved to in the window; 0 leaves the slider
        int shownSpeed, shownForce;
        const char* wire;            // the job's speed and force after the head position
    } cases[] = {
        {"as it starts", 0, 0, 4, 3, "!SBP600,450;!ASP68,111;"},
        {"speed and pressure moved", 6, 5, 6, 5, "!SBP600,450;!ASP126,148;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoCutter_Dovrel karto;
        m_pCurrent = &karto;
        m_pList->Add(&karto);
        m_pList->SetCurrent(&karto);
        CQV_MivoCutterSettings& s = *karto.GetSettings();
        s.m_ConnectionMask |= QV_CONN_SERIAL;
        s.m_nConnectionKind = QV_PORT_SERIAL;
        s.GetPortOfKind(QV_PORT_SERIAL)->strPath = m_Line.Path().c_str();
        s.m_Serial.nFlowControl = 0;
        for (CQV_MivoObject* o : m_Shapes)
            o->SetCutDrawType(0);
        m_Line.m_nHeadX = 600;
        m_Line.m_nHeadY = 450;
        m_Line.ClearReceived();
        std::vector<std::string> holders;
        int speed = -1, force = -1;
        std::string speedText, forceText;
        const bool shown = CutThroughTheWindow([&](QWidget* w) {
            auto* list = w->findChild<QComboBox*>("mHol");
            ASSERT_NE(list, nullptr);
            for (int i = 0; i < list->count(); ++i)
                holders.push_back(list->itemText(i).toStdString());
            // The blade without asking at cut time.
            auto* mode = w->findChild<QComboBox*>("mAut");
            ASSERT_NE(mode, nullptr);
            mode->setCurrentIndex(1);
            auto* speedSlider = w->findChild<QSlider*>("slSp");
            auto* forceSlider = w->findChild<QSlider*>("slPr");
            ASSERT_NE(speedSlider, nullptr);
            ASSERT_NE(forceSlider, nullptr);
            if (c.speedLevel)
                speedSlider->setValue(c.speedLevel);
            if (c.forceLevel)
                forceSlider->setValue(c.forceLevel);
            speed = speedSlider->value();
            force = forceSlider->value();
            speedText = w->findChild<QLabel*>("sSpd")->text().toStdString();
            forceText = w->findChild<QLabel*>("sPrs")->text().toStdString();
            Click(w, "bCut");
        });
        ASSERT_TRUE(shown);
        EXPECT_EQ(speed, c.shownSpeed);
        EXPECT_EQ(force, c.shownForce);
        EXPECT_EQ(speedText, std::to_string(c.shownSpeed));
        EXPECT_EQ(forceText, std::to_string(c.shownForce));
        ASSERT_GE(holders.size(), 2u);
        EXPECT_EQ(holders[0].rfind("Blade", 0), 0u) << holders[0];
        EXPECT_EQ(holders[1].rfind("Pen", 0), 0u) << holders[1];
        const std::string bytes = m_Line.ReceivedWhenQuiet();
        EXPECT_NE(bytes.find(c.wire), std::string::npos) << bytes;
        m_pList->Remove(&karto, false);
        m_pCurrent = nullptr;
    }
}

// A pen force past the pen levels (111 against 30 to 50) showed level 6 in the window
// while 111 went on the wire: the window now shows the top level and sends its force.
TEST_F(CutEndToEndTest, PenForcePastThePenLevelsGoesOutAsTheLevelShown)
{
    CQV_MivoCutter_Dovrel karto;
    UseCutter(&karto);
    ASSERT_EQ(karto.GetSettings()->m_Tool0.m_nPressure, 111);
    m_Line.m_nHeadX = 600;
    m_Line.m_nHeadY = 450;
    mivora_test::ScriptedMessageBoxes boxes;
    int force = -1;
    std::string forceText;
    ASSERT_TRUE(CutThroughTheWindow([&](QWidget* w) {
        auto* forceSlider = w->findChild<QSlider*>("slPr");
        ASSERT_NE(forceSlider, nullptr);
        force = forceSlider->value();
        forceText = w->findChild<QLabel*>("sPrs")->text().toStdString();
        Click(w, "bCut");
    }));
    EXPECT_EQ(force, 6);
    EXPECT_EQ(forceText, "6");
    const std::string bytes = m_Line.ReceivedWhenQuiet();
    // The job's speed and force, then each path's first segment at speed 150.
    EXPECT_NE(bytes.find("!SBP600,450;!ASP68,50;"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("IN;SP1;!ASP150,50;"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find(",111;"), std::string::npos) << bytes;
    EXPECT_EQ(boxes.GetCount(), 0u);
}

// The port list held only ttys with a USB device above them and could not be typed
// into, so a cutter on any other serial line (here a pseudo-terminal) could not be
// chosen; the typed path is now the port, and it is kept for the next start.
TEST_F(CutEndToEndTest, APortPathTypedIntoTheListIsCutToAndKept)
{
    CQV_MivoCutter_Dovrel karto;
    UseCutter(&karto);
    karto.GetSettings()->GetPortOfKind(QV_PORT_SERIAL)->strPath = "";
    mivora_test::ScriptedMessageBoxes boxes;
    bool editable = false;
    ASSERT_TRUE(CutThroughTheWindow([&](QWidget* w) {
        auto* ports = w->findChild<QComboBox*>("mPrt");
        ASSERT_NE(ports, nullptr);
        editable = ports->isEditable() && ports->lineEdit();
        ASSERT_TRUE(editable);
        ports->lineEdit()->setText(QString::fromStdString(m_Line.Path()));
        Click(w, "bCut");
    }));
    EXPECT_EQ(boxes.GetCount(), 0u);
    EXPECT_NE(m_Line.ReceivedWhenQuiet().find("PD"), std::string::npos);

    // What the next start reads, and what its window shows.
    CQV_MivoCutter_Dovrel next;
    // The model as the fixture offers it: with the serial connection.
    next.GetSettings()->m_ConnectionMask |= QV_CONN_SERIAL;
    QV_PREFS prefs;
    ASSERT_TRUE(QV_PrefsOpen(&prefs, kMivo_SettingsDomain, QV_PREFS_SCOPE_USER));
    next.LoadSettingsPrefs(&prefs);
    QV_PrefsClose(&prefs);
    EXPECT_EQ(std::string(next.GetSettings()->GetPortOfKind(QV_PORT_SERIAL)->strPath.GetString()), m_Line.Path());
    EXPECT_EQ(next.GetSettings()->m_nConnectionKind, QV_PORT_SERIAL);
    m_pList->Remove(&karto, false);
    m_pCurrent = &next;
    m_pList->Add(&next);
    m_pList->SetCurrent(&next);
    std::string shown;
    ASSERT_TRUE(CutThroughTheWindow([&](QWidget* w) {
        shown = w->findChild<QComboBox*>("mPrt")->currentText().toStdString();
        Click(w, "bCancel");
    }));
    EXPECT_EQ(shown, m_Line.Path());
}

namespace {

// The extent of the pen-down strokes of plain HP-GL of one pair a command: left,
// bottom, right, top in plotter units.
std::array<int, 4> EndToEndDrawnExtent(const std::string& hpgl)
{
    std::array<int, 4> box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    auto widen = [&box](int x, int y) {
        box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
    };
    std::istringstream in(hpgl);
    std::string command;
    int lastX = 0, lastY = 0;
    while (std::getline(in, command, ';')) {
        int x = 0, y = 0;
        if (command.size() < 3 || std::sscanf(command.c_str() + 2, "%d,%d", &x, &y) != 2)
            continue;
        if (command.compare(0, 2, "PD") == 0) {
            widen(lastX, lastY);
            widen(x, y);
        }
        lastX = x;
        lastY = y;
    }
    return box;
}

} // namespace

namespace {

// The "Hi" design of the placement tests: the letter, the i's stem and its dot, in page
// units; with `turnFor` above 0, each point (x, y) turned to (turnFor - y, x), as a
// rotated cut lays it on the first Karto's mat.
std::vector<CQV_MivoObjectShape*> KartoHiDesign(double turnFor = 0)
{
    auto at = [turnFor](double x, double y) {
        return turnFor > 0 ? std::array<double, 2>{turnFor - y, x} : std::array<double, 2>{x, y};
    };
    auto outline = [&](const std::vector<std::array<double, 2>>& points) {
        auto* shape = new CQV_MivoObjectShape();
        const auto first = at(points[0][0], points[0][1]);
        shape->m_PathList.MoveTo(0, first[0], first[1]);
        for (size_t i = 1; i < points.size(); ++i) {
            const auto p = at(points[i][0], points[i][1]);
            shape->m_PathList.LineTo(p[0], p[1]);
        }
        shape->m_PathList.EndPath(1);
        return shape;
    };
    return {outline({{96, 96}, {144, 96}, {144, 216}, {240, 216}, {240, 96}, {288, 96}, {288, 384}, {240, 384},
                     {240, 264}, {144, 264}, {144, 384}, {96, 384}}),
            outline({{336, 192}, {384, 192}, {384, 384}, {336, 384}}),
            outline({{336, 120}, {384, 120}, {384, 160}, {336, 160}})};
}

} // namespace

// Both Karto tests compared the driver's bytes with strings written by hand, and the
// hp2xx test drew HP-GL the test itself wrote: nothing independent checked where the
// Karto puts a design. Its own bytes, read by a converter written from its dialect and
// drawn by hp2xx, must lie where the page draws the design: same shapes, size,
// position and orientation (an asymmetric "Hi", which a mirror or a turn would spoil).
// An upright document is not rotated: the cutter's axes are the page's. A lying one is
// (the cut window rotates the Karto's cut then), and the design lies turned on the mat,
// each page point (x, y) at (mat height - y, x).
class KartoPlacementTest : public CutEndToEndTest {
protected:
    // Orientation of the document: 1 upright, 0 lying.
    void CutTheHiAndCompare(int32_t orientation)
    {
        CQV_MivoData* document = m_Workspace.GetCurrentData();
        ASSERT_NE(document, nullptr);
        document->m_Orientation = orientation;
        double matWidth = 0, matHeight = 0;
        document->GetMatSizeInches(&matWidth, &matHeight);
        const double turnFor = orientation == 0 ? matHeight * 96.0 : 0.0;

        CQV_MivoCutter_Dovrel karto;
        UseCutter(&karto);
        // The pen leaves the fixture's shapes out once they are cut lines.
        for (CQV_MivoObject* o : m_Shapes)
            o->SetCutDrawType(0);
        const std::vector<CQV_MivoObjectShape*> hi = KartoHiDesign();
        for (CQV_MivoObjectShape* o : hi) {
            o->SetCutDrawType(1);
            m_pPage->AddObject(o, 0, nullptr);
        }
        mivora_test::ScriptedMessageBoxes boxes;
        ASSERT_TRUE(CutThroughTheWindow([&](QWidget* w) { Click(w, "bCut"); }));
        EXPECT_EQ(boxes.GetCount(), 0u);
        const std::string bytes = m_Line.ReceivedWhenQuiet();
        ASSERT_NE(bytes.find("PD"), std::string::npos);

        // The mat, 12 inches at 1016 units an inch, frames the HP-GL; offsets (100, 50).
        mivora_test::TempDir dir;
        const std::string stream = dir.Write("karto.bin", bytes);
        const std::string hpgl = dir.File("karto.hpgl");
        const std::string script = MivoraTestPath("tests/app/ui/karto_stream_to_hpgl.py");
        ASSERT_EQ(
            std::system(("/usr/bin/python3 '" + script + "' '" + stream + "' '" + hpgl + "' 100 50 12192").c_str()), 0);
        const std::string pbm = dir.File("karto.pbm");
        ASSERT_TRUE(mivora_test::RunHp2xx(hpgl, pbm, {"-t", "-x", "0", "-X", "12192", "-y", "0", "-Y", "12192"}))
            << "hp2xx is installed by scripts/install-deps.sh";
        mivora_test::InkPicture theirs;
        ASSERT_TRUE(mivora_test::ReadPbm(pbm, theirs.ink, theirs.w, theirs.h));
        std::vector<std::unique_ptr<CQV_MivoObjectShape>> laid;
        std::vector<const CQV_MivoObject*> design;
        for (CQV_MivoObjectShape* o : KartoHiDesign(turnFor)) {
            laid.emplace_back(o);
            design.push_back(o);
        }
        const mivora_test::InkPicture ours = mivora_test::InkOfOutlines(design, theirs.w, theirs.h, 100.0 / 96.0);
        EXPECT_GE(mivora_test::InkCovered(theirs, ours, 2), 0.97);
        EXPECT_GE(mivora_test::InkCovered(ours, theirs, 2), 0.97);
        // The comparison tells the design's mirror apart.
        const double mirrorAxis = orientation == 0 ? turnFor - 240 : 240;
        const mivora_test::InkPicture mirrored =
            mivora_test::InkOfOutlines(design, theirs.w, theirs.h, 100.0 / 96.0, mirrorAxis);
        EXPECT_LT(mivora_test::InkCovered(theirs, mirrored, 2), 0.9);

        // Size and position in plotter units: the drawn extent is the design's (96 to
        // 384 on both axes of the page; turned, the x range lies at the mat height less
        // those), y turned over the mat, within a unit per inch.
        const auto extent = EndToEndDrawnExtent(EndToEndReadFile(hpgl));
        const double u = 1016.0 / 96.0;
        const double left = turnFor > 0 ? turnFor - 384 : 96, right = turnFor > 0 ? turnFor - 96 : 384;
        const double expected[4] = {left * u, 12192 - 384 * u, right * u, 12192 - 96 * u};
        const double inches = 3.0;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(extent[i], expected[i], 1.0 * inches) << "edge " << i;
    }
};

TEST_F(KartoPlacementTest, KartoBytesDrawTheDesignWhereThePageHasIt) { CutTheHiAndCompare(1); }

// The cut window rotates the first Karto's cut for a lying page; nothing checked where
// the turned design then lies.
TEST_F(KartoPlacementTest, RotatedCutLaysTheDesignTurnedOnTheMat) { CutTheHiAndCompare(0); }

// Test Connection ran without a progress window or a Cancel: against a silent cutter
// the user could only wait. It now runs on a worker behind the progress window, the
// window keeps turning its events, and Cancel ends the test within a second, in words.
TEST_F(CutEndToEndTest, TestConnectionWithASilentCutterCancelsWithinASecond)
{
    CQV_MivoCutter_Dovrel karto;
    UseCutter(&karto);
    m_Line.m_bSilent = true;
    mivora_test::ScriptedMessageBoxes boxes;
    double longestGap = 0, secondsToWords = 1e9;
    bool cancelSeen = false;
    ASSERT_TRUE(CutThroughTheWindow([&](QWidget* w) {
        // The cutter's own waits take their real time here.
        CQV_MivoDevice::s_nSleepScale = 1;
        // The gaps are measured while the driver waits for the page end (the window's
        // own opening is not the driver's wait); Cancel comes a little later.
        std::unique_ptr<EventGapMeter> tick;
        std::chrono::steady_clock::time_point clicked, waiting;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* progress = nullptr;
            if (QPushButton* cancel = ProgressWindowCancel(&progress);
                cancel && m_Line.Received().find("PG;") != std::string::npos) {
                if (!tick) {
                    tick = std::make_unique<EventGapMeter>(&longestGap);
                    waiting = std::chrono::steady_clock::now();
                }
                if (std::chrono::steady_clock::now() - waiting < std::chrono::milliseconds(300))
                    return;
                tick->Stop();
                poll.stop();
                cancelSeen = true;
                Screenshot(progress, "test_connection_progress.png");
                clicked = std::chrono::steady_clock::now();
                cancel->click();
                return;
            }
        });
        poll.start();
        // The question window comes first; OK lets the test run.
        QTimer::singleShot(0, [] {
            QWidget* question = QApplication::activeModalWidget();
            ASSERT_NE(question, nullptr);
            Click(question, "bOk");
        });
        Click(w, "bTst");
        mivora_test::WaitForEventsUntil([&] { return boxes.GetCount() != 0; }, 20000);
        if (cancelSeen)
            secondsToWords = std::chrono::duration<double>(std::chrono::steady_clock::now() - clicked).count();
        poll.stop();
        CQV_MivoDevice::s_nSleepScale = 0;
        Click(w, "bCancel");
    }));
    EXPECT_TRUE(cancelSeen);
    EXPECT_LT(secondsToWords, 1.0);
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"The connection test was cancelled."});
    // The window's events keep coming while the driver waits.
    EXPECT_GT(longestGap, 0.0);
    EXPECT_LT(longestGap, kHeldWindowSeconds);
    EXPECT_NE(m_Line.ReceivedWhenQuiet().find("IN;SP1;!ASP80,55;"), std::string::npos);
}

// A first Karto whose reader stopped mid-job kept the send going: every later command
// waited out the write time-out again, then the page end its five minutes. It ends
// within the time-out with the write error in words, and the line cuts the next job.
TEST_F(CutEndToEndTest, KartoWhoseReaderStopsMidJobEndsWithTheWriteErrorAndTheLineStaysUsable)
{
    CQV_MivoObjectShape* zigzag = NewLongZigzag();
    m_pPage->AddObject(zigzag, 0, nullptr);
    CQV_MivoCutter_Dovrel karto;
    UseCutter(&karto);
    m_Line.m_nHeadX = 600;
    m_Line.m_nHeadY = 450;
    m_Line.m_nStopReadingAfter = 20 * 1024;
    {
        // The line's write limit, shortened from its ten seconds.
        const mivora_test::ShortSerialWriteWait limit(1500);
        mivora_test::ScriptedMessageBoxes boxes;
        ASSERT_TRUE(CutThroughTheWindow([&](QWidget* w) { Click(w, "bCut"); }));
        // From the last byte the cutter took: the limit waited out once, not again for
        // every later command.
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Line.LastReadAt()).count();
        EXPECT_LT(seconds, limit.Seconds() + 5.0);
        EXPECT_GE(seconds, limit.Seconds() - 0.1);
        EXPECT_EQ(Texts(boxes), std::vector<std::string>{Words(CQV_MivoWorkspaceUI::CutterErrorTextId(20))});
        EXPECT_EQ(m_Line.Received().size(), 20u * 1024);
        EXPECT_FALSE(m_Workspace.m_pCutUI->IsBusy());
    }
    // The cutter reads again: the next job goes through whole on the same line.
    m_Line.m_nStopReadingAfter = -1;
    m_Line.ReceivedWhenQuiet();
    m_Line.ClearReceived();
    m_pPage->DeleteLayer(zigzag, nullptr, nullptr);
    mivora_test::ScriptedMessageBoxes boxes;
    ASSERT_TRUE(CutThroughTheWindow([&](QWidget* w) { Click(w, "bCut"); }));
    EXPECT_EQ(boxes.GetCount(), 0u) << (boxes.GetCount() ? Texts(boxes)[0] : "");
    // The window keeps the force the first send left in its presets; the rest is the page.
    const auto sameForce = [](const std::string& stream) {
        return std::regex_replace(stream, std::regex("ASP([0-9]+),[0-9]+;"), "ASP$1,F;");
    };
    EXPECT_EQ(sameForce(m_Line.ReceivedWhenQuiet()),
              sameForce(std::string(kKartoStatusAndPosition) + KartoPenStreamThroughTheWindow()));
}

// Cancel on a first Karto that stopped reading mid-job ends within a second and a
// bounded park, and the box says the cut was cancelled.
TEST_F(CutEndToEndTest, CancelOnAStalledKartoEndsWithinSecondsAndSaysCancelled)
{
    m_pPage->AddObject(NewLongZigzag(), 0, nullptr);
    CQV_MivoCutter_Dovrel karto;
    UseCutter(&karto);
    m_Line.m_nHeadX = 600;
    m_Line.m_nHeadY = 450;
    mivora_test::ScriptedMessageBoxes boxes;
    const mivora_test::StalledCancel r = mivora_test::CutAndCancelOnceStalled(m_Workspace, m_Line, 20 * 1024);
    mivora_test::ExpectToldCancelledInTime(r, Texts(boxes));
    EXPECT_FALSE(m_Workspace.m_pCutUI->IsBusy());
}

// Through the HPGL driver base the job's tool data reached the command builder as a
// blade without offset whatever the window showed: each job now carries the holder,
// blade offset, overcut, speed and force the base window shows, and hp2xx draws the
// blade's turns past the corners and none for the pen.
TEST_F(CutEndToEndTest, HpglJobsCarryTheToolTheBaseWindowShows)
{
    struct Case {
        const char* name;
        bool blade;
    } cases[] = {{"blade", true}, {"pen", false}};
    // The fixture's square and triangle where the plotter draws them.
    const std::vector<CQV_Rect<double>> drawn = {CQV_Rect<double>(10160, 10160, 11176, 11176),
                                                 CQV_Rect<double>(10160, 8128, 11176, 9144)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolRecordingHpglCutter plotter(48);
        UseCutter(&plotter);
        CQV_MivoCutterSettings& s = *plotter.GetSettings();
        if (c.blade) {
            s.m_Tool0.m_nHolder = QV_HOLDER_BLADE;
            UseHolder(s, QV_PRESET_CUT);
            s.m_Tool0.m_dOvercut = 40.0;
        }
        for (CQV_MivoObject* o : m_Shapes)
            o->SetCutDrawType(c.blade ? 0 : 1);
        m_Line.ClearReceived();
        mivora_test::ScriptedMessageBoxes boxes;
        std::string holderText, offsetText, overcutText;
        int speedPos = -1, forcePos = -1;
        ASSERT_TRUE(CutThroughTheWindow([&](QWidget* w) {
            auto* holder = w->findChild<QComboBox*>("mHol");
            auto* offset = w->findChild<QLineEdit*>("eBof");
            auto* overcut = w->findChild<QLineEdit*>("eOvr");
            auto* speed = w->findChild<QSlider*>("slSp");
            auto* force = w->findChild<QSlider*>("slPr");
            ASSERT_TRUE(holder && offset && overcut && speed && force);
            holderText = holder->currentText().toStdString();
            if (c.blade) {
                // An offset large enough for hp2xx's dots to show the turns.
                offset->setFocus();
                offset->setText("1.50");
                emit offset->editingFinished();
            }
            offsetText = offset->text().toStdString();
            overcutText = overcut->text().toStdString();
            speedPos = speed->value();
            forcePos = force->value();
            if (c.blade)
                Screenshot(w, "cut_window_hpgl_blade.png");
            Click(w, "bCut");
        }));
        EXPECT_EQ(boxes.GetCount(), 0u);
        ASSERT_EQ(plotter.m_Seen.size(), 1u);
        const CQV_MivoCutterSettingsToolData& job = plotter.m_Seen[0];
        EXPECT_EQ(holderText.rfind(c.blade ? "Blade" : "Pen", 0), 0u) << holderText;
        EXPECT_EQ(job.m_nHolder, c.blade ? QV_HOLDER_BLADE : QV_HOLDER_PEN);
        EXPECT_NEAR(s.FromDeviceX(CQV_MivoCutterUnit::Mm, job.m_dBladeOffset), std::stod(offsetText), 0.005) << offsetText;
        EXPECT_NEAR(s.FromDeviceX(CQV_MivoCutterUnit::Mm, job.m_dOvercut), std::stod(overcutText), 0.005) << overcutText;
        EXPECT_EQ(job.m_nSpeed, plotter.GetSpeedValue(speedPos));
        EXPECT_EQ(job.m_nPressure, plotter.GetForceValue(forcePos));
        if (c.blade) {
            EXPECT_GT(std::stod(offsetText), 0.0);
        }

        mivora_test::TempDir dir;
        const std::string hpgl = dir.Write("job.hpgl", EndToEndMovesAsHpgl(m_Line.ReceivedWhenQuiet()));
        const std::string pbm = dir.File("job.pbm");
        ASSERT_TRUE(mivora_test::RunHp2xx(hpgl, pbm, {"-t", "-x", "0", "-X", "12192", "-y", "0", "-Y", "12192"}))
            << "hp2xx is installed by scripts/install-deps.sh";
        mivora_test::InkPicture picture;
        ASSERT_TRUE(mivora_test::ReadPbm(pbm, picture.ink, picture.w, picture.h));
        // The pen draws inside the shapes' boxes; the blade turns past the corners.
        const int outside = EndToEndInkOutside(picture, drawn, 2);
        if (c.blade) {
            EXPECT_GT(outside, 10);
        } else {
            EXPECT_EQ(outside, 0);
        }
        m_pList->Remove(&plotter, false);
        m_pCurrent = nullptr;
    }
}

// The second Karto's window showed an empty preview and an empty holder list: the
// page's shapes are on its mat and its holders are listed.
TEST_F(CutEndToEndTest, KartoTwoWindowShowsThePageInItsPreview)
{
    CQV_MivoCutter_DovrelKarto2 karto;
    UseCutter(&karto);
    bool pictured = false;
    int ink = -1;
    std::vector<std::string> holders;
    ASSERT_TRUE(CutThroughTheWindow([&](QWidget* w) {
        pictured = Screenshot(w, "cut_window_karto2.png");
        ink = EndToEndPreviewInkOnMat(w);
        if (auto* list = w->findChild<QComboBox*>("mHol"))
            for (int i = 0; i < list->count(); ++i)
                holders.push_back(list->itemText(i).toStdString());
        EXPECT_NE(w->findChild<QPushButton*>("bTgt"), nullptr);
        Click(w, "bCancel");
    }));
    EXPECT_TRUE(pictured);
    EXPECT_GT(ink, 100);
    ASSERT_GE(holders.size(), 2u);
    EXPECT_EQ(holders[0].rfind("Blade", 0), 0u) << holders[0];
    EXPECT_EQ(holders[1].rfind("Pen", 0), 0u) << holders[1];
    EXPECT_EQ(m_Line.ReceivedWhenQuiet(), "");
}

// Cutting in tiles with the middle tile off: the fake cutter receives a job for the
// first and the last tile only, each cut from its tile's corner.
TEST_F(CutEndToEndTest, CuttingInTilesSendsOnlyTheActiveTiles)
{
    EndToEndHpglCutter plotter(48);
    UseCutter(&plotter);
    CQV_MivoTilingData& tiles = m_pPage->m_Tiles;
    m_pPage->m_pRoot->UpdateBounds();
    ASSERT_TRUE(tiles.FitToPage(m_pPage));
    ASSERT_TRUE(tiles.SetColumns(3));
    ASSERT_EQ(tiles.m_Tiles.size(), 3u);
    tiles.m_Tiles[1]->bActive = false;
    const bool before = Mivo_GetAppSettings().m_bCuttiles;
    Mivo_GetAppSettings().m_bCuttiles = true;
    mivora_test::ScriptedMessageBoxes boxes;
    // Two tile jobs: the colour-job window asks before each; the user cuts both.
    std::vector<std::string> titles;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* cut = w->isVisible() && w->findChild<QPushButton*>("bSkp") ? w->findChild<QPushButton*>("bCut") : nullptr;
            if (!cut || w->property("answered").toBool())
                continue;
            w->setProperty("answered", true);
            auto* title = w->findChild<QLabel*>("sJbt");
            titles.push_back(title ? title->text().toStdString() : "");
            cut->click();
            return;
        }
    });
    poll.start();
    const bool shown = CutThroughTheWindow([&](QWidget* w) { Click(w, "bCut"); });
    poll.stop();
    Mivo_GetAppSettings().m_bCuttiles = before;
    ASSERT_EQ(titles.size(), 2u) << "one window for each active tile's job";
    EXPECT_NE(titles[0].find("Tile 1"), std::string::npos) << titles[0];
    EXPECT_NE(titles[1].find("Tile 3"), std::string::npos) << titles[1];
    ASSERT_TRUE(shown);
    const std::string sent = m_Line.ReceivedWhenQuiet();
    // Each tile's job is cut from its tile's corner at the cutter's origin: one job for
    // each active tile, each as wide along the page's x as its tile at most (device y
    // runs along the page's x at 1016 an inch).
    std::vector<std::string> jobs;
    for (size_t at = sent.find("IN;"); at != std::string::npos;) {
        const size_t next = sent.find("IN;", at + 3);
        const std::string one = sent.substr(at, next == std::string::npos ? std::string::npos : next - at);
        if (one.find('D') != std::string::npos)
            jobs.push_back(one);
        at = next;
    }
    ASSERT_EQ(jobs.size(), 2u) << "the first and the last tile only: " << sent;
    const CQV_MivoTilingData_Tile* drawn[2] = {tiles.m_Tiles[0].get(), tiles.m_Tiles[2].get()};
    for (size_t j = 0; j < 2; ++j) {
        std::vector<double> xs;
        for (size_t at = jobs[j].find('D'); at != std::string::npos; at = jobs[j].find('D', at + 1)) {
            int dx = 0, dy = 0;
            if (std::sscanf(jobs[j].c_str() + at, "D%d,%d", &dx, &dy) == 2)
                xs.push_back(dy * 96.0 / 1016.0);
        }
        ASSERT_FALSE(xs.empty()) << jobs[j];
        const double width = *std::max_element(xs.begin(), xs.end()) - *std::min_element(xs.begin(), xs.end());
        EXPECT_GT(width, 0.0) << jobs[j];
        EXPECT_LE(width, double(drawn[j]->right - drawn[j]->left) + 1) << "tile " << (j == 0 ? 1 : 3) << ": " << jobs[j];
    }
}
