/*
 * Gives tests a fixture that drives the library's thumbnail grid without a user. MakeFolder turns
 * freshly written files into entries, ShowGrid builds the grid over them and returns once no
 * picture is pending, and Click and CellCentre then work from cell indexes instead of pixels. Call
 * them in that order, because the helpers below ShowGrid dereference m_pGrid, which is null until
 * ShowGrid has run. The entries a test opens collect in m_Opened as plain pointers into the
 * folder, so they are meaningful while m_pFolder lives.
 */
#pragma once
// A design grid in an offscreen window over a folder the test writes: SVG drawings and
// design packages of different shapes, and the parts of a design bundle.

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoDigiObjects.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/library/CQVNS_MivoMyLibraryThumbViews.h"
#include "app/library/CQV_MivoControlMyLibraryThumbnails_MyLibrary.h"
#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoFileEntryMivo.h"
#include "app/library/CQV_MivoFileEntryMivoBundle.h"
#include "app/library/CQV_MivoFileEntrySvg.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/ui/WaitForEvents.h"
#include "tests/support/TestTempDir.h"

namespace mivora_test {

class ThumbGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application object has to exist before the first QWidget is constructed, so this
        // call comes ahead of m_pWindow.
        QV_TestQtApp();
        Mivo_InstallDigiObjectCodec();
        m_pWindow = std::make_unique<QWidget>();
        m_pWindow->resize(kWidth, kHeight);
    }
    void TearDown() override
    {
        // The grid goes first: its view was created inside m_pWindow and it was given a raw
        // pointer to the folder, so both must still exist while it is destroyed.
        m_pGrid.reset();
        m_pWindow.reset();
        m_pFolder.reset();
        m_pBundle.reset();
    }

    static constexpr int kWidth = 405;
    static constexpr int kHeight = 300;

    // A drawing whose picture tells it from its neighbours: a rectangle of its own size.
    std::string WriteSvg(int i)
    {
        // Width runs from 10 to 89 and height from 21 to 90, so with the offset of 5 the rectangle
        // stays inside the 100 by 100 drawing. For i = 3 it is 31 by 57.
        const int w = 10 + (i * 7) % 80, h = 90 - (i * 11) % 70;
        return m_Dir.Write("svg" + std::to_string(i) + ".svg",
                           "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" "
                           "height=\"100\"><mivo_meta title=\"Drawing " +
                               std::to_string(i) + "\"/><rect x=\"5\" y=\"5\" width=\"" + std::to_string(w) +
                               "\" height=\"" + std::to_string(h) + "\"/></svg>\n");
    }
    static CQV_MivoObjectShape* Shape(double w, double h)
    {
        auto* shape = new CQV_MivoObjectShape();
        shape->m_PathList.AddRect(CQV_Rect<double>(0, 0, w, h));
        shape->m_PathList.UpdateBounds();
        shape->RecomputeBounds();
        return shape;
    }
    // A design package with its stored picture; with extras, a list of designs in two
    // groups ("Letters" and "Digits").
    std::string WriteDesign(int i, bool extras = false)
    {
        CQV_MivoDigiFile package;
        package.m_DesignId = 1000 + i;
        auto* header = new CQV_MivoDigiFile_TagHeader();
        header->SetTitle(CQV_String(("Design " + std::to_string(i)).c_str()));
        package.SetHeader(header);
        auto* contents = new CQV_MivoDigiFile_TagContents();
        // Multiplication and remainder bind before the sum, so for i = 10 the shape is 20 + 20 =
        // 40 wide and 90 - 10 = 80 high.
        contents->SetObject(Shape(20 + i * 9 % 70, 90 - i * 13 % 60));
        package.SetContents(contents);
        if (extras) {
            for (const char* group : {"Letters", "Digits"}) {
                auto* extra = new CQV_MivoDigiFile_TagContentsExtra();
                extra->SetName(CQV_String(group));
                // "Letters" gets five shapes, from 10 by 60 to 50 by 40, and "Digits" gets two, so
                // the groups can be told apart by their counts.
                for (int k = 0; k < (group[0] == 'L' ? 5 : 2); ++k)
                    extra->AddObject(Shape(10 + k * 10, 60 - k * 5));
                package.AddContentsExtra(extra);
            }
        }
        const std::string path = m_Dir.File("design" + std::to_string(i) + ".mivo");
        // EXPECT rather than ASSERT, because an ASSERT returns without a value and this function
        // returns a string.
        EXPECT_TRUE(package.Save(CQV_Path(path.c_str()), 0)) << package.GetErrorText();
        return path;
    }
    // A folder of count entries, designs and drawings taking turns.
    CQV_MivoFileEntry* MakeFolder(int count, int bundleAt = -1)
    {
        m_pFolder = std::make_unique<CQV_MivoFileEntryFolder>("Mixed");
        for (int i = 0; i < count; ++i) {
            CQV_MivoFileEntry* entry = nullptr;
            // The default bundleAt of -1 matches no index. An odd bundleAt becomes a design too:
            // count 4 with bundleAt 3 gives design, drawing, design, design with extras.
            if (i % 2 == 0 || i == bundleAt) {
                auto* design = new CQV_MivoFileEntryMivo();
                EXPECT_TRUE(design->LoadPackage(CQV_Path(WriteDesign(i, i == bundleAt).c_str()), 1, nullptr));
                entry = design;
            } else {
                auto* drawing = new CQV_MivoFileEntrySvg();
                drawing->SetPath(CQV_Path(WriteSvg(i).c_str()), 1);
                entry = drawing;
            }
            m_pFolder->AddChild(entry, 0);
        }
        return m_pFolder.get();
    }
    // The grid over the folder, its pictures all in.
    void ShowGrid(CQV_MivoFileEntry* folder, double scale = 1.0, int height = kHeight)
    {
        m_pWindow->resize(kWidth, height);
        m_pGrid = std::make_unique<CQV_MivoControlMyLibraryThumbnails_MyLibrary>(nullptr);
        ASSERT_TRUE(m_pGrid->CreateView(m_pWindow.get(), QV_RECT(0, 0, kWidth, height)));
        m_pGrid->m_OnOpenEntry = [this](CQV_MivoFileEntry* e) { m_Opened.push_back(e); };
        m_pGrid->Init();
        m_pWindow->show();
        QApplication::processEvents();
        // The scale is set before the folder, so the entries arrive in a grid that already has its
        // final cell size.
        if (scale != 1.0)
            m_pGrid->SetScale(scale);
        m_pGrid->SetFolder(folder);
        WaitForPictures();
    }
    void WaitForPictures()
    {
        // The wait also ends on a negative count, which the exact comparison below then reports
        // instead of running into the timeout.
        mivora_test::WaitForEventsUntil([this] { return m_pGrid->GetPendingPictures() <= 0; }, 60000);
        QApplication::processEvents();
        ASSERT_EQ(m_pGrid->GetPendingPictures(), 0);
    }
    // The panel's slide runs on the view's timer.
    void WaitForMode(long mode)
    {
        mivora_test::WaitForEventsUntil([this, mode] { return m_pGrid->GetMode() == mode; }, 20000);
        ASSERT_EQ(m_pGrid->GetMode(), mode);
    }
    QWidget* View() const { return static_cast<QWidget*>(m_pGrid->GetNativeView()); }
    // The centre of cell index at the current scale (no scrolling).
    QPoint CellCentre(long index) const
    {
        const double cell = m_pGrid->GetCell();
        const long columns = m_pGrid->GetColumns();
        // Cells fill row by row. With 100-pixel cells in 4 columns, index 5 is column 1, row 1,
        // and its centre is (150, 150).
        return QPoint(int((double(index % columns) + 0.5) * cell), int((double(index / columns) + 0.5) * cell));
    }
    void Click(long index, uint64_t keys = 0)
    {
        const QPoint p = CellCentre(index);
        // The handlers are called directly with press and release at one point, so no Qt mouse
        // event is involved and the gesture cannot turn into a drag.
        m_pGrid->OnLButtonDown(p.x(), p.y(), keys);
        m_pGrid->OnLButtonUp(p.x(), p.y(), keys);
    }
    std::vector<long> Selected() const
    {
        std::vector<long> out;
        for (const auto& item : m_pGrid->GetSelection()->m_Items)
            out.push_back(long(item.first));
        return out;
    }

    // Declared first and so destroyed last: the files outlive the grid and the entries that were
    // made from them.
    TempDir m_Dir;
    std::unique_ptr<QWidget> m_pWindow;
    std::unique_ptr<CQV_MivoFileEntryFolder> m_pFolder;
    std::unique_ptr<CQV_MivoFileEntryFolderMivoBundle> m_pBundle;
    std::unique_ptr<CQV_MivoControlMyLibraryThumbnails_MyLibrary> m_pGrid;
    std::vector<CQV_MivoFileEntry*> m_Opened;
};

} // namespace mivora_test
