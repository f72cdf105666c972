// Effects > Cast Shadow... in the running program over a hand-written rectangle: OK puts
// the shadow behind it in the settings' colour (the projection itself is checked against
// its formula in the effect's own tests); the project saved, closed and opened again
// holds the same shadow, point for point.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/ui/effects/CQV_MivoFxDialogs.h"
#include "tests/app/ui/EffectWindowsDesignTest_p.h"
#include "tests/support/TestTempDir.h"

using mivora_test::PumpUntil;
using mivora_test::WindowSteps;

namespace main_window_cast_shadow {

// 2 x 1 inches at (1, 1), 96 units to the inch.
constexpr const char* kRectSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8in" height="6in" viewBox="0 0 768 576">
  <rect x="96" y="96" width="192" height="96" fill="#3050E0"/>
</svg>
)";

struct Pt {
    double x, y;
};

class MainWindowCastShadow : public mivora_test::EffectWindowsDesignTest {
protected:
    // The leaves of the page in stacking order.
    std::vector<CQV_MivoObject*> Leaves() const
    {
        std::vector<CQV_MivoObject*> out;
        std::function<void(CQV_MivoObject*)> walk = [&](CQV_MivoObject* o) {
            if (o->m_Children.empty())
                out.push_back(o);
            for (CQV_MivoObject* c : o->m_Children)
                walk(c);
        };
        walk(Page()->m_pRoot);
        return out;
    }
    static std::vector<Pt> Points(CQV_MivoObject* o)
    {
        std::vector<Pt> out;
        if (const CQV_MivoPathList* list = o->GetPathList(255))
            for (const CQV_MivoSubPath* sp : list->SubPaths())
                for (const CQV_MivoPoint* p : sp->m_Points)
                    out.push_back({p->x, p->y});
        return out;
    }
    mivora_test::TempDir m_Files;
};

TEST_F(MainWindowCastShadow, OkPutsTheShadowBehindAndTheSavedProjectKeepsIt)
{
    StartRunningApp();
    const std::string svg = m_Files.File("rect.svg");
    std::ofstream(svg) << kRectSvg;
    ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, svg));
    mivora_test::UnfoldLayerFolders(*m_pWorkspace);
    ASSERT_EQ(Page()->m_Selection.GetCount(), 1);
    CQV_MivoObject* rect = Page()->m_Selection.GetAt(0);
    WindowSteps ok;
    ok.Add("Cast Shadow", mivora_test::VisibleDialog, [&](QWidget* w) {
        mivora_test::TypeInto(w, "eOfx", "1");
        mivora_test::TypeInto(w, "eOfy", "3");
        mivora_test::TypeInto(w, "eOfz", "2");
        // The whole shadow, not only what lies beside the rectangle.
        if (auto* keep = w->findChild<QCheckBox*>("cRmf"); keep && keep->isChecked())
            keep->click();
        mivora_test::ClickShown(w, "bOk");
    });
    ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("mOcs"), ok));
    std::vector<CQV_MivoObject*> leaves = Leaves();
    ASSERT_EQ(leaves.size(), 2u);
    EXPECT_EQ(leaves[1], rect) << "the shadow lies behind the rectangle";
    CQV_MivoObject* shadow = leaves[0];
    CQV_Color fill;
    shadow->GetFillColor(fill);
    EXPECT_NEAR(fill.fRed, 0.5, 1e-6);
    EXPECT_NEAR(fill.fGreen, 0.5, 1e-6);

    shadow->RefreshTransform(0);
    const std::vector<Pt> got = Points(shadow);
    ASSERT_GT(got.size(), 3u);

    // Saved, closed, opened again: the same shadow in the same place and colour.
    const std::string project = m_Files.File("shadow");
    m_Panels.Queue({project});
    QV_SendMainMenuCommand(QV_FourCC("svas"));
    const std::string file = project + ".vesk5";
    ASSERT_TRUE(std::filesystem::exists(file));
    QV_SendMainMenuCommand(QV_FourCC("clos"));
    ASSERT_TRUE(PumpUntil([&] { return m_pWorkspace->GetCurrentData() == nullptr; }, 5000));
    m_Panels.Queue({file});
    QV_SendMainMenuCommand(QV_FourCC("open"));
    ASSERT_TRUE(PumpUntil([&] { return Page() != nullptr; }, 5000));
    leaves = Leaves();
    ASSERT_EQ(leaves.size(), 2u);
    leaves[0]->RefreshTransform(0);
    const std::vector<Pt> back = Points(leaves[0]);
    ASSERT_EQ(back.size(), got.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(back[i].x, got[i].x, 1e-3);
        EXPECT_NEAR(back[i].y, got[i].y, 1e-3);
    }
    CQV_Color backFill;
    leaves[0]->GetFillColor(backFill);
    EXPECT_NEAR(backFill.fRed, 0.5, 1.0 / 255);
    ExpectNoMessages();
}

}  // namespace main_window_cast_shadow
