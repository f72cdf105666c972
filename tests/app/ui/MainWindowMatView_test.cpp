// The mat's view items of the running program, picked from the real menus: the mat the
// view shows has the document's width and height across and down in both orientations;
// a mat size that no item names ticks the custom item; with Snap to Objects off the
// centre and line snaps are offered no more but keep their ticks.

#include <gtest/gtest.h>

#include <QPixmap>

#include <cstdlib>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/app/ui/MainWindowDesign_p.h"

namespace main_window_mat_view {

class MainWindowMatView : public mivora_test::MainWindowDesignTest {
protected:
    void Shoot(const char* name)
    {
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        m_pWindow->grab().save(QString::fromStdString(std::string(folder ? folder : ".") + "/" + name));
    }
};

TEST_F(MainWindowMatView, TheViewShowsTheDocumentsMatInBothOrientations)
{
    StartRunningApp();
    m_pWindow->show();
    Send("new ");
    Pick("mSz3");
    for (const char* orientation : {"mMoH", "mMoV"}) {
        SCOPED_TRACE(orientation);
        Pick(orientation);
        Pump(30);
        EXPECT_TRUE(Ticked(orientation));
        double across = 0, down = 0, shownW = 0, shownH = 0;
        Document()->GetOrientedMatSize(&across, &down);
        m_pWorkspace->GetMatControl()->GetShownMatSize(&shownW, &shownH);
        EXPECT_DOUBLE_EQ(shownW, across);
        EXPECT_DOUBLE_EQ(shownH, down);
        EXPECT_NE(across, down) << "a 12 x 24 in mat";
        EXPECT_TRUE(Ticked("mSz3"));
    }
    EXPECT_TRUE(m_Boxes.GetShown().empty()) << "an empty page turns without a question";
    Shoot("mat_12x24_vertical.png");

    // 10 x 10 in is neither an item's size nor in the user's list.
    Document()->SetMatSizeRaw(10000, 10000);
    EXPECT_TRUE(Ticked("mSz5"));
    EXPECT_FALSE(Ticked("mSz2"));
    EXPECT_FALSE(Ticked("mSz3"));
}

TEST_F(MainWindowMatView, SnapToObjectsOffGreysTheCentreAndLineSnapsButKeepsTheirTicks)
{
    StartRunningApp();
    Send("new ");
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    if (!settings.m_bSnapObj)
        Pick("mVSb");
    if (!settings.m_bSnapObjc)
        Pick("mVSc");
    if (!settings.m_bSnapObjl)
        Pick("mVSl");
    ASSERT_TRUE(Ticked("mVSc"));
    ASSERT_TRUE(Ticked("mVSl"));
    Pick("mVSb");
    EXPECT_FALSE(settings.m_bSnapObj);
    EXPECT_FALSE(Ticked("mVSb"));
    EXPECT_FALSE(Offered("mVSc"));
    EXPECT_FALSE(Offered("mVSl"));
    EXPECT_TRUE(Ticked("mVSc"));
    EXPECT_TRUE(Ticked("mVSl"));
    Pick("mVSb");
    EXPECT_TRUE(Offered("mVSc"));
    EXPECT_TRUE(Offered("mVSl"));
}

}  // namespace main_window_mat_view
