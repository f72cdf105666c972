#include "toolkit/devices/CQV_LocalNetworkServiceList.h"

#include <gtest/gtest.h>

#include "toolkit/devices/CQV_LocalNetworkService.h"

namespace {

// Counts its destructions so ownership can be checked.
class CountedService : public CQV_LocalNetworkService {
public:
    explicit CountedService(int* pDeaths) : m_pDeaths(pDeaths) {}
    ~CountedService() override { ++*m_pDeaths; }

private:
    int* m_pDeaths;
};

} // namespace

TEST(CQV_LocalNetworkServiceList, AddTakesServicesInOrderAndRefusesNull)
{
    int deaths = 0;
    CQV_LocalNetworkServiceList list;
    EXPECT_FALSE(list.Add(nullptr));
    EXPECT_TRUE(list.m_Services.empty());
    auto* a = new CountedService(&deaths);
    auto* b = new CountedService(&deaths);
    EXPECT_TRUE(list.Add(a));
    EXPECT_TRUE(list.Add(b));
    ASSERT_EQ(list.m_Services.size(), 2u);
    EXPECT_EQ(list.m_Services.back(), b);
    EXPECT_EQ(deaths, 0);
}

TEST(CQV_LocalNetworkServiceList, RemoveAllDeletesEachOnceAndListStaysUsable)
{
    int deaths = 0;
    CQV_LocalNetworkServiceList list;
    list.RemoveAll();
    EXPECT_TRUE(list.m_Services.empty());
    list.Add(new CountedService(&deaths));
    list.Add(new CountedService(&deaths));
    list.RemoveAll();
    EXPECT_EQ(deaths, 2);
    EXPECT_TRUE(list.m_Services.empty());
    EXPECT_TRUE(list.Add(new CountedService(&deaths)));
    EXPECT_EQ(list.m_Services.size(), 1u);
}

TEST(CQV_LocalNetworkServiceList, DestroyingTheListDeletesItsServices)
{
    int deaths = 0;
    {
        CQV_LocalNetworkServiceList list;
        list.Add(new CountedService(&deaths));
        list.Add(new CountedService(&deaths));
        list.Add(new CountedService(&deaths));
    }
    EXPECT_EQ(deaths, 3);
}
