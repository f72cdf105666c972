/*
 * Keeps the transports of one cutter connection in a slot array and routes open, write, read and
 * close to the first occupied slot in a fixed order. Search openers run a transport's own search
 * and keep the object only if it succeeds. Port-record openers store a transport with its record
 * and report true before the device has been contacted. OpenPort comes after either kind and gives
 * the held transport the log, the cancel flag and the line settings. The brand searches build on
 * BeginSearch and SearchDecided, which try the connection from the owner's settings before
 * anything else.
 */
#include "app/cutting/drivers/CQV_MivoUsb_Base.h"

#include "app/cutting/drivers/CQV_MivoDevice_GenericComIO.h"

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CQV_MivoDevice_GenericBluetooth.h"
#include "app/cutting/drivers/CQV_MivoDevice_GenericFtdi.h"
#include "app/cutting/drivers/CQV_MivoDevice_GenericIOKit.h"
#include "app/cutting/drivers/CQV_MivoDevice_GenericLocalNetwork.h"
#include "app/cutting/drivers/CQV_MivoDevice_GenericPrinter.h"
#include "app/cutting/drivers/CQV_MivoDevice_GenericTcp.h"
#include "app/cutting/drivers/CQV_MivoDevice_GenericUsb.h"
#include "toolkit/devices/QV_LocalNetworkBrowsers.h"

namespace {

// The order in which held transports are used; only the parallel port differs from the
// member order.
constexpr CQV_MivoUsb_Base::Slot kRoutingOrder[] = {
    CQV_MivoUsb_Base::SLOT_CDC,          CQV_MivoUsb_Base::SLOT_PRINTER,      CQV_MivoUsb_Base::SLOT_PRINTER_QUEUE,
    CQV_MivoUsb_Base::SLOT_SERIAL,       CQV_MivoUsb_Base::SLOT_BLUETOOTH,    CQV_MivoUsb_Base::SLOT_BLUETOOTH_LE,
    CQV_MivoUsb_Base::SLOT_CH375,        CQV_MivoUsb_Base::SLOT_FTDI,         CQV_MivoUsb_Base::SLOT_CP210X,
    CQV_MivoUsb_Base::SLOT_LOCAL_NETWORK, CQV_MivoUsb_Base::SLOT_AIRPRINT,    CQV_MivoUsb_Base::SLOT_TCP,
    CQV_MivoUsb_Base::SLOT_PARALLEL,     CQV_MivoUsb_Base::SLOT_USB,          CQV_MivoUsb_Base::SLOT_SUMMA_USB,
    CQV_MivoUsb_Base::SLOT_IOKIT,
};

}  // namespace

// Called from a destructor, Close runs this class's version, not one from a derived class. It
// frees the routed transport and empties its slot, so the loop cannot delete that object again;
// transports held in other slots are freed by the loop.
CQV_MivoUsb_Base::~CQV_MivoUsb_Base()
{
    Close();
    for (auto*& slot : m_Slots) {
        delete slot;
        slot = nullptr;
    }
}

int CQV_MivoUsb_Base::ActiveSlot() const
{
    // The position in kRoutingOrder decides, not the enum value. With the parallel port (4) and
    // Bluetooth (5) both held, Bluetooth is returned because it stands earlier in the routing
    // order.
    for (Slot s : kRoutingOrder)
        if (m_Slots[s])
            return s;
    // Slot 0 is a real transport, so an empty connection needs a negative answer; callers test the
    // sign before they index m_Slots.
    return -1;
}

CQV_MivoDevice_GenericBase* CQV_MivoUsb_Base::GetActiveTransport() const
{
    const int s = ActiveSlot();
    return s < 0 ? nullptr : m_Slots[s];
}

// The pointer is stored, not the flag's value, so the flag must stay alive until another one is
// set. With no transport held it is just remembered, and OpenPort passes it on later.
void CQV_MivoUsb_Base::SetCancelFlag(const std::atomic<bool>* flag)
{
    m_pCancel = flag;
    if (CQV_MivoDevice_GenericBase* t = GetActiveTransport())
        t->SetCancelFlag(flag);
}

