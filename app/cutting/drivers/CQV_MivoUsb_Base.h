#pragma once
// The brand connection of a cutter driver: how the cutters of one brand are found, and
// the one transport that found the cutter, to which opening, writing, reading and
// closing are routed. Each brand says what to try, in which order (FindAndOpen).
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "toolkit/devices/QV_DevicePort.h"

class CQV_LocalNetworkServer;
class CQV_LogFile;
class CQV_MivoCutter;
class CQV_MivoDevice_GenericBase;

// A USB identity; a product of 0 takes any product of the vendor where the transport
// allows it.
struct QV_USB_ID {
    int64_t nVendor;
    int64_t nProduct;
};

class CQV_MivoUsb_Base {
public:
    // Transport slots in member order.
    enum Slot : int {
        SLOT_CDC,
        SLOT_PRINTER,
        SLOT_PRINTER_QUEUE,
        SLOT_SERIAL,
        SLOT_PARALLEL,
        SLOT_BLUETOOTH,
        SLOT_BLUETOOTH_LE,
        SLOT_CH375,
        SLOT_FTDI,
        SLOT_CP210X,
        SLOT_LOCAL_NETWORK,
        SLOT_AIRPRINT,
        SLOT_TCP,
        SLOT_USB,
        SLOT_SUMMA_USB,
        SLOT_IOKIT,
        SLOT_COUNT
    };

    CQV_MivoUsb_Base() = default;
    CQV_MivoUsb_Base(const CQV_MivoUsb_Base&) = delete;
    CQV_MivoUsb_Base& operator=(const CQV_MivoUsb_Base&) = delete;
    virtual ~CQV_MivoUsb_Base();

    void SetLog(CQV_LogFile* log) { m_pLog = log; }
    // The job's cancel flag, handed to the transport so its waits end on Cancel. An open
    // transport takes the new flag at once: the progress that owned the old one may be
    // gone (head control opens the line under one progress and cuts under another).
    virtual void SetCancelFlag(const std::atomic<bool>* flag);
    // Stores the owner first; on success one slot holds a transport that found the cutter.
    virtual bool FindAndOpen(CQV_MivoCutter* owner) = 0;
    virtual bool OpenPort(const QV_SERIAL_SETTINGS* settings);
    // Closes and deletes the active transport only; true also when none is held.
    virtual bool Close();
    virtual bool Write(const void* data, size_t length, size_t* written);
    virtual bool Read(void* buffer, size_t length, size_t* read);
    virtual bool IsOpen();
    virtual bool IsDriverReady() { return true; }
    virtual bool ApplyTimeouts(const QV_SERIAL_SETTINGS* settings, int64_t value);
    virtual bool IsBluetooth() { return m_Slots[SLOT_BLUETOOTH] != nullptr; }
    virtual bool IsBluetoothLe() { return m_Slots[SLOT_BLUETOOTH_LE] != nullptr; }
    virtual CQV_MivoDevice_GenericBase* GetNetworkTransport();
    // The connection the user chose in the cutter settings; false when none is chosen.
    virtual bool OpenByConnection(CQV_MivoCutter* owner);

    // Port-record openers, one per connection kind. Each puts its transport in its slot
    // with the record; a missing device shows as a failing OpenPort. The kinds whose
    // transports this build does not have answer false, so the brand's own search runs.
    virtual bool OpenUsbFromPort(const QV_DEVICE_PORT* port);
    virtual bool OpenPrinterQueueFromPort(const QV_DEVICE_PORT* port);
    virtual bool OpenSerialFromPort(const QV_DEVICE_PORT* port);
    virtual bool OpenParallelFromPort(const QV_DEVICE_PORT* port);
    virtual bool OpenBluetoothFromPort(const QV_DEVICE_PORT* port);
    virtual bool OpenBluetoothLeFromPort(const QV_DEVICE_PORT* port);
    virtual bool OpenLocalNetworkFromPort(const QV_DEVICE_PORT* port);
    virtual bool OpenAirPrintFromPort(const QV_DEVICE_PORT* port);
    virtual bool OpenTcpFromPort(const QV_DEVICE_PORT* port);

