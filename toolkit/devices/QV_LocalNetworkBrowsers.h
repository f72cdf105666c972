#pragma once
// The three process-wide local-network browsers: the first and the second look for
// cutter and companion services ("_pexamobile._tcp"; the first is the workspace's
// link, the second the cutter transport's), the third for network printers
// ("_riousbprint._tcp"). Each is made on its first start and lives until the end.

#include <cstdint>
#include <mutex>
#include <string>

class CQV_LocalNetworkServer;
struct QV_DEVICE_PORT_LIST;

struct LOCAL_NETWORK_BROWSERS {
    CQV_LocalNetworkServer* pBrowser1 = nullptr;  // owned
    CQV_LocalNetworkServer* pBrowser2 = nullptr;  // owned
    CQV_LocalNetworkServer* pBrowser3 = nullptr;  // owned
    std::mutex mutex;  // guards the three while one is made
    ~LOCAL_NETWORK_BROWSERS();
};

extern const char* const kMivo_CutterServiceType;   // "_pexamobile._tcp"
extern const char* const kMivo_PrinterServiceType;  // "_riousbprint._tcp"

LOCAL_NETWORK_BROWSERS* Mivo_GetLocalNetworkBrowsers();
// 1 when the entry existed already; else the status of the new browser's start. A
// browser that cannot start stays in its entry, so that it can say why.
int32_t Mivo_StartBrowser1(LOCAL_NETWORK_BROWSERS* browsers);
int32_t Mivo_StartBrowser2(LOCAL_NETWORK_BROWSERS* browsers);
int32_t Mivo_StartBrowser3(LOCAL_NETWORK_BROWSERS* browsers);
// Makes the platform's browser into the entry (replacing nothing) and starts it.
int32_t Mivo_CreateBonjourBrowser(CQV_LocalNetworkServer** entry, const char* type);
// Appends one port record of the kind per service found; true also when none was.
bool Mivo_ListServices(CQV_LocalNetworkServer* browser, QV_DEVICE_PORT_LIST* ports, int32_t kind);

// The name this program announces itself by: "Mivora on <host name>".
std::string Mivo_LocalNetworkInstanceName();
