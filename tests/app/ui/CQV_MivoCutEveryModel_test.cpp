// Every model the cutter manager offers, sent the whole way: the workspace's Cut
// command, the cut window's Cut button and the worker, to a fake cutter on a
// pseudo-terminal that answers the HPGL family's queries, and again to a port that
// does not exist. No model may end a send in silence: it puts bytes on the line, or
// the user is told in words what became of the cut; an unplugged cutter is always
// told. One row a model is printed: brand, model, bytes sent, what was said.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

#include "app/cutting/models/CQV_MivoCutterCatalogue.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "tests/app/ui/CutScene_p.h"
#include "tests/app/ui/CutThroughWindow_p.h"
#include "tests/app/ui/LongZigzag_p.h"
#include "tests/app/ui/PenPageEndToEnd_p.h"
#include "tests/app/ui/StalledCancel_p.h"
#include "tests/app/ui/TestWorkspace.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/FakeGpglCutter.h"
#include "tests/support/FakeKartoCutter.h"
#include "tests/support/PythonPtyFake.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/Watchdog.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"

namespace {

constexpr int kModelsCovered = 100;

// What one send came to: the bytes on the line and every word the user was shown.
struct SendOutcome {
    size_t bytes = 0;
    std::string received;
    std::vector<std::string> told;
};

class EveryModelTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Line.IsReady());
        m_Scene.Start(m_Workspace, "tests/app/ui/data/hpgl_brand_page.svg");
        Mivo_AddDefaultCutters(&m_Catalogue);
    }
    void TearDown() override
    {
        if (m_pCutter)
            m_Scene.list->Remove(m_pCutter, false);
        m_Catalogue.Clear(true);
        m_Scene.Stop();
    }

    // Cuts through the window to `path`. Windows other than the cut window and the
    // progress window that show on the way (the cutter-not-found window and the like)
    // are read and closed with their OK.
    // `received` reads what a fake of the model's own kind took, when it is not the
    // common line's.
    SendOutcome Send(const std::string& path, const std::function<std::string()>& received = {})
    {
        mivora_test::UsePenOnSerialLine(*m_pCutter, path);
        m_Line.ReceivedWhenQuiet();
        m_Line.ClearReceived();
        SendOutcome out;
        mivora_test::ScriptedMessageBoxes boxes;
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w == mivora_test::VisibleCutWindow())
                return;
            auto* ok = w->findChild<QPushButton*>("bOk");
            auto* label = w->findChild<QLabel*>("sMsg");
            if (!ok || !ok->isVisible()) {
                // A cut window whose Cut button does not show: said so in the row and
                // closed, for the table to tell.
                auto* cancel = w->findChild<QPushButton*>("bCancel");
                if (w->findChild<QWidget*>("tbCt") && cancel) {
                    out.told.push_back("(a cut window without a Cut button)");
                    QTimer::singleShot(0, cancel, [cancel] { cancel->click(); });
                }
                return;
            }
            out.told.push_back(label ? label->text().toStdString() : std::string("(a window without words)"));
            QTimer::singleShot(0, ok, [ok] { ok->click(); });
        });
        // A Cut that leaves the window up with nothing on its way is told in the row,
        // and the window closed.
        std::chrono::steady_clock::time_point clicked{};
        QTimer stuck;
        stuck.setInterval(100);
        QObject::connect(&stuck, &QTimer::timeout, [&] {
            QWidget* w = mivora_test::VisibleCutWindow();
            auto* cancel = w ? w->findChild<QPushButton*>("bCancel") : nullptr;
            if (!cancel || QApplication::activeModalWidget() != w ||
                std::chrono::steady_clock::now() - clicked < std::chrono::seconds(3))
                return;
            out.told.push_back("(Cut left the window up)");
            clicked = std::chrono::steady_clock::now();
            cancel->click();
        });
        answer.start();
        const bool shown = mivora_test::CutThroughTheWindow(m_Workspace, [&](QWidget* w) {
            auto* cut = w->findChild<QPushButton*>("bCut");
            if (cut && !cut->isEnabled())
                out.told.push_back("(the Cut button is greyed)");
            clicked = std::chrono::steady_clock::now();
            stuck.start();
            if (cut)
                cut->click();
        });
        stuck.stop();
        answer.stop();
        if (!shown)
            out.told.push_back("(no cut window)");
        for (const auto& b : boxes.GetShown())
            out.told.push_back(b.text);
        out.received = received ? received() : m_Line.ReceivedWhenQuiet();
        out.bytes = out.received.size();
        return out;
    }

    // The texts the program showed, not the test's own notes.
    static size_t Words(const std::vector<std::string>& texts)
    {
        return static_cast<size_t>(std::count_if(texts.begin(), texts.end(), [](const std::string& t) {
            return !t.empty() && t[0] != '(';
        }));
    }
    static std::string Joined(const std::vector<std::string>& texts)
    {
        std::string out;
        for (const std::string& t : texts)
            out += (out.empty() ? "" : " | ") + t;
        return out.empty() ? "-" : out;
    }

    // The brand and model of a place in the catalogue's list of all models.
    bool ModelAt(int place, int64_t* model)
    {
        for (int64_t b = 0; b < m_Catalogue.GetCount(); ++b) {
            CQV_MivoCutter* cutter = m_Catalogue.GetAt(b);
            const int64_t count = std::max<int64_t>(1, cutter->GetModelCount());
            if (place < count) {
                m_pCutter = cutter;
                *model = place;
                return true;
            }
            place -= static_cast<int>(count);
        }
        return false;
    }
    // The model of the test's place made current, as the cut window picks the list's
    // entry; false past the catalogue's last model.
    bool UseModelOfParam(int64_t* model)
    {
        EXPECT_LE(CountModels(), kModelsCovered) << "widen the range of models below";
        if (!ModelAt(GetParam(), model))
            return false;
        m_Scene.list->Add(m_pCutter);
        m_Scene.list->SetCurrent(m_pCutter);
        m_pCutter->SelectModelAt(*model);
        return true;
    }
    int CountModels() const
    {
        int total = 0;
        for (int64_t b = 0; b < m_Catalogue.GetCount(); ++b)
            total += static_cast<int>(std::max<int64_t>(1, m_Catalogue.GetAt(b)->GetModelCount()));
        return total;
    }

    mivora_test::CutScene m_Scene;
    mivora_test::TestWorkspace m_Workspace;
    FakeKartoCutter m_Line;
    CQV_MivoCutterList m_Catalogue{QV_CUTTER_LIST_CATALOGUE};
    CQV_MivoCutter* m_pCutter = nullptr;  // owned by the catalogue
};

