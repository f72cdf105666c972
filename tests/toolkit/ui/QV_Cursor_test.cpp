/*
 * Checks the cursor functions through Qt's override cursor, which is where their effect can be
 * read back. The tests cover the fixed shapes by kind, the counting of hides and unhides, and a
 * cursor made from a cairo picture. The override belongs to the whole application, so the fixture
 * removes whatever a test leaves.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>

#include "tests/toolkit/ui/UiTestEnv_p.h"
#include "toolkit/ui/QV_Cursor.h"

namespace {

class CursorFunctions : public ::testing::Test {
protected:
    void SetUp() override { QV_TestApp(); }
    // Leaves no override behind for the other tests of the program.
    void TearDown() override
    {
        // Overrides form a stack and each restore takes off one, so this goes on until none is
        // left.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    // The shape of the current override, or -1 when there is none; no Qt shape has that value.
    static int Shape()
    {
        const QCursor* c = QGuiApplication::overrideCursor();
        return c ? int(c->shape()) : -1;
    }
};

} // namespace

TEST_F(CursorFunctions, EachKindSetsItsShapeAndKindFiveNothing)
{
    const struct {
        long kind;
        Qt::CursorShape shape;
    } kinds[] = {{1, Qt::ArrowCursor},     {2, Qt::CrossCursor},   {3, Qt::OpenHandCursor},
                 {4, Qt::IBeamCursor},     {6, Qt::SizeVerCursor}, {7, Qt::SizeHorCursor}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        EXPECT_TRUE(QV_SetCursorOfKind(k.kind));
        EXPECT_EQ(Shape(), int(k.shape));
    }
    // Tries the gap at 5 and the values just outside the range, 0 and 8, besides a negative one.
    for (long other : {0L, 5L, 8L, -1L}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(QV_SetCursorOfKind(other));
        EXPECT_EQ(Shape(), int(Qt::SizeHorCursor)) << "the last shape stays";
    }
    // Set again and again, one override stays to undo.
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(CursorFunctions, HideAndUnhideAreBalanced)
{
    QV_SetCrosshairCursor();
    QV_HideCursor();
    QV_HideCursor();
    EXPECT_EQ(Shape(), int(Qt::BlankCursor));
    QV_UnhideCursor();
    EXPECT_EQ(Shape(), int(Qt::BlankCursor)) << "hidden twice";
    QV_UnhideCursor();
    EXPECT_EQ(Shape(), int(Qt::CrossCursor));
    QV_UnhideCursor();
    EXPECT_EQ(Shape(), int(Qt::CrossCursor)) << "more unhides than hides change nothing";
}

TEST_F(CursorFunctions, ACustomCursorKeepsItsPictureAndHotSpot)
{
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
    cairo_t* cr = cairo_create(picture);
    cairo_set_source_rgba(cr, 1, 0, 0, 1);
    // Covers pixels 8 to 23 both ways on a surface that starts out transparent. That makes (16,
    // 16) red and leaves (2, 2) with alpha 0, as checked below.
    cairo_rectangle(cr, 8, 8, 16, 16);
    cairo_fill(cr);
    cairo_destroy(cr);

    cairo_surface_t* copy = QV_CreateImageFromCGImage(picture);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(copy), 32);
    EXPECT_EQ(cairo_image_surface_get_height(copy), 32);
    cairo_surface_destroy(copy);
    EXPECT_EQ(QV_CreateImageFromCGImage(nullptr), nullptr);

    void* cursor = QV_CreateCursorFromCGImage(picture, 16.0f, 16.0f);
    // Released before the cursor is used, so the pixels read later show that the cursor does not
    // depend on the caller's reference.
    cairo_surface_destroy(picture);
    ASSERT_NE(cursor, nullptr);
    QV_SetCursor(cursor);
    const QCursor* shown = QGuiApplication::overrideCursor();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->shape(), Qt::BitmapCursor);
    EXPECT_EQ(shown->hotSpot(), QPoint(16, 16));
    const QImage image = shown->pixmap().toImage();
    EXPECT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(image.pixelColor(16, 16).red(), 255);
    EXPECT_EQ(image.pixelColor(2, 2).alpha(), 0);
    QV_ReleaseCursor(cursor);
    QV_ReleaseCursor(nullptr);
    EXPECT_EQ(QV_CreateCursorFromCGImage(nullptr, 0, 0), nullptr);
}
