// The Karto 2 ZG driver on a recording transport: the mat load and unload texts, the
// mat origin its pen moves subtract, its jogs and its park (its square without a mat is in
// the brands' table).
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto2Zagg.h"

#include <gtest/gtest.h>

#include <string>

#include "BrandJobFixture_p.h"
#include "app/cutting/models/CQV_MivoCutter_FoisonKoala.h"

namespace karto2zg_driver_test {

// Puts the driver on the recording transport and opens it by hand, so that a test can call a
// single mat, pen or jog method and compare the exact text sent.
class ZaggOnMemory : public OnMemory<CQV_MivoDeviceDovrelKarto2Zagg> {
public:
    using OnMemory<CQV_MivoDeviceDovrelKarto2Zagg>::OnMemory;
    // The document is bound first because the mat moves depend on its mat size. m_bOpened is set
    // by hand since no cut runs here to open the job. A failed ASSERT leaves only this helper, not
    // the calling test.
    void OpenHere(CQV_MivoCutterSettings& s, CQV_MivoData* document)
    {
        BindJob(document, nullptr, nullptr);
        ASSERT_TRUE(Open());
        ASSERT_TRUE(GetPort()->OpenPort(&s.m_Serial));
        m_bOpened = true;
    }
    // Reads the live transport, so it works only while the connection is open. Once a mat move has
    // closed it, the tests read m_LastSent instead.
    std::string& Sent() { return m_Memory.m_pTransport->m_Sent; }
};

class ZaggDriverTest : public BrandJobTest<CQV_MivoCutter_DovrelKarto2Zagg> {
public:
    // The mat state is shared by all driver objects and outlives them, so it is reset before and
    // after each test. Zero overcut and blade offset keep blade compensation out of the cut.
    void SetUp() override
    {
        BrandJobTest<CQV_MivoCutter_DovrelKarto2Zagg>::SetUp();
        CQV_MivoDeviceDovrelKarto2Zagg::ResetShared();
        m_Document.SetMatSize(12.0, 12.0);
        CQV_MivoCutterSettings& s = Settings();
        s.m_bUseSoftwareSpeedForce = false;
        s.m_nAfterCut = 0;
        s.m_Tool0.m_dOvercut = 0.0;
        s.m_Tool0.m_dBladeOffset = 0.0;
    }
    void TearDown() override
    {
        CQV_MivoDeviceDovrelKarto2Zagg::ResetShared();
        BrandJobTest<CQV_MivoCutter_DovrelKarto2Zagg>::TearDown();
    }
};

TEST_F(ZaggDriverTest, LoadMatOnATwelveInchMatFixesTheMatOrigin)
{
    ZaggOnMemory d(&m_Model);
    d.OpenHere(Settings(), &m_Document);
    EXPECT_TRUE(d.LoadMat());
    EXPECT_EQ(d.m_Memory.m_LastSent, ";:H A L0 ECN U PU-320,13312; !PG;");
    // 12288 is 12 * 1024, and the load point 13312 lies another 1024 beyond it.
    EXPECT_EQ(d.m_nMatOriginX, 12103);
    EXPECT_EQ(d.m_nMatOriginY, 12288);
    const QV_KARTO2ZG_SHARED v = CQV_MivoDeviceDovrelKarto2Zagg::GetShared();
    EXPECT_TRUE(v.matLoaded);
    EXPECT_EQ(v.loadY, 13312);
    EXPECT_EQ(v.matOriginX, 12103);
    EXPECT_EQ(v.matOriginY, 12288);
    // It closed the connection: a second load needs a new opening.
    EXPECT_FALSE(d.LoadMat());

    // A later driver's cut takes the mat origin; its pen moves subtract it.
    ZaggOnMemory e(&m_Model);
    EXPECT_TRUE(Cut(e));
    EXPECT_EQ(e.m_nMatOriginX, 12103);
    ZaggOnMemory f(&m_Model);
    f.OpenHere(Settings(), &m_Document);
    // f is opened but runs no cut, so it gets the origin by hand. A move to that very point must
    // come out as 0,0.
    f.m_nMatOriginX = 12103;
    f.m_nMatOriginY = 12288;
    f.MoveTo(12103, 12288);
    EXPECT_EQ(f.Sent(), "U0,0 ");
}

TEST_F(ZaggDriverTest, UnloadMatGoesBackByTheLoadPoint)
{
    ZaggOnMemory d(&m_Model);
    d.OpenHere(Settings(), &m_Document);
    ASSERT_TRUE(d.LoadMat());
    ZaggOnMemory e(&m_Model);
    e.OpenHere(Settings(), &m_Document);
    // e has loaded nothing itself: it knows of the mat from the state d left behind, and so the
    // toggle unloads.
    EXPECT_TRUE(e.IsMatLoaded());
    EXPECT_TRUE(e.ToggleMat());
    EXPECT_EQ(e.m_Memory.m_LastSent, ";:H A L0 ECN U PU13312,-13312; !PG;");
    const QV_KARTO2ZG_SHARED v = CQV_MivoDeviceDovrelKarto2Zagg::GetShared();
    EXPECT_FALSE(v.matLoaded);
    EXPECT_EQ(v.loadY, 0);
    EXPECT_EQ(v.matOriginX, 0);
    EXPECT_FALSE(e.m_bMatLoaded);
}

TEST_F(ZaggDriverTest, MatMovesNeedAnOpenedConnection)
{
    ZaggOnMemory d(&m_Model);
    EXPECT_FALSE(d.LoadMat());
    EXPECT_FALSE(d.UnloadMat());
    EXPECT_EQ(d.m_Memory.m_LastSent, "");
}

// (900, 1800) less the origin (1000, 2000) gives -100,-200; laser mode adds (300, -200) and gives
// 200,-400. The pointer offset is set in both rows, so the blade row also shows that it is ignored
// there.
TEST_F(ZaggDriverTest, PenMovesSubtractTheMatOriginAndSkipWithinTwoUnits)
{
    struct Case {
        const char* name;
        bool laser;
        const char* text;
    };
    const Case cases[] = {
        {"blade", false, "U-100,-200 D0,-200 ,0,0 "},
        {"laser: the pointer's offset added", true, "U200,-400 D300,-400 ,300,-200 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZaggOnMemory d(&m_Model);
        Settings().m_nLaserOffsetX = 300;
        Settings().m_nLaserOffsetY = -200;
        d.OpenHere(Settings(), &m_Document);
        d.SetLaserMode(c.laser);
        d.m_nMatOriginX = 1000;
        d.m_nMatOriginY = 2000;
        d.MoveTo(900, 1800);
        d.LineTo(1000, 1800);
        d.LineTo(1002, 1802);  // within 2 units on both axes
        d.LineTo(1000, 2000);
        EXPECT_EQ(d.Sent(), c.text);
    }
}

// Up adds the step to y and right adds it to x, so the four jogs of 254 trace a square back to
// 0,0. The opening text goes out with the first jog only.
TEST_F(ZaggDriverTest, JogsAndParkUseTheirOwnTexts)
{
    ZaggOnMemory d(&m_Model);
    d.OpenHere(Settings(), &m_Document);
    Settings().m_nJogSteps[1] = 254;
    d.JogUp(1);
    const std::string opening = d.Sent();
    EXPECT_EQ(opening.substr(0, 18), ";:H A L0 ECN U P1;");
    EXPECT_EQ(opening.substr(opening.size() - 8), "PU0,254;");
    d.Sent().clear();
    d.JogRight(1);
    d.JogDown(1);
    d.JogLeft(1);
    EXPECT_EQ(d.Sent(), "PU254,254;PU254,0;PU0,0;");
    d.Sent().clear();
    d.GoHome();
    EXPECT_EQ(d.Sent(), "PU0,0; !PG;");
}

}  // namespace karto2zg_driver_test
