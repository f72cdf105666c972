/*
 * Fills the program's hooks with Mivo_InstallHooks, empties some by hand and checks that
 * Mivo_EmptyHooks names just those. The hooks are state of the whole process, so each test
 * installs them first. A test that clears a hook keeps its value and puts it back before it checks
 * anything, so that later tests find the hooks filled.
 */
#include "app/ui/Mivo_StartupHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoToolData.h"
#include "app/library/CQV_MivoControlMyLibraryThumbnails.h"

namespace {

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    // The separator goes in only once there is text: "a" and "b" give "a, b".
    for (const std::string& n : names)
        text += (text.empty() ? "" : ", ") + n;
    return text;
}

TEST(StartupHooks, NoneIsLeftEmptyAfterTheStartUp)
{
    Mivo_InstallHooks();
    const std::vector<std::string> empty = Mivo_EmptyHooks();
    EXPECT_TRUE(empty.empty()) << Joined(empty);
}

TEST(StartupHooks, AnEmptyHookIsNamed)
{
    Mivo_InstallHooks();
    const Mivo_LatticeBuilderFn saved = g_MivoLatticeBuilder;
    g_MivoLatticeBuilder = nullptr;
    // The list must be taken while the hook is null, before the next line fills it again.
    const std::vector<std::string> empty = Mivo_EmptyHooks();
    g_MivoLatticeBuilder = saved;
    EXPECT_EQ(empty, std::vector<std::string>{"lattice builder"});
    Mivo_InstallHooks();  // twice is harmless
    EXPECT_TRUE(Mivo_EmptyHooks().empty());
}

// The hooks that were installed elsewhere too (the application delegate, the mat, a
// static registrar) are named when empty, and the start-up fills them.
TEST(StartupHooks, TheWorkspaceCanvasAndLibraryHooksAreNamedWhenEmpty)
{
    Mivo_InstallHooks();
    // These copies serve twice: they restore the hooks, and at the end they show that the start-up
    // had filled them.
    const QV_WorkspaceFactory factory = QV_GetWorkspaceFactory();
    const QV_MatScrollHook scroll = QV_GetMatScrollHook();
    const QV_WorkspacePanelHook panel = QV_GetWorkspacePanelHook();
    const QV_DRAGGED_ENTRY_REGISTRY registry = Mivo_GetDraggedEntryRegistry();
    const Mivo_LiveKeyQueryFn keys = g_MivoLiveKeyQuery;
    QV_SetWorkspaceFactory(nullptr);
    QV_SetMatScrollHook(nullptr);
    QV_SetWorkspacePanelHook(nullptr);
    Mivo_SetDraggedEntryRegistry({});
    g_MivoLiveKeyQuery = nullptr;
    const std::vector<std::string> empty = Mivo_EmptyHooks();
    QV_SetWorkspaceFactory(factory);
    QV_SetMatScrollHook(scroll);
    QV_SetWorkspacePanelHook(panel);
    Mivo_SetDraggedEntryRegistry(registry);
    g_MivoLiveKeyQuery = keys;
    // Vectors compare in order, so the names must come in this order, which is not that of the
    // clearing above.
    const std::vector<std::string> expected = {"live keys", "dragged entries", "workspace factory", "mat scroll",
                                               "workspace panel"};
    EXPECT_EQ(empty, expected) << Joined(empty);
    EXPECT_NE(factory, nullptr);
    EXPECT_NE(scroll, nullptr);
    EXPECT_NE(panel, nullptr);
    EXPECT_NE(registry.pRegister, nullptr);
    EXPECT_NE(registry.pRelease, nullptr);
    EXPECT_NE(keys, nullptr);
}

} // namespace
