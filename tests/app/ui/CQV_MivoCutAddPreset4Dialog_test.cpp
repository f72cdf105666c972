// The add-material-preset window and the material editor: the values a new preset
// keeps, the name checks and the replace question, the presets file (checked by
// xmllint and read back by a fresh cutter), and the editor for a selection and for
// a material group of a cut.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/cutting/drivers/CQV_MivoCutByMaterialPreset.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/records/CQV_MivoCutterSettingsToolData.h"
#include "app/ui/cutter/CQV_MivoCutAddPreset4Dialog.h"
#include "app/ui/cut/CQV_MivoCutSettings2Dialog.h"
#include "app/ui/cut/CQV_MivoCutSettings2Pane_General4.h"
#include "app/ui/cutter/CQV_MivoEditMaterialPresetDialog.h"
#include "tests/app/ui/ColorJobPage_p.h"
#include "tests/app/ui/ModalScript_p.h"
#include "tests/app/ui/PresetDialogViews_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

// 0x40: the cut window's General tab shows the tool and material block.
constexpr uint32_t kPresetTestFeatures = 0x40 | QV_MATCTL_SPEED | QV_MATCTL_PRESSURE | QV_MATCTL_HOLDER | QV_MATCTL_PASSES |
                                         QV_MATCTL_OFFSET_EDIT | QV_MATCTL_OVERCUT_EDIT;

using PresetTestCutter = mivora_test::PresetTestCutter<>;
using mivora_test::WindowClick;
using mivora_test::WindowShows;
using mivora_test::WindowTypeName;
using mivora_test::WindowView;

// What the tool controls hand the window: speed 12, pressure 7, passes 2 defined;
// the up, plunge and lift speeds offered but not defined.
CQV_MivoCutMaterialPreset* PresetNew(const char* name)
{
    auto* n = new CQV_MivoCutMaterialPreset();
    n->m_Name.SetString(name);
    n->m_nType = QV_PRESET_CUT;
    // The three setters with true mark their values as defined in m_nFlags. The plain assignments
    // further down store speeds without touching those flags, which leaves them offered but
    // undefined.
    n->SetSpeed(12, true);
    n->SetPressure(7, true);
    n->SetPasses(2, true);
    n->m_nMoveSpeed = 9, n->m_nPlungeSpeed = 3, n->m_nLiftSpeed = 4;
    // The offered set, kept apart from the defined one. Holder and blade offset are left out, and
    // the first test relies on their rows being hidden for that reason.
    n->m_nFlags2 = QV_MAT_SPEED | QV_MAT_PRESSURE | QV_MAT_PASSES | QV_MAT_MOVE_SPEED | QV_MAT_PLUNGE_SPEED |
                   QV_MAT_LIFT_SPEED;
    return n;
}

