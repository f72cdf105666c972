// The nesting dialog: its window and preview, the run behind the progress window and its Cancel,
// the corrected values, and the placement it applies, judged by Shapely (check_nest_dialog.py) on
// the page's outlines before and after.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <cairo.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/ui/effects/CQV_MivoFxDialog_Nest.h"
#include "tests/app/operations/OpsTestUtil.h"
#include "tests/app/ui/FxDialogFixture_p.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestPaths.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

using mivora_test::FxDialogFixture;

namespace {

using NestPts = std::vector<CQV_Point<double>>;

CQV_MivoFxDialog_Nest* AsNest(CQV_MivoFxDialog* d)
{
    return dynamic_cast<CQV_MivoFxDialog_Nest*>(d);
}

// Inches to the page's units.
constexpr double kNestU = 96;

// About thirty parts spread over the mat: rectangles, L shapes, circles, a ring with its hole and a
// group of a square and a circle.
void AddNestFixture(CQV_MivoPage* page, int count = 30)
{
    for (int i = 0; i < count; ++i) {
        const double x = (0.3 + 1.9 * (i % 6)) * kNestU, y = (0.3 + 2.2 * (i / 6)) * kNestU;
        CQV_MivoObject* o = nullptr;
        switch (i % 5) {
        case 0: o = opstest::Rect(x, y, x + kNestU * (0.8 + 0.15 * (i % 4)), y + kNestU * 0.5); break;
        case 1: {
            const double w = 1.2 * kNestU, h = 1.0 * kNestU, cw = 0.6 * kNestU, ch = 0.5 * kNestU;
            o = opstest::PolygonShape(
                {{x, y}, {x + w - cw, y}, {x + w - cw, y + ch}, {x + w, y + ch}, {x + w, y + h}, {x, y + h}}, "L");
            break;
        }
        case 2: o = opstest::Circle(x + 0.45 * kNestU, y + 0.45 * kNestU, 0.45 * kNestU); break;
        case 3:
            if (i == 3) {
                auto* ring = new CQV_MivoObjectShape();
                ring->m_PathList.AddCircle(CQV_Rect<double>(x, y, x + 1.2 * kNestU, y + 1.2 * kNestU));
                ring->m_PathList.AddCircle(
                    CQV_Rect<double>(x + 0.3 * kNestU, y + 0.3 * kNestU, x + 0.9 * kNestU, y + 0.9 * kNestU));
                ring->SetName("Ring");
                ring->RecomputeBounds();
                o = ring;
            } else {
                o = opstest::Rect(x, y, x + 0.6 * kNestU, y + 0.9 * kNestU);
            }
            break;
        default:
            if (i == 4) {
                CQV_MivoObject* g = opstest::Container(kMivoTypeGroup, "Group");
                g->AddChild(opstest::Rect(x, y, x + 0.5 * kNestU, y + 0.5 * kNestU));
                g->AddChild(opstest::Circle(x + 0.9 * kNestU, y + 0.25 * kNestU, 0.25 * kNestU));
                g->RecomputeBounds();
                o = g;
            } else {
                o = opstest::Circle(x + 0.3 * kNestU, y + 0.3 * kNestU, 0.3 * kNestU);
            }
            break;
        }
        page->AddObject(o, 1, nullptr);
    }
}

// The rings of every leaf of an object, in inches, keyed by the leaf.
void NestLeafRings(CQV_MivoObject* o, std::map<CQV_MivoObject*, std::vector<NestPts>>& out)
{
    if (!o->m_Children.empty()) {
        for (CQV_MivoObject* c : o->m_Children)
            NestLeafRings(c, out);
        return;
    }
    for (const CQV_MivoSubPath* sp : o->GetPathList(255)->SubPaths()) {
        NestPts ring = opstest::Polygon(sp);
        for (auto& p : ring)
            p = {p.x / kNestU, p.y / kNestU};
        out[o].push_back(ring);
    }
}

std::string NestFlat(const NestPts& pts)
{
    std::ostringstream s;
    s.precision(12);
    for (const auto& q : pts)
        s << ' ' << q.x << ' ' << q.y;
    return s.str();
}

// What one nested page looked like before the dialog, part by part.
struct NestBefore {
    std::vector<CQV_MivoObject*> parts;
    std::map<CQV_MivoObject*, std::map<CQV_MivoObject*, std::vector<NestPts>>> rings;
};

NestBefore NestTake(const std::vector<CQV_MivoObject*>& items)
{
    NestBefore b;
    for (CQV_MivoObject* item : items) {
        b.parts.push_back(item);
        NestLeafRings(item, b.rings[item]);
    }
    return b;
}

// Runs the checker on the parts' outlines before and after; skips without Shapely.
void NestJudge(const NestBefore& before, const std::set<CQV_MivoObject*>& left, double binW, double binH,
               double spacing, const char* tag)
{
    std::ostringstream text;
    text << "bin " << binW << ' ' << binH << "\nspacing " << spacing << '\n';
    int n = 0;
    for (CQV_MivoObject* part : before.parts) {
        text << "part p" << n++ << (left.count(part) ? " left\n" : " placed\n");
        std::map<CQV_MivoObject*, std::vector<NestPts>> now;
        NestLeafRings(part, now);
        int leaf = 0;
        for (const auto& [object, rings] : before.rings.at(part)) {
            for (const NestPts& r : rings)
                text << "before " << leaf << NestFlat(r) << '\n';
            for (const NestPts& r : now[object])
                text << "after " << leaf << NestFlat(r) << '\n';
            ++leaf;
        }
    }
    const std::string file = ::testing::TempDir() + "nest_dialog_" + tag + "_" + std::to_string(getpid()) + ".txt";
    {
        std::ofstream f(file);
        f << text.str();
    }
    const std::string command = std::string("/usr/bin/python3 '") +
                                MivoraTestPath("tests/app/ui/effects/check_nest_dialog.py") + "' '" + file + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "case file " << file;
    if (WEXITSTATUS(status) == 0)
        std::remove(file.c_str());
}

// Objects the engine left out, as the page's objects.
std::set<CQV_MivoObject*> NestLeftOut(CQV_MivoFxDialog_Nest* d)
{
    std::set<CQV_MivoObject*> left;
    for (CQV_MivoObject* shape : d->m_Nest.m_vUnplaced)
        if (QV_NEST_OBJECT_PLACEMENT* record = d->m_Nest.GetPlacement(shape))
            left.insert(record->pObject);
    return left;
}

// The nesting workers alive in this process (the toolkit's pooled threads come and go
// on their own and are not counted).
int NestWorkerCount()
{
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name == "nest worker")
            ++n;
    }
    return n;
}

