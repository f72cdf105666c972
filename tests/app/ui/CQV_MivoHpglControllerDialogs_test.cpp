// The HPGL controller windows (set origin, tool change) run modally against a fake
// cutter on a pseudo-terminal through a test-only HPGL model and driver: the order of
// the driver calls as the fake received them (read back by its own decoder), the
// not-found window of an unreachable cutter, the keep-alive tick inside the modal
// run, the hint pages, the position text, and pictures of both windows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/bridges/CQV_MivoHpglControllerWindow.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CQV_MivoDeviceHpgl.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/cutter/CQV_MivoControlBladeMover.h"
#include "app/ui/cut/CQV_MivoHpglControllerDialogs.h"
#include "tests/app/ui/JogPadKeys_p.h"
#include "tests/support/PythonPtyFake.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

// A plain HPGL model: only its settings matter here.
class HpglCtlCutter : public CQV_MivoCutter {
public:
    HpglCtlCutter() : m_Settings(this, "HpglCtlTest")
    {
        m_Kind = 2;
        m_Brand.SetString("Plotbrand");
        m_Key.SetString("plotbrand");
        AddModelObject(&m_Settings);
    }
    void FillModelList(CQV_ControlDropList&) override {}
    int GetOriginCorner() const override { return 0; }
    // The tests build their HpglCtlDevice themselves and hand it to the dialog, so the cutter has
    // none to offer.
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    CQV_MivoCutterSettings m_Settings;
};

// A driver that speaks one short command per call to the cutter it opened; the
// calls made without an open cutter are kept too.
class HpglCtlDevice : public CQV_MivoDeviceHpgl {
public:
    // Only remembers the path; the port is opened in OpenForControl. Tests that need no port can
    // therefore pass an empty path.
    HpglCtlDevice(CQV_MivoCutter* cutter, std::string path) : m_Path(std::move(path)) { BindCutter(cutter); }
    // Closes the port when a test ends without CloseJob. After CloseJob the descriptor is -1 and
    // there is nothing left to do.
    ~HpglCtlDevice() override
    {
        if (m_Fd >= 0)
            ::close(m_Fd);
    }
    bool OpenForControl(CQV_MivoData*, CQV_MivoProgress*) override
    {
        // "open" is noted but not written to the port, so it shows up in Calls() and not in what
        // the fake received.
        Note("open");
        // A second call keeps the descriptor that is already open. O_NOCTTY stops the
        // pseudo-terminal from becoming the controlling terminal of the test process.
        if (m_Fd < 0)
            m_Fd = ::open(m_Path.c_str(), O_RDWR | O_NOCTTY);
        return m_Fd >= 0;
    }
    bool BeginJob() override { return Send("BJ"); }
    // The flags become part of the command text, so EndJob(512) is seen as "EJ512" and EndJob(1)
    // as "EJ1". The tests tell a kept origin from a cancelled one by this.
    bool EndJob(int64_t flags) override { return Send("EJ" + std::to_string(flags)); }
    bool CloseJob() override
    {
        // Has to go out before the descriptor is closed, because HpglCtlFake::Received() waits for
        // this command. Without an open port it is only noted, and the method still returns true.
        Send("CJ");
        if (m_Fd >= 0)
            ::close(m_Fd);
        m_Fd = -1;
        return true;
    }
    // Keeps the head position up to date as well as sending the move, so that code reading
    // m_nHeadX and m_nHeadY sees where the cutter was told to go.
    void MoveHeadTo(int64_t x, int64_t y) override
    {
        m_nHeadX = x;
        m_nHeadY = y;
        Send("MH" + std::to_string(x) + "," + std::to_string(y));
    }
    void JogUp(int64_t s) override { Jog("JU", 0, s); }
    void JogDown(int64_t s) override { Jog("JD", 0, -s); }
    void JogRight(int64_t s) override { Jog("JR", s, 0); }
    void JogLeft(int64_t s) override { Jog("JL", -s, 0); }
    void SendToolIndex(int64_t tool) override { Send("TI" + std::to_string(tool)); }
    void LowerToolHolder(int64_t depth) override { Send("LT" + std::to_string(depth)); }
    double GetUnitsPerInch() override { return m_UnitsPerInch; }

