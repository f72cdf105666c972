/*
 * Finds Redsail and Black Cat cutters by the connection stored in the settings and, failing that,
 * by one search chosen from the connection kind. Both share OpenFtdiBridge for USB, but the
 * Redsail also searches for the serial kind and logs a failure, while the Black Cat fails
 * silently.
 */
#include "app/cutting/drivers/CQV_MivoUsb_Redsail.h"

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "toolkit/core/CQV_LogFile.h"

namespace {

constexpr int64_t kFtdiVendor = 0x0403, kFtdiSerial = 0x6001;

int32_t ConnectionKind(CQV_MivoCutter* owner)
{
    CQV_MivoCutterSettings* s = owner->GetSettings();
    // Without settings the owner counts as a USB cutter, so the FTDI search still runs.
    return s ? s->m_nConnectionKind : QV_PORT_USB;
}

// The FTDI bridge as a serial line, then through the FTDI library, then any adapter.
bool OpenFtdiBridge(CQV_MivoUsb_Base& connection, CQV_MivoCutter* owner)
{
    // The last step is a virtual call: the Redsail overrides it to fail, so only the Black Cat
    // gets an adapter search from it.
    return connection.OpenSerialById(owner, kFtdiVendor, kFtdiSerial, "") ||
           connection.OpenFtdi(owner, kFtdiVendor, kFtdiSerial, "") || connection.OpenSerialAdapter(owner);
}

}  // namespace

bool CQV_MivoUsb_Redsail::FindAndOpen(CQV_MivoCutter* owner)
{
    m_pOwner = owner;
    if (!owner)
        return false;
    if (OpenByConnection(owner))
        return true;
    bool found = false;
    switch (ConnectionKind(owner)) {
    case QV_PORT_LOCALNET: found = OpenFirstNetworkCutter(); break;
    // The serial kind tries only the serial line, without the FTDI library step that USB adds.
    case QV_PORT_SERIAL: found = OpenSerialById(owner, kFtdiVendor, kFtdiSerial, ""); break;
    case QV_PORT_USB: found = OpenFtdiBridge(*this, owner); break;
    default: break;
    }
    if (!found && m_pLog)
        m_pLog->Log("No devices found");
    return found;
}

bool CQV_MivoUsb_BlackCat::FindAndOpen(CQV_MivoCutter* owner)
{
    m_pOwner = owner;
    if (!owner)
        return false;
    if (OpenByConnection(owner))
        return true;
    switch (ConnectionKind(owner)) {
    case QV_PORT_LOCALNET: return OpenFirstNetworkCutter();
    case QV_PORT_BLUETOOTH: return OpenBluetooth(owner, "CUTTER");
    case QV_PORT_USB: return OpenFtdiBridge(*this, owner);
    default: return false;
    }
}
