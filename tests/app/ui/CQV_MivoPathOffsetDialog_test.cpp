#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "app/ui/effects/CQV_MivoPathOffsetDialog.h"
#include "tests/app/ui/FxDialogFixture_p.h"
#include "tests/app/ui/effects/ObjectDialogShapes_p.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"

using mivora_test::FxDialogFixture;

namespace {

using OffsetRing = mivora_test::ObjDlgRing;

struct OffsetDialogFixture : FxDialogFixture {
    OffsetDialogFixture() : FxDialogFixture(900, 700) {}

    CQV_MivoObject* SelectRings(const std::vector<OffsetRing>& rings)
    {
        return mivora_test::ObjDlgSelectRings(Page(), rings);
    }

    int64_t RunOffset(const std::function<void(QWidget*, CQV_MivoPathOffsetDialog*)>& step)
    {
        CQV_MivoPathOffsetDialog dialog(&workspace, Page());
        QTimer::singleShot(0, [&dialog, step] {
            QPointer<QWidget> w = dialog.GetDialogImpl() ? dialog.GetDialogImpl()->GetWidget() : nullptr;
            step(w, &dialog);
            if (w && w->isVisible())
                dialog.OnCommand(QV_FourCC("not!"), nullptr);
        });
        return workspace.RunPathOrLayerWindow(dialog, "CQVNS_MivoPathOffsetWindowController", 2999);
    }

