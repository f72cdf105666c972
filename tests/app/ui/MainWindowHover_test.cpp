// The pointer over the mat of the running program: a group of many objects is found
// under the pointer by testing the paths of those near it only, and the hover shows it;
// the outline of a group of thousands is drawn between events and kept.

#include <gtest/gtest.h>

#include <QTimer>

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "tests/app/operations/OpsTestUtil.h"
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
    // The shown layer's pixels.
    std::vector<uint32_t> Shown() const
    {
        CQV_MivoGfxContext& shown = Mat()->GetOffscreenLayer();
        shown.Flush();
        cairo_surface_t* s = shown.GetSurface();
        const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        const int stride = cairo_image_surface_get_stride(s);
        std::vector<uint32_t> pixels(size_t(w) * size_t(h));
        const unsigned char* data = cairo_image_surface_get_data(s);
        for (int y = 0; y < h; ++y)
            std::memcpy(&pixels[size_t(y) * size_t(w)], data + size_t(y) * size_t(stride), size_t(w) * 4);
        return pixels;
    }
    // The shown layer as the hover drew it before it was kept: the kept picture, the
    // frame and the object drawn over them at once.
    std::vector<uint32_t> DrawnAtOnce(CQV_MivoObject* object) const
    {
        CQV_MivoGfxContext& shown = Mat()->GetOffscreenLayer();
        Mat()->GetObjectsLayer().DrawContext(shown, 0, 0);
        Mat()->DrawSelectionFrame(shown);
        shown.SaveState();
        Mat()->ApplyViewTransform(shown);
        const CQV_Color colour = object->m_LayerColor;
        object->Draw(shown, 0x5015, nullptr, &colour);
        shown.RestoreState();
        Mat()->DrawRulerOverlay(false);
        return Shown();
    }
    // Pixels differing by more than 2 in a channel (antialiased edges composed in
    // another order round apart by one).
    static size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        if (a.size() != b.size())
            return a.size() + b.size();
        size_t n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            for (int shift = 0; shift < 32; shift += 8)
                if (std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)) > 2) {
                    ++n;
                    break;
                }
        return n;
    }
    // The running program with a new page holding one group of rows by columns of
    // squares, `step` apart (1/96 inch), none selected.
    CQV_MivoObjectGroup* ShowGroup(int rows, int columns, double step)
    {
        StartRunningApp();
        m_pWindow->setGeometry(40, 40, 1280, 860);
        m_pWindow->show();
        Send("new ");
        EXPECT_TRUE(mivora_test::PumpUntil([&] { return Page() && Page()->IsEmpty(); }, 5000));
        if (!Page())
            return nullptr;
        auto* group = new CQV_MivoObjectGroup();
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < columns; ++col)
                group->AddChild(new HitCountedSquare(&m_Tests, 48 + step * col, 48 + step * row));
        group->UpdateBounds();
        Page()->AddObject(group, 0, nullptr);
        Page()->m_Selection.Clear();
        m_pWorkspace->UpdateMatView(0);
        return group;
    }
    int m_Tests = 0;  // outlives the page, whose squares count into it
};

// Over one square of a group of 400 (20 by 20, 20 units apart) the group is hovered,
// and off the group nothing is; neither move tests more than the squares near it.
TEST_F(MainWindowHover, AGroupOfManyIsHoveredByTestingTheObjectsNearThePointer)
{
    CQV_MivoObjectGroup* group = ShowGroup(20, 20, 20);
    ASSERT_NE(group, nullptr);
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

// A group of 3,000 squares: pointing at it leaves its outline to the slices between
// events; once they ran the window shows what drawing it at once shows. Off the group
// and back, the kept outline shows at once; after the group moved it is drawn again.
TEST_F(MainWindowHover, TheOutlineOfAGroupOfThousandsIsDrawnBetweenEventsAndKept)
{
    CQV_MivoObjectGroup* group = ShowGroup(50, 60, 14);
    ASSERT_NE(group, nullptr);
    // The rulers mark where the pointer is: each picture is taken with it at one place.
    const double overX = 48 + 14 * 30 + 5, overY = 48 + 14 * 20 + 5;
    PointAt(1200, 1200);
    // On a loaded machine the first show may still lay the window out or scroll the
    // mat after the redraws ran: the bare picture is the one that stays.
    std::vector<uint32_t> bare;
    for (int tries = 0; tries < 50; ++tries) {
        mivora_test::PumpUntil([&] { return !Mat()->HasPendingRedraw(); }, 10000);
        bare = Shown();
        mivora_test::PumpUntil([] { return false; }, 200);
        if (!Mat()->HasPendingRedraw() && Differing(Shown(), bare) == 0)
            break;
    }

    PointAt(overX, overY);
    ASSERT_EQ(Mat()->GetHoverObject(), group);
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return !Mat()->IsHoverOutlinePending(); }, 60000));
    const std::vector<uint32_t> hovered = Shown();
    EXPECT_GT(Differing(hovered, bare), 1000u) << "the outline shows";
    EXPECT_LE(Differing(hovered, DrawnAtOnce(group)), hovered.size() / 10000);

    PointAt(1200, 1200);
    EXPECT_EQ(Mat()->GetHoverObject(), nullptr);
    EXPECT_EQ(Differing(Shown(), bare), 0u);
    PointAt(overX, overY);
    EXPECT_EQ(Mat()->GetHoverObject(), group);
    EXPECT_FALSE(Mat()->IsHoverOutlinePending()) << "the kept outline shows at once";
    EXPECT_EQ(Differing(Shown(), hovered), 0u);

    // The group half an inch to the right, the pointer off it and back on it.
    Page()->m_Selection.Add(group, false, false);
    Page()->m_Selection.MoveRight(0.5);
    Page()->m_Selection.Clear();
    m_pWorkspace->UpdateMatView(0);
    mivora_test::PumpUntil([&] { return !Mat()->HasPendingRedraw(); }, 10000);
    PointAt(1200, 1200);
    PointAt(overX + 48, overY);
    ASSERT_EQ(Mat()->GetHoverObject(), group);
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return !Mat()->IsHoverOutlinePending(); }, 60000));
    const std::vector<uint32_t> moved = Shown();
    EXPECT_GT(Differing(moved, hovered), 1000u) << "the outline follows the group";
    EXPECT_LE(Differing(moved, DrawnAtOnce(group)), moved.size() / 10000);
    ExpectNoMessages();
}

