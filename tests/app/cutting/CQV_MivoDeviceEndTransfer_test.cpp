// Drivers whose connection is a transport that collects what is written (a local-network
// cut session, a print queue's spool file) and sends it only at the end: a test cut,
// test move or job whose end failed is never reported as done, and leaves the write
// error; one whose end went is done. Each end is handed on once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "BrandJobFixture_p.h"
#include "app/cutting/drivers/CQV_MivoDeviceBlackCatHpgl.h"
#include "app/cutting/drivers/CQV_MivoDeviceFoison.h"
#include "app/cutting/drivers/CQV_MivoDeviceGcc.h"
#include "app/cutting/drivers/CQV_MivoDeviceGccICraft.h"
#include "app/cutting/drivers/CQV_MivoDeviceGraphtec.h"
#include "app/cutting/drivers/CQV_MivoDeviceRoland.h"
#include "app/cutting/drivers/CQV_MivoDeviceSilhouetteCameo.h"
#include "app/cutting/drivers/CQV_MivoDeviceVinylExpress.h"
#include "app/cutting/drivers/CQV_MivoDevice_GenericLocalNetwork.h"
#include "app/cutting/drivers/CQV_MivoDevice_GenericPrinter.h"
#include "app/cutting/models/CQV_MivoCutter_BlackCat.h"
#include "app/cutting/models/CQV_MivoCutter_Foison.h"
#include "app/cutting/models/CQV_MivoCutter_Gcc.h"
#include "app/cutting/models/CQV_MivoCutter_GccICraft.h"
#include "app/cutting/models/CQV_MivoCutter_Graphtec.h"
#include "app/cutting/models/CQV_MivoCutter_Roland.h"
#include "app/cutting/models/CQV_MivoCutter_Silhouette.h"
#include "app/cutting/models/CQV_MivoCutter_VinylExpress.h"
#include "tests/support/TestTempDir.h"

