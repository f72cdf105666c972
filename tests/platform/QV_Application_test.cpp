#include <gtest/gtest.h>

#include "platform/QV_Application.h"

// The entry point must stay callable from code that does not include Qt.
TEST(Application, EntryPointIsPlainC)
{
    int (*run)(int, char**, QV_ApplicationDelegate*) = &QV_RunApplication;
    EXPECT_NE(run, nullptr);
}
