// The mat's tools in the real main window on an X server (Xvfb in the tests), driven by
// xdotool through the tools panel, the status bar and the keys as a user drives them,
// and judged by what the mat shows: a distortion kept when another tool is chosen, the
// crop tool reached through the knife button, the horizontal scroll bar after a zoom
// chosen from the status bar, and a fast freehand stroke that ends where the button
// was let go. Pictures are left where MIVORA_TEST_SHOTS points.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/CQV_MivoToolData.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/canvas/CQV_MivoToolsPanel.h"
#include "app/ui/properties/CQV_MivoPropSideBarUI.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/document/CQV_MivoAppearance.h"
#include "tests/app/operations/OpsTestUtil.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/MatWindowXTest_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

class MatRepairsX : public mivora_test::MatWindowXTest {
protected:
    void StartShown()
    {
        Start();
        m_pWindow->move(0, 0);
        m_pWindow->raise();
        m_pWindow->activateWindow();
        Pump(300);
        m_pPanelView = m_pWindow->findChild<QWidget*>("m_ViewTools");
        ASSERT_NE(m_pPanelView, nullptr);
    }
    QImage Shot(const char* name) const
    {
        const QImage image = m_pWindow->grab().toImage();
        if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
            image.save(QString::fromUtf8((std::string(folder) + "/" + name).c_str()));
        return image;
    }
    // The fill colour (blue, well above red) at a document point of the picture.
    bool FilledAt(const QImage& image, double x, double y) const
    {
        const QColor c = image.pixelColor(WindowPoint(x, y));
        return c.blue() > c.red() + 60;
    }
    // "mousemove" to a point of a widget, in the window's pixels.
    std::string OnWidget(QWidget* w, int x, int y) const
    {
        const QPoint p = w->mapTo(m_pWindow, QPoint(x, y));
        return " mousemove --sync --window " + std::to_string(m_pWindow->winId()) + " " + std::to_string(p.x()) + " " +
               std::to_string(p.y());
    }
    // A click on the tools panel's button of that name.
    bool ClickTool(const char* name)
    {
        QWidget* button = m_pPanelView->findChild<QWidget*>(name);
        EXPECT_NE(button, nullptr) << name;
        if (!button)
            return false;
        return X(OnWidget(button, button->width() / 2, button->height() / 2) + " click 1");
    }
    CQV_MivoObjectShape* AddEllipse(double l, double t, double r, double b)
    {
        auto* s = new CQV_MivoObjectShape();
        s->m_PathList.AddEllipse(CQV_Rect<double>(l * 96, t * 96, r * 96, b * 96));
        s->m_PathList.UpdateBounds();
        s->RecomputeBounds();
        s->SetFillType(1);
        s->SetFillColor(CQV_Color(0xE06030u));
        m_pPage->AddObject(s, 1, nullptr);
        m_pWorkspace->UpdateMatView(0);
        Pump(100);
        return s;
    }
    // Dark pixels of the picture inside a document rectangle.
    int InkIn(const QImage& image, const CQV_Rect<double>& r) const
    {
        const QPoint a = WindowPoint(r.left, r.top), b = WindowPoint(r.right, r.bottom);
        int n = 0;
        for (int y = a.y(); y <= b.y(); ++y)
            for (int x = a.x(); x <= b.x(); ++x)
                if (image.valid(x, y) && qGray(image.pixel(x, y)) < 0x60)
                    ++n;
        return n;
    }
    int64_t Steps() const { return m_pWorkspace->GetCurrentData()->m_UndoManager.GetActionCount(); }
    CQV_Rect<double> Bounds(const CQV_MivoObject* o) const
    {
        const CQV_Rect<double>& b = o->m_Bounds;
        return CQV_Rect<double>(b.left / 96, b.top / 96, b.right / 96, b.bottom / 96);
    }

    QWidget* m_pPanelView = nullptr;
};

