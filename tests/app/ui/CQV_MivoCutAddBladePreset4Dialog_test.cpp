// The add-holder-preset window: its lines by what the new preset gives, the name
// checks and the replace question, and the whole road from the tool controls'
// add button to the presets file (checked by xmllint and read back).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/document/CQV_MivoData.h"
#include "app/records/CQV_MivoBladePreset.h"
#include "app/ui/cutter/CQV_MivoCutAddBladePreset4Dialog.h"
#include "app/ui/cutter/CQV_MivoCutSettingsMaterialControls4.h"
#include "tests/app/ui/ColorJobPage_p.h"
#include "tests/app/ui/ModalScript_p.h"
#include "tests/app/ui/PresetDialogViews_p.h"
#include "tests/app/ui/ToolControlsPane_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

// Settings whose blade-offset and overcut lists have lengths, as a brand's have.
class BladeTestSettings : public CQV_MivoCutterSettings {
public:
    BladeTestSettings(CQV_MivoCutter* owner, const char* name) : CQV_MivoCutterSettings(owner, name) {}
    // Turns a blade-offset list choice into millimetres. Indexes 0 to 3 have a length and anything
    // else, negatives included, gives 0.0, so choice 3 is the "0.45 mm" that the list-choice case
    // below expects.
    double BladeOffsetIndexToMm(int64_t index) const override
    {
        static const double kChoices[] = {0.175, 0.25, 0.3, 0.45};
        return index >= 0 && index < 4 ? kChoices[index] : 0.0;
    }
    // Half a millimetre for each step, with no upper limit: choice 2 is 1.00 mm and choice 3 is
    // 1.50 mm.
    double OvercutIndexToMm(int64_t index) const override { return 0.5 * double(index); }
};

// The fresh cutter of the last test is built with the same set, so that writer and reader of the
// presets file are alike.
constexpr uint32_t kBladeTestFeatures = QV_MATCTL_SPEED | QV_MATCTL_PRESSURE | QV_MATCTL_HOLDER |
                                       QV_MATCTL_OFFSET_EDIT | QV_MATCTL_OVERCUT_EDIT;
using BladeTestCutter = mivora_test::PresetTestCutter<BladeTestSettings>;

// Gives an empty string when the window has no such label, so a missing label and an empty one
// look the same here. Visibility has to be tested with WindowShows.
std::string BladeText(QWidget* w, const char* name)
{
    auto* label = mivora_test::WindowView<QLabel>(w, name);
    return label ? label->text().toStdString() : std::string();
}

// Makes a heap preset for a dialog or manager to take over. Each value goes to the index field
// when its index flag is set and to the length field otherwise. With flags 0 the lengths are
// therefore filled in but not declared, which is what the "neither" case needs.
CQV_MivoBladePreset* BladeNewPreset(const char* name, int64_t flags, int64_t offset, int64_t overcut, int32_t type)
{
    auto* p = new CQV_MivoBladePreset();
    p->m_Name.SetString(name);
    p->m_nFlags = flags;
    p->m_nType = type;
    (flags & QV_BLADE_OFFSET_INDEX ? p->m_nBladeOffsetIndex : p->m_nBladeOffset) = offset;
    (flags & QV_BLADE_OVERCUT_INDEX ? p->m_nOvercutIndex : p->m_nOvercut) = overcut;
    return p;
}

// Runs the window modally and hands it to the steps in order, one step for each round of typing
// and clicking. The result is the code the dialog ended with.
int64_t BladeRun(CQV_MivoCutAddBladePreset4Dialog& dialog, std::vector<std::function<void(QWidget*)>> steps)
{
    return mivora_test::RunModalScript(dialog, CQV_MivoCutAddBladePreset4Dialog::kController,
                                       CQV_MivoCutAddBladePreset4Dialog::kDialogNumber, std::move(steps));
}

// GoogleTest builds a new fixture for each test, so each one starts with its own cutter and
// without the user presets of the test before.
struct MivoCutAddBladePreset4Dialog : ::testing::Test {
    void SetUp() override
    {
        QV_TestQtApp();
        // The message tests compare whole sentences, so the strings must be there. A fatal failure
        // in SetUp keeps the test body from running.
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
    }
    CQV_MivoBladePresetManager& B() { return *m_Cutter.m_Model.GetBladePresetManager(); }
    BladeTestCutter m_Cutter{kBladeTestFeatures};
};

} // namespace

