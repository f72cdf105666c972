/*
 * Checks the free functions that work on a list of CQV_String pointers, including indexes out of
 * range, and then that assigning a cloud record copies its name list instead of sharing it.
 */
#include <gtest/gtest.h>

#include "toolkit/core/QV_StringPtrList.h"

TEST(QV_StringPtrList, GetFindAssignAndFree)
{
    QV_StringPtrList list;
    EXPECT_EQ(QV_StringPtrListGet(&list, 0), nullptr);
    for (const char* s : {"abc", "Abc", "Abc"})
        QV_StringPtrListAddCString(&list, s);
    EXPECT_EQ(QV_StringPtrListGet(&list, -1), nullptr);
    EXPECT_EQ(QV_StringPtrListGet(&list, 3), nullptr);
    // Finds the first of the two equal entries, and letter case counts.
    EXPECT_EQ(QV_StringPtrListFind(&list, CQV_String("Abc")), 1);
    EXPECT_EQ(QV_StringPtrListFind(&list, CQV_String("ABC")), -1);
    QV_StringPtrListAddCString(&list, nullptr);
    // The null was added as an empty string, so it takes up index 3.
    EXPECT_EQ(QV_StringPtrListGetCount(&list), 4);
    EXPECT_STREQ(QV_StringPtrListGet(&list, 3)->GetString(), "");

    QV_StringPtrList two;
    QV_StringPtrListAdd(&two, CQV_String("x"));
    QV_StringPtrListAdd(&two, CQV_String("y"));
    QV_StringPtrListAssign(&list, &two);
    // Assigning replaces the four earlier entries; it does not append to them.
    ASSERT_EQ(QV_StringPtrListGetCount(&list), 2);
    EXPECT_STREQ(QV_StringPtrListGet(&list, 1)->GetString(), "y");
    QV_StringPtrList empty;
    QV_StringPtrListAssign(&list, &empty);
    EXPECT_EQ(QV_StringPtrListGetCount(&list), 0);
    QV_StringPtrListFree(&list);
    QV_StringPtrListFree(&two);
}

#include "toolkit/core/CQV_GoogleDriveFileData.h"

TEST(QV_StringPtrList, CloudRecordCopiesItsNames)
{
    CQV_GoogleDriveFileData a;
    EXPECT_EQ(a.m_pNames, nullptr);
    a.AddName(CQV_String("one"));
    a.AddName(CQV_String("two"));
    CQV_GoogleDriveFileData b;
    b.Assign(a);
    ASSERT_NE(b.m_pNames, nullptr);
    // Separate lists, so a later change to one record's names does not reach the other.
    EXPECT_NE(b.m_pNames, a.m_pNames);
    EXPECT_EQ(QV_StringPtrListGetCount(b.m_pNames), 2);
    EXPECT_STREQ(QV_StringPtrListGet(b.m_pNames, 1)->GetString(), "two");
}
