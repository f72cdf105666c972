#include "toolkit/devices/QV_LocalNetworkBrowsers.h"

#include <unistd.h>

#include <cstring>

#include "toolkit/core/CQV_String.h"
#include "toolkit/devices/CQV_LocalNetworkServerBonjour.h"

const char* const kMivo_CutterServiceType = "_pexamobile._tcp";
const char* const kMivo_PrinterServiceType = "_riousbprint._tcp";

namespace {

int32_t StartEntry(LOCAL_NETWORK_BROWSERS* browsers, CQV_LocalNetworkServer* LOCAL_NETWORK_BROWSERS::*entry,
                   const char* type)
{
    if (!browsers)
        return 0;
    std::lock_guard<std::mutex> lock(browsers->mutex);
    if (browsers->*entry)
        return 1;
    return Mivo_CreateBonjourBrowser(&(browsers->*entry), type);
}

} // namespace

LOCAL_NETWORK_BROWSERS::~LOCAL_NETWORK_BROWSERS()
{
    delete pBrowser1;
    delete pBrowser2;
    delete pBrowser3;
}

LOCAL_NETWORK_BROWSERS* Mivo_GetLocalNetworkBrowsers()
{
    static LOCAL_NETWORK_BROWSERS s_Browsers;
    return &s_Browsers;
}

int32_t Mivo_StartBrowser1(LOCAL_NETWORK_BROWSERS* browsers)
{
    return StartEntry(browsers, &LOCAL_NETWORK_BROWSERS::pBrowser1, kMivo_CutterServiceType);
}

int32_t Mivo_StartBrowser2(LOCAL_NETWORK_BROWSERS* browsers)
{
    return StartEntry(browsers, &LOCAL_NETWORK_BROWSERS::pBrowser2, kMivo_CutterServiceType);
}

int32_t Mivo_StartBrowser3(LOCAL_NETWORK_BROWSERS* browsers)
{
    return StartEntry(browsers, &LOCAL_NETWORK_BROWSERS::pBrowser3, kMivo_PrinterServiceType);
}

int32_t Mivo_CreateBonjourBrowser(CQV_LocalNetworkServer** entry, const char* type)
{
    if (!entry || *entry)
        return 0;
    auto* browser = new CQV_LocalNetworkServerBonjour;
    *entry = browser;
    return browser->Start(CQV_String(type ? type : ""));
}

bool Mivo_ListServices(CQV_LocalNetworkServer* browser, QV_DEVICE_PORT_LIST* ports, int32_t kind)
{
    return browser && browser->ListServices(ports, kind);
}

std::string Mivo_LocalNetworkInstanceName()
{
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0 || !*host)
        std::strcpy(host, "this computer");
    return std::string("Mivora on ") + host;
}
