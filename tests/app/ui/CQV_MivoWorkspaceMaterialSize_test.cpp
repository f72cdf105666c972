/*
 * Runs material size commands against a workspace with a 12 x 12 inch mat and checks both the
 * stored size and the view request that follows. Each case gets a fresh workspace whose material
 * starts at 6000 x 6000, so a cancelled window can be told from an applied size. The custom
 * command opens a modal window, so a timer queued beforehand fills it in from inside the window's
 * own event loop. The workspace subclass records the view request instead of carrying it out.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

class MaterialSizeWorkspace : public mivora_test::TestWorkspace {
public:
    // Keeps the last request and counts the calls, so a case can tell one request from none or
    // from a repeated one.
    void SetMatDisplaySize(int64_t width, int64_t height, bool whole) override
    {
        ++m_nViews;
        m_nViewWidth = width;
        m_nViewHeight = height;
        m_bWhole = whole;
    }
    int m_nViews = 0;
    int64_t m_nViewWidth = 0, m_nViewHeight = 0;
    bool m_bWhole = false;
};

// Shared by the chained timer callbacks, which keep it alive through their shared_ptr captures
// until the last one has run.
struct MaterialSizeTyping {
    std::string width, height, button;
    int triesLeft = 500;
};

// Fills the custom size window once it is the modal window, then presses a button.
void MaterialSizeTypeTick(std::shared_ptr<MaterialSizeTyping> typing)
{
    QWidget* w = QApplication::activeModalWidget();
    auto* pWidth = w ? w->findChild<QLineEdit*>("eMth") : nullptr;
    auto* pHeight = w ? w->findChild<QLineEdit*>("eMtw") : nullptr;
    if (pWidth && pHeight) {
        // The width goes into eMth and the height into eMtw; the 10 by 5 case would come out as
        // 5000 x 10000 if they were swapped.
        pWidth->setText(QString::fromStdString(typing->width));
        pHeight->setText(QString::fromStdString(typing->height));
        if (auto* pButton = w->findChild<QPushButton*>(QString::fromStdString(typing->button)))
            pButton->click();
        return;
    }
    // The window may not be up yet, so it looks again every 10 ms; 500 tries give it about five
    // seconds before it gives up.
    if (--typing->triesLeft > 0)
        QTimer::singleShot(10, [typing] { MaterialSizeTypeTick(typing); });
}

} // namespace

TEST(MivoWorkspaceMaterialSize, PresetsAndTheCustomSizeWindowSetTheMaterial)
{
    QV_TestQtApp();
    const struct {
        const char* command;
        const char* width;  // typed into the custom window; none for the presets
        const char* height;
        const char* button;
        int64_t expectWidth, expectHeight;
        bool set;
    } cases[] = {
        {"mPz3", nullptr, nullptr, nullptr, 8000, 8000, true},
        {"mPz2", nullptr, nullptr, nullptr, 11000, 8500, true},
        // Larger than the 12 x 12 inch mat: lowered to it.
        {"mPz6", nullptr, nullptr, nullptr, 12000, 12000, true},
        {"mPz7", "10", "5", "bOk", 10000, 5000, true},
        {"mPz7", "30", "30", "bOk", 12000, 12000, true},
        {"mPz7", "7", "7", "bCancel", 6000, 6000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.width ? std::string(" ") + c.width : ""));
        MaterialSizeWorkspace workspace;
        ASSERT_NE(mivora_test::AddCurrentDocument(workspace), nullptr);
        CQV_MivoData* document = workspace.GetCurrentData();
        ASSERT_TRUE(document->SetMatSizeRaw(12000, 12000));
        ASSERT_TRUE(document->SetMaterialSizeRaw(6000, 6000));
        // Only the custom cases type something. The timer has to be queued before the command
        // runs, because the modal window keeps that call from returning until a button closes it.
        if (c.width) {
            auto typing = std::make_shared<MaterialSizeTyping>();
            typing->width = c.width;
            typing->height = c.height;
            typing->button = c.button;
            QTimer::singleShot(0, [typing] { MaterialSizeTypeTick(typing); });
        }
        workspace.ApplyMaterialSizePreset(QV_NameToTag(QString::fromLatin1(c.command)));
        int64_t width = 0, height = 0;
        document->GetMaterialSizeRaw(&width, &height);
        EXPECT_EQ(width, c.expectWidth);
        EXPECT_EQ(height, c.expectHeight);
        // A cancelled window must leave the view alone as well as the size, so no request is
        // expected for it.
        EXPECT_EQ(workspace.m_nViews, c.set ? 1 : 0);
        if (c.set) {
            EXPECT_EQ(workspace.m_nViewWidth, c.expectWidth);
            EXPECT_EQ(workspace.m_nViewHeight, c.expectHeight);
            EXPECT_TRUE(workspace.m_bWhole);
        }
    }
}
