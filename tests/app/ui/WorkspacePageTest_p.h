#pragma once
// A test with a home folder of its own and a workspace of the given kind holding one
// project with a current page; undo steps are recorded without auto-saves, and the
// settings are put back afterwards.

#include <gtest/gtest.h>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/app/ui/AppHomeTest_p.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/QV_Resources.h"

namespace mivora_test {

template <class Workspace>
class WorkspacePageTest : public AppHomeTest {
protected:
    void SetUp() override
    {
        AppHomeTest::SetUp();
        QV_TestQtApp();
        QV_LoadDefaultStringBundle();
        Mivo_RegisterUndoFormat();
        m_SavedAutoSave = g_MivoUndoAutoSave;
        g_MivoUndoAutoSave = nullptr;
        CQV_MivoDataList* list = m_Workspace.GetDataList();
        auto* document = new CQV_MivoData(list);
        ASSERT_TRUE(list->AddDocument(document, true));
        if (!document->GetCurrentPage()) {
            document->AddPage(new CQV_MivoPage(document));
            document->m_pCurrentPage = document->m_Pages.back();
        }
        m_pPage = m_Workspace.GetCurrentPage();
        ASSERT_NE(m_pPage, nullptr);
    }
    void TearDown() override
    {
        g_MivoNewUndoFormat = nullptr;
        g_MivoUndoAutoSave = m_SavedAutoSave;
        Mivo_GetAppSettings().Reset();
        AppHomeTest::TearDown();
    }

    Workspace m_Workspace;
    CQV_MivoPage* m_pPage = nullptr;
    Mivo_UndoAutoSaveFn m_SavedAutoSave = nullptr;
};

} // namespace mivora_test
