// The HPGL laser calibration against a Foison driver on a pseudo-terminal: the bytes
// the fake cutter receives are decoded as the dialect's "U x,y;" and "D x,y;" moves.
// The cross is cut around the head, the blade comes back to it, the laser's travel
// becomes the stored offset; an offset past the editors' limits and a cutter that
// stops answering are told in words and store nothing.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/cutting/drivers/CQV_MivoDeviceFoison.h"
#include "app/cutting/models/CQV_MivoCutter_Foison.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/ui/cut/CQV_MivoHpglCalibrateDialog.h"
#include "app/ui/cutter/CQV_MivoJogDeviceWorker.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/devices/QV_DevicePort.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace hpgl_calibrate_test {

using mivora_test::PumpUntil;
using mivora_test::VisibleWindowNamed;

// A serial line whose far end keeps what arrives; hanging up closes the far end, so
// the driver's writes fail as on a cutter that went away.
class CalibrateLine {
public:
    CalibrateLine()
    {
        m_Leader = posix_openpt(O_RDWR | O_NOCTTY);
        char name[128] = {};
        if (m_Leader < 0 || grantpt(m_Leader) != 0 || unlockpt(m_Leader) != 0 || ptsname_r(m_Leader, name, sizeof name))
            return;
        m_Path = name;
        m_Follower = open(name, O_RDWR | O_NOCTTY);
        termios t{};
        if (m_Follower >= 0 && tcgetattr(m_Follower, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(m_Follower, TCSANOW, &t);
        }
        m_Thread = std::thread([this] { Run(); });
    }
    ~CalibrateLine()
    {
        m_bStop = true;
        m_Thread.join();
        HangUp();
        if (m_Follower >= 0)
            close(m_Follower);
    }
    const std::string& Path() const { return m_Path; }
    std::string Received()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Received;
    }
    void HangUp()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Leader >= 0)
            close(m_Leader);
        m_Leader = -1;
        // The driver's own end goes too, so its writes fail.
        if (m_Follower >= 0)
            close(m_Follower);
        m_Follower = -1;
    }

private:
    void Run()
    {
        while (!m_bStop) {
            int fd;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                fd = m_Leader;
            }
            if (fd < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN))
                continue;
            char buffer[256];
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (m_Leader < 0)
                continue;
            const ssize_t n = read(m_Leader, buffer, sizeof buffer);
            if (n > 0)
                m_Received.append(buffer, size_t(n));
        }
    }
    int m_Leader = -1, m_Follower = -1;
    std::string m_Path;
    std::mutex m_Mutex;
    std::string m_Received;
    std::atomic<bool> m_bStop{false};
    std::thread m_Thread;
};

struct Move {
    bool down;
    long x, y;
};

// The dialect's moves in the order sent.
std::vector<Move> DecodeMoves(const std::string& bytes)
{
    std::vector<Move> moves;
    const std::regex move("([UD])(-?[0-9]+),(-?[0-9]+);");
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), move); it != std::sregex_iterator(); ++it)
        moves.push_back({(*it)[1] == "D", std::stol((*it)[2]), std::stol((*it)[3])});
    return moves;
}

// The centre of the first cross in the moves: up to (cx - a, cy), down to (cx + a, cy),
// up to (cx, cy - a), down to (cx, cy + a); the arm a is given back too.
bool FindCross(const std::vector<Move>& m, long* cx, long* cy, long* arm)
{
    for (size_t i = 0; i + 3 < m.size(); ++i) {
        const Move &a = m[i], &b = m[i + 1], &c = m[i + 2], &d = m[i + 3];
        if (a.down || !b.down || c.down || !d.down || a.y != b.y || c.x != d.x)
            continue;
        const long half = (b.x - a.x) / 2;
        if (half <= 0 || d.y - c.y != 2 * half || c.x != a.x + half || c.y != a.y - half)
            continue;
        *cx = c.x;
        *cy = a.y;
        *arm = half;
        return true;
    }
    return false;
}

class HpglCalibrateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        ASSERT_FALSE(m_Line.Path().empty());
        CQV_MivoDevice::s_nSleepScale = 0;
        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        m_pSavedCurrent = m_pList->m_pCurrent;
        m_pList->Add(&m_Cutter);
        m_pList->SetCurrent(&m_Cutter);
        CQV_MivoCutterSettings& s = *m_Cutter.GetSettings();
        s.m_ConnectionMask |= QV_CONN_SERIAL;
        s.m_nConnectionKind = QV_PORT_SERIAL;
        s.GetPortOfKind(QV_PORT_SERIAL)->strPath = m_Line.Path().c_str();
        s.m_Serial.nFlowControl = 0;
        s.m_nLaserOffsetX = s.m_nLaserOffsetY = 0;
        Mivo_SetLaserOffsetX(0);
        Mivo_SetLaserOffsetY(0);
        m_pDevice.reset(dynamic_cast<CQV_MivoDeviceHpgl*>(m_Cutter.CreateDevice()));
        ASSERT_NE(m_pDevice, nullptr);
    }
    void TearDown() override
    {
        m_pDevice.reset();
        m_pList->Remove(&m_Cutter, false);
        m_pList->SetCurrent(m_pSavedCurrent);
        CQV_MivoDevice::s_nSleepScale = 1;
    }
    // Posts a head move on the dialog's worker (as the pad does) and waits for it.
    void MoveHead(CQV_MivoHpglCalibrateDialog& dialog, long x, long y)
    {
        CQV_MivoDeviceHpgl* device = m_pDevice.get();
        dialog.Worker()->Post(device, 0, [device, x, y](CQV_MivoProgress*) {
            device->MoveHeadTo(x, y);
            return true;
        });
        PumpUntil([&] { return !dialog.Worker()->IsBusy(); }, 5000);
    }
    static void Next(CQV_MivoHpglCalibrateDialog& dialog, QWidget* w)
    {
        mivora_test::ClickShown(w, "bNxt");
        PumpUntil([&] { return !dialog.IsWaiting() && !dialog.Worker()->IsBusy(); }, 12000);
    }
    int64_t Run(CQV_MivoHpglCalibrateDialog& dialog, mivora_test::WindowSteps& steps)
    {
        const int64_t code = dialog.DoModal(QV_GetAppInstance(), CQV_MivoHpglCalibrateDialog::kController, nullptr,
                                            CQV_MivoHpglCalibrateDialog::kDialogNumber, nullptr);
        steps.Stop();
        EXPECT_TRUE(steps.AllDone()) << steps.Waiting();
        return code;
    }
    static QWidget* Window() { return VisibleWindowNamed(CQV_MivoHpglCalibrateDialog::kController); }

    CalibrateLine m_Line;
    CQV_MivoCutter_Foison m_Cutter;
    CQV_MivoCutterList* m_pList = nullptr;
    CQV_MivoCutter* m_pSavedCurrent = nullptr;
    std::unique_ptr<CQV_MivoDeviceHpgl> m_pDevice;
    mivora_test::ScriptedMessageBoxes m_Boxes;
};

TEST_F(HpglCalibrateTest, TheCrossIsCutAroundTheHeadAndTheLasersTravelIsStored)
{
    CQV_MivoFoisonCalibrateDialog dialog(nullptr, m_pDevice.get());
    std::vector<int64_t> stepsSeen;
    std::string laserHint;
    size_t sentBeforeJog = 0;
    int64_t progressShown = 0;
    mivora_test::WindowSteps steps;
    steps.Add("window", Window, [&](QWidget* w) {
        stepsSeen.push_back(dialog.GetStep());
        EXPECT_FALSE(w->findChild<QAbstractButton*>("bPrv")->isEnabled());
        Next(dialog, w);
        stepsSeen.push_back(dialog.GetStep());
        MoveHead(dialog, 3000, 4000);
        // The cross's wait for the head to come home is real here: the progress
        // window shows while the window keeps drawing.
        CQV_MivoDevice::s_nSleepScale = 1;
        Next(dialog, w);  // the cross, then the blade back over it
        CQV_MivoDevice::s_nSleepScale = 0;
        progressShown = dialog.Worker()->GetProgressShownCount();
        stepsSeen.push_back(dialog.GetStep());
        laserHint = dialog.GetShownHint().GetPathString();
        sentBeforeJog = m_Line.Received().size();
        // The laser 120 units one way and 80 the other.
        MoveHead(dialog, 3000 - 120, 4000 + 80);
        w->grab().save("hpgl_calibrate_laser_step.png");
        Next(dialog, w);
    });
    EXPECT_EQ(Run(dialog, steps), int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(stepsSeen, (std::vector<int64_t>{0, 1, 2}));
    EXPECT_GE(progressShown, 1) << "the cross's travel wait showed the progress window";
    EXPECT_NE(laserHint.find("movelaser"), std::string::npos) << laserHint;
    EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : "");
    EXPECT_EQ(m_Cutter.GetSettings()->m_nLaserOffsetX, 120);
    EXPECT_EQ(m_Cutter.GetSettings()->m_nLaserOffsetY, 80);
    EXPECT_EQ(Mivo_GetLaserOffsetX(), 120);
    EXPECT_EQ(Mivo_GetLaserOffsetY(), 80);

    // What the cutter received: the head's move, the cross around it, the return.
    PumpUntil([&] { return false; }, 200);
    const std::string bytes = m_Line.Received();
    const std::vector<Move> moves = DecodeMoves(bytes);
    long cx = 0, cy = 0, arm = 0;
    ASSERT_TRUE(FindCross(moves, &cx, &cy, &arm)) << bytes;
    EXPECT_EQ(arm, 200) << bytes;
    // The head's own move comes just before the cross, at its centre.
    const auto head = std::find_if(moves.begin(), moves.end(), [](const Move& m) { return !m.down; });
    ASSERT_NE(head, moves.end());
    EXPECT_EQ(head->x, cx) << bytes;
    EXPECT_EQ(head->y, cy) << bytes;
    // The blade went back to the cross before the laser moved.
    const std::vector<Move> beforeJog = DecodeMoves(bytes.substr(0, sentBeforeJog));
    ASSERT_FALSE(beforeJog.empty());
    EXPECT_FALSE(beforeJog.back().down);
    EXPECT_EQ(beforeJog.back().x, cx) << bytes;
    EXPECT_EQ(beforeJog.back().y, cy) << bytes;
    EXPECT_NE(bytes.find("U0,0;!PG;"), std::string::npos) << "the cross ends with the head at home";
}