// A star of thousands of long spikes: one stroke of its outline takes cairo seconds, so
// pointing at it leaves the outline to a worker while the window's timer ticks; then the
// window shows what drawing it at once shows.
TEST_F(MainWindowHover, TheOutlineOfAShapeOfManySpikesIsDrawnOnAWorker)
{
    struct Case {
        const char* name;
        int points;
        bool compare;  // one stroke of it takes well under a second
        bool slow;     // its pieces take the worker seconds
    };
    const Case cases[] = {{"2,000 spikes", 4000, true, false}, {"100,000 spikes", 200000, false, true}};
    StartRunningApp();
    m_pWindow->setGeometry(40, 40, 1280, 860);
    m_pWindow->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Send("new ");
        ASSERT_TRUE(mivora_test::PumpUntil([&] { return Page() && Page()->IsEmpty(); }, 5000));
        // Neither filled nor outlined: the mat shows nothing of it but its hover.
        CQV_MivoObjectShape* star = opstest::SpikyStar(c.points, 3.5 * 96, 3.0 * 96, 0.4 * 96, 2.0 * 96);
        star->m_PathList.UpdateBounds();
        star->RecomputeBounds();
        star->SetFillType(0);
        star->SetStrokeType(0);
        Page()->AddObject(star, 0, nullptr);
        Page()->m_Selection.Clear();
        m_pWorkspace->UpdateMatView(0);
        PointAt(1200, 1200);
        mivora_test::PumpUntil([&] { return !Mat()->HasPendingRedraw(); }, 10000);
        const std::vector<uint32_t> bare = Shown();

        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(10);
        PointAt(3.5 * 96 + 96, 3.0 * 96);
        ASSERT_EQ(Mat()->GetHoverObject(), star);
        EXPECT_TRUE(Mat()->IsHoverOutlinePending()) << "the outline goes to a worker";
        ASSERT_TRUE(mivora_test::PumpUntil([&] { return !Mat()->IsHoverOutlinePending(); }, 120000));
        timer.stop();
        if (c.slow)
            EXPECT_GT(ticks, 3) << "the window answered while the outline was drawn";
        const std::vector<uint32_t> hovered = Shown();
        const double zoom2 = Mat()->GetZoom() * Mat()->GetZoom();
        const double ring = 3.14159 * (2.0 * 2.0 - 0.4 * 0.4) * 96 * 96 * zoom2;
        // Pixels differing by more than a quarter in a channel.
        auto differing = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
            size_t n = 0;
            for (size_t i = 0; i < a.size() && i < b.size(); ++i)
                for (int shift = 0; shift < 32; shift += 8)
                    if (std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)) > 64) {
                        ++n;
                        break;
                    }
            return n;
        };
        EXPECT_GT(differing(hovered, bare), size_t(0.3 * ring)) << "the outline shows";
        if (c.compare) {
            // Where two pieces meet, their antialiased edges add up a little otherwise.
            const CQV_Rect<double> b = star->m_Bounds;
            const double area = (b.right - b.left) * (b.bottom - b.top) * zoom2;
            EXPECT_LT(double(differing(hovered, DrawnAtOnce(star))), 0.002 * area);
        }
        PointAt(1200, 1200);
        EXPECT_EQ(Mat()->GetHoverObject(), nullptr);
        Page()->DeleteLayer(star, nullptr, nullptr);
        m_pWorkspace->UpdateMatView(0);
    }
    ExpectNoMessages();
}

}  // namespace main_window_hover