// The material editor's tests derive from this fixture too, so the temporary folder and the two
// stock presets are also theirs.
struct MivoCutAddPreset4Dialog : ::testing::Test {
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        Mivo_GetMainAppContext();
        MIVO_APP_CONTEXT* context = Mivo_GetAppContext(nullptr);
        ASSERT_NE(context, nullptr);
        // Remembered because the context outlives the test; TearDown puts it back.
        m_SavedFolder = context->folders[kMivo_FolderPresets];
        // From here on the presets files are written into the temporary folder of this test.
        context->folders[kMivo_FolderPresets].SetPath(m_Dir.path);
        Mivo_SetPresetAdders(nullptr, nullptr);
        // Stock presets: a cut one and a draw one.
        M().AddStandardPreset(new CQV_MivoCutMaterialPreset("Felt", 5, 25, QV_PRESET_CUT), true);
        // A draw preset, there so that the editor test can see it left out of a list of cut
        // materials.
        M().AddStandardPreset(new CQV_MivoCutMaterialPreset("Marker", 8, 4, QV_PRESET_DRAW), false);
        // A known starting mode: the editor test expects 1 while its dialog exists and this value
        // again afterwards.
        M().SetListMode(0);
    }
    // GoogleTest also calls this when an ASSERT has ended the test body early, so the shared
    // folder is restored in that case as well.
    void TearDown() override { Mivo_GetAppContext(nullptr)->folders[kMivo_FolderPresets] = m_SavedFolder; }
    CQV_MivoCutMaterialPresetManager& M() { return *m_Cutter.m_Model.GetMaterialPresetManager(); }
    int64_t Run(CQV_MivoCutAddPreset4Dialog& dialog, std::vector<std::function<void(QWidget*)>> steps)
    {
        return mivora_test::RunModalScript(dialog, CQV_MivoCutAddPreset4Dialog::kController,
                                           CQV_MivoCutAddPreset4Dialog::kDialogNumber, std::move(steps));
    }
    // A document of the list with one page and a square carrying the preset.
    CQV_MivoObject* AddDocumentWithSquare(CQV_MivoDataList& list, const CQV_MivoCutMaterialPreset* preset)
    {
        auto* document = new CQV_MivoData(&list);
        list.AddDocument(document, true);
        document->AddPage(new CQV_MivoPage(document));
        auto* shape = new CQV_MivoObjectShape();
        shape->m_PathList.AddRect(CQV_Rect<double>(0, 0, 96, 96));
        // The rectangle was added straight to the path list, so the bounds are refreshed by hand
        // before the shape goes on the page.
        shape->UpdateBounds();
        document->GetPage(0)->AddObject(shape, 0, nullptr);
        if (preset)
            shape->SetMaterialPreset(preset);
        return shape;
    }

    // Declared before the cutter, so it is destroyed after it and the folder exists for as long as
    // the cutter does.
    mivora_test::TempDir m_Dir;
    CQV_Path m_SavedFolder;
    PresetTestCutter m_Cutter{kPresetTestFeatures};
};

} // namespace

