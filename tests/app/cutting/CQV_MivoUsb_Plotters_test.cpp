// The searches of the Silver Bullet, Gazelle and generic plotter connections, in order,
// on connections whose every search step is recorded and finds nothing.
#include "app/cutting/drivers/CQV_MivoUsb_Plotters.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/models/CQV_MivoCutter_BossKut.h"
#include "app/cutting/models/CQV_MivoCutter_PlotterGeneric.h"
#include "app/cutting/models/CQV_MivoCutter_SilverBullet.h"
#include "toolkit/core/CQV_LogFile.h"

namespace {

// Puts the step's label before the identity, as in "CDC 04D8:000A". The longest label used,
// "printer", gives 17 characters, well within the buffer.
std::string Id(const char* step, int64_t vendor, int64_t product)
{
    char text[48];
    snprintf(text, sizeof text, "%s %04llX:%04llX", step, static_cast<unsigned long long>(vendor),
             static_cast<unsigned long long>(product));
    return text;
}

// Each search step notes itself and finds nothing; the chosen connection is not there.
template <class Connection>
class RecordingSearch : public Connection {
public:
    // Failing here sends the connection on to its own search, which is why each expected list with
    // an owner begins with "chosen".
    bool OpenByConnection(CQV_MivoCutter*) override { return Note("chosen"); }
    bool OpenSerialById(CQV_MivoCutter*, int64_t v, int64_t p, const char*) override { return Note(Id("serial", v, p)); }
    bool OpenFtdi(CQV_MivoCutter*, int64_t v, int64_t p, const char*) override { return Note(Id("FTDI", v, p)); }
    bool OpenPrinter(CQV_MivoCutter*, int64_t v, int64_t p, const char*) override { return Note(Id("printer", v, p)); }
    // A printer-class list shares one transport; each identity is still one step.
    bool OpenPrinterList(CQV_MivoCutter*, const QV_USB_ID* ids, size_t count, bool) override
    {
        // Notes the whole list without stopping early, since no identity is ever found in this
        // class.
        for (size_t i = 0; i < count; ++i)
            Note(Id("printer", ids[i].nVendor, ids[i].nProduct));
        return false;
    }
    bool OpenCdc(CQV_MivoCutter*, int64_t v, int64_t p) override { return Note(Id("CDC", v, p)); }
    bool OpenSerialAdapter(CQV_MivoCutter*) override { return Note("adapter"); }
    bool OpenBluetooth(CQV_MivoCutter*, const char* name) override { return Note(std::string("Bluetooth ") + name); }
    bool OpenFirstNetworkCutter() override { return Note("network"); }
    std::vector<std::string> m_Steps;

private:
    // Returning false for each step makes the brand go on to its last search, so one run shows the
    // full order.
    bool Note(const std::string& step)
    {
        m_Steps.push_back(step);
        return false;
    }
};

using Steps = std::vector<std::string>;

// Uses the real Silver Bullet cutter, so the model index selects among that cutter's own models.
// The kind decides which searches follow the chosen connection, and the model matters within the
// USB rows.
TEST(PlotterConnections, SilverBulletSearchOrderByKindAndModel)
{
    struct Case {
        const char* name;
        int64_t model;
        int32_t kind;
        Steps steps;
    };
    const Steps bridge = {"serial 0403:6001", "FTDI 0403:6001", "adapter"};
    // The two ids of this model come before the three shared steps, six entries in all; the
    // Professional list has four.
    Steps platinum = {"chosen", "printer 0483:5750", "serial 0483:5740"};
    platinum.insert(platinum.end(), bridge.begin(), bridge.end());
    Steps professional = {"chosen"};
    professional.insert(professional.end(), bridge.begin(), bridge.end());
    const Case cases[] = {
        // The Professional never probes the Platinum Pro's own ids.
        {"Professional, USB", 0, QV_PORT_USB, professional},
        {"Platinum Pro, USB", 1, QV_PORT_USB, platinum},
        {"network", 0, QV_PORT_LOCALNET, {"chosen", "network"}},
        {"Bluetooth", 1, QV_PORT_BLUETOOTH, {"chosen", "Bluetooth CUTTER"}},
        {"serial: nothing of its own", 0, QV_PORT_SERIAL, {"chosen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoCutter_SilverBullet bullet;
        bullet.SetModelIndex(c.model);
        bullet.GetSettings()->m_nConnectionKind = c.kind;
        RecordingSearch<CQV_MivoUsb_SilverBullet> search;
        // Never opened in this test; it only gives the connection a log object to work with.
        CQV_LogFile log;
        search.SetLog(&log);
        EXPECT_FALSE(search.FindAndOpen(&bullet));
        EXPECT_EQ(search.m_Steps, c.steps);
        // The log is declared after the connection and so destroyed first; detaching it keeps the
        // connection from holding a dangling pointer while it is destroyed.
        search.SetLog(nullptr);
    }
}

TEST(PlotterConnections, GazelleAndGenericPlotterSearchOrder)
{
    CQV_MivoCutter_BossKut boss;
    // The cutter is shared by both rounds and only its kind changes, while the connection is new
    // each time so that its steps start empty.
    for (int32_t kind : {QV_PORT_USB, QV_PORT_LOCALNET}) {
        SCOPED_TRACE(kind);
        boss.GetSettings()->m_nConnectionKind = kind;
        RecordingSearch<CQV_MivoUsb_Gazelle> gazelle;
        EXPECT_FALSE(gazelle.FindAndOpen(&boss));
        Steps expected = {"chosen"};
        // The network search is an addition and not a replacement: the printer identity is still
        // tried after it fails, giving three steps instead of two.
        if (kind == QV_PORT_LOCALNET)
            expected.push_back("network");
        expected.push_back("printer 4348:5584");
        EXPECT_EQ(gazelle.m_Steps, expected);
    }
    // The generic plotter tries every USB identity first and the network last; its
    // adapter step finds nothing, since it never searches behind a serial adapter.
    CQV_MivoCutter_PlotterGeneric plotter;
    plotter.GetSettings()->m_nConnectionKind = QV_PORT_LOCALNET;
    RecordingSearch<CQV_MivoUsb_PlotterGeneric> generic;
    EXPECT_FALSE(generic.FindAndOpen(&plotter));
    // The chosen kind is the network, yet its search comes last of the ten steps, after each USB
    // identity and the adapter.
    EXPECT_EQ(generic.m_Steps, (Steps{"chosen", "serial 0403:6001", "printer 7447:5419", "printer 0483:5750",
                                      "printer 043D:01A4", "printer 1A86:7523", "CDC 04D8:000A", "FTDI 0403:6001",
                                      "adapter", "network"}));
    // Calls the plain class, because the recording version returns false whatever the brand's own
    // code does.
    EXPECT_FALSE(CQV_MivoUsb_PlotterGeneric().OpenSerialAdapter(&plotter));
    // Without an owner nothing is searched.
    RecordingSearch<CQV_MivoUsb_PlotterGeneric> none;
    // Not even the chosen connection may be tried with a null owner, so the record has to stay
    // completely empty.
    EXPECT_FALSE(none.FindAndOpen(nullptr));
    EXPECT_TRUE(none.m_Steps.empty());
}

}  // namespace
