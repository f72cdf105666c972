// A hook called while empty does nothing, as before, and says so in the log.
#include <gtest/gtest.h>
#include <string>

#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/records/Mivo_HookLog.h"
#include "tests/support/LogCapture.h"

namespace {

// The log of one test, each empty hook noted afresh.
struct EmptyHookLog {
    EmptyHookLog() { Mivo_ResetHookLog(); }
    ~EmptyHookLog() { Mivo_ResetHookLog(); }
    QV_TestLogCapture capture;
    std::string Text() const { return capture.Text(); }
};

TEST(EmptyHooks, LatticeBuilderUnsetBuildsNothingAndLogs)
{
    const Mivo_LatticeBuilderFn saved = g_MivoLatticeBuilder;
    g_MivoLatticeBuilder = nullptr;
    EmptyHookLog log;
    QV_LATTICE_SETTINGS settings;
    CQV_MivoObjectShape shape;
    EXPECT_EQ(Mivo_BuildLatticeCompanion(&settings, &shape), nullptr);
    EXPECT_NE(log.Text().find("the lattice builder hook was called before it was installed"), std::string::npos)
        << log.Text();
    g_MivoLatticeBuilder = saved;
}

} // namespace
