// The controller of the tabbed cut settings window: the window's size changes and
// the moves of the preview's scroll area reach the preview through its scroll view,
// for a dialog that does nothing itself on a new size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <cstdint>
#include <functional>
#include <vector>

#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/ui/cut/CQV_MivoControlCutPreview.h"
#include "app/ui/cut/CQV_MivoControlCutPreviewData.h"
#include "tests/app/ui/ModalScript_p.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

constexpr const char* kCutWindowController = "CQVNS_MivoCutSettingsWindowController";

// The preview is declared last because it takes the addresses of the document and the scroll view:
// both exist when it is built and are still there when it is destroyed.
class CutWindowPreviewDialog : public CQV_Dialog {
public:
    CutWindowPreviewDialog() : m_preview(&m_document, &m_scroll) {}
    bool OnInitDialog() override
    {
        AttachControl(QV_FourCC("uPrs"), &m_scroll);
        AttachControl(QV_FourCC("uPrv"), &m_preview);
        m_data.SetJobList(&m_jobs);
        m_preview.SetData(&m_data, true);
        return true;
    }

    CQV_MivoData m_document{nullptr};
    CUT_JOB_LIST m_jobs;
    CQV_MivoControlCutPreviewData m_data;
    CQV_MivoControlCutPreviewScrollView m_scroll;
    CQV_MivoControlCutPreview m_preview;
};

} // namespace

TEST(MivoCutSettingsWindowController, SizeChangesAndScrollsReachThePreview)
{
    QV_TestQtApp();
    CutWindowPreviewDialog dialog;
    // Building the preview with the scroll view must already have linked the two, before the
    // window opens.
    EXPECT_EQ(dialog.m_scroll.m_pPreview, &dialog.m_preview);
    int64_t afterGrow = 0, afterShrink = 0, afterScroll = 0, before = 0;
    // Neither count starts as a valid flag value: with 0, a script that stopped early would still
    // satisfy the check for scroll flags of 0.
    int64_t growFlags = -1, scrollFlags = -1;
    int maximum = 0;
    const int64_t code = mivora_test::RunModalScript(
        dialog, kCutWindowController, 2914,
        {[&](QWidget* w) {
             ASSERT_NE(w, nullptr);
             // Lets the updates caused by showing the window run first, so that the base count
             // holds none of them.
             QApplication::processEvents();
             before = dialog.m_preview.GetUpdateCount();
             w->resize(w->width() + 120, w->height() + 60);
             QApplication::processEvents();
             afterGrow = dialog.m_preview.GetUpdateCount();
             growFlags = dialog.m_preview.GetLastUpdateFlags();
             // Smaller than the preview's least size: the scroll area gets its bars.
             w->resize(420, 200);
             QApplication::processEvents();
             afterShrink = dialog.m_preview.GetUpdateCount();
             auto* area = w->findChild<QScrollArea*>("uPrs");
             ASSERT_NE(area, nullptr);
             maximum = area->verticalScrollBar()->maximum();
             area->verticalScrollBar()->setValue(maximum);
             // Read without processing events in between: the move must reach the preview inside
             // setValue, and as exactly one update.
             afterScroll = dialog.m_preview.GetUpdateCount();
             scrollFlags = dialog.m_preview.GetLastUpdateFlags();
             w->close();
         }});
    EXPECT_EQ(code, 0);
    EXPECT_GT(afterGrow, before);
    EXPECT_EQ(growFlags, CQV_MivoControlCutPreview::kUpdateContent);
    EXPECT_GT(afterShrink, afterGrow);
    // With a maximum of 0, setValue would move nothing and the scroll checks below would mean
    // nothing, so the test stops here.
    ASSERT_GT(maximum, 0);
    EXPECT_EQ(afterScroll, afterShrink + 1);
    EXPECT_EQ(scrollFlags, 0);
}
