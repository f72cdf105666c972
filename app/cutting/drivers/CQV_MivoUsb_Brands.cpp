/*
 * Finds the cutter of each brand and leaves the transport that reaches it in a base-class slot,
 * ready for OpenPort. A search tries the connection from the settings first and then falls back to
 * identities, network services or Bluetooth names that depend on the brand, the connection kind
 * and sometimes the model index. The printer-class searches go through constant identity tables in
 * which the order of entries is the order of probing. Many brands start with SearchDecided, while
 * the Foison family closes the old transport itself and reads a TCP host shared by all instances
 * under a mutex.
 */
#include "app/cutting/drivers/CQV_MivoUsb_Brands.h"

#include <iterator>
#include <mutex>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CQV_MivoDevice_GenericComIO.h"
#include "app/cutting/drivers/CQV_MivoDevice_GenericUsb.h"
#include "toolkit/core/CQV_LogFile.h"

namespace {

constexpr int64_t kBrandFtdi = 0x0403, kBrandFtdiSerial = 0x6001;
constexpr int64_t kBrandGraphtec = 0x0B4D;
constexpr char kBrandNotFound[] = "No devices found";

// Taking the table by array reference lets the compiler deduce N, so the count cannot drift from
// the table when entries are added. The call through the member pointer is still virtual, so a
// brand's override of the list search is the one that runs.
template <size_t N>
bool BrandTryList(CQV_MivoUsb_Base& c, bool (CQV_MivoUsb_Base::*list)(CQV_MivoCutter*, const QV_USB_ID*, size_t, bool),
             CQV_MivoCutter* owner, const QV_USB_ID (&ids)[N], bool withLog)
{
    return (c.*list)(owner, ids, N, withLog);
}

// ---- identity tables (hexadecimal vendor:product)

const QV_USB_ID kGazelle[] = {{0x4348, 0x5584}};
const QV_USB_ID kGccICraft[] = {{0x0F0B, 0x8019}, {0x0F0B, 0x8101}};
const QV_USB_ID kCurio[] = {{kBrandGraphtec, 0x112C}, {kBrandGraphtec, 0x112F}};
const QV_USB_ID kVinylExpress[] = {{kBrandGraphtec, 0x1112}, {kBrandGraphtec, 0x1111}, {kBrandGraphtec, 0x1113}, {kBrandGraphtec, 0x111E},
                                   {kBrandGraphtec, 0x1128}, {0x067B, 0x2305},   {0x03F0, 0x3817}};

const QV_USB_ID kGraphtecCc[] = {{kBrandGraphtec, 0x110A}};
const QV_USB_ID kGraphtecCc300[] = {{kBrandGraphtec, 0x111A}};
const QV_USB_ID kGraphtecCe3000[] = {{kBrandGraphtec, 0x1110}};
const QV_USB_ID kGraphtecCe5000[] = {{kBrandGraphtec, 0x1115}, {kBrandGraphtec, 0x1114}};
const QV_USB_ID kGraphtecCe6000[] = {{kBrandGraphtec, 0x1122}, {kBrandGraphtec, 0x1130}};
const QV_USB_ID kGraphtecFc[] = {{kBrandGraphtec, 0x1119}, {kBrandGraphtec, 0x1126}, {kBrandGraphtec, 0x1101}, {kBrandGraphtec, 0x110F}};
const QV_USB_ID kGraphtecAny[] = {{kBrandGraphtec, 0}};
const QV_USB_ID kGraphtecAll[] = {
    {kBrandGraphtec, 0x110A}, {kBrandGraphtec, 0x111A}, {kBrandGraphtec, 0x1110}, {kBrandGraphtec, 0x110D}, {kBrandGraphtec, 0x1114},
    {kBrandGraphtec, 0x1126}, {kBrandGraphtec, 0x1122}, {kBrandGraphtec, 0x1115}, {kBrandGraphtec, 0x1130}, {kBrandGraphtec, 0x1119},
    {kBrandGraphtec, 0x1101}, {kBrandGraphtec, 0x1112}, {kBrandGraphtec, 0x1113}, {0x0F0B, 0x8013},   {kBrandGraphtec, 0x1118},
    {kBrandGraphtec, 0x110F}, {kBrandGraphtec, 0x1109}, {kBrandGraphtec, 0x111C}, {kBrandGraphtec, 0x111D}, {kBrandGraphtec, 0x1121}};
// A view of one identity table, so that tables of different lengths fit in one array; it owns
// nothing. The row position in kGraphtecModels is the model index, so rows must not be reordered.
// Models 0 and 1 share a table.
struct BRAND_MODEL_IDS {
    const QV_USB_ID* pIds;
    size_t nCount;
};
// By the Graphtec model index: CC100, CC200, CC300, CE-3000, CE-5000, CE-6000, FC.
const BRAND_MODEL_IDS kGraphtecModels[] = {
    {kGraphtecCc, std::size(kGraphtecCc)},         {kGraphtecCc, std::size(kGraphtecCc)},
    {kGraphtecCc300, std::size(kGraphtecCc300)},   {kGraphtecCe3000, std::size(kGraphtecCe3000)},
    {kGraphtecCe5000, std::size(kGraphtecCe5000)}, {kGraphtecCe6000, std::size(kGraphtecCe6000)},
    {kGraphtecFc, std::size(kGraphtecFc)},
};

const QV_USB_ID kSilhouetteSd[] = {{kBrandGraphtec, 0x111C}, {kBrandGraphtec, 0x111D}};
const QV_USB_ID kSilhouetteCameo1[] = {{kBrandGraphtec, 0x1121}};
const QV_USB_ID kSilhouetteCameo2[] = {{kBrandGraphtec, 0x112B}};
const QV_USB_ID kSilhouettePortrait[] = {{kBrandGraphtec, 0x1123}};
const QV_USB_ID kSilhouetteAll[] = {
    {kBrandGraphtec, 0x111C}, {kBrandGraphtec, 0x111D}, {kBrandGraphtec, 0x110A}, {kBrandGraphtec, 0x111A}, {kBrandGraphtec, 0x1118}};

const QV_USB_ID kSeikiFirst[] = {{0x043D, 0x01A4}, {0x7447, 0x5419}};
const QV_USB_ID kSeikiLast[] = {{0x1A86, 0x7523}};

// Printer-class probes by the current model, shared by three brands.
const QV_USB_ID kProbe5750[] = {{0x0483, 0x5750}};
const QV_USB_ID kProbe5740[] = {{0x0483, 0x5740}};
const QV_USB_ID kProbeModel14[] = {{0x0F0B, 0x002F}, {0x0F0B, 0x0030}};
// Tail tables are appended after the identities picked by model, head tables before them.
// Mivo_OpenPrinterProbe puts the pieces together.
const QV_USB_ID kProbeTailUSCutter[] = {{0x7447, 0x5419}, {0x043D, 0x01A4}};
const QV_USB_ID kProbeHeadAsc365[] = {{0x1A86, 0x7523}};
const QV_USB_ID kProbeTailPlotter[] = {{0x7447, 0x5419}, {0x0483, 0x5750}, {0x043D, 0x01A4}, {0x1A86, 0x7523}};

const QV_USB_ID kBrandRolandIds[] = {
    {0x0B75, 0x017D}, {0x0B75, 0x015E}, {0x0B75, 0x015F}, {0x0B75, 0x0160}, {0x0B75, 0x0172}, {0x0B75, 0x0173},
    {0x0B75, 0x0174}, {0x0B75, 0x0302}, {0x0B75, 0x0319}, {0x0B75, 0x0405}, {0x1A86, 0x7584}, {0x067B, 0x2305}};

// A null log is accepted. The text is passed as an argument to "%s", so a percent sign in it is
// not taken as a format.
void BrandLogLine(CQV_LogFile* log, const char* text)
{
    if (log)
        log->Log("%s", text);
}

// Guards the host string, which is shared by all instances and may be set and read on different
// threads.
std::mutex g_FoisonHostMutex;
std::string g_FoisonHost;  // empty: no network step

} // namespace