// Covers the step from offered to defined. A box left checked puts its flag into the finished
// preset, and an unchecked one takes it out, even when the preset came with that value defined, as
// pressure and passes do in the last case.
TEST_F(MivoCutAddPreset4Dialog, OfferedValuesShowAndTheCheckedOnesAreKept)
{
    const struct {
        const char* name;
        std::vector<const char*> uncheck;
        // The exact flags the finished preset must have after OK.
        int64_t defined;
    } cases[] = {
        // Up, plunge and lift speeds start checked although the preset does not define them.
        {"as offered", {}, QV_MAT_SPEED | QV_MAT_PRESSURE | QV_MAT_PASSES | QV_MAT_MOVE_SPEED | QV_MAT_PLUNGE_SPEED |
                               QV_MAT_LIFT_SPEED},
        {"speeds below unchecked", {"cSpU", "cSpP", "cSpL"}, QV_MAT_SPEED | QV_MAT_PRESSURE | QV_MAT_PASSES},
        {"pressure and passes unchecked", {"cPrs", "cMlc"},
         QV_MAT_SPEED | QV_MAT_MOVE_SPEED | QV_MAT_PLUNGE_SPEED | QV_MAT_LIFT_SPEED},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one cutter, so each needs its own name. A repeated "Card 1" would raise
        // the replace question, which nothing here answers.
        const std::string name = "Card " + std::to_string(++n);
        CQV_MivoCutAddPreset4Dialog dialog(nullptr, &m_Cutter, &M(), PresetNew(name.c_str()));
        std::vector<std::string> checked, shown, hidden;
        std::string type, speed, passes, plunge;
        const int64_t code = Run(dialog, {[&](QWidget* w) {
            ASSERT_NE(w, nullptr);
            // The boxes are read before any is unchecked, so the list shows how the window opened.
            for (const char* box : {"cSpd", "cPrs", "cMlc", "cSpU", "cSpP", "cSpL"})
                if (WindowView<QCheckBox>(w, box)->isChecked())
                    checked.push_back(box);
            // Only the hidden list is compared. Since each tag lands in one of the two lists, an
            // exact match there also proves that the other six rows are visible.
            for (const char* tag : {"cSpd", "sSpd", "cMlc", "sMlc", "cSpL", "sSpL", "cHld", "cBlo"})
                (WindowShows(w, tag) ? shown : hidden).push_back(tag);
            type = WindowView<QLabel>(w, "sTyp")->text().toStdString();
            speed = WindowView<QLabel>(w, "sSpd")->text().toStdString();
            passes = WindowView<QLabel>(w, "sMlc")->text().toStdString();
            plunge = WindowView<QLabel>(w, "sSpP")->text().toStdString();
            if (n == 1)
                w->grab().save(QString::fromStdString(mivora_test::CutScreenFolder() + "/add_material_preset.png"));
            // Comes after all the reading, as it changes the state that was just recorded.
            for (const char* box : c.uncheck)
                WindowView<QCheckBox>(w, box)->setChecked(false);
            WindowClick(w, "bOk");
        }});
        EXPECT_EQ(code, int64_t(QV_FourCC("ok  ")));
        // The same in all three cases, because the window opens with each offered value ticked
        // whether or not the preset defined it.
        EXPECT_EQ(checked, (std::vector<std::string>{"cSpd", "cPrs", "cMlc", "cSpU", "cSpP", "cSpL"}));
        // Offered rows show; the holder and blade offset were not offered and stay hidden.
        EXPECT_EQ(hidden, (std::vector<std::string>{"cHld", "cBlo"}));
        EXPECT_EQ(type, "Cut");
        EXPECT_EQ(speed, "12");
        EXPECT_EQ(passes, "2");
        EXPECT_EQ(plunge, "3");
        // Looked up with 0x2, while the stock preset "Felt" is looked up with 0x1 in other tests.
        CQV_MivoCutMaterialPreset* made = M().FindOwnedByName(name.c_str(), 0x2);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->m_nFlags, c.defined);
        EXPECT_FALSE(made->m_bStandard);
        EXPECT_EQ(M().GetCurrent(nullptr), made);
        // After OK the dialog has let go of the preset, so it will not free what the manager now
        // holds.
        EXPECT_EQ(dialog.GetPreset(), nullptr);
    }
}

