#include "app/ui/Mivo_StartupHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/document/CQV_MivoEffectSettings.h"

namespace {

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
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
    const std::vector<std::string> empty = Mivo_EmptyHooks();
    g_MivoLatticeBuilder = saved;
    EXPECT_EQ(empty, std::vector<std::string>{"lattice builder"});
    Mivo_InstallHooks();  // twice is harmless
    EXPECT_TRUE(Mivo_EmptyHooks().empty());
}

} // namespace
