// The View and Page menus of the running program with its main window shown, each
// item picked from the real main window's menu: the switches turn their setting and
// tick over (the grid's is seen in the window's picture), the zoom items fit the mat
// or the selection, the guide items hide and lock the page's guides, and Delete Page
// asks before it takes the page's design.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>

#include <string>

#include "app/document/CQV_MivoGuideline.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_view {

class MainWindowView : public mivora_test::MainWindowDesignTest {
protected:
    void StartShown()
    {
        StartWithShapes(false);
        m_pWindow->resize(1200, 800);
        m_pWindow->show();
        Pump(150);
    }
    QImage Picture()
    {
        Pump(60);
        return m_pWindow->grab().toImage();
    }
    double Zoom() const { return m_pWorkspace->GetMatControl()->GetZoom(); }
};

struct SwitchCase {
    const char* code;
    const char* words;
    bool CQV_MivoAppSettings::*setting;
    bool seen;  // the window's picture changes with it
};

// Each switch turns its setting and its tick over, and back when picked again.
TEST_F(MainWindowView, SwitchesTurnTheirSettingAndTickOver)
{
    const SwitchCase cases[] = {
        {"mGrd", "Grid", &CQV_MivoAppSettings::m_bShowGrid, true},
        {"mVSg", "Snap to Grid", &CQV_MivoAppSettings::m_bSnapGrid, false},
        {"mVSb", "Snap to Objects", &CQV_MivoAppSettings::m_bSnapObj, false},
        {"mVSc", "Snap to Centres", &CQV_MivoAppSettings::m_bSnapObjc, false},
        {"mVSl", "Snap to Lines", &CQV_MivoAppSettings::m_bSnapObjl, false},
        {"mVSd", "Snap to Guides", &CQV_MivoAppSettings::m_bSnapGuide, false},
        {"mPrO", "Print Outlines Only", &CQV_MivoAppSettings::m_bPrintOutlinesOnly, false},
    };
    StartShown();
    const std::string design = Design();
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.code);
        CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
        const bool was = settings.*c.setting;
        EXPECT_EQ(Ticked(c.code), was);
        EXPECT_EQ(Words(c.code), c.words);
        const QImage before = Picture();
        Pick(c.code);
        EXPECT_EQ(settings.*c.setting, !was);
        EXPECT_EQ(Ticked(c.code), !was);
        if (c.seen) {
            EXPECT_NE(Picture(), before);
        }
        Pick(c.code);
        EXPECT_EQ(settings.*c.setting, was);
        EXPECT_EQ(Ticked(c.code), was);
        if (c.seen) {
            EXPECT_EQ(Picture(), before);
        }
    }
    EXPECT_EQ(Design(), design);
    ExpectNoMessages();
}

// Zoom to Selection brings the selected design near to fill the view; Zoom to Fit
// shows the whole mat again.
TEST_F(MainWindowView, ZoomToSelectionAndZoomToFit)
{
    StartShown();
    Pick("mZmf");
    const double fit = Zoom();
    EXPECT_DOUBLE_EQ(fit, m_pWorkspace->GetMatControl()->GetFitZoom());
    Pick("mZms");
    const double selection = Zoom();
    EXPECT_GT(selection, fit * 3) << "the design is a fifth of the mat across";
    Pick("mZmf");
    EXPECT_DOUBLE_EQ(Zoom(), fit);
    Send("mZmimZmi");
    ASSERT_GT(Zoom(), fit);
    Pick("mZmf");
    EXPECT_DOUBLE_EQ(Zoom(), fit);
    ExpectNoMessages();
}

// With a guide on the page the guide items open up: Hide and Show Guides switch the
// page's guides, Lock and Unlock Guides their lock.
TEST_F(MainWindowView, GuideItemsHideShowLockAndUnlockThePagesGuides)
{
    StartShown();
    for (const char* code : {"mVGs", "mVGh", "mVGl", "mVGu", "mVGx"}) {
        ASSERT_NE(Item(code), nullptr) << code;
        EXPECT_FALSE(Item(code)->isEnabled()) << code << " with no guide";
    }
    const char* window = "CQVNS_MivoGuidelinesWindowController";
    WindowSteps steps;
    steps.Add(window, [&] { return VisibleWindowNamed(window); }, [&](QWidget* w) {
        auto* type = w->findChild<QComboBox*>("mTyp");
        ASSERT_NE(type, nullptr);
        type->setCurrentIndex(1);
        emit type->activated(1);
        mivora_test::TypeInto(w, "eGlx", "3");
        mivora_test::TypeInto(w, "eGly", "0");
        mivora_test::ClickShown(w, "bAdd");
        mivora_test::ClickShown(w, "bOk");
    });
    ASSERT_TRUE(mivora_test::SendAndAnswer(mivora_test::CommandOf("mVGe"), steps));
    ASSERT_NE(Page()->GetGuides(), nullptr);
    ASSERT_EQ(Page()->GetGuides()->m_vVertical.size(), 1u);
    const CQV_MivoGuideline& guide = Page()->GetGuides()->m_vVertical[0];
    ASSERT_TRUE(Page()->m_ShowGuides);
    const QImage shown = Picture();
    Pick("mVGh");
    EXPECT_FALSE(Page()->m_ShowGuides);
    EXPECT_NE(Picture(), shown) << "the guide is no longer drawn";
    Pick("mVGs");
    EXPECT_TRUE(Page()->m_ShowGuides);
    EXPECT_EQ(Picture(), shown);
    ASSERT_FALSE(guide.m_bLocked);
    Pick("mVGl");
    EXPECT_TRUE(guide.m_bLocked);
    Pick("mVGu");
    EXPECT_FALSE(guide.m_bLocked);
    ExpectNoMessages();
}