TEST_P(EveryModelTest, EachModelSendsOrSaysWhyAndAnUnpluggedOneIsTold)
{
    int64_t model = 0;
    if (!UseModelOfParam(&model))
        GTEST_SKIP() << "the catalogue has " << CountModels() << " models";
    const std::string brand = m_pCutter->m_Brand.GetString() ? m_pCutter->m_Brand.GetString() : "?";
    SCOPED_TRACE(brand + " model " + std::to_string(model));
    const mivora_test::Watchdog watchdog("the model's sends", std::chrono::seconds(60));
    const SendOutcome sent = Send(m_Line.Path());
    const SendOutcome unplugged = Send("/nonexistent/mivora-unplugged-tty");
    std::printf("| %-22s | %2lld | %7zu | %-60.60s | %-60.60s |\n", brand.c_str(), static_cast<long long>(model),
                sent.bytes, Joined(sent.told).c_str(), Joined(unplugged.told).c_str());
    std::fflush(stdout);
    // Sent, or told in words why not (the bracketed notes are the test's own).
    EXPECT_TRUE(sent.bytes > 0 || Words(sent.told) > 0) << "a send that ended in silence";
    for (const std::string& t : sent.told)
        EXPECT_FALSE(t.empty()) << "a window without words";
    EXPECT_EQ(unplugged.bytes, 0u);
    EXPECT_GT(Words(unplugged.told), 0u) << "an unplugged cutter was not told";
}

// One test a model, so that a brand of many models does not make one long entry.
INSTANTIATE_TEST_SUITE_P(Models, EveryModelTest, ::testing::Range(0, kModelsCovered));

// The same models on a cutter that stops reading mid-job, with Cancel pressed once the
// line is still: where the job reached the stall, the cancel ends within a second and
// a bounded park and is told as a cancel. One row a model.
class EveryModelStallTest : public EveryModelTest {};