    // Search operations: each creates a transport of its kind, which keeps its slot only
    // when it found the cutter.
    virtual bool OpenSerialById(CQV_MivoCutter* owner, int64_t vendorId, int64_t productId, const char* pattern);
    virtual bool OpenFtdi(CQV_MivoCutter* owner, int64_t vendorId, int64_t productId, const char* pattern);
    virtual bool OpenCp210x(CQV_MivoCutter* owner, int64_t vendorId, int64_t productId, const char* pattern);
    virtual bool OpenCh375(CQV_MivoCutter* owner, int64_t vendorId, int64_t productId, const char* pattern);
    virtual bool OpenCdc(CQV_MivoCutter* owner, int64_t vendorId, int64_t productId);
    virtual bool OpenSerialAdapter(CQV_MivoCutter* owner);
    virtual bool OpenUsb(CQV_MivoCutter* owner, int64_t vendorId, int64_t productId, const char* pattern);
    virtual bool OpenSumma(CQV_MivoCutter* owner, int64_t vendorId, int64_t productId, const char* pattern);
    virtual bool OpenBluetooth(CQV_MivoCutter* owner, const char* name);
    virtual bool OpenBluetoothLe(CQV_MivoCutter* owner, const char* name);
    virtual bool OpenPrinter(CQV_MivoCutter* owner, int64_t vendorId, int64_t productId, const char* pattern);
    // A TCP cutter at host and port; the connection is made by OpenPort.
    virtual bool OpenTcp(CQV_MivoCutter* owner, const char* host, int64_t port);
    virtual bool OpenFirstNetworkCutter();
    virtual bool OpenFirstAirPrint();
    virtual bool OpenIoKit(CQV_MivoCutter* owner, int64_t vendorId, int64_t productId, const char* pattern);
    // One printer-class transport tries the identities in order on the same object; the
    // first that answers keeps it in the printer slot.
    virtual bool OpenPrinterList(CQV_MivoCutter* owner, const QV_USB_ID* ids, size_t count, bool withLog);
    // Whether the kernel's FTDI serial driver is loaded.
    virtual bool IsFtdiDriverLoaded();

    CQV_MivoDevice_GenericBase* GetLocalNetworkTransport() const { return m_Slots[SLOT_LOCAL_NETWORK]; }
    CQV_MivoDevice_GenericBase* GetRawPrinterTransport() const { return m_Slots[SLOT_PRINTER_QUEUE]; }
    CQV_MivoDevice_GenericBase* GetTransport(Slot slot) const { return m_Slots[slot]; }
    CQV_MivoDevice_GenericBase* GetActiveTransport() const;
    CQV_MivoCutter* GetOwner() const { return m_pOwner; }
    CQV_LogFile* GetLog() const { return m_pLog; }

protected:
    // Takes the transport into its slot (a transport already there is deleted).
    void Hold(Slot slot, CQV_MivoDevice_GenericBase* transport);
    // Gives the transport the log and runs its search; keeps it only on success.
    bool TryTransport(Slot slot, CQV_MivoDevice_GenericBase* transport, int64_t vendorId, int64_t productId,
                      const char* pattern);
    int ActiveSlot() const;
    bool OpenFirstService(CQV_LocalNetworkServer* browser, Slot slot);
    // The start of every brand search: stores the owner; false when there is none.
    // `*opened` tells whether the connection chosen in the settings opened.
    bool BeginSearch(CQV_MivoCutter* owner, bool* opened);
    // BeginSearch and, with network, the network service for the network kind: true
    // when that decided the search, whose answer is then in `*result`.
    bool SearchDecided(CQV_MivoCutter* owner, bool network, bool* result);
    // The connection kind of the owner's settings (USB when it has none).
    int32_t OwnerKind() const;
    // The FTDI bridge as a serial line, through the FTDI library, then any adapter.
    bool OpenFtdiSerialWays(CQV_MivoCutter* owner);

    CQV_LogFile* m_pLog = nullptr;
    const std::atomic<bool>* m_pCancel = nullptr;
    CQV_MivoDevice_GenericBase* m_Slots[SLOT_COUNT] = {};
    CQV_MivoCutter* m_pOwner = nullptr;
};
