// Edit > Preferences in the running program: the options window's two pages, every
// setting changed through its control, kept after a quit and a restart, and seen to take
// effect where the program uses it (an imported drawing's size, the arrow key, the
// position section's nudge, a drag past the mat's edge).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QImage>
#include <QMouseEvent>
#include <QTabWidget>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/ui/CQV_MivoOptionsDialog.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4PosSize.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "app/bridges/CQV_MivoPropSideBarViews.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "tests/app/ui/MainWindowDesign_p.h"

namespace main_window_options {

using mivora_test::PumpUntil;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

constexpr const char* kWindow = "CQVNS_MivoOptionsWindowController";

// One setting: the page its control is on, the control, a value the user gives it that
// differs from the default, and the setting read back as text.
struct OptionRow {
    const char* control;
    int page;
    const char* given; // "1"/"0" for a box, the item index for the list, the text for a field
    std::function<std::string(const CQV_MivoAppSettings&)> stored;
    const char* expected;
};

std::string Bool(bool b) { return b ? "1" : "0"; }
std::string Num(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

const std::vector<OptionRow>& Rows()
{
    static const std::vector<OptionRow> rows = {
        {"mDpi", 0, "2", [](const CQV_MivoAppSettings& s) { return std::to_string(s.m_nSvgDpi); }, "2"},
        {"cMsz", 0, "0", [](const CQV_MivoAppSettings& s) { return Bool(s.m_bRememberLastMatSize); }, "0"},
        {"cAft", 0, "0", [](const CQV_MivoAppSettings& s) { return Bool(s.m_bAutoScaleMatToFitWindow); }, "0"},
        {"cMvs", 0, "0", [](const CQV_MivoAppSettings& s) { return Bool(s.m_bKeepMatVisible); }, "0"},
        {"cAsw", 0, "0", [](const CQV_MivoAppSettings& s) { return Bool(s.m_bAutoPropTabs); }, "0"},
        {"cFnt", 0, "0", [](const CQV_MivoAppSettings& s) { return Bool(s.m_bWarnTooManyFonts); }, "0"},
        {"cEmI", 0, "0", [](const CQV_MivoAppSettings& s) { return Bool(s.m_bEmbedImageVesk); }, "0"},
        {"cSfs", 0, "0", [](const CQV_MivoAppSettings& s) { return Bool(s.m_bShowFontMenuSample); }, "0"},
        {"cDrg", 1, "0", [](const CQV_MivoAppSettings& s) { return Bool(s.m_bKeepDragObjectsOnMat); }, "0"},
        {"cKpr", 1, "0", [](const CQV_MivoAppSettings& s) { return Bool(s.m_bKeepProportionsByDefault); }, "0"},
        // Ticked means proportions are free: the setting is the opposite.
        {"cFpr", 1, "0", [](const CQV_MivoAppSettings& s) { return Bool(s.m_bKeepProportionsFreeTransform); }, "1"},
        {"eAng", 1, "30", [](const CQV_MivoAppSettings& s) { return Num(s.m_fAngleConstrain); }, "30.0000"},
        {"eNud", 1, "0.25", [](const CQV_MivoAppSettings& s) { return Num(s.m_fNudgeIncrement); }, "0.2500"},
        {"eArr", 1, "0.5", [](const CQV_MivoAppSettings& s) { return Num(s.m_fArrowKeyIncrement); }, "0.5000"},
        {"eShz", 1, "0.2", [](const CQV_MivoAppSettings& s) { return Num(s.m_fDefaultShadowSize); }, "0.2000"},
        {"cSmp", 1, "0", [](const CQV_MivoAppSettings& s) { return Bool(s.m_bAutoSimplify); }, "0"},
        {"eSmp", 1, "25", [](const CQV_MivoAppSettings& s) { return std::to_string(s.m_nAutoSimplifyThresh); }, "25"},
        {"cFop", 1, "0", [](const CQV_MivoAppSettings& s) { return Bool(s.m_bFillClosedOnly); }, "0"},
    };
    return rows;
}

void ShowPage(QWidget* w, int page)
{
    auto* tabs = w->findChild<QTabWidget*>("tbPf");
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentIndex(page);
    QCoreApplication::processEvents();
}

// Gives the control its value as the user does: a click on a box whose tick differs, the
// list's item, the field's text and leaving the field.
void Give(QWidget* w, const OptionRow& row)
{
    ShowPage(w, row.page);
    if (auto* box = w->findChild<QCheckBox*>(row.control)) {
        ASSERT_TRUE(box->isVisible()) << row.control;
        if (box->isChecked() != (row.given[0] == '1'))
            box->click();
    } else if (auto* list = w->findChild<QComboBox*>(row.control)) {
        list->setCurrentIndex(std::atoi(row.given));
        emit list->activated(list->currentIndex());
    } else {
        mivora_test::TypeInto(w, row.control, row.given);
    }
}

// What the control shows: the tick, the item index or the text.
std::string Shows(QWidget* w, const OptionRow& row)
{
    if (auto* box = w->findChild<QCheckBox*>(row.control))
        return Bool(box->isChecked());
    if (auto* list = w->findChild<QComboBox*>(row.control))
        return std::to_string(list->currentIndex());
    auto* field = w->findChild<QLineEdit*>(row.control);
    return field ? field->text().toStdString() : std::string("(none)");
}

std::string ShotsFolder()
{
    const char* folder = std::getenv("MIVORA_TEST_SHOTS");
    const std::filesystem::path dir =
        folder ? std::filesystem::path(folder) : std::filesystem::temp_directory_path() / "mivora_options_shots";
    std::filesystem::create_directories(dir);
    return dir.string();
}

class MainWindowOptions : public mivora_test::MainWindowDesignTest {
protected:
    void Start()
    {
        StartRunningApp();
        ShowWithNewProject();
    }
    void Restart()
    {
        RestartRunningApp();
        ShowWithNewProject();
    }
    void ShowWithNewProject()
    {
        ASSERT_NE(m_pWindow, nullptr);
        m_pWindow->resize(1200, 800);
        m_pWindow->show();
        Send("new ");
        QCoreApplication::processEvents();
        ASSERT_NE(Page(), nullptr);
    }
    // Opens the window by its menu item and runs `act` in it; true once it closed.
    bool InOptions(const std::function<void(QWidget*)>& act)
    {
        WindowSteps steps;
        steps.Add(kWindow, [] { return VisibleWindowNamed(kWindow); }, act);
        return PickAndAnswer("pref", steps);
    }
    CQV_MivoObject* AddRect(double l, double t, double r, double b)
    {
        auto* shape = new CQV_MivoObjectShape();
        shape->m_PathList.AddRect(CQV_Rect<double>(l * 96, t * 96, r * 96, b * 96));
        shape->RecomputeBounds();
        Page()->AddObject(shape, 0, nullptr);
        Page()->m_Selection.Clear();
        Page()->m_Selection.Add(shape, false, true);
        m_pWorkspace->OnSelectionEdited(&Page()->m_Selection, 0);
        m_pWorkspace->UpdateMatView(0);
        QCoreApplication::processEvents();
        return shape;
    }
    CQV_Rect<double> Selected()
    {
        CQV_Rect<double> b;
        Page()->m_Selection.GetBounds(b, 0);
        return b;
    }
    QWidget* MatView() { return static_cast<QWidget*>(m_pWorkspace->GetMat()->GetViewBridge()->GetNativeView()); }
    QPoint OnMat(double x, double y)
    {
        double vx = 0, vy = 0;
        m_pWorkspace->GetMat()->DocumentToView(&vx, &vy, x, y);
        return QPoint(int(vx), int(vy));
    }
    void Mouse(QEvent::Type type, QPoint at)
    {
        QWidget* view = MatView();
        const QPointF local(at);
        QMouseEvent event(type, local, view->mapToGlobal(local), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
        QCoreApplication::processEvents();
    }
    // A one-inch square at (2, top) dragged by its centre to x = -3 on the mat: its left edge.
    double LeftAfterDragPastTheMat(double top)
    {
        AddRect(2, top, 3, top + 1);
        const QPoint from = OnMat(2.5, top + 0.5), to = OnMat(-3, top + 0.5);
        Mouse(QEvent::MouseButtonPress, from);
        Mouse(QEvent::MouseMove, (from + to) / 2);
        Mouse(QEvent::MouseMove, to);
        Mouse(QEvent::MouseButtonRelease, to);
        return Selected().left;
    }
    // The width in inches of a drawing of a 144 x 72 rectangle in user units, imported.
    double ImportedWidth()
    {
        const std::string path = m_Home.path + "/units.svg";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (!f)
            return 0;
        std::fputs("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"144\" height=\"72\" fill=\"#c00000\"/></svg>",
                   f);
        std::fclose(f);
        Page()->m_Selection.Clear();
        m_Panels.Queue({path});
        Pick("mImp");
        EXPECT_TRUE(PumpUntil([&] { return Page()->m_Selection.GetCount() > 0; }, 5000));
        const CQV_Rect<double> b = Selected();
        return b.right - b.left;
    }
    std::string Shot(QWidget* w, const char* name)
    {
        const std::string path = ShotsFolder() + "/" + name;
        w->grab().save(QString::fromStdString(path));
        std::printf("options window picture: %s\n", path.c_str());
        return path;
    }
};

// Every setting of both pages changed through its control and OK: the record holds the
// new values, a quit and a restart keep them, and the window shows them again.
TEST_F(MainWindowOptions, EverySettingOfBothPagesIsKeptAfterARestart)
{
    Start();
    ASSERT_TRUE(Offered("pref"));
    std::vector<std::string> before;
    ASSERT_TRUE(InOptions([&](QWidget* w) {
        for (const OptionRow& row : Rows())
            before.push_back(Shows(w, row));
        for (const OptionRow& row : Rows())
            Give(w, row);
        ShowPage(w, 0);
        Shot(w, "options-general.png");
        ShowPage(w, 1);
        Shot(w, "options-edit.png");
        mivora_test::ClickShown(w, "bOk");
    }));
    // The window opened on the defaults: each row's value is a change.
    ASSERT_EQ(before.size(), Rows().size());
    for (size_t i = 0; i < Rows().size(); ++i) {
        EXPECT_EQ(Rows()[i].stored(Mivo_GetAppSettings()), Rows()[i].expected) << Rows()[i].control;
        EXPECT_NE(before[i], Rows()[i].given) << Rows()[i].control << " showed the given value already";
    }

    Restart();
    for (const OptionRow& row : Rows())
        EXPECT_EQ(row.stored(Mivo_GetAppSettings()), row.expected) << row.control << " after the restart";
    ASSERT_TRUE(InOptions([&](QWidget* w) {
        for (const OptionRow& row : Rows()) {
            const std::string shown = Shows(w, row);
            // The fields show the number as the page formats it.
            if (row.control[0] == 'e')
                EXPECT_NEAR(std::atof(shown.c_str()), std::atof(row.given), 1e-9) << row.control << ": " << shown;
            else
                EXPECT_EQ(shown, row.given) << row.control;
        }
        mivora_test::ClickShown(w, "bCancel");
    }));
    ExpectNoMessages();
}

// The settings where the program uses them: the SVG resolution sizes an imported
// drawing, the arrow key and the position section's nudge move by their steps, and a
// drag past the mat's edge stops there only while keep-on-mat is ticked.
TEST_F(MainWindowOptions, SettingsTakeEffectWhereTheProgramUsesThem)
{
    Start();
    EXPECT_NEAR(ImportedWidth(), 2.0, 1e-6) << "144 units at 72 a inch";
    ASSERT_TRUE(InOptions([&](QWidget* w) {
        Give(w, {"mDpi", 0, "2", nullptr, nullptr});
        Give(w, {"eArr", 1, "0.5", nullptr, nullptr});
        Give(w, {"eNud", 1, "0.25", nullptr, nullptr});
        Give(w, {"cDrg", 1, "0", nullptr, nullptr});
        mivora_test::ClickShown(w, "bOk");
    }));
    EXPECT_NEAR(ImportedWidth(), 1.5, 1e-6) << "144 units at 96 a inch";

    AddRect(2, 2, 3, 3);
    const double left = Selected().left;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(MatView(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(MatView(), &release);
    QCoreApplication::processEvents();
    EXPECT_NEAR(Selected().left - left, 0.5, 1e-6) << "the arrow key's step";

    auto* section = m_pWorkspace->GetPropertiesUI()->GetPosSize();
    auto* root = static_cast<QWidget*>(QV_GetDialogView(section));
    ASSERT_NE(root, nullptr);
    auto* nudgeLeft = qobject_cast<QAbstractButton*>(QV_FindTaggedWidget(root, QV_NameToTag("bNdl")));
    ASSERT_NE(nudgeLeft, nullptr);
    const double moved = Selected().left;
    nudgeLeft->click();
    QCoreApplication::processEvents();
    EXPECT_NEAR(Selected().left - moved, -0.25, 1e-6) << "the position section's nudge";

    EXPECT_NEAR(LeftAfterDragPastTheMat(6), -3.5, 0.05) << "free to leave the mat";
    ASSERT_TRUE(InOptions([&](QWidget* w) {
        Give(w, {"cDrg", 1, "1", nullptr, nullptr});
        mivora_test::ClickShown(w, "bOk");
    }));
    // The square stops where its right edge meets the mat's left edge.
    EXPECT_NEAR(LeftAfterDragPastTheMat(8), -1.0, 0.05) << "kept on the mat";
    ExpectNoMessages();
}

// "Never fill open paths": an open V filled red shows no fill inside it while the box is
// ticked (the first setting), and is filled once it is cleared in the window.
TEST_F(MainWindowOptions, NeverFillOpenPathsDecidesWhetherAnOpenPathIsFilled)
{
    Start();
    auto* v = new CQV_MivoObjectShape();
    v->m_PathList.MoveTo(0, 2 * 96.0, 2 * 96.0);
    v->m_PathList.LineTo(3 * 96.0, 4 * 96.0);
    v->m_PathList.LineTo(4 * 96.0, 2 * 96.0);
    v->m_PathList.EndPath(0);
    v->m_PathList.UpdateBounds();
    v->RecomputeBounds();
    v->SetFillType(1);
    v->SetFillColor(CQV_Color(0x0000FFu));  // red
    v->SetStrokeType(0);
    Page()->AddObject(v, 0, nullptr);
    ASSERT_FALSE(v->m_PathList.GetSubPath(0)->m_Closed);
    // Red inside the V, as the mat view shows it.
    auto redInside = [&] {
        m_pWorkspace->UpdateMatView(0);
        QCoreApplication::processEvents();
        const QImage shot = MatView()->grab().toImage();
        const QPoint at = OnMat(3, 2.6);
        const QColor c = shot.pixelColor(at * shot.devicePixelRatio());
        return c.red() > 200 && c.green() < 80 && c.blue() < 80;
    };
    EXPECT_TRUE(Mivo_GetAppSettings().m_bFillClosedOnly);
    EXPECT_FALSE(redInside()) << "ticked: the open path is not filled";
    ASSERT_TRUE(InOptions([&](QWidget* w) {
        Give(w, {"cFop", 1, "0", nullptr, nullptr});
        mivora_test::ClickShown(w, "bOk");
    }));
    EXPECT_TRUE(redInside()) << "cleared: the open path is filled";
    MatView()->grab().save(QString::fromStdString(ShotsFolder() + "/open-path-filled.png"));
    ASSERT_TRUE(InOptions([&](QWidget* w) {
        Give(w, {"cFop", 1, "1", nullptr, nullptr});
        mivora_test::ClickShown(w, "bOk");
    }));
    EXPECT_FALSE(redInside()) << "ticked again";
    ExpectNoMessages();
}

// "Warn when too many fonts are installed": with the limit below the fonts this machine
// has, a start shows the notice with their number while the box is ticked, and no
// notice after it was cleared and the program restarted.
TEST_F(MainWindowOptions, TooManyFontsNoticeFollowsItsSetting)
{
    struct LimitScope {
        long saved = CQV_MivoWorkspaceUI::s_nTooManyFonts;
        ~LimitScope() { CQV_MivoWorkspaceUI::s_nTooManyFonts = saved; }
    } scope;
    CQV_MivoWorkspaceUI::s_nTooManyFonts = 0;
    Start();
    ASSERT_NE(m_pWorkspace->GetFontList(), nullptr);
    const long fonts = m_pWorkspace->GetFontList()->GetCount(CQV_MivoFontList::kListAll);
    ASSERT_GT(fonts, 0);
    auto notices = [&] {
        std::vector<std::string> out;
        for (const auto& shown : m_Boxes.GetShown())
            out.push_back(shown.title + ": " + shown.text);
        m_Boxes.ClearShown();
        return out;
    };
    const std::string notice = "Many Fonts Installed: " + std::to_string(fonts) +
                               " fonts are installed. With so many, the font lists open slowly; removing the fonts "
                               "you do not use makes them quicker. This warning can be turned off in Preferences.";
    EXPECT_EQ(notices(), std::vector<std::string>{notice});
    ASSERT_TRUE(InOptions([&](QWidget* w) {
        Give(w, {"cFnt", 0, "0", nullptr, nullptr});
        mivora_test::ClickShown(w, "bOk");
    }));
    Restart();
    EXPECT_TRUE(notices().empty()) << "cleared: no notice";
    ASSERT_TRUE(InOptions([&](QWidget* w) {
        Give(w, {"cFnt", 0, "1", nullptr, nullptr});
        mivora_test::ClickShown(w, "bOk");
    }));
    Restart();
    EXPECT_EQ(notices(), std::vector<std::string>{notice}) << "ticked again";
    // Below the limit nothing is said.
    CQV_MivoWorkspaceUI::s_nTooManyFonts = fonts;
    EXPECT_FALSE(m_pWorkspace->WarnIfTooManyFonts());
    ExpectNoMessages();
}

// In millimetres: a nudge of 0.1 in shows as 2.540 mm and a typed 5 is stored as 5/25.4
// in. Restore Defaults then Cancel, and the close box, change nothing; the free-transform
// box shows the opposite of its setting; and the window can open on its Edit page.
TEST_F(MainWindowOptions, UnitsDefaultsCancelAndTheCloseBox)
{
    Start();
    Pick("mRu3");
    ASSERT_EQ(Document()->m_Units, 1);
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    settings.m_fNudgeIncrement = 0.1;
    settings.m_bKeepProportionsFreeTransform = true;
    settings.m_bDocumentSectionFlag = true;
    std::string nudge, freeBox;
    ASSERT_TRUE(InOptions([&](QWidget* w) {
        ShowPage(w, 1);
        nudge = w->findChild<QLineEdit*>("eNud")->text().toStdString();
        freeBox = Bool(w->findChild<QCheckBox*>("cFpr")->isChecked());
        EXPECT_FALSE(w->findChild<QCheckBox*>("cFsh")->isVisible());
        mivora_test::TypeInto(w, "eNud", "5");
        EXPECT_EQ(w->findChild<QLineEdit*>("eNud")->text().toStdString(), "5.000 mm");
        mivora_test::ClickShown(w, "bOk");
    }));
    EXPECT_EQ(nudge, "2.540 mm");
    EXPECT_EQ(freeBox, "0") << "the setting is on, the box shows it off";
    EXPECT_NEAR(settings.m_fNudgeIncrement, 5 / 25.4, 1e-12);
    EXPECT_FALSE(settings.m_bDocumentSectionFlag) << "OK always clears the hidden flag";
    EXPECT_EQ(Document()->m_Units, 1) << "OK keeps the document's units";

    // Restore Defaults (answered Yes) shows the defaults; Cancel keeps the settings.
    settings.m_nSvgDpi = 4;
    m_Boxes.Queue({QV_RESULT_OK});
    std::string afterDefaults;
    ASSERT_TRUE(InOptions([&](QWidget* w) {
        mivora_test::ClickShown(w, "bDef");
        afterDefaults = std::to_string(w->findChild<QComboBox*>("mDpi")->currentIndex()) + " " +
                        w->findChild<QLineEdit*>("eNud")->text().toStdString();
        mivora_test::ClickShown(w, "bCancel");
    }));
    EXPECT_EQ(afterDefaults, "0 0.254 mm");
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].title, "Restore Defaults");
    m_Boxes.ClearShown();
    EXPECT_EQ(settings.m_nSvgDpi, 4);
    EXPECT_NEAR(settings.m_fNudgeIncrement, 5 / 25.4, 1e-12);

    // The close box saves nothing either.
    ASSERT_TRUE(InOptions([&](QWidget* w) {
        Give(w, {"mDpi", 0, "1", nullptr, nullptr});
        w->close();
    }));
    EXPECT_EQ(settings.m_nSvgDpi, 4);

    // Opened on page 1, the window shows Edit; its tabs are the two pages' names.
    std::string current, titles;
    WindowSteps steps;
    steps.Add(kWindow, [] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        auto* tabs = w->findChild<QTabWidget*>("tbPf");
        current = tabs->tabText(tabs->currentIndex()).toStdString();
        titles = tabs->tabText(0).toStdString() + "|" + tabs->tabText(1).toStdString();
        Shot(w, "options-opened-on-edit.png");
        mivora_test::ClickShown(w, "bCancel");
    });
    m_pWorkspace->RunOptionsDialog(new CQV_MivoOptionsDialog(m_pWorkspace, &settings, CQV_MivoOptionsDialog::kPageEdit));
    steps.Stop();
    EXPECT_TRUE(steps.AllDone());
    EXPECT_EQ(current, "Edit");
    EXPECT_EQ(titles, "General|Edit");
    ExpectNoMessages();
}

} // namespace main_window_options
