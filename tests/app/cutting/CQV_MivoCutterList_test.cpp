#include <gtest/gtest.h>

#include "app/cutting/CQV_MivoCutter.h"
#include "app/document/CQV_MivoData.h"

namespace {
class MarginCornerCutter : public CQV_MivoCutter {
public:
    MarginCornerCutter() : m_Settings(this, "Test") {}
    int GetOriginCorner() const override { return m_OriginCorner; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    CQV_MivoCutterSettings m_Settings;
    int m_OriginCorner = 0;
};
} // namespace

TEST(Document, CutAreaAndOriginFollowActiveCutter)
{
    MarginCornerCutter cutter;
    cutter.m_MarginLeft = 0.5;
    cutter.m_MarginBottom = 1.0;
    cutter.m_OriginCorner = 1;
    CQV_MivoCutterList* list = Mivo_FindCutterList(0);
    if (!list)
        list = Mivo_CreateCutterList(0);
    ASSERT_TRUE(list->Add(&cutter));
    ASSERT_TRUE(list->SetCurrent(&cutter));
    CQV_MivoData d(nullptr);
    EXPECT_EQ(d.GetCutAreaLeft(), 0.5);
    EXPECT_EQ(d.GetCutAreaBottom(), 11.0);
    double x = -1, y = -1;
    d.GetCutterOrigin(&x, &y);
    EXPECT_EQ(x, 12.0);  // vertical, corner 1: (H, 0)
    EXPECT_EQ(y, 0.0);
    list->Remove(&cutter, false);
}

