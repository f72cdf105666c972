// The effect windows opened by their menu commands over the selected shapes: opening
// one writes no copy of the whole page (a page of many points held the window for
// seconds before it showed); Cancel leaves the page byte for byte as it was, and OK,
// Undo and Redo give the page after the effect, before it and after it again.

#include <gtest/gtest.h>

#include <QWidget>

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "tests/app/ui/EffectWindowsDesignTest_p.h"

namespace main_window_effect_start {

struct EffectStart {
    const char* name;
    const char* command;
    const char* preview;  // a button clicked before Cancel, or none
};

void PrintTo(const EffectStart& c, std::ostream* out) { *out << c.name; }

const EffectStart kEffectStarts[] = {
    {"Offset", "mNof", nullptr},
    {"DropShadow", "mOds", nullptr},
    {"CastShadow", "mOcs", "bUpd"},
    {"Barrel", "mOBr", "bUpd"},
    {"Arch", "mOAr", nullptr},
    {"Wave", "mOWv", nullptr},
    {"Bulge", "mOBl", nullptr},
    {"Perspective", "mOPr", nullptr},
    {"SymmetricalMirror", "mOSy", "bSpr"},
    // Its preview changes the selected objects themselves: Cancel puts them back.
    {"Lattice", "mOLt", "bPrv"},
};

class MainWindowEffectStart : public mivora_test::EffectWindowsDesignTest, public ::testing::WithParamInterface<EffectStart> {};

TEST_P(MainWindowEffectStart, OpeningCopiesNoPageAndCancelOkUndoRedoKeepThePage)
{
    const EffectStart& c = GetParam();
    StartWithShapes(false);
    Send("sall");
    const std::string before = Bytes();
    const int selected = Page()->m_Selection.GetCount();
    ASSERT_GT(selected, 0);
    const size_t copies = PageCopies();

    size_t copiesShown = 0;
    mivora_test::WindowSteps cancel;
    cancel.Add(c.name, mivora_test::VisibleDialog, [&](QWidget* w) {
        copiesShown = PageCopies();
        if (c.preview)
            mivora_test::ClickShown(w, c.preview);
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(mivora_test::SendAndAnswer(mivora_test::CommandOf(c.command), cancel));
    EXPECT_EQ(copiesShown, copies) << "the window copied the page when it opened";
    EXPECT_EQ(Bytes(), before) << "Cancel changed the page";
    EXPECT_EQ(Page()->m_Selection.GetCount(), selected);

    mivora_test::WindowSteps ok;
    ok.Add(c.name, mivora_test::VisibleDialog, [&](QWidget* w) { mivora_test::ClickShown(w, "bOk"); });
    ASSERT_TRUE(mivora_test::SendAndAnswer(mivora_test::CommandOf(c.command), ok));
    ExpectUndoAndRedoOfTheEffect(before);
    Send("undV");
    EXPECT_EQ(Bytes(), before);
    ExpectNoMessages();
}

INSTANTIATE_TEST_SUITE_P(EffectWindows, MainWindowEffectStart, ::testing::ValuesIn(kEffectStarts),
                         [](const ::testing::TestParamInfo<EffectStart>& info) { return std::string(info.param.name); });

}  // namespace main_window_effect_start