// The distortion dragged with the Distort tool stays when the Arrow button is clicked:
// the shape on the mat keeps its new corner, one undo step takes it back, and choosing
// a tool again without a drag records nothing.
TEST_F(MatRepairsX, ADistortionStaysWhenTheArrowButtonIsClicked)
{
    StartShown();
    CQV_MivoObjectShape* ellipse = AddEllipse(2, 2, 5, 4);
    m_pPage->m_Selection.Add(ellipse, false, false);
    ASSERT_TRUE(ClickTool("m_buttonDistort"));
    ASSERT_EQ(m_pMat->GetToolId(), CQV_MivoToolData::Distort);
    const int64_t steps = Steps();

    ASSERT_TRUE(X(At(5, 4) + " mousedown 1" + Through(5, 4, 6.5, 5.5, 6) + " mouseup 1"));
    ASSERT_TRUE(ClickTool("m_buttonArrow"));
    ASSERT_EQ(m_pMat->GetToolId(), CQV_MivoToolData::Arrow);
    ASSERT_EQ(m_pPage->m_pRoot->m_Children.size(), 1u);
    const CQV_MivoObject* distorted = m_pPage->m_pRoot->m_Children[0];
    EXPECT_GT(Bounds(distorted).right, 5.5);
    EXPECT_GT(Bounds(distorted).bottom, 4.5);
    const QImage kept = Shot("repairs_distort_after_arrow.png");
    // The pulled-out corner is filled on the mat; outside the old ellipse.
    EXPECT_TRUE(FilledAt(kept, 5.4, 4.0));
    EXPECT_EQ(Steps(), steps + 1);

    // Ctrl+Z on the mat gives the ellipse back.
    ASSERT_TRUE(X(At(7.5, 5.5) + " key ctrl+z"));
    ASSERT_EQ(m_pPage->m_pRoot->m_Children.size(), 1u);
    EXPECT_NEAR(Bounds(m_pPage->m_pRoot->m_Children[0]).right, 5.0, 0.02);
    const QImage undone = Shot("repairs_distort_undone.png");
    EXPECT_FALSE(FilledAt(undone, 5.4, 4.0));
    EXPECT_TRUE(FilledAt(undone, 3.5, 3.0));

    // Distort and back without a drag: no step.
    const int64_t before = Steps();
    ASSERT_TRUE(ClickTool("m_buttonDistort"));
    ASSERT_TRUE(ClickTool("m_buttonArrow"));
    EXPECT_EQ(Steps(), before);
}

// The knife's button is greyed for the knife only: a click on it chooses crop, its
// member that works; a rectangle spanned on the mat and Return crop the shape to it.
TEST_F(MatRepairsX, TheKnifeButtonReachesTheCropToolWhichCropsOnReturn)
{
    StartShown();
    CQV_MivoObjectShape* ellipse = AddEllipse(2, 2, 5, 4);
    (void)ellipse;
    QWidget* knife = m_pPanelView->findChild<QWidget*>("m_buttonCut");
    ASSERT_NE(knife, nullptr);
    EXPECT_TRUE(knife->isEnabled());
    ASSERT_TRUE(ClickTool("m_buttonCut"));
    ASSERT_EQ(m_pMat->GetToolId(), CQV_MivoToolData::Crop);

    ASSERT_TRUE(X(At(1, 1) + " mousedown 1" + Through(1, 1, 3.5, 5, 8) + " mouseup 1"));
    ASSERT_TRUE(X(" key Return"));
    ASSERT_EQ(m_pPage->m_pRoot->m_Children.size(), 1u);
    const CQV_Rect<double> b = Bounds(m_pPage->m_pRoot->m_Children[0]);
    EXPECT_NEAR(b.left, 2.0, 0.02);
    EXPECT_NEAR(b.right, 3.5, 0.02);
    const QImage cropped = Shot("repairs_crop.png");
    EXPECT_TRUE(FilledAt(cropped, 3.0, 3.0));
    EXPECT_FALSE(FilledAt(cropped, 4.2, 3.0));
}

