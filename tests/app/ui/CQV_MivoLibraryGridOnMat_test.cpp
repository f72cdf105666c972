// The design grid of the library window and the mat of the real main window: a click
// places a design, a drag of two selected designs drops them at the drop point, and
// drag data of the same type from another program is refused.

#include <gtest/gtest.h>

#include <QDrag>
#include <QElapsedTimer>
#include <QMimeData>
#include <QWidget>

#include <memory>
#include <vector>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/library/CQVNS_MivoMyLibraryThumbViews.h"
#include "app/library/CQV_MivoControlMyLibraryThumbnails_MyLibrary.h"
#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoFileEntryMivo.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/library/CQV_MivoMyLibraryView_MyLibrary.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "app/ui/canvas/CQV_MivoControlMatViewDrag.h"
#include "tests/app/ui/LibraryGridMatTest_p.h"
#include "tests/app/ui/WrittenDesignEntry_p.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/ui/WaitForEvents.h"

namespace {

class LibraryGridOnMat : public mivora_test::LibraryGridMatTest {
protected:
    void ShowGrid()
    {
        StartApp();
        for (int i = 0; i < 3; ++i) {
            const std::string path = m_Packages.File("d" + std::to_string(i) + ".mivo");
            m_Folder.AddChild(mivora_test::WrittenDesignEntry(path, "square", 96 + 48 * i, 96).release(), 0);
        }
        ShowGridOver(&m_Folder);
    }
    mivora_test::TempDir m_Packages;
    CQV_MivoFileEntryFolder m_Folder{"Designs"};
    std::vector<uint64_t> m_Ids;
};

TEST_F(LibraryGridOnMat, APlainClickPlacesTheDesignAsOneUndoStepAndSelectsNothing)
{
    ShowGrid();
    mivora_test::ScriptedMessageBoxes boxes;
    const int64_t steps = UndoSteps();
    m_pGrid->OnLButtonDown(150, 50, 0);
    m_pGrid->OnLButtonUp(150, 50, 0);
    ASSERT_EQ(Objects(), 1u);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(m_pGrid->GetSelection()->GetCount(), 0);
    // The design of the second cell: 144 by 96 pixels.
    const CQV_Rect<double>& b = m_pPage->m_pRoot->m_Children.front()->m_Bounds;
    EXPECT_NEAR(b.right - b.left, 144, 0.5);
    EXPECT_EQ(boxes.GetCount(), 0u);
}

TEST_F(LibraryGridOnMat, TwoSelectedDesignsDraggedOntoTheMatLandAtTheDropPoint)
{
    ShowGrid();
    mivora_test::ScriptedMessageBoxes boxes;
    const QPoint at(420, 260);
    bool ran = false;
    // The offscreen desktop runs no drag loop: what the mat's view does with a drag of
    // this process (xdotool checks it on X) is done here with the drag's own data.
    QV_SetLibraryDragRunner([&](void* pDrag, void* pSource) {
        ran = true;
        auto* drag = static_cast<QDrag*>(pDrag);
        EXPECT_EQ(drag->source(), pSource);
        std::vector<uint64_t> ids;
        for (const QByteArray& line : drag->mimeData()->data(QV_LibraryDragType()).split('\n'))
            ids.push_back(line.toULongLong());
        ASSERT_EQ(ids.size(), 2u);
        EXPECT_EQ(Mivo_FindDraggedEntry(ids[0]), m_Folder.m_Files[0]);
        EXPECT_EQ(Mivo_FindDraggedEntry(ids[1]), m_Folder.m_Files[2]);
        EXPECT_TRUE(m_pWorkspace->GetMatControl()->OnViewDropItems(ids, at.x(), at.y()));
        m_Ids = ids;
    });
    m_pGrid->OnLButtonDown(50, 50, QV_THUMB_MOD_COMMAND);
    m_pGrid->OnLButtonUp(50, 50, QV_THUMB_MOD_COMMAND);
    m_pGrid->OnLButtonDown(250, 50, QV_THUMB_MOD_COMMAND);
    m_pGrid->OnLButtonUp(250, 50, QV_THUMB_MOD_COMMAND);
    ASSERT_EQ(m_pGrid->GetSelection()->GetCount(), 2);
    m_pGrid->OnLButtonDown(250, 50, 0);
    m_pGrid->OnMouseMove(250, 80, 0);
    ASSERT_TRUE(ran);
    ASSERT_EQ(Objects(), 2u);
    // The first at the drop point, the second in a row beside it, in the selection's order.
    double x = 0, y = 0;
    Inches(at, &x, &y);
    const CQV_Rect<double>& first = m_pPage->m_pRoot->m_Children[0]->m_Bounds;
    const CQV_Rect<double>& second = m_pPage->m_pRoot->m_Children[1]->m_Bounds;
    EXPECT_NEAR(first.left / 96, x, 0.02);
    EXPECT_NEAR(first.top / 96, y, 0.02);
    EXPECT_NEAR(first.right - first.left, 96, 0.5);
    EXPECT_NEAR(second.right - second.left, 192, 0.5);
    EXPECT_NEAR(second.left, first.right, 0.5);
    // The drag ended the selection, and its ids are no longer known.
    for (uint64_t id : m_Ids)
        EXPECT_EQ(Mivo_FindDraggedEntry(id), nullptr);
    EXPECT_EQ(m_pGrid->GetSelection()->GetCount(), 0);
    EXPECT_EQ(m_pGrid->GetMouseState(), 0);
    EXPECT_EQ(boxes.GetCount(), 0u);
}

TEST_F(LibraryGridOnMat, TheSameDragDataFromAnotherProgramIsRefused)
{
    ShowGrid();
    std::vector<QByteArray> carried;
    QV_SetLibraryDragRunner([&](void* pDrag, void*) {
        carried.push_back(static_cast<QDrag*>(pDrag)->mimeData()->data(QV_LibraryDragType()));
        // Delivered without a drag of this process behind it, as another program's
        // drop comes, the very same data is not taken.
        QMimeData foreign;
        foreign.setData(QV_LibraryDragType(), carried.back());
        EXPECT_FALSE(Drop(foreign, QPoint(300, 300)));
    });
    m_pGrid->OnLButtonDown(50, 50, 0);
    m_pGrid->OnMouseMove(50, 80, 0);
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_FALSE(carried[0].isEmpty());
    EXPECT_EQ(Objects(), 0u);
}

} // namespace

