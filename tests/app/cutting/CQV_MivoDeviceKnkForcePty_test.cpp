// The KNK Force driver against fakes written in Python from the Force's query forms: a
// cutter on a pseudo-terminal that answers the head, camera and mark queries (each reply
// split in two pieces), and the camera's picture server on loopback, one that serves a
// JPEG made by another program and one that never answers.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "BrandJobFixture_p.h"
#include "app/cutting/models/CQV_MivoCutter_KnkForce.h"
#include "app/cutting/drivers/CQV_MivoDeviceKnkForce.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "tests/support/PythonPtyFake.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_Image.h"

namespace knk_force_pty_test {

class KnkForceLineTest : public BrandJobTest<CQV_MivoCutter_KnkForce> {
public:
    // A driver opened for head control on a fake answering the statuses given.
    CQV_MivoDeviceKnkForce& Opened(const char* statuses)
    {
        m_pFake = std::make_unique<mivora_test::PythonPtyFake>(std::vector<std::string>{
            MivoraTestPath("tests/app/cutting/fake_knkforce.py"), "serve", m_Dir.path + "/received.bin", statuses});
        EXPECT_TRUE(m_pFake->IsReady());
        CQV_MivoCutterSettings& s = Settings();
        s.m_ConnectionMask |= QV_CONN_SERIAL;
        s.m_nConnectionKind = QV_PORT_SERIAL;
        s.GetPortOfKind(QV_PORT_SERIAL)->strPath = m_pFake->Path().c_str();
        s.m_Serial.nFlowControl = 0;
        m_Document.m_MatWidth = m_Document.m_MatHeight = 12000;
        m_pDriver = std::make_unique<CQV_MivoDeviceKnkForce>(&m_Model);
        m_pDriver->m_nReplyWaitMs = 500;
        m_pDriver->m_nSearchMarginMs = 500;
        m_pDriver->m_fSearchUnitsPerSecond = 1e7;
        EXPECT_TRUE(m_pDriver->OpenForControl(&m_Document, &m_Progress));
        m_pDriver->BindJob(&m_Document, nullptr, nullptr);
        return *m_pDriver;
    }
    CQV_MivoRegMarkPositions& CameraMarks()
    {
        Settings().m_nRegMarkType = 11;
        auto* marks = dynamic_cast<CQV_MivoRegMarkPositions*>(Settings().GetRegMarks());
        EXPECT_NE(marks, nullptr);
        marks->SetReadPosition3(600, 700);
        return *marks;
    }