bool CQV_MivoUsb_Base::OpenPort(const QV_SERIAL_SETTINGS* settings)
{
    CQV_MivoDevice_GenericBase* t = GetActiveTransport();
    if (!t)
        return false;
    // Some openers hold a transport without giving it the log, and none of the openers here passes
    // the cancel flag. Both therefore have to be set before the port is opened.
    t->SetLog(m_pLog);
    t->SetCancelFlag(m_pCancel);
    return t->OpenPort(settings);
}

// Clearing the slot matters as much as the delete, since routing looks for non-null slots. If
// Bluetooth and TCP are both held, the first call removes Bluetooth and the next write goes to
// TCP.
bool CQV_MivoUsb_Base::Close()
{
    const int s = ActiveSlot();
    if (s >= 0) {
        m_Slots[s]->Close();
        delete m_Slots[s];
        m_Slots[s] = nullptr;
    }
    return true;
}

// Without a transport the answer is false and `*written` is not touched, so a caller that reads
// the count after a failure must have set it beforehand. Read treats its own count the same way.
bool CQV_MivoUsb_Base::Write(const void* data, size_t length, size_t* written)
{
    CQV_MivoDevice_GenericBase* t = GetActiveTransport();
    return t && t->Write(data, length, written);
}

bool CQV_MivoUsb_Base::Read(void* buffer, size_t length, size_t* read)
{
    CQV_MivoDevice_GenericBase* t = GetActiveTransport();
    return t && t->Read(buffer, length, read);
}

// Tells whether a transport is held, not whether its line is up: after a port-record opener this
// is already true before OpenPort has run.
bool CQV_MivoUsb_Base::IsOpen() { return ActiveSlot() >= 0; }

bool CQV_MivoUsb_Base::ApplyTimeouts(const QV_SERIAL_SETTINGS* settings, int64_t value)
{
    // Looks at the CP210x slot itself, whichever transport is routed. The cast gives null for an
    // empty slot as well as for another transport type, so both cases answer false.
    auto* chip = dynamic_cast<CQV_MivoDevice_GenericSiliconLabsCP210*>(m_Slots[SLOT_CP210X]);
    return chip && chip->ApplyTimeouts(settings, value);
}

CQV_MivoDevice_GenericBase* CQV_MivoUsb_Base::GetNetworkTransport()
{
    // The local network transport takes precedence over AirPrint when both are held; null means
    // neither is.
    return m_Slots[SLOT_LOCAL_NETWORK] ? m_Slots[SLOT_LOCAL_NETWORK] : m_Slots[SLOT_AIRPRINT];
}

void CQV_MivoUsb_Base::Hold(Slot slot, CQV_MivoDevice_GenericBase* transport)
{
    // Storing the same pointer again must not delete it, hence the comparison. Just this one slot
    // is replaced: a transport in another slot stays held and may still come first in the routing
    // order.
    if (m_Slots[slot] && m_Slots[slot] != transport) {
        m_Slots[slot]->Close();
        delete m_Slots[slot];
    }
    m_Slots[slot] = transport;
}

// Ownership of the transport passes to this call, which deletes it on failure, so callers hand
// over a fresh object and keep no pointer. Hold comes after a successful Open, so a failed search
// leaves the slot's earlier transport in place. A null pattern is passed on as an empty one.
bool CQV_MivoUsb_Base::TryTransport(Slot slot, CQV_MivoDevice_GenericBase* transport, int64_t vendorId,
                                    int64_t productId, const char* pattern)
{
    transport->SetLog(m_pLog);
    if (!transport->Open(vendorId, productId, pattern ? pattern : "")) {
        delete transport;
        return false;
    }
    Hold(slot, transport);
    return true;
}

bool CQV_MivoUsb_Base::OpenSerialById(CQV_MivoCutter* owner, int64_t vendorId, int64_t productId, const char* pattern)
{
    return TryTransport(SLOT_SERIAL, new CQV_MivoDevice_GenericComIO(owner), vendorId, productId, pattern);
}

bool CQV_MivoUsb_Base::OpenFtdi(CQV_MivoCutter* owner, int64_t vendorId, int64_t productId, const char* pattern)
{
    return TryTransport(SLOT_FTDI, new CQV_MivoDevice_GenericFtdi(owner), vendorId, productId, pattern);
}