TEST_F(HpglCalibrateTest, AnOffsetPastTheLimitIsRefusedAndStoresNothing)
{
    CQV_MivoFoisonCalibrateDialog dialog(nullptr, m_pDevice.get());
    int64_t stepAfterRefusal = -1;
    mivora_test::WindowSteps steps;
    steps.Add("window", Window, [&](QWidget* w) {
        Next(dialog, w);
        MoveHead(dialog, 1000, 1000);
        Next(dialog, w);
        MoveHead(dialog, 1000 + 4001, 1000);
        Next(dialog, w);
        stepAfterRefusal = dialog.GetStep();
        mivora_test::ClickShown(w, "bCancel");
    });
    EXPECT_EQ(Run(dialog, steps), int64_t(QV_FourCC("not!")));
    EXPECT_EQ(stepAfterRefusal, 2);
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].text, "The X value must lie between -4000 and 4000. Type a value in that range.");
    EXPECT_EQ(m_Cutter.GetSettings()->m_nLaserOffsetX, 0);
    EXPECT_EQ(Mivo_GetLaserOffsetX(), 0);
}

TEST_F(HpglCalibrateTest, ACutterThatStopsAnsweringIsToldInWordsAndStoresNothing)
{
    CQV_MivoFoisonCalibrateDialog dialog(nullptr, m_pDevice.get());
    int64_t stepAfter = -1;
    mivora_test::WindowSteps steps;
    steps.Add("window", Window, [&](QWidget* w) {
        Next(dialog, w);
        MoveHead(dialog, 2000, 2000);
        m_Line.HangUp();
        // The kernel hangs the line up a moment after its far end closed.
        PumpUntil([] { return false; }, 300);
        Next(dialog, w);
        stepAfter = dialog.GetStep();
        mivora_test::ClickShown(w, "bCancel");
    });
    EXPECT_EQ(Run(dialog, steps), int64_t(QV_FourCC("not!")));
    EXPECT_EQ(stepAfter, 1) << "the step stays without its cross";
    ASSERT_GE(m_Boxes.GetCount(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].title, "No Cutter");
    EXPECT_EQ(m_Cutter.GetSettings()->m_nLaserOffsetX, 0);
    EXPECT_EQ(Mivo_GetLaserOffsetX(), 0);
}

TEST_F(HpglCalibrateTest, TheMembersCountTheOffsetAsTheirBrandsDo)
{
    CQV_MivoCutter* cutter = &m_Cutter;
    (void)cutter;
    const MIVO_CAL_POINT head{5120, 3920}, ref{5000, 4000}, old{10, 20};
    CQV_MivoHpglCalibrateDialog base(nullptr, m_pDevice.get());
    CQV_MivoFoisonCalibrateDialog foison(nullptr, m_pDevice.get());
    CQV_MivoPlotterGenericCalibrateDialog generic(nullptr, m_pDevice.get());
    CQV_MivoRheinsternCalibrateDialog rheinstern(nullptr, m_pDevice.get());
    CQV_MivoJanomeCalibrateDialog janome(nullptr, m_pDevice.get());
    auto pair = [](MIVO_CAL_POINT p) { return std::to_string(p.x) + "," + std::to_string(p.y); };
    EXPECT_EQ(pair(base.ComputeOffset(head, ref, old)), "130,100");
    EXPECT_EQ(pair(foison.ComputeOffset(head, ref, old)), "120,80");
    EXPECT_EQ(pair(generic.ComputeOffset(head, ref, old)), "120,-80");
    EXPECT_EQ(pair(rheinstern.ComputeOffset(head, ref, old)), "5120,3920");
    EXPECT_EQ(pair(janome.ComputeOffset(head, ref, old)), "120,-80");
}

} // namespace hpgl_calibrate_test
