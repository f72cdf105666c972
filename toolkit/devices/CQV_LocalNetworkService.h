#pragma once
// One cutter service found on the local network; the service list owns it and
// deletes it through the virtual destructor.

#include <cstdint>

#include "toolkit/core/CQV_String.h"

class CQV_LocalNetworkService {
public:
    CQV_LocalNetworkService() = default;
    virtual ~CQV_LocalNetworkService() = default;

    int32_t m_nValue = 0;
    CQV_String m_strName;
    CQV_String m_strPassword;
    CQV_String m_strHost;
    int32_t m_nPort = 0;
};
