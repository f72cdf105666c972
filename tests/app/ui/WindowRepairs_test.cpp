// Repairs seen in the running program, each reached as the user reaches it: an even-odd
// frame clip cairo wrote comes in as an outer and an inner outline; the crop tool over a
// shape out of the clipper's reach says so and changes nothing; the nesting window's
// preview over such shapes opens, leaves them out and says so; the library window comes
// back from the cut preview where the user had put it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>
#include <QWidgetAction>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/bridges/CQV_MivoMatViewBridge.h"
#include "app/bridges/CQV_MivoPropSideBarViews.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/CQV_MivoToolData.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/canvas/CQV_MivoToolsPanel.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/app/files/common/ClipFrameCheck_p.h"
#include "tests/app/ui/EffectWindowsDesignTest_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"

namespace window_repairs {

class WindowRepairs : public mivora_test::EffectWindowsDesignTest {
protected:
    int64_t UndoSteps() const { return m_pWorkspace->GetCurrentUndoManager()->GetActionCount(); }
    // A closed polygon on the page, points in inches.
    CQV_MivoObjectShape* AddPolygon(const std::vector<std::pair<double, double>>& inches)
    {
        auto* s = new CQV_MivoObjectShape();
        s->m_PathList.MoveTo(0, inches[0].first * 96, inches[0].second * 96);
        for (size_t i = 1; i < inches.size(); ++i)
            s->m_PathList.LineTo(inches[i].first * 96, inches[i].second * 96);
        s->m_PathList.EndPath(1);
        s->m_PathList.UpdateBounds();
        s->RecomputeBounds();
        s->SetFillType(1);
        s->SetFillColor(CQV_Color(0xE06030u));
        Page()->AddObject(s, 1, nullptr);
        return s;
    }
    QWidget* MatView() const
    {
        return static_cast<QWidget*>(m_pWorkspace->GetMat()->GetViewBridge()->GetNativeView());
    }
    // Presses the tools panel's button of that name as the user clicks it.
    void ClickTool(const char* name)
    {
        auto* panel = static_cast<QWidget*>(QV_GetDialogView(m_pWorkspace->GetToolsPanel()));
        ASSERT_NE(panel, nullptr);
        auto* button = panel->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(10, 10), button->mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(button, &e);
        }
        QCoreApplication::processEvents();
    }
    // A drag on the mat between two points in inches, in steps.
    void DragOnMat(double x0, double y0, double x1, double y1)
    {
        CQV_MivoControlMatUI* mat = m_pWorkspace->GetMat();
        QWidget* view = MatView();
        auto at = [&](double x, double y) {
            double vx = 0, vy = 0;
            mat->DocumentToView(&vx, &vy, x, y);
            return QPointF(vx, vy);
        };
        auto send = [&](QEvent::Type type, QPointF p, Qt::MouseButtons held) {
            QMouseEvent e(type, p, view->mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(view, &e);
        };
        send(QEvent::MouseButtonPress, at(x0, y0), Qt::LeftButton);
        for (int i = 1; i <= 8; ++i)
            send(QEvent::MouseMove, at(x0 + (x1 - x0) * i / 8, y0 + (y1 - y0) * i / 8), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at(x1, y1), Qt::NoButton);
        QCoreApplication::processEvents();
    }
    void PressReturn()
    {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent e(type, Qt::Key_Return, Qt::NoModifier, "\r");
            QApplication::sendEvent(MatView(), &e);
        }
        QCoreApplication::processEvents();
    }
    // Every point of the page's shapes, in full: boxes at 1e300 do not fit Design's words.
    std::string Points() const
    {
        std::ostringstream out;
        std::vector<const CQV_MivoObject*> pending{Page()->m_pRoot};
        while (!pending.empty()) {
            const CQV_MivoObject* o = pending.back();
            pending.pop_back();
            out << '[' << o->m_Children.size();
            for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths())
                for (const CQV_MivoPoint* p : sp->m_Points)
                    out << ' ' << p->x << ',' << p->y;
            out << ']';
            for (const CQV_MivoObject* c : o->m_Children)
                pending.push_back(c);
        }
        return out.str();
    }
    static std::string Shots() { return std::getenv("MIVORA_TEST_SHOTS") ? std::getenv("MIVORA_TEST_SHOTS") : "."; }
};