// Joins the identities used in this code into one list. Entries can repeat: 0x0483:0x5750 stands
// in the opening list and again in kProbeTailPlotter. Tables not named here bring in nothing new,
// as with kGraphtecCe3000, whose 0x1110 is already in kGraphtecAll; the exception is kGraphtecAny,
// which names no single product. The list is kept by hand, so an identity added to an unlisted
// table or written directly into a search must be added here too.
std::vector<QV_USB_ID> Mivo_BrandSearchIdentities()
{
    std::vector<QV_USB_ID> all = {{kBrandFtdi, kBrandFtdiSerial}, {0x1A86, 0x5523}, {0x4348, 0x5537}, {0x1CBE, 0x0002},
                                  {0x04D8, 0xF59A},     {0x04D8, 0x000A}, {0x10C4, 0xEA60}, {0x0B4D, 0x112F},
                                  {0x0483, 0x5740},     {0x0483, 0x5750}, {0x03EB, 0x6124}};
    // Each array decays to a pointer inside std::pair, which gives all elements the same type
    // although the tables differ in length; the braced list needs that.
    for (const auto& [p, n] :
         {std::pair{kGazelle, std::size(kGazelle)}, {kGccICraft, std::size(kGccICraft)}, {kCurio, std::size(kCurio)},
          {kVinylExpress, std::size(kVinylExpress)}, {kGraphtecFc, std::size(kGraphtecFc)},
          {kGraphtecCe5000, std::size(kGraphtecCe5000)}, {kGraphtecCe6000, std::size(kGraphtecCe6000)},
          {kGraphtecAll, std::size(kGraphtecAll)}, {kSilhouetteCameo1, std::size(kSilhouetteCameo1)},
          {kSilhouetteCameo2, std::size(kSilhouetteCameo2)}, {kSilhouettePortrait, std::size(kSilhouettePortrait)},
          {kSilhouetteAll, std::size(kSilhouetteAll)}, {kSeikiFirst, std::size(kSeikiFirst)},
          {kSeikiLast, std::size(kSeikiLast)}, {kProbeModel14, std::size(kProbeModel14)},
          {kProbeTailPlotter, std::size(kProbeTailPlotter)}, {kBrandRolandIds, std::size(kBrandRolandIds)}})
        all.insert(all.end(), p, p + n);
    return all;
}