QWidget* NestProgressWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == "CQVNS_PleaseWaitWindowController")
            return w;
    return nullptr;
}

void NestCheck(QWidget* w, const char* name, bool on)
{
    if (auto* box = w ? w->findChild<QCheckBox*>(name) : nullptr)
        if (box->isChecked() != on)
            box->click();
}

struct NestRunCase {
    const char* name;
    bool ungroup;
    double binW, binH; // 0: the mat
    bool someLeftOut;
};

class MivoFxNestRun : public ::testing::TestWithParam<NestRunCase> {};

} // namespace

// The fixture page nested into the mat and into a small bin, with and without ungrouping: the
// placed parts judged by Shapely, the parts left out unmoved and reported, and one undo step that
// gives the page back.
TEST_P(MivoFxNestRun, PlacedOutlinesHoldTheirGapsInsideTheBin)
{
    const NestRunCase& c = GetParam();
    FxDialogFixture f;
    mivora_test::ScriptedMessageBoxes boxes;
    AddNestFixture(f.Page());
    const std::string pageBefore = f.PageText();
    const int64_t steps = f.Steps();
    NestBefore before;
    std::set<CQV_MivoObject*> left;
    std::string words = "<none>";
    double binW = 0, binH = 0;
    const int64_t result = f.Run(QV_FourCC("mONs"), [&](QWidget* w, CQV_MivoFxDialog* base) {
        CQV_MivoFxDialog_Nest* d = AsNest(base);
        ASSERT_NE(d, nullptr);
        d->m_Nest.SetSeed(7);
        NestCheck(w, "cUgr", c.ungroup);
        if (c.binW > 0) {
            FxDialogFixture::Type(w, "eBnw", std::to_string(c.binW).c_str());
            FxDialogFixture::Type(w, "eBnh", std::to_string(c.binH).c_str());
        }
        FxDialogFixture::Type(w, "eRot", "4");
        FxDialogFixture::Click(w, "bUpd");
        ASSERT_FALSE(d->m_bNoResult);
        binW = d->m_Settings.fBinWidth;
        binH = d->m_Settings.fBinHeight;
        before = NestTake(d->m_Nest.m_vItems);
        left = NestLeftOut(d);
        if (auto* label = w->findChild<QLabel*>("sLft"))
            words = label->text().toStdString();
        FxDialogFixture::Click(w, "bOk");
        EXPECT_EQ(d->m_nRuns, 1) << "OK with the previewed settings runs again";
    });
    // The window says what was left where it was, naming the objects.
    if (left.empty()) {
        EXPECT_EQ(words, "");
    } else {
        EXPECT_EQ(words.rfind("Left where they were: ", 0), 0u) << words;
        for (CQV_MivoObject* o : left)
            EXPECT_NE(words.find(std::string("\u201c") + o->m_Name.GetString() + "\u201d"), std::string::npos)
                << o->m_Name.GetString() << " in " << words;
    }
    EXPECT_EQ(result, int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(before.parts.size(), c.ungroup ? 31u : 30u);
    if (c.binW <= 0) {
        EXPECT_EQ(binW, 12.0);
        EXPECT_EQ(binH, 12.0);
    }
    EXPECT_EQ(left.empty(), !c.someLeftOut);
    // One message after the preview, only when parts were left out.
    ASSERT_EQ(boxes.GetCount(), c.someLeftOut ? 1u : 0u);
    if (c.someLeftOut) {
        EXPECT_EQ(boxes.GetShown()[0].title, "Error");
        EXPECT_NE(boxes.GetShown()[0].text.find("do not fit into the bin"), std::string::npos);
    }
    NestJudge(before, left, binW, binH, 0.1, c.name);
    EXPECT_EQ(f.Steps(), steps + 1);
    ASSERT_NE(f.doc->m_UndoManager.GetUndoAction(), nullptr);
    EXPECT_EQ(f.doc->m_UndoManager.GetUndoAction()->m_Title.GetString(), std::string("Nest"));
    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    EXPECT_EQ(f.PageText(), pageBefore);
}

INSTANTIATE_TEST_SUITE_P(MivoFx, MivoFxNestRun,
                         ::testing::Values(NestRunCase{"Mat", false, 0, 0, false},
                                           NestRunCase{"MatUngrouped", true, 0, 0, false},
                                           NestRunCase{"SmallBin", false, 4, 3, true},
                                           NestRunCase{"SmallBinUngrouped", true, 4, 3, true}),
                         [](const ::testing::TestParamInfo<NestRunCase>& info) { return info.param.name; });

// OK after the spacing changed since the preview nests again with the new spacing, instead of
// applying the stale placement.
TEST(MivoFxNest, OkAfterASettingChangedNestsAgain)
{
    FxDialogFixture f;
    mivora_test::ScriptedMessageBoxes boxes;
    AddNestFixture(f.Page(), 12);
    NestBefore before;
    int64_t runs = 0;
    f.Run(QV_FourCC("mONs"), [&](QWidget* w, CQV_MivoFxDialog* base) {
        CQV_MivoFxDialog_Nest* d = AsNest(base);
        d->m_Nest.SetSeed(3);
        FxDialogFixture::Click(w, "bUpd");
        before = NestTake(d->m_Nest.m_vItems);
        FxDialogFixture::Type(w, "eSpc", "0.4");
        FxDialogFixture::Click(w, "bOk");
        runs = d->m_nRuns;
    });
    EXPECT_EQ(runs, 2);
    NestJudge(before, {}, 12, 12, 0.4, "respaced");
}

// OK with nothing to move (the only object hidden) leaves no undo step.
TEST(MivoFxNest, OkWithNothingToChangeLeavesNoStep)
{
    FxDialogFixture f;
    CQV_MivoObject* s = f.Square(3, 3, 1, 1);
    s->SetVisible(false);
    const std::string before = f.PageText();
    const int64_t steps = f.Steps();
    const int64_t result =
        f.Run(QV_FourCC("mONs"), [&](QWidget* w, CQV_MivoFxDialog*) { FxDialogFixture::Click(w, "bOk"); });
    EXPECT_EQ(result, int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(f.Steps(), steps);
    EXPECT_EQ(f.PageText(), before);
}

// OK without a preview nests the selected objects when asked to: the selection used to be
// cleared before the objects were collected, so nothing was nested.
TEST(MivoFxNest, OkWithoutAPreviewNestsTheSelectionOnly)
{
    FxDialogFixture f;
    mivora_test::ScriptedMessageBoxes boxes;
    AddNestFixture(f.Page(), 10);
    const std::vector<CQV_MivoObject*> objects = f.Page()->m_pRoot->m_Children;
    std::vector<CQV_Rect<double>> was;
    for (CQV_MivoObject* o : objects)
        was.push_back(o->m_Bounds);
    f.Page()->m_Selection.Add(objects[5], false, false);
    f.Page()->m_Selection.Add(objects[7], false, false);
    const int64_t steps = f.Steps();
    const int64_t result = f.Run(QV_FourCC("mONs"), [&](QWidget* w, CQV_MivoFxDialog*) {
        NestCheck(w, "cSel", true);
        FxDialogFixture::Click(w, "bOk");
    });
    EXPECT_EQ(result, int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(f.Steps(), steps + 1);
    EXPECT_EQ(f.Page()->m_Selection.GetCount(), 0);
    for (size_t i = 0; i < objects.size(); ++i) {
        const CQV_Rect<double>& b = objects[i]->m_Bounds;
        const bool moved = b.left != was[i].left || b.top != was[i].top || b.right != was[i].right;
        EXPECT_EQ(moved, i == 5 || i == 7) << "object " << i;
    }
}

// Switching selection only or ungroup after a preview makes the next one collect the objects again;
// the same settings reuse what was collected.
TEST(MivoFxNest, TogglingSelectionOnlyOrUngroupPreparesAgain)
{
    FxDialogFixture f;
    mivora_test::ScriptedMessageBoxes boxes;
    AddNestFixture(f.Page(), 10);
    CQV_MivoObject* root = f.Page()->m_pRoot;
    f.Page()->m_Selection.Add(root->m_Children[0], false, false);
    f.Page()->m_Selection.Add(root->m_Children[1], false, false);
    std::vector<size_t> items;
    f.Run(QV_FourCC("mONs"), [&](QWidget* w, CQV_MivoFxDialog* base) {
        CQV_MivoFxDialog_Nest* d = AsNest(base);
        auto preview = [&] {
            FxDialogFixture::Click(w, "bUpd");
            items.push_back(d->m_Nest.m_vItems.size());
        };
        preview();
        NestCheck(w, "cSel", true);
        preview();
        NestCheck(w, "cSel", false);
        preview();
        NestCheck(w, "cUgr", true);
        preview();
        preview();
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_EQ(items, (std::vector<size_t>{10, 2, 10, 11, 11}));
}

// Values out of range are corrected in their boxes, and the settings take the corrected values.
TEST(MivoFxNest, TypedValuesAreCorrected)
{
    struct Case {
        const char* box;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"eFit", "150", "100"},  {"eSpc", "-3", "0.000"},       {"eBnw", "0", "0.100"},
        {"eBnh", "-2", "0.100"}, {"eRot", "1000000000", "100"}, {"eRot", "-5", "0"},
    };
    FxDialogFixture f;
    AddNestFixture(f.Page(), 3);
    QV_NEST_SETTINGS got;
    std::vector<std::string> shown;
    f.Run(QV_FourCC("mONs"), [&](QWidget* w, CQV_MivoFxDialog* base) {
        for (const Case& c : cases) {
            FxDialogFixture::Type(w, c.box, c.typed);
            shown.push_back(FxDialogFixture::Text(w, c.box));
        }
        FxDialogFixture::Type(w, "eRot", "1000000000");
        got = AsNest(base)->m_Settings;
        FxDialogFixture::Click(w, "bCancel");
    });
    ASSERT_EQ(shown.size(), std::size(cases));
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].substr(0, std::string(cases[i].shown).size()), cases[i].shown)
            << cases[i].box << " typed " << cases[i].typed << " shows " << shown[i];
    EXPECT_EQ(got.nFitThreshold, 100);
    EXPECT_EQ(got.fSpacing, 0.0);
    EXPECT_DOUBLE_EQ(got.fBinWidth, 0.1);
    EXPECT_DOUBLE_EQ(got.fBinHeight, 0.1);
    EXPECT_EQ(got.nRotations, 100);
}

// A millimetre document shows 25.4 times the inches, and 25.4 typed is one inch.
TEST(MivoFxNest, MillimetreDocumentShowsMillimetres)
{
    FxDialogFixture mm;
    mm.doc->m_Units = 1;
    std::string spacing, width;
    double stored = 0;
    mm.Run(QV_FourCC("mONs"), [&](QWidget* w, CQV_MivoFxDialog* base) {
        spacing = FxDialogFixture::Text(w, "eSpc");
        width = FxDialogFixture::Text(w, "eBnw");
        FxDialogFixture::Type(w, "eSpc", "25.4");
        stored = AsNest(base)->m_Settings.fSpacing;
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_EQ(spacing.substr(0, 5), "2.540");
    EXPECT_EQ(width.substr(0, 7), "304.800");
    EXPECT_DOUBLE_EQ(stored, 1.0);
}

// Cancel in the progress window ends a long run within a second: the preview keeps the page's own
// objects, OK's run moves nothing and adds no step, and no thread is left once the dialog is gone.
TEST(MivoFxNest, CancelInTheProgressWindowStopsTheRun)
{
    FxDialogFixture f;
    AddNestFixture(f.Page(), 1000);
    const std::string before = f.PageText();
    const int64_t steps = f.Steps();
    std::vector<double> seconds;
    std::vector<bool> progressShown;
    bool noResult = false, stillOpen = false;
    int workersDuring = 0;
    std::vector<int> workersAfter;
    const int64_t result = f.Run(QV_FourCC("mONs"), [&](QWidget* w, CQV_MivoFxDialog* base) {
        CQV_MivoFxDialog_Nest* d = AsNest(base);
        FxDialogFixture::Type(w, "eBnw", "24");
        FxDialogFixture::Type(w, "eBnh", "48");
        // The progress window's close box is its Cancel too.
        const struct {
            const char* button;
            bool closeBox;
        } runs[] = {{"bUpd", false}, {"bOk", false}, {"bUpd", true}};
        for (const auto& run : runs) {
            std::chrono::steady_clock::time_point cancelled;
            QTimer::singleShot(600, [&] {
                QWidget* progress = NestProgressWindow();
                progressShown.push_back(progress != nullptr);
                workersDuring = NestWorkerCount();
                if (progress && progressShown.size() == 1) {
                    const char* folder = std::getenv("MIVORA_TEST_SHOTS");
                    const std::string path = std::string(folder ? folder : ".") + "/fx_nest_progress.png";
                    EXPECT_TRUE(progress->grab().toImage().save(QString::fromStdString(path)));
                }
                cancelled = std::chrono::steady_clock::now();
                if (progress && run.closeBox)
                    progress->close();
                else if (auto* b = progress ? progress->findChild<QPushButton*>("bCancel") : nullptr)
                    b->click();
            });
            FxDialogFixture::Click(w, run.button);
            seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - cancelled).count());
            // Joined before the dialog goes on.
            workersAfter.push_back(NestWorkerCount());
        }
        noResult = d->m_bNoResult;
        stillOpen = w->isVisible();
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_EQ(result, int64_t(QV_FourCC("not!")));
    EXPECT_EQ(progressShown, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(workersDuring, 1) << "the run had no worker of its own";
    ASSERT_EQ(seconds.size(), 3u);
    for (double s : seconds)
        EXPECT_LT(s, 1.0);
    EXPECT_TRUE(noResult);
    EXPECT_TRUE(stillOpen) << "a cancelled OK closed the dialog";
    EXPECT_EQ(f.Steps(), steps);
    EXPECT_EQ(f.PageText(), before);
    EXPECT_EQ(workersAfter, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(NestWorkerCount(), 0);
}

// The base protocol: OK is one step that Undo gives back byte for byte; Cancel after previews and
// the close box leave the page and the mat as they were. The command opens the window without a
// selection.
TEST(MivoFxNest, OneStepAndCancelOrCloseLeaveThePage)
{
    FxDialogFixture f;
    mivora_test::ScriptedMessageBoxes boxes;
    AddNestFixture(f.Page(), 8);
    const std::string before = f.PageText();
    const int64_t steps = f.Steps();
    f.Run(QV_FourCC("mONs"), [&](QWidget* w, CQV_MivoFxDialog*) {
        FxDialogFixture::Click(w, "bUpd");
        FxDialogFixture::Click(w, "bUpd");
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_EQ(f.Steps(), steps);
    EXPECT_EQ(f.PageText(), before);
    EXPECT_EQ(f.Previews(), 0u);
    f.Run(QV_FourCC("mONs"), [&](QWidget* w, CQV_MivoFxDialog*) {
        FxDialogFixture::Click(w, "bUpd");
        w->close();
    });
    EXPECT_EQ(f.Steps(), steps);
    EXPECT_EQ(f.PageText(), before);

    std::string window;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            window = modal->objectName().toStdString();
            FxDialogFixture::Click(modal, "bOk");
        }
    });
    f.Page()->m_Selection.Clear();
    EXPECT_TRUE(f.workspace.RunCommand(QV_FourCC("mONs"), nullptr));
    EXPECT_EQ(window, "CQVNS_MivoFxNestWindowController");
    EXPECT_EQ(f.Steps(), steps + 1);
    EXPECT_NE(f.PageText(), before);
    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    EXPECT_EQ(f.PageText(), before);
}

namespace {

// The preview's picture as an image (a copy).
QImage NestPreviewImage(CQV_MivoFxDialog_Nest* d)
{
    d->m_controlPreview.Render(CQV_MivoControlFxNestPreview::kRenderKeepZoom);
    CQV_MivoGfxContext* g = d->m_controlPreview.GetViewSurface();
    cairo_surface_t* s = g ? g->GetSurface() : nullptr;
    if (!s)
        return QImage();
    cairo_surface_flush(s);
    return QImage(cairo_image_surface_get_data(s), cairo_image_surface_get_width(s), cairo_image_surface_get_height(s),
                  cairo_image_surface_get_stride(s), QImage::Format_RGB32)
        .copy();
}

// The white mat's box in the picture.
QRect NestWhiteBox(const QImage& image)
{
    int l = image.width(), t = image.height(), r = -1, b = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) {
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                b = std::max(b, y);
            }
    return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

// The x of each tick of the top ruler: the middle of each run of dark pixels in the row just above
// the ruler's foot (a tick between two pixels darkens both).
std::vector<double> NestTopTicks(const QImage& image)
{
    std::vector<double> out;
    int start = -1;
    for (int x = 18; x < image.width() - 2; ++x) {
        const bool dark = qGray(image.pixel(x, 14)) < 200;
        if (dark && start < 0)
            start = x;
        if (!dark && start >= 0) {
            out.push_back((start + x - 1) / 2.0);
            start = -1;
        }
    }
    return out;
}

struct NestPictureCase {
    const char* name;
    int orientation;
    double matW, matH; // the document's mat
    double shownW, shownH;
};

class MivoFxNestPicture : public ::testing::TestWithParam<NestPictureCase> {};

} // namespace

// A new dialog shows the whole mat fitted into the preview, with a tick and a number for every inch
// from the mat's corner; the vertical orientation swaps the sides.
TEST_P(MivoFxNestPicture, WholeMatWithRulersInInches)
{
    const NestPictureCase& c = GetParam();
    FxDialogFixture f;
    f.doc->m_Orientation = c.orientation;
    f.doc->SetMatSize(c.matW, c.matH);
    AddNestFixture(f.Page(), 6);
    QImage picture;
    double zoom = 0, shownW = 0, shownH = 0;
    f.Run(QV_FourCC("mONs"), [&](QWidget* w, CQV_MivoFxDialog* base) {
        CQV_MivoFxDialog_Nest* d = AsNest(base);
        QApplication::processEvents();
        picture = NestPreviewImage(d);
        zoom = d->m_controlPreview.GetZoom();
        shownW = d->m_controlPreview.GetMatWidth();
        shownH = d->m_controlPreview.GetMatHeight();
        FxDialogFixture::Click(w, "bCancel");
    });
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(shownW, c.shownW);
    EXPECT_EQ(shownH, c.shownH);
    const QRect mat = NestWhiteBox(picture);
    ASSERT_TRUE(mat.isValid());
    // The whole mat, inside the picture and clear of the rulers.
    EXPECT_GT(mat.left(), 16);
    EXPECT_GT(mat.top(), 16);
    EXPECT_LT(mat.right(), picture.width() - 1);
    EXPECT_LT(mat.bottom(), picture.height() - 1);
    const double inch = 96 * zoom;
    EXPECT_NEAR(mat.width(), c.shownW * inch, 2.0);
    EXPECT_NEAR(mat.height(), c.shownH * inch, 2.0);
    // Fitted: the longer way fills most of the picture.
    EXPECT_GT(std::max(double(mat.width()) / picture.width(), double(mat.height()) / picture.height()), 0.8);
    // Ruler colour and one tick per inch from the mat's left edge.
    EXPECT_EQ(picture.pixel(8, 8) & 0xFFFFFF, 0xDDDDDDu);
    const std::vector<double> ticks = NestTopTicks(picture);
    ASSERT_EQ(ticks.size(), size_t(c.shownW) + 1);
    EXPECT_NEAR(ticks.front(), mat.left(), 1.0);
    EXPECT_NEAR(ticks.back() - ticks.front(), c.shownW * inch, 2.0);
    // Each tick has its number above it.
    for (double tick : ticks) {
        const int x = int(tick);
        int dark = 0;
        for (int y = 0; y < 11; ++y)
            for (int dx = -6; dx <= 6; ++dx)
                if (x + dx >= 0 && x + dx < picture.width() && qGray(picture.pixel(x + dx, y)) < 128)
                    ++dark;
        EXPECT_GT(dark, 2) << "no number over the tick at " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(MivoFx, MivoFxNestPicture,
                         ::testing::Values(NestPictureCase{"Normal", 0, 12, 24, 12, 24},
                                           NestPictureCase{"Vertical", 1, 12, 24, 24, 12}),
                         [](const ::testing::TestParamInfo<NestPictureCase>& info) { return info.param.name; });

// Zoom out stops at 0.1; zoom in has no upper limit.
TEST(MivoFxNest, ZoomOutStopsAtATenth)
{
    FxDialogFixture f;
    AddNestFixture(f.Page(), 4);
    double lowest = 0, after = 0, fitted = 0, page = 0;
    f.Run(QV_FourCC("mONs"), [&](QWidget* w, CQV_MivoFxDialog* base) {
        CQV_MivoFxDialog_Nest* d = AsNest(base);
        QApplication::processEvents();
        fitted = d->m_controlPreview.GetZoom();
        for (int i = 0; i < 40; ++i)
            FxDialogFixture::Click(w, "bZmo");
        lowest = d->m_controlPreview.GetZoom();
        for (int i = 0; i < 50; ++i)
            FxDialogFixture::Click(w, "bZmi");
        after = d->m_controlPreview.GetZoom();
        FxDialogFixture::Click(w, "bZmf");
        page = d->m_controlPreview.GetZoom();
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_DOUBLE_EQ(lowest, 0.1);
    EXPECT_NEAR(after, 5.1, 1e-9);
    EXPECT_DOUBLE_EQ(page, fitted);
}

// The window before and after a preview, written to the test's folder (or MIVORA_TEST_SHOTS) for a
// look; the preview must change the picture.
TEST(MivoFxNest, WindowBeforeAndAfterAPreview)
{
    FxDialogFixture f;
    mivora_test::ScriptedMessageBoxes boxes;
    AddNestFixture(f.Page());
    QImage before, after;
    f.Run(QV_FourCC("mONs"), [&](QWidget* w, CQV_MivoFxDialog* base) {
        AsNest(base)->m_Nest.SetSeed(5);
        QApplication::processEvents();
        before = w->grab().toImage();
        FxDialogFixture::Click(w, "bUpd");
        QApplication::processEvents();
        after = w->grab().toImage();
        FxDialogFixture::Click(w, "bCancel");
    });
    ASSERT_FALSE(before.isNull());
    ASSERT_EQ(before.size(), after.size());
    long changed = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                ++changed;
    EXPECT_GT(changed, 500);
    const char* folder = std::getenv("MIVORA_TEST_SHOTS");
    const std::string base = std::string(folder ? folder : ".") + "/";
    EXPECT_TRUE(before.save(QString::fromStdString(base + "fx_nest_dialog_before.png")));
    EXPECT_TRUE(after.save(QString::fromStdString(base + "fx_nest_dialog_after.png")));
}
