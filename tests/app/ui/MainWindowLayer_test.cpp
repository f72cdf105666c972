// The Layer menu of the running program over the imported shapes: each command picked
// from the real main window's menu changes the layers as asked (new, copied, deleted
// and emptied folders, stacking order, shown and locked), the Undo item names the
// step, and one Undo (or the opposite command) takes it back.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/app/ui/MainWindowDesign_p.h"

namespace main_window_layer {

struct LayerCase {
    const char* name;
    bool loose;               // the shapes out of the import's layer
    std::vector<int> select;  // by place in the stack; none: as the import or Select All left it
    const char* prepare;      // commands sent first, four letters each
    const char* command;
    const char* undo;         // the Undo item's words after it
    const char* reverse;      // the command that takes it back; the layers after it: Expected()
};

void PrintTo(const LayerCase& c, std::ostream* out) { *out << c.name; }

// The layers each case leaves, bottom first.
std::string Expected(const std::string& name);

class MainWindowLayer : public mivora_test::MainWindowDesignTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(MainWindowLayer, ChangesTheLayersAsAskedAndIsTakenBack)
{
    const LayerCase& c = GetParam();
    StartWithShapes(c.loose);
    if (!c.select.empty())
        Select(c.select);
    Send(c.prepare);
    const std::string before = Design(true);
    Pick(c.command);
    EXPECT_EQ(Design(true), Expected(c.name));
    EXPECT_EQ(UndoWords(), c.undo);
    Send(c.reverse);
    EXPECT_EQ(Design(true), before) << c.reverse << " takes it back";
    ExpectNoMessages();
}

// The seven shapes as imported, bottom first; boxes in hundredths of the page's units.
constexpr const char* kRedRect = "[2 28800 28800 35466 32800";
constexpr const char* kBlueRect = "[2 36800 28800 43466 32800";
constexpr const char* kCircle = "[2 30133 36800 35466 42133";
constexpr const char* kEllipse = "[2 37466 37866 44133 41066";
constexpr const char* kLine = "[2 28800 44800 47466 46133";
constexpr const char* kTriangle = "[2 28800 47466 36800 52800";
constexpr const char* kZigzag = "[2 39466 47466 51466 52800";
const std::vector<const char*> kShapes = {kRedRect, kBlueRect, kCircle, kEllipse, kLine, kTriangle, kZigzag};

// The shapes in that order, each with the flags after its box (" hidden", " locked").
std::string Shapes(const std::vector<int>& order, const char* flags = "", int except = -1)
{
    std::string out;
    for (int at : order)
        out += std::string(kShapes[size_t(at)]) + (at == except ? "" : flags) + "]";
    return out;
}
const std::vector<int> kImported = {0, 1, 2, 3, 4, 5, 6};

// The layer the import made of the drawing, named after its file.
std::string Layer(const char* flags = "") { return std::string("[16 28800 28800 51466 52800") + flags + " 'shapes'" + Shapes(kImported, flags) + "]"; }

const std::string kNewFolder = "[16 0 0 0 0 '<Folder>']";

const LayerCase kCases[] = {
    {"NewFolder", false, {}, "", "mLyf", "Undo (New Folder)", "undV"},
    {"DuplicateLayers", false, {}, "", "mLyc", "Undo (Duplicate Layers)", "undV"},
    {"DeleteLayers", false, {}, "", "mLyd", "Undo (Delete)", "undV"},
    {"RemoveEmptyLayers", false, {}, "mLyf", "mLxE", "Undo (Remove Empty Layers)", "undV"},
    {"BringToFront", true, {0}, "", "mLy0", "Undo (Bring to Front)", "undV"},
    {"BringForward", true, {0}, "", "mLy1", "Undo (Bring Forward)", "undV"},
    {"SendBackward", true, {6}, "", "mLy2", "Undo (Send Backward)", "undV"},
    {"SendToBack", true, {6}, "", "mLy3", "Undo (Send to Back)", "undV"},
    // Shown and locked are undo steps too: after undo-all and redo-all they are as set.
    {"HideAllLayers", false, {}, "", "mLhd", "Undo (Hide All Layers)", "undV"},
    {"ShowAllLayers", false, {}, "mLhd", "mLsw", "Undo (Show All Layers)", "undV"},
    {"ToggleVisibility", true, {3}, "mObh", "mLvt", "Undo (Toggle Visibility)", "undV"},
    {"LockAllLayers", false, {}, "", "mLlk", "Undo (Lock All Layers)", "undV"},
    {"UnlockAllLayers", false, {}, "mLlk", "mLun", "Undo (Unlock All Layers)", "undV"},
    {"ToggleLock", true, {3}, "mObl", "mLlt", "Undo (Toggle Lock)", "undV"},
};

std::string Expected(const std::string& name)
{
    if (name == "NewFolder")
        return Layer() + kNewFolder;
    if (name == "DuplicateLayers")
        return Layer() + Layer();
    if (name == "DeleteLayers")
        return "";
    if (name == "RemoveEmptyLayers")
        return Layer();
    if (name == "BringToFront")
        return Shapes({1, 2, 3, 4, 5, 6, 0});
    if (name == "BringForward")
        return Shapes({1, 0, 2, 3, 4, 5, 6});
    if (name == "SendBackward")
        return Shapes({0, 1, 2, 3, 4, 6, 5});
    if (name == "SendToBack")
        return Shapes({6, 0, 1, 2, 3, 4, 5});
    if (name == "HideAllLayers")
        return Layer(" hidden");
    if (name == "ShowAllLayers" || name == "UnlockAllLayers")
        return Layer();
    // The one hidden (locked) shape is shown (unlocked), all the others hidden (locked).
    if (name == "ToggleVisibility")
        return Shapes(kImported, " hidden", 3);
    if (name == "LockAllLayers")
        return Layer(" locked");
    if (name == "ToggleLock")
        return Shapes(kImported, " locked", 3);
    return "(no case)";
}

INSTANTIATE_TEST_SUITE_P(LayerMenu, MainWindowLayer, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LayerCase>& info) { return std::string(info.param.name); });