    // Returns a copy made under the lock, so the caller can walk through it without holding the
    // mutex.
    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Calls;
    }
    double m_UnitsPerInch = 1016.0;

private:
    // Moves the tracked head by the signed step but sends only its size, as the direction is
    // already in the command name. JogLeft(40) arrives as dx = -40, lowers m_nHeadX by 40 and
    // sends "JL40". One of dx and dy is always 0, and the other supplies the number.
    void Jog(const char* name, int64_t dx, int64_t dy)
    {
        m_nHeadX += dx;
        m_nHeadY += dy;
        Send(name + std::to_string(dx ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy)));
    }
    void Note(const std::string& call)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Calls.push_back(call);
    }
    bool Send(const std::string& command)
    {
        // Noted before the port is checked, so calls made without an open cutter stay in the list
        // too.
        Note(command);
        if (m_Fd < 0)
            return false;
        // The semicolon ends each command; Received() looks for "CJ;" with it. The result is true
        // only when all bytes were written in one go.
        const std::string bytes = command + ";";
        return ::write(m_Fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    }
    std::string m_Path;
    int m_Fd = -1;
    // Guards m_Calls, which Note() appends to and Calls() copies.
    std::mutex m_Mutex;
    std::vector<std::string> m_Calls;
};

// The fake cutter and what its decoder read from the bytes it received.
class HpglCtlFake {
public:
    HpglCtlFake()
        : m_Log(m_Dir.path + "/received.bin"),
          m_Fake({MivoraTestPath("tests/app/ui/fake_hpgl_control.py"), "serve", m_Log})
    {
    }
    const std::string& Path() const { return m_Fake.Path(); }
    // Waits until the close arrived (or two seconds), then decodes.
    std::vector<std::string> Received()
    {
        QElapsedTimer t;
        t.start();
        // Reads the whole log again every 20 ms until the close command is in it. If it does not
        // arrive within two seconds, whatever is there gets decoded, so a lost command shows as a
        // failed comparison and not as a hang.
        while (t.elapsed() < 2000) {
            std::ifstream f(m_Log, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            if (bytes.find("CJ;") != std::string::npos)
                break;
            ::usleep(20000);
        }
        std::vector<std::string> lines;
        std::string line;
        // The same script that serves as the fake also decodes the log, in a second process. The
        // expected strings in the tests are therefore its reading of the raw bytes, not the
        // driver's own list.
        const std::string out =
            mivora_test::RunCommand("/usr/bin/python3 '" + std::string(MivoraTestPath("tests/app/ui/fake_hpgl_control.py")) +
                                    "' decode '" + m_Log + "'");
        // Only text ended by a newline becomes an entry, so the newline after the last command
        // adds no empty line.
        for (char c : out) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        return lines;
    }

private:
    // The order of these members matters: the log path is built from the directory, and the fake
    // is started with the log path. Destruction runs the other way, so the fake goes before the
    // directory it writes into.
    mivora_test::TempDir m_Dir;
    std::string m_Log;
    mivora_test::PythonPtyFake m_Fake;
};

// Steps run inside the modal run, each once its condition holds; a script that
// stalls for eight seconds fails and ends the window.
struct HpglCtlStep {
    // May be empty, which means the step is ready as soon as the dialog has a widget.
    std::function<bool(QWidget*)> when;
    std::function<void(QWidget*)> then;
};

// Call this before the modal run. It only starts a timer and returns; the steps are carried out
// later, by the event loop that DoModal spins.
void HpglCtlRun(CQV_Dialog& dialog, std::vector<HpglCtlStep> steps)
{
    struct State {
        // Not owned. The dialog has to outlive the script, since every tick before the last step
        // is done reads it.
        CQV_Dialog* dialog;
        std::vector<HpglCtlStep> steps;
        size_t next = 0;
        // Started once, in HpglCtlRun, so the eight seconds cover the whole script and not each
        // step separately.
        QElapsedTimer clock;
    };
    // Shared because the timer goes on after HpglCtlRun has returned. The connection holds a
    // reference and lets go of the state when the timer is deleted.
    auto s = std::make_shared<State>();
    s->dialog = &dialog;
    s->steps = std::move(steps);
    s->clock.start();
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [s, timer] {
        // The tick after the last step takes the timer down. deleteLater is needed because this
        // code runs inside the timer's own signal.
        if (s->next >= s->steps.size()) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        // Null until the modal run has built the window; the ticks before that just come back
        // later.
        QWidget* w = s->dialog->GetDialogImpl() ? s->dialog->GetDialogImpl()->GetWidget() : nullptr;
        if (s->clock.elapsed() > 8000) {
            ADD_FAILURE() << "step " << s->next << " never became ready";
            // Marks the script as finished, so the next tick removes the timer instead of
            // reporting the failure again.
            s->next = s->steps.size();
            // A second window on top, such as the not-found window, runs its own modal loop. It
            // has to close first, or the dialog's run below it could not return.
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != w)
                modal->close();
            // -2 is a result that no test expects, so the check of the return code fails as well.
            s->dialog->EndDialog(-2);
            return;
        }
        HpglCtlStep& step = s->steps[s->next];
        if (!w || (step.when && !step.when(w)))
            return;
        // The index moves on before the act runs, so an act is carried out once even if it ends
        // the dialog.
        ++s->next;
        step.then(w);
    });
    timer->start();
}