    static void Combo(QWidget* w, const char* name, int index)
    {
        if (auto* c = w ? w->findChild<QComboBox*>(name) : nullptr) {
            c->setCurrentIndex(index);
            Q_EMIT c->activated(index);
        }
    }
};

OffsetRing OffsetPolygonRing(double cx, double cy, double r, int n, double phase = 0)
{
    OffsetRing ring;
    for (int i = 0; i < n; ++i) {
        const double a = phase + 2 * std::numbers::pi * i / n;
        ring.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return ring;
}

OffsetRing OffsetReversed(OffsetRing ring)
{
    std::reverse(ring.begin(), ring.end());
    return ring;
}

OffsetRing OffsetStarRing(double cx, double cy, double outer, double inner)
{
    OffsetRing ring;
    for (int i = 0; i < 10; ++i) {
        const double a = -std::numbers::pi / 2 + std::numbers::pi * i / 5;
        const double r = (i % 2) ? inner : outer;
        ring.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return ring;
}

struct OffsetShapeCase {
    const char* name;
    std::vector<OffsetRing> rings;
};

struct OffsetJoinCase {
    const char* name;  // as the checker names it
    int index;         // in the corner list
};

} // namespace

// Rectangle, star and ring, outwards 0.1 and inwards 0.05 inch, with miter (limit 4
// typed), round and square corners: the preview outlines match shapely's buffer and
// pyclipper's square offset of the same rings, areas within 0.5 % and Hausdorff
// distance below 0.01 inch.
TEST(MivoPathOffsetDialog, PreviewsMatchShapelyAndPyclipper)
{
    const OffsetShapeCase shapes[] = {
        {"rectangle", {{{1, 1}, {3, 1}, {3, 2}, {1, 2}}}},
        {"star", {OffsetStarRing(3, 3, 1.2, 0.5)}},
        // The hole runs the other way round, as outline fonts and most drawing programs
        // write it.
        {"ring", {OffsetPolygonRing(3, 3, 1, 48), OffsetReversed(OffsetPolygonRing(3, 3, 0.5, 48))}},
        // Regression: a hole drawn the same way round as its outer ring was filled.
        {"ring_same_way", {OffsetPolygonRing(3, 3, 1, 48), OffsetPolygonRing(3, 3, 0.5, 48)}},
    };
    const OffsetJoinCase joins[] = {{"miter", 0}, {"round", 1}, {"square", 2}};
    mivora_test::TempDir dir;
    const std::string file = dir.File("offsets.txt");
    std::ofstream out(file);
    int written = 0;
    for (const OffsetShapeCase& shape : shapes) {
        for (const OffsetJoinCase& join : joins) {
            for (bool inset : {false, true}) {
                OffsetDialogFixture f;
                CQV_MivoObject* source = f.SelectRings(shape.rings);
                f.RunOffset([&](QWidget* w, CQV_MivoPathOffsetDialog*) {
                    ASSERT_NE(w, nullptr);
                    OffsetDialogFixture::Combo(w, "mTyp", join.index);
                    if (join.index == 0)
                        FxDialogFixture::Type(w, "eMit", "4");
                    if (inset)
                        w->findChild<QCheckBox*>("cIns")->click();
                    ASSERT_EQ(f.mat->GetPreviewList(0).size(), 1u);
                    out << "case " << shape.name << '_' << join.name << (inset ? "_in" : "_out") << '\n';
                    mivora_test::ObjDlgWriteObject(out, source);
                    mivora_test::ObjDlgWriteObject(out, f.mat->GetPreviewList(0)[0]);
                    out << "offset " << join.name << " 4 " << (inset ? -0.05 : 0.1) << "\nend\n";
                    ++written;
                    FxDialogFixture::Click(w, "bCancel");
                });
            }
        }
    }
    out.close();
    EXPECT_EQ(written, 24);
    std::string output;
    const int status = mivora_test::ObjDlgRunChecks(file, &output);
    if (status == 77)
        GTEST_SKIP() << "python3-shapely or python3-pyclipper is not installed";
    EXPECT_EQ(status, 0) << output;
}

// Opening shows 0.1 inch (0.10 in inches, 2.54 in millimetres, 0.25 in centimetres)
// with the slider at 9; the inset box sets 0.05 inch and back 0.1.
TEST(MivoPathOffsetDialog, OpensAtATenthAndInsetSetsAHalf)
{
    struct Case {
        int units;
        const char* shown;
    };
    for (const Case& c : {Case{0, "0.10"}, Case{1, "2.54"}, Case{2, "0.25"}}) {
        SCOPED_TRACE(c.units);
        OffsetDialogFixture f;
        f.doc->m_Units = c.units;
        f.SelectSquare(1, 1, 2, 1);
        std::string opened, inset, back;
        int slider = -1, sliderInset = -1, sliderMax = -1;
        double distanceInset = 0;
        f.RunOffset([&](QWidget* w, CQV_MivoPathOffsetDialog* d) {
            opened = FxDialogFixture::Text(w, "eSiz");
            auto* s = w->findChild<QSlider*>("slSz");
            slider = s->value();
            sliderMax = s->maximum();
            w->findChild<QCheckBox*>("cIns")->click();
            inset = FxDialogFixture::Text(w, "eSiz");
            sliderInset = s->value();
            distanceInset = d->m_dDistance;
            w->findChild<QCheckBox*>("cIns")->click();
            back = FxDialogFixture::Text(w, "eSiz");
            FxDialogFixture::Click(w, "bCancel");
        });
        EXPECT_EQ(opened.substr(0, std::string(c.shown).size()), c.shown) << opened;
        EXPECT_EQ(slider, 9);
        EXPECT_EQ(sliderMax, 288);
        EXPECT_NEAR(distanceInset, 0.05, 1e-12);
        EXPECT_EQ(sliderInset, 4);
        EXPECT_EQ(back, opened);
    }
}

// The same distance typed again rebuilds nothing; a new one rebuilds once.
TEST(MivoPathOffsetDialog, SameDistanceTypedAgainRebuildsNothing)
{
    OffsetDialogFixture f;
    f.SelectSquare(1, 1, 2, 1);
    int64_t opened = -1, same = -1, other = -1;
    f.RunOffset([&](QWidget* w, CQV_MivoPathOffsetDialog* d) {
        opened = d->GetRebuildCount();
        FxDialogFixture::Type(w, "eSiz", "0.1");
        same = d->GetRebuildCount();
        FxDialogFixture::Type(w, "eSiz", "0.2");
        other = d->GetRebuildCount();
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(same, opened);
    EXPECT_GT(other, same);
}

// Values the boxes do not offer are refused in words: the box shows the value in force
// again, nothing is rebuilt, and OK keeps the window open and the page as it was.
TEST(MivoPathOffsetDialog, ValuesBeyondTheBoxesAreRefusedInWords)
{
    const struct {
        const char* box;
        const char* typed;
        const char* words;
    } cases[] = {
        {"eSiz", "50", "The offset must be from 0 to 10 in."},
        {"eSiz", "10.5", "The offset must be from 0 to 10 in."},
        {"eMit", "1000000", "The miter limit must be from 0 to 10."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        OffsetDialogFixture f;
        f.SelectSquare(1, 1, 2, 1);
        const std::string before = f.PageText();
        mivora_test::ScriptedMessageBoxes boxes;
        std::string shownBefore, shownAfter;
        int64_t rebuilds = -1, rebuildsAfter = -1;
        bool openAfterOk = false;
        f.RunOffset([&](QWidget* w, CQV_MivoPathOffsetDialog* d) {
            shownBefore = FxDialogFixture::Text(w, c.box);
            rebuilds = d->GetRebuildCount();
            FxDialogFixture::Type(w, c.box, c.typed);
            shownAfter = FxDialogFixture::Text(w, c.box);
            rebuildsAfter = d->GetRebuildCount();
            // Left in the box without its end of editing: OK reads it and refuses it too.
            if (auto* e = w ? w->findChild<QLineEdit*>(c.box) : nullptr)
                e->setText(QString::fromUtf8(c.typed));
            FxDialogFixture::Click(w, "bOk");
            openAfterOk = w && w->isVisible();
            FxDialogFixture::Click(w, "bCancel");
        });
        EXPECT_EQ(shownAfter.substr(0, 3), shownBefore.substr(0, 3)) << shownAfter;
        EXPECT_EQ(rebuildsAfter, rebuilds);
        EXPECT_TRUE(openAfterOk);
        EXPECT_EQ(f.PageText(), before);
        ASSERT_GE(boxes.GetShown().size(), 1u);
        EXPECT_EQ(boxes.GetShown()[0].text, c.words);
    }
}

// After OK a rectangle is still one object, now with the offset outline (a 2.2 x 1.2
// inch bounds for 0.1 inch outwards), and the one undo step "Path Offset" gives back
// its outline; Cancel after previews leaves the page and the undo list as they were.
TEST(MivoPathOffsetDialog, OkIsOneStepAndCancelNone)
{
    OffsetDialogFixture f;
    f.SelectSquare(1, 1, 2, 1);
    const std::string before = f.PageText();
    const int64_t steps = f.Steps();
    f.RunOffset([&](QWidget* w, CQV_MivoPathOffsetDialog*) {
        FxDialogFixture::Type(w, "eSiz", "0.3");
        OffsetDialogFixture::Combo(w, "mTyp", 1);
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_EQ(f.Steps(), steps);
    EXPECT_EQ(f.PageText(), before);
    EXPECT_EQ(f.mat->GetPreviewList(0).size(), 0u);

    const int64_t result = f.RunOffset([&](QWidget* w, CQV_MivoPathOffsetDialog*) { FxDialogFixture::Click(w, "bOk"); });
    EXPECT_EQ(result, int64_t(QV_FourCC("ok  ")));
    ASSERT_EQ(f.Page()->m_pRoot->m_Children.size(), 1u);
    CQV_MivoObject* o = f.Page()->m_pRoot->m_Children[0];
    double x = 0, y = 0, w = 0, h = 0;
    o->GetPosition(&x, &y);
    o->GetSize(&w, &h);
    EXPECT_NEAR(x, 0.9, 0.005);
    EXPECT_NEAR(y, 0.9, 0.005);
    EXPECT_NEAR(w, 2.2, 0.01);
    EXPECT_NEAR(h, 1.2, 0.01);
    EXPECT_EQ(f.mat->GetPreviewList(0).size(), 0u);
    ASSERT_EQ(f.Steps(), steps + 1);
    EXPECT_EQ(f.doc->m_UndoManager.GetUndoAction()->m_Title.GetString(), std::string("Path Offset"));
    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    ASSERT_EQ(f.Page()->m_pRoot->m_Children.size(), 1u);
    f.Page()->m_pRoot->m_Children[0]->GetSize(&w, &h);
    EXPECT_NEAR(w, 2, 1e-6);
    EXPECT_NEAR(h, 1, 1e-6);
}

// The window from the Path menu's command, with its preview on the mat, for a look.
TEST(MivoPathOffsetDialog, CommandOpensTheWindowShot)
{
    OffsetDialogFixture f;
    f.mat->SetZoom(0.6);
    f.mat->ShowRulers(false, false);
    f.SelectRings({OffsetStarRing(3, 3, 1.5, 0.6)});
    QImage mat, window;
    std::string seen;
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            seen = w->objectName().toStdString();
            FxDialogFixture::Type(w, "eSiz", "0.25");
            mat = f.MatImage();
            window = w->grab().toImage();
            FxDialogFixture::Click(w, "bCancel");
        }
    });
    f.workspace.RunCommand(QV_FourCC("mNof"), nullptr);
    EXPECT_EQ(seen, "CQVNS_MivoPathOffsetWindowController");
    EXPECT_TRUE(mivora_test::ObjDlgSaveShot(mat, window, "path_offset_dialog.png"));
}

// Round and square corners hide the miter label and box; back on miter they show
// again with the limit that was typed.
TEST(MivoPathOffsetDialog, MiterBoxOnlyForMiterCorners)
{
    OffsetDialogFixture f;
    f.SelectSquare(1, 1, 2, 1);
    std::vector<bool> shown;
    std::string kept;
    f.RunOffset([&](QWidget* w, CQV_MivoPathOffsetDialog*) {
        FxDialogFixture::Type(w, "eMit", "3");
        for (int index : {1, 2, 0}) {
            OffsetDialogFixture::Combo(w, "mTyp", index);
            shown.push_back(!w->findChild<QWidget*>("eMit")->isHidden() &&
                            !w->findChild<QWidget*>("sMit")->isHidden());
        }
        kept = FxDialogFixture::Text(w, "eMit");
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(kept.substr(0, 1), "3");
}
