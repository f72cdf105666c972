// The pen colour window opened from the appearance section's stroke swatch in a
// workspace without a window: sets and pens made, renamed and deleted through
// the settings menu and the name prompt, the pen given with OK; the objects, the
// undo list and the ".pens" files (checked by xmllint and read again) read back.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/document/CQV_MivoAppearance.h"
#include "app/document/CQV_MivoPen.h"
#include "app/ui/effects/CQV_MivoPenColorDialog.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Appearance.h"
#include "tests/app/ui/PropertiesSectionTest_p.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

namespace fs = std::filesystem;

// Counts the message boxes answered since SetUp, so a test can tell a refusal that raised a notice
// from a silent one.
int g_PenDialogNotices = 0;
// Stands in for the user at each message box: it counts the call and answers OK at once, so no
// test waits on a box.
uint64_t PenDialogAnswer(const CQV_MessageBoxOptions&, const char*, const char*)
{
    ++g_PenDialogNotices;
    return QV_RESULT_OK;
}

// Each test starts with two sets on disk and in the list, and two selected squares that both carry
// the pen Green from Markers.
class PenDialogTest : public ::testing::Test, public mivora_test::PropertiesSectionDriver {
public:
    void SetUp() override
    {
        Mivo_GetCurrentAppearance().Reset();
        // The list under the null key is shared beyond this fixture. One that already exists is
        // borrowed and only emptied in TearDown; one made here is also deleted there.
        ownSets = Mivo_FindPenSetList(nullptr) == nullptr;
        sets = ownSets ? Mivo_CreatePenSetList(nullptr) : Mivo_FindPenSetList(nullptr);
        ASSERT_NE(sets, nullptr);
        sets->Clear();
        folder = dir.path + "/Pens";
        fs::create_directories(folder);
        sets->SetFilePath(CQV_Path(folder.c_str()));
        // Packed colours carry red in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
        // Standard is added first and so takes index 0, Markers index 1; the tests rely on that
        // order.
        standard = AddSet("Standard", {{"Red", 0x0000FF}, {"Blue", 0xFF0000}});
        markers = AddSet("Markers", {{"Green", 0x00FF00}, {"Black", 0}});
        g_PenDialogNotices = 0;
        QV_SetMessageBoxAnswerer(&PenDialogAnswer);
        section = dynamic_cast<CQV_MivoPropertiesSectionUI4Appearance*>(Open(QV_PROPERTIES_APPEARANCE));
        ASSERT_NE(section, nullptr);
        a = AddSquare(1, 1);
        b = AddSquare(3, 1);
        for (CQV_MivoObject* o : {a, b}) {
            o->SetStrokeType(2);
            o->SetPen(markers->GetPen(0));
        }
        SelectObjects({a, b});
        ASSERT_EQ(section->GetStrokeButton().GetKind(), 2);
    }
    void TearDown() override
    {
        // The answerer goes first and the section is closed next, while the sets still exist. Only
        // then is the list deleted or emptied.
        QV_SetMessageBoxAnswerer(nullptr);
        Close();
        if (ownSets)
            Mivo_DeletePenSetList(nullptr);
        else
            sets->Clear();
        Mivo_GetCurrentAppearance().Reset();
    }
    // Builds a set, hands it to the list and writes it as "<name>.pens" in the test folder, so
    // disk and memory agree before the window opens. The set and its pens are not deleted here;
    // the returned pointer is only for looking at.
    CQV_MivoPenSet* AddSet(const char* name, std::initializer_list<std::pair<const char*, uint32_t>> pens)
    {
        auto* set = new CQV_MivoPenSet();
        set->SetName(CQV_String(name));
        for (const auto& [pen, packed] : pens) {
            auto* p = new CQV_MivoPen();
            p->Set(CQV_Color(packed), CQV_String(pen));
            set->AddPen(p);
        }
        sets->AddSet(set);
        CQV_Path file((folder + "/" + name + ".pens").c_str());
        set->WriteXml(&file);
        return set;
    }
    // Presses the swatch; the action runs in the window once it is up.
    void Edit(std::function<void(CQV_MivoPenColorDialog&, QWidget*)> action)
    {
        // The window is modal, so each action has to end by closing it with bOk or bCancel; the
        // checks after Edit read what was left behind.
        PressForModal<CQV_MivoPenColorDialog>("bSco", action);
    }
    // Runs a menu command whose name prompt gets the names in turn (the last one is taken or cancelled).
    static void NamePrompt(std::vector<std::string> names, bool cancel = false)
    {
        // Call this before the menu command: the command blocks in the prompt's own event loop,
        // and the zero timer fires inside that loop. The names are captured by value because this
        // function has returned by then.
        QTimer::singleShot(0, [names, cancel] {
            QWidget* prompt = QApplication::activeModalWidget();
            ASSERT_NE(prompt, nullptr);
            auto* box = prompt->findChild<QLineEdit*>("eNam");
            ASSERT_NE(box, nullptr);
            for (const std::string& n : names) {
                box->setText(QString::fromStdString(n));
                Click(prompt, "bOk");
            }
            // A refused name leaves the prompt up, so it is cancelled even when the caller did not
            // ask for it; otherwise the menu command would never return.
            if (cancel || QApplication::activeModalWidget() == prompt)
                Click(prompt, "bCancel");
            if (QApplication::activeModalWidget() == prompt)
                prompt->close();
        });
    }
    static void Click(QWidget* w, const char* name)
    {
        // A missing button fails the test but returns only from Click, so the caller's next lines
        // still run.
        auto* button = w->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    // Gives an empty string both for an object without a pen and for a pen without a name, so
    // comparisons need no null check.
    static std::string PenName(CQV_MivoObject* o)
    {
        CQV_MivoPen* pen = nullptr;
        o->GetPen(pen);
        return pen && pen->m_Name.GetString() ? pen->m_Name.GetString() : "";
    }
    // Pictures go to the folder named by MIVORA_TEST_SHOTS, or else to one under the system's
    // temporary folder, rather than into the fixture's own folder. The folder is created if
    // needed.
    std::string ShotPath(const char* name)
    {
        const char* f = std::getenv("MIVORA_TEST_SHOTS");
        const fs::path d = f ? fs::path(f) : fs::temp_directory_path() / "mivora_appearance_shots";
        fs::create_directories(d);
        return (d / name).string();
    }

    mivora_test::TempDir dir;
    std::string folder;
    CQV_MivoPenSetList* sets = nullptr;
    bool ownSets = false;
    CQV_MivoPenSet* standard = nullptr;
    CQV_MivoPenSet* markers = nullptr;
    CQV_MivoPropertiesSectionUI4Appearance* section = nullptr;
    CQV_MivoObject* a = nullptr;
    CQV_MivoObject* b = nullptr;
};

TEST_F(PenDialogTest, TheWindowOpensOnTheSetOfTheSelectionsPenWithThePenPicked)
{
    Edit([](CQV_MivoPenColorDialog& dialog, QWidget* w) {
        auto* list = w->findChild<QComboBox*>("mShw");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentIndex(), 1);
        ASSERT_NE(dialog.GetPenList().GetSelection(), nullptr);
        EXPECT_STREQ(dialog.GetPenList().GetSelection()->m_Name.GetString(), "Green");
        Click(w, "bCancel");
    });
}