QPushButton* HpglCtlButton(QWidget* w, const char* name)
{
    // Accepts a null widget and returns null when there is no such button, so callers that may
    // come too early have to check the result.
    return w ? w->findChild<QPushButton*>(name) : nullptr;
}

// Serves as the "cutter is ready" condition of most scripts: OK stays disabled when the cutter
// cannot be opened.
bool HpglCtlOkEnabled(QWidget* w)
{
    QPushButton* ok = HpglCtlButton(w, "bOk");
    return ok && ok->isEnabled();
}

void HpglCtlKey(QWidget* w, int key) { mivora_test::PressJogPadKey(w, key); }

int64_t HpglCtlRunModal(CQV_Dialog& dialog, const char* controller, int64_t number)
{
    return dialog.DoModal(QV_GetAppInstance(), controller, nullptr, number, nullptr);
}

size_t HpglCtlIndex(const std::vector<std::string>& v, const std::string& s)
{
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == s)
            return i;
    // A missing entry gives the size of the list, which is greater than any real index.
    return v.size();
}

// Puts a space after every entry, the last one included: "BJ" and "CJ" become "BJ CJ ". That is
// why the expected strings end in a space.
std::string HpglCtlJoin(const std::vector<std::string>& v)
{
    std::string out;
    for (const std::string& s : v)
        out += s + " ";
    return out;
}

void HpglCtlSaveShot(QWidget* w, const char* name)
{
    // Pictures are written only when this variable names a folder; an ordinary run leaves no files
    // behind.
    const char* folder = std::getenv("MIVORA_SCREENSHOT_DIR");
    if (!folder || !w)
        return;
    w->grab().save(QString::fromStdString(std::string(folder) + "/" + name));
}

// The base as a dialog of its own, for what the base alone does.
class HpglCtlBaseDialog : public CQV_MivoHpglControllerDialogBase {
public:
    using CQV_MivoHpglControllerDialogBase::CQV_MivoHpglControllerDialogBase;
    // Replaces the base's tick with a counter, so the timer can be watched without a device.
    void OnKeepAlive() override { ++m_nTicks; }
    void SetHints(const CQV_Path& folder) { m_pathHints = folder; }
    int m_nTicks = 0;
};

} // namespace

