#pragma once
// The connection endpoint of a cutter (USB, serial port, printer queue, network
// service...) with its list, XML and preference forms, and the serial line settings
// handed to every opening of a transport.

#include <cstdint>
#include <vector>

#include "toolkit/core/CQV_String.h"

class CQV_XmlWriter;
class CQV_XmlNodeHandle;
struct QV_PREFS;

enum : int32_t {
    QV_PORT_USB = 0,
    QV_PORT_SERIAL = 1,
    QV_PORT_BLUETOOTH = 2,
    QV_PORT_PARALLEL = 3,
    QV_PORT_PRINTER = 4,
    QV_PORT_LOCALNET = 5,
    QV_PORT_AIRPRINT = 6,
    QV_PORT_TCP = 7,
    QV_PORT_BLUETOOTHLE = 8,
    // Given to QV_DevicePortReset: keep the record's kind.
    QV_PORT_KEEP_KIND = 0xFFFF,
};

struct QV_DEVICE_PORT {
    int32_t nKind = QV_PORT_USB;
    int64_t nParam = 0;
    CQV_String strPath;
    CQV_String strName;
};

struct QV_DEVICE_PORT_LIST {
    QV_DEVICE_PORT_LIST() = default;
    QV_DEVICE_PORT_LIST(const QV_DEVICE_PORT_LIST&) = delete;
    QV_DEVICE_PORT_LIST& operator=(const QV_DEVICE_PORT_LIST&) = delete;
    ~QV_DEVICE_PORT_LIST();
    std::vector<QV_DEVICE_PORT*> m_Items;  // owned
};

void QV_DevicePortInit(QV_DEVICE_PORT* port);
void QV_DevicePortReset(QV_DEVICE_PORT* port, int32_t kind);
bool QV_DevicePortHasPath(const QV_DEVICE_PORT* port);
void QV_DevicePortCopy(QV_DEVICE_PORT* target, const QV_DEVICE_PORT* source);
// The text of connection lists: the path, the name alone (printers, Bluetooth LE) or
// "path (name)"; cut to the buffer.
void QV_DevicePortFormatLabel(const QV_DEVICE_PORT* port, char* buffer, size_t size);
// Words of a kind in the XML form and in preference keys.
const char* QV_DevicePortXmlWord(int32_t kind);
const char* QV_DevicePortPrefsWord(int32_t kind);

void QV_DevicePortSavePrefs(const QV_DEVICE_PORT* port, QV_PREFS* prefs, const char* modelKey);
void QV_DevicePortLoadPrefs(QV_DEVICE_PORT* port, QV_PREFS* prefs, const char* modelKey);
void QV_DevicePortWriteXml(const QV_DEVICE_PORT* port, CQV_XmlWriter& writer);
void QV_DevicePortReadXml(QV_DEVICE_PORT* port, const CQV_XmlNodeHandle& element);

// Appends and takes the record unless its path is listed already (then the caller
// keeps it; still true). False for null.
bool QV_DevicePortListAdd(QV_DEVICE_PORT_LIST* list, QV_DEVICE_PORT* port);
// First record with the same path; the position counts from 1.
QV_DEVICE_PORT* QV_DevicePortListFind(const QV_DEVICE_PORT_LIST* list, const QV_DEVICE_PORT* port, long* position);
QV_DEVICE_PORT* QV_DevicePortListGetAt(const QV_DEVICE_PORT_LIST* list, long index);
void QV_DevicePortListFree(QV_DEVICE_PORT_LIST* list);
void QV_DevicePortListDelete(QV_DEVICE_PORT_LIST* list);

// Flow control bits of QV_SERIAL_SETTINGS::nFlowControl.
enum : int64_t {
    QV_FLOW_RTSCTS_RAISED = 0x1,
    QV_FLOW_DTRDSR_RAISED = 0x2,
    QV_FLOW_XONXOFF = 0x4,
    QV_FLOW_RTSCTS = 0x8,
    QV_FLOW_DTRDSR = 0x10,
};

// The cutter settings and the transports name several fields differently; each
// union holds one field under both names.
struct QV_SERIAL_SETTINGS {
    int64_t nFlowControl = QV_FLOW_XONXOFF;
    union {
        int64_t nBaudRate = 38400;
        int64_t nSpeed;
    };
    int64_t nReserved1 = 1;
    int64_t nParity = 0;  // 0 none, 1 odd, 2 even
    uint8_t nDataBits = 8;
    uint8_t nStopBits = 0;  // 0 one, 1 one and a half, 2 two
    union {
        uint8_t chXon = 0x11;
        uint8_t cXon;
    };
    union {
        uint8_t chXoff = 0x13;
        uint8_t cXoff;
    };
    int64_t nTcpPort = 0;
    union {
        int64_t nReadTimeout = 500;  // ms (USB bulk reads)
        int64_t nExtra1;
    };
    union {
        int64_t nWriteTimeout = 0;  // ms, 0 no limit
        int64_t nExtra2;
    };
    union {
        int64_t nReserved2[3] = {0, 0, 0};
        int64_t nExtra3;  // the first of the three
    };
    union {
        int64_t nReadMinBytes = 1;  // VMIN
        int64_t nMinRead;
    };
    int64_t nReadWaitTenths = 1;  // VTIME
    CQV_String strPassword;
    union {
        int64_t nOutEndpoint = 0;
        int64_t nExtra4;
    };
    union {
        int64_t nInEndpoint = 0;
        int64_t nExtra5;
    };
    union {
        uint8_t bClearHalt = 1;
        uint8_t bExtraFlag;
    };
    uint8_t nReserved3 = 0;
};

void QV_SerialSettingsInit(QV_SERIAL_SETTINGS* settings);
void QV_SerialSettingsCopy(QV_SERIAL_SETTINGS* target, const QV_SERIAL_SETTINGS* source);
