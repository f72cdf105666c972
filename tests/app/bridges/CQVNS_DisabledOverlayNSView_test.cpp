// The darkening overlay a layout may lay over a panel: loaded from a layout file
// under the offscreen platform, it becomes its controller's outlet, halves what is
// under it across its whole area, also after a resize, and lets a click through
// to the button beneath.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

#include <fstream>
#include <string>

#include "app/bridges/CQV_MivoToolsPanelViews.h"
#include "tests/support/TestTempDir.h"
#include "tests/toolkit/ui/UiTestEnv_p.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

// A panel with a button and the overlay over the same place.
constexpr const char* kOverlayLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>OverlayPanel</class>
 <widget class="QWidget" name="OverlayPanel">
  <property name="geometry"><rect><x>0</x><y>0</y><width>120</width><height>60</height></rect></property>
  <property name="autoFillBackground"><bool>true</bool></property>
  <layout class="QGridLayout" name="grid">
   <property name="leftMargin"><number>0</number></property>
   <property name="topMargin"><number>0</number></property>
   <property name="rightMargin"><number>0</number></property>
   <property name="bottomMargin"><number>0</number></property>
   <item row="0" column="0"><widget class="QPushButton" name="bUnder"><property name="text"><string>Under</string></property><property name="sizePolicy"><sizepolicy hsizetype="Expanding" vsizetype="Expanding"><horstretch>1</horstretch><verstretch>1</verstretch></sizepolicy></property></widget></item>
   <item row="0" column="0"><widget class="CQVNS_DisabledOverlayNSView" name="m_DisabledOverlayView"><property name="sizePolicy"><sizepolicy hsizetype="Expanding" vsizetype="Expanding"><horstretch>1</horstretch><verstretch>1</verstretch></sizepolicy></property></widget></item>
  </layout>
 </widget>
 <customwidgets>
  <customwidget><class>CQVNS_DisabledOverlayNSView</class><extends>QWidget</extends><header>app/bridges/CQV_MivoToolsPanelViews.h</header></customwidget>
 </customwidgets>
 <resources/>
 <connections/>
</ui>
)";

// Sends a left press and release to the window rather than to a widget, so that Qt's own hit
// testing picks the receiver. Sending them straight to the button would pass even if the overlay
// swallowed clicks.
void Click(QWindow* window, QPoint at)
{
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The buttons argument is the state after the event, so it holds the left button for the
        // press and none for the release.
        QMouseEvent e(type, QPointF(at), QPointF(window->mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window, &e);
    }
}

} // namespace

// Grabs the panel with and without the overlay at two sizes and compares the pictures pixel by
// pixel, then clicks where the overlay and the button overlap.
TEST(DisabledOverlay, DarkensWhatIsUnderItAndLetsClicksThrough)
{
    QV_TestApp();
    QV_RegisterToolsPanelViews();
    mivora_test::TempDir dir;
    const std::string path = dir.File("OverlayPanel.ui");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadNib reads it.
    std::ofstream(path) << kOverlayLayout;
    CQVNS_DialogViewController controller;
    ASSERT_TRUE(controller.LoadNib(path, nullptr));
    QWidget* panel = controller.GetRootView();
    ASSERT_NE(panel, nullptr);
    // The layout's object name for the overlay is the same as this member's name; null here means
    // that loading did not connect the two.
    QWidget* overlay = controller.m_DisabledOverlayView;
    ASSERT_NE(overlay, nullptr);
    auto* under = panel->findChild<QPushButton*>("bUnder");
    ASSERT_NE(under, nullptr);
    panel->show();
    QApplication::processEvents();

    for (const QSize size : {QSize(120, 60), QSize(240, 90)}) {
        panel->resize(size);
        QApplication::processEvents();
        // Both widgets sit in grid cell 0,0 with expanding policies, so they must share one
        // rectangle after the resize too.
        ASSERT_EQ(overlay->geometry(), under->geometry());
        const QImage dark = panel->grab().toImage();
        // Hidden for the second grab only, so the two pictures differ just by what the overlay
        // paints.
        overlay->hide();
        const QImage light = panel->grab().toImage();
        overlay->show();
        ASSERT_EQ(dark.size(), light.size());
        int checked = 0;
        const QRect covered = overlay->geometry();
        // QRect::bottom and right are the last row and column inside, so starting one in and
        // stopping before them skips a one-pixel border. An overlay filling the 120 by 60 panel
        // gives 20 rows of 17 points, 340 in all.
        for (int y = covered.top() + 1; y < covered.bottom(); y += 3)
            for (int x = covered.left() + 1; x < covered.right(); x += 7) {
                // Where a channel is 240 without the overlay, it must lie between 118.5 and 121.5
                // with it, which leaves room for rounding.
                const QRgb d = dark.pixel(x, y), l = light.pixel(x, y);
                // Black at half opacity over the picture: each channel halves.
                EXPECT_NEAR(qRed(d), qRed(l) / 2.0, 1.5) << size.width() << " " << x << "," << y;
                EXPECT_NEAR(qGreen(d), qGreen(l) / 2.0, 1.5) << size.width() << " " << x << "," << y;
                EXPECT_NEAR(qBlue(d), qBlue(l) / 2.0, 1.5) << size.width() << " " << x << "," << y;
                ++checked;
            }
        // An empty rectangle would run no comparison at all and pass unnoticed without this count.
        EXPECT_GT(checked, 100);
        EXPECT_GE(covered.height(), size.height() - 2);
    }

    // A click on the overlay reaches the button beneath.
    int clicks = 0;
    QObject::connect(under, &QPushButton::clicked, [&clicks] { ++clicks; });
    const QPoint centre = under->geometry().center();
    // childAt passes over widgets that are transparent for mouse events, so it finds the button
    // although the overlay lies on top.
    EXPECT_EQ(panel->childAt(centre), under);
    // The native window exists only once the panel has been shown.
    ASSERT_NE(panel->windowHandle(), nullptr);
    // The button is a direct child of the top-level panel, so its geometry is already in window
    // coordinates.
    Click(panel->windowHandle(), centre);
    QApplication::processEvents();
    EXPECT_EQ(clicks, 1);
    panel->hide();
}