// A shape whose crop the work budget refuses (a star of 200,000 long spikes) once made
// the crop tool do nothing without a word (and leave an undo step that changed nothing):
// the shape stays whole, no step is made, and the user is told why.
TEST_F(MatRepairsX, ACropTheBudgetRefusesLeavesTheShapeAndSaysWhy)
{
    StartShown();
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_OK);
    CQV_MivoObjectShape* star = opstest::SpikyStar(200000, 3.5 * 96, 3.0 * 96, 0.4 * 96, 2.0 * 96);
    star->m_PathList.UpdateBounds();
    star->RecomputeBounds();
    star->SetFillType(1);
    star->SetFillColor(CQV_Color(0xE06030u));
    // Filled only: cairo takes minutes to stroke 100,000 overlapping spikes.
    star->SetStrokeType(0);
    m_pPage->AddObject(star, 1, nullptr);
    m_pWorkspace->UpdateMatView(0);
    Pump(100);
    const int64_t steps = Steps();
    const int64_t points = star->m_PathList.GetSubPath(0)->GetPointCount();
    ASSERT_TRUE(ClickTool("m_buttonCut"));
    ASSERT_EQ(m_pMat->GetToolId(), CQV_MivoToolData::Crop);
    ASSERT_TRUE(X(At(1, 1) + " mousedown 1" + Through(1, 1, 3.5, 5, 8) + " mouseup 1"));
    ASSERT_TRUE(X(" key Return"));
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return boxes.GetCount() > 0; }, 30000));
    EXPECT_NE(boxes.GetShown()[0].text.find("too many crossing edges to be cropped"), std::string::npos)
        << boxes.GetShown()[0].text;
    ASSERT_EQ(m_pPage->m_pRoot->m_Children.size(), 1u);
    EXPECT_EQ(m_pPage->m_pRoot->m_Children[0]->m_PathList.GetSubPath(0)->GetPointCount(), points);
    EXPECT_EQ(Steps(), steps);
    // So costly a fill is painted on a worker: the picture is taken once it is there.
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return m_pMat->GetPendingStrokeCount() == 0; }, 120000));
    Pump(100);
    const QImage kept = Shot("repairs_crop_refused.png");
    EXPECT_TRUE(FilledAt(kept, 3.5, 3.0));
    // The solid middle reaches 0.4 inch right of the rectangle's edge at 3.5.
    EXPECT_TRUE(FilledAt(kept, 3.8, 3.0)) << "the part right of the rectangle stays";
}

// After each zoom chosen from the status bar's list with the mouse, the horizontal
// scroll bar's thumb dragged to the right shows more of the right of the mat: the
// mat's picture moves left on the screen, as the ellipse's left end shows.
TEST_F(MatRepairsX, AfterAZoomFromTheStatusBarTheHorizontalBarScrollsTheRightWay)
{
    StartShown();
    AddEllipse(3, 1, 5, 2);
    auto* zoom = m_pWindow->findChild<QComboBox*>("m_comboZoom");
    ASSERT_NE(zoom, nullptr);
    QAbstractScrollArea* area = nullptr;
    for (QWidget* w = m_pView; w && !area; w = w->parentWidget())
        area = qobject_cast<QAbstractScrollArea*>(w);
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->horizontalScrollBar();
    for (const char* choice : {"200%", "500%", "150%", "75%", "Fit", "50%", "300%"}) {
        SCOPED_TRACE(choice);
        const int row = std::string(choice) == "Fit" ? 0 : zoom->findText(choice);
        ASSERT_GE(row, 0);
        // The list opened by a click on its arrow and the row clicked.
        ASSERT_TRUE(X(OnWidget(zoom, zoom->width() - 6, zoom->height() / 2) + " click 1 sleep 0.5"));
        QWidget* list = zoom->view();
        ASSERT_TRUE(list && list->isVisible());
        const QRect r = zoom->view()->visualRect(zoom->model()->index(row, 0));
        const QPoint at = zoom->view()->viewport()->mapToGlobal(r.center());
        ASSERT_TRUE(X(" mousemove --sync " + std::to_string(at.x()) + " " + std::to_string(at.y()) +
                      " sleep 0.2 click 1 sleep 0.3"));
        if (row > 0) {
            ASSERT_DOUBLE_EQ(m_pWorkspace->GetCurrentData()->m_Zoom, std::atof(choice) / 100.0);
        }
        // A mat that fits sideways has nothing to scroll.
        if (!bar->isVisible() || bar->maximum() < 100)
            continue;
        // The thumb dragged 60 pixels to the right, from a third of the way.
        const int span = bar->width() - 2 * bar->height();
        const int thumb = bar->height() + int(double(span) * (double(bar->value()) + bar->pageStep() / 2.0) /
                                              double(bar->maximum() + bar->pageStep()));
        double leftBefore = 0, y = 0;
        m_pMat->ViewToDocument(&leftBefore, &y, 0.0, 100.0);
        const int start = bar->value();
        double ex0 = 0, ey = 0;
        m_pMat->DocumentToView(&ex0, &ey, 3.0, 1.5);
        ASSERT_TRUE(X(OnWidget(bar, thumb, bar->height() / 2) + " mousedown 1" +
                      OnWidget(bar, thumb + 20, bar->height() / 2) + " sleep 0.1" +
                      OnWidget(bar, thumb + 60, bar->height() / 2) + " sleep 0.1 mouseup 1"));
        const QImage after = Shot((std::string("repairs_scroll_") + std::to_string(row) + ".png").c_str());
        EXPECT_GT(bar->value(), start);
        long sx = 0, sy = 0;
        m_pMat->GetScrollPosition(&sx, &sy);
        EXPECT_EQ(sx, bar->value());
        double leftAfter = 0;
        m_pMat->ViewToDocument(&leftAfter, &y, 0.0, 100.0);
        EXPECT_GT(leftAfter, leftBefore);
        // The ellipse's left end is further left on the screen, where the picture shows it.
        double ex1 = 0;
        m_pMat->DocumentToView(&ex1, &ey, 3.0, 1.5);
        EXPECT_LT(ex1, ex0);
        if (ex1 > 4 && ex1 + 12 < m_pView->width()) {
            EXPECT_TRUE(FilledAt(after, 3.0 + 6.0 / (96.0 * m_pMat->GetZoom()), 1.5));
            EXPECT_FALSE(FilledAt(after, 3.0 - 6.0 / (96.0 * m_pMat->GetZoom()), 1.5));
        }
    }
}

