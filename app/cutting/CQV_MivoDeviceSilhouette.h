#pragma once
// The Silhouette driver as far as its cut windows use it: a port opened outside a
// job for the test cut, and the speed and pressure the next job runs with. The
// family's dialect and its brand connection come with the driver itself.

#include <cstdint>

#include "app/cutting/CQV_MivoDevice.h"
#include "toolkit/devices/QV_DevicePort.h"

class CQV_MivoDeviceSilhouette : public CQV_MivoDevice {
public:
    virtual bool IsPortOpen() const { return m_bOpened; }
    // Opens the brand connection's port with the connection record; false when
    // there is no record or the cutter does not answer there.
    virtual bool OpenPort(const QV_DEVICE_PORT* pPort);
    virtual void ClosePort();
    virtual void SetSpeed(int64_t speed) { m_nSpeed = speed; }
    virtual void SetPressure(int64_t pressure) { m_nForce = pressure; }
};
