// The stone pictures the program ships: the start-up loads them from the resource
// folder "Rhinestones", and a design's stones drawn with them show on the page and
// reach the cut file, one circle a stone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoObjectRhinestone.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoRhinestoneStoneList.h"
#include "app/files/export/CQV_MivoImageExport.h"
#include "app/files/export/CQV_MivoObjectExporterFcm.h"
#include "app/ui/Mivo_RhinestoneFolder.h"
#include "tests/app/document/MivoTestShapes_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

CQV_Path ShippedStoneFolder()
{
    CQV_Path resources, folder;
    QV_GetBundleResourcePath(&resources);
    folder.SetPathInFolder(resources, "Rhinestones");
    return folder;
}

// A square of one inch at (left, top) inches, filled and outlined red.
CQV_MivoObjectShape* Square(double left, double top)
{
    CQV_MivoObjectShape* s = Mivo_TestSquareInches(left, top, 1, 1);
    s->RefreshGeometry(2);
    s->RefreshTransform(0);
    CQV_Color red;
    red.fRed = 1, red.fGreen = 0, red.fBlue = 0, red.fAlpha = 1;
    s->SetFillColor(red);
    s->SetStrokeColor(red);
    return s;
}

// Stones along a square on a page, with the shipped stone of the given name.
struct StonePage {
    mivora_test::TempDir dir;
    CQV_MivoRhinestoneStoneList stones{nullptr};  // outlives the page, whose stones point into it
    CQV_MivoData document{nullptr};
    CQV_MivoPage* page = nullptr;
    const CQV_MivoObjectRhinestone* companion = nullptr;

    bool Build(const char* stoneName)
    {
        page = new CQV_MivoPage(&document);
        document.AddPage(page);
        document.SetMatSize(4, 3);
        document.m_CutAreaRight = document.m_CutAreaBottom = 12;
        Mivo_LoadRhinestoneFolder(stones, ShippedStoneFolder());
        CQV_MivoRhinestoneSettings settings;
        settings.m_Size = 3.0;
        settings.m_Spacing = 1.0;
        settings.m_pStone = stones.FindByName(stoneName);
        if (settings.m_pStone == nullptr)
            return false;
        CQV_MivoObjectShape* square = Square(1, 1);
        page->m_pRoot->AddChild(square);
        if (!square->SetRhinestone(&settings, true))
            return false;
        companion = dynamic_cast<const CQV_MivoObjectRhinestone*>(square->m_pRhinestone);
        return companion != nullptr && companion->GetStoneCount() > 4;
    }
};

TEST(ShippedStones, TheStartUpFolderHoldsTheRoundAndTheSquareStone)
{
    CQV_MivoRhinestoneStoneList list(nullptr);
    ASSERT_TRUE(Mivo_LoadRhinestoneFolder(list, ShippedStoneFolder()));
    ASSERT_GE(list.GetCount(), 2u) << ShippedStoneFolder().GetPathString();
    for (const char* name : {"Stone Round.svg", "Stone Sq.svg"}) {
        const CQV_MivoRhinestoneStone* stone = list.FindByName(name);
        ASSERT_NE(stone, nullptr) << name;
        ASSERT_NE(stone->GetObject(), nullptr) << name;
        double w = 0, h = 0;
        stone->GetObject()->GetSize(&w, &h);
        EXPECT_GT(w, 0) << name;
        EXPECT_NEAR(w, h, 1e-6) << name;
    }
}

// Brightness (sum of the three channels) of a page pixel.
int Brightness(const CQV_Image& image, long x, long y)
{
    const uint8_t* p = image.GetPixels() + y * image.GetRowBytes() + x * 4;
    return int(p[0]) + p[1] + p[2];
}

// Without a stone picture a design's stones had no outline: nothing on the page.
// The page export draws each stone's outline; its preview drawing, as the mat
// does, also puts the stone picture on every stone.
TEST(ShippedStones, StonesShowOnThePage)
{
    const double dpi = 192;
    for (const char* name : {"Stone Round.svg", "Stone Sq.svg"})
        for (const bool preview : {false, true}) {
            StonePage f;
            ASSERT_TRUE(f.Build(name)) << name;
            CQV_MivoImageExportOptions options;
            options.fDpiX = options.fDpiY = dpi;
            options.bPreviewDrawing = preview;
            CQV_MivoImageExport e;
            ASSERT_TRUE(e.Setup(&f.document, f.page, options));
            ASSERT_TRUE(e.Render()) << e.GetError();
            std::unique_ptr<CQV_Image> image(e.GetContext().CreateImage());
            ASSERT_TRUE(image);
            for (const CQV_Rect<double>& stone : f.companion->m_Stones) {
                const long left = long(stone.left / 96 * dpi + 0.5);
                const long x = long((stone.left + stone.right) / 2 / 96 * dpi);
                const long y = long((stone.top + stone.bottom) / 2 / 96 * dpi);
                int ring = 3 * 255;
                for (long dx = -2; dx <= 2; ++dx)
                    ring = std::min(ring, Brightness(*image, left + dx, y));
                EXPECT_LT(ring, 3 * 200) << name << ": no outline at " << left << "," << y;
                // The picture's greys mixed with the red fill cover the stone's middle.
                if (preview)
                    EXPECT_LT(Brightness(*image, x, y), 3 * 240) << name << ": no picture at " << x << "," << y;
                else
                    EXPECT_GT(Brightness(*image, x, y), 3 * 250) << name << ": only outlines are exported";
            }
            // The square's own inside is left bare: the stones stand in for the shape.
            EXPECT_GT(Brightness(*image, long(1.5 * dpi), long(1.5 * dpi)), 3 * 250) << name;
        }
}

TEST(ShippedStones, StonesReachTheCutFileOneCircleAStone)
{
    StonePage f;
    ASSERT_TRUE(f.Build("Stone Round.svg"));
    CQV_MivoObjectExporterFcm exporter;
    CQV_MivoObjectExporterOptions options;
    ASSERT_TRUE(exporter.ExportFile(&f.document, f.page, CQV_Path(f.dir.File("stones.fcm")), &options));
    int status = -1;
    const std::string text = mivora_test::RunCommand("/usr/bin/python3 '" + std::string(MIVORA_SOURCE_DIR) +
                                                         "/tests/app/files/data/fcm/fcm_reader.py' '" +
                                                         f.dir.File("stones.fcm") + "'",
                                                     &status);
    ASSERT_EQ(status, 0) << text;
    std::istringstream in(text);
    std::string line;
    long pieces = 0, circles = 0;
    while (std::getline(in, line)) {
        pieces += line.rfind("PIECE ", 0) == 0;
        circles += line.rfind("CIRCLE ", 0) == 0;
    }
    EXPECT_EQ(pieces, 1);
    EXPECT_EQ(circles, f.companion->GetStoneCount()) << text;
}

}  // namespace
