/*
 * Searches for a plotter and stops at the first connection that opens, with a separate search
 * order for each brand class. Every FindAndOpen stores the owner, lets OpenByConnection try first,
 * and only then works through its own USB ids, serial lines and network search. The open calls are
 * chained with short-circuit tests, so the order they are written in is the order of preference.
 */
#include "app/cutting/CQV_MivoUsb_Plotters.h"

#include <iterator>

#include "app/cutting/CQV_MivoCutter.h"
#include "app/cutting/CQV_MivoCutterSettings.h"
#include "toolkit/core/CQV_LogFile.h"

namespace {

struct PlotterUsbId {
    int64_t vendor, product;
};

constexpr int64_t kPlotterFtdiVendor = 0x0403, kPlotterFtdiSerial = 0x6001;
constexpr PlotterUsbId kPlatinumProPrinter = {0x0483, 0x5750}, kPlatinumProSerial = {0x0483, 0x5740};
constexpr PlotterUsbId kGazellePrinter = {0x4348, 0x5584};
constexpr PlotterUsbId kPlotterPrinters[] = {{0x7447, 0x5419}, {0x0483, 0x5750}, {0x043D, 0x01A4}, {0x1A86, 0x7523}};
constexpr PlotterUsbId kPlotterCdc = {0x04D8, 0x000A};
constexpr int64_t kPlatinumProIndex = 1;

// Reads the owner without a null check, so callers must test it first; an owner without settings
// counts as USB.
int32_t PlotterConnectionKind(CQV_MivoCutter* owner)
{
    CQV_MivoCutterSettings* s = owner->GetSettings();
    return s ? s->m_nConnectionKind : QV_PORT_USB;
}

}  // namespace

bool CQV_MivoUsb_SilverBullet::FindAndOpen(CQV_MivoCutter* owner)
{
    m_pOwner = owner;
    if (!owner)
        return false;
    if (OpenByConnection(owner))
        return true;
    bool found = false;
    switch (PlotterConnectionKind(owner)) {
    case QV_PORT_LOCALNET: found = OpenFirstNetworkCutter(); break;
    case QV_PORT_BLUETOOTH: found = OpenBluetooth(owner, "CUTTER"); break;
    case QV_PORT_USB:
        if (owner->GetModelIndex() == kPlatinumProIndex)
            found = OpenPrinter(owner, kPlatinumProPrinter.vendor, kPlatinumProPrinter.product, "") ||
                    OpenSerialById(owner, kPlatinumProSerial.vendor, kPlatinumProSerial.product, "");
        // A success already held in found skips this whole chain, so a connection just opened
        // above is not followed by a second open.
        found = found || OpenSerialById(owner, kPlotterFtdiVendor, kPlotterFtdiSerial, "") ||
                OpenFtdi(owner, kPlotterFtdiVendor, kPlotterFtdiSerial, "") || OpenSerialAdapter(owner);
        break;
    default: break;
    }
    if (!found && m_pLog)
        m_pLog->Log("No devices found");
    return found;
}

bool CQV_MivoUsb_Gazelle::FindAndOpen(CQV_MivoCutter* owner)
{
    m_pOwner = owner;
    if (!owner)
        return false;
    if (OpenByConnection(owner))
        return true;
    // A network search that finds nothing falls through to the USB printer ids.
    if (PlotterConnectionKind(owner) == QV_PORT_LOCALNET && OpenFirstNetworkCutter())
        return true;
    return OpenPrinter(owner, kGazellePrinter.vendor, kGazellePrinter.product, "");
}

bool CQV_MivoUsb_PlotterGeneric::FindAndOpen(CQV_MivoCutter* owner)
{
    m_pOwner = owner;
    if (!owner)
        return false;
    if (OpenByConnection(owner) || OpenSerialById(owner, kPlotterFtdiVendor, kPlotterFtdiSerial, ""))
        return true;
    for (const PlotterUsbId& id : kPlotterPrinters)
        if (OpenPrinter(owner, id.vendor, id.product, ""))
            return true;
    if (OpenCdc(owner, kPlotterCdc.vendor, kPlotterCdc.product) || OpenFtdi(owner, kPlotterFtdiVendor, kPlotterFtdiSerial, "") ||
        OpenSerialAdapter(owner))
        return true;
    // The network comes last here: a USB device opened above wins even when the settings ask for
    // the local network.
    return PlotterConnectionKind(owner) == QV_PORT_LOCALNET && OpenFirstNetworkCutter();
}