// One unit is 25.4 / 1016 = 0.025 mm, so a length of 10 shows as 0.25 mm and 40 as 1.00 mm. The
// same number means a list row when the index flag is set.
TEST_F(MivoCutAddBladePreset4Dialog, LinesFollowWhatThePresetGives)
{
    // 1016 units an inch: 10 units are 0.25 mm, 40 units 1.00 mm.
    const struct {
        const char* name;
        int64_t flags, offset, overcut;
        int32_t type;
        const char* offsetLine;   // null: no blade-offset line
        const char* overcutLine;  // null: no overcut line
    } cases[] = {
        {"both as lengths", QV_BLADE_OFFSET | QV_BLADE_OVERCUT, 10, 40, QV_PRESET_CUT, "0.25 mm", "1.00 mm"},
        {"both as list choices", QV_BLADE_OFFSET_INDEX | QV_BLADE_OVERCUT_INDEX, 3, 2, QV_PRESET_CUT, "0.45 mm",
         "1.00 mm"},
        {"overcut as a choice, offset as a length", QV_BLADE_OFFSET | QV_BLADE_OVERCUT_INDEX, 10, 3, QV_PRESET_CUT,
         "0.25 mm", "1.50 mm"},
        {"offset only", QV_BLADE_OFFSET, 40, 0, QV_PRESET_DRAW, "1.00 mm", nullptr},
        {"overcut only", QV_BLADE_OVERCUT, 0, 10, QV_PRESET_CUT, nullptr, "0.25 mm"},
        {"neither", 0, 10, 40, QV_PRESET_DRAW, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoCutAddBladePreset4Dialog dialog(nullptr, &m_Cutter, &B(),
                                                BladeNewPreset("Deep", c.flags, c.offset, c.overcut, c.type));
        // These start at values that fail the checks for visible lines, so a step that did not run
        // cannot pass for one that found the lines.
        bool offsetShown = false, overcutShown = false, typeShown = false;
        std::string offset, overcut, type, name;
        int typeRow = -1;
        // Everything is copied out of the widgets while the window is up and compared after it has
        // closed. The ASSERT in here leaves only the lambda, not the test.
        const int64_t code = BladeRun(dialog, {[&](QWidget* w) {
            ASSERT_NE(w, nullptr);
            // A line counts as shown only when both its value and its caption are visible.
            offsetShown = mivora_test::WindowShows(w, "sBlo") && mivora_test::WindowShows(w, "sBlL");
            overcutShown = mivora_test::WindowShows(w, "sOvr") && mivora_test::WindowShows(w, "sOvL");
            typeShown = mivora_test::WindowShows(w, "sTyp") && mivora_test::WindowShows(w, "sTyL");
            offset = BladeText(w, "sBlo");
            overcut = BladeText(w, "sOvr");
            type = BladeText(w, "sTyp");
            typeRow = mivora_test::WindowView<QComboBox>(w, "mTyp")->currentIndex();
            name = mivora_test::WindowView<QLineEdit>(w, "eNam")->text().toStdString();
            mivora_test::WindowClick(w, "bCancel");
        }});
        EXPECT_EQ(code, int64_t(QV_FourCC("not!")));
        EXPECT_EQ(offsetShown, c.offsetLine != nullptr);
        EXPECT_EQ(overcutShown, c.overcutLine != nullptr);
        // The text is compared only where a line is expected; for a null entry the visibility
        // check above is the whole test.
        if (c.offsetLine) {
            EXPECT_EQ(offset, c.offsetLine);
        }
        if (c.overcutLine) {
            EXPECT_EQ(overcut, c.overcutLine);
        }
        EXPECT_TRUE(typeShown);
        EXPECT_EQ(type, c.type == QV_PRESET_DRAW ? "Draw" : "Cut");
        // The preset's type number doubles as its row in the type list.
        EXPECT_EQ(typeRow, c.type);
        EXPECT_EQ(name, "Deep");
        // Cancelled: the dialog still owns the preset (and frees it), the manager has none.
        EXPECT_NE(dialog.GetPreset(), nullptr);
        EXPECT_EQ(B().GetUserCount(), 0);
    }
}

TEST_F(MivoCutAddBladePreset4Dialog, NamesAreCheckedAndAReplacementIsAsked)
{
    B().AddUserPreset(BladeNewPreset("Deep", QV_BLADE_OFFSET, 10, 0, QV_PRESET_CUT));
    // Kept to prove later that a replacement changes this very object, so pointers to it stay
    // valid.
    CQV_MivoBladePreset* deep = B().GetUserAt(0);
    mivora_test::ScriptedMessageBoxes boxes;
    // No to the first replace question, Yes to the second.
    boxes.Queue({QV_RESULT_OK, QV_RESULT_OK, QV_RESULT_NO, QV_RESULT_OK});
    CQV_MivoCutAddBladePreset4Dialog dialog(
        nullptr, &m_Cutter, &B(), BladeNewPreset("", QV_BLADE_OFFSET | QV_BLADE_OVERCUT, 20, 40, QV_PRESET_DRAW));
    std::vector<int64_t> usersAfterEach;
    auto ok = [&](const char* name) {
        // The name is captured by value because the parameter is gone once ok() returns, long
        // before the step runs. The rest is captured by reference and outlives the modal run.
        return [&, name](QWidget* w) {
            mivora_test::WindowTypeName(w, name);
            mivora_test::WindowClick(w, "bOk");
            usersAfterEach.push_back(B().GetUserCount());
        };
    };
    // All four steps press OK in the same window: it stays open after the two errors and the No,
    // and only the last press ends it. "DEEP" and "deep" both raise the question for "Deep", so
    // letter case does not separate holder presets.
    const int64_t code = BladeRun(dialog, {ok(""), ok("Dee\tp"), ok("DEEP"), ok("deep")});
    EXPECT_EQ(code, int64_t(QV_FourCC("ok  ")));
    ASSERT_EQ(boxes.GetCount(), 4u);
    const auto& shown = boxes.GetShown();
    EXPECT_EQ(shown[0].title, "Error");
    EXPECT_EQ(shown[0].text, "The preset has no name. Type a name for it, then press OK.");
    EXPECT_EQ(shown[1].title, "Error");
    EXPECT_NE(shown[1].text.find("control characters"), std::string::npos) << shown[1].text;
    for (size_t i : {2u, 3u}) {
        EXPECT_EQ(shown[i].title, "Replace Preset");
        EXPECT_NE(shown[i].text.find("named \""), std::string::npos) << shown[i].text;
    }
    EXPECT_NE(shown[2].text.find("\"DEEP\""), std::string::npos) << shown[2].text;
    // Nothing changed until the question was answered Yes; then one "Deep" with the new values.
    EXPECT_EQ(usersAfterEach, (std::vector<int64_t>{1, 1, 1, 1}));
    ASSERT_EQ(B().GetUserCount(), 1);
    EXPECT_EQ(B().GetUserAt(0), deep);
    // The stored spelling survives: the name typed last was "deep", yet the preset is still called
    // "Deep".
    EXPECT_EQ(deep->m_Name.GetString(), std::string("Deep"));
    EXPECT_EQ(deep->m_nBladeOffset, 20);
    EXPECT_EQ(deep->m_nOvercut, 40);
    EXPECT_EQ(deep->m_nFlags, QV_BLADE_OFFSET | QV_BLADE_OVERCUT);
    // The old preset was a cut one and the new one draws, so for holder presets the type plays no
    // part in finding the one to replace.
    EXPECT_EQ(deep->m_nType, QV_PRESET_DRAW);
    EXPECT_EQ(B().GetCurrent(nullptr), deep);
    EXPECT_EQ(dialog.GetPreset(), nullptr);
}

TEST_F(MivoCutAddBladePreset4Dialog, TheAddButtonStoresThePresetInItsFile)
{
    mivora_test::TempDir dir;
    Mivo_GetMainAppContext();
    MIVO_APP_CONTEXT* context = Mivo_GetAppContext(nullptr);
    ASSERT_NE(context, nullptr);
    // The context is shared by the whole process, so its folder is remembered here and put back at
    // the end.
    const CQV_Path savedFolder = context->folders[kMivo_FolderPresets];
    context->folders[kMivo_FolderPresets].SetPath(dir.path);
    Mivo_SetPresetAdders(nullptr, nullptr);
    // "/" and ".." are plain characters of a name: the file is named after the cutter model.
    const char* kName = "Deep 45°/60° ..";
    CQV_MivoData document{nullptr};
    mivora_test::ToolControlsPane pane(&document, &m_Cutter);
    ASSERT_TRUE(pane.Open());
    ASSERT_TRUE(pane.LoadFromSettings());
    // Typed after the settings are loaded, so that loading cannot write over the values.
    pane.View<QLineEdit>("eBof")->setText("0.50");
    pane.View<QLineEdit>("eOvr")->setText("1.25");
    bool saved = false, answered = false;
    std::string offsetLine, overcutLine;
    // The add button opens a modal window, and OnCommand does not return until it closes. A timer
    // still fires in that window's event loop, so it is what fills in the window and presses OK.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (answered || !w->isVisible() ||
                w->objectName() != QLatin1String(CQV_MivoCutAddBladePreset4Dialog::kController))
                continue;
            // Set before the click, so that a further tick or another widget of the loop cannot
            // answer a second time.
            answered = true;
            offsetLine = BladeText(w, "sBlo");
            overcutLine = BladeText(w, "sOvr");
            mivora_test::WindowTypeName(w, kName);
            saved = w->grab().save(QString::fromStdString(mivora_test::CutScreenFolder() + "/add_holder_preset.png"));
            mivora_test::WindowClick(w, "bOk");
        }
    });
    poll.start();
    pane.OnCommand(QV_FourCC("bAdH"), nullptr);
    poll.stop();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(saved);
    EXPECT_EQ(offsetLine, "0.50 mm");
    EXPECT_EQ(overcutLine, "1.25 mm");
    // The holder list shows the new preset as the current one.
    EXPECT_NE(pane.View<QComboBox>("mHol")->currentText().toStdString().find("Deep 45°/60°"), std::string::npos);

    // One file in the folder, well formed, and it reads back to the same preset.
    std::vector<std::string> files;
    // Lists subfolders as well as files, so a "/" in the name that was taken as a path separator
    // would show up as an extra entry.
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"Blade_Plotter.xml"});
    // Starts as a failure, so only a status that was really reported can make it 0.
    int status = -1;
    const std::string out =
        mivora_test::RunCommand("xmllint --noout --nonet '" + dir.path + "/Blade_Plotter.xml'", &status);
    EXPECT_EQ(status, 0) << out;
    CQV_MivoBladePreset* made = B().GetCurrent(nullptr);
    ASSERT_NE(made, nullptr);
    // This cutter has a model of its own and has seen none of the dialogs, so whatever it holds
    // after loading came from the file.
    BladeTestCutter fresh(kBladeTestFeatures);
    CQV_Path folder;
    folder.SetPath(dir.path);
    fresh.m_Model.LoadBladePresets(folder);
    CQV_MivoBladePresetManager* again = fresh.m_Model.GetBladePresetManager();
    ASSERT_EQ(again->GetUserCount(), 1);
    const CQV_MivoBladePreset* read = again->GetUserAt(0);
    EXPECT_EQ(read->m_Name.GetString(), std::string(kName));
    EXPECT_EQ(read->m_nFlags, QV_BLADE_OFFSET | QV_BLADE_OVERCUT);
    EXPECT_EQ(read->m_nFlags, made->m_nFlags);
    EXPECT_EQ(read->m_nType, made->m_nType);
    // Compares the presets as a whole, next to the single fields that make a failure easier to
    // place.
    EXPECT_TRUE(read->IsEqual(*made));
    // 0.50 mm and 1.25 mm at 1016 units an inch.
    EXPECT_EQ(read->m_nBladeOffset, 20);
    EXPECT_EQ(read->m_nOvercut, 50);
    context->folders[kMivo_FolderPresets] = savedFolder;
}