// A fast freehand stroke, a few far-apart moves, ends where the button was let go.
TEST_F(MatRepairsX, AFastFreehandStrokeEndsAtTheReleasePoint)
{
    StartShown();
    ASSERT_TRUE(ClickTool("m_buttonDrawFreehand"));
    ASSERT_EQ(m_pMat->GetToolId(), CQV_MivoToolData::DrawFreehand);
    ASSERT_TRUE(X(At(1, 1) + " mousedown 1" + At(2.5, 1.6) + At(4, 1.2) + At(6, 2) + " mouseup 1"));
    ASSERT_EQ(m_pPage->m_pRoot->m_Children.size(), 1u);
    const CQV_MivoSubPath* path = m_pPage->m_pRoot->m_Children[0]->m_PathList.GetSubPath(0);
    ASSERT_NE(path, nullptr);
    const CQV_MivoPoint* end = path->GetLastPoint();
    ASSERT_NE(end, nullptr);
    EXPECT_NEAR(end->x / 96, 6.0, 1.5 / 96);
    EXPECT_NEAR(end->y / 96, 2.0, 1.5 / 96);
    Shot("repairs_freehand_fast.png");

    // The brush with no current fill: the painted band stays solid after the release.
    Mivo_GetCurrentAppearance().SetFillType(0);
    Mivo_GetAppSettings().m_nBrushShape = 0;
    Mivo_GetAppSettings().m_fBrushThick = 0.3;
    ASSERT_TRUE(ClickTool("m_buttonDrawBrush"));
    ASSERT_TRUE(X(At(1, 4) + " mousedown 1" + Through(1, 4, 5, 4, 12) + " mouseup 1"));
    ASSERT_EQ(m_pPage->m_pRoot->m_Children.size(), 2u);
    int32_t fillType = -1;
    m_pPage->m_pRoot->m_Children[1]->GetFillType(fillType);
    EXPECT_EQ(fillType, 1);
    const QImage band = Shot("repairs_brush_no_fill.png");
    EXPECT_GT(InkIn(band, CQV_Rect<double>(2.9, 3.95, 3.1, 4.05)), 20);
    Mivo_GetCurrentAppearance().SetFillType(1);
}

