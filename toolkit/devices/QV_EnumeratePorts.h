#pragma once
// Fills the port lists of the connection dialogs: serial devices (found through udev
// with their USB identity and product name) and printer queues (through CUPS). Both
// sources sit behind small interfaces so that tests can hand in their own lists.

#include <string>
#include <vector>

#include "toolkit/devices/QV_DevicePort.h"

struct QV_SERIAL_PORT_INFO {
    std::string strPath;     // device node, e.g. /dev/ttyUSB0
    std::string strVendor;   // USB idVendor, four hex digits; empty when unknown
    std::string strProduct;  // USB idProduct
    std::string strName;     // USB product name
};

class QV_SerialPortSource {
public:
    virtual ~QV_SerialPortSource() = default;
    // False when the system could not be asked; the list is then left as it was.
    virtual bool ListSerialPorts(std::vector<QV_SERIAL_PORT_INFO>& out) = 0;
};

class QV_PrinterSource {
public:
    virtual ~QV_PrinterSource() = default;
    virtual bool ListPrinters(std::vector<std::string>& out) = 0;
};

// What udev tells of one tty device, as far as the serial port list needs it.
struct QV_TTY_DEVICE_FACTS {
    std::string strNode;        // device node; empty when there is none
    std::string strSysName;     // kernel name, e.g. ttyS0, rfcomm0
    bool bHasParent = false;    // a hardware device sits above it (not a virtual tty)
    std::string strSerialType;  // the serial core's "type" attribute; empty when absent
};

// Whether the device is a serial port to list: any tty with hardware above it (USB,
// PCI, on-board), except a serial-core node with no UART behind it (type 0), and
// the Bluetooth serial links, which are virtual. Consoles and pseudo-terminal
// masters are left out.
bool QV_IsSerialPortDevice(const QV_TTY_DEVICE_FACTS& facts);

// The system's sources (udev and CUPS); process-wide objects.
QV_SerialPortSource* QV_GetSystemSerialPortSource();
QV_PrinterSource* QV_GetSystemPrinterSource();

// Kind 4 lists printer queues, every other kind serial ports; always true.
bool QV_EnumeratePorts(QV_DEVICE_PORT_LIST* list, int32_t kind);
// Null sources mean the system's.
void QV_EnumerateSerialPorts(QV_DEVICE_PORT_LIST* list, QV_SerialPortSource* source = nullptr);
void QV_EnumeratePrinters(QV_DEVICE_PORT_LIST* list, QV_PrinterSource* source = nullptr);
