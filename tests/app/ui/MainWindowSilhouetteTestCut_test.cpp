// The Silhouette family from the cut window of the running program, with a CAMEO on a
// fake cutter on a pseudo-terminal: Test Cut opens the test-cut window, whose Cut sends
// the test pattern with the speed and pressure the cut window's sliders chose (read
// back from the GPGL words "!<speed>,0" and "FX<force>,0"); Cancel sends nothing. A
// CAMEO on a port that does not exist tells the user in its family's not-found window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QSlider>

#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "app/cutting/drivers/CQV_MivoDeviceSilhouette.h"
#include "app/cutting/models/CQV_MivoCutter_Silhouette.h"
#include "tests/app/ui/CutterOnLineTest_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"

using mivora_test::PumpUntil;
using mivora_test::VisibleCutWindow;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_silhouette_test_cut {

constexpr const char* kTestCutWindow = "CQVNS_MivoSilhouetteTestCutWindowController";

// The value of the first GPGL word that starts with `head` ("!" or "FX"); -1 if none.
int FirstValue(const std::string& bytes, const char* head)
{
    const std::regex word(std::string("(?:^|\\x03)") + head + "([0-9]+),0\\x03");
    std::smatch m;
    return std::regex_search(bytes, m, word) ? std::stoi(m[1].str()) : -1;
}

void SaveShot(QWidget* w, const char* name)
{
    const char* folder = std::getenv("MIVORA_TEST_SHOTS");
    w->grab().toImage().save(QString::fromStdString(std::string(folder ? folder : ".") + "/" + name));
}

class MainWindowSilhouetteTestCut : public mivora_test::CutterOnLineTestOn<FakeGpglCutter> {
protected:
    // Cutter > Cut..., the sliders moved, Test Cut, and `press` in the test-cut window;
    // the cut window is then cancelled.
    void RunTestCut(const char* press, const std::function<void()>& beforePress = {})
    {
        WindowSteps steps;
        steps.Add("cut window", VisibleCutWindow, [&](QWidget* w) {
            w->findChild<QSlider*>("slSp")->setValue(7);
            w->findChild<QSlider*>("slPr")->setValue(22);
            QApplication::processEvents();
            mivora_test::ClickShown(w, "bTct");
        });
        steps.Add(kTestCutWindow, [] { return VisibleWindowNamed(kTestCutWindow); }, [&](QWidget* w) {
            m_Title = w->windowTitle().toStdString();
            if (auto* words = w->findChild<QLabel*>("sTxt"))
                m_Words = words->text().toStdString();
            m_bPad = w->findChild<QWidget*>("uDir") != nullptr;
            SaveShot(w, "silhouette_test_cut.png");
            if (beforePress)
                beforePress();
            mivora_test::ClickShown(w, press);
            PumpUntil([&] { return !w->isVisible(); });
        });
        steps.Add("cut window again", mivora_test::CutWindowInFront, [&](QWidget* w) { mivora_test::ClickShown(w, "bCancel"); });
        ASSERT_TRUE(CutThroughTheMenu(steps));
    }
    std::string m_Title, m_Words;
    bool m_bPad = false;
};

TEST_F(MainWindowSilhouetteTestCut, CutSendsTheTestWithTheSlidersSpeedAndPressure)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_SilhouetteCameo());
    ASSERT_NO_FATAL_FAILURE(RunTestCut("bOk"));
    EXPECT_EQ(m_Title, "Test Cut");
    EXPECT_TRUE(m_bPad);
    EXPECT_NE(m_Words.find("free spot"), std::string::npos) << m_Words;
    const std::string bytes = m_Line.ReceivedWhenQuiet();
    std::string shown;
    for (char ch : bytes)
        shown += ch == 0x03 ? '|' : ch;
    EXPECT_EQ(FirstValue(bytes, "!"), 7) << shown;
    EXPECT_EQ(FirstValue(bytes, "FX"), 22) << shown;
    // The CAMEO's pattern: a triangle drawn from where the head stands.
    EXPECT_NE(shown.find("|D100,100,200,0,0,0|"), std::string::npos) << shown;
    EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : "");
}