// Text typed with the Text tool and put in a layer folder; Shadow chosen in the Style
// section for the folder keeps the text on the mat, and after Ctrl+Z the text is drawn
// where it stands (not at the mat's corner) and a click there selects it.
TEST_F(MatRepairsX, AShadowOnAFolderKeepsItsTextOnTheMatAndUndoPutsItBack)
{
    StartShown();
    // Layer > New Folder, then text typed with the Text tool goes into it.
    QV_SendMainMenuCommand(QV_FourCC("mLyf"));
    Pump(200);
    ASSERT_EQ(m_pPage->m_pRoot->m_Children.size(), 1u);
    CQV_MivoObject* folder = m_pPage->m_pRoot->m_Children[0];
    ASSERT_TRUE(folder->IsFolder());
    ASSERT_TRUE(ClickTool("m_buttonText"));
    ASSERT_TRUE(X(At(2, 2) + " click 1 sleep 0.3 type --delay 60 HIH"));
    ASSERT_TRUE(X(" key Escape"));
    ASSERT_EQ(m_pMat->GetToolId(), CQV_MivoToolData::Arrow);
    // The typed text moved into the folder, as the layers list's drag does.
    ASSERT_EQ(m_pPage->m_pRoot->m_Children.size(), 2u);
    CQV_MivoObject* typed = m_pPage->m_pRoot->m_Children[1] == folder ? m_pPage->m_pRoot->m_Children[0]
                                                                        : m_pPage->m_pRoot->m_Children[1];
    m_pPage->m_Selection.Clear();
    ASSERT_TRUE(m_pPage->m_pRoot->RemoveChild(typed, false, nullptr));
    ASSERT_TRUE(folder->AddChild(typed));
    m_pWorkspace->UpdateMatView(0);
    Pump(100);
    ASSERT_EQ(m_pPage->m_pRoot->m_Children.size(), 1u);
    ASSERT_EQ(folder->m_Children.size(), 1u);
    const CQV_Rect<double> text = Bounds(folder->m_Children[0]);
    ASSERT_GT(text.right - text.left, 0.2);
    const double cx = (text.left + text.right) / 2, cy = (text.top + text.bottom) / 2;
    const int inked = InkIn(Shot("repairs_shadow_typed.png"), text);
    ASSERT_GT(inked, 30);
    m_pPage->m_Selection.Clear();
    m_pPage->m_Selection.Add(folder, false, false);
    m_pWorkspace->OnSelectionChanged(&m_pPage->m_Selection, false);
    m_pWorkspace->GetPropSideBar()->SelectSectionByCode(kMivoPropEntryStyle);
    Pump(200);
    auto* styles = qobject_cast<QComboBox*>(QV_FindTaggedWidget(m_pWindow, QV_FourCC("mSty")));
    ASSERT_NE(styles, nullptr);
    ASSERT_TRUE(styles->isVisible());
    const int64_t steps = Steps();
    styles->setCurrentIndex(1);
    emit styles->activated(1);
    Pump(300);
    EXPECT_EQ(Steps(), steps + 1);
    const QImage shadowed = Shot("repairs_shadow_on_folder.png");
    EXPECT_GT(InkIn(shadowed, text), inked / 2);

    ASSERT_TRUE(X(At(7.5, 5.5) + " key ctrl+z"));
    const QImage undone = Shot("repairs_shadow_undone.png");
    EXPECT_GT(InkIn(undone, text), inked / 2);
    // Nothing is drawn at the mat's corner.
    EXPECT_EQ(InkIn(undone, CQV_Rect<double>(0.05, 0.05, 0.05 + text.right - text.left, 0.05 + text.bottom - text.top)),
              0);
    // A click on the text selects it again.
    ASSERT_TRUE(X(At(7.5, 5.5) + " click 1" + At(cx, cy) + " click 1"));
    EXPECT_GT(m_pPage->m_Selection.GetCount(), 0);
}

// The Text button held for a second lists its tools by name; the vertical-text row
// chosen, text typed and Escape pressed, the blinking cursor is gone from the mat.
TEST_F(MatRepairsX, ThePopupNamesItsToolsAndEscapeTakesTheVerticalTextCursorAway)
{
    StartShown();
    QWidget* textButton = m_pPanelView->findChild<QWidget*>("m_buttonText");
    ASSERT_NE(textButton, nullptr);
    CQV_MivoToolsButton* button = m_pWorkspace->GetToolsPanel()->GetButtonForTool(2);
    ASSERT_NE(button, nullptr);
    std::vector<std::string> labels;
    for (const auto& entry : button->GetEntries())
        labels.push_back(entry->m_Label.GetString() ? entry->m_Label.GetString() : "");
    EXPECT_EQ(labels, (std::vector<std::string>{"Text", "Vertical text", "Text on a path", "Text on an arch"}));
    ASSERT_TRUE(X(OnWidget(textButton, textButton->width() / 2, textButton->height() / 2) + " mousedown 1 sleep 1.3"));
    CQV_MivoToolsExtrasDialog* popup = button->GetPopup();
    ASSERT_TRUE(popup && popup->IsWindowVisible());
    QWidget* window = popup->GetDialogImpl() ? popup->GetDialogImpl()->GetWidget() : nullptr;
    ASSERT_NE(window, nullptr);
    const QPoint row = window->mapToGlobal(QPoint(100, 28 + 14));
    ASSERT_TRUE(X(" mousemove --sync " + std::to_string(row.x()) + " " + std::to_string(row.y()) + " sleep 0.2" +
                  " mousemove --sync " + std::to_string(row.x() + 1) + " " + std::to_string(row.y())));
    const QImage rows =
        QGuiApplication::primaryScreen()->grabWindow(0, window->x(), window->y(), window->width(), window->height()).toImage();
    if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
        rows.save(QString::fromUtf8((std::string(folder) + "/repairs_text_popup.png").c_str()));
    ASSERT_TRUE(X(" mouseup 1"));
    ASSERT_EQ(m_pMat->GetToolId(), CQV_MivoToolData::TextVert);

    ASSERT_TRUE(X(At(3, 2) + " click 1 sleep 0.3 type --delay 80 ABC"));
    const double* line = m_pMat->GetTextCursorLine();
    const double mx = (line[0] + line[2]) / 2 / 96, my = (line[1] + line[3]) / 2 / 96;
    // While typing the cursor blinks: one of four pictures a quarter second apart shows it.
    auto cursorShown = [&](const char* name) {
        int shown = 0;
        for (int i = 0; i < 4; ++i) {
            Pump(260);
            shown += InkIn(Shot(name), CQV_Rect<double>(mx - 0.01, my - 0.01, mx + 0.01, my + 0.01)) > 0 ? 1 : 0;
        }
        return shown;
    };
    EXPECT_GT(cursorShown("repairs_vertical_typing.png"), 0);
    ASSERT_TRUE(X(" key Escape"));
    EXPECT_EQ(m_pMat->GetToolId(), CQV_MivoToolData::Arrow);
    EXPECT_EQ(cursorShown("repairs_vertical_after_escape.png"), 0);
}

