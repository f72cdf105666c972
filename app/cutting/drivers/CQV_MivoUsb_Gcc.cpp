/*
 * Looks for GCC and Roland cutters by working down fixed lists of USB ids and stopping at the
 * first one that opens. Both searches try OpenChosen before any list and walk their lists with
 * OpenFirstOf; the GCC search puts a list picked by model index before the common pair. The
 * failure message is logged once, after everything has been tried.
 */
#include "app/cutting/drivers/CQV_MivoUsb_Gcc.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "toolkit/core/CQV_LogFile.h"

namespace {

struct UsbId {
    int64_t vendor, product;
};

constexpr int64_t kGcc = 0x0F0B;

// The ids each GCC model index answers with, tried before the common pair.
struct GccModelIds {
    // Room for the longest row; count tells how many entries are real, so the zero-filled rest is
    // not tried as ids.
    UsbId ids[4];
    size_t count;
};
// The row number is the model index, so rows must not be sorted, merged or dropped. Row 23 is
// empty for this reason: it keeps rows 24 and 25 in place, and model 23 goes straight to the
// common pair.
const GccModelIds kGccModelIds[] = {
    {{{kGcc, 0x801A}}, 1},
    {{{kGcc, 0x800A}, {kGcc, 0x0032}}, 2},
    {{{kGcc, 0x8011}, {kGcc, 0x0011}, {kGcc, 0x0031}}, 3},
    {{{kGcc, 0x8013}, {kGcc, 0x0013}}, 2},
    {{{kGcc, 0x8011}, {kGcc, 0x0011}}, 2},
    {{{kGcc, 0x8013}, {kGcc, 0x0013}}, 2},
    {{{kGcc, 0x801B}, {kGcc, 0x001B}}, 2},
    {{{kGcc, 0x801C}, {kGcc, 0x001C}, {kGcc, 0x801E}, {kGcc, 0x001E}}, 4},
    {{{kGcc, 0x801D}, {kGcc, 0x001D}}, 2},
    {{{kGcc, 0x801C}, {kGcc, 0x001C}, {kGcc, 0x801E}, {kGcc, 0x001E}}, 4},
    {{{kGcc, 0x8014}, {kGcc, 0x0014}}, 2},
    {{{kGcc, 0x8002}, {kGcc, 0x0002}}, 2},
    {{{kGcc, 0x8007}, {kGcc, 0x0007}}, 2},
    {{{kGcc, 0x800B}, {kGcc, 0x000B}}, 2},
    {{{kGcc, 0x801F}, {kGcc, 0x000B}}, 2},
    {{{kGcc, 0x8020}, {kGcc, 0x000B}}, 2},
    {{{kGcc, 0x800C}, {kGcc, 0x000C}, {0x04B8, 0x0007}}, 3},
    {{{kGcc, 0x8015}, {kGcc, 0x0015}, {0x04B8, 0x0007}}, 3},
    {{{kGcc, 0x8022}, {kGcc, 0x0022}}, 2},
    {{{kGcc, 0x8021}, {kGcc, 0x0021}}, 2},
    {{{kGcc, 0x800E}, {kGcc, 0x000E}}, 2},
    {{{kGcc, 0x800E}, {kGcc, 0x000E}}, 2},
    {{{kGcc, 0x8009}, {kGcc, 0x0009}}, 2},
    {{}, 0},
    {{{kGcc, 0x8003}, {kGcc, 0x0003}}, 2},
    {{{kGcc, 0x8004}, {kGcc, 0x0004}}, 2},
};
const UsbId kGccCommon[] = {{kGcc, 0x8003}, {kGcc, 0x0003}};

const UsbId kRolandIds[] = {
    {0x0B75, 0x017D}, {0x0B75, 0x015E}, {0x0B75, 0x015F}, {0x0B75, 0x0160}, {0x0B75, 0x0172}, {0x0B75, 0x0173},
    {0x0B75, 0x0174}, {0x0B75, 0x0302}, {0x0B75, 0x0319}, {0x0B75, 0x0405}, {0x1A86, 0x7584}, {0x067B, 0x2305},
};

// The connection chosen in the settings, then the network cutter for the network kind.
bool OpenChosen(CQV_MivoUsb_Base& connection, CQV_MivoCutter* owner)
{
    if (connection.OpenByConnection(owner))
        return true;
    CQV_MivoCutterSettings* s = owner->GetSettings();
    // Missing settings or another connection kind end the step here, and the caller goes on to its
    // USB lists.
    return s && s->m_nConnectionKind == QV_PORT_LOCALNET && connection.OpenFirstNetworkCutter();
}

bool OpenFirstOf(CQV_MivoUsb_Base& connection, CQV_MivoCutter* owner, const UsbId* ids, size_t count)
{
    // Table order is search order: with two listed devices attached, the one listed first is
    // taken. A count of 0 gives false at once.
    for (size_t i = 0; i < count; ++i)
        if (connection.OpenPrinter(owner, ids[i].vendor, ids[i].product, ""))
            return true;
    return false;
}

}  // namespace

bool CQV_MivoUsb_Gcc::FindAndOpen(CQV_MivoCutter* owner)
{
    m_pOwner = owner;
    if (!owner)
        return false;
    if (OpenChosen(*this, owner))
        return true;
    const int64_t model = owner->GetModelIndex();
    // The table has 26 rows, so a negative index or one from 26 up skips it and leaves only the
    // common pair.
    if (model >= 0 && static_cast<size_t>(model) < std::size(kGccModelIds) &&
        OpenFirstOf(*this, owner, kGccModelIds[model].ids, kGccModelIds[model].count))
        return true;
    if (OpenFirstOf(*this, owner, kGccCommon, std::size(kGccCommon)))
        return true;
    if (m_pLog)
        m_pLog->Log("No devices found");
    return false;
}

bool CQV_MivoUsb_Roland::FindAndOpen(CQV_MivoCutter* owner)
{
    m_pOwner = owner;
    if (!owner)
        return false;
    // The id list is reached only when OpenChosen fails, so a connection that is already open is
    // not replaced by a USB one.
    if (OpenChosen(*this, owner) || OpenFirstOf(*this, owner, kRolandIds, std::size(kRolandIds)))
        return true;
    if (m_pLog)
        m_pLog->Log("no printer devices found");
    return false;
}
