#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/cutting/models/CQV_MivoCutter_KnkForce.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CQV_MivoDeviceBrands.h"
#include "app/cutting/drivers/CQV_MivoDeviceGcc.h"
#include "toolkit/core/CQV_Path.h"

// No driver stops a mark search, moves its origin back or takes firmware: through the
// driver interface each call answers that nothing was done, and nothing is sent.
TEST(DeviceMarkCalls, UnbuiltCallsAnswerNothingDone)
{
    CQV_MivoCutter_KnkForce force;
    struct Case {
        const char* name;
        std::function<CQV_MivoDevice*()> make;
    };
    const Case cases[] = {
        {"base", [] { return new CQV_MivoDevice(); }},
        {"GCC", [] { return new CQV_MivoDeviceGcc(); }},
        {"KNK Force", [&force] { return force.CreateDevice(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_MivoDevice> device(c.make());
        ASSERT_NE(device, nullptr);
        EXPECT_FALSE(device->CancelScan());
        EXPECT_EQ(device->ResetOrigin(), 0);
        EXPECT_FALSE(device->CheckFirmwareFile(CQV_Path("/tmp/firmware.bin")));
        EXPECT_FALSE(device->SendFirmware());
    }
}