TEST_F(MainWindowSilhouetteTestCut, CancelSendsNoTest)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_SilhouetteCameo());
    ASSERT_NO_FATAL_FAILURE(RunTestCut("bCancel"));
    const std::string bytes = m_Line.ReceivedWhenQuiet();
    EXPECT_EQ(FirstValue(bytes, "FX"), -1) << bytes;
    EXPECT_EQ(bytes.find("D100,100"), std::string::npos) << bytes;
}

// The port closed while the test-cut window was open: Cut sends nothing, the user is
// told in words what went wrong and what to do, and the window closes unsent.
TEST_F(MainWindowSilhouetteTestCut, CutOnAClosedPortIsToldAndSendsNothing)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_SilhouetteCameo());
    ASSERT_NO_FATAL_FAILURE(RunTestCut("bOk", [this] {
        auto* driver = dynamic_cast<CQV_MivoDeviceSilhouette*>(m_pWorkspace->m_pCutUI->m_pDevice);
        ASSERT_NE(driver, nullptr);
        ASSERT_TRUE(driver->IsPortOpen());
        driver->ClosePort();
    }));
    const std::string bytes = m_Line.ReceivedWhenQuiet();
    EXPECT_EQ(bytes.find("D100,100"), std::string::npos) << bytes;
    EXPECT_EQ(FirstValue(bytes, "FX"), -1) << bytes;
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].title, "Test Cut Not Sent");
    EXPECT_EQ(m_Boxes.GetShown()[0].text, CQV_String(28141ul).GetString());
    EXPECT_NE(m_Boxes.GetShown()[0].text.find("connected"), std::string::npos);
}

