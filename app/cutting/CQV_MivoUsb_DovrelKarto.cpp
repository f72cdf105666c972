#include "app/cutting/CQV_MivoUsb_DovrelKarto.h"

#include <termios.h>

#include "app/cutting/CQV_MivoCutter.h"
#include "app/cutting/CQV_MivoCutterSettings.h"
#include "app/cutting/CQV_MivoDevice_GenericComIO.h"
#include "toolkit/core/CQV_LogFile.h"

namespace {

constexpr int64_t kKartoVendorId = 0x03EB;
constexpr int64_t kKartoProductId = 0x6124;

}  // namespace

bool CQV_MivoUsb_DovrelKarto::FindAndOpen(CQV_MivoCutter* owner)
{
    m_pOwner = owner;
    if (!owner)
        return false;
    if (OpenByConnection(owner))
        return true;
    CQV_MivoCutterSettings* settings = owner->GetSettings();
    const int32_t kind = settings ? settings->m_nConnectionKind : QV_PORT_USB;
    // The cutter as a plain libusb device is not reached on this system: its search
    // only says so, and the serial line of the same ids is tried next.
    if (kind == QV_PORT_PRINTER && m_pLog)
        m_pLog->Log("Device not found: %d", 0);
    if (kind == QV_PORT_LOCALNET && OpenFirstNetworkCutter())
        return true;
    // The cutter shows as a USB serial line of its own ids.
    if (OpenSerialById(owner, kKartoVendorId, kKartoProductId, ""))
        return true;
    if (m_pLog)
        m_pLog->Log("Device not found: %d", 0);
    return false;
}

// A stored USB connection of this cutter is its serial line.
bool CQV_MivoUsb_DovrelKarto::OpenUsbFromPort(const QV_DEVICE_PORT* port) { return OpenSerialFromPort(port); }

bool CQV_MivoUsb_DovrelKarto::OpenPort(const QV_SERIAL_SETTINGS* settings)
{
    QV_SERIAL_SETTINGS line;
    if (settings)
        QV_SerialSettingsCopy(&line, settings);
    // Each read waits at most this long, so that the driver's reply loops see a cancel
    // well within a second; the loops keep their own overall limits.
    line.nReadTimeout = 100;
    line.nWriteTimeout = 0;
    return CQV_MivoUsb_Base::OpenPort(&line);
}

bool CQV_MivoUsb_DovrelKarto::Flush()
{
    auto* serial = dynamic_cast<CQV_MivoDevice_GenericComIO*>(GetActiveTransport());
    if (!serial || !serial->IsLineOpen())
        return false;
    return tcflush(serial->GetLineFd(), TCIOFLUSH) == 0;
}
