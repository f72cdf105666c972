// Effects > Cast Shadow... in the running program over a hand-written rectangle: OK puts
// the shadow behind it in the settings' colour, its corners where the projection puts
// the rectangle's (the formula written out here, centred on the rectangle); the
// project saved, closed and opened again holds the same shadow, point for point.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/bridges/CQV_MivoMatViewBridge.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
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

// Where the light at (lx, ly, lz) inches throws a point (x, y, units) of an object
// standing on the bottom of the bounds (L, T, R, B inches), seen in perspective: the ray
// from the light through the point meets the ground plane y = 0.
Pt ThrownTo(const double light[3], const double bounds[4], double x, double y)
{
    const double cx = (bounds[0] + bounds[2]) / 2 * 96, b = bounds[3] * 96, h = (bounds[3] - bounds[1]) * 96;
    const double q[3] = {light[0] * 96 + cx, light[1] * 96 + h, -light[2] * 96};
    const double p[3] = {x, b - y, 0};
    const double d[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
    const double t = -q[1] / d[1];
    const double sx = q[0] + t * d[0], sz = q[2] + t * d[2];
    const double f = 0.9 * h + 0.5 * h;
    return {(sx - cx) * f / (sz + f) + cx, (0 - (b + h)) * f / (sz + f) + b + h};
}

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

    // The shadow's group is mapped again from what it holds, as any later move does:
    // the shadow stays where OK put it.
    CQV_MivoObject* group = shadow->m_pParent;
    ASSERT_NE(group, nullptr);
    group->RefreshTransform(0);
    const std::vector<Pt> got = Points(shadow);
    ASSERT_GT(got.size(), 3u);
    // The rectangle's corners thrown by the light typed are the shadow's own corners;
    // the shadow stands moved so that its centre is the rectangle's (straight sides
    // stay straight, so the corners bound it).
    const CQV_Rect<double> r = rect->m_Bounds;  // where the import put it, units
    const double light[3] = {1, 3, 2}, bounds[4] = {r.left / 96, r.top / 96, r.right / 96, r.bottom / 96};
    const double corners[4][2] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
    std::vector<Pt> thrown;
    for (const auto& corner : corners) {
        const Pt c = ThrownTo(light, bounds, corner[0], corner[1]);
        left = std::min(left, c.x), right = std::max(right, c.x);
        top = std::min(top, c.y), bottom = std::max(bottom, c.y);
        thrown.push_back(c);
    }
    const double dx = (r.left + r.right - left - right) / 2, dy = (r.top + r.bottom - top - bottom) / 2;
    for (const Pt& c : thrown) {
        double best = 1e300;
        for (const Pt& p : got)
            best = std::min(best, std::hypot(p.x - (c.x + dx), p.y - (c.y + dy)));
        EXPECT_LT(best, 0.5) << c.x + dx << "," << c.y + dy;
    }
    const CQV_Rect<double> s = group->m_Bounds;
    EXPECT_NEAR(s.right - s.left, right - left, 0.5);
    EXPECT_NEAR((s.left + s.right) / 2, (r.left + r.right) / 2, 0.5);
    EXPECT_NEAR((s.top + s.bottom) / 2, (r.top + r.bottom) / 2, 0.5);
    // The page as the user sees it, for a look.
    auto* view = static_cast<QWidget*>(m_pWorkspace->GetMat()->GetViewBridge()->GetNativeView());
    ASSERT_NE(view, nullptr);
    const char* folder = std::getenv("MIVORA_TEST_SHOTS");
    view->grab().save(QString::fromStdString(std::string(folder ? folder : ".") + "/cast_shadow_page.png"));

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
    ASSERT_NE(leaves[0]->m_pParent, nullptr);
    leaves[0]->m_pParent->RefreshTransform(0);
    const std::vector<Pt> back = Points(leaves[0]);
    ASSERT_EQ(back.size(), got.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(back[i].x, got[i].x, 1e-3);
        EXPECT_NEAR(back[i].y, got[i].y, 1e-3);
    }
    CQV_Color backFill;
    leaves[0]->GetFillColor(backFill);
    EXPECT_NEAR(backFill.fRed, 0.5, 1.0 / 255);

    // Moved half an inch by the user, the shadow goes half an inch from where it was.
    CQV_MivoObject* reopened = leaves[0]->m_pParent;
    Page()->m_Selection.Clear();
    Page()->m_Selection.Add(reopened, false, false);
    m_pWorkspace->GetMat()->MoveSelectionBy(0.5, 0);
    EXPECT_NEAR((reopened->m_Bounds.left + reopened->m_Bounds.right) / 2, (r.left + r.right) / 2 + 48, 0.5);
    EXPECT_NEAR((reopened->m_Bounds.top + reopened->m_Bounds.bottom) / 2, (r.top + r.bottom) / 2, 0.5);
    ExpectNoMessages();
}

}  // namespace main_window_cast_shadow