// Page > Delete Page asks first: Cancel keeps the page, OK takes it with its design
// in one undo step.
TEST_F(MainWindowView, DeletePageAsksThenTakesThePage)
{
    StartWithShapes(false);
    const std::string design = Design(true);
    ASSERT_FALSE(design.empty());
    m_Boxes.Queue({QV_RESULT_NOT});
    Pick("mPgd");
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].title, "Delete Page");
    EXPECT_EQ(m_Boxes.GetShown()[0].text, "Delete the page \"Page 1\"? Edit > Undo brings it back.");
    EXPECT_EQ(Design(true), design);
    m_Boxes.Queue({QV_RESULT_OK});
    Pick("mPgd");
    ASSERT_EQ(m_Boxes.GetCount(), 2u);
    // The project keeps one page, empty now.
    EXPECT_EQ(Document()->GetPageCount(), 1);
    EXPECT_EQ(Design(true), "");
    EXPECT_EQ(UndoWords(), "Undo (Delete Page)");
    Send("undV");
    EXPECT_EQ(Design(true), design);
}

// Rulers hides and shows the mat's rulers, Outlines Only draws the shapes as outlines
// and filled again; each is seen in the window's picture and its tick follows.
TEST_F(MainWindowView, RulersAndOutlinesOnlyShowAndHide)
{
    StartShown();
    const std::string design = Design();
    CQV_MivoControlMatUI* mat = m_pWorkspace->GetMatControl();
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    ASSERT_TRUE(mat->AreRulersShown());
    EXPECT_TRUE(Ticked("mSrl"));
    const QImage shown = Picture();
    Pick("mSrl");
    EXPECT_FALSE(mat->AreRulersShown());
    EXPECT_FALSE(settings.m_bShowRulers);
    EXPECT_FALSE(Ticked("mSrl"));
    const QImage hidden = Picture();
    EXPECT_NE(hidden, shown);
    Pick("mSrl");
    EXPECT_TRUE(mat->AreRulersShown());
    EXPECT_TRUE(Ticked("mSrl"));
    EXPECT_EQ(Picture(), shown);

    ASSERT_FALSE(settings.m_bOutlinesOnly);
    EXPECT_FALSE(Ticked("mDou"));
    Pick("mDou");
    EXPECT_TRUE(settings.m_bOutlinesOnly);
    EXPECT_TRUE(Ticked("mDou"));
    EXPECT_NE(Picture(), shown);
    Pick("mDou");
    EXPECT_FALSE(settings.m_bOutlinesOnly);
    EXPECT_FALSE(Ticked("mDou"));
    EXPECT_EQ(Picture(), shown);
    EXPECT_EQ(Design(), design);
    ExpectNoMessages();
}

// The units items set the project's units: the tick, the rulers and the side bar's
// boxes follow; a project in other units ticks its own as the menu opens.
TEST_F(MainWindowView, UnitsItemsSetTheUnits)
{
    StartShown();
    CQV_MivoData* document = Document();
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->m_Units, 0);
    auto* width = m_pWindow->findChild<QLineEdit*>("ePsw");
    ASSERT_NE(width, nullptr);
    const struct {
        const char* code;
        int32_t units;
        const char* suffix;
    } cases[] = {{"mRu2", 2, " cm"}, {"mRu3", 1, " mm"}, {"mRu1", 0, " in"}};
    QImage last = Picture();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Pick(c.code);
        EXPECT_EQ(document->m_Units, c.units);
        for (const char* other : {"mRu1", "mRu2", "mRu3"})
            EXPECT_EQ(Ticked(other), std::string(other) == c.code) << other;
        const std::string shown = width->text().toStdString();
        EXPECT_TRUE(shown.size() > 3 && shown.compare(shown.size() - 3, 3, c.suffix) == 0) << shown;
        const QImage now = Picture();
        EXPECT_NE(now, last) << "the rulers count in the new unit";
        last = now;
    }
    // Changed behind the menu's back, as a project read in millimetres would be.
    document->SetUnits(1);
    EXPECT_TRUE(Ticked("mRu3"));
    EXPECT_FALSE(Ticked("mRu1"));
    ExpectNoMessages();
}

}  // namespace main_window_view
