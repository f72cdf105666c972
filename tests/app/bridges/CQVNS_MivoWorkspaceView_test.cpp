/*
 * Checks that a workspace view stops counting as live whether it is destroyed by its handle or
 * along with its parent window.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "app/bridges/CQVNS_MivoWorkspaceView.h"
#include "app/bridges/CQV_MivoWorkspaceView.h"
#include "tests/toolkit/ui/UiTestEnv_p.h"

namespace {

TEST(WorkspaceView, ViewGoesWithItsOwnerOrItsWindow)
{
    QV_TestApp();
    QV_NATIVE_VIEW alone = QV_CreateWorkspaceView(nullptr);
    ASSERT_TRUE(QV_IsLiveWorkspaceView(alone));
    EXPECT_NE(dynamic_cast<CQVNS_MivoWorkspaceView*>(static_cast<QWidget*>(alone)), nullptr);
    QV_DestroyWorkspaceView(alone);
    // The handle is stale from here on, so it is only passed to the query and not dereferenced in
    // the test.
    EXPECT_FALSE(QV_IsLiveWorkspaceView(alone));

    // A window that goes first takes its view along; removing it later is harmless.
    auto* window = new QWidget;
    QV_NATIVE_VIEW inside = QV_CreateWorkspaceView(window);
    EXPECT_EQ(static_cast<QWidget*>(inside)->parentWidget(), window);
    // Deleting a QWidget deletes its children, the view included.
    delete window;
    EXPECT_FALSE(QV_IsLiveWorkspaceView(inside));
    QV_DestroyWorkspaceView(inside);
    QV_DestroyWorkspaceView(nullptr);
}

} // namespace