// Follows one window through three refusals, a declined replacement and an accepted one. The
// accepted one must change the existing preset and the squares that carry it, in the document
// given to the dialog and in another one of the same list.
TEST_F(MivoCutAddPreset4Dialog, NamesAreCheckedAndAReplacementUpdatesEveryOpenDocument)
{
    auto* mine = new CQV_MivoCutMaterialPreset("Vinyl", 3, 3, QV_PRESET_CUT);
    // Speed 3 is the old value; the new preset brings 12, so the two are easy to tell apart after
    // the replacement.
    mine->SetSpeed(3, true);
    ASSERT_TRUE(M().AddUserPreset(mine, QV_PRESET_MARK_MODIFIED));
    CQV_MivoDataList documents;
    CQV_MivoObject* first = AddDocumentWithSquare(documents, mine);
    CQV_MivoObject* second = AddDocumentWithSquare(documents, mine);
    // Same name, other type: not the preset being replaced.
    CQV_MivoCutMaterialPreset drawVinyl("Vinyl", 3, 3, QV_PRESET_DRAW);
    CQV_MivoObject* drawn = AddDocumentWithSquare(documents, &drawVinyl);

    mivora_test::ScriptedMessageBoxes boxes;
    // OK to the three errors, No to the first replace question, Yes to the second.
    boxes.Queue({QV_RESULT_OK, QV_RESULT_OK, QV_RESULT_OK, QV_RESULT_NO, QV_RESULT_OK});
    // Only the first document is handed over, so the second square shows whether the change
    // reaches the other open documents.
    CQV_MivoCutAddPreset4Dialog dialog(documents.GetDocument(0), &m_Cutter, &M(), PresetNew(""));
    std::vector<int64_t> usersAfterEach;
    std::vector<bool> endedAfterEach;
    auto ok = [&](const char* name) {
        // The name is copied into the step because the parameter does not outlive the call to
        // ok(). The dialog is captured by reference and must exist until the last step has run.
        return [&, name](QWidget* w) {
            WindowTypeName(w, name);
            WindowClick(w, "bOk");
            usersAfterEach.push_back(M().GetUserCount());
            // Read directly after the click, which tells a press that was refused from one that
            // closed the window.
            endedAfterEach.push_back(dialog.IsEnded());
        };
    };
    // The escape \x01 ends at the "y", which is not a hexadecimal digit, so the name holds a
    // single control character between "Vin" and "yl". A letter from a to f in that place would
    // have become part of the number.
    const int64_t code = Run(dialog, {ok(""), ok("Vin\x01yl"), ok("Felt"), ok("Vinyl"), ok("Vinyl")});
    EXPECT_EQ(code, int64_t(QV_FourCC("ok  ")));
    ASSERT_EQ(boxes.GetCount(), 5u);
    const auto& shown = boxes.GetShown();
    EXPECT_EQ(shown[0].title, "Error");
    EXPECT_EQ(shown[0].text, "The preset has no name. Type a name for it, then press OK.");
    // A control character would not survive the presets file.
    EXPECT_NE(shown[1].text.find("control characters"), std::string::npos) << shown[1].text;
    EXPECT_EQ(shown[2].title, "Error");
    // A stock name in the same letters is refused outright, with an error and no offer to replace
    // it.
    EXPECT_NE(shown[2].text.find("\"Felt\" is the name of a material preset that comes with this cutter"),
              std::string::npos)
        << shown[2].text;
    for (size_t i : {3u, 4u}) {
        EXPECT_EQ(shown[i].title, "Replace Preset");
        EXPECT_NE(shown[i].text.find("named \"Vinyl\""), std::string::npos) << shown[i].text;
    }
    // The count never moves: refused names add nothing, and the accepted one overwrites the preset
    // that was there.
    EXPECT_EQ(usersAfterEach, (std::vector<int64_t>{1, 1, 1, 1, 1}));
    EXPECT_EQ(endedAfterEach, (std::vector<bool>{false, false, false, false, true}));
    // The user preset took the new values in its place; the objects of both documents too.
    ASSERT_EQ(M().GetUserCount(), 1);
    // The same object as before, so whoever holds a pointer to it sees the new values.
    EXPECT_EQ(M().GetUserAt(0), mine);
    EXPECT_EQ(mine->m_nSpeed, 12);
    EXPECT_EQ(mine->m_nPressure, 7);
    EXPECT_EQ(M().GetCurrent(nullptr), mine);
    for (CQV_MivoObject* o : {first, second}) {
        ASSERT_NE(o->GetMaterialPresetPointer(), nullptr);
        EXPECT_EQ(o->GetMaterialPresetPointer()->m_nSpeed, 12);
        EXPECT_EQ(o->GetMaterialPresetPointer()->m_nPasses, 2);
    }
    // The draw preset of the same name keeps its speed of 3, so material presets are matched by
    // name and type together.
    EXPECT_EQ(drawn->GetMaterialPresetPointer()->m_nSpeed, 3);
    EXPECT_EQ(dialog.GetPreset(), nullptr);
}

