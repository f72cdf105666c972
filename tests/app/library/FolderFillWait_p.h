#pragma once
// Folders are read on a worker: a test waits for the last batch before it looks.

#include <QApplication>
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/library/CQV_MivoMyLibraryManager.h"

namespace mivora_test {

// Runs the loop until the folder the manager's worker reads is filed whole.
inline void WaitForFolderFill(const CQV_MivoMyLibraryManager* manager)
{
    for (int i = 0; i < 1000 && manager->GetFolderBeingRead(); ++i) {
        QApplication::processEvents();
        if (manager->GetFolderBeingRead())
            usleep(10000);
    }
    EXPECT_EQ(manager->GetFolderBeingRead(), nullptr) << "the folder was not filled within 10 seconds";
}

} // namespace mivora_test
