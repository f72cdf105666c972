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
#include "tests/support/FakeKartoCutter.h"
#include "tests/support/Watchdog.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"

namespace {

constexpr int kModelsCovered = 100;

// What one send came to: the bytes on the line and every word the user was shown.
struct SendOutcome {
    size_t bytes = 0;
    std::vector<std::string> told;
};

class EveryModelTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Line.IsReady());
        m_Scene.Start(m_Workspace, "tests/app/ui/data/hpgl_brand_page.svg");
        Mivo_AddDefaultCutters(&m_Catalogue);
        ASSERT_LE(CountModels(), kModelsCovered) << "widen the range of models below";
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
    SendOutcome Send(const std::string& path)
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
        out.bytes = m_Line.ReceivedWhenQuiet().size();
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
    // Makes the model at a place of the catalogue's list the current cutter; false
    // past the last model.
    bool ChooseModel(int place, int64_t* model, std::string* brand)
    {
        if (!ModelAt(place, model))
            return false;
        m_Scene.list->Add(m_pCutter);
        m_Scene.list->SetCurrent(m_pCutter);
        m_pCutter->SetModelIndex(*model);
        *brand = m_pCutter->m_Brand.GetString() ? m_pCutter->m_Brand.GetString() : "?";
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
    std::string brand;
    if (!ChooseModel(GetParam(), &model, &brand))
        GTEST_SKIP() << "the catalogue has " << CountModels() << " models";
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

class EveryModelStallTest : public EveryModelTest {};

TEST_P(EveryModelStallTest, CancelOnAStalledCutterEndsSoonAndIsToldAsACancel)
{
    int64_t model = 0;
    std::string brand;
    if (!ChooseModel(GetParam(), &model, &brand))
        GTEST_SKIP() << "the catalogue has " << CountModels() << " models";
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

}  // namespace
