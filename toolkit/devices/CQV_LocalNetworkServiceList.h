#pragma once
// The services a local-network browser has found, in discovery order; the list
// owns them and deletes them when emptied or destroyed.

#include <cstddef>
#include <vector>

class CQV_LocalNetworkService;

class CQV_LocalNetworkServiceList {
public:
    CQV_LocalNetworkServiceList() = default;
    CQV_LocalNetworkServiceList(const CQV_LocalNetworkServiceList&) = delete;
    CQV_LocalNetworkServiceList& operator=(const CQV_LocalNetworkServiceList&) = delete;
    ~CQV_LocalNetworkServiceList();

    // Appends and takes ownership; false for null.
    bool Add(CQV_LocalNetworkService* pService);
    void RemoveAll();

    std::vector<CQV_LocalNetworkService*> m_Services;
};
