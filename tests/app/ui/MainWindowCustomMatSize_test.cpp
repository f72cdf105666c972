// Cutter > Mat Size > Custom in the running program: the custom mat size window opened
// by its menu item, sizes typed in its three units and checked against the mat limits,
// a non-square mat kept the right way round, and the user's named sizes kept, replaced,
// removed and written to the preferences file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeView>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/document/CQV_MivoMatSizeList.h"
#include "app/ui/CQV_MivoCustomMatSizeDialog.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_custom_mat_size {

constexpr const char* kWindow = CQV_MivoCustomMatSizeDialog::kController;

std::vector<std::string> Rows(QWidget* w)
{
    std::vector<std::string> rows;
    if (auto* view = w->findChild<QTreeView*>("lvSz"))
        for (int r = 0; r < view->model()->rowCount(); ++r)
            rows.push_back(view->model()->index(r, 0).data().toString().toStdString());
    return rows;
}

void ClickRow(QWidget* w, int row)
{
    auto* view = w->findChild<QTreeView*>("lvSz");
    ASSERT_NE(view, nullptr);
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    ASSERT_TRUE(cell.isValid());
    const QPointF at(cell.center());
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }
}

void ChooseUnit(QWidget* w, int index)
{
    auto* units = w->findChild<QComboBox*>("mUni");
    ASSERT_NE(units, nullptr);
    units->setCurrentIndex(index);
    emit units->activated(index);
    QCoreApplication::processEvents();
}

std::string Text(QWidget* w, const char* name)
{
    auto* box = w->findChild<QLineEdit*>(name);
    return box ? box->text().toStdString() : std::string("(none)");
}