// Stock names are compared with letter case: "Felt" is refused in the test above, while "FELT" is
// accepted and stored next to it.
TEST_F(MivoCutAddPreset4Dialog, AStockNameInOtherLettersIsAPresetOfItsOwn)
{
    // No answers are queued, because no box is expected; the count below confirms that.
    mivora_test::ScriptedMessageBoxes boxes;
    CQV_MivoCutAddPreset4Dialog dialog(nullptr, &m_Cutter, &M(), PresetNew("FELT"));
    const int64_t code = Run(dialog, {[&](QWidget* w) { WindowClick(w, "bOk"); }});
    EXPECT_EQ(code, int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(boxes.GetCount(), 0u);
    ASSERT_EQ(M().GetUserCount(), 1);
    EXPECT_STREQ(M().GetUserAt(0)->m_Name.GetString(), "FELT");
    // The stock preset is still there under its own spelling.
    EXPECT_NE(M().FindOwnedByName("Felt", 0x1), nullptr);
}

TEST_F(MivoCutAddPreset4Dialog, ThePresetFileIsWellFormedAndReadsBackAfterARestart)
{
    // The ampersand, the quotes and the angle brackets are all markup in XML. Written out
    // unescaped, the ampersand or the "<2" would make xmllint fail.
    const char* kName = "Card & \"board\" <2 mm>";
    CQV_MivoCutAddPreset4Dialog dialog(nullptr, &m_Cutter, &M(), PresetNew(kName));
    ASSERT_EQ(Run(dialog, {[&](QWidget* w) { WindowClick(w, "bOk"); }}), int64_t(QV_FourCC("ok  ")));
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(m_Dir.path))
        files.push_back(e.path().filename().string());
    // Material presets go to a file starting with "Cut_", holder presets to one starting with
    // "Blade_", both followed by the cutter's model.
    EXPECT_EQ(files, std::vector<std::string>{"Cut_Plotter.xml"});
    int status = -1;
    const std::string out =
        mivora_test::RunCommand("xmllint --noout --nonet '" + m_Dir.path + "/Cut_Plotter.xml'", &status);
    EXPECT_EQ(status, 0) << out;

    // A fresh cutter, as after a restart, reads the same preset.
    PresetTestCutter fresh(kPresetTestFeatures);
    CQV_Path folder;
    folder.SetPath(m_Dir.path);
    ASSERT_TRUE(fresh.m_Model.LoadMaterialPresets(folder));
    CQV_MivoCutMaterialPresetManager* again = fresh.m_Model.GetMaterialPresetManager();
    // The stock presets were added to the fixture's cutter only, so the single preset found here
    // can only have come from the file.
    ASSERT_EQ(again->GetUserCount(), 1);
    const CQV_MivoCutMaterialPreset* read = again->GetUserAt(0);
    const CQV_MivoCutMaterialPreset* made = M().GetUserAt(0);
    EXPECT_STREQ(read->m_Name.GetString(), kName);
    EXPECT_EQ(read->m_nFlags, made->m_nFlags);
    EXPECT_EQ(read->m_nSpeed, 12);
    EXPECT_EQ(read->m_nPressure, 7);
    EXPECT_EQ(read->m_nPasses, 2);
    // This speed was merely offered at first. It became defined because its box stayed checked,
    // and so it has to survive the round trip too.
    EXPECT_EQ(read->m_nLiftSpeed, 4);
}

// A regular file in the folder's place makes writing fail whatever rights the test runs with. The
// braces around the stream close it at once, so the file exists before the folder is set to it.
TEST_F(MivoCutAddPreset4Dialog, AFailedSaveIsReportedAndThePresetStaysForTheSession)
{
    // A file where the presets folder should be: nothing can be written into it.
    const std::string blocked = m_Dir.path + "/blocked";
    { std::ofstream(blocked) << "x"; }
    Mivo_GetAppContext(nullptr)->folders[kMivo_FolderPresets].SetPath(blocked);
    mivora_test::ScriptedMessageBoxes boxes;
    CQV_MivoCutAddPreset4Dialog dialog(nullptr, &m_Cutter, &M(), PresetNew("Card"));
    // A failed save does not turn OK into a cancel: the window still ends normally after the one
    // message.
    EXPECT_EQ(Run(dialog, {[&](QWidget* w) { WindowClick(w, "bOk"); }}), int64_t(QV_FourCC("ok  ")));
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_NE(boxes.GetShown()[0].text.find("could not be saved to \"" + blocked + "/Cut_Plotter.xml\""),
              std::string::npos)
        << boxes.GetShown()[0].text;
    // The preset stays in the manager and can be used until the cutter goes away.
    EXPECT_EQ(M().GetUserCount(), 1);
}