// A key held down on the test-cut window's jog pad, and let go.
void HoldPadKey(QWidget* w, int key)
{
    QWidget* pad = w->findChild<QWidget*>("uDir");
    ASSERT_NE(pad, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(pad, &press);
}

void ReleasePadKey(QWidget* w, int key)
{
    QWidget* pad = w->findChild<QWidget*>("uDir");
    ASSERT_NE(pad, nullptr);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(pad, &release);
}

QImage PadPicture(QWidget* w)
{
    QWidget* pad = w->findChild<QWidget*>("uDir");
    return pad ? pad->grab().toImage() : QImage();
}

// How many pixels of two pictures of the pad differ (all of them when the sizes do).
long PixelsApart(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return long(a.width()) * a.height() + 1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    long apart = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            apart += x.pixel(col, row) != y.pixel(col, row) ? 1 : 0;
    return apart;
}

// How the line is before the press, in the order the steps run: a pulled cable cannot
// be put back, and a closed port stays closed.
struct JogStep {
    const char* name;
    enum { kOpen, kPulled, kClosed } line;
    bool moved;
    unsigned long textId;  // 0: no message
};

const JogStep kJogSteps[] = {
    {"open port: the head moves while the key is down", JogStep::kOpen, true, 0},
    {"cutter's cable pulled: the move is told and not shown", JogStep::kPulled, false, 28262},
    {"port closed: the move is told and not shown", JogStep::kClosed, false, 28261},
};

// The test-cut window's pad on a CAMEO: a jog that went out moves the head; one on a
// pulled or closed line says in words what went wrong and what to do (one message a
// press, none for the stop after it), the pad shows no arrow held, and the move is not
// counted as a place the user chose for the mark sensor. The window's Cut, whose answer
// comes after every answer of the pad, then says the test cut was not sent.
TEST_F(MainWindowSilhouetteTestCut, AJogOnAPulledOrClosedPortIsToldAndNotShownMade)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_SilhouetteCameo());
    std::vector<std::string> texts;
    ASSERT_NO_FATAL_FAILURE(RunTestCut("bOk", [&] {
        QWidget* w = VisibleWindowNamed(kTestCutWindow);
        ASSERT_NE(w, nullptr);
        auto* driver = dynamic_cast<CQV_MivoDeviceSilhouette*>(m_pWorkspace->m_pCutUI->m_pDevice);
        ASSERT_NE(driver, nullptr);
        ASSERT_TRUE(driver->IsPortOpen());
        const QImage idle = PadPicture(w);
        ASSERT_FALSE(idle.isNull());
        const std::string move = std::string("\x1B\x00\x08\x1B\x05" "FG\x03", 8);
        const std::string stop = std::string("\x1B\x00\x00\x1B\x05" "FG\x03", 8);
        int64_t moves = 0;
        for (const JogStep& step : kJogSteps) {
            SCOPED_TRACE(step.name);
            if (step.line == JogStep::kPulled)
                m_Line.HangUp();
            else if (step.line == JogStep::kClosed) {
                // The last stop's write ends at once on the dead line; the port is
                // closed once it has.
                PumpUntil([] { return false; }, 300);
                driver->ClosePort();
            }
            const size_t boxes = m_Boxes.GetCount();
            const std::string before = m_Line.ReceivedWhenQuiet();
            ASSERT_NO_FATAL_FAILURE(HoldPadKey(w, Qt::Key_Left));
            if (step.moved) {
                EXPECT_TRUE(PumpUntil([&] { return m_Line.Received().find(move, before.size()) != std::string::npos; }));
                EXPECT_GT(PixelsApart(PadPicture(w), idle), 0) << "the held arrow shows";
                ++moves;
            } else {
                ASSERT_TRUE(PumpUntil([&] { return m_Boxes.GetCount() > boxes; }));
                EXPECT_EQ(PixelsApart(PadPicture(w), idle), 0) << "no arrow shows held";
                SaveShot(w, (std::string("silhouette_jog_") + std::to_string(int(step.line)) + ".png").c_str());
                texts.push_back(CQV_String(step.textId).GetString());
                EXPECT_EQ(m_Boxes.GetShown()[boxes].title, "The Head Did Not Move");
                EXPECT_EQ(m_Boxes.GetShown()[boxes].text, texts.back());
                EXPECT_NE(texts.back().find("then try again"), std::string::npos);
            }
            EXPECT_EQ(driver->GetJogCount(), moves);
            ASSERT_NO_FATAL_FAILURE(ReleasePadKey(w, Qt::Key_Left));
            if (step.moved) {
                EXPECT_TRUE(PumpUntil([&] { return m_Line.Received().find(stop, before.size()) != std::string::npos; }));
                EXPECT_EQ(m_Boxes.GetCount(), boxes);
            } else {
                EXPECT_EQ(m_Line.ReceivedWhenQuiet().size(), before.size()) << "nothing reached the cutter";
            }
            EXPECT_EQ(PixelsApart(PadPicture(w), idle), 0);
        }
    }));
    texts.push_back(CQV_String(28141ul).GetString());
    std::vector<std::string> shown;
    for (const auto& box : m_Boxes.GetShown())
        shown.push_back(box.text);
    EXPECT_EQ(shown, texts) << "one message a failed press, then the test cut's";
}

// Cut with the CAMEO's port gone: the family's own not-found window says so in words.
TEST_F(MainWindowSilhouetteTestCut, AMissingCameoIsToldInItsFamilysWindow)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_SilhouetteCameo());
    m_pCutter->GetSettings()->GetPortOfKind(QV_PORT_SERIAL)->strPath = "/dev/mivora-no-such-port";
    const char* notFound = "CQVNS_MivoCutterNotFoundSilhouetteWindowController";
    std::string message;
    WindowSteps steps;
    steps.Add("cut window", VisibleCutWindow, [&](QWidget* w) { mivora_test::ClickShown(w, "bCut"); });
    steps.Add(notFound, [notFound] { return VisibleWindowNamed(notFound); }, [&](QWidget* w) {
        if (auto* label = w->findChild<QLabel*>("sMsg"))
            message = label->text().toStdString();
        SaveShot(w, "silhouette_not_found.png");
        mivora_test::ClickShown(w, "bOk");
    });
    const bool done = CutThroughTheMenu(steps);
    ASSERT_TRUE(done) << m_Boxes.GetCount() << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : "");
    EXPECT_EQ(message, CQV_String(3107ul).GetString());
}

} // namespace main_window_silhouette_test_cut