namespace {

// A design holding a list of two designs, as the package writer writes it.
std::string WriteDesignWithList(const mivora_test::TempDir& dir)
{
    auto shape = [](double w, double h) {
        auto* s = new CQV_MivoObjectShape();
        s->m_PathList.AddRect(CQV_Rect<double>(0, 0, w, h));
        s->m_PathList.UpdateBounds();
        s->RecomputeBounds();
        return s;
    };
    CQV_MivoDigiFile package;
    auto* header = new CQV_MivoDigiFile_TagHeader();
    header->SetTitle(CQV_String("Alphabet"));
    package.SetHeader(header);
    auto* contents = new CQV_MivoDigiFile_TagContents();
    contents->SetObject(shape(96, 96));
    package.SetContents(contents);
    auto* extra = new CQV_MivoDigiFile_TagContentsExtra();
    extra->SetName(CQV_String("Letters"));
    extra->AddObject(shape(48, 96));
    extra->AddObject(shape(72, 96));
    package.AddContentsExtra(extra);
    const std::string path = dir.File("alphabet.mivo");
    EXPECT_TRUE(package.Save(CQV_Path(path.c_str()), 0)) << package.GetErrorText();
    return path;
}

TEST_F(LibraryGridOnMat, ADesignOfABundlesPanelGoesOnTheMatAsOneUndoStep)
{
    ShowGrid();
    mivora_test::ScriptedMessageBoxes boxes;
    auto* bundle = new CQV_MivoFileEntryMivo();
    ASSERT_TRUE(bundle->LoadPackage(CQV_Path(WriteDesignWithList(m_Packages).c_str()), 1, nullptr));
    m_Folder.AddChild(bundle, 0);
    m_pGrid->SetFolder(&m_Folder);
    // The fourth cell opens its panel below the first row; its second design is clicked.
    m_pGrid->OnLButtonDown(350, 50, 0);
    m_pGrid->OnLButtonUp(350, 50, 0);
    mivora_test::WaitForEventsUntil([this] { return m_pGrid->GetMode() == 1; }, 20000);
    ASSERT_EQ(m_pGrid->GetMode(), 1);
    EXPECT_EQ(Objects(), 0u);
    const int64_t steps = UndoSteps();
    m_pGrid->OnLButtonDown(150, 100 + 16 + 50, 0);
    m_pGrid->OnLButtonUp(150, 100 + 16 + 50, 0);
    ASSERT_EQ(Objects(), 1u);
    EXPECT_EQ(UndoSteps(), steps + 1);
    const CQV_Rect<double>& b = m_pPage->m_pRoot->m_Children.front()->m_Bounds;
    EXPECT_NEAR(b.right - b.left, 72, 0.5);
    EXPECT_EQ(m_pGrid->GetMode(), 1);
    EXPECT_EQ(boxes.GetCount(), 0u);
}

} // namespace