// ---- the material editor

struct MivoEditMaterialPresetDialog : MivoCutAddPreset4Dialog {
    // The controller depends on the cutter's kind, so it is asked for with the same cutter the
    // dialog was built with; otherwise the script would wait for a window of another name.
    int64_t RunEditor(CQV_MivoEditMaterialPresetDialog& dialog, const CQV_MivoCutter& cutter,
                      std::function<void(QWidget*)> step)
    {
        return mivora_test::RunModalScript(dialog, CQV_MivoEditMaterialPresetDialog::ControllerFor(&cutter),
                                           CQV_MivoEditMaterialPresetDialog::kDialogNumber, {std::move(step)});
    }
    // Collects the entries of a list, or nothing when the window has no such list. An empty result
    // would satisfy a check that something is absent, so it should go together with a check that
    // something is present.
    static std::vector<std::string> Rows(QWidget* w, const char* tag)
    {
        std::vector<std::string> rows;
        if (auto* list = WindowView<QComboBox>(w, tag))
            for (int i = 0; i < list->count(); ++i)
                rows.push_back(list->itemText(i).toStdString());
        return rows;
    }
};

TEST_F(MivoEditMaterialPresetDialog, AGroupTakesTheChosenMaterialOnOk)
{
    CQV_MivoCutByMaterialPreset::CUT_MATERIAL_PRESET_GROUPS groups;
    CQV_MivoObjectShape square;
    // The square carries no material at first, so a preset found on it at the end was put there by
    // the dialog.
    square.m_PathList.AddRect(CQV_Rect<double>(0, 0, 96, 96));
    square.UpdateBounds();
    ASSERT_TRUE(groups.Build({&square}));
    CQV_MivoCutByMaterialPreset::CUT_MATERIAL_PRESET_ITEM* group = groups.GetGroup(0);
    ASSERT_NE(group, nullptr);
    const int64_t listModeBefore = M().GetListMode();
    std::vector<std::string> materials;
    bool toolListEnabled = true, holderModeEnabled = true, shotSaved = false;
    // Held by pointer so that it can be destroyed in the middle of the test: the list mode must
    // still be 1 after the run and return to its old value only when the dialog goes. Of the two
    // targets, the first is a selection and the second a group; here it is the group.
    auto dialog = std::make_unique<CQV_MivoEditMaterialPresetDialog>(nullptr, nullptr, &m_Cutter,
                                                                     CQV_MivoEditMaterialPresetDialog::TARGETS{nullptr, group});
    const int64_t code = RunEditor(*dialog, m_Cutter, [&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName().toStdString(), CQV_MivoEditMaterialPresetDialog::kController);
        materials = Rows(w, "mMat");
        toolListEnabled = WindowView<QComboBox>(w, "mTol")->isEnabled();
        holderModeEnabled = WindowView<QComboBox>(w, "mAut")->isEnabled();
        shotSaved = w->grab().save(QString::fromStdString(mivora_test::CutScreenFolder() + "/edit_material.png"));
        auto* list = WindowView<QComboBox>(w, "mMat");
        list->setCurrentIndex(list->findText("Felt"));
        // Setting the index from code does not count as a choice by the user in Qt, whose
        // activated signal stays silent. The command is therefore sent by hand, so that the dialog
        // takes in the new material.
        dialog->OnCommand(QV_FourCC("mMat"), nullptr);
        WindowClick(w, "bOk");
    });
    EXPECT_EQ(code, int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(M().GetListMode(), 1);
    dialog.reset();
    EXPECT_TRUE(shotSaved);
    // Cut presets only: the stock draw preset "Marker" is not offered.
    EXPECT_NE(std::find(materials.begin(), materials.end(), "Felt"), materials.end());
    // Means something only together with the line before it, which proves that the list was read
    // and not empty.
    EXPECT_EQ(std::find(materials.begin(), materials.end(), "Marker"), materials.end());
    EXPECT_FALSE(toolListEnabled);
    EXPECT_FALSE(holderModeEnabled);
    EXPECT_STREQ(group->m_Name.GetString(), "Felt");
    // The choice has to reach the object in the group, not just the group's own name.
    ASSERT_NE(square.GetMaterialPresetPointer(), nullptr);
    EXPECT_STREQ(square.GetMaterialPresetPointer()->m_Name.GetString(), "Felt");
    EXPECT_EQ(M().GetListMode(), listModeBefore);
}

