#pragma once
// Folders are read on a worker and searches run in steps on the loop: a test waits
// for the last batch or step before it looks.

#include <QApplication>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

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

// Runs the loop, a millisecond at a time, while busy answers true (ten seconds at most).
template <class Busy>
void RunLoopWhile(Busy busy)
{
    for (int i = 0; i < 10000 && busy(); ++i) {
        QApplication::processEvents();
        if (busy())
            usleep(1000);
    }
}

// Runs the loop until the favourites and recent downloads a worker makes are filed.
inline void WaitForReferences(const CQV_MivoMyLibraryManager* manager)
{
    RunLoopWhile([manager] { return manager->IsFillingReferences(); });
    EXPECT_FALSE(manager->IsFillingReferences()) << "the favourites were not filled within 10 seconds";
}

// Runs the loop until the manager's search has ended.
// A search's files are looked at on a worker: the loop is given time for it to end.
inline void WaitForSearchEnd(const CQV_MivoMyLibraryManager* manager)
{
    RunLoopWhile([manager] { return manager->IsSearching(); });
    EXPECT_FALSE(manager->IsSearching()) << "the search did not end";
}

// A page's search, waited for to its end; what the page's Search returned.
template <class Page>
int SearchAndWait(Page* page, const CQV_MivoMyLibraryManager* manager, const char* text)
{
    const int started = page->Search(CQV_String(text));
    WaitForSearchEnd(manager);
    return started;
}

// Closes the window while the page's search runs: the search ends with it, and no step
// left on the loop reaches the freed page (the sanitizers see one that does).
template <class Page, class Window>
void CloseWhileSearching(std::unique_ptr<Window>& window, Page* page, const CQV_MivoMyLibraryManager* manager,
                         const char* text)
{
    ASSERT_EQ(page->Search(CQV_String(text)), 1);
    ASSERT_TRUE(manager->IsSearching());
    window.reset();
    EXPECT_FALSE(manager->IsSearching());
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

} // namespace mivora_test