// Builds one ordered list from up to four pieces and lets a single transport try it. The owner
// must not be null, since its model is read at once. For ASC365 with model 10 the order is
// 1A86:7523, 0483:5750, 7447:5419, 043D:01A4; with model 12 the second entry drops out.
bool Mivo_OpenPrinterProbe(CQV_MivoUsb_Base& c, CQV_MivoCutter* owner, MIVO_PRINTER_PROBE kind)
{
    const int64_t model = owner->GetModelIndex();
    std::vector<QV_USB_ID> ids;
    auto add = [&ids](const QV_USB_ID* p, size_t n) { ids.insert(ids.end(), p, p + n); };
    if (kind == MIVO_PRINTER_PROBE::ASC365)
        add(kProbeHeadAsc365, std::size(kProbeHeadAsc365));
    // USCUTTER takes models 10 to 13, the other kinds just 10 and 11. For PLOTTER_GENERIC this
    // identity is in the tail as well, so the effect there is to try it before 7447:5419.
    const bool model5750 = kind == MIVO_PRINTER_PROBE::USCUTTER ? model >= 10 && model <= 13 : model == 10 || model == 11;
    if (model5750)
        add(kProbe5750, std::size(kProbe5750));
    if (kind == MIVO_PRINTER_PROBE::USCUTTER && model == 7)
        add(kProbe5740, std::size(kProbe5740));
    if (model == 14)
        add(kProbeModel14, std::size(kProbeModel14));
    if (kind == MIVO_PRINTER_PROBE::PLOTTER_GENERIC)
        add(kProbeTailPlotter, std::size(kProbeTailPlotter));
    else
        add(kProbeTailUSCutter, std::size(kProbeTailUSCutter));
    return c.OpenPrinterList(owner, ids.data(), ids.size(), false);
}

