/*
 * Drives the tab control against a real QTabWidget whose pages are the widgets of three dialogs,
 * then the segmented view against a row of tool buttons. The fixture attaches the control before
 * it creates the page windows, and each test adds the pages it needs. Results are read both from
 * the control and from the Qt widgets beneath it. Pages have to leave the tab view before it is
 * destroyed, because the dialogs keep owning them.
 */
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QTabWidget>
#include <QToolButton>

#include <memory>

#include "tests/toolkit/ui/UiTestEnv_p.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_ControlTab.h"
#include "toolkit/ui/CQV_Dialog.h"

namespace {

constexpr unsigned long kTitleOk = 10026;
constexpr unsigned long kTitleCancel = 10027;
constexpr unsigned long kTitleYes = 10024;
constexpr unsigned long kNoText = 99999;

class TabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestApp();
        m_Tabs = std::make_unique<QTabWidget>();
        m_Tabs->resize(300, 200);
        ASSERT_TRUE(m_Tab.Attach(m_Tabs.get()));
        // No dialog frees the bridge object made by Attach, so the control has to.
        m_Tab.SetOwnsImpl();
        for (auto& page : m_Pages)
            ASSERT_TRUE(page.CreateWindow(0, 0, 200, 100, 0, nullptr));
    }
    void TearDown() override
    {
        // The pages belong to their dialogs, not to the tab view.
        m_Tab.RemoveAllPages();
    }

    // Members are destroyed in reverse order: the control, the tab widget, then the dialogs. A
    // QTabWidget deletes pages that are still its children, hence the emptying in TearDown.
    CQV_Dialog m_Pages[3];
    std::unique_ptr<QTabWidget> m_Tabs;
    CQV_ControlTab m_Tab;
};

TEST_F(TabTest, AddingPagesCountsAndSelectsTheNewest)
{
    // AddPage returns the new page count, while GetCurPage is a zero-based index: the third call
    // gives 3 and selects page 2.
    EXPECT_EQ(m_Tab.AddPage(&m_Pages[0], "one", kTitleOk), 1);
    EXPECT_EQ(m_Tab.AddPage(&m_Pages[1], "two", kTitleCancel), 2);
    EXPECT_EQ(m_Tab.AddPage(&m_Pages[2], "three", kTitleYes), 3);
    EXPECT_EQ(m_Tab.GetCurPage(), 2);
    // The caption comes from the text id, not from the name "two".
    EXPECT_EQ(m_Tabs->tabText(1), QString("Cancel"));
    EXPECT_EQ(m_Tab.GetPageCount(), 3);
}

TEST_F(TabTest, SelectingAPageSwitchesThePane)
{
    m_Tab.AddPage(&m_Pages[0], "one", kTitleOk);
    m_Tab.AddPage(&m_Pages[1], "two", kTitleCancel);
    // isVisible() is true only when the ancestors are shown too, so the tab widget must be shown
    // first.
    m_Tabs->show();
    EXPECT_TRUE(m_Tab.SelectPage(0));
    EXPECT_EQ(m_Tab.GetCurPage(), 0);
    EXPECT_EQ(m_Tabs->currentWidget(), m_Pages[0].GetDialogImpl()->GetWidget());
    EXPECT_TRUE(m_Pages[0].GetDialogImpl()->GetWidget()->isVisible());
    EXPECT_FALSE(m_Pages[1].GetDialogImpl()->GetWidget()->isVisible());
    m_Tab.SelectPage(7);
    EXPECT_EQ(m_Tab.GetCurPage(), 0) << "an index the tab view rejects keeps the selection";
}

TEST_F(TabTest, TitleWithoutTextAddsNothing)
{
    EXPECT_EQ(m_Tab.AddPage(&m_Pages[0], "one", kNoText), -1);
    EXPECT_EQ(m_Tab.CheckPageTitle(0, 0, 0, kNoText), -1);
    // CheckPageTitle only reports whether the id has a text; the count below stays 0.
    EXPECT_EQ(m_Tab.CheckPageTitle(0, 0, 0, kTitleOk), 0);
    EXPECT_EQ(m_Tab.GetPageCount(), 0);
}

TEST_F(TabTest, RemovingPagesLeavesTheDialogsAlive)
{
    m_Tab.AddPage(&m_Pages[0], "one", kTitleOk);
    m_Tab.AddPage(&m_Pages[1], "two", kTitleCancel);
    EXPECT_FALSE(m_Tab.DeletePage(5));
    EXPECT_TRUE(m_Tab.DeletePage(0));
    EXPECT_EQ(m_Tab.GetPageCount(), 1);
    EXPECT_TRUE(m_Tab.RemoveAllPages());
    EXPECT_EQ(m_Tab.GetPageCount(), 0);
    EXPECT_EQ(m_Tab.GetCurPage(), -1);
    ASSERT_NE(m_Pages[0].GetDialogImpl()->GetWidget(), nullptr);
    EXPECT_EQ(m_Pages[0].GetDialogImpl()->GetWidget()->width(), 200);
}

TEST(SegmentedViewTest, SelectsAmongItsButtons)
{
    QV_TestApp();
    CQV_ControlSegmentedView unattached;
    // Without a widget the answer is 0, the same as for a selected first segment.
    EXPECT_EQ(unattached.GetSelectedSegment(), 0);
    EXPECT_FALSE(unattached.SetSelectedSegment(1));

    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(&row);
        b->setCheckable(true);
        // Auto-exclusive buttons under one parent uncheck each other, so at most one segment is
        // selected.
        b->setAutoExclusive(true);
        layout->addWidget(b);
    }
    CQV_ControlSegmentedView seg;
    ASSERT_TRUE(seg.Attach(&row));
    seg.SetOwnsImpl();
    EXPECT_TRUE(seg.SetSelectedSegment(2));
    EXPECT_EQ(seg.GetSelectedSegment(), 2);
    EXPECT_TRUE(seg.SetSelectedSegment(0));
    EXPECT_EQ(seg.GetSelectedSegment(), 0);
    EXPECT_TRUE(seg.SetSegmentImage(1, "HRidges", false));
    EXPECT_FALSE(row.findChildren<QToolButton*>()[1]->icon().isNull());
}

} // namespace
