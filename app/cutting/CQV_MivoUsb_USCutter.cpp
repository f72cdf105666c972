/*
 * Holds the connection searches of several cutter brands, built from shared helpers that each try
 * one kind of device and report success as a bool. Every FindAndOpen goes through BrandSearch,
 * which stores the owner, rejects null and tries OpenByConnection before it runs the brand's own
 * steps, passed as a lambda. Those steps choose by connection kind, and in two brands also by
 * model index. Chains of || end at the first device that opens, so reordering them changes which
 * device is preferred.
 */
#include "app/cutting/CQV_MivoUsb_USCutter.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "app/cutting/CQV_MivoCutter.h"
#include "app/cutting/CQV_MivoCutterSettings.h"
#include "toolkit/core/CQV_LogFile.h"

namespace {

struct BrandUsbId {
    int64_t vendor, product;
};

constexpr BrandUsbId kBrandFtdi{0x0403, 0x6001};
constexpr BrandUsbId kBrandStmPrinter{0x0483, 0x5750}, kBrandStmSerial{0x0483, 0x5740};

int32_t BrandConnectionKind(CQV_MivoCutter* owner)
{
    CQV_MivoCutterSettings* s = owner->GetSettings();
    return s ? s->m_nConnectionKind : QV_PORT_USB;
}

bool BrandSerial(CQV_MivoUsb_Base& c, CQV_MivoCutter* owner, BrandUsbId id)
{
    return c.OpenSerialById(owner, id.vendor, id.product, "");
}

bool BrandFtdi(CQV_MivoUsb_Base& c, CQV_MivoCutter* owner, BrandUsbId id)
{
    return c.OpenFtdi(owner, id.vendor, id.product, "");
}

// Tries the ids in list order and stops at the first that opens, so the likelier or more specific
// identity belongs in front.
bool BrandPrinters(CQV_MivoUsb_Base& c, CQV_MivoCutter* owner, std::initializer_list<BrandUsbId> ids)
{
    for (const BrandUsbId& id : ids)
        if (c.OpenPrinter(owner, id.vendor, id.product, ""))
            return true;
    return false;
}

// The printer-class identities the USCutter and ASC365 searches try by model.
bool ModelPrinters(CQV_MivoUsb_Base& c, CQV_MivoCutter* owner, bool asc365)
{
    const int64_t model = owner->GetModelIndex();
    if (asc365 && BrandPrinters(c, owner, {{0x1A86, 0x7523}}))
        return true;
    // The model range depends on the brand: model 12 tries this pair when asc365 is false, but
    // with asc365 true it skips to the two common identities at the end.
    const bool stm = asc365 ? (model == 10 || model == 11) : (model >= 10 && model <= 13);
    if (stm && BrandPrinters(c, owner, {kBrandStmPrinter}))
        return true;
    // Model 7 tries this pair as a printer here; UsCutterUsb tries the same pair as a serial line
    // once ModelPrinters has failed.
    if (!asc365 && model == 7 && BrandPrinters(c, owner, {kBrandStmSerial}))
        return true;
    if (model == 14 && BrandPrinters(c, owner, {{0x0F0B, 0x002F}, {0x0F0B, 0x0030}}))
        return true;
    // Reached by every model whose own identities did not open, including models with none.
    return BrandPrinters(c, owner, {{0x7447, 0x5419}, {0x043D, 0x01A4}});
}

bool FtdiTail(CQV_MivoUsb_Base& c, CQV_MivoCutter* owner)
{
    return BrandSerial(c, owner, kBrandFtdi) || BrandFtdi(c, owner, kBrandFtdi) || c.OpenSerialAdapter(owner);
}

bool UsCutterUsb(CQV_MivoUsb_Base& c, CQV_MivoCutter* owner)
{
    const int64_t model = owner->GetModelIndex();
    // These four models try IOKit before the printer class and return from this block, so they
    // never reach the switch below.
    if (model >= 10 && model <= 13) {
        if (c.OpenIoKit(owner, kBrandStmPrinter.vendor, kBrandStmPrinter.product, "") || ModelPrinters(c, owner, false))
            return true;
        return FtdiTail(c, owner);
    }
    bool found = false;
    switch (model) {
    case 0: case 1: case 2: case 5: case 6: found = BrandSerial(c, owner, kBrandFtdi); break;
    case 3: found = BrandSerial(c, owner, kBrandStmSerial); break;
    case 4:
        found = ModelPrinters(c, owner, false) || BrandSerial(c, owner, kBrandFtdi) || BrandFtdi(c, owner, kBrandFtdi);
        break;
    case 7: found = ModelPrinters(c, owner, false) || BrandSerial(c, owner, kBrandStmSerial); break;
    case 9: found = c.OpenCdc(owner, 0x04D8, 0x000A); break;
    case 14: found = ModelPrinters(c, owner, false); break;
    default: break;
    }
    // The fallback for every model outside 10 to 13. Model 8 has no case, so found stays false and
    // the search starts here; model 9 comes here only after its CDC open fails.
    return found || FtdiTail(c, owner);
}

// The connection chosen in the settings, then the brand's own steps.
template <class Steps>
bool BrandSearch(CQV_MivoUsb_Base& c, CQV_MivoCutter*& stored, CQV_MivoCutter* owner, Steps steps)
{
    // This is the caller's m_pOwner by reference. It is set before the null test, so a null owner
    // also replaces the previous one, and before OpenByConnection and the steps run. The steps may
    // use the owner unchecked because they are called only after that test.
    stored = owner;
    if (!owner)
        return false;
    return c.OpenByConnection(owner) || steps();
}

// Always answers false, so it can close a || chain as its last term and log only when everything
// before it failed.
bool BrandNotFound(CQV_LogFile* log)
{
    if (log)
        log->Log("No devices found");
    return false;
}

}  // namespace

