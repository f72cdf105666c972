/*
 * Routes the cutter's traffic through an owned serial or libusb sub-device when a search has
 * chosen one, and otherwise through the base connection. FindAndOpen or OpenUsbFromPort picks the
 * route, and OpenPort then opens it with line settings whose timeouts KartoLine has replaced.
 * Write, Read and OpenPort ask the same question in the same order: serial sub-device, libusb
 * sub-device, base. Close drops both sub-devices, so a new search has to come before they can be
 * used again.
 */
#include "app/cutting/drivers/CQV_MivoUsb_DovrelKarto.h"

#include <termios.h>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CQV_MivoDevice_GenericComIO.h"
#include "toolkit/core/CQV_LogFile.h"

namespace {

constexpr int64_t kKartoVendorId = 0x03EB;
constexpr int64_t kKartoProductId = 0x6124;

// Each read waits at most this long, so that the driver's reply loops see a cancel
// well within a second; the loops keep their own overall limits.
QV_SERIAL_SETTINGS KartoLine(const QV_SERIAL_SETTINGS* settings)
{
    QV_SERIAL_SETTINGS line;
    // Null settings are allowed: the line then keeps the defaults of QV_SERIAL_SETTINGS apart from
    // the two timeouts set below.
    if (settings)
        QV_SerialSettingsCopy(&line, settings);
    line.nReadTimeout = 100;
    line.nWriteTimeout = 0;
    return line;
}

}  // namespace

bool CQV_MivoUsb_DovrelKartoLibUsb::FindAndOpen(CQV_MivoCutter* owner)
{
    m_pOwner = owner;
    if (m_pLog)
        m_pLog->Log("Device not found: %d", 0);
    return false;
}

bool CQV_MivoUsb_DovrelKarto::SearchLibUsb(CQV_MivoCutter* owner)
{
    m_pLibUsb = std::make_unique<CQV_MivoUsb_DovrelKartoLibUsb>();
    // The log has to be in place before the search, because the sub-device reports its failure
    // there.
    m_pLibUsb->SetLog(m_pLog);
    if (m_pLibUsb->FindAndOpen(owner))
        return true;
    // A failed sub-device must go: IsOpen, Read and Write take any non-null pointer as the chosen
    // route.
    m_pLibUsb.reset();
    return false;
}

void CQV_MivoUsb_DovrelKarto::SetCancelFlag(const std::atomic<bool>* flag)
{
    // The serial sub-device took its own copy of the flag pointer when it was made, so a later
    // change reaches it only through here.
    CQV_MivoUsb_Base::SetCancelFlag(flag);
    if (m_pSerial)
        m_pSerial->SetCancelFlag(flag);
    if (m_pLibUsb)
        m_pLibUsb->SetCancelFlag(flag);
}

bool CQV_MivoUsb_DovrelKarto::SearchSerial(CQV_MivoCutter*)
{
    m_pSerial = std::make_unique<CQV_MivoUsb_DovrelKartoCDC>();
    m_pSerial->SetCancelFlag(m_pCancel);
    if (m_pSerial->Open(kKartoVendorId, kKartoProductId, "")) {
        m_pSerial->SetLog(m_pLog);
        return true;
    }
    m_pSerial.reset();
    if (m_pLog)
        m_pLog->Log("Device not found: %d", 0);
    return false;
}

bool CQV_MivoUsb_DovrelKarto::FindAndOpen(CQV_MivoCutter* owner)
{
    m_pOwner = owner;
    if (!owner)
        return false;
    if (OpenByConnection(owner))
        return true;
    // The printer kind falls through to the serial search when libusb fails, so with no cutter
    // attached "Device not found: 0" is logged twice, once by each search.
    switch (OwnerKind()) {
    case QV_PORT_PRINTER: return SearchLibUsb(owner) || SearchSerial(owner);
    case QV_PORT_LOCALNET: return OpenFirstNetworkCutter() || SearchSerial(owner);
    default: return SearchSerial(owner);
    }
}

// A stored USB connection of this cutter is its serial line.
bool CQV_MivoUsb_DovrelKarto::OpenUsbFromPort(const QV_DEVICE_PORT* port)
{
    m_pSerial = std::make_unique<CQV_MivoUsb_DovrelKartoCDC>();
    m_pSerial->SetLog(m_pLog);
    m_pSerial->SetCancelFlag(m_pCancel);
    m_pSerial->SetPort(port);
    // Success here means only that the port is noted; the line itself is opened by the later
    // OpenPort.
    return true;
}

bool CQV_MivoUsb_DovrelKarto::OpenPort(const QV_SERIAL_SETTINGS* settings)
{
    const QV_SERIAL_SETTINGS line = KartoLine(settings);
    if (m_pSerial) {
        m_pSerial->SetLog(m_pLog);
        return m_pSerial->OpenPort(&line);
    }
    if (m_pLibUsb)
        return m_pLibUsb->OpenPort(&line);
    // A serial port, network service or other connection chosen in the settings.
    return CQV_MivoUsb_Base::OpenPort(&line);
}

bool CQV_MivoUsb_DovrelKarto::Close()
{
    if (m_pSerial)
        m_pSerial->Close();
    // The line is closed before its object goes. Without these resets the next Write would still
    // go to the old sub-device instead of the base connection.
    m_pSerial.reset();
    m_pLibUsb.reset();
    return CQV_MivoUsb_Base::Close();
}

bool CQV_MivoUsb_DovrelKarto::Write(const void* data, size_t length, size_t* written)
{
    if (m_pSerial)
        return m_pSerial->Write(data, length, written);
    if (m_pLibUsb)
        return m_pLibUsb->Write(data, length, written);
    return CQV_MivoUsb_Base::Write(data, length, written);
}

bool CQV_MivoUsb_DovrelKarto::Read(void* buffer, size_t length, size_t* read)
{
    if (m_pSerial)
        return m_pSerial->Read(buffer, length, read);
    if (m_pLibUsb)
        return m_pLibUsb->Read(buffer, length, read);
    return CQV_MivoUsb_Base::Read(buffer, length, read);
}

// A sub-device counts as open as soon as it exists, even before OpenPort has run on it.
bool CQV_MivoUsb_DovrelKarto::IsOpen() { return m_pSerial || m_pLibUsb || CQV_MivoUsb_Base::IsOpen(); }

bool CQV_MivoUsb_DovrelKarto::Flush()
{
    if (m_pSerial)
        return m_pSerial->IsOpen() && m_pSerial->FlushIO();
    // A connection from the settings can be flushed only if it is a generic serial line; the cast
    // gives null for a network or other transport, and for none at all.
    auto* serial = dynamic_cast<CQV_MivoDevice_GenericComIO*>(GetActiveTransport());
    if (!serial || !serial->IsLineOpen())
        return false;
    return tcflush(serial->GetLineFd(), TCIOFLUSH) == 0;
}