// A straight line drawn with the pen takes text with the text-on-path tool: a click on
// the line starts the text there, and what is typed runs along it.
TEST_F(MatRepairsX, TextOnAPathTakesAStraightPenLine)
{
    StartShown();
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_OK);
    ASSERT_TRUE(ClickTool("m_buttonDrawBezier"));
    ASSERT_TRUE(X(At(2, 4) + " click 1 sleep 0.2" + At(6, 4) + " click 1 sleep 0.2 key Return"));
    ASSERT_EQ(m_pPage->m_pRoot->m_Children.size(), 1u);
    const CQV_MivoObject* line = m_pPage->m_pRoot->m_Children[0];
    ASSERT_EQ(line->m_PathList.GetSubPathCount(), 1);
    EXPECT_FALSE(line->m_PathList.GetSubPath(0)->IsClosed());
    m_pWorkspace->SetTool(CQV_MivoToolData::TextPath);
    Pump(100);
    ASSERT_TRUE(X(At(3, 4) + " click 1 sleep 0.3 type --delay 80 ABC"));
    EXPECT_EQ(boxes.GetCount(), 0u) << (boxes.GetCount() ? boxes.GetShown()[0].text : "");
    ASSERT_EQ(m_pPage->m_pRoot->m_Children.size(), 1u);
    const CQV_MivoObject* group = m_pPage->m_pRoot->m_Children[0];
    ASSERT_EQ(group->m_Children.size(), 2u);
    const CQV_MivoObject* text = group->m_Children[0];
    EXPECT_TRUE(text->IsText());
    EXPECT_EQ(text->m_Children.size(), 3u);
    // The letters stand on the line from the click on.
    const CQV_Rect<double> b = Bounds(text);
    EXPECT_NEAR(b.left, 3.0, 0.15);
    EXPECT_NEAR(b.bottom, 4.0, 0.15);
    const QImage typed = Shot("repairs_text_on_line.png");
    EXPECT_GT(InkIn(typed, b), 30);
}