// The list is moved to its first row and the dialog is told of it before Cancel, so the test
// covers dropping a pending change as well as leaving an untouched window.
TEST_F(MivoEditMaterialPresetDialog, ASelectionShowsItsMaterialAndCancelLeavesItAlone)
{
    CQV_MivoDataList documents;
    CQV_MivoObject* square = AddDocumentWithSquare(documents, M().FindOwnedByName("Felt", 0x1));
    CQV_MivoSelection selection(documents.GetDocument(0)->GetPage(0));
    selection.AddEntry(square, true);
    // Here the first target is filled, the selection, and the group is null.
    CQV_MivoEditMaterialPresetDialog dialog(nullptr, documents.GetDocument(0), &m_Cutter, {&selection, nullptr});
    std::string shown;
    const int64_t code = RunEditor(dialog, m_Cutter, [&](QWidget* w) {
        shown = WindowView<QComboBox>(w, "mMat")->currentText().toStdString();
        WindowView<QComboBox>(w, "mMat")->setCurrentIndex(0);
        dialog.OnCommand(QV_FourCC("mMat"), nullptr);
        WindowClick(w, "bCancel");
    });
    EXPECT_EQ(code, int64_t(QV_FourCC("not!")));
    EXPECT_EQ(shown, "Felt");
    EXPECT_STREQ(square->GetMaterialPresetPointer()->m_Name.GetString(), "Felt");
}

TEST_F(MivoEditMaterialPresetDialog, TheKnkForceOpensItsOwnLayout)
{
    PresetTestCutter knk(kPresetTestFeatures, CQV_MivoEditMaterialPresetDialog::kKnkForceKind);
    EXPECT_STREQ(CQV_MivoEditMaterialPresetDialog::ControllerFor(&knk),
                 "CQVNS_MivoEditMaterialPresetWindowController_KnkForce");
    EXPECT_STREQ(CQV_MivoEditMaterialPresetDialog::ControllerFor(&m_Cutter),
                 "CQVNS_MivoEditMaterialPresetWindowController");
    // An empty group is enough, since the window is only opened and cancelled.
    CQV_MivoCutByMaterialPreset::CUT_MATERIAL_PRESET_ITEM group;
    std::string opened;
    // Queued before the modal call, so it fires once that window's event loop runs. The function
    // called below builds its own dialog, which leaves no dialog object to pass to RunModalScript.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName().startsWith("CQVNS_MivoEditMaterialPreset")) {
                opened = w->objectName().toStdString();
                WindowClick(w, "bCancel");
            }
    });
    bool modified = true;
    const int64_t code = Mivo_RunEditMaterialPresetDialog(nullptr, nullptr, nullptr, &knk, {nullptr, &group}, &modified);
    EXPECT_EQ(code, int64_t(QV_FourCC("not!")));
    EXPECT_EQ(opened, "CQVNS_MivoEditMaterialPresetWindowController_KnkForce");
}

// ---- the add buttons of the cut window's General tab

