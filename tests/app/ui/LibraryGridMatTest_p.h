#pragma once
// The real main window with a new document, and the library window's design grid in a
// window of its own beside it, over a folder of the test's.

#include <QWidget>

#include <memory>

#include "app/library/CQVNS_MivoMyLibraryThumbViews.h"
#include "app/library/CQV_MivoControlMyLibraryThumbnails_MyLibrary.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/library/CQV_MivoMyLibraryView_MyLibrary.h"
#include "tests/app/ui/MatDropTest_p.h"

namespace mivora_test {

class LibraryGridMatTest : public MatDropTest {
protected:
    // The grid of the workspace's design page, 405 by 300, showing the folder.
    void ShowGridOver(CQV_MivoFileEntry* folder)
    {
        CQV_MivoMyLibraryView_MyLibrary* page = m_pWorkspace->GetLibraryWindow()->GetDesignView();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->GetSelection(), nullptr);
        m_pGridWindow = std::make_unique<QWidget>();
        m_pGridWindow->resize(405, 300);
        m_pGrid = std::make_unique<CQV_MivoControlMyLibraryThumbnails_MyLibrary>(page);
        ASSERT_TRUE(m_pGrid->CreateView(m_pGridWindow.get(), QV_RECT(0, 0, 405, 300)));
        m_pGrid->Init();
        m_pGridWindow->show();
        QCoreApplication::processEvents();
        m_pGrid->SetFolder(folder);
    }
    void TearDown() override
    {
        QV_SetLibraryDragRunner(nullptr);
        m_pGrid.reset();
        m_pGridWindow.reset();
        MatDropTest::TearDown();
    }

    std::unique_ptr<QWidget> m_pGridWindow;
    std::unique_ptr<CQV_MivoControlMyLibraryThumbnails_MyLibrary> m_pGrid;
};

} // namespace mivora_test
