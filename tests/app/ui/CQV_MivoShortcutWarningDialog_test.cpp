// The folder-shortcut warning in the running program: it shows while the preference
// asks for it; ticking "Do not show this again" and OK keeps it away, after a restart
// too; OK without the tick and the close box leave it on.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/ui/shell/CQV_MivoShortcutWarningDialog.h"
#include "tests/app/ui/MainWindowDesign_p.h"

namespace shortcut_warning {

using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

constexpr const char* kWindow = CQV_MivoShortcutWarningDialog::kControllerClass;

class ShortcutWarning : public mivora_test::MainWindowDesignTest {
protected:
    // Shows the warning if it comes and answers it: tick the box or not, then OK (or
    // the close box); answers whether it came.
    bool WarnAndAnswer(bool tick, bool closeBox = false)
    {
        bool came = false;
        WindowSteps steps;
        steps.Add(kWindow, [] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
            came = true;
            auto* box = w->findChild<QCheckBox*>("cDon");
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(box->isChecked());
            EXPECT_EQ(box->text().toStdString(), "Do not show this again");
            EXPECT_FALSE(w->findChild<QLabel*>("sWrn")->text().isEmpty());
            const char* folder = std::getenv("MIVORA_TEST_SHOTS");
            const std::filesystem::path dir = folder ? folder : std::filesystem::temp_directory_path();
            w->grab().save(QString::fromStdString((dir / "shortcut-warning.png").string()));
            if (tick)
                box->click();
            if (closeBox)
                w->close();
            else
                mivora_test::ClickShown(w, "bOk");
        });
        const bool shown = Mivo_ShowShortcutWarning(m_pWorkspace);
        steps.Stop();
        EXPECT_EQ(shown, came);
        return came;
    }
};

TEST_F(ShortcutWarning, TickedAndOkKeepsItAwayAfterARestartToo)
{
    StartRunningApp();
    ASSERT_TRUE(Mivo_GetAppSettings().m_bShortcutWarn);
    EXPECT_TRUE(WarnAndAnswer(false));
    EXPECT_TRUE(Mivo_GetAppSettings().m_bShortcutWarn) << "OK without the tick";
    EXPECT_TRUE(WarnAndAnswer(true, true));
    EXPECT_TRUE(Mivo_GetAppSettings().m_bShortcutWarn) << "the close box saves nothing";
    EXPECT_TRUE(WarnAndAnswer(true));
    EXPECT_FALSE(Mivo_GetAppSettings().m_bShortcutWarn);
    EXPECT_FALSE(WarnAndAnswer(false)) << "not shown again";

    RestartRunningApp();
    EXPECT_FALSE(Mivo_GetAppSettings().m_bShortcutWarn);
    EXPECT_FALSE(WarnAndAnswer(false)) << "not shown after the restart";
    ExpectNoMessages();
}

} // namespace