namespace {

class PresetTestDevice : public CQV_MivoDevice {
public:
    // Reports success without doing anything, as no job is sent in these tests.
    bool CloseJob() override { return true; }
};

// Answers the first visible window of the controller with the name, then OK.
struct PresetWindowAnswerer {
    // Works from construction until it goes out of scope. Both strings are kept as pointers, so
    // they must outlive it; the callers pass literals and a constant.
    PresetWindowAnswerer(const char* controller, const char* name) : m_Controller(controller), m_Name(name)
    {
        m_Poll.setInterval(20);
        QObject::connect(&m_Poll, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (m_bAnswered || !w->isVisible() || w->objectName() != QLatin1String(m_Controller))
                    continue;
                // Marked before the click, so that a tick arriving while OK is handled does not
                // type into the window again.
                m_bAnswered = true;
                WindowTypeName(w, m_Name);
                WindowClick(w, "bOk");
            }
        });
        m_Poll.start();
    }
    const char* m_Controller;
    const char* m_Name;
    bool m_bAnswered = false;
    // Declared last, so it is destroyed first and no tick can reach members that are already gone.
    QTimer m_Poll;
};

} // namespace

// Presses the real add buttons in the cut window. The material and the holder preset must each
// become the current entry of their list and be written to their own file.
TEST_F(MivoCutAddPreset4Dialog, TheGeneralTabsAddButtonsAddPresetsThatItsListsShow)
{
    PresetTestDevice device;
    device.BindCutter(&m_Cutter);
    CUT_JOB_LIST jobs;
    auto shape = std::make_unique<CQV_MivoObjectShape>();
    shape->m_PathList.AddRect(CQV_Rect<double>(96, 96, 192, 144));
    shape->UpdateBounds();
    jobs.m_CutByColor.SetObjects({shape.get()});
    CQV_MivoCutSettings2Dialog window(nullptr, nullptr, &jobs, &device);
    std::string material, holder;
    bool materialAnswered = false, holderAnswered = false;
    // Runs inside DoModal, because the General pane is looked up through the window once it is
    // open. It also has to end the window itself, or DoModal would not return.
    QTimer::singleShot(0, [&] {
        QWidget* general = window.m_pPaneGeneral ? window.m_pPaneGeneral->GetDialogImpl()->GetWidget() : nullptr;
        ASSERT_NE(general, nullptr);
        {
            // Lives only for this one click. The click returns after the preset window has closed,
            // so the answer flag is final when it is read.
            PresetWindowAnswerer answer(CQV_MivoCutAddPreset4Dialog::kController, "Poster board");
            WindowClick(general, "bAdd");
            materialAnswered = answer.m_bAnswered;
        }
        {
            PresetWindowAnswerer answer("CQVNS_MivoCutAddBladePresetWindowController", "Deep cut");
            WindowClick(general, "bAdH");
            holderAnswered = answer.m_bAnswered;
        }
        material = WindowView<QComboBox>(general, "mMat")->currentText().toStdString();
        holder = WindowView<QComboBox>(general, "mHol")->currentText().toStdString();
        // Cancelling the cut window does not take the presets back: each was stored when its own
        // window was closed with OK.
        window.EndWithResult(QV_FourCC("not!"));
    });
    window.DoModal(QV_GetAppInstance(), CQV_MivoCutSettings2Dialog::kController, nullptr,
                   CQV_MivoCutSettings2Dialog::kDialogNumber, nullptr);
    // The job list holds a plain pointer to the shape and, being declared earlier, outlives it.
    // Clearing it here drops that pointer while the shape still exists.
    jobs.m_CutByColor.Clear();
    EXPECT_TRUE(materialAnswered);
    EXPECT_TRUE(holderAnswered);
    EXPECT_EQ(material, "Poster board");
    // Searched for instead of compared, since the holder entry may show more than the name.
    EXPECT_NE(holder.find("Deep cut"), std::string::npos) << holder;
    EXPECT_NE(M().FindOwnedByName("Poster board", 0x2), nullptr);
    EXPECT_TRUE(std::filesystem::exists(m_Dir.path + "/Cut_Plotter.xml"));
    EXPECT_TRUE(std::filesystem::exists(m_Dir.path + "/Blade_Plotter.xml"));
}
