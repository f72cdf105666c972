/*
 * Runs the brand searches that start with SearchDecided: when it returns true its result is final,
 * otherwise the brand's own steps follow. Those steps are chained so that the first success ends
 * the search. The Silver Bullet picks its steps by connection kind, while the generic plotter
 * tries USB for every kind.
 */
#include "app/cutting/drivers/CQV_MivoUsb_Plotters.h"

#include <cstdint>
#include <string>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "toolkit/core/CQV_LogFile.h"

namespace {

constexpr int64_t kPlotterFtdiVendor = 0x0403, kPlotterFtdiSerial = 0x6001;
constexpr int64_t kPlatinumProVendor = 0x0483, kPlatinumProPrinter = 0x5750, kPlatinumProSerial = 0x5740;
constexpr char kPlatinumProName[] = "Platinum Pro";

}  // namespace

bool CQV_MivoUsb_SilverBullet::FindAndOpen(CQV_MivoCutter* owner)
{
    bool result = false;
    if (SearchDecided(owner, false, &result))
        return result;
    bool found = false;
    switch (OwnerKind()) {
    case QV_PORT_LOCALNET: found = OpenFirstNetworkCutter(); break;
    case QV_PORT_BLUETOOTH: found = OpenBluetooth(owner, "CUTTER"); break;
    case QV_PORT_USB: {
        CQV_String model;
        owner->GetModelName(model);
        const char* name = model.GetString();
        // The null test must come first, as a std::string cannot be built from a null pointer.
        // Only an exact match tries the Platinum Pro ids, printer before serial.
        if (name && std::string(name) == kPlatinumProName)
            found = OpenPrinter(owner, kPlatinumProVendor, kPlatinumProPrinter, "") ||
                    OpenSerialById(owner, kPlatinumProVendor, kPlatinumProSerial, "");
        // Testing found first keeps a cutter opened by its own ids from being searched for again
        // on the FTDI bridge.
        found = found || OpenFtdiSerialWays(owner);
        break;
    }
    default: break;
    }
    if (!found && m_pLog)
        m_pLog->Log("No devices found");
    return found;
}

bool CQV_MivoUsb_Gazelle::FindAndOpen(CQV_MivoCutter* owner)
{
    bool result = false;
    // Passing true goes with having no network call below; the two searches here that pass false
    // make that call themselves.
    if (SearchDecided(owner, true, &result))
        return result;
    return Mivo_OpenBrandPrinterList(*this, owner, MIVO_PRINTER_LIST::GAZELLE);
}

// Every USB identity comes before the network service, whatever the kind.
bool CQV_MivoUsb_PlotterGeneric::FindAndOpen(CQV_MivoCutter* owner)
{
    bool result = false;
    if (SearchDecided(owner, false, &result))
        return result;
    if (OpenSerialById(owner, kPlotterFtdiVendor, kPlotterFtdiSerial, "") ||
        Mivo_OpenPrinterProbe(*this, owner, MIVO_PRINTER_PROBE::PLOTTER_GENERIC) || OpenCdc(owner, 0x04D8, 0x000A) ||
        OpenFtdi(owner, kPlotterFtdiVendor, kPlotterFtdiSerial, "") || OpenSerialAdapter(owner))
        return true;
    // Reached only when no USB identity answered; for other kinds the search ends in false without
    // a log line.
    return OwnerKind() == QV_PORT_LOCALNET && OpenFirstNetworkCutter();
}