bool CQV_MivoUsb_Base::OpenCp210x(CQV_MivoCutter* owner, int64_t vendorId, int64_t productId, const char* pattern)
{
    return TryTransport(SLOT_CP210X, new CQV_MivoDevice_GenericSiliconLabsCP210(owner), vendorId, productId, pattern);
}

bool CQV_MivoUsb_Base::OpenCh375(CQV_MivoCutter* owner, int64_t vendorId, int64_t productId, const char* pattern)
{
    return TryTransport(SLOT_CH375, new CQV_MivoDevice_GenericCh375(owner), vendorId, productId, pattern);
}

bool CQV_MivoUsb_Base::OpenCdc(CQV_MivoCutter* owner, int64_t vendorId, int64_t productId)
{
    return TryTransport(SLOT_CDC, new CQV_MivoDevice_GenericCDC(owner), vendorId, productId, "");
}

// Goes through the virtual OpenSerialById, so a brand that overrides the serial search changes
// this one too.
bool CQV_MivoUsb_Base::OpenSerialAdapter(CQV_MivoCutter* owner) { return OpenSerialById(owner, 0x1A86, 0x5523, ""); }

bool CQV_MivoUsb_Base::OpenUsb(CQV_MivoCutter* owner, int64_t vendorId, int64_t productId, const char* pattern)
{
    return TryTransport(SLOT_USB, new CQV_MivoDevice_GenericUsb(owner), vendorId, productId, pattern);
}

bool CQV_MivoUsb_Base::OpenSumma(CQV_MivoCutter* owner, int64_t vendorId, int64_t productId, const char* pattern)
{
    return TryTransport(SLOT_SUMMA_USB, new CQV_MivoDevice_GenericSummaUsb(owner), vendorId, productId, pattern);
}

bool CQV_MivoUsb_Base::OpenByConnection(CQV_MivoCutter* owner)
{
    // The port-record openers take no owner and build their transports with m_pOwner, so it has to
    // be stored before the switch. A null owner leaves the stored one alone and ends in false, as
    // there are no settings to read.
    if (owner)
        m_pOwner = owner;
    CQV_MivoCutterSettings* settings = owner ? owner->GetSettings() : nullptr;
    QV_DEVICE_PORT* port = settings ? settings->GetConnectionPort() : nullptr;
    // A record without a path counts as no choice made; the false answer lets a brand go on to its
    // own search.
    if (!port || !QV_DevicePortHasPath(port))
        return false;
    switch (settings->m_nConnectionKind) {
    case QV_PORT_USB:
        return OpenUsbFromPort(port);
    case QV_PORT_SERIAL:
        return OpenSerialFromPort(port);
    case QV_PORT_BLUETOOTH:
        return OpenBluetoothFromPort(port);
    case QV_PORT_PARALLEL:
        return OpenParallelFromPort(port);
    case QV_PORT_PRINTER:
        return OpenPrinterQueueFromPort(port);
    case QV_PORT_LOCALNET:
        return OpenLocalNetworkFromPort(port);
    case QV_PORT_AIRPRINT:
        return OpenAirPrintFromPort(port);
    case QV_PORT_TCP:
        return OpenTcpFromPort(port);
    case QV_PORT_BLUETOOTHLE:
        return OpenBluetoothLeFromPort(port);
    default:
        return false;
    }
}

// Brands that keep a USB endpoint in the settings override this.
bool CQV_MivoUsb_Base::OpenUsbFromPort(const QV_DEVICE_PORT*) { return false; }

// The owner comes from m_pOwner, which must have been set before. No search runs, so true means
// that the transport is in its slot.
bool CQV_MivoUsb_Base::OpenPrinterQueueFromPort(const QV_DEVICE_PORT* port)
{
    auto* transport = new CQV_MivoDevice_GenericPrinterRaw(m_pOwner);
    transport->SetPort(port);
    Hold(SLOT_PRINTER_QUEUE, transport);
    return true;
}

