// The name prompt from its layout under the offscreen platform: it shows the request's
// title, label and name; a check that refuses the name keeps it open with the typed
// text; a long name is cut at a character's start; without a check an empty name is
// taken.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/ui/effects/CQV_MivoRenameDialog.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/QV_Resources.h"

namespace {

using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

constexpr const char* kWindow = CQV_MivoRenameDialog::kControllerClass;

bool IsValidUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > text.size())
            return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

void Type(QWidget* w, const std::string& text)
{
    auto* field = w->findChild<QLineEdit*>("eNam");
    ASSERT_NE(field, nullptr);
    field->setText(QString::fromStdString(text));
}

// Refuses "Taken" with the reason text 3035, takes any other name.
unsigned long RefuseTaken(const CQV_String& name, int64_t, void* pContext)
{
    ++*static_cast<int*>(pContext);
    return std::string(name.GetString() ? name.GetString() : "") == "Taken" ? 3035 : 0;
}

TEST(RenameDialog, ShowsTheRequestRefusesInWordsAndCutsALongNameAtACharacter)
{
    QV_TestQtApp();
    QV_LoadDefaultStringBundle();
    mivora_test::ScriptedMessageBoxes boxes;
    int asked = 0;
    RENAME_DIALOG_PARAMS params;
    params.validator = &RefuseTaken;
    params.context = &asked;
    params.titleId = 1058;
    params.labelId = 1059;
    params.name.SetString("Old set");
    params.value = 1;
    // 300 two-byte characters: 600 bytes, past the 511 a name may have.
    std::string longName;
    for (int i = 0; i < 300; ++i)
        longName += "\xC3\xA9";
    std::string title, label, shown, keptAfterRefusal;
    WindowSteps steps;
    steps.Add(kWindow, [] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        title = w->windowTitle().toStdString();
        label = w->findChild<QLabel*>("sNam")->text().toStdString();
        shown = w->findChild<QLineEdit*>("eNam")->text().toStdString();
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        const std::filesystem::path dir = folder ? folder : std::filesystem::temp_directory_path();
        w->grab().save(QString::fromStdString((dir / "rename-dialog.png").string()));
        Type(w, "Taken");
        mivora_test::ClickShown(w, "bOk");
        keptAfterRefusal = w->isVisible() ? w->findChild<QLineEdit*>("eNam")->text().toStdString() : "(closed)";
        Type(w, longName);
        mivora_test::ClickShown(w, "bOk");
    });
    CQV_MivoRenameDialog dialog(&params);
    EXPECT_EQ(dialog.DoModal(QV_GetAppInstance(), kWindow, nullptr, 0, nullptr), int64_t(QV_FourCC("ok  ")));
    steps.Stop();
    EXPECT_TRUE(steps.AllDone());
    EXPECT_EQ(title, "Pen Set");
    EXPECT_EQ(label, "Name of the pen set:");
    EXPECT_EQ(shown, "Old set");
    EXPECT_EQ(keptAfterRefusal, "Taken");
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_EQ(boxes.GetShown()[0].text, std::string(CQV_String(3035ul).GetString()));
    EXPECT_EQ(asked, 2);
    const std::string taken = params.name.GetString();
    EXPECT_EQ(taken.size(), 510u);
    EXPECT_TRUE(IsValidUtf8(taken));

    // Without a check an empty name is taken and handed back.
    RENAME_DIALOG_PARAMS plain;
    plain.titleId = 1058;
    plain.labelId = 1059;
    plain.name.SetString("Something");
    WindowSteps empty;
    empty.Add(kWindow, [] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        Type(w, "");
        mivora_test::ClickShown(w, "bOk");
    });
    CQV_MivoRenameDialog second(&plain);
    EXPECT_EQ(second.DoModal(QV_GetAppInstance(), kWindow, nullptr, 0, nullptr), int64_t(QV_FourCC("ok  ")));
    empty.Stop();
    EXPECT_EQ(std::string(plain.name.GetString() ? plain.name.GetString() : ""), "");
}

} // namespace
