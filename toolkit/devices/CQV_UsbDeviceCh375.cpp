#include "toolkit/devices/CQV_UsbDeviceCh375.h"

#include <libusb.h>

#include <algorithm>

bool CQV_UsbDeviceCh375::OpenPort(const QV_SERIAL_SETTINGS* settings)
{
    if (settings)
        QV_SerialSettingsCopy(&m_Serial, settings);
    if (!m_pHandle) {
        Close();
        return false;
    }
    for (int i = 0; i < 2; ++i)
        if (libusb_kernel_driver_active(m_pHandle, i) == 1 && libusb_detach_kernel_driver(m_pHandle, i) != 0)
            return false;
    if (libusb_set_configuration(m_pHandle, 1) != 0)
        return false;
    libusb_claim_interface(m_pHandle, 0);
    libusb_claim_interface(m_pHandle, 1);
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(libusb_get_device(m_pHandle), &config) == 0 && config) {
        if (config->bNumInterfaces > 0 && config->interface[0].num_altsetting > 0) {
            const libusb_interface_descriptor& alt = config->interface[0].altsetting[0];
            for (int e = 0; e < alt.bNumEndpoints; ++e) {
                const uint32_t address = alt.endpoint[e].bEndpointAddress;
                if ((address & 0x80) && m_nInEndpoint == 0)
                    m_nInEndpoint = address;
                else if (!(address & 0x80) && m_nOutEndpoint == 0)
                    m_nOutEndpoint = address;
            }
        }
        libusb_free_config_descriptor(config);
    }
    return true;
}

bool CQV_UsbDeviceCh375::Write(const void* data, size_t length, size_t* written)
{
    if (written)
        *written = 0;
    if (!IsOpen() || length == 0)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t total = 0;
    for (size_t start = 0; start < length; start += 64) {
        const size_t piece = std::min<size_t>(64, length - start);
        size_t sent = 0;
        const bool ok = WritePacket(bytes + start, piece, &sent);
        total += sent;
        if (written)
            *written = total;
        if (!ok)
            return false;
        if (m_nAcknowledged == 0)
            SleepMs(200);
        bool acknowledged = false;
        for (int attempt = 0; attempt < 5 && !acknowledged; ++attempt) {
            uint8_t reply[64] = {};
            size_t got = 0;
            ReadPacket(reply, sizeof reply, &got);
            acknowledged = got > 0 && reply[0] == 0x11;
        }
        if (!acknowledged)
            return false;
        ++m_nAcknowledged;
    }
    return true;
}