// Nothing is opened on a parallel port: OpenPort says so in the log.
bool CQV_MivoUsb_Base::OpenParallelFromPort(const QV_DEVICE_PORT* port)
{
    auto* transport = new CQV_MivoDevice_GenericLptIO(m_pOwner);
    transport->SetLog(m_pLog);
    transport->SetPort(port);
    Hold(SLOT_PARALLEL, transport);
    return true;
}

bool CQV_MivoUsb_Base::OpenPrinter(CQV_MivoCutter* owner, int64_t vendorId, int64_t productId, const char* pattern)
{
    return TryTransport(SLOT_PRINTER, new CQV_MivoDevice_GenericPrinter(owner), vendorId, productId, pattern);
}

bool CQV_MivoUsb_Base::OpenBluetoothFromPort(const QV_DEVICE_PORT* port)
{
    auto* transport = new CQV_MivoDevice_GenericBluetooth(m_pOwner);
    transport->SetPort(port);
    Hold(SLOT_BLUETOOTH, transport);
    return true;
}

bool CQV_MivoUsb_Base::OpenBluetooth(CQV_MivoCutter* owner, const char* name)
{
    auto* transport = new CQV_MivoDevice_GenericBluetooth(owner);
    transport->SetLog(m_pLog);
    if (!transport->OpenByName(owner, name)) {
        delete transport;
        return false;
    }
    Hold(SLOT_BLUETOOTH, transport);
    return true;
}

bool CQV_MivoUsb_Base::OpenBluetoothLeFromPort(const QV_DEVICE_PORT* port)
{
    auto* transport = new CQV_MivoDevice_GenericBluetoothLE(m_pOwner);
    transport->SetPort(port);
    Hold(SLOT_BLUETOOTH_LE, transport);
    return true;
}

// No log is attached: the LE search reports nothing of its own.
bool CQV_MivoUsb_Base::OpenBluetoothLe(CQV_MivoCutter* owner, const char* name)
{
    auto* transport = new CQV_MivoDevice_GenericBluetoothLE(owner);
    if (!transport->OpenByName(owner, name)) {
        delete transport;
        return false;
    }
    Hold(SLOT_BLUETOOTH_LE, transport);
    return true;
}

bool CQV_MivoUsb_Base::OpenLocalNetworkFromPort(const QV_DEVICE_PORT* port)
{
    auto* transport = new CQV_MivoDevice_GenericLocalNetwork(m_pOwner);
    transport->SetPort(port);
    Hold(SLOT_LOCAL_NETWORK, transport);
    return true;
}

bool CQV_MivoUsb_Base::OpenAirPrintFromPort(const QV_DEVICE_PORT* port)
{
    auto* transport = new CQV_MivoDevice_GenericAirPrint(m_pOwner);
    transport->SetPort(port);
    Hold(SLOT_AIRPRINT, transport);
    return true;
}

// The first service the browser has found so far, or false.
bool CQV_MivoUsb_Base::OpenFirstService(CQV_LocalNetworkServer* browser, Slot slot)
{
    if (!browser)
        return false;
    // The slot picks both the kind of service asked for and the opener: SLOT_AIRPRINT means
    // AirPrint, any other value the local network. An empty list or a null first entry answers
    // false before an opener is called.
    QV_DEVICE_PORT_LIST ports;
    if (!Mivo_ListServices(browser, &ports, slot == SLOT_AIRPRINT ? QV_PORT_AIRPRINT : QV_PORT_LOCALNET) ||
        ports.m_Items.empty() || !ports.m_Items[0])
        return false;
    return slot == SLOT_AIRPRINT ? OpenAirPrintFromPort(ports.m_Items[0]) : OpenLocalNetworkFromPort(ports.m_Items[0]);
}

bool CQV_MivoUsb_Base::OpenFirstNetworkCutter()
{
    return OpenFirstService(Mivo_GetLocalNetworkBrowsers()->pBrowser2, SLOT_LOCAL_NETWORK);
}