class MainWindowCustomMatSize : public mivora_test::MainWindowDesignTest {
protected:
    std::pair<int64_t, int64_t> Mat() const
    {
        int64_t w = 0, h = 0;
        Document()->GetMatSizeRaw(&w, &h);
        return {w, h};
    }
    // Picks Custom from the menu and runs `act` in the window; true once it closed.
    bool InWindow(const std::function<void(QWidget*)>& act)
    {
        WindowSteps steps;
        steps.Add(kWindow, [] { return VisibleWindowNamed(kWindow); }, act);
        return PickAndAnswer("mSz5", steps);
    }
    // Types the size (and the name to keep it under, when given) and presses OK.
    bool Type(const char* width, const char* height, const char* name = nullptr, int unit = -1)
    {
        return InWindow([&](QWidget* w) {
            if (unit >= 0)
                ChooseUnit(w, unit);
            mivora_test::TypeInto(w, "eMtw", width);
            mivora_test::TypeInto(w, "eMth", height);
            if (name) {
                auto* save = w->findChild<QCheckBox*>("cSav");
                ASSERT_NE(save, nullptr);
                if (!save->isChecked())
                    save->click();
                mivora_test::TypeInto(w, "eNam", name);
            }
            mivora_test::ClickShown(w, "bOk");
            // A refused size leaves the window open: Cancel ends it.
            QCoreApplication::processEvents();
            if (VisibleWindowNamed(kWindow))
                mivora_test::ClickShown(w, "bCancel");
        });
    }
    // The words of the menu item with a numbered id (the user's mat sizes), or "(no item)".
    std::string ItemWords(uint64_t id)
    {
        QAction* action = ItemTagged(id);
        return action ? action->text().remove('&').toStdString() : std::string("(no item)");
    }
    std::vector<std::string> Messages()
    {
        std::vector<std::string> out;
        for (const auto& shown : m_Boxes.GetShown())
            out.push_back(shown.title + ": " + shown.text);
        m_Boxes.ClearShown();
        return out;
    }
    // The custom_mat_* lines of the preferences file, read by python3 from the file.
    std::string StoredSizes()
    {
        const std::string script =
            "import os,sys\n"
            "out=[]\n"
            "for root,_,files in os.walk(sys.argv[1]):\n"
            "  for f in files:\n"
            "    if 'pexa3' not in f: continue\n"
            "    for line in open(os.path.join(root,f),encoding='utf-8'):\n"
            "      parts=line.rstrip('\\n').split('\\t')\n"
            "      if len(parts)==3 and parts[1].startswith('custom_mat_'): out.append(parts[1]+'='+parts[2])\n"
            "print(' '.join(sorted(out)))\n";
        const std::string path = m_Home.path + "/read_prefs.py";
        std::FILE* f = std::fopen(path.c_str(), "w");
        EXPECT_NE(f, nullptr);
        if (!f)
            return "";
        std::fputs(script.c_str(), f);
        std::fclose(f);
        std::FILE* pipe = popen(("/usr/bin/python3 '" + path + "' '" + m_Home.path + "/.config'").c_str(), "r");
        std::string out;
        char buf[512];
        while (pipe && std::fgets(buf, sizeof buf, pipe))
            out += buf;
        if (pipe)
            pclose(pipe);
        if (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }
};

// Typed sizes against the limits, the units, exact mils and a tall mat kept tall.
TEST_F(MainWindowCustomMatSize, TypedSizesAreCheckedAndKeptTheRightWayRound)
{
    StartWithShapes(false);
    ASSERT_TRUE(Offered("mSz5"));
    std::string title, shownW, shownH;
    ASSERT_TRUE(InWindow([&](QWidget* w) {
        title = w->windowTitle().toStdString();
        shownW = Text(w, "eMtw");
        shownH = Text(w, "eMth");
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        const std::filesystem::path dir = folder ? std::filesystem::path(folder)
                                                 : std::filesystem::temp_directory_path() / "mivora_custom_mat_shots";
        std::filesystem::create_directories(dir);
        const std::string shot = (dir / "custom-mat-size.png").string();
        w->grab().save(QString::fromStdString(shot));
        std::printf("custom mat size window picture: %s\n", shot.c_str());
        mivora_test::ClickShown(w, "bCancel");
    }));
    EXPECT_EQ(title, "Custom Mat Size");
    EXPECT_EQ(shownW, "12.00");
    EXPECT_EQ(shownH, "12.00");

    struct Case {
        const char *width, *height;
        int unit;  // -1 as the window opens (inches)
        int64_t expectW, expectH;
        const char* message;
    } cases[] = {
        {"0.99", "12", -1, 12000, 12000, "Value Out of Range: Type a value from 1.00 to 72.00."},
        {"12", "72.5", -1, 12000, 12000, "Value Out of Range: Type a value from 1.00 to 72.00."},
        {"", "12", -1, 12000, 12000, "Value Out of Range: Type a value from 1.00 to 72.00."},
        {"1", "72", -1, 1000, 72000, nullptr},
        {"6", "24", -1, 6000, 24000, nullptr},
        {"4.35", "10.0009", -1, 4350, 10000, nullptr},
        {"25.4", "609.6", 2, 1000, 24000, nullptr},
        {"2.54", "1", 1, 1000, 1000, "Value Out of Range: Type a value from 2.54 to 182.88."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        ASSERT_TRUE(Type(c.width, c.height, nullptr, c.unit));
        const std::vector<std::string> shown = Messages();
        if (c.message)
            EXPECT_EQ(shown, std::vector<std::string>{c.message});
        else
            EXPECT_TRUE(shown.empty());
        if (!c.message)
            EXPECT_EQ(Mat(), std::make_pair(c.expectW, c.expectH));
    }
    // A 6 x 24 mat: six wide and 24 high for the project and, turned horizontal, for
    // the mat drawn; the vertical orientation (the program's first) draws it turned.
    ASSERT_TRUE(Type("6", "24"));
    EXPECT_EQ(Mat(), std::make_pair(int64_t(6000), int64_t(24000)));
    ASSERT_EQ(Document()->m_Orientation, 1);
    EXPECT_EQ(m_pWorkspace->GetMatControl()->GetGridWidth(), 24);
    EXPECT_EQ(m_pWorkspace->GetMatControl()->GetGridHeight(), 6);
    m_Boxes.Queue({QV_RESULT_NO});  // the page holds shapes: turn the mat alone
    Pick("mMoH");
    m_Boxes.ClearShown();
    ASSERT_EQ(Document()->m_Orientation, 0);
    EXPECT_EQ(Mat(), std::make_pair(int64_t(6000), int64_t(24000)));
    EXPECT_EQ(m_pWorkspace->GetMatControl()->GetGridWidth(), 6);
    EXPECT_EQ(m_pWorkspace->GetMatControl()->GetGridHeight(), 24);
    // Opened again it shows the same size, not turned.
    ASSERT_TRUE(InWindow([&](QWidget* w) {
        EXPECT_EQ(Text(w, "eMtw"), "6.00");
        EXPECT_EQ(Text(w, "eMth"), "24.00");
        mivora_test::ClickShown(w, "bCancel");
    }));
    ExpectNoMessages();
}

// In millimetres a 12 x 12 mat reads 304.80; changed to centimetres, 30.48.
TEST_F(MainWindowCustomMatSize, UnitsFollowTheLastMatUnitsAndConvert)
{
    StartWithShapes(false);
    Mivo_GetAppSettings().m_nLastMatUnits = 1;
    ASSERT_TRUE(InWindow([&](QWidget* w) {
        EXPECT_EQ(w->findChild<QComboBox*>("mUni")->currentText().toStdString(), "mm");
        EXPECT_EQ(Text(w, "eMtw"), "304.80");
        EXPECT_EQ(Text(w, "eMth"), "304.80");
        ChooseUnit(w, 1);
        EXPECT_EQ(Text(w, "eMtw"), "30.48");
        EXPECT_EQ(Text(w, "eMth"), "30.48");
        ChooseUnit(w, 0);
        EXPECT_EQ(Text(w, "eMtw"), "12.00");
        mivora_test::ClickShown(w, "bCancel");
    }));
    EXPECT_EQ(Mat(), std::make_pair(int64_t(12000), int64_t(12000)));
    ExpectNoMessages();
}

// Named sizes: kept in the list and the menu, a name differing only in case asks before
// replacing, an empty name is refused, the list reaches the preferences file and comes
// back after a restart, and Remove All then Cancel empties it without touching the mat.
TEST_F(MainWindowCustomMatSize, NamedSizesAreKeptReplacedAndRemoved)
{
    StartWithShapes(false);
    ASSERT_TRUE(Type("10", "20", "Poster"));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Mat(), std::make_pair(int64_t(10000), int64_t(20000)));
    EXPECT_EQ(ItemWords(6900), "Poster (10.00\" x 20.00\")");

    // An empty name is refused and nothing is kept.
    ASSERT_TRUE(Type("8", "8", ""));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Value Out of Range: Type a name for the mat size."});
    EXPECT_EQ(Mat(), std::make_pair(int64_t(10000), int64_t(20000)));

    // "POSTER" is the same name: the question comes first; No keeps the window and the list.
    m_Boxes.Queue({QV_RESULT_NO});
    ASSERT_TRUE(Type("9", "9", "POSTER"));
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "Value Out of Range: A mat size named \"POSTER\" exists already. Replace it?"});
    EXPECT_EQ(Mat(), std::make_pair(int64_t(10000), int64_t(20000)));
    m_Boxes.Queue({QV_RESULT_OK});
    ASSERT_TRUE(Type("9", "9", "POSTER"));
    Messages();
    EXPECT_EQ(Mat(), std::make_pair(int64_t(9000), int64_t(9000)));
    ASSERT_TRUE(InWindow([&](QWidget* w) {
        EXPECT_EQ(Rows(w), std::vector<std::string>{"Poster (9.00 x 9.00 inch)"});
        mivora_test::ClickShown(w, "bCancel");
    }));

    // Another size, then a restart: both in the file, in the list and in the menu.
    ASSERT_TRUE(Type("50", "100", "Roll", 1));
    EXPECT_EQ(ItemWords(6901), "Roll (50.00 x 100.00 cm)");
    RestartRunningApp();
    m_pWindow->show();
    EXPECT_EQ(StoredSizes(),
              "custom_mat_h_0=9000 custom_mat_h_1=39370 custom_mat_name_0=Poster custom_mat_name_1=Roll "
              "custom_mat_sz=2 custom_mat_u_0=in custom_mat_u_1=cm custom_mat_w_0=9000 custom_mat_w_1=19685");
    Send("new ");
    QCoreApplication::processEvents();
    EXPECT_EQ(ItemWords(6900), "Poster (9.00\" x 9.00\")");
    const auto mat = Mat();

    // Remove one row, then Remove All and Cancel: the list is empty, the mat as it was.
    ASSERT_TRUE(InWindow([&](QWidget* w) {
        EXPECT_EQ(Rows(w).size(), 2u);
        EXPECT_FALSE(w->findChild<QWidget*>("bRem")->isEnabled());
        ClickRow(w, 1);
        EXPECT_TRUE(w->findChild<QWidget*>("bRem")->isEnabled());
        mivora_test::ClickShown(w, "bRem");
        EXPECT_EQ(Rows(w), std::vector<std::string>{"Poster (9.00 x 9.00 inch)"});
        mivora_test::ClickShown(w, "bRma");
        EXPECT_TRUE(Rows(w).empty());
        mivora_test::ClickShown(w, "bCancel");
    }));
    EXPECT_EQ(Mat(), mat);
    EXPECT_EQ(CQV_MivoMatSizeList::Find(nullptr)->GetCount(), 0);
    EXPECT_EQ(ItemWords(6900), "(no item)");
    ExpectNoMessages();
}

} // namespace main_window_custom_mat_size