// Open pen paths of a filled drawing are stroked apart on the mat; the SVG export, as
// rsvg-convert draws it, shows them the same way: no fill inside the open V, a fill
// inside the closed triangle.
TEST_F(MatRepairsX, TheSvgExportDrawsOpenPenPathsAsTheMatDoes)
{
    StartShown();
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_NO);
    mivora_test::ScriptedFileDialogs panels;
    CQV_MivoAppearance& look = Mivo_GetCurrentAppearance();
    look.SetFillType(1);
    look.SetFillColor(CQV_Color(0xE06030u));
    ASSERT_TRUE(ClickTool("m_buttonDrawBezier"));
    ASSERT_TRUE(X(At(1, 2) + " click 1 sleep 0.2" + At(2, 4) + " click 1 sleep 0.2" + At(3, 2) +
                  " click 1 sleep 0.2 key Return"));
    ASSERT_TRUE(X(At(4, 4) + " click 1 sleep 0.2" + At(6, 4) + " click 1 sleep 0.2" + At(5, 2) +
                  " click 1 sleep 0.2 keydown shift key Return keyup shift"));
    ASSERT_EQ(m_pPage->m_pRoot->m_Children.size(), 2u);
    const QImage mat = Shot("repairs_open_path_mat.png");
    EXPECT_FALSE(FilledAt(mat, 2.0, 2.6));
    EXPECT_TRUE(FilledAt(mat, 5.0, 3.5));

    mivora_test::TempDir dir;
    const std::string svg = dir.File("open.svg"), png = dir.File("open.png");
    panels.Queue({svg});
    QV_SendMainMenuCommand(QV_FourCC("mExp"));
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return std::filesystem::exists(svg); }, 10000));
    Pump(200);
    int status = 0;
    const std::string said =
        mivora_test::RunCommand("rsvg-convert --dpi-x 96 --dpi-y 96 -b white -o '" + png + "' '" + svg + "'", &status);
    ASSERT_EQ(status, 0) << said;
    QImage drawn(QString::fromStdString(png));
    ASSERT_FALSE(drawn.isNull());
    // The picture is the whole mat.
    int64_t matW = 0, matH = 0;
    m_pWorkspace->GetCurrentData()->GetMatSizeRaw(&matW, &matH);
    ASSERT_GT(matW, 0);
    const double sx = drawn.width() / (double(matW) / 1000), sy = drawn.height() / (double(matH) / 1000);
    auto filled = [&](double x, double y) {
        const QColor c = drawn.pixelColor(int(x * sx), int(y * sy));
        return c.blue() > c.red() + 60;
    };
    if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
        drawn.save(QString::fromUtf8((std::string(folder) + "/repairs_open_path_export.png").c_str()));
    EXPECT_FALSE(filled(2.0, 2.6));
    EXPECT_TRUE(filled(5.0, 3.5));
    EXPECT_EQ(boxes.GetCount(), 0u);
}

// What is typed in the boxes of the side bar and the status bar: "50" in the zoom box
// zooms to 50%; a width typed and left leaves one Resize step; millimetres chosen
// in the Document section show on the rulers at once; the mat fills at the opacity
// the section shows.
TEST_F(MatRepairsX, TypedZoomWidthAndUnitsShowAsTyped)
{
    StartShown();
    CQV_MivoObjectShape* ellipse = AddEllipse(2, 2, 5, 4);
    auto* zoom = m_pWindow->findChild<QComboBox*>("m_comboZoom");
    ASSERT_NE(zoom, nullptr);
    ASSERT_TRUE(X(OnWidget(zoom->lineEdit(), 10, zoom->lineEdit()->height() / 2) + " click 1 key ctrl+a type 50"));
    ASSERT_TRUE(X(" key Return"));
    EXPECT_DOUBLE_EQ(m_pWorkspace->GetCurrentData()->m_Zoom, 0.5);
    EXPECT_EQ(zoom->currentText().toStdString(), "50%");
    ASSERT_TRUE(X(OnWidget(zoom->lineEdit(), 10, zoom->lineEdit()->height() / 2) + " click 1 key ctrl+a type 100"));
    ASSERT_TRUE(X(" key Return"));
    ASSERT_DOUBLE_EQ(m_pWorkspace->GetCurrentData()->m_Zoom, 1.0);
    m_pWorkspace->ScrollMatTo(0, 0);
    Pump(200);

    // The Document section's opacity is the mat's: the fill shows in its own colour.
    m_pPage->m_Selection.Clear();
    m_pWorkspace->OnSelectionChanged(&m_pPage->m_Selection, false);
    m_pWorkspace->GetPropSideBar()->SelectSectionByCode(kMivoPropEntryDocument);
    Pump(200);
    auto* opacity = qobject_cast<QLabel*>(QV_FindTaggedWidget(m_pWindow, QV_FourCC("sWsa")));
    ASSERT_NE(opacity, nullptr);
    const int percent = opacity->text().toInt();
    const QColor fill = Shot("repairs_fill_opacity.png").pixelColor(WindowPoint(3.5, 3.0));
    const QColor mat = Shot("repairs_fill_opacity.png").pixelColor(WindowPoint(7.5, 5.0));
    const double a = percent / 100.0;
    EXPECT_NEAR(fill.blue(), a * 0xE0 + (1 - a) * mat.blue(), 4) << percent;
    EXPECT_NEAR(fill.red(), a * 0x30 + (1 - a) * mat.red(), 4) << percent;

    // Millimetres: the rulers as the next zoom would draw them, at once.
    auto* units = qobject_cast<QComboBox*>(QV_FindTaggedWidget(m_pWindow, QV_FourCC("mDun")));
    ASSERT_NE(units, nullptr);
    const QRect ruler(m_pView->mapTo(m_pWindow, QPoint(0, 0)), QSize(m_pView->width(), 20));
    const QImage inches = Shot("repairs_rulers_inches.png").copy(ruler);
    units->setCurrentIndex(1);
    emit units->activated(1);
    Pump(300);
    ASSERT_EQ(m_pWorkspace->GetCurrentData()->m_Units, 1);
    const QImage shown = Shot("repairs_rulers_mm.png").copy(ruler);
    m_pWorkspace->SetZoom(1.0, 0, 0);
    m_pWorkspace->ScrollMatTo(0, 0);
    Pump(300);
    const QImage redrawn = Shot("repairs_rulers_mm_redrawn.png").copy(ruler);
    EXPECT_NE(shown, inches);
    EXPECT_EQ(shown, redrawn);
    units->setCurrentIndex(0);
    emit units->activated(0);
    Pump(200);

    // A width typed in Position and Size, Return, then the height box clicked: one step.
    ASSERT_TRUE(X(At(3.5, 3.0) + " click 1"));
    ASSERT_TRUE(m_pPage->m_Selection.Contains(ellipse));
    m_pWorkspace->GetPropSideBar()->SelectSectionByCode(kMivoPropEntryPosSize);
    Pump(200);
    auto* width = qobject_cast<QLineEdit*>(QV_FindTaggedWidget(m_pWindow, QV_FourCC("ePsw")));
    auto* height = qobject_cast<QLineEdit*>(QV_FindTaggedWidget(m_pWindow, QV_FourCC("ePsh")));
    ASSERT_TRUE(width && height && width->isVisible());
    const int64_t steps = Steps();
    ASSERT_TRUE(X(OnWidget(width, 10, width->height() / 2) + " click 1 key ctrl+a type 2"));
    ASSERT_TRUE(X(" key Return sleep 0.2" + OnWidget(height, 10, height->height() / 2) + " click 1"));
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_NEAR(Bounds(ellipse).right - Bounds(ellipse).left, 2.0, 0.01);
    const CQV_UndoAction* last = m_pWorkspace->GetCurrentData()->m_UndoManager.GetUndoAction();
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last->m_Title.GetString(), "Resize");
    ASSERT_TRUE(X(At(7.5, 5.5) + " click 1 sleep 0.3 key ctrl+z"));
    Shot("repairs_resize_undone.png");
    EXPECT_NEAR(Bounds(ellipse).right - Bounds(ellipse).left, 3.0, 0.01);
}