// File > Import of a PDF cairo wrote with red paint in an even-odd frame clip: the clip
// on the page is two rings, the frame's outer and inner outline, bounding the region
// shapely finds for the frame and mutool's ink of the file.
TEST_F(WindowRepairs, AFrameClipCairoWroteComesInAsAnOuterAndAnInnerOutline)
{
    StartRunningApp();
    mivora_test::TempDir dir;
    ASSERT_TRUE(mivora_clip_frame::WriteFrameFiles(dir));
    const std::string file = dir.File("frame.pdf");
    ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, file));
    const CQV_MivoObject* clip = mivora_clip_frame::ClipOutline(Page()->m_pRoot);
    ASSERT_NE(clip, nullptr) << Design();
    mivora_clip_frame::ExpectTheFrame(dir, file, *clip);
}

// The crop tool (reached by the knife's button) spanned over a shape reaching out to
// 1e300 and Return: the clipper cannot take the shape, so the user is told in words,
// the page stays as it was and no undo step is made.
TEST_F(WindowRepairs, ACropOfAShapeOutOfReachSaysSoAndChangesNothing)
{
    StartRunningApp();
    m_pWindow->resize(1200, 800);
    m_pWindow->show();
    QV_SendMainMenuCommand(QV_FourCC("new "));
    ASSERT_NE(Page(), nullptr);
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_OK);
    AddPolygon({{1, 1}, {1e300, 2}, {1, 3}});
    m_pWorkspace->UpdateMatView(0);
    const std::string before = Points();
    const int64_t steps = UndoSteps();
    ClickTool("m_buttonCut");
    ASSERT_EQ(m_pWorkspace->GetMat()->GetToolId(), CQV_MivoToolData::Crop);
    DragOnMat(0.5, 0.5, 3, 4);
    PressReturn();
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return boxes.GetCount() > 0; }, 10000)) << "the crop said nothing";
    EXPECT_NE(boxes.GetShown()[0].text.find("too far from the mat"), std::string::npos) << boxes.GetShown()[0].text;
    EXPECT_EQ(Points(), before);
    EXPECT_EQ(UndoSteps(), steps);
}

struct PreviewCase {
    const char* name;
    bool far;  // else a million points
};

class NestPreviewOutOfReach : public WindowRepairs, public ::testing::WithParamInterface<PreviewCase> {};

// Nesting opened by its menu command over a shape the drawing library cannot draw in
// reasonable time (out to 1e300, or of a million points) beside a square: the window
// opens, its preview shows the square and says in words that shapes were left out.
TEST_P(NestPreviewOutOfReach, OpensAndSaysWhatItLeftOut)
{
    StartRunningApp();
    QV_SendMainMenuCommand(QV_FourCC("new "));
    ASSERT_NE(Page(), nullptr);
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_OK);
    AddPolygon({{1, 1}, {2, 1}, {2, 2}, {1, 2}});
    if (GetParam().far) {
        AddPolygon({{3, 1}, {1e300, 2}, {3, 3}});
    } else {
        std::vector<std::pair<double, double>> ring;
        for (int i = 0; i < 1000000; ++i) {
            const double a = 2 * M_PI * i / 1000000;
            ring.push_back({6 + 2 * std::cos(a) * (1 + 0.05 * (i % 2)), 6 + 2 * std::sin(a)});
        }
        AddPolygon(ring);
    }
    QV_SendMainMenuCommand(QV_FourCC("sall"));
    bool shown = false;
    QImage picture;
    mivora_test::WindowSteps steps;
    steps.Add("Nesting...", mivora_test::VisibleDialog, [&](QWidget* w) {
        shown = true;
        QWidget* preview = w->findChild<QWidget*>("uPrv");
        if (preview) {
            preview->repaint();
            picture = preview->grab().toImage();
            picture.save(QString::fromStdString(Shots() + "/nest_preview_" + GetParam().name + ".png"));
        }
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("mONs"), steps));
    ASSERT_TRUE(shown);
    ASSERT_FALSE(picture.isNull()) << "no preview in the nesting window";
    // The note sits white over the grey above and left of the mat (the rulers take the
    // first 16 pixels of the view, wherever it is scrolled to), black words on it.
    int white = 0, words = 0;
    for (int y = 20; y < 56; ++y)
        for (int x = 36; x < picture.width() - 8; ++x) {
            const QColor c(picture.pixel(x, y));
            white += y < 48 && c.rgb() == QColor(255, 255, 255).rgb();
            words += c.lightness() < 128;
        }
    EXPECT_GT(white, 1500) << "no note in the preview";
    EXPECT_GT(words, 50) << "the note has no words";
}