bool CQV_MivoUsb_Base::OpenFirstAirPrint()
{
    return OpenFirstService(Mivo_GetLocalNetworkBrowsers()->pBrowser3, SLOT_AIRPRINT);
}
// The separate USB client of the original platform is reached through plain libusb here.
bool CQV_MivoUsb_Base::OpenIoKit(CQV_MivoCutter* owner, int64_t vendorId, int64_t productId, const char* pattern)
{
    return TryTransport(SLOT_IOKIT, new CQV_MivoDevice_GenericIOKit(owner), vendorId, productId, pattern);
}

bool CQV_MivoUsb_Base::IsFtdiDriverLoaded() { return IsFtdiVendorDriverLoaded(); }

bool CQV_MivoUsb_Base::OpenTcpFromPort(const QV_DEVICE_PORT* port)
{
    auto* transport = new CQV_MivoDevice_GenericTcp(m_pOwner);
    transport->SetPort(port);
    Hold(SLOT_TCP, transport);
    return true;
}

// SetHost has to accept the host and port before the transport is held; if it refuses, the object
// is deleted and the TCP slot keeps what it had.
bool CQV_MivoUsb_Base::OpenTcp(CQV_MivoCutter* owner, const char* host, int64_t port)
{
    auto* transport = new CQV_MivoDevice_GenericTcp(owner);
    if (!transport->SetHost(host, port)) {
        delete transport;
        return false;
    }
    Hold(SLOT_TCP, transport);
    return true;
}

bool CQV_MivoUsb_Base::OpenSerialFromPort(const QV_DEVICE_PORT* port)
{
    auto* transport = new CQV_MivoDevice_GenericComIO(m_pOwner);
    transport->SetLog(m_pLog);
    transport->SetPort(port);
    Hold(SLOT_SERIAL, transport);
    return true;
}

bool CQV_MivoUsb_Base::BeginSearch(CQV_MivoCutter* owner, bool* opened)
{
    *opened = false;
    // Stored even when null, unlike in OpenByConnection, so no owner from an earlier search is
    // left behind. The return value says whether there is an owner; `*opened` is cleared first and
    // is valid in either case.
    m_pOwner = owner;
    if (!owner)
        return false;
    *opened = OpenByConnection(owner);
    return true;
}

// The return value means "stop here", the answer is in `*result`. A null owner gives true with
// result false; an opened connection gives true with result true. With an owner, nothing opened
// and `network` false, it returns false and the brand goes on. With `network` true, the local
// network kind and no service found, it also returns false, so the brand's own list still runs.
bool CQV_MivoUsb_Base::SearchDecided(CQV_MivoCutter* owner, bool network, bool* result)
{
    bool opened = false;
    *result = BeginSearch(owner, &opened) && opened;
    if (!owner || opened)
        return true;
    *result = network && OwnerKind() == QV_PORT_LOCALNET && OpenFirstNetworkCutter();
    return *result;
}

// Falling back to USB sends a cutter without settings through the USB branch of the brand
// searches.
int32_t CQV_MivoUsb_Base::OwnerKind() const
{
    CQV_MivoCutterSettings* s = m_pOwner ? m_pOwner->GetSettings() : nullptr;
    return s ? s->m_nConnectionKind : QV_PORT_USB;
}

bool CQV_MivoUsb_Base::OpenPrinterList(CQV_MivoCutter* owner, const QV_USB_ID* ids, size_t count, bool withLog)
{
    auto* transport = new CQV_MivoDevice_GenericPrinter(owner);
    if (withLog)
        transport->SetLog(m_pLog);
    // Order is priority: the first identity that opens ends the search. An empty list skips the
    // loop, and the transport is deleted with a false answer.
    for (size_t i = 0; i < count; ++i) {
        if (transport->Open(ids[i].nVendor, ids[i].nProduct, "")) {
            Hold(SLOT_PRINTER, transport);
            return true;
        }
    }
    delete transport;
    return false;
}

// The same identity is tried first as a serial line and then through the FTDI library, which fill
// different slots. Evaluation stops at the first success, and a failed attempt has deleted its
// transport before the next one starts.
bool CQV_MivoUsb_Base::OpenFtdiSerialWays(CQV_MivoCutter* owner)
{
    return OpenSerialById(owner, 0x0403, 0x6001, "") || OpenFtdi(owner, 0x0403, 0x6001, "") ||
           OpenSerialAdapter(owner);
}