bool CQV_MivoUsb_USCutter::FindAndOpen(CQV_MivoCutter* owner)
{
    return BrandSearch(*this, m_pOwner, owner, [&] {
        bool found = false;
        switch (BrandConnectionKind(owner)) {
        case QV_PORT_LOCALNET: found = OpenFirstNetworkCutter(); break;
        case QV_PORT_SERIAL:
            // Only model 7 tries the first pair; if that fails it goes on to the serial ids used
            // for all the other models.
            found = (owner->GetModelIndex() == 7 && BrandSerial(*this, owner, kBrandStmSerial)) ||
                    BrandSerial(*this, owner, kBrandFtdi);
            break;
        case QV_PORT_USB: found = UsCutterUsb(*this, owner); break;
        default: break;
        }
        return found || BrandNotFound(m_pLog);
    });
}

bool CQV_MivoUsb_Asc365::FindAndOpen(CQV_MivoCutter* owner)
{
    return BrandSearch(*this, m_pOwner, owner, [&] {
        // Each kind returns its own result directly: a failed network search does not go on to
        // USB, and no failure is logged here.
        switch (BrandConnectionKind(owner)) {
        case QV_PORT_LOCALNET: return OpenFirstNetworkCutter();
        case QV_PORT_SERIAL: return BrandSerial(*this, owner, kBrandFtdi);
        case QV_PORT_USB:
            return ModelPrinters(*this, owner, true) || BrandSerial(*this, owner, kBrandFtdi) ||
                   BrandFtdi(*this, owner, kBrandFtdi) || OpenCdc(owner, 0x04D8, 0x000A) || OpenSerialAdapter(owner);
        default: return false;
        }
    });
}

bool CQV_MivoUsb_VinylExpress::FindAndOpen(CQV_MivoCutter* owner)
{
    return BrandSearch(*this, m_pOwner, owner, [&] {
        if (BrandConnectionKind(owner) == QV_PORT_LOCALNET && OpenFirstNetworkCutter())
            return true;
        // Runs for every connection kind, also after a network search that found nothing.
        if (BrandPrinters(*this, owner,
                          {{0x0B4D, 0x1112}, {0x0B4D, 0x1111}, {0x0B4D, 0x1113}, {0x0B4D, 0x111E}, {0x0B4D, 0x1128},
                           {0x067B, 0x2305}, {0x03F0, 0x3817}}) ||
            BrandSerial(*this, owner, kBrandFtdi) || BrandFtdi(*this, owner, kBrandFtdi))
            return true;
        return BrandNotFound(m_pLog);
    });
}

bool CQV_MivoUsb_Seiki::FindAndOpen(CQV_MivoCutter* owner)
{
    return BrandSearch(*this, m_pOwner, owner, [&] {
        if (BrandConnectionKind(owner) == QV_PORT_LOCALNET && OpenFirstNetworkCutter())
            return true;
        // The last printer identity is held back until the serial line has failed, so a serial
        // cutter is preferred to it.
        return BrandPrinters(*this, owner, {{0x043D, 0x01A4}, {0x7447, 0x5419}}) ||
               BrandSerial(*this, owner, kBrandFtdi) || BrandPrinters(*this, owner, {{0x1A86, 0x7523}});
    });
}

bool CQV_MivoUsb_Ramtin::FindAndOpen(CQV_MivoCutter* owner)
{
    return BrandSearch(*this, m_pOwner, owner, [&] {
        if (BrandConnectionKind(owner) == QV_PORT_LOCALNET && OpenFirstNetworkCutter())
            return true;
        return BrandSerial(*this, owner, kBrandFtdi);
    });
}

bool CQV_MivoUsb_MasterVinylCutter::FindAndOpen(CQV_MivoCutter* owner)
{
    return BrandSearch(*this, m_pOwner, owner, [&] {
        if (BrandConnectionKind(owner) == QV_PORT_LOCALNET && OpenFirstNetworkCutter())
            return true;
        return BrandSerial(*this, owner, {0x1CBE, 0x0002}) || BrandSerial(*this, owner, kBrandFtdi);
    });
}

bool CQV_MivoUsb_Rheinstern::FindAndOpen(CQV_MivoCutter* owner)
{
    // The connection kind is not consulted here: once OpenByConnection fails, the serial line is
    // the only thing tried.
    return BrandSearch(*this, m_pOwner, owner, [&] { return BrandSerial(*this, owner, kBrandFtdi); });
}