TEST_F(PenDialogTest, OkGivesThePenToEverySelectedObjectInOneStepAndNoneWhenNothingChanged)
{
    const int64_t before = Steps();
    Edit([](CQV_MivoPenColorDialog& dialog, QWidget* w) {
        // Rows are 24 high, so y = 1 * 24 + 5 = 29 falls in the second row: index 1 of Markers,
        // which is Black.
        dialog.GetPenList().OnMouseDown(10, 1 * 24 + 5, 0);
        Click(w, "bOk");
    });
    EXPECT_EQ(PenName(a), "Black");
    EXPECT_EQ(PenName(b), "Black");
    // Two objects changed, yet the undo list grows by one, so a single Undo below brings Green
    // back.
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(LastTitle(), "Pen");
    ASSERT_NE(Mivo_GetCurrentAppearance().m_pPen, nullptr);
    EXPECT_STREQ(Mivo_GetCurrentAppearance().m_pPen->m_Name.GetString(), "Black");
    // The mask drops the top byte, leaving the three colour channels; Black packs to 0.
    EXPECT_EQ(section->GetStrokeButton().GetColor().GetPackedRgb() & 0xFFFFFF, 0u);
    // The same pen again: no step.
    Edit([](CQV_MivoPenColorDialog& dialog, QWidget* w) {
        EXPECT_STREQ(dialog.GetPenList().GetSelection()->m_Name.GetString(), "Black");
        Click(w, "bOk");
    });
    EXPECT_EQ(Steps(), before + 1);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(PenName(a), "Green");
}

