#pragma once
// Drivers of the brands whose dialect is not built yet. Each is bound to its cutter
// model so that the cut road can name the cutter, and its cut fails with
// MIVO_DEVICE_ERR_CANNOT_CUT: nothing is sent and the send never reports success.
// A brand's own driver file replaces its line here.

#include "app/cutting/drivers/CQV_MivoDeviceGazelle.h"
#include "app/cutting/drivers/CQV_MivoDeviceWendo.h"
#include "app/cutting/drivers/CQV_MivoDevicePlotterGeneric.h"
#include "app/cutting/drivers/CQV_MivoDeviceSilverBullet.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CQV_MivoDeviceGcc.h"
#include "app/cutting/drivers/CQV_MivoDeviceKatana.h"
#include "app/cutting/drivers/CQV_MivoDeviceRedsail.h"
#include "app/cutting/drivers/CQV_MivoDeviceRoland.h"
#include "app/cutting/drivers/CQV_MivoDeviceAsc365.h"
#include "app/cutting/drivers/CQV_MivoDeviceGerCutter.h"
#include "app/cutting/drivers/CQV_MivoDeviceMasterVinylCutter.h"
#include "app/cutting/drivers/CQV_MivoDeviceRabbit.h"
#include "app/cutting/drivers/CQV_MivoDeviceRamtin.h"
#include "app/cutting/drivers/CQV_MivoDeviceRheinstern.h"
#include "app/cutting/drivers/CQV_MivoDeviceSeiki.h"
#include "app/cutting/drivers/CQV_MivoDeviceVinylExpress.h"
#include "app/cutting/drivers/CQV_MivoDevicePazzles.h"
#include "app/cutting/drivers/CQV_MivoDeviceKnkForce.h"
#include "app/cutting/drivers/CQV_MivoDeviceFoison.h"
#include "app/cutting/drivers/CQV_MivoDeviceKoala.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto2Zagg.h"

#define QV_BRAND_DEVICE_CLASS(Name)                                   \
    class Name : public CQV_MivoDevice {                              \
    public:                                                           \
        explicit Name(CQV_MivoCutter* cutter) { BindCutter(cutter); } \
    };

#undef QV_BRAND_DEVICE_CLASS