TEST(MivoHpglSetOrigin, OkBeginsOnceBeforeTheFirstMoveAndEndsKeepingThePosition)
{
    QV_TestQtApp();
    HpglCtlFake fake;
    ASSERT_FALSE(fake.Path().empty());
    HpglCtlCutter cutter;
    HpglCtlDevice device(&cutter, fake.Path());
    CQV_MivoHpglSetOriginDialog dialog(nullptr, &device);
    // The first step waits for OK to become enabled; the other two have no condition and follow on
    // later ticks.
    HpglCtlRun(dialog, {{HpglCtlOkEnabled, [](QWidget* w) { HpglCtlKey(w, Qt::Key_Right); }},
                        {nullptr, [](QWidget* w) { HpglCtlKey(w, Qt::Key_Up); }},
                        {nullptr, [](QWidget* w) { HpglCtlButton(w, "bOk")->click(); }}});
    EXPECT_EQ(HpglCtlRunModal(dialog, kQV_HpglSetOriginWindowController, 2206), int64_t(QV_FourCC("ok  ")));
    const std::vector<std::string> got = fake.Received();
    // The shortest valid run is a begin, one move, the end and the close. The check also protects
    // the size() - 2 index below.
    ASSERT_GE(got.size(), 4u) << HpglCtlJoin(got);
    EXPECT_EQ(got.front(), "BJ") << HpglCtlJoin(got);
    // Two arrow keys are pressed, but the job may begin only once.
    EXPECT_EQ(std::count(got.begin(), got.end(), "BJ"), 1);
    EXPECT_EQ(got[got.size() - 2], "EJ512") << HpglCtlJoin(got);
    EXPECT_EQ(got.back(), "CJ");
    EXPECT_LT(HpglCtlIndex(got, "BJ"), HpglCtlIndex(got, "JD2"));
    EXPECT_FALSE(dialog.IsJobStarted());
}

TEST(MivoHpglSetOrigin, CancelAndReturnEndAsTheirButtonsSay)
{
    QV_TestQtApp();
    // Each way of ending is paired with the code DoModal returns and the flag the cutter gets: a
    // confirmed origin ends with EJ512, a cancelled one with EJ1.
    const struct {
        const char* name;
        std::function<void(QWidget*)> end;
        int64_t code;
        const char* endJob;
    } cases[] = {
        {"Cancel returns to the old origin", [](QWidget* w) { HpglCtlButton(w, "bCancel")->click(); },
         int64_t(QV_FourCC("not!")), "EJ1"},
        {"Return in the pad confirms as OK does", [](QWidget* w) { HpglCtlKey(w, Qt::Key_Return); },
         int64_t(QV_FourCC("ok  ")), "EJ512"},
        // The plain close of a window ends its run with 0: here it must let the cutter go.
        {"the close box ends as Cancel does", [](QWidget* w) { w->close(); }, int64_t(QV_FourCC("not!")), "EJ1"},
    };
    for (const auto& c : cases) {
        // Every case has its own pseudo-terminal and log, so the commands of one run cannot turn
        // up in the next.
        HpglCtlFake fake;
        HpglCtlCutter cutter;
        HpglCtlDevice device(&cutter, fake.Path());
        CQV_MivoHpglSetOriginDialog dialog(nullptr, &device);
        // One jog comes first, so the cutter has work behind it when the window is ended.
        HpglCtlRun(dialog, {{HpglCtlOkEnabled, [](QWidget* w) { HpglCtlKey(w, Qt::Key_Left); }}, {nullptr, c.end}});
        EXPECT_EQ(HpglCtlRunModal(dialog, kQV_HpglSetOriginWindowController, 2206), c.code) << c.name;
        const std::vector<std::string> got = fake.Received();
        ASSERT_GE(got.size(), 3u) << c.name;
        EXPECT_EQ(got[got.size() - 2], c.endJob) << c.name << ": " << HpglCtlJoin(got);
        EXPECT_EQ(got.back(), "CJ") << c.name;
    }
}

