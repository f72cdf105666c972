// The pointer over the mat of the running program: a group of many objects is found
// under the pointer by testing the paths of those near it only, and the hover shows it.

#include <gtest/gtest.h>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "tests/app/ui/MainWindowDesign_p.h"

namespace main_window_hover {

// A square (in 1/96 inch) that counts how often its paths are tested for a hit.
class HitCountedSquare : public CQV_MivoObjectShape {
public:
    HitCountedSquare(int* tests, double x, double y) : m_pTests(tests)
    {
        m_PathList.AddRect(CQV_Rect<double>(x, y, x + 10, y + 10));
        m_PathList.UpdateBounds();
        RecomputeBounds();
    }
    bool HitTest(int flags, double x, double y) override
    {
        ++*m_pTests;
        return CQV_MivoObjectShape::HitTest(flags, x, y);
    }

private:
    int* m_pTests;
};

class MainWindowHover : public mivora_test::MainWindowDesignTest {
protected:
    CQV_MivoControlMatUI* Mat() const { return m_pWorkspace->GetMatControl(); }
    // The pointer moved, without a button, to the place on the page (1/96 inch).
    void PointAt(double x, double y)
    {
        double vx = 0, vy = 0;
        Mat()->DocumentToView(&vx, &vy, x / 96.0, y / 96.0);
        Mat()->OnViewMouseMove(long(vx), long(vy), 0);
    }
    int m_Tests = 0;  // outlives the page, whose squares count into it
};

// Over one square of a group of 400 (20 by 20, 20 units apart) the group is hovered,
// and off the group nothing is; neither move tests more than the squares near it.
TEST_F(MainWindowHover, AGroupOfManyIsHoveredByTestingTheObjectsNearThePointer)
{
    StartRunningApp();
    m_pWindow->setGeometry(40, 40, 1280, 860);
    m_pWindow->show();
    Send("new ");
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return Page() && Page()->IsEmpty(); }, 5000));
    auto* group = new CQV_MivoObjectGroup();
    for (int row = 0; row < 20; ++row)
        for (int col = 0; col < 20; ++col)
            group->AddChild(new HitCountedSquare(&m_Tests, 48 + 20 * col, 48 + 20 * row));
    group->UpdateBounds();
    Page()->AddObject(group, 0, nullptr);
    Page()->m_Selection.Clear();
    m_pWorkspace->UpdateMatView(0);
    mivora_test::PumpUntil([] { return false; }, 100);
    const struct {
        double x, y;
        bool onGroup;
    } moves[] = {{48 + 20 * 7 + 5, 48 + 20 * 11 + 5, true}, {900, 900, false}, {48 + 5, 48 + 5, true}};
    for (const auto& move : moves) {
        m_Tests = 0;
        PointAt(move.x, move.y);
        EXPECT_EQ(Mat()->GetHoverObject(), move.onGroup ? group : nullptr) << move.x << " " << move.y;
        EXPECT_LE(m_Tests, 9) << move.x << " " << move.y;
    }
    ExpectNoMessages();
}

}  // namespace main_window_hover