bool Mivo_OpenBrandPrinterList(CQV_MivoUsb_Base& c, CQV_MivoCutter* owner, MIVO_PRINTER_LIST list)
{
    switch (list) {
    case MIVO_PRINTER_LIST::GAZELLE: return BrandTryList(c, &CQV_MivoUsb_Base::OpenPrinterList, owner, kGazelle, false);
    case MIVO_PRINTER_LIST::VINYL_EXPRESS:
        return BrandTryList(c, &CQV_MivoUsb_Base::OpenPrinterList, owner, kVinylExpress, false);
    }
    return false;
}

// ---- the Foison family

void CQV_MivoUsb_Foison::SetTcpHost(const std::string& host)
{
    std::lock_guard<std::mutex> lock(g_FoisonHostMutex);
    g_FoisonHost = host;
}

// Returns a copy made under the lock, so the caller's text stays valid if another thread changes
// the host meanwhile.
std::string CQV_MivoUsb_Foison::GetTcpHost()
{
    std::lock_guard<std::mutex> lock(g_FoisonHostMutex);
    return g_FoisonHost;
}

bool CQV_MivoUsb_DovrelKarto2::FindAndOpen(CQV_MivoCutter* owner)
{
    Close();
    m_pOwner = owner;
    // The USB kind needs a chosen port that opens; without one the search ends here and no bus
    // scan follows. After a success the base search closes this transport and opens the connection
    // again. Other kinds, and a null owner, go straight to the base search.
    if (owner && OwnerKind() == QV_PORT_USB && !OpenByConnection(owner)) {
        BrandLogLine(m_pLog, "No port chosen");
        return false;
    }
    return CQV_MivoUsb_Foison::FindAndOpen(owner);
}

// Tries the chosen connection, then the one search that suits the connection kind; kinds without a
// case, such as the serial port, end in the failure log.
bool CQV_MivoUsb_Foison::FindAndOpen(CQV_MivoCutter* owner)
{
    // Drops the transport of an earlier search first. Left in its slot, it could come before the
    // new one in the routing order.
    Close();
    m_pOwner = owner;
    if (m_pLog)
        m_pLog->LogToMemory("FindDevice");
    if (!owner) {
        BrandLogLine(m_pLog, "No Cutter");
        return false;
    }
    if (OpenByConnection(owner))
        return true;
    bool found = false;
    switch (OwnerKind()) {
    case QV_PORT_USB:
        // The order is priority: the CH375 identity, then FTDI as a serial line, then the same
        // identity through the FTDI library.
        found = OpenCh375(owner, 0x4348, 0x5537, "") || OpenSerialById(owner, kBrandFtdi, kBrandFtdiSerial, "") ||
                OpenFtdi(owner, kBrandFtdi, kBrandFtdiSerial, "");
        break;
    case QV_PORT_BLUETOOTH: found = OpenBluetooth(owner, "CUTTER"); break;
    case QV_PORT_LOCALNET: found = OpenFirstNetworkCutter(); break;
    case QV_PORT_TCP: {
        // Only a host the user set is ever reached.
        const std::string host = GetTcpHost();
        // An empty host gives false without creating a transport. Because `host` is a local copy,
        // the pointer passed on cannot be invalidated by SetTcpHost during the call.
        found = !host.empty() && OpenTcp(owner, host.c_str(), kTcpPort);
        break;
    }
    case QV_PORT_BLUETOOTHLE: found = OpenBluetoothLe(owner, "CUTTER BLE"); break;
    default: break;
    }
    if (found)
        return true;
    if (m_pLog) {
        m_pLog->Log("No Cutter Found");
        m_pLog->RequestTimeStamp();
        m_pLog->Log("End");
    }
    return false;
}

// ---- brands with a short list