INSTANTIATE_TEST_SUITE_P(WindowRepairs, NestPreviewOutOfReach,
                         ::testing::Values(PreviewCase{"Far", true}, PreviewCase{"MillionPoints", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The library window moved by the user, then the cut preview opened by its menu command
// (which sets the library aside) and closed: the library is back where the user put it.
TEST_F(WindowRepairs, TheLibraryComesBackFromTheCutPreviewWhereTheUserPutIt)
{
    StartRunningApp();
    m_pWindow->show();
    QV_SendMainMenuCommand(QV_FourCC("new "));
    ASSERT_NE(Page(), nullptr);
    AddPolygon({{1, 1}, {2, 1}, {2, 2}, {1, 2}});
    QV_SendMainMenuCommand(QV_FourCC("mWlb"));
    CQV_MivoMyLibraryDialog* library = m_pWorkspace->GetLibraryWindow();
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return library->IsWindowVisible(); }, 5000));
    library->SetWindowPosition(333, 222);
    Pump(30);
    QV_RECT moved;
    library->GetWindowRect(&moved);
    QV_SendMainMenuCommand(QV_FourCC("mPrv"));
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return !library->IsWindowVisible(); }, 5000));
    // Done in the preview's options window ends the preview.
    QWidget* options = nullptr;
    ASSERT_TRUE(mivora_test::PumpUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == "CQVNS_MivoPreviewOptionsWindowController")
                options = w;
        return options != nullptr;
    }, 5000));
    mivora_test::ClickShown(options, "bOk");
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return library->IsWindowVisible(); }, 5000));
    QV_RECT back;
    library->GetWindowRect(&back);
    EXPECT_EQ(back.left, moved.left);
    EXPECT_EQ(back.top, moved.top);
}

// Text > Font shows a sample in each row, or only the names, as the option chosen in
// Preferences says, from the moment the window's OK is pressed: the menu was made once
// at the start and kept its first form until the next start.
TEST_F(WindowRepairs, TheFontMenuFollowsTheSampleOptionAtOnce)
{
    StartRunningApp();
    auto drawnRows = [&] {
        size_t drawn = 0;
        const std::vector<QAction*> rows = MenuItems({"Text", "Font"});
        for (QAction* row : rows)
            if (auto* widget = qobject_cast<QWidgetAction*>(row); widget && widget->defaultWidget())
                ++drawn;
        return std::make_pair(rows.size(), drawn);
    };
    const bool before = Mivo_GetAppSettings().m_bShowFontMenuSample;
    const auto first = drawnRows();
    ASSERT_GT(first.first, 0u) << "no fonts in the menu";
    EXPECT_EQ(first.second, before ? first.first : 0u);
    mivora_test::WindowSteps steps;
    steps.Add("Preferences", mivora_test::VisibleDialog, [&](QWidget* w) {
        auto* box = w->findChild<QCheckBox*>("cSfs");
        ASSERT_NE(box, nullptr);
        box->click();
        mivora_test::ClickShown(w, "bOk");
    });
    ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("pref"), steps));
    ASSERT_NE(Mivo_GetAppSettings().m_bShowFontMenuSample, before);
    const auto second = drawnRows();
    EXPECT_EQ(second.first, first.first);
    EXPECT_EQ(second.second, before ? 0u : first.first) << "the menu kept the rows it was made with";
}

}  // namespace window_repairs
