#include <gtest/gtest.h>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/ui/CQV_MediaImporterManager.h"
#include "tests/support/TestWorkspace.h"
#include "toolkit/graphics/CQV_MediaImporter.h"

namespace {

// The logic layer builds no window, so no application object is needed.
class WorkspaceTest : public ::testing::Test {};

TEST_F(WorkspaceTest, NewWorkspaceHasNoDocument)
{
    mivora_test::TestWorkspace workspace;
    ASSERT_NE(workspace.GetDataList(), nullptr);
    EXPECT_EQ(workspace.GetDataList(), Mivo_FindDataList(nullptr));
    EXPECT_EQ(workspace.GetCurrentData(), nullptr);
    EXPECT_EQ(workspace.GetCurrentPage(), nullptr);
    EXPECT_EQ(workspace.GetCurrentUndoManager(), nullptr);
    // Without a page an import is refused and the caller keeps the tree.
    workspace.m_bKeepImports = false;
    CQV_MivoObject tree;
    EXPECT_FALSE(workspace.AddImportedObjects(&tree, 0));
}

TEST_F(WorkspaceTest, DocumentsAddedAndRemovedFollowTheCurrentOne)
{
    mivora_test::TestWorkspace workspace;
    CQV_MivoDataList* list = workspace.GetDataList();
    auto* first = new CQV_MivoData(list);
    auto* second = new CQV_MivoData(list);
    ASSERT_TRUE(list->AddDocument(first, true));
    ASSERT_TRUE(list->AddDocument(second, true));
    list->SetCurrentDocument(1);
    EXPECT_EQ(workspace.GetCurrentData(), second);
    EXPECT_EQ(workspace.GetCurrentUndoManager(), &second->m_UndoManager);
    EXPECT_EQ(workspace.GetCurrentPage(), second->GetCurrentPage());
    ASSERT_TRUE(list->CloseDocument(second->m_SerialNumber));
    EXPECT_NE(workspace.GetCurrentData(), second);
    ASSERT_TRUE(list->CloseDocument(first->m_SerialNumber));
    EXPECT_EQ(workspace.GetCurrentData(), nullptr);
    EXPECT_EQ(workspace.GetCurrentPage(), nullptr);
}

TEST_F(WorkspaceTest, PictureImportersAreRegisteredOnceAndGoWithTheWorkspace)
{
    {
        mivora_test::TestWorkspace workspace;
        ASSERT_TRUE(workspace.RegisterImageImporters());
        CQV_MediaImporterManager* registry = Mivo_GetImporterRegistry(nullptr);
        ASSERT_NE(registry, nullptr);
        EXPECT_TRUE(workspace.RegisterImageImporters());
        EXPECT_EQ(Mivo_GetImporterRegistry(nullptr), registry);
        EXPECT_NE(registry->FindImporter(CQV_Path("/x/a.bmp"), false, 0), nullptr);
    }
    EXPECT_EQ(Mivo_GetImporterRegistry(nullptr), nullptr);
}

} // namespace