bool CQV_MivoUsb_GccICraft::FindAndOpen(CQV_MivoCutter* owner)
{
    bool result = false;
    if (SearchDecided(owner, false, &result))
        return result;
    const int32_t kind = OwnerKind();
    // A network or AirPrint search that finds nothing does not end the method; the printer list is
    // still tried for each kind.
    if (kind == QV_PORT_LOCALNET && OpenFirstNetworkCutter())
        return true;
    if (kind == QV_PORT_AIRPRINT && OpenFirstAirPrint())
        return true;
    return BrandTryList(*this, &CQV_MivoUsb_Base::OpenPrinterList, owner, kGccICraft, false);
}

bool CQV_MivoUsb_Graphtec::FindAndOpen(CQV_MivoCutter* owner)
{
    bool result = false;
    // A null owner counts as decided, with the answer false, so the owner can be used below
    // without another check.
    if (SearchDecided(owner, true, &result))
        return result;
    // One list for the whole table: the model's own ids, any of the vendor, then all.
    std::vector<QV_USB_ID> ids;
    const int64_t model = owner->GetModelIndex();
    // An index outside 0 to 6 adds no identities of its own, and the list then starts with the
    // vendor entry. Model 4 gives 0x1115 and 0x1114, then that vendor entry, then the 20 of the
    // full table, 23 in all.
    if (model >= 0 && static_cast<size_t>(model) < std::size(kGraphtecModels))
        ids.assign(kGraphtecModels[model].pIds, kGraphtecModels[model].pIds + kGraphtecModels[model].nCount);
    ids.insert(ids.end(), std::begin(kGraphtecAny), std::end(kGraphtecAny));
    // Still needed after the vendor entry: the full table holds one identity of another vendor,
    // and the transport may not accept a product of 0.
    ids.insert(ids.end(), std::begin(kGraphtecAll), std::end(kGraphtecAll));
    if (OpenPrinterList(owner, ids.data(), ids.size(), true))
        return true;
    BrandLogLine(m_pLog, kBrandNotFound);
    return false;
}

bool CQV_MivoUsb_KnkForce::FindAndOpen(CQV_MivoCutter* owner)
{
    bool result = false;
    if (SearchDecided(owner, false, &result))
        return result;
    // The connection kind is not looked at, so FTDI is tried even when a network or Bluetooth kind
    // is set and did not open.
    return OpenFtdi(owner, kBrandFtdi, kBrandFtdiSerial, "");
}

bool CQV_MivoUsb_Pazzles::FindAndOpen(CQV_MivoCutter* owner)
{
    bool result = false;
    // The network step is switched off here because the switch below does it. That way a failed
    // network search is the final answer and does not go on to USB.
    if (SearchDecided(owner, false, &result))
        return result;
    switch (OwnerKind()) {
    case QV_PORT_LOCALNET: return OpenFirstNetworkCutter();
    case QV_PORT_USB: return OpenFtdi(owner, kBrandFtdi, kBrandFtdiSerial, "");
    default: return false;
    }
}

bool CQV_MivoUsb_PazzlesMighty::FindAndOpen(CQV_MivoCutter* owner)
{
    bool result = false;
    if (SearchDecided(owner, false, &result))
        return result;
    // Both wired kinds try FTDI, but only the USB kind goes on to the serial adapter.
    switch (OwnerKind()) {
    case QV_PORT_LOCALNET: return OpenFirstNetworkCutter();
    case QV_PORT_SERIAL: return OpenFtdi(owner, kBrandFtdi, kBrandFtdiSerial, "");
    case QV_PORT_USB: return OpenFtdi(owner, kBrandFtdi, kBrandFtdiSerial, "") || OpenSerialAdapter(owner);
    default: return false;
    }
}

bool CQV_MivoUsb_PazzlesVue::FindAndOpen(CQV_MivoCutter* owner)
{
    bool result = false;
    if (SearchDecided(owner, false, &result))
        return result;
    switch (OwnerKind()) {
    case QV_PORT_LOCALNET: return OpenFirstNetworkCutter();
    // Uses the plain USB transport, so this brand ends up in SLOT_USB, not in the printer or FTDI
    // slot.
    case QV_PORT_USB: return OpenUsb(owner, 0x04D8, 0xF59A, "");
    default: return false;
    }
}

