/*
 * Searches for the HPGL cutters, each brand with its own order of transports and ids. A search
 * begins with SearchDecided, whose true return ends it with the given result; after that, chained
 * attempts stop at the first that opens. The USCutter search is the largest, since both its
 * connection kind and its model index choose the steps. Only the USCutter and Vinyl Express
 * searches log a failure themselves, through HpglNotFound.
 */
#include "app/cutting/drivers/CQV_MivoUsb_USCutter.h"

#include <cstdint>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "toolkit/core/CQV_LogFile.h"

namespace {

constexpr int64_t kHpglFtdi = 0x0403, kHpglFtdiSerial = 0x6001;
constexpr int64_t kHpglStm = 0x0483, kHpglStmPrinter = 0x5750, kHpglStmSerial = 0x5740;

// Returns false so that it can close a chain of || attempts: it then runs, and logs, only when all
// before it have failed.
bool HpglNotFound(CQV_LogFile* log)
{
    if (log)
        log->Log("No devices found");
    return false;
}

}  // namespace

bool CQV_MivoUsb_USCutter::FindAndOpen(CQV_MivoCutter* owner)
{
    bool result = false;
    if (SearchDecided(owner, false, &result))
        return result;
    const int64_t model = owner->GetModelIndex();
    bool found = false;
    switch (OwnerKind()) {
    case QV_PORT_LOCALNET: found = OpenFirstNetworkCutter(); break;
    case QV_PORT_SERIAL:
        // Model 7 tries its 0483:5740 serial id first and falls back to the FTDI id; other models
        // go straight to FTDI.
        found = (model == 7 && OpenSerialById(owner, kHpglStm, kHpglStmSerial, "")) ||
                OpenSerialById(owner, kHpglFtdi, kHpglFtdiSerial, "");
        break;
    case QV_PORT_USB:
        // Models 10 to 13 are tried as printers only, through IoKit and then the probe, before the
        // common tail.
        if (model >= 10 && model <= 13) {
            found = OpenIoKit(owner, kHpglStm, kHpglStmPrinter, "") ||
                    Mivo_OpenPrinterProbe(*this, owner, MIVO_PRINTER_PROBE::USCUTTER);
        } else {
            switch (model) {
            // Each case lists what a model tries before the tail. Model 3, for instance, looks for
            // 0483:5740 as a serial line and, if that fails, goes on to the FTDI ways.
            case 0: case 1: case 2: case 5: case 6: found = OpenSerialById(owner, kHpglFtdi, kHpglFtdiSerial, ""); break;
            case 3: found = OpenSerialById(owner, kHpglStm, kHpglStmSerial, ""); break;
            case 4:
                found = Mivo_OpenPrinterProbe(*this, owner, MIVO_PRINTER_PROBE::USCUTTER) ||
                        OpenSerialById(owner, kHpglFtdi, kHpglFtdiSerial, "") || OpenFtdi(owner, kHpglFtdi, kHpglFtdiSerial, "");
                break;
            case 7:
                found = Mivo_OpenPrinterProbe(*this, owner, MIVO_PRINTER_PROBE::USCUTTER) ||
                        OpenSerialById(owner, kHpglStm, kHpglStmSerial, "");
                break;
            case 9: found = OpenCdc(owner, 0x04D8, 0x000A); break;
            case 14: found = Mivo_OpenPrinterProbe(*this, owner, MIVO_PRINTER_PROBE::USCUTTER); break;
            // An index without a case, such as 8 or 15, is not an error: it gets the tail alone.
            default: break;
            }
        }
        // The tail every model ends with; the adapter search is switched off here.
        found = found || OpenFtdiSerialWays(owner);
        break;
    default: break;
    }
    return found || HpglNotFound(m_pLog);
}

bool CQV_MivoUsb_Asc365::FindAndOpen(CQV_MivoCutter* owner)
{
    bool result = false;
    if (SearchDecided(owner, false, &result))
        return result;
    switch (OwnerKind()) {
    case QV_PORT_LOCALNET: return OpenFirstNetworkCutter();
    case QV_PORT_SERIAL: return OpenSerialById(owner, kHpglFtdi, kHpglFtdiSerial, "");
    case QV_PORT_USB:
        // Printer identities come before the FTDI ones, and the CDC device after both. The closing
        // adapter step is overridden in this class to return false, so it opens nothing.
        return Mivo_OpenPrinterProbe(*this, owner, MIVO_PRINTER_PROBE::ASC365) ||
               OpenSerialById(owner, kHpglFtdi, kHpglFtdiSerial, "") || OpenFtdi(owner, kHpglFtdi, kHpglFtdiSerial, "") ||
               OpenCdc(owner, 0x04D8, 0x000A) || OpenSerialAdapter(owner);
    // Kinds outside the three above, Bluetooth among them, fail without a log line.
    default: return false;
    }
}

bool CQV_MivoUsb_VinylExpress::FindAndOpen(CQV_MivoCutter* owner)
{
    bool result = false;
    if (SearchDecided(owner, true, &result))
        return result;
    // The brand's printer list goes first, then the FTDI chip as a serial line and through its
    // library; HpglNotFound supplies the final false.
    return Mivo_OpenBrandPrinterList(*this, owner, MIVO_PRINTER_LIST::VINYL_EXPRESS) ||
           OpenSerialById(owner, kHpglFtdi, kHpglFtdiSerial, "") || OpenFtdi(owner, kHpglFtdi, kHpglFtdiSerial, "") ||
           HpglNotFound(m_pLog);
}

bool CQV_MivoUsb_Seiki::FindAndOpen(CQV_MivoCutter* owner)
{
    bool result = false;
    if (SearchDecided(owner, true, &result))
        return result;
    // The order matters when several of these devices are attached: two printer ids, then the FTDI
    // serial line, and the 1A86:7523 printer last.
    return OpenPrinter(owner, 0x043D, 0x01A4, "") || OpenPrinter(owner, 0x7447, 0x5419, "") ||
           OpenSerialById(owner, kHpglFtdi, kHpglFtdiSerial, "") || OpenPrinter(owner, 0x1A86, 0x7523, "");
}

bool CQV_MivoUsb_Ramtin::FindAndOpen(CQV_MivoCutter* owner)
{
    bool result = false;
    if (SearchDecided(owner, true, &result))
        return result;
    return OpenSerialById(owner, kHpglFtdi, kHpglFtdiSerial, "");
}

bool CQV_MivoUsb_MasterVinylCutter::FindAndOpen(CQV_MivoCutter* owner)
{
    bool result = false;
    if (SearchDecided(owner, true, &result))
        return result;
    // The cutter's own 1CBE:0002 id is preferred, so an unrelated FTDI device is considered only
    // when that one is absent.
    return OpenSerialById(owner, 0x1CBE, 0x0002, "") || OpenSerialById(owner, kHpglFtdi, kHpglFtdiSerial, "");
}

// No network step: only the FTDI serial line.
bool CQV_MivoUsb_Rheinstern::FindAndOpen(CQV_MivoCutter* owner)
{
    bool result = false;
    if (SearchDecided(owner, false, &result))
        return result;
    return OpenSerialById(owner, kHpglFtdi, kHpglFtdiSerial, "");
}
