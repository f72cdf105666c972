#include <gtest/gtest.h>

#include "toolkit/core/CQV_PtrArray.h"
#include "toolkit/core/QV_PtrList.h"

namespace {

struct Counted {
    explicit Counted(int* pDeleted) : m_pDeleted(pDeleted) {}
    virtual ~Counted() { ++*m_pDeleted; }
    int* m_pDeleted;
};

// Deleted through the base: the derived part must go too.
struct CountedTwice : Counted {
    using Counted::Counted;
    ~CountedTwice() override { ++*m_pDeleted; }
};

} // namespace

TEST(QV_PtrList, DeleteAllSkipsNullsAndKeepsTheStorage)
{
    int deleted = 0;
    QV_PTR_LIST<Counted> list;
    QV_PtrListInit(&list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.capacity(), 0u);
    list.push_back(new Counted(&deleted));
    list.push_back(nullptr);
    list.push_back(new CountedTwice(&deleted));
    const size_t capacity = list.capacity();
    QV_PtrListDeleteAll(&list);
    EXPECT_EQ(deleted, 3);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.capacity(), capacity);

    QV_PtrListDeleteAll(&list);
    EXPECT_EQ(deleted, 3) << "an empty list deletes nothing";

    list.push_back(new Counted(&deleted));
    QV_PtrListDestroy(&list);
    EXPECT_EQ(deleted, 4);
    EXPECT_EQ(list.capacity(), 0u);

    uint64_t words[4] = {1, 2, 3, 4};
    EXPECT_EQ(QV_ZeroTriple(words), 0);
    EXPECT_EQ(words[0] | words[1] | words[2], 0u);
    EXPECT_EQ(words[3], 4u);
}

TEST(CQV_PtrArray, AddGetClearDestroy)
{
    int a = 1, b = 2;
    CQV_PtrArray array;
    EXPECT_FALSE(array.Add(nullptr));
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_TRUE(array.Add(&a));
    EXPECT_TRUE(array.Add(&b));
    EXPECT_EQ(array.GetCount(), 2);
    EXPECT_EQ(array.GetAt(0), &a);
    EXPECT_EQ(array.GetAt(1), &b);
    EXPECT_EQ(array.GetAt(-1), nullptr);
    EXPECT_EQ(array.GetAt(2), nullptr);
    array.Clear();
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_GE(array.GetCapacity(), 2u);
    EXPECT_EQ(a + b, 3) << "the objects stay";
    array.Add(&a);
    array.Destroy();
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_EQ(array.GetCapacity(), 0u);
}