// The layers list tells a hidden object from an unlocked one: Object > Hide on one of
// two shapes gives its eye cell a mark unlike the unlocked lock cells, and unlike the
// visible shape's eye.
TEST_F(MatRepairsX, TheLayersListMarksHiddenAndUnlockedApart)
{
    StartShown();
    CQV_MivoObjectShape* first = AddEllipse(1, 1, 2, 2);
    AddEllipse(3, 1, 4, 2);
    m_pPage->m_Selection.Clear();
    m_pPage->m_Selection.Add(first, false, false);
    m_pWorkspace->OnSelectionChanged(&m_pPage->m_Selection, false);
    QV_SendMainMenuCommand(QV_FourCC("mObh"));
    Pump(200);
    ASSERT_FALSE(first->IsVisible());
    m_pWorkspace->GetPropSideBar()->SelectSectionByCode(kMivoPropEntryLayers);
    Pump(300);
    auto* section = dynamic_cast<CQV_MivoPropertiesSectionUI4Layers*>(m_pWorkspace->GetPropertiesUI()->GetLayers());
    ASSERT_NE(section, nullptr);
    auto* list = static_cast<QWidget*>(section->m_LayerView.GetNativeHandle());
    ASSERT_TRUE(list && list->isVisible());
    const QImage rows = list->grab().toImage();
    if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
        rows.save(QString::fromUtf8((std::string(folder) + "/repairs_layers_marks.png").c_str()));
    // The list shows the topmost object first: the visible shape, then the hidden one.
    const int64_t hiddenRow = first->m_LayerRow, shownRow = 1 - hiddenRow;
    auto cell = [&](int64_t row, int left) { return rows.copy(left, int(row * 32) + 8, 16, 16); };
    EXPECT_NE(cell(hiddenRow, 4), cell(hiddenRow, 20));
    EXPECT_NE(cell(hiddenRow, 4), cell(shownRow, 4));
    EXPECT_EQ(cell(hiddenRow, 20), cell(shownRow, 20));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