TEST(MivoHpglSetOrigin, LaserPointedOriginMovesTheBladeByTheOffsetFirst)
{
    QV_TestQtApp();
    HpglCtlFake fake;
    HpglCtlCutter cutter;
    cutter.m_Settings.m_bLaserPointedOrigin = true;
    cutter.m_Settings.m_nLaserOffsetX = 300;
    cutter.m_Settings.m_nLaserOffsetY = 200;
    HpglCtlDevice device(&cutter, fake.Path());
    // The driver's head position is set before the dialog is made, so the offset has a known
    // starting point.
    device.m_nHeadX = 5000;
    device.m_nHeadY = 4000;
    CQV_MivoHpglSetOriginDialog dialog(nullptr, &device);
    HpglCtlRun(dialog, {{HpglCtlOkEnabled, [](QWidget* w) { HpglCtlButton(w, "bOk")->click(); }}});
    EXPECT_EQ(HpglCtlRunModal(dialog, kQV_HpglSetOriginWindowController, 2206), int64_t(QV_FourCC("ok  ")));
    const std::vector<std::string> got = fake.Received();
    // No arrow key is pressed, so the one move comes from the offset: X is reduced, 5000 - 300 =
    // 4700, and Y is increased, 4000 + 200 = 4200. Comparing the whole sequence also rules out any
    // further move.
    EXPECT_EQ(HpglCtlJoin(got), "BJ MH4700,4200 EJ512 CJ ");
}

TEST(MivoHpglSetOrigin, UnreachableCutterShowsTheNotFoundWindowAndLeavesOkDisabled)
{
    QV_TestQtApp();
    // The set-origin and the replace-tool windows both open the cutter first.
    const struct {
        const char* name;
        // Lets one loop build either dialog. The unique_ptr in the loop takes over the object
        // returned here.
        std::function<CQV_MivoHpglControllerDialogBase*(CQV_MivoDeviceHpgl*)> make;
        const char* controller;
        int64_t number;
    } cases[] = {
        {"set origin", [](CQV_MivoDeviceHpgl* d) { return new CQV_MivoHpglSetOriginDialog(nullptr, d); },
         kQV_HpglSetOriginWindowController, 2206},
        {"replace tool", [](CQV_MivoDeviceHpgl* d) { return new CQV_MivoHpglReplaceToolDialog(nullptr, d); },
         kQV_HpglReplaceToolWindowController, 2217},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mivora_test::TempDir dir;
        HpglCtlCutter cutter;
        // The folder is new and empty, so opening this path fails and OpenForControl returns
        // false.
        HpglCtlDevice device(&cutter, dir.path + "/no-such-port");
        std::unique_ptr<CQV_MivoHpglControllerDialogBase> dialog(c.make(&device));
        // Both start as true, so the checks for false below also fail if the step that sets them
        // did not run.
        bool okEnabledAfter = true, padEnabledAfter = true;
        // Ignores the widget it is given, which is the dialog below, and looks at the topmost
        // modal window instead.
        auto notFoundShown = [](QWidget*) {
            QWidget* modal = QApplication::activeModalWidget();
            return modal && modal->objectName() == "CQVNS_MivoCutterNotFoundWindowController";
        };
        HpglCtlRun(*dialog, {{notFoundShown,
                              [&](QWidget*) {
                                  QWidget* modal = QApplication::activeModalWidget();
                                  HpglCtlSaveShot(modal, "hpgl_set_origin_not_found.png");
                                  modal->findChild<QPushButton*>("bOk")->click();
                              }},
                             {[&](QWidget* w) { return QApplication::activeModalWidget() == w; },
                              [&](QWidget* w) {
                                  okEnabledAfter = HpglCtlOkEnabled(w);
                                  padEnabledAfter = dialog->GetBladeMover()->IsPadEnabled();
                                  // OK does nothing now; only Cancel is left.
                                  HpglCtlButton(w, "bOk")->click();
                                  HpglCtlButton(w, "bCancel")->click();
                              }}});
        EXPECT_EQ(HpglCtlRunModal(*dialog, c.controller, c.number), int64_t(QV_FourCC("not!")));
        EXPECT_FALSE(okEnabledAfter);
        EXPECT_FALSE(padEnabledAfter);
        // Never opened: no job to end, but the close all the same.
        EXPECT_EQ(HpglCtlJoin(device.Calls()), "open CJ ");
    }
}