    mivora_test::TempDir m_Dir;
    std::unique_ptr<mivora_test::PythonPtyFake> m_pFake;
    std::unique_ptr<CQV_MivoDeviceKnkForce> m_pDriver;
};

double KnkSecondsOf(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(KnkForceLineTest, HeadAndCameraQueries)
{
    CQV_MivoDeviceKnkForce& d = Opened("4");
    EXPECT_EQ(d.GetCameraProgress(), 100);
    ASSERT_TRUE(d.BeginJob());
    EXPECT_TRUE(d.EndJob(0x201));
    EXPECT_EQ(d.m_nHeadPosX, 1200);
    EXPECT_EQ(d.m_nHeadPosY, 800);
}

TEST_F(KnkForceLineTest, MarkDetectionByStatus)
{
    struct Case {
        const char* name;
        const char* statuses;
        bool found;
        unsigned mask;  // the read positions left; the correction uses them up
    };
    const Case cases[] = {
        {"three marks found", "4", true, 0},
        {"a 2 asks again", "2,4", true, 0},
        {"the second mark not found", "4,5", false, 0x4},
        {"the first not found", "5", false, 0x4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoDeviceKnkForce& d = Opened(c.statuses);
        CQV_MivoRegMarkPositions& marks = CameraMarks();
        marks.m_ReadMask = 0x4;
        marks.m_fReadX[0] = marks.m_fReadX[1] = 0;
        EXPECT_EQ(d.StartRegMarkScan(Settings().GetRegMarks()), c.found);
        EXPECT_EQ(marks.m_ReadMask & 0xF, c.mask);
        if (!c.found && std::string(c.statuses) == "4,5") {
            // The first mark's place: the mat's far corner less the camera's reading.
            EXPECT_DOUBLE_EQ(marks.m_fReadX[2], 12192 - 1000);
            EXPECT_DOUBLE_EQ(marks.m_fReadY[2], 12192 - 2000);
            EXPECT_DOUBLE_EQ(marks.m_fReadX[1], 0);
        }
        m_pDriver.reset();
        m_pFake.reset();
    }
}

TEST_F(KnkForceLineTest, SilentCutterEndsTheSearchWithinItsBound)
{
    CQV_MivoDeviceKnkForce& d = Opened("silent");
    CameraMarks();
    bool found = true;
    EXPECT_LT(KnkSecondsOf([&] { found = d.StartRegMarkScan(Settings().GetRegMarks()); }), 3.0);
    EXPECT_FALSE(found);
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_NO_REPLY);
}

// Marks the camera did not find once left the cut to go on; it now ends with error 28.
TEST_F(KnkForceLineTest, CutWithMarksTheCameraDoesNotFindFails)
{
    CQV_MivoDeviceKnkForce& d = Opened("5");
    CameraMarks();
    d.CloseJob();
    d.SetPrintAndCut(true);
    EXPECT_FALSE(Cut(d));
    EXPECT_EQ(d.GetError(), kMivoKnkForceErrMarks);
}

class KnkForceCameraTest : public BrandJobTest<CQV_MivoCutter_KnkForce> {
public:
    CQV_Image* Picture(const char* serverArgument, const char* address, CQV_MivoDeviceKnkForce& d)
    {
        mivora_test::PythonPtyFake server(
            {MivoraTestPath("tests/app/cutting/fake_knkforce.py"), "http", serverArgument});
        EXPECT_TRUE(server.IsReady());
        Settings().GetPortOfKind(QV_PORT_TCP)->strPath = address;
        d.m_nCameraPort = std::stoi(server.Path());
        d.m_nCameraTimeoutSeconds = 1;
        return d.GetCameraImage();
    }
};

TEST_F(KnkForceCameraTest, PictureIsFetchedAndDecoded)
{
    CQV_MivoDeviceKnkForce d(&m_Model);
    // A 32 x 24 JPEG written by ImageMagick.
    std::unique_ptr<CQV_Image> picture(
        Picture(MivoraTestPath("tests/toolkit/graphics/data/pictures/dpcm.jpg"), "127.0.0.1", d));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), 32u);
    EXPECT_EQ(picture->GetHeight(), 24u);
    EXPECT_EQ(d.GetCameraErrorTextId(), 0u);
}

TEST_F(KnkForceCameraTest, NoPictureFromASilentServerOrWithoutAnAddress)
{
    CQV_MivoDeviceKnkForce d(&m_Model);
    CQV_Image* picture = nullptr;
    // The request's one-second time-out ends the wait.
    EXPECT_LT(KnkSecondsOf([&] { picture = Picture("--silent", "127.0.0.1", d); }), 3.0);
    EXPECT_EQ(picture, nullptr);
    EXPECT_EQ(d.GetCameraErrorTextId(), 3472u);
    // Not a picture: the server's reply is no JPEG.
    EXPECT_EQ(Picture(MivoraTestPath("tests/app/cutting/fake_knkforce.py"), "127.0.0.1", d), nullptr);
    EXPECT_EQ(d.GetCameraErrorTextId(), 3472u);
    EXPECT_EQ(Picture("--silent", "", d), nullptr);
    EXPECT_EQ(d.GetCameraErrorTextId(), 3471u);
}

}  // namespace knk_force_pty_test