// ---- the Silhouette family

bool CQV_MivoUsb_Silhouette::FindAndOpen(CQV_MivoCutter* owner)
{
    bool result = false;
    if (SearchDecided(owner, true, &result))
        return result;
    switch (owner->GetModelIndex()) {
    case 0:
        if (BrandTryList(*this, &CQV_MivoUsb_Base::OpenPrinterList, owner, kSilhouetteSd, false))
            return true;
        break;
    case 1:
        // The two identities are tried in separate calls because the list search does not tell
        // which entry answered. 0x1121 sets the variant to 1 and 0x112B sets it to 2; the other
        // ways through this method leave m_nCameoVariant as it was.
        if (BrandTryList(*this, &CQV_MivoUsb_Base::OpenPrinterList, owner, kSilhouetteCameo1, false)) {
            m_nCameoVariant = 1;
            return true;
        }
        if (BrandTryList(*this, &CQV_MivoUsb_Base::OpenPrinterList, owner, kSilhouetteCameo2, false)) {
            m_nCameoVariant = 2;
            return true;
        }
        break;
    case 2:
        if (BrandTryList(*this, &CQV_MivoUsb_Base::OpenPrinterList, owner, kSilhouettePortrait, false))
            return true;
        break;
    default:
        break;
    }
    // Reached when the model's own table found nothing or the model has none. The identities for
    // models 1 and 2 are not in this table, so those devices are found only with the matching
    // model set.
    if (BrandTryList(*this, &CQV_MivoUsb_Base::OpenPrinterList, owner, kSilhouetteAll, false))
        return true;
    BrandLogLine(m_pLog, kBrandNotFound);
    return false;
}

// A failed Bluetooth search still goes on to the USB ways, whatever the kind.
bool CQV_MivoUsb_SilhouetteCameo3::FindAndOpen(CQV_MivoCutter* owner)
{
    bool result = false;
    if (SearchDecided(owner, false, &result))
        return result;
    const int32_t kind = OwnerKind();
    if (kind == QV_PORT_BLUETOOTH && OpenBluetooth(owner, "CAMEO3"))
        return true;
    if (kind == QV_PORT_LOCALNET && OpenFirstNetworkCutter())
        return true;
    // One identity, two transports: if the first does not open, it is deleted before the
    // printer-class transport tries the same device.
    return OpenIoKit(owner, kBrandGraphtec, 0x112F, "") || OpenPrinter(owner, kBrandGraphtec, 0x112F, "");
}

bool CQV_MivoUsb_SilhouetteCurio::FindAndOpen(CQV_MivoCutter* owner)
{
    bool result = false;
    // With the network step on, a local network search that finds no service still falls through
    // to the USB identities.
    if (SearchDecided(owner, true, &result))
        return result;
    return BrandTryList(*this, &CQV_MivoUsb_Base::OpenPrinterList, owner, kCurio, false);
}

bool CQV_MivoUsb_Wendo::FindAndOpen(CQV_MivoCutter* owner)
{
    bool result = false;
    if (SearchDecided(owner, false, &result))
        return result;
    switch (OwnerKind()) {
    case QV_PORT_LOCALNET: return OpenFirstNetworkCutter();
    case QV_PORT_USB: return OpenCp210x(owner, 0x10C4, 0xEA60, "");
    default: return false;
    }
}

// Makes a chosen USB port usable for this brand, where the base class answers false.
// OpenByConnection calls it after storing the owner, which the transport needs. The CP210x slot is
// also the one ApplyTimeouts looks in, so another slot would make that call fail.
bool CQV_MivoUsb_Wendo::OpenUsbFromPort(const QV_DEVICE_PORT* port)
{
    auto* transport = new CQV_MivoDevice_GenericSiliconLabsCP210(m_pOwner);
    transport->SetPort(port);
    Hold(SLOT_CP210X, transport);
    return true;
}
