// The search orders of the HPGL brands' connections: every identity each brand tries, in
// order, when no cutter answers, per connection kind and model.
#include "app/cutting/drivers/CQV_MivoUsb_USCutter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/cutting/models/CQV_MivoCutter_Asc365.h"
#include "app/cutting/models/CQV_MivoCutter_GerCutter.h"
#include "app/cutting/models/CQV_MivoCutter_MasterVinylCutter.h"
#include "app/cutting/models/CQV_MivoCutter_Rabbit.h"
#include "app/cutting/models/CQV_MivoCutter_Ramtin.h"
#include "app/cutting/models/CQV_MivoCutter_Rheinstern.h"
#include "app/cutting/models/CQV_MivoCutter_Seiki.h"
#include "app/cutting/models/CQV_MivoCutter_VinylExpress.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"

namespace brand_search_test {

// A brand's search with every transport absent: each attempt is written down.
template <class Connection>
class Recorded : public Connection {
public:
    // Attempts stay in call order and repeats are kept, so a search that tries one identity twice
    // has two equal entries.
    std::vector<std::string> tried;
    // Returning false is what makes the search go on to its next step, so one run writes down the
    // whole order. For example, kind "FTDI" with 0x0403 and 0x6001 becomes "FTDI 0403:6001".
    bool Absent(const char* kind, int64_t v, int64_t p)
    {
        // The longest kind used here is "printer". With two numbers cut to 32 bits, at most eight
        // hex digits each, the text needs 26 bytes with its terminator.
        char text[48];
        snprintf(text, sizeof text, "%s %04X:%04X", kind, static_cast<unsigned>(v), static_cast<unsigned>(p));
        tried.emplace_back(text);
        return false;
    }
    // Fails without writing anything down, so a call to this step never shows in an expected list.
    bool OpenByConnection(CQV_MivoCutter*) override { return false; }
    bool OpenSerialById(CQV_MivoCutter*, int64_t v, int64_t p, const char*) override { return Absent("serial", v, p); }
    bool OpenFtdi(CQV_MivoCutter*, int64_t v, int64_t p, const char*) override { return Absent("FTDI", v, p); }
    bool OpenPrinter(CQV_MivoCutter*, int64_t v, int64_t p, const char*) override { return Absent("printer", v, p); }
    // A printer-class list shares one transport; each identity is still one attempt.
    bool OpenPrinterList(CQV_MivoCutter*, const QV_USB_ID* ids, size_t count, bool) override
    {
        // The list is unrolled in its own order, so the expected lists don't depend on which
        // identities a brand groups into one call.
        for (size_t i = 0; i < count; ++i)
            Absent("printer", ids[i].nVendor, ids[i].nProduct);
        return false;
    }
    bool OpenIoKit(CQV_MivoCutter*, int64_t v, int64_t p, const char*) override { return Absent("IOKit", v, p); }
    bool OpenCdc(CQV_MivoCutter*, int64_t v, int64_t p) override { return Absent("CDC", v, p); }
    bool OpenFirstNetworkCutter() override
    {
        tried.emplace_back("network");
        return false;
    }
};

// Runs one search and returns its attempts. Model and connection kind are written to the owner
// first, because the search is given nothing else. They stay set on the owner afterwards, so each
// call passes both again. The connection is new each time and starts with an empty list.
template <class Connection>
std::vector<std::string> Tries(CQV_MivoCutter& owner, int32_t kind, int64_t model)
{
    owner.SetModelIndex(model);
    owner.GetSettings()->m_nConnectionKind = kind;
    Recorded<Connection> c;
    EXPECT_FALSE(c.FindAndOpen(&owner));
    return c.tried;
}

using Tried = std::vector<std::string>;

TEST(BrandSearch, UsCutterFollowsTheModel)
{
    CQV_MivoCutter_Rabbit rabbit;
    // The HX-N tries the FTDI serial line twice, its model's step and the tail, before
    // the FTDI library; the adapter search is switched off.
    EXPECT_EQ(Tries<CQV_MivoUsb_USCutter>(rabbit, QV_PORT_USB, 1),
              (Tried{"serial 0403:6001", "serial 0403:6001", "FTDI 0403:6001"}));
    // A failed network attempt ends the search for this model; no USB identity follows.
    EXPECT_EQ(Tries<CQV_MivoUsb_USCutter>(rabbit, QV_PORT_LOCALNET, 0), (Tried{"network"}));
    EXPECT_EQ(Tries<CQV_MivoUsb_USCutter>(rabbit, QV_PORT_SERIAL, 7), (Tried{"serial 0483:5740", "serial 0403:6001"}));
    // The same identity, 0483:5750, is tried through IOKit and then as a printer, so the transport
    // is part of what is compared.
    EXPECT_EQ(Tries<CQV_MivoUsb_USCutter>(rabbit, QV_PORT_USB, 11),
              (Tried{"IOKit 0483:5750", "printer 0483:5750", "printer 7447:5419", "printer 043D:01A4",
                     "serial 0403:6001", "FTDI 0403:6001"}));
    // This kind leaves no recorded attempt, and the search still has to report failure.
    EXPECT_EQ(Tries<CQV_MivoUsb_USCutter>(rabbit, QV_PORT_BLUETOOTH, 0), Tried{});
}

TEST(BrandSearch, EachBrandsOrder)
{
    CQV_MivoCutter_Asc365 asc;
    CQV_MivoCutter_VinylExpress ve;
    CQV_MivoCutter_Seiki seiki;
    CQV_MivoCutter_Ramtin ramtin;
    CQV_MivoCutter_MasterVinylCutter mvc;
    CQV_MivoCutter_Rheinstern rhein;
    EXPECT_EQ(Tries<CQV_MivoUsb_Asc365>(asc, QV_PORT_USB, 0),
              (Tried{"printer 1A86:7523", "printer 7447:5419", "printer 043D:01A4", "serial 0403:6001",
                     "FTDI 0403:6001", "CDC 04D8:000A"}));
    // Unlike the US Cutter's model 0, a failed network attempt here goes on through the printer,
    // serial and FTDI identities.
    EXPECT_EQ(Tries<CQV_MivoUsb_VinylExpress>(ve, QV_PORT_LOCALNET, 1),
              (Tried{"network", "printer 0B4D:1112", "printer 0B4D:1111", "printer 0B4D:1113", "printer 0B4D:111E",
                     "printer 0B4D:1128", "printer 067B:2305", "printer 03F0:3817", "serial 0403:6001",
                     "FTDI 0403:6001"}));
    EXPECT_EQ(Tries<CQV_MivoUsb_Seiki>(seiki, QV_PORT_USB, 0),
              (Tried{"printer 043D:01A4", "printer 7447:5419", "serial 0403:6001", "printer 1A86:7523"}));
    EXPECT_EQ(Tries<CQV_MivoUsb_Ramtin>(ramtin, QV_PORT_LOCALNET, 0), (Tried{"network", "serial 0403:6001"}));
    EXPECT_EQ(Tries<CQV_MivoUsb_MasterVinylCutter>(mvc, QV_PORT_USB, 0),
              (Tried{"serial 1CBE:0002", "serial 0403:6001"}));
    // Asked for the network, this brand goes to the serial line and records no network attempt.
    EXPECT_EQ(Tries<CQV_MivoUsb_Rheinstern>(rhein, QV_PORT_LOCALNET, 0), (Tried{"serial 0403:6001"}));
    // Called directly because Tries dereferences its owner. Without a cutter the search must fail
    // before its first attempt.
    Recorded<CQV_MivoUsb_Seiki> none;
    EXPECT_FALSE(none.FindAndOpen(nullptr));
    EXPECT_TRUE(none.tried.empty());
}

}  // namespace brand_search_test
