#pragma once
// A cutter paired over classic Bluetooth with the serial port profile. The paired
// device whose name holds the pattern is found through the system's Bluetooth
// service (BlueZ, on the system message bus) and reached by an RFCOMM stream; a path
// naming a tty is driven as a terminal with the fixed line set-up instead. Reads
// return after at most a second.
#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/core/CQV_String.h"
#include "toolkit/devices/CQV_Device.h"

// One device the Bluetooth service knows.
struct QV_BLUETOOTH_DEVICE_INFO {
    std::string strAddress;
    std::string strName;
    bool bPaired = false;
};

// What the Bluetooth service lists; `strError` says in words why the list is empty
// when it is.
struct QV_BLUETOOTH_STATE {
    bool bAdapter = false;
    bool bPowered = false;
    std::vector<QV_BLUETOOTH_DEVICE_INFO> devices;
    std::string strError;
};
bool QV_BluetoothListDevices(QV_BLUETOOTH_STATE* state);

class CQV_BluetoothDevice : public CQV_Device {
public:
    CQV_BluetoothDevice();
    ~CQV_BluetoothDevice() override;

    // The ids are not used: the last paired device whose name holds `name` wins. Not
    // found, no adapter or Bluetooth switched off: false, and the log says which.
    bool Open(int64_t vendorId, int64_t productId, const char* name) override;
    // 9600 baud with RTS/CTS on a tty whatever the settings say; an RFCOMM stream to
    // the device's address otherwise.
    bool OpenPort(const QV_SERIAL_SETTINGS* settings) override;
    bool Close() override;
    // Up to ten attempts, each going on with the bytes not yet written.
    bool Write(const void* data, size_t length, size_t* written) override;
    // Waits at most a second; true with 0 on an idle line.
    bool Read(void* buffer, size_t length, size_t* read) override;
    bool Reset() override { return true; }
    virtual bool IsOpen() const { return m_nFd != -1; }
    virtual bool WriteOnce(const void* data, size_t length, size_t* written);

    // Opens the RFCOMM stream to an address; tests put a socket pair in its place.
    typedef int (*ConnectFunction)(const char* address, int channel);
    static void SetConnectFunction(ConnectFunction connect);
    // The wait after the last failed attempt (100 ms); tests shorten it.
    static int s_nGiveUpWaitMs;

    static constexpr int kWriteAttempts = 10;
    static constexpr int kReadWaitMs = 1000;
    static constexpr int kSerialChannel = 1;

private:
    bool OpenTty(const char* path);
    void Fail(const std::string& why);

    termios m_SavedAttributes{};
    bool m_bTty = false;
    int m_nFd = -1;
    CQV_String m_strUnused1;
    CQV_String m_strUnused2;
};
