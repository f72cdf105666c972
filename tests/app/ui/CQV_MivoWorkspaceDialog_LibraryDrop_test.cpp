// The workspace's drop of library entries on the mat of the real main window: SVG
// drawings land as their document objects just as designs do, the first at the drop
// point and the others in a row beside it, in the selection's order.

#include <gtest/gtest.h>

#include <QDrag>
#include <QMimeData>

#include <memory>
#include <vector>

#include "app/library/CQV_MivoFileEntrySvg.h"
#include "app/ui/canvas/CQV_MivoControlMatViewDrag.h"
#include "tests/app/ui/LibraryGridMatTest_p.h"
#include "tests/app/ui/WrittenDesignEntry_p.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestTempDir.h"

namespace {

class LibraryDropOnMat : public mivora_test::LibraryGridMatTest {
protected:
    // A drawing of one w by h rectangle.
    CQV_MivoFileEntry* AddDrawing(const char* name, int w, int h)
    {
        const std::string path =
            m_Files.Write(std::string(name) + ".svg",
                          "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                              std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"><rect width=\"" +
                              std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"/></svg>\n");
        auto* drawing = new CQV_MivoFileEntrySvg();
        drawing->SetPath(CQV_Path(path.c_str()), 1);
        m_Folder.AddChild(drawing, 0);
        return drawing;
    }
    CQV_MivoFileEntry* AddDesign(const char* name, double w, double h)
    {
        auto entry = mivora_test::WrittenDesignEntry(m_Files.File(std::string(name) + ".mivo"), name, w, h);
        CQV_MivoFileEntry* raw = entry.release();
        m_Folder.AddChild(raw, 0);
        return raw;
    }
    void ShowGrid() { ShowGridOver(&m_Folder); }
    // Ctrl-clicks the cells (all in the first row), then drags the last one onto the
    // mat at the point; the desktop's drag loop is played by the runner.
    bool DragCellsTo(const std::vector<int>& cells, QPoint at)
    {
        bool dropped = false;
        QV_SetLibraryDragRunner([&](void* pDrag, void*) {
            std::vector<uint64_t> ids;
            for (const QByteArray& line :
                 static_cast<QDrag*>(pDrag)->mimeData()->data(QV_LibraryDragType()).split('\n'))
                ids.push_back(line.toULongLong());
            dropped = m_pWorkspace->GetMatControl()->OnViewDropItems(ids, at.x(), at.y());
        });
        for (int cell : cells) {
            m_pGrid->OnLButtonDown(50 + 100 * cell, 50, QV_THUMB_MOD_COMMAND);
            m_pGrid->OnLButtonUp(50 + 100 * cell, 50, QV_THUMB_MOD_COMMAND);
        }
        EXPECT_EQ(m_pGrid->GetSelection()->GetCount(), long(cells.size()));
        m_pGrid->OnLButtonDown(50 + 100 * cells.back(), 50, 0);
        m_pGrid->OnMouseMove(50 + 100 * cells.back(), 80, 0);
        QV_SetLibraryDragRunner(nullptr);
        return dropped;
    }
    double Width(size_t i) const
    {
        const CQV_Rect<double>& b = m_pPage->m_pRoot->m_Children[i]->m_Bounds;
        return b.right - b.left;
    }
    // The size of the entry's own drawing, as a click on it would place it.
    static CQV_Rect<double> OwnBounds(CQV_MivoFileEntry* entry)
    {
        entry->LoadPreview(nullptr);
        CQV_MivoObject* own = entry->GetPreviewImage(nullptr);
        EXPECT_NE(own, nullptr);
        return own ? own->m_Bounds : CQV_Rect<double>();
    }
    mivora_test::TempDir m_Files;
    CQV_MivoFileEntryFolder m_Folder{"Drawings"};
};

TEST_F(LibraryDropOnMat, ADroppedDrawingLandsAtTheDropPoint)
{
    StartApp();
    AddDrawing("wide", 192, 96);
    ShowGrid();
    mivora_test::ScriptedMessageBoxes boxes;
    const int64_t steps = UndoSteps();
    const QPoint at(400, 300);
    ASSERT_TRUE(DragCellsTo({0}, at));
    ASSERT_EQ(Objects(), 1u);
    EXPECT_GT(UndoSteps(), steps);
    double x = 0, y = 0;
    Inches(at, &x, &y);
    const CQV_Rect<double>& b = m_pPage->m_pRoot->m_Children[0]->m_Bounds;
    EXPECT_NEAR(b.left / 96, x, 0.02);
    EXPECT_NEAR(b.top / 96, y, 0.02);
    const CQV_Rect<double> own = OwnBounds(m_Folder.m_Files[0]);
    ASSERT_GT(own.right - own.left, 0);
    EXPECT_NEAR(Width(0), own.right - own.left, 0.5);
    EXPECT_NEAR(b.bottom - b.top, own.bottom - own.top, 0.5);
    EXPECT_NEAR((b.right - b.left) / (b.bottom - b.top), 2.0, 0.01);
    // The entry keeps its own drawing: the page took a copy.
    EXPECT_NE(m_pPage->m_pRoot->m_Children[0], m_Folder.m_Files[0]->GetPreviewImage(nullptr));
    EXPECT_EQ(boxes.GetCount(), 0u);
}

TEST_F(LibraryDropOnMat, DrawingsAndDesignsTogetherLineUpInTheSelectionsOrder)
{
    StartApp();
    AddDesign("square", 96, 96);
    AddDrawing("wide", 192, 96);
    AddDesign("narrow", 48, 96);
    ShowGrid();
    mivora_test::ScriptedMessageBoxes boxes;
    const QPoint at(300, 250);
    ASSERT_TRUE(DragCellsTo({0, 1, 2}, at));
    ASSERT_EQ(Objects(), 3u);
    double x = 0, y = 0;
    Inches(at, &x, &y);
    const auto& children = m_pPage->m_pRoot->m_Children;
    EXPECT_NEAR(children[0]->m_Bounds.left / 96, x, 0.02);
    EXPECT_NEAR(children[0]->m_Bounds.top / 96, y, 0.02);
    for (size_t i = 0; i < 3; ++i) {
        const CQV_Rect<double> own = OwnBounds(m_Folder.m_Files[i]);
        EXPECT_NEAR(Width(i), own.right - own.left, 0.5) << i;
    }
    EXPECT_NEAR(Width(0), 96, 0.5);
    EXPECT_NEAR(Width(2), 48, 0.5);
    // Each further one starts where the one before it ends.
    EXPECT_NEAR(children[1]->m_Bounds.left, children[0]->m_Bounds.right, 0.5);
    EXPECT_NEAR(children[2]->m_Bounds.left, children[1]->m_Bounds.right, 0.5);
    EXPECT_EQ(boxes.GetCount(), 0u);
}

} // namespace
