#pragma once
// Drivers of the brands whose dialect is not built yet. Each is bound to its cutter
// model so that the cut road can name the cutter, and its cut fails with
// MIVO_DEVICE_ERR_CANNOT_CUT: nothing is sent and the send never reports success.
// A brand's own driver file replaces its line here.

#include "app/cutting/CQV_MivoDeviceGazelle.h"
#include "app/cutting/CQV_MivoDeviceWendo.h"
#include "app/cutting/CQV_MivoDevicePlotterGeneric.h"
#include "app/cutting/CQV_MivoDeviceSilverBullet.h"
#include "app/cutting/CQV_MivoDevice.h"
#include "app/cutting/CQV_MivoDeviceGcc.h"
#include "app/cutting/CQV_MivoDeviceKatana.h"
#include "app/cutting/CQV_MivoDeviceRedsail.h"
#include "app/cutting/CQV_MivoDeviceRoland.h"
#include "app/cutting/CQV_MivoDeviceAsc365.h"
#include "app/cutting/CQV_MivoDeviceGerCutter.h"
#include "app/cutting/CQV_MivoDeviceMasterVinylCutter.h"
#include "app/cutting/CQV_MivoDeviceRabbit.h"
#include "app/cutting/CQV_MivoDeviceRamtin.h"
#include "app/cutting/CQV_MivoDeviceRheinstern.h"
#include "app/cutting/CQV_MivoDeviceSeiki.h"
#include "app/cutting/CQV_MivoDeviceVinylExpress.h"
#include "app/cutting/CQV_MivoDevicePazzles.h"
#include "app/cutting/CQV_MivoDeviceKnkForce.h"
#include "app/cutting/CQV_MivoDeviceFoison.h"
#include "app/cutting/CQV_MivoDeviceKoala.h"
#include "app/cutting/CQV_MivoDeviceDovrelKarto2Zagg.h"

#define QV_BRAND_DEVICE_CLASS(Name)                                   \
    class Name : public CQV_MivoDevice {                              \
    public:                                                           \
        explicit Name(CQV_MivoCutter* cutter) { BindCutter(cutter); } \
    };

#undef QV_BRAND_DEVICE_CLASS
