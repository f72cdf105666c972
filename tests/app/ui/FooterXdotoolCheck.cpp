// The footer in the real main window on an X server (Xvfb in the tests), driven by
// xdotool as a user drives it: the brush chosen from the tools panel shows its section
// and a width typed there gives a stroke of that width; the star chosen from the Shapes
// pop-up with 7 points typed draws a seven-pointed star; the zoom section's buttons zoom.
// Pictures of the sections are left where MIVORA_TEST_SHOTS points.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <cstdlib>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoToolData.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/shell/CQV_MivoFooterSections.h"
#include "app/ui/shell/CQV_MivoFooterToolSections.h"
#include "app/ui/shell/CQV_MivoFooterUI4.h"
#include "tests/app/ui/MatWindowXTest_p.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

class FooterX : public mivora_test::MatWindowXTest {
protected:
    // "mousemove" to a point of a widget, in the widget's own pixels.
    std::string OnWidget(QWidget* w, QPoint at) const
    {
        const QPoint p = w->mapTo(m_pWindow, at);
        return " mousemove --sync --window " + std::to_string(m_pWindow->winId()) + " " + std::to_string(p.x()) + " " +
               std::to_string(p.y());
    }
    std::string OnWidget(QWidget* w) const { return OnWidget(w, w->rect().center()); }
    // Types into a box of the footer's current section: a click, everything selected, the
    // text, Return ("type" takes every argument after it, so it runs on its own).
    bool TypeInto(QWidget* box, const char* pText)
    {
        return X(OnWidget(box) + " click 1 sleep 0.1 key ctrl+a") && X("type --delay 30 '" + std::string(pText) + "'") &&
               X("key Return");
    }
    QWidget* ToolButton(const char* pName) const
    {
        QWidget* panel = m_pWindow->findChild<QWidget*>("m_ViewTools");
        return panel ? panel->findChild<QPushButton*>(pName) : nullptr;
    }
    template <class T>
    T* SectionControl(const char* pName)
    {
        CQV_MivoFooterSectionUI* s = m_pWorkspace->GetFooter()->m_pCurrentSection;
        QWidget* view = s && s->GetDialogImpl() ? s->GetDialogImpl()->GetWidget() : nullptr;
        return view ? view->findChild<T*>(pName) : nullptr;
    }
    void Shoot(const char* pName) const
    {
        QWidget* footer = m_pWindow->findChild<QWidget*>("m_ViewFooter");
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        if (folder && footer)
            footer->grab().toImage().save(QString::fromUtf8((std::string(folder) + "/" + pName).c_str()));
    }
    std::vector<CQV_MivoObject*> Objects() const { return m_pPage->m_pRoot->m_Children; }
};

TEST_F(FooterX, BrushWidthStarPointsAndZoomButtonsFromTheFooter)
{
    Start();
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_NO);
    CQV_MivoFooterUI4* footer = m_pWorkspace->GetFooter();

    // The brush from the tools panel shows its section; half an inch typed there.
    Mivo_GetAppSettings().m_nBrushShape = 0;
    Mivo_GetAppSettings().m_fBrushThick = 0.25;
    QWidget* brush = ToolButton("m_buttonDrawBrush");
    ASSERT_NE(brush, nullptr);
    ASSERT_TRUE(X(OnWidget(brush) + " click 1"));
    ASSERT_EQ(footer->m_pCurrentSection, footer->m_pSectionBrush);
    auto* width = SectionControl<QLineEdit>("eRad");
    ASSERT_NE(width, nullptr);
    ASSERT_TRUE(width->isVisible());
    ASSERT_TRUE(TypeInto(width, "0.5"));
    EXPECT_DOUBLE_EQ(Mivo_GetAppSettings().m_fBrushThick, 0.5);
    Shoot("footer_x_brush.png");
    // A level stroke is as high as the brush is wide.
    ASSERT_TRUE(X(At(2, 3) + " mousedown 1 sleep 0.1" + Through(2, 3, 6, 3, 20) + " mouseup 1"));
    ASSERT_EQ(Objects().size(), 1u);
    const CQV_Rect<double>& stroke = Objects()[0]->m_Bounds;
    EXPECT_NEAR((stroke.bottom - stroke.top) / 96.0, 0.5, 0.03);
    EXPECT_NEAR((stroke.right - stroke.left) / 96.0, 4.5, 0.06);

    // The star from the Shapes pop-up: held, then released on its row (the sixth).
    QWidget* shapes = ToolButton("m_buttonShapeRect");
    ASSERT_NE(shapes, nullptr);
    ASSERT_TRUE(X(OnWidget(shapes, QPoint(10, 10)) + " mousedown 1 sleep 1.4" +
                  OnWidget(shapes, QPoint(10, 5 * 28 + 10)) + " sleep 0.2 mouseup 1"));
    ASSERT_EQ(m_pWorkspace->GetMatControl()->GetToolId(), CQV_MivoToolData::ShapeStar);
    ASSERT_EQ(footer->m_pCurrentSection, footer->m_pSectionShapeStar);
    auto* points = SectionControl<QLineEdit>("eCrn");
    ASSERT_NE(points, nullptr);
    ASSERT_TRUE(TypeInto(points, "7"));
    EXPECT_EQ(Mivo_GetAppSettings().m_nShapeStarPts, 7);
    Shoot("footer_x_star.png");
    ASSERT_TRUE(X(At(3, 6) + " mousedown 1 sleep 0.1" + Through(3, 6, 4.5, 6, 10) + " mouseup 1"));
    ASSERT_EQ(Objects().size(), 2u);
    EXPECT_EQ(Objects()[1]->m_PathList.GetSubPath(0)->GetAnchorCount(), 14);

    // The zoom section's buttons.
    m_pWorkspace->SetTool(CQV_MivoToolData::Zoom);
    Pump(100);
    ASSERT_EQ(footer->m_pCurrentSection, footer->m_pSectionZoom);
    CQV_MivoData* document = m_pWorkspace->GetCurrentData();
    m_pWorkspace->SetZoom(1.0, 0, 0);
    ASSERT_TRUE(X(OnWidget(SectionControl<QPushButton>("bFZi")) + " click 1"));
    EXPECT_NEAR(document->m_Zoom, 1.1, 1e-9);
    ASSERT_TRUE(X(OnWidget(SectionControl<QPushButton>("bFZo")) + " click 1 sleep 0.2 click 1"));
    EXPECT_NEAR(document->m_Zoom, 0.9, 1e-9);
    EXPECT_EQ(SectionControl<QLineEdit>("eZmm")->text().toStdString(), "90 %");
    Shoot("footer_x_zoom.png");
    const QImage window = m_pWindow->grab().toImage();
    if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
        window.save(QString::fromUtf8((std::string(folder) + "/footer_x_window.png").c_str()));
    EXPECT_EQ(boxes.GetCount(), 0u);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