TEST(MivoHpglControllerBase, KeepAliveStartsOneTimerThatTicksInsideTheModalRun)
{
    QV_TestQtApp();
    HpglCtlBaseDialog dialog(nullptr, nullptr);
    // -1 cannot be a real count, so a script that did not get this far fails the checks.
    int timers = -1, timersAfterStop = -1;
    HpglCtlRun(dialog, {{nullptr,
                         [&](QWidget*) {
                             // Three starts in a row must leave a single timer; one timer per call
                             // would multiply the ticks.
                             dialog.StartKeepAliveTimer();
                             dialog.StartKeepAliveTimer();
                             dialog.StartKeepAliveTimer();
                             timers = QV_HpglKeepAliveTimerCount(&dialog);
                         }},
                        {[&](QWidget*) { return dialog.m_nTicks >= 2; },
                         [&](QWidget*) {
                             dialog.StopKeepAliveTimer();
                             // A start after a stop has no effect, so the count read next is 0.
                             dialog.StartKeepAliveTimer();
                             timersAfterStop = QV_HpglKeepAliveTimerCount(&dialog);
                             dialog.EndDialog(QV_FourCC("not!"));
                         }}});
    HpglCtlRunModal(dialog, kQV_HpglSetOriginWindowController, 2206);
    EXPECT_EQ(timers, 1);
    EXPECT_GE(dialog.m_nTicks, 2);
    // The flag is never cleared: once stopped it stays stopped.
    EXPECT_EQ(timersAfterStop, 0);
}

TEST(MivoHpglControllerBase, HintPageNamesResolveByLanguage)
{
    QV_TestQtApp();
    mivora_test::TempDir dir;
    // The temporary stream is closed at the end of the statement, so the page is on disk before
    // the dialog looks for it.
    std::ofstream(dir.path + "/intro.html") << "<p>intro</p>";
    std::ofstream(dir.path + "/intro_DE.html") << "<p>Einleitung</p>";
    // Only the German page exists beside the plain one. "DE" finds intro_DE.html, while "FR",
    // which has no page of its own, falls back to intro.html, as do "EN", "en" and the empty code.
    const struct {
        const char* language;
        const char* file;
    } cases[] = {{"EN", "intro.html"}, {"", "intro.html"}, {"DE", "intro_DE.html"}, {"FR", "intro.html"},
                 {"en", "intro.html"}};
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    // The settings are shared by the whole process. The code is copied before the loop overwrites
    // it and put back at the end, and the loop uses EXPECT only, so that last line is always
    // reached.
    const std::string kept = settings.m_strLangCode.GetString();
    for (const auto& c : cases) {
        settings.m_strLangCode.SetString(c.language);
        // Needs no modal run: the page is resolved by the dialog object before any window exists.
        HpglCtlBaseDialog dialog(nullptr, nullptr);
        dialog.SetHints(CQV_Path(dir.path.c_str()));
        dialog.ShowHintPage("intro");
        EXPECT_EQ(std::filesystem::path(dialog.GetShownHint().GetPathString()).filename().string(), c.file)
            << "language '" << c.language << "'";
    }
    settings.m_strLangCode.SetString(kept.c_str());
}