namespace cqv_mivo_device_end_transfer {

// What the end of the transfer answers, and how often it was asked.
struct EndOfTransfer {
    bool answer = true;
    int count = 0;
    std::string written;
};

// A local-network cutter that keeps the job until it is transmitted.
class CollectingNetwork : public CQV_MivoDevice_GenericLocalNetwork {
public:
    CollectingNetwork(CQV_MivoCutter* cutter, EndOfTransfer* end) : CQV_MivoDevice_GenericLocalNetwork(cutter), m_pEnd(end) {}
    bool OpenPort(const QV_SERIAL_SETTINGS*) override { return true; }
    bool Close() override { return true; }
    bool Write(const void* data, size_t length, size_t* written) override
    {
        m_pEnd->written.append(static_cast<const char*>(data), length);
        if (written)
            *written = length;
        return true;
    }
    bool Read(void*, size_t, size_t* read) override
    {
        if (read)
            *read = 0;
        return true;
    }
    bool Transmit() override
    {
        ++m_pEnd->count;
        return m_pEnd->answer;
    }

private:
    EndOfTransfer* m_pEnd;
};

// A print queue: the real spool file, and a print service that answers as told.
class CollectingQueue : public CQV_MivoDevice_GenericPrinterRaw {
public:
    CollectingQueue(CQV_MivoCutter* cutter, EndOfTransfer* end) : CQV_MivoDevice_GenericPrinterRaw(cutter), m_pEnd(end)
    {
        QV_DEVICE_PORT port;
        port.nKind = QV_PORT_PRINTER;
        port.nParam = kQueueParam;
        port.strPath = "Cutter queue";
        SetPort(&port);
    }
    bool Write(const void* data, size_t length, size_t* written) override
    {
        m_pEnd->written.append(static_cast<const char*>(data), length);
        return CQV_MivoDevice_GenericPrinterRaw::Write(data, length, written);
    }
    bool Print() override
    {
        ++m_pEnd->count;
        return m_pEnd->answer;
    }

private:
    EndOfTransfer* m_pEnd;
};

class CollectingBrand : public CQV_MivoUsb_Base {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override
    {
        m_pOwner = owner;
        if (m_bQueue)
            Hold(SLOT_PRINTER_QUEUE, new CollectingQueue(owner, &m_End));
        else
            Hold(SLOT_LOCAL_NETWORK, new CollectingNetwork(owner, &m_End));
        return true;
    }
    bool m_bQueue = false;
    EndOfTransfer m_End;
};

// A shipped driver on the collecting brand.
template <class Driver>
class OnCollecting : public Driver {
public:
    explicit OnCollecting(CQV_MivoCutter* cutter) : Driver(cutter) { this->m_pPort = &m_Brand; }
    ~OnCollecting() override
    {
        this->CloseJob();
        this->m_pPort = nullptr;
    }
    // Opened for the dialogs as a cut window opens it, with the transports kept.
    bool OpenHere()
    {
        if (!this->Open() || !this->OpenConnection())
            return false;
        this->KeepTransferTransports();
        return true;
    }
    CollectingBrand m_Brand;
};

struct Transport {
    const char* name;
    bool queue;
};
const Transport kTransports[] = {{"local network", false}, {"print queue", true}};

// Every transport, answering true and false at the end, for one driver's operation.
template <class Model, class Driver>
void ExpectTheEndIsTold(const std::function<bool(BrandJob<Model>&, OnCollecting<Driver>&)>& operation)
{
    // The print queue's spool file goes in a cache folder of this test's own.
    mivora_test::TempDir cache;
    const char* old = std::getenv("XDG_CACHE_HOME");
    const std::string kept = old ? old : "";
    setenv("XDG_CACHE_HOME", cache.path.c_str(), 1);
    BrandJob<Model> job;
    job.Begin();
    // A 12 by 12 inch mat.
    job.m_Document.m_MatWidth = 12000;
    job.m_Document.m_MatHeight = 12000;
    for (const Transport& t : kTransports)
        for (const bool answer : {true, false}) {
            SCOPED_TRACE(std::string(t.name) + (answer ? ", the end went" : ", the end failed"));
            OnCollecting<Driver> d(&job.m_Model);
            d.m_Brand.m_bQueue = t.queue;
            d.m_Brand.m_End.answer = answer;
            EXPECT_EQ(operation(job, d), answer);
            EXPECT_EQ(d.GetError(), answer ? MIVO_DEVICE_ERR_NONE : MIVO_DEVICE_ERR_WRITE);
            EXPECT_EQ(d.m_Brand.m_End.count, 1);
            EXPECT_FALSE(d.m_Brand.m_End.written.empty());
        }
    job.End();
    if (old)
        setenv("XDG_CACHE_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
}

template <class Driver>
bool TestMoveOf(Driver& d, CQV_MivoData* document)
{
    return d.TestMove(document);
}

TEST(DriverEndOfTransfer, HpglTestCutsAndMovesAreDoneOnlyWhenTheirEndWent)
{
    ExpectTheEndIsTold<CQV_MivoCutter_Gcc, CQV_MivoDeviceGcc>(
        [](auto& job, auto& d) { return d.TestCut(&job.m_Document); });
    ExpectTheEndIsTold<CQV_MivoCutter_Gcc, CQV_MivoDeviceGcc>([](auto& job, auto& d) { return TestMoveOf(d, &job.m_Document); });
    ExpectTheEndIsTold<CQV_MivoCutter_GccICraft, CQV_MivoDeviceGccICraft>(
        [](auto& job, auto& d) { return d.TestCut(&job.m_Document); });
    ExpectTheEndIsTold<CQV_MivoCutter_Roland, CQV_MivoDeviceRoland>(
        [](auto& job, auto& d) { return TestMoveOf(d, &job.m_Document); });
    ExpectTheEndIsTold<CQV_MivoCutter_BlackCat, CQV_MivoDeviceBlackCatHpgl>(
        [](auto& job, auto& d) { return TestMoveOf(d, &job.m_Document); });
    ExpectTheEndIsTold<CQV_MivoCutter_Foison, CQV_MivoDeviceFoison>(
        [](auto& job, auto& d) { return TestMoveOf(d, &job.m_Document); });
    ExpectTheEndIsTold<CQV_MivoCutter_VinylExpress, CQV_MivoDeviceVinylExpress>(
        [](auto& job, auto& d) { return TestMoveOf(d, &job.m_Document); });
}

TEST(DriverEndOfTransfer, HpglJobsAreSentOnlyWhenTheirEndWent)
{
    ExpectTheEndIsTold<CQV_MivoCutter_Gcc, CQV_MivoDeviceGcc>([](auto& job, auto& d) { return job.Cut(d); });
    ExpectTheEndIsTold<CQV_MivoCutter_BlackCat, CQV_MivoDeviceBlackCatHpgl>(
        [](auto& job, auto& d) { return job.Cut(d); });
}

TEST(DriverEndOfTransfer, GpglTestCutsMovesAndJobsAreDoneOnlyWhenTheirEndWent)
{
    ExpectTheEndIsTold<CQV_MivoCutter_SilhouetteCameo, CQV_MivoDeviceSilhouetteCameo>([](auto& job, auto& d) {
        job.Settings();
        return d.OpenHere() && d.SendTestCut();
    });
    ExpectTheEndIsTold<CQV_MivoCutter_SilhouetteCameo, CQV_MivoDeviceSilhouetteCameo>(
        [](auto& job, auto& d) { return TestMoveOf(d, &job.m_Document); });
    ExpectTheEndIsTold<CQV_MivoCutter_SilhouetteCameo, CQV_MivoDeviceSilhouetteCameo>(
        [](auto& job, auto& d) { return job.Cut(d); });
    ExpectTheEndIsTold<CQV_MivoCutter_Graphtec, CQV_MivoDeviceGraphtec>(
        [](auto& job, auto& d) { return TestMoveOf(d, &job.m_Document); });
    ExpectTheEndIsTold<CQV_MivoCutter_Graphtec, CQV_MivoDeviceGraphtec>([](auto& job, auto& d) { return job.Cut(d); });
}

} // namespace cqv_mivo_device_end_transfer