// A renamed set kept its old file name, so a new set of that name overwrote it.
TEST_F(PenDialogTest, ARenamedSetAndANewSetOfItsOldNameBothSurviveAReadOfTheFiles)
{
    Edit([](CQV_MivoPenColorDialog& dialog, QWidget* w) {
        NamePrompt({"Fineliners"});
        dialog.OnMenuCommand(QV_FourCC("cPsN"));
        // The list stays on the set of the selection's pen; the new set is chosen in it.
        auto* list = w->findChild<QComboBox*>("mShw");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 3);
        list->setCurrentIndex(2);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
        // sent by hand to make the window show the third set.
        emit list->activated(2);
        ASSERT_STREQ(dialog.GetShownSet()->m_Name.GetString(), "Fineliners");
        NamePrompt({"Pastels"});
        dialog.OnMenuCommand(QV_FourCC("cPsR"));
        NamePrompt({"Fineliners"});
        dialog.OnMenuCommand(QV_FourCC("cPsN"));
        Click(w, "bCancel");
    });
    ASSERT_EQ(sets->GetCount(), 4);
    // The set now called Pastels was first saved under Fineliners, so the second Fineliners needs
    // a numbered file name beside it.
    for (const char* file : {"Fineliners.pens", "Fineliners 2.pens"}) {
        const std::string path = folder + "/" + file;
        ASSERT_TRUE(fs::exists(path)) << file;
        // The quotes keep the space in "Fineliners 2.pens" within one argument; xmllint exits with
        // 0 when the file is well formed.
        EXPECT_EQ(std::system(("xmllint --noout --nonet '" + path + "'").c_str()), 0) << file;
    }
    // A fresh list filled from the folder shows what the files hold, not what the window's list
    // remembers. Names are sorted before comparing, so the reading order does not matter.
    CQV_MivoPenSetList again;
    ASSERT_TRUE(again.Load(CQV_Path(folder.c_str())));
    std::vector<std::string> names;
    for (int64_t i = 0; i < again.GetCount(); ++i)
        names.push_back(again.GetAt(i)->m_Name.GetString());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Fineliners", "Markers", "Pastels", "Standard"}));
}