TEST(MivoHpglControllerBase, PositionTextInInchesOfTheDriversUnits)
{
    QV_TestQtApp();
    // The head position is divided by the driver's own units per inch. 1016 and 2032 give 1.00 and
    // 2.00 at 1016 units; at 1000 units they give 1.016 and 2.032, shown as 1.02 and 2.03.
    const struct {
        double unitsPerInch;
        const char* text;
    } cases[] = {{1016.0, "(1.00, 2.00)"}, {1000.0, "(1.02, 2.03)"}};
    for (const auto& c : cases) {
        HpglCtlCutter cutter;
        HpglCtlDevice device(&cutter, "");
        device.m_UnitsPerInch = c.unitsPerInch;
        HpglCtlBaseDialog dialog(nullptr, &device);
        std::string shown;
        HpglCtlRun(dialog, {{nullptr, [&](QWidget* w) {
                                 int64_t x = 1016, y = 2032;
                                 dialog.OnHeadPosition(&x, &y);
                                 shown = w->findChild<QLabel*>("sPos")->text().toStdString();
                                 dialog.EndDialog(QV_FourCC("ok  "));
                             }}});
        HpglCtlRunModal(dialog, kQV_HpglSetOriginWindowController, 2206);
        EXPECT_EQ(shown, c.text) << c.unitsPerInch;
    }
}

