#pragma once
// The CH375 USB chip: found like other bulk devices, but every packet of at most 64
// bytes is acknowledged by the cutter with XON before the next one goes.
#include "toolkit/devices/CQV_DeviceLibUsb.h"

class CQV_UsbDeviceCh375 : public CQV_DeviceLibUsb {
public:
    CQV_UsbDeviceCh375() { SetTimeouts(500, 500); }
    // Selects configuration 1, claims interfaces 0 and 1, takes interface 0's endpoints.
    bool OpenPort(const QV_SERIAL_SETTINGS* settings) override;
    // Sends in packets of 64 bytes, each acknowledged within 5 replies.
    bool Write(const void* data, size_t length, size_t* written) override;
    bool Read(void* buffer, size_t length, size_t* read) override { return ReadPacket(buffer, length, read); }
    int64_t GetAcknowledgedCount() const { return m_nAcknowledged; }
    // One bulk OUT transfer with the write time-out.
    virtual bool WritePacket(const void* data, size_t length, size_t* written) { return BulkOut(data, length, written); }
    // One bulk IN transfer with the read time-out.
    virtual bool ReadPacket(void* buffer, size_t length, size_t* read) { return BulkIn(buffer, length, read); }

private:
    int64_t m_nAcknowledged = 0;
};
