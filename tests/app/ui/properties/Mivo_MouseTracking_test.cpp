// The press initialiser of the layers list's tracking record.

#include "app/ui/properties/Mivo_MouseTracking.h"

#include <gtest/gtest.h>

namespace mivo_mouse_tracking_test {

TEST(Mivo_MouseTracking, BeginSetsThePressAndKeepsThePressedObject)
{
    // Each field that the call must reset first gets a value different from its reset value, so a
    // missed one shows.
    MOUSE_TRACKING t;
    t.nState = 2;
    t.nDropLevel = 3;
    t.nDropRow = 4;
    t.nDropRowOnScreen = 5;
    int pressed = 0, other = 0;
    // The addresses of two ints serve as distinct object pointers; they are compared and never
    // followed.
    t.pFirstObject = reinterpret_cast<CQV_MivoObject*>(&other);
    t.pSecondObject = reinterpret_cast<CQV_MivoObject*>(&other);
    t.pPressedObject = reinterpret_cast<CQV_MivoObject*>(&pressed);
    Mivo_MouseTrackingBegin(&t, 10, 20);
    EXPECT_EQ(t.nPressX, 10);
    EXPECT_EQ(t.nPressY, 20);
    EXPECT_EQ(t.nSecondX, 10);
    EXPECT_EQ(t.nSecondY, 20);
    EXPECT_EQ(t.nState, 1);
    EXPECT_EQ(t.nDropLevel, -1);
    EXPECT_EQ(t.nDropRow, 0);
    EXPECT_EQ(t.nDropRowOnScreen, 0);
    EXPECT_EQ(t.pFirstObject, nullptr);
    EXPECT_EQ(t.pSecondObject, nullptr);
    // The caller may set the pressed object before the call, as it survives.
    EXPECT_EQ(t.pPressedObject, reinterpret_cast<CQV_MivoObject*>(&pressed));
    // A null record must be accepted without a crash.
    Mivo_MouseTrackingBegin(nullptr, 1, 2);
}

} // namespace mivo_mouse_tracking_test