TEST(MivoHpglReplaceTool, TwoStepsMoveToTheChangePositionThenLowerTheHolder)
{
    QV_TestQtApp();
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    HpglCtlFake fake;
    HpglCtlCutter cutter;
    // Both values come back in the expected commands: tool 1 as "TI1" and the height 300 as
    // "LT300".
    cutter.m_Settings.m_nCurrentTool = 1;
    cutter.m_Settings.m_nToolSurfaceHeight = 300;
    HpglCtlDevice device(&cutter, fake.Path());
    CQV_MivoHpglReplaceToolDialog dialog(nullptr, &device);
    struct Seen {
        int64_t step = -1;
        std::string title, page;
    } seen[2];
    // Builds the step for one page of the window. i and shot are captured by value because they
    // are parameters of this lambda and are gone by the time the step runs; the dialog and seen
    // outlive the run and can be captured by reference.
    auto look = [&](int i, const char* shot) {
        return [&, i, shot](QWidget* w) {
            // Recorded before the click, since the click changes the step, the button's text and
            // the hint page.
            seen[i] = {dialog.GetStep(), HpglCtlButton(w, "bOk")->text().toStdString(),
                       std::filesystem::path(dialog.GetShownHint().GetPathString()).filename().string()};
            HpglCtlSaveShot(w, shot);
            HpglCtlButton(w, "bOk")->click();
        };
    };
    // The same button is pressed twice: as "Next" on step 0 and as "OK" on step 1, which ends the
    // window.
    HpglCtlRun(dialog, {{HpglCtlOkEnabled, look(0, "hpgl_replace_tool_step0.png")},
                        {nullptr, look(1, "hpgl_replace_tool_step1.png")}});
    EXPECT_EQ(HpglCtlRunModal(dialog, kQV_HpglReplaceToolWindowController, 2217), int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(seen[0].step, 0);
    EXPECT_EQ(seen[0].title, "Next");
    EXPECT_EQ(seen[0].page, "intro_right.html");
    EXPECT_EQ(seen[1].step, 1);
    EXPECT_EQ(seen[1].title, "OK");
    EXPECT_EQ(seen[1].page, "add_tool.html");
    // The tool is selected before the head moves to the change position, and the holder is lowered
    // only after that move. The job ends with EJ1, unlike a confirmed origin, which ends with
    // EJ512.
    EXPECT_EQ(HpglCtlJoin(fake.Received()), "BJ TI1 MH2000,0 LT300 EJ1 CJ ");
}

TEST(MivoHpglSetOrigin, WindowPicture)
{
    QV_TestQtApp();
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    HpglCtlFake fake;
    HpglCtlCutter cutter;
    cutter.m_Settings.m_dOriginPositionX = 1.5;
    cutter.m_Settings.m_dOriginPositionY = 0.25;
    cutter.m_Settings.m_bCanResetOrigin = true;
    HpglCtlDevice device(&cutter, fake.Path());
    CQV_MivoHpglSetOriginDialog dialog(nullptr, &device);
    std::string x, y;
    bool resetShown = false;
    HpglCtlRun(dialog, {{HpglCtlOkEnabled, [&](QWidget* w) {
                             x = w->findChild<QLabel*>("sMvx")->text().toStdString();
                             y = w->findChild<QLabel*>("sMvy")->text().toStdString();
                             // isVisible is true only while the window itself is shown, so this
                             // has to be read inside the run and kept for the check after it.
                             resetShown = HpglCtlButton(w, "bRes")->isVisible();
                             HpglCtlSaveShot(w, "hpgl_set_origin.png");
                             HpglCtlButton(w, "bCancel")->click();
                         }}});
    HpglCtlRunModal(dialog, kQV_HpglSetOriginWindowController, 2206);
    EXPECT_EQ(x, "1.500");
    EXPECT_EQ(y, "0.250");
    EXPECT_TRUE(resetShown);
}

namespace {

class HpglCtlWorkspace : public mivora_test::TestWorkspace {
public:
    // Stands in for showing the window: it records which dialog it was given and which controller
    // that dialog belongs to, so nothing modal runs. " (none)" marks a call that came without an
    // HPGL dialog; dynamic_cast on a null pointer gives null, so that case ends up here too.
    bool Keep(const char* what, CQV_MivoCutterWindow* pDialog)
    {
        auto* hpgl = dynamic_cast<CQV_MivoHpglControllerDialogBase*>(pDialog);
        m_Runs.push_back(std::string(what) + (hpgl ? "" : " (none)"));
        if (auto* origin = dynamic_cast<CQV_MivoHpglSetOriginDialog*>(pDialog))
            m_pCutUIs.push_back(origin->m_pCutUI);
        if (auto* tool = dynamic_cast<CQV_MivoHpglReplaceToolDialog*>(pDialog))
            m_pCutUIs.push_back(tool->m_pCutUI);
        // The workspace is the one to dispose of the dialog. m_pCutUI had to be read above, while
        // the object still existed; the return below only compares the pointer.
        QV_DeleteDialog(pDialog);
        return pDialog != nullptr;
    }
    bool ShowHpglSetOriginWindow(CQV_MivoCutterWindow* p) override { return Keep("set origin", p); }
    bool ShowHpglReplaceToolWindow(CQV_MivoCutterWindow* p) override { return Keep("replace tool", p); }
    std::vector<std::string> m_Runs;
    std::vector<CQV_MivoCutUI*> m_pCutUIs;
};

// Derives from the general device class and not from the HPGL one, so it passes for a driver of
// another family.
class HpglCtlOtherDevice : public CQV_MivoDevice {};

} // namespace

TEST(MivoHpglControllerCommands, SetOriginAndReplaceToolOpenTheirWindowsForHpglDriversOnly)
{
    QV_TestQtApp();
    HpglCtlWorkspace workspace;
    CQV_MivoCutUI controller(&workspace);
    HpglCtlCutter cutter;
    HpglCtlDevice hpgl(&cutter, "");
    HpglCtlOtherDevice other;
    EXPECT_TRUE(controller.ShowSetOrigin(&workspace, nullptr, &controller.m_JobList, &hpgl));
    EXPECT_TRUE(controller.ShowReplaceTool(&workspace, nullptr, &controller.m_JobList, &hpgl));
    // Another family's driver has no such window: the step reports that in words.
    EXPECT_FALSE(controller.ShowSetOrigin(&workspace, nullptr, &controller.m_JobList, &other));
    // A missing driver is turned down in the same way as one of the wrong family.
    EXPECT_FALSE(controller.ShowReplaceTool(&workspace, nullptr, &controller.m_JobList, nullptr));
    // Two entries for four calls: the two refused ones did not reach the workspace at all, or they
    // would have left a "(none)" entry.
    EXPECT_EQ(workspace.m_Runs, (std::vector<std::string>{"set origin", "replace tool"}));
    // Both dialogs must have been given the controller that opened them.
    EXPECT_EQ(workspace.m_pCutUIs, (std::vector<CQV_MivoCutUI*>{&controller, &controller}));
}