class MainWindowLayerSteps : public mivora_test::MainWindowDesignTest {};

// Hide, lock, their page-wide opposites, a new folder and removing it are each one step:
// undone to the start and redone to the end, every object is shown and locked as it was.
TEST_F(MainWindowLayerSteps, ShownAndLockedComeBackThroughUndoAllAndRedoAll)
{
    StartWithShapes(true);
    struct Step {
        std::vector<int> select;
        const char* command;
    };
    const Step steps[] = {{{}, "mObH"}, {{}, "mObs"}, {{}, "mObL"}, {{}, "mObk"}, {{}, "mLhd"}, {{}, "mLsw"},
                          {{}, "mLlk"}, {{}, "mLun"}, {{}, "mLyf"}, {{}, "mLxE"}, {{3}, "mObh"}, {{1}, "mObl"}};
    std::vector<std::string> designs = {Design(true)};
    for (const Step& step : steps) {
        if (!step.select.empty())
            Select(step.select);
        Pick(step.command);
        designs.push_back(Design(true));
        ASSERT_NE(designs.back(), designs[designs.size() - 2]) << step.command << " changed nothing";
    }
    EXPECT_NE(designs.back().find("hidden"), std::string::npos);
    EXPECT_NE(designs.back().find("locked"), std::string::npos);
    for (size_t i = designs.size() - 1; i > 0; --i) {
        Pick("undV");
        EXPECT_EQ(Design(true), designs[i - 1]) << "undoing " << steps[i - 1].command;
    }
    for (size_t i = 1; i < designs.size(); ++i) {
        Pick("redV");
        EXPECT_EQ(Design(true), designs[i]) << "redoing " << steps[i - 1].command;
    }
    ExpectNoMessages();
}

}  // namespace main_window_layer