TEST_F(PenDialogTest, PenNamesDifferingOnlyInLetterCaseAreRefusedWhileSetNamesMayDiffer)
{
    Edit([](CQV_MivoPenColorDialog& dialog, QWidget* w) {
        // Kinds 1 and 2 check against the pens of the shown set, kind 3 against the set names. A
        // result of 0 means the name is accepted.
        EXPECT_EQ(dialog.CheckName(CQV_String("GREEN"), 1), CQV_MivoPenColorDialog::kPenNameTaken);
        EXPECT_EQ(dialog.CheckName(CQV_String("Green"), 2), CQV_MivoPenColorDialog::kPenNameTaken);
        EXPECT_EQ(dialog.CheckName(CQV_String(""), 1), CQV_MivoPenColorDialog::kPenNameEmpty);
        EXPECT_EQ(dialog.CheckName(CQV_String("markers"), 3), 0u);
        EXPECT_EQ(dialog.CheckName(CQV_String("Markers"), 3), CQV_MivoPenColorDialog::kSetNameTaken);
        // A set's name also goes into its file name, so a path step, a leading dot and a control
        // character are all refused.
        for (const char* bad : {"../x", ".hidden", "a\tb"})
            EXPECT_EQ(dialog.CheckName(CQV_String(bad), 3), CQV_MivoPenColorDialog::kNameUnsafe) << bad;
        // Renaming Green to "black" is refused in the prompt, which stays open until cancelled.
        NamePrompt({"black"}, true);
        // "black" collides with Black in the same set when case is ignored, so Green keeps its
        // name.
        dialog.OnMenuCommand(QV_FourCC("cPnR"));
        EXPECT_STREQ(dialog.GetPenList().GetSelection()->m_Name.GetString(), "Green");
        NamePrompt({"markers"});
        dialog.OnMenuCommand(QV_FourCC("cPsN"));
        Click(w, "bCancel");
    });
    // The one notice comes from the refused "black"; the direct CheckName calls and the accepted
    // "markers" raise none.
    EXPECT_EQ(g_PenDialogNotices, 1);
    EXPECT_EQ(sets->GetCount(), 3);
    // Either file name passes, since where file names ignore case "markers.pens" would be the same
    // file as "Markers.pens".
    EXPECT_TRUE(fs::exists(folder + "/markers.pens") || fs::exists(folder + "/markers 2.pens"));
}

TEST_F(PenDialogTest, DeletingTheSelectedPenClearsTheSelectionAndOkIsThenIgnored)
{
    bool stayed = false;
    Edit([&](CQV_MivoPenColorDialog& dialog, QWidget* w) {
        // Green is the picked pen, so deleting it leaves Black alone in the set and nothing
        // selected.
        dialog.OnMenuCommand(QV_FourCC("cPnD"));
        EXPECT_EQ(dialog.GetPenList().GetSelection(), nullptr);
        EXPECT_EQ(dialog.GetShownSet()->GetPenCount(), 1);
        Click(w, "bOk");
        // Read before bCancel closes the window, since afterwards it could no longer be told
        // whether OK had closed it.
        stayed = QApplication::activeModalWidget() == w;
        Click(w, "bCancel");
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(g_PenDialogNotices, 1);
    CQV_MivoPenSet reread;
    // The deletion is in the file although the window was cancelled: Cancel withholds the pen from
    // the objects but does not take back edits to the sets.
    ASSERT_TRUE(reread.ReadFile(CQV_Path((folder + "/Markers.pens").c_str())));
    EXPECT_EQ(reread.GetPenCount(), 1);
}

TEST_F(PenDialogTest, PicturesOfTheWindowAndItsSettingsMenu)
{
    const std::string window = ShotPath("pen_colour_window.png");
    const std::string menu = ShotPath("pen_colour_settings_menu.png");
    Edit([&](CQV_MivoPenColorDialog&, QWidget* w) {
        // Lets pending layout and paint events run before the picture is taken.
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(QString::fromStdString(window)));
        auto* button = w->findChild<QToolButton*>("bSet");
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->menu(), nullptr);
        // QMenu counts separators as actions too, so adding one changes this number.
        EXPECT_EQ(button->menu()->actions().size(), 7);
        // The menu is never popped up here, so it has to be sized to its entries before it is
        // grabbed.
        button->menu()->adjustSize();
        EXPECT_TRUE(button->menu()->grab().save(QString::fromStdString(menu)));
        Click(w, "bCancel");
    });
    EXPECT_TRUE(fs::exists(window));
}

} // namespace
