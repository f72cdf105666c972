#include "toolkit/devices/CQV_LocalNetworkServiceList.h"

#include "toolkit/devices/CQV_LocalNetworkService.h"

CQV_LocalNetworkServiceList::~CQV_LocalNetworkServiceList()
{
    RemoveAll();
}

bool CQV_LocalNetworkServiceList::Add(CQV_LocalNetworkService* pService)
{
    if (!pService)
        return false;
    m_Services.push_back(pService);
    return true;
}

void CQV_LocalNetworkServiceList::RemoveAll()
{
    for (CQV_LocalNetworkService* p : m_Services)
        delete p;
    m_Services.clear();
}
