/*
 * Sends the 'mFPv' command to a workspace in three states and checks whether the font preview hook
 * was reached. The subclass overrides the hook, notes which workspace and selection the dialog was
 * given, and frees the dialog, so no preview runs. A fresh workspace for each case keeps the run
 * count from carrying over.
 */
#include <gtest/gtest.h>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/CQV_MivoFontPreviewDialog.h"
#include "tests/app/ui/TestWorkspace.h"

namespace {

// Records what reaches the font preview's run hook instead of running it.
class FontPreviewHookWorkspace : public mivora_test::TestWorkspace {
public:
    int64_t RunFontPreview(CQV_MivoFontPreviewDialog* pDialog) override
    {
        ++m_nRuns;
        m_pWorkspaceSeen = pDialog->m_pWorkspace;
        m_pSelectionSeen = pDialog->m_pSelection;
        // The hook has to free the dialog it is handed, so both pointers are copied out before the
        // delete.
        delete pDialog;
        return 0;
    }
    int m_nRuns = 0;
    CQV_MivoWorkspaceHost* m_pWorkspaceSeen = nullptr;
    CQV_MivoSelection* m_pSelectionSeen = nullptr;
};

// 'mFPv' opens the font preview on the page's selection, and only with a page.
TEST(TextCommandsTest, FontPreviewOpensOnThePagesSelection)
{
    struct Case {
        bool withDocument;
        bool withPage;
        int runs;
    };
    const Case cases[] = {
        {false, false, 0},
        {true, false, 0},
        {true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "document " << c.withDocument << " page " << c.withPage);
        FontPreviewHookWorkspace workspace;
        CQV_MivoPage* page = nullptr;
        if (c.withDocument) {
            page = mivora_test::AddCurrentDocument(workspace);
            ASSERT_NE(page, nullptr);
            if (!c.withPage)
                workspace.GetCurrentData()->SetCurrentPageObject(nullptr);
        }
        workspace.RunCommand(QV_FourCC("mFPv"), nullptr);
        EXPECT_EQ(workspace.m_nRuns, c.runs);
        if (c.runs) {
            EXPECT_EQ(workspace.m_pWorkspaceSeen, &workspace);
            // page is still null in the first case, so it is read only where a run is expected.
            EXPECT_EQ(workspace.m_pSelectionSeen, &page->m_Selection);
        }
    }
}

} // namespace
