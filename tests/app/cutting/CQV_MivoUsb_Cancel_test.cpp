// The job's cancel flag reaches the transport through the brand connection.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <vector>

#include "app/cutting/drivers/CQV_MivoUsb_Base.h"
#include "tests/toolkit/devices/CancelledWrite_p.h"

namespace {

class CancelBrand : public CQV_MivoUsb_Base {
public:
    bool FindAndOpen(CQV_MivoCutter* owner) override
    {
        m_pOwner = owner;
        return false;
    }
};

}  // namespace

// Cancel stopped nothing while the connection's write waited on a cutter that had stopped
// reading: the flag never reached the transport.
TEST(BrandConnectionCancel, CancelReachesAStalledSerialWriteThroughTheConnection)
{
    int leader = -1;
    int follower = -1;
    char name[128] = {};
    ASSERT_EQ(openpty(&leader, &follower, name, nullptr, nullptr), 0);
    CancelBrand brand;
    std::atomic<bool> cancel{false};
    brand.SetCancelFlag(&cancel);
    QV_DEVICE_PORT port;
    port.strPath = name;
    ASSERT_TRUE(brand.OpenSerialFromPort(&port));
    QV_SERIAL_SETTINGS s;
    s.nFlowControl = 0;
    s.nWriteTimeout = 0;  // the 10 s default
    ASSERT_TRUE(brand.OpenPort(&s));
    std::vector<char> data(512 * 1024, 'k');
    size_t written = 0;
    const mivora_test::CancelledWrite result = mivora_test::CancelWriteAfter(
        cancel, std::chrono::milliseconds(1000), [&] { return brand.Write(data.data(), data.size(), &written); });
    EXPECT_FALSE(result.ok);
    EXPECT_LE(result.msAfterCancel, 100);
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, data.size());
    brand.Close();
    close(follower);
    close(leader);
}
