#include "toolkit/core/QV_List.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

int a = 1, b = 2, c = 3, stray = 4;

QV_LIST_NODE* Build(std::vector<int*> items)
{
    QV_LIST_NODE* list = nullptr;
    for (int* item : items) {
        QV_LIST_NODE* node = QV_ListAppend(list, item);
        if (!list)
            list = node;
    }
    return list;
}

std::vector<int*> Walk(QV_LIST_NODE* list)
{
    std::vector<int*> out;
    for (QV_LIST_NODE* node = list; node; node = QV_ListNext(node))
        out.push_back(static_cast<int*>(QV_ListData(node)));
    return out;
}

int SameValue(const void* data, const void* key)
{
    // Only the low byte counts: 0x100 means no match.
    return *static_cast<const int*>(data) == *static_cast<const int*>(key) ? 0x101 : 0x100;
}

struct ListCase {
    std::string name;
    std::function<void()> run;
};

const std::vector<ListCase> kCases = {
    {"append to null makes a lone node",
     [] {
         QV_LIST_NODE* list = QV_ListAppend(nullptr, &a);
         ASSERT_NE(list, nullptr);
         EXPECT_EQ(QV_ListPrevious(list), nullptr);
         EXPECT_EQ(QV_ListNext(list), nullptr);
         EXPECT_EQ(QV_ListData(list), &a);
         QV_ListFree(list);
     }},
    {"three appended walk in order and first of last is first",
     [] {
         QV_LIST_NODE* list = Build({&a, &b, &c});
         EXPECT_EQ(Walk(list), (std::vector<int*>{&a, &b, &c}));
         QV_LIST_NODE* last = QV_ListNth(list, 2);
         ASSERT_NE(last, nullptr);
         EXPECT_EQ(QV_ListFirst(last), list);
         QV_ListFree(list);
     }},
    {"nth past the end is null and nth 0 is the node",
     [] {
         QV_LIST_NODE* list = Build({&a, &b});
         EXPECT_EQ(QV_ListNth(list, 2), nullptr);
         EXPECT_EQ(QV_ListNth(list, 0), list);
         QV_ListFree(list);
     }},
    {"removing the first data gives the second as new first",
     [] {
         QV_LIST_NODE* list = Build({&a, &b, &c});
         QV_LIST_NODE* second = QV_ListNext(list);
         list = QV_ListRemove(list, &a);
         EXPECT_EQ(list, second);
         EXPECT_EQ(QV_ListPrevious(list), nullptr);
         EXPECT_EQ(Walk(list), (std::vector<int*>{&b, &c}));
         QV_ListFree(list);
     }},
    {"removing a middle data relinks its neighbours",
     [] {
         QV_LIST_NODE* list = Build({&a, &b, &c});
         list = QV_ListRemove(list, &b);
         EXPECT_EQ(Walk(list), (std::vector<int*>{&a, &c}));
         EXPECT_EQ(QV_ListPrevious(QV_ListNext(list)), list);
         QV_ListFree(list);
     }},
    {"removing data not in the list changes nothing",
     [] {
         QV_LIST_NODE* list = Build({&a, &b});
         EXPECT_EQ(QV_ListRemove(list, &stray), list);
         EXPECT_EQ(Walk(list), (std::vector<int*>{&a, &b}));
         QV_ListFree(list);
     }},
    {"deleting the only node gives the empty list",
     [] {
         QV_LIST_NODE* list = Build({&a});
         EXPECT_EQ(QV_ListDeleteNode(list, list), nullptr);
     }},
    {"deleting a null node returns the list",
     [] {
         QV_LIST_NODE* list = Build({&a});
         EXPECT_EQ(QV_ListDeleteNode(list, nullptr), list);
         QV_ListFree(list);
     }},
    {"deleting the last node leaves a clean end",
     [] {
         QV_LIST_NODE* list = Build({&a, &b});
         EXPECT_EQ(QV_ListDeleteNode(list, QV_ListNext(list)), list);
         EXPECT_EQ(QV_ListNext(list), nullptr);
         QV_ListFree(list);
     }},
    {"find uses the low byte of the match and starts at the given node",
     [] {
         int keyB = 2, keyA = 1, missing = 9;
         QV_LIST_NODE* list = Build({&a, &b, &c});
         EXPECT_EQ(QV_ListFind(list, &keyB, SameValue), QV_ListNext(list));
         EXPECT_EQ(QV_ListFind(QV_ListNext(list), &keyA, SameValue), nullptr);
         EXPECT_EQ(QV_ListFind(list, &missing, SameValue), nullptr);
         QV_ListFree(list);
     }},
    {"freeing from a middle node cuts the list there",
     [] {
         QV_LIST_NODE* list = Build({&a, &b, &c});
         QV_ListFree(QV_ListNext(list));
         EXPECT_EQ(QV_ListNext(list), nullptr);
         QV_ListFree(list);
     }},
};

TEST(QV_List, EdgeCases)
{
    for (const ListCase& item : kCases) {
        SCOPED_TRACE(item.name);
        item.run();
    }
}

} // namespace
