/*
 * Shows that the toolbar keeps its buttons as records found by id and its images as a plain list
 * of pointers. Images are added first, then buttons that refer to them by index, and each record
 * is read back through FindButton. The last part checks how image indexes outside the list are
 * handled.
 */
#include <gtest/gtest.h>

#include "tests/toolkit/ui/UiTestEnv_p.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQV_ControlToolbar.h"
#include "toolkit/ui/CQV_Dialog.h"

TEST(CQV_ControlToolbar, ButtonsAndImagesAsRecords)
{
    QV_TestApp();
    CQV_ControlToolbar toolbar;
    EXPECT_EQ(toolbar.GetImage(0), nullptr) << "no images yet";
    EXPECT_TRUE(toolbar.SetAppInstance(QV_GetAppInstance()));
    // The toolbar is only asked to hand these addresses back, so plain ints can stand for images.
    int first = 1, second = 2, last = 3;
    ASSERT_TRUE(toolbar.AddImage(&first, 10));
    ASSERT_TRUE(toolbar.AddImage(&second, 11));
    ASSERT_TRUE(toolbar.AddImage(&last, 12));

    struct Case {
        const char* name;
        uint32_t id;
        // Index into the images added above; -1 means the button has none.
        int32_t image;
    };
    const Case buttons[] = {
        {"with the second image", QV_FourCharCode('t', 'S', 'e', 'l'), 1},
        {"without an image", QV_FourCharCode('t', 'P', 'e', 'n'), -1},
        {"with the first image", QV_FourCharCode('t', 'Z', 'o', 'm'), 0},
    };
    for (const Case& c : buttons) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(toolbar.AddButton(0, c.id, c.image, 1, 0));
    }
    EXPECT_EQ(toolbar.GetButtonCount(), 3);
    for (const Case& c : buttons) {
        SCOPED_TRACE(c.name);
        CQV_ControlToolbar::BUTTON* b = toolbar.FindButton(c.id);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->m_nId, c.id);
        EXPECT_EQ(b->m_nImage, c.image);
        EXPECT_EQ(b->m_Button.GetId(), c.id);
        EXPECT_EQ(b->m_Button.GetAppInstance(), QV_GetAppInstance());
        // The radio buttons keep no state.
        toolbar.CheckButton(c.id, true);
        EXPECT_FALSE(toolbar.IsButtonChecked(c.id));
        toolbar.ShowButton(c.id, false);
        toolbar.EnableButton(c.id, false);
        EXPECT_EQ(toolbar.SetButtonText(c.id, "x"), 0);
    }
    EXPECT_EQ(toolbar.FindButton(QV_FourCharCode('n', 'o', 'n', 'e')), nullptr);
    EXPECT_FALSE(toolbar.IsButtonChecked(QV_FourCharCode('n', 'o', 'n', 'e')));
    // An unknown id is ignored; the call only has to return.
    toolbar.CheckButton(QV_FourCharCode('n', 'o', 'n', 'e'), true);

    // Once images exist, indexes are clamped instead of rejected: with 0 to 2 valid, -5 gives the
    // first image, and 3 and 99 give the last.
    const struct {
        int64_t index;
        void* data;
    } images[] = {{-5, &first}, {0, &first}, {1, &second}, {2, &last}, {3, &last}, {99, &last}};
    for (const auto& c : images)
        EXPECT_EQ(toolbar.GetImage(c.index), c.data) << c.index;
}