TEST_P(EveryModelStallTest, CancelOnAStalledCutterEndsSoonAndIsToldAsACancel)
{
    int64_t model = 0;
    if (!UseModelOfParam(&model))
        GTEST_SKIP() << "the catalogue has " << CountModels() << " models";
    const std::string brand = m_pCutter->m_Brand.GetString() ? m_pCutter->m_Brand.GetString() : "?";
    SCOPED_TRACE(brand + " model " + std::to_string(model));
    const mivora_test::Watchdog watchdog("the model's stalled sends", std::chrono::seconds(100));
    // A model that sends nothing of the page (its tool, a cutter that must answer
    // first) has told why in the table above; it never reaches a stall.
    if (Send(m_Line.Path()).bytes < 1024) {
        std::printf("| %-22s | %2lld | sends nothing of the page to this line |\n", brand.c_str(),
                    static_cast<long long>(model));
        std::fflush(stdout);
        return;
    }
    m_Scene.page->AddObject(NewLongZigzag(), 0, nullptr);
    constexpr long kStallAfter = 20 * 1024;

    mivora_test::UsePenOnSerialLine(*m_pCutter, m_Line.Path());
    m_Line.ClearReceived();
    mivora_test::StalledCancel cancel;
    std::vector<std::string> cancelTold;
    {
        mivora_test::ScriptedMessageBoxes boxes;
        cancel = mivora_test::CutAndCancelOnceStalled(m_Workspace, m_Line, kStallAfter);
        for (const auto& b : boxes.GetShown())
            cancelTold.push_back(b.text);
        if (cancel.clicked)
            mivora_test::ExpectToldCancelledInTime(cancel, boxes);
    }

    char seconds[32];
    std::snprintf(seconds, sizeof seconds, cancel.clicked ? "%.1f s" : "not stalled", cancel.seconds);
    std::printf("| %-22s | %2lld | cancel %-11s | %-60.60s |\n", brand.c_str(), static_cast<long long>(model), seconds,
                Joined(cancelTold).c_str());
    std::fflush(stdout);
}

INSTANTIATE_TEST_SUITE_P(Models, EveryModelStallTest, ::testing::Range(0, kModelsCovered));

// The decoder of a brand's dialect, by the brand's key.
const char* DialectOf(const std::string& key)
{
    static const struct {
        const char* key;
        const char* dialect;
    } kDialects[] = {
        {"silhouette", "gpgl"},       {"graphtec", "gpgl"},     {"xyron", "gpgl"},
        {"foison", "sensor"},         {"knk", "sensor"},        {"dvproto", "sensor"},
        {"mydigidi", "sensor"},       {"janome", "sensor"},     {"karto2", "karto2"},
        {"dovrelkarto", "karto"},     {"knk_force", "knkforce"}, {"pazzlesvue", "pazzlesvue"},
        {"pazzles", "pazzles"},       {"pazzlesmighty", "hpgl"}, {"hesket", "wendo"},
    };
    const char* best = "hpgl";
    size_t bestLength = 0;
    // The longest key that begins the brand's: "knk_force" before "knk".
    for (const auto& d : kDialects)
        if (key.rfind(d.key, 0) == 0 && std::strlen(d.key) > bestLength) {
            best = d.dialect;
            bestLength = std::strlen(d.key);
        }
    return best;
}

// The laying of the brands whose dialect lays its axes otherwise than plain HP-GL's at
// their origin corner, by the brand's key; every other brand takes the plain one.
// - The first Karto writes the page's x and y as they are, from the top left: "an
//   unrotated cut is not mirrored"; its mark reading and calibration windows work in
//   the same frame.
// - The Janome writes the KOALA's words with x negated, from its turned cut, (-y, x);
//   its mark positions are not negated.
// - The KNK Force mirrors both axes from the far corner without exchanging them, and
//   its camera's mark search uses the same frame (the far corner less the mark).
const char* PartLayingOf(const std::string& key)
{
    static const struct {
        const char* key;
        const char* laying;
    } kLayings[] = {{"dovrelkarto", "xy"}, {"janome", "-yx"}, {"knk_force", "-x-y"}};
    for (const auto& l : kLayings)
        if (key == l.key)
            return l.laying;
    return nullptr;
}

// The page's "F" cut by every model, and the bytes on the line decoded and drawn in
// every laying: the drawing is the page, and in the laying its Part gives: plain
// HP-GL's axes at the model's origin corner (X and Y into the mat from that corner, a
// quarter turn apart counter-clockwise seen from above), or the brand's own above.
// One row a model, telling which models draw a mirror image when read as plain HP-GL.
class EveryModelOrientationTest : public EveryModelStallTest {};

