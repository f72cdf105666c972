// A group of many shapes hands its move down to them with their points mapped on
// several threads: every point, box and matrix must be what composing the shapes one
// at a time on one thread gives, bit for bit; an inner group among them still composes
// its own way.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectPath.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/geometry/Mivo_Matrix.h"

namespace object_compose_many {

// Rectangles, ellipses (curves) and paths, every 97th in a group of its own.
std::unique_ptr<CQV_MivoObjectGroup> ManyShapes(size_t n)
{
    auto group = std::make_unique<CQV_MivoObjectGroup>();
    for (size_t i = 0; i < n; ++i) {
        const double x = 7.0 * double(i % 150), y = 7.0 * double(i / 150);
        const CQV_Rect<double> box(x, y, x + 5.5, y + 4.25);
        CQV_MivoObject* o = i % 3 == 2 ? static_cast<CQV_MivoObject*>(new CQV_MivoObjectPath())
                                       : static_cast<CQV_MivoObject*>(new CQV_MivoObjectShape());
        if (i % 3 == 1)
            o->m_PathList.AddEllipse(box);
        else
            o->m_PathList.AddRect(box);
        o->m_PathList.UpdateBounds();
        o->RecomputeBounds();
        if (i % 97 == 0) {
            auto* inner = new CQV_MivoObjectGroup();
            inner->AddChild(o);
            inner->UpdateBounds();
            group->AddChild(inner);
        } else {
            group->AddChild(o);
        }
    }
    group->UpdateBounds();
    return group;
}

// Every leaf's points, saved places, matrix and boxes, in order.
void Describe(const CQV_MivoObject* o, std::vector<double>& out)
{
    out.insert(out.end(), o->m_Transform, o->m_Transform + 9);
    out.insert(out.end(), {o->m_Bounds.left, o->m_Bounds.top, o->m_Bounds.right, o->m_Bounds.bottom,
                           o->m_NodeBounds.left, o->m_NodeBounds.top, o->m_NodeBounds.right, o->m_NodeBounds.bottom});
    for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths())
        for (const CQV_MivoPoint* p : sp->m_Points)
            out.insert(out.end(), {p->x, p->y, p->savedX, p->savedY});
    for (const CQV_MivoObject* c : o->m_Children)
        Describe(c, out);
}

TEST(ObjectComposeMany, AGroupsMoveHandedDownIsTheMoveComposedOneShapeAtATime)
{
    struct Case {
        const char* name;
        size_t shapes;
        double matrix[9];
    };
    const Case cases[] = {
        {"a move, fewer shapes than the threads take", 1000, {1, 0, 0, 0, 1, 0, 288, -96, 1}},
        {"a move of many shapes", 9000, {1, 0, 0, 0, 1, 0, 288.5, 96.25, 1}},
        {"a turn and a scale of many shapes", 9000, {0.8, 0.6, 0, -0.9, 1.2, 0, 13.3, -7.7, 1}},
        {"a flip of many shapes", 5000, {-1, 0, 0, 0, 1, 0, 1000, 0, 1}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        auto threaded = ManyShapes(item.shapes), alone = ManyShapes(item.shapes);
        for (CQV_MivoObjectGroup* g : {threaded.get(), alone.get()})
            Mivo_MatrixCopy(item.matrix, g->m_Transform);
        threaded->RefreshGeometry(0);
        // One shape at a time, as the group composed before: each child with the group's
        // matrix, then the group's own left as the identity and its box measured again.
        double id[9], p[9];
        Mivo_MatrixIdentity(id);
        Mivo_MatrixMultiply(alone->m_Transform, id, p);
        for (CQV_MivoObject* c : alone->m_Children)
            c->ComposeTransform(p, 0);
        Mivo_MatrixIdentity(alone->m_Transform);
        alone->UpdateBounds();
        std::vector<double> a, b;
        Describe(threaded.get(), a);
        Describe(alone.get(), b);
        ASSERT_EQ(a.size(), b.size());
        size_t differ = 0;
        for (size_t k = 0; k < a.size(); ++k)
            differ += a[k] != b[k];
        EXPECT_EQ(differ, 0u) << "of " << a.size() << " values";
        EXPECT_TRUE(Mivo_MatrixIsIdentity(threaded->m_Transform));
    }
}

}  // namespace object_compose_many