TEST_P(EveryModelOrientationTest, EachModelDrawsThePageTheRightWayRound)
{
    int64_t model = 0;
    if (!UseModelOfParam(&model))
        GTEST_SKIP() << "the catalogue has " << CountModels() << " models";
    const std::string brand = m_pCutter->m_Brand.GetString() ? m_pCutter->m_Brand.GetString() : "?";
    const std::string key = m_pCutter->m_Key.GetString() ? m_pCutter->m_Key.GetString() : "";
    SCOPED_TRACE(brand + " model " + std::to_string(model));
    const mivora_test::Watchdog watchdog("the model's send", std::chrono::seconds(100));
    // The GPGL family and the Wendo answer on lines of their own kind.
    const std::string dialect = DialectOf(key);
    mivora_test::TempDir fakeDir;
    std::unique_ptr<FakeGpglCutter> gpgl;
    std::unique_ptr<mivora_test::PythonPtyFake> wendo;
    SendOutcome sent;
    if (dialect == "gpgl") {
        gpgl = std::make_unique<FakeGpglCutter>();
        ASSERT_TRUE(gpgl->IsReady());
        sent = Send(gpgl->Path(), [&] { return gpgl->ReceivedWhenQuiet(); });
    } else if (dialect == "wendo") {
        const std::string file = fakeDir.File("received.bin");
        wendo = std::make_unique<mivora_test::PythonPtyFake>(std::vector<std::string>{
            MivoraTestPath("tests/app/cutting/fake_wendo.py"), "serve", file, "ok", "0"});
        ASSERT_TRUE(wendo->IsReady());
        sent = Send(wendo->Path(), [file] {
            // The file once it stops growing.
            std::error_code ec;
            uintmax_t last = std::filesystem::file_size(file, ec);
            for (int i = 0; i < 50; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                const uintmax_t now = std::filesystem::file_size(file, ec);
                if (now == last)
                    break;
                last = now;
            }
            std::ifstream in(file, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        });
    } else {
        sent = Send(m_Line.Path());
    }
    if (sent.bytes == 0) {
        // A model whose record offers no pen cuts the page's lines with its blade.
        mivora_test::UseStandardBlade(*m_pCutter->GetSettings());
        for (CQV_MivoObject* o : m_Scene.page->m_pRoot->m_Children)
            o->SetCutDrawType(0);
        const std::string told = Joined(sent.told);
        sent = Send(m_Line.Path());
        sent.told.insert(sent.told.begin(), "with a pen: " + told);
    }
    const int corner = m_pCutter->GetOriginCorner();
    std::string verdict, best = "-", expect = "-";
    if (sent.bytes == 0) {
        verdict = "nothing sent: " + Joined(sent.told);
        std::printf("  (%s)\n", Joined(sent.told).c_str());
    } else {
        mivora_test::TempDir dir;
        const std::string stream = dir.Write("stream.bin", sent.received);
        const CQV_MivoCutterSettings& s = *m_pCutter->GetSettings();
        const std::string command = std::string("/usr/bin/python3 '") + MivoraTestPath("tests/app/ui/orientation_check.py") + "' " +
                                    dialect + " '" + stream + "' '" +
                                    MivoraTestPath("tests/app/ui/data/hpgl_brand_page.svg") + "' '" + dir.path +
                                    "' --corner " + std::to_string(corner) + " --units " +
                                    std::to_string(s.m_nUnitsPerInchX);
        std::string report;
        const int status = mivora_test::RunAndRead(command, report);
        std::istringstream words(report);
        std::string word;
        double a = 0, b = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        while (words >> word) {
            if (word == "best")
                words >> best;
            else if (word == "expect")
                words >> expect;
            else if (word == "covered")
                words >> a >> b;
            else if (word == "extent")
                words >> x0 >> y0 >> x1 >> y1;
        }
        const char* own = PartLayingOf(key);
        const std::string plain = expect;
        if (own)
            expect = own;
        if (status != 0)
            verdict = "not read: " + report.substr(0, report.find('\n'));
        // hp2xx draws lines near the page's foot a pixel or two off rsvg-convert's (the
        // Wendo's steps), hence the looser bound on the page's ink.
        else if (a < 0.97 || b < 0.95)
            verdict = "draws no laying of the page";
        else if (best == plain)
            verdict = "right";
        else if (best == expect)
            verdict = "as its Part lays it; plain HP-GL: mirrored";
        else if (best == "xy" || best == "-x-y" || best == "y-x" || best == "-yx")
            verdict = "mirrored";
        else
            verdict = "turned";
        EXPECT_EQ(status, 0) << report;
        EXPECT_GE(a, 0.97) << report;
        EXPECT_GE(b, 0.95) << report;
        EXPECT_EQ(best, expect) << report;
        // The page's outlines span 4.5 inches both ways: at the model's scale, within
        // two of its units (the Wendo's steps are 1/803.656 inch).
        const double unit = dialect == "wendo" ? 1.0 / 803.656 : 1.0 / double(s.m_nUnitsPerInchX);
        EXPECT_NEAR(x1 - x0, 4.5, 2 * unit) << report;
        EXPECT_NEAR(y1 - y0, 4.5, 2 * unit) << report;
    }
    std::printf("| %-22s | %2lld | corner %d | %-4s | %-4s | %-44.44s |\n", brand.c_str(), static_cast<long long>(model),
                corner, expect.c_str(), best.c_str(), verdict.c_str());
    std::fflush(stdout);
}

INSTANTIATE_TEST_SUITE_P(Models, EveryModelOrientationTest, ::testing::Range(0, kModelsCovered));

}  // namespace
