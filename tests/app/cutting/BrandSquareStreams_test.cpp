// The one-inch square job of every brand whose driver sends it in one stream: the bytes
// each brand's driver sends on a recording transport, one named case per model and
// setting, each on a fresh user cutter list. The brands' own test files keep what is
// not this square.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "BrandJobFixture_p.h"
#include "Karto2Offsets_p.h"
#include "KoalaPacing_p.h"
#include "app/cutting/models/CQV_MivoCutter_Asc365.h"
#include "app/cutting/models/CQV_MivoCutter_BlackCat.h"
#include "app/cutting/models/CQV_MivoCutter_BossKut.h"
#include "app/cutting/models/CQV_MivoCutter_DovrelKarto2.h"
#include "app/cutting/models/CQV_MivoCutter_Foison.h"
#include "app/cutting/models/CQV_MivoCutter_FoisonKoala.h"
#include "app/cutting/models/CQV_MivoCutter_Gcc.h"
#include "app/cutting/models/CQV_MivoCutter_GerCutter.h"
#include "app/cutting/models/CQV_MivoCutter_Graphtec.h"
#include "app/cutting/models/CQV_MivoCutter_Katana.h"
#include "app/cutting/models/CQV_MivoCutter_Knk.h"
#include "app/cutting/models/CQV_MivoCutter_KnkForce.h"
#include "app/cutting/models/CQV_MivoCutter_MasterVinylCutter.h"
#include "app/cutting/models/CQV_MivoCutter_PazzlesMighty.h"
#include "app/cutting/models/CQV_MivoCutter_PlotterGeneric.h"
#include "app/cutting/models/CQV_MivoCutter_Rabbit.h"
#include "app/cutting/models/CQV_MivoCutter_Ramtin.h"
#include "app/cutting/models/CQV_MivoCutter_Redsail.h"
#include "app/cutting/models/CQV_MivoCutter_Rheinstern.h"
#include "app/cutting/models/CQV_MivoCutter_Roland.h"
#include "app/cutting/models/CQV_MivoCutter_Seiki.h"
#include "app/cutting/models/CQV_MivoCutter_Silhouette.h"
#include "app/cutting/models/CQV_MivoCutter_SilverBullet.h"
#include "app/cutting/models/CQV_MivoCutter_VinylExpress.h"
#include "app/cutting/drivers/CQV_MivoDeviceAsc365.h"
#include "app/cutting/drivers/CQV_MivoDeviceBlackCatHpgl.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto2.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto2Zagg.h"
#include "app/cutting/drivers/CQV_MivoDeviceFoison.h"
#include "app/cutting/drivers/CQV_MivoDeviceGazelle.h"
#include "app/cutting/drivers/CQV_MivoDeviceGcc.h"
#include "app/cutting/drivers/CQV_MivoDeviceGerCutter.h"
#include "app/cutting/drivers/CQV_MivoDeviceGraphtec.h"
#include "app/cutting/drivers/CQV_MivoDeviceKatana.h"
#include "app/cutting/drivers/CQV_MivoDeviceKnkForce.h"
#include "app/cutting/drivers/CQV_MivoDeviceKoala.h"
#include "app/cutting/drivers/CQV_MivoDeviceMasterVinylCutter.h"
#include "app/cutting/drivers/CQV_MivoDevicePazzlesMighty.h"
#include "app/cutting/drivers/CQV_MivoDevicePlotterGeneric.h"
#include "app/cutting/drivers/CQV_MivoDeviceRabbit.h"
#include "app/cutting/drivers/CQV_MivoDeviceRamtin.h"
#include "app/cutting/drivers/CQV_MivoDeviceRedsail.h"
#include "app/cutting/drivers/CQV_MivoDeviceRheinstern.h"
#include "app/cutting/drivers/CQV_MivoDeviceRoland.h"
#include "app/cutting/drivers/CQV_MivoDeviceSeiki.h"
#include "app/cutting/drivers/CQV_MivoDeviceSilhouetteCameo.h"
#include "app/cutting/drivers/CQV_MivoDeviceSilverBullet.h"
#include "app/cutting/drivers/CQV_MivoDeviceVinylExpress.h"
#include "app/cutting/commands/CQV_MivoSilhouetteCommandBuilder.h"

namespace brand_square_test {

// One brand's square: how its model and settings are set, the bytes its driver must
// send, and what else the case checks of the driver once it has sent them.
struct BrandSquareCase {
    std::string name;
    std::string bytes;
    std::function<void(const BrandSquareCase&)> run;
};

void PrintTo(const BrandSquareCase& c, std::ostream* out) { *out << c.name; }

// `ready` readies the driver before the cut, as a cutter's answers or a loaded mat would.
template <class Model, class Driver>
BrandSquareCase Square(std::string name, std::string bytes, std::function<void(BrandJob<Model>&)> set,
                       std::function<void(Driver&, BrandJob<Model>&)> also = nullptr,
                       std::function<void(Driver&, BrandJob<Model>&)> ready = nullptr)
{
    BrandSquareCase c{std::move(name), std::move(bytes), nullptr};
    c.run = [set, also, ready](const BrandSquareCase& self) {
        BrandJob<Model> job;
        job.Begin();
        set(job);
        {
            Driver d(&job.m_Model);
            if (ready)
                ready(d, job);
            EXPECT_TRUE(job.Cut(d));
            EXPECT_EQ(d.m_Memory.m_LastSent, self.bytes);
            if (also)
                also(d, job);
        }
        job.End();
    };
    return c;
}

template <class Driver, class Model>
void NoError(Driver& d, BrandJob<Model>&)
{
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_NONE);
}

// The model and the speed choice, the pen parked back at the origin, no overcut.
template <class Model>
std::function<void(BrandJob<Model>&)> Speed(int64_t model, bool softwareSpeed)
{
    return [=](BrandJob<Model>& job) {
        if (model >= 0)
            job.m_Model.SetModelIndex(model);
        job.Settings().m_bUseSoftwareSpeedForce = softwareSpeed;
        job.Settings().m_nAfterCut = 0;
        job.Settings().m_Tool0.m_dOvercut = 0.0;
    };
}

// The after-cut action with an advance of one inch, no overcut.
template <class Model>
std::function<void(BrandJob<Model>&)> After(int32_t afterCut)
{
    return [=](BrandJob<Model>& job) {
        job.Settings().m_nAfterCut = afterCut;
        job.Settings().m_dAfterCutAdvance = 1.0;
        job.Settings().m_Tool0.m_dOvercut = 0.0;
    };
}

// The driver's state that the whole program run shares, reset before the driver is made
// and again once it is gone, so that no case leaves it to another.
template <class Device>
struct SharedStateReset {
    SharedStateReset() { Device::ResetShared(); }
    ~SharedStateReset() { Device::ResetShared(); }
};

template <class Device, class Recorded>
class WithFreshSharedState : private SharedStateReset<Device>, public Recorded {
public:
    using Recorded::Recorded;
};

// The KOALA on a recording link that stands for Bluetooth LE or not, with no "BLE.txt"
// in its application folder.
template <bool LE>
class KoalaOnLink : private ApplicationFolderInTemp, public PacedOnMemory<CQV_MivoDeviceKoala> {
public:
    explicit KoalaOnLink(CQV_MivoCutter* cutter) : PacedOnMemory<CQV_MivoDeviceKoala>(cutter, LE) {}
};

// No write longer than `most` bytes, and no error.
template <class Driver, class Model>
std::function<void(Driver&, BrandJob<Model>&)> WritesOfAtMost(size_t most)
{
    return [most](Driver& d, BrandJob<Model>&) {
        for (size_t n : d.m_Memory.m_LastWriteSizes)
            EXPECT_LE(n, most);
        EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_NONE);
    };
}

// The CAMEO driver of the first variant.
class CameoFirstVariant : public OnMemory<CQV_MivoDeviceSilhouetteCameo> {
public:
    using OnMemory<CQV_MivoDeviceSilhouetteCameo>::OnMemory;
    int64_t GetCameoVariant() const override { return 1; }
};

// GPGL text as the tests write it: '|' for the ETX that ends a command, <ESC> for escape.
std::string Gpgl(const std::string& shown)
{
    std::string out;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == '|') {
            out += '\x03';
        } else if (shown.compare(i, 5, "<ESC>") == 0) {
            out += '\x1b';
            i += 4;
        } else {
            out += shown[i];
        }
    }
    return out;
}

// Origin corner 3 turns the page: the square stands at the far end of the page width.
const std::string kDmplSquare = "U4064,1016;D4064,2032;D5080,2032;D5080,1016;D4064,1016;";
const std::string kHpglSquare = "PU4064,1016;PD4064,2032;PD5080,2032;PD5080,1016;PD4064,1016;";
// The builder's move to the path's corner goes out as a pen-up move of its own.
const std::string kCornerSquare = "PU5080,1016;" + kHpglSquare;
// Chained: one "D" per path, then ",x,y" per further point.
const std::string kChainedSquare = "U4064,1016 D4064,2032,5080,2032,5080,1016,4064,1016 U0,0  U F @ ";
const std::string kBulletSquare = kDmplSquare + "U0,0;!PG;";
const std::string kRolandHeader = "\x1b" "E" "\x1b" "%-12345X@PJL ENTER LANGUAGE = CAMMGL3\n\x03;";
constexpr const char* kSpeedForce = "P1;US4;VS4;!FS10;";
constexpr const char* kDmplOpening = ";:H A L0 ECN U ";

using BlackCat = CQV_MivoCutter_BlackCat;
using Foison = CQV_MivoCutter_Foison;
using Knk = CQV_MivoCutter_Knk;
using Gcc = CQV_MivoCutter_Gcc;
using Roland = CQV_MivoCutter_Roland;

template <class Model>
void KnkPen(BrandJob<Model>& job)
{
    Speed<Model>(-1, true)(job);
    job.Settings().m_Tool0.m_nHolder = QV_HOLDER_PEN;
    job.Settings().m_Tool0.m_bBladePrompt = false;
    job.Settings().m_Tool0.m_nSpeed = 4;
    job.Settings().m_Tool0.m_nPressure = 10;
}

std::vector<BrandSquareCase> BrandSquareCases()
{
    std::vector<BrandSquareCase> cases;
    // Black Cat: the header of each model; the origin at the far corner.
    using BlackCatDriver = OnMemory<CQV_MivoDeviceBlackCatHpgl>;
    auto blackCat = [&](const char* name, int64_t model, bool software, std::string opening) {
        cases.push_back(Square<BlackCat, BlackCatDriver>(
            name, opening + kDmplSquare + "U0,0;!PG;",
            [=](BrandJob<BlackCat>& job) {
                Speed<BlackCat>(model, software)(job);
                job.Settings().m_Tool0.m_dBladeOffset = 0.0;
            },
            NoError<BlackCatDriver, BlackCat>));
    };
    blackCat("BlackCat_Cougar_SpeedAndForce", 0, true, std::string(";:H A L0 ECN U PA;") + kSpeedForce);
    blackCat("BlackCat_Cougar_OwnSpeed", 0, false, ";:H A L0 ECN U PA;");
    blackCat("BlackCat_Lynx", 1, true, std::string(";:H A L0 ECN U PA;") + kSpeedForce);
    blackCat("BlackCat_CougarPlus_SpeedAndForce", 2, true, std::string("CO;:H A L0 ECN U ") + kSpeedForce);
    blackCat("BlackCat_CougarPlus_OwnSpeed", 2, false, "CO;:H A L0 ECN U ");
    blackCat("BlackCat_CougarPro", 3, false, "CO;:H A L0 ECN U ");

    // Foison: speed and force go in the opening's write.
    using FoisonDriver = OnMemoryClock<CQV_MivoDeviceFoison>;
    for (bool software : {false, true}) {
        const std::string opening = std::string(";:H A L0 ECN U PA;") + (software ? kSpeedForce : "");
        cases.push_back(Square<Foison, FoisonDriver>(
            software ? "Foison_SpeedAndForceInTheOpeningWrite" : "Foison_OwnSpeed",
            opening + kDmplSquare + "U0,0;!PG;", Speed<Foison>(-1, software),
            [opening](FoisonDriver& d, BrandJob<Foison>&) {
                EXPECT_EQ(d.m_Memory.m_LastWriteSizes.front(), opening.size());
                EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_NONE);
            }));
    }

    // KNK, software speed and force on: the XL sends none, in its HPGL words and "@;".
    using KnkDriver = OnMemoryClock<CQV_MivoDeviceKnk>;
    const std::string knkBody = kDmplSquare + "U0,0; !PG;";
    auto knk = [&](const char* name, int64_t model, std::string bytes) {
        cases.push_back(Square<Knk, KnkDriver>(name, std::move(bytes), [model](BrandJob<Knk>& job) {
            job.m_Model.SetModelIndex(model);
            KnkPen(job);
        }));
    };
    knk("Knk_GrooveE", 0, std::string(";:H A L0 ECN U PA;") + kSpeedForce + knkBody);
    knk("Knk_MaxxAir", 2, std::string("MX;PN1;PA;SLF;") + kSpeedForce + knkBody);
    knk("Knk_XL", 3, "IN;PA;" + kHpglSquare + "PU0,0;@;");
    knk("Knk_Zing", 4, std::string("ZG;PN1;PA;SLF;") + kSpeedForce + knkBody);

    // GCC: the opening, the buffered pen moves in one piece under 64 KB, the park; the
    // cutter compensates the blade itself.
    using GccDriver = OnMemory<CQV_MivoDeviceGcc>;
    auto gcc = [&](const char* name, bool software, std::string opening) {
        cases.push_back(Square<Gcc, GccDriver>(
            name, opening + kHpglSquare + "PU0,0;PG;",
            [software](BrandJob<Gcc>& job) {
                job.Settings().m_bUseSoftwareSpeedForce = software;
                job.Settings().m_Tool0.m_dOvercut = 0.0;
            },
            [opening](GccDriver& d, BrandJob<Gcc>& job) {
                EXPECT_EQ(d.m_Memory.m_LastWriteSizes,
                          (std::vector<size_t>{opening.size(), kHpglSquare.size(), 9}));
                EXPECT_EQ(job.Settings().m_Tool0.m_dBladeOffset, 0.0);
            }));
    };
    gcc("Gcc_SpeedTimes3AndForceTimes5BeforeTheToolCommands", true, "IN;PA;SP0;VS12;FS50;AS0.2;TO0.250;AB;");
    gcc("Gcc_OwnSpeed", false, "IN;PA;SP0;AS0.2;TO0.250;AB;");

    // Roland: origin bottom left; the STIKA's corner puts the square at x 4064..5080,
    // y 1016..2032, written y first, its speed in tenths.
    using RolandDriver = OnMemory<CQV_MivoDeviceRoland>;
    auto roland = [&](const char* name, int64_t model, bool software, int64_t speed, const char* body) {
        cases.push_back(Square<Roland, RolandDriver>(
            name, kRolandHeader + body,
            [=](BrandJob<Roland>& job) {
                job.m_Model.SetModelIndex(model);
                job.Settings().m_bUseSoftwareSpeedForce = software;
                job.Settings().m_Tool0.m_nSpeed = speed;
                job.Settings().m_Tool0.m_dOvercut = 0.0;
            },
            [model](RolandDriver& d, BrandJob<Roland>&) { EXPECT_EQ(d.m_bSwapAxes, model == 4); }));
    };
    roland("Roland_CX_OriginBottomLeft", 0, false, 4,
           "IN;PA;PU4064,4064;PD4064,5080;PD5080,5080;PD5080,4064;PD4064,4064;PU0,0;");
    roland("Roland_GX_SoftwareSpeed", 2, true, 4,
           "IN;US4;VS4;PA;PU4064,4064;PD4064,5080;PD5080,5080;PD5080,4064;PD4064,4064;PU0,0;");
    roland("Roland_STIKA_YFirst", 4, true, 25,
           "IN;VS2.5;PA;PU1016,5080;PD2032,5080;PD2032,4064;PD1016,4064;PD1016,5080;PU0,0;");

    // GerCutter: it keeps no extents, so its advance counts from x 0.
    using GerDriver = OnMemory<CQV_MivoDeviceGerCutter>;
    using Ger = CQV_MivoCutter_GerCutter;
    cases.push_back(Square<Ger, GerDriver>("GerCutter_Rewind", kDmplOpening + kHpglSquare + "PU0,0;;!PG;",
                                           After<Ger>(0), NoError<GerDriver, Ger>));
    cases.push_back(Square<Ger, GerDriver>("GerCutter_AdvanceFromTheOrigin",
                                           kDmplOpening + kHpglSquare + "PU1016,0;;!PG;", After<Ger>(1),
                                           NoError<GerDriver, Ger>));

    // Rabbit and Katana: the chained form.
    using Rabbit = CQV_MivoCutter_Rabbit;
    using Katana = CQV_MivoCutter_Katana;
    for (bool software : {false, true}) {
        const std::string opening = kDmplOpening + std::string(software ? kSpeedForce : "");
        cases.push_back(Square<Rabbit, OnMemory<CQV_MivoDeviceRabbit>>(
            software ? "Rabbit_SpeedAndForce" : "Rabbit_OwnSpeed", opening + kChainedSquare,
            Speed<Rabbit>(-1, software)));
        cases.push_back(Square<Katana, OnMemory<CQV_MivoDeviceKatana>>(
            software ? "Katana_SpeedAndForce" : "Katana_OwnSpeed", opening + kChainedSquare,
            Speed<Katana>(-1, software)));
    }

    // ASC365: the extents grow with every point sent, so the advance starts past x 5080.
    using Asc365 = CQV_MivoCutter_Asc365;
    cases.push_back(Square<Asc365, OnMemory<CQV_MivoDeviceAsc365>>(
        "Asc365_DmplWordsAndExtents",
        ";:H A L0 ECN U U4064,1016 D4064,2032 D5080,2032 D5080,1016 D4064,1016 U6096,0  U F @ ",
        [](BrandJob<Asc365>& job) {
            job.Settings().m_nAfterCut = 1;
            job.Settings().m_dAfterCutAdvance = 1.0;
            job.Settings().m_Tool0.m_dOvercut = 0.0;
        }));

    // Vinyl Express: the page end of each model.
    using VinylExpress = CQV_MivoCutter_VinylExpress;
    auto vinylExpress = [&](const char* name, int64_t model, const char* end) {
        cases.push_back(Square<VinylExpress, OnMemory<CQV_MivoDeviceVinylExpress>>(
            name, "IN;PA;" + kHpglSquare + end, [model](BrandJob<VinylExpress>& job) {
                job.m_Model.SetModelIndex(model);
                for (CQV_MivoCutterSettings* s : job.m_Model.m_SettingsList)
                    s->m_Tool0.m_nHolder = QV_HOLDER_PEN;
                job.Settings().m_nAfterCut = 0;
                job.Settings().m_Tool0.m_dOvercut = 0.0;
                job.Settings().m_Tool0.m_nHolder = QV_HOLDER_PEN;
                job.Settings().m_Tool0.m_bBladePrompt = false;
            }));
    };
    vinylExpress("VinylExpress_Lynx", 0, "PU0,0;PG;");
    vinylExpress("VinylExpress_QSeries", 1, "PU0,0;!PG;");
    vinylExpress("VinylExpress_RSeries", 3, "PU0,0;!PG;");

    // Seiki: the end of each after-cut action.
    using Seiki = CQV_MivoCutter_Seiki;
    using SeikiDriver = OnMemory<CQV_MivoDeviceSeiki>;
    auto seiki = [&](const char* name, int32_t afterCut, const char* end) {
        cases.push_back(Square<Seiki, SeikiDriver>(name, kDmplOpening + kCornerSquare + end,
                                                   After<Seiki>(afterCut), NoError<SeikiDriver, Seiki>));
    };
    seiki("Seiki_Rewind", 0, "PU0,0;!PG;");
    seiki("Seiki_AdvancePastTheLargestX", 1, "PU6096,0;!PG;");
    seiki("Seiki_NothingButThePageEnd", 2, ";PG;");

    // Ramtin: each command language.
    using Ramtin = CQV_MivoCutter_Ramtin;
    auto ramtin = [&](const char* name, int32_t language, std::string bytes) {
        cases.push_back(
            Square<Ramtin, OnMemory<CQV_MivoDeviceRamtin>>(name, std::move(bytes), [language](BrandJob<Ramtin>& job) {
                job.Settings().m_nCommandLanguage = language;
                job.Settings().m_Tool0.m_dOvercut = 0.0;
            }));
    };
    ramtin("Ramtin_Hpgl", 1, "IN;PA;" + kCornerSquare + "PU0,0;!PG;");
    ramtin("Ramtin_Dmpl", 2,
           ";:H A L0 ECN U V10 U5080,1016 U4064,1016 D4064,2032 D5080,2032 D5080,1016 D4064,1016 U0,0 U F @ ");

    using MasterVinylCutter = CQV_MivoCutter_MasterVinylCutter;
    cases.push_back(Square<MasterVinylCutter, OnMemory<CQV_MivoDeviceMasterVinylCutter>>(
        "MasterVinylCutter_EndsWithItsPageEnd", "IN;PA;" + kCornerSquare + "PU0,0;PG;",
        [](BrandJob<MasterVinylCutter>& job) {
            job.Settings().m_nCommandLanguage = 1;
            job.Settings().m_Tool0.m_dOvercut = 0.0;
        }));

    // Redsail: the end of each after-cut action.
    using Redsail = CQV_MivoCutter_Redsail;
    using RedsailDriver = OnMemory<CQV_MivoDeviceRedsail>;
    auto redsail = [&](const char* name, int32_t afterCut, const char* end) {
        cases.push_back(Square<Redsail, RedsailDriver>(name, "IN;PA;PU;" + kCornerSquare + end,
                                                       After<Redsail>(afterCut),
                                                       NoError<RedsailDriver, Redsail>));
    };
    redsail("Redsail_Rewind", 0, "PU0,0;PG;");
    redsail("Redsail_AdvancePastTheLargestX", 1, "PU6096,0;PG;");
    redsail("Redsail_NothingButThePageEnd", 2, ";PG;");

    // The generic plotter: each dialect, with and without software speed.
    using Plotter = CQV_MivoCutter_PlotterGeneric;
    using PlotterDriver = OnMemory<CQV_MivoDevicePlotterGeneric>;
    const std::string plotterHpgl = "PU4064,1016;PD4064,2032;PD5080,2032;PD5080,1016;PD4064,1016;PU0,0;!PG;";
    const std::string plotterDmpl = " U4064,1016 D4064,2032 ,5080,2032 ,5080,1016 ,4064,1016 U0,0 U F @ ";
    auto plotter = [&](const char* name, const char* model, bool software, std::string bytes) {
        cases.push_back(Square<Plotter, PlotterDriver>(
            name, std::move(bytes),
            [=](BrandJob<Plotter>& job) {
                ASSERT_TRUE(job.m_Model.SelectModel(CQV_String(model)));
                Speed<Plotter>(-1, software)(job);
            },
            NoError<PlotterDriver, Plotter>));
    };
    plotter("Plotter_Hpgl_OwnSpeed", "HPGL", false, "IN;PA;" + plotterHpgl);
    plotter("Plotter_Hpgl_SpeedAndForce", "HPGL", true, "IN;PA;US4;VS4;!FS10;" + plotterHpgl);
    plotter("Plotter_Dmpl_OwnSpeed", "DMPL", false, ";:H A L0 ECN U " + plotterDmpl);
    plotter("Plotter_Dmpl_SpeedAndForce", "DMPL", true, ";:H A L0 ECN U P1;US4;VS4;!FS10;" + plotterDmpl);

    // Silver Bullet: the Professional's header carries tool 0's pen-up speed, speed and
    // force, and the send loop sends the speeds again before the first path; the
    // Platinum Pro's job picks head 1 with its values, and its park needs no second
    // selection.
    using SilverBullet = CQV_MivoCutter_SilverBullet;
    auto bullet = [&](const char* name, int64_t model, bool software, std::string opening) {
        cases.push_back(Square<SilverBullet, OnMemory<CQV_MivoDeviceSilverBullet>>(
            name, opening + kBulletSquare, Speed<SilverBullet>(model, software)));
    };
    bullet("SilverBullet_Professional", 0, true, ";:H A L0 ECN U PA;US0;VS4;!FS10;US4;VS4;!FS10;");
    bullet("SilverBullet_Professional_OwnSpeed", 0, false, ";:H A L0 ECN U PA;");
    bullet("SilverBullet_PlatinumPro", 1, true, "IN;PA;SP1;US0;VS4;!FS10;US4;VS4;!FS10;");
    bullet("SilverBullet_PlatinumPro_OwnSpeed", 1, false, "IN;PA;SP1;");

    // Gazelle: 1000 units an inch, one "PD" polyline per path, under 96 bytes: one write.
    using Gazelle = CQV_MivoCutter_BossKut;
    using GazelleDriver = OnMemory<CQV_MivoDeviceGazelle>;
    cases.push_back(Square<Gazelle, GazelleDriver>(
        "Gazelle_InOneBlock",
        "IN;LT;SP1;\r\nPA;PU0,0;PU4000,1000;PD4000,2000,5000,2000,5000,1000,4000,1000;PA;PU0,0;PG;",
        [](BrandJob<Gazelle>& job) {
            job.Settings().m_nAfterCut = 0;
            job.Settings().m_Tool0.m_dOvercut = 0.0;
        },
        [](GazelleDriver& d, BrandJob<Gazelle>&) {
            EXPECT_EQ(d.m_Memory.m_LastWriteSizes, std::vector<size_t>{87});
            EXPECT_EQ(d.GetUnitsPerInch(), 1000.0);
        }));

    // Graphtec, on a cutter whose origin is the far corner: five points y first.
    using Graphtec = CQV_MivoCutter_Graphtec;
    using GraphtecDriver = OnMemory<CQV_MivoDeviceGraphtec>;
    auto graphtec = [&](const char* name, int32_t language, std::string bytes) {
        cases.push_back(Square<Graphtec, GraphtecDriver>(
            name, std::move(bytes),
            [language](BrandJob<Graphtec>& job) {
                job.m_Document.m_MatWidth = 12000;
                job.m_Document.m_MatHeight = 12000;
                job.m_Model.SetModelIndex(5);
                job.Settings().m_nAfterCut = 0;
                job.Settings().m_nCommandLanguage = language;
                job.Settings().m_bUseSoftwareSpeedForce = false;
            },
            NoError<GraphtecDriver, Graphtec>));
    };
    graphtec("Graphtec_Hpgl", 1, "IN;LT;SP1;FC0;PU5080,1016;PD4064,1016;PD4064,2032;PD5080,2032;PD5080,1016;");
    graphtec("Graphtec_Gpgl", 3,
             Gpgl("&100,100,100,^0,0,\\0,0,M5080,1016|D4064,1016|D4064,2032|D5080,2032|D5080,1016|"
                  "<ESC>.C10:L0|M0,0|"));
    // KNK Force: the square in the Force's turned axes; the first point starts pass 1, so
    // its depth is sent a second time; the rewind goes back to the origin offset. The
    // holder plunges, lifts and cuts as its built-in "Paper" says (40, 40, 70 below the
    // surface).
    using KnkForce = CQV_MivoCutter_KnkForce;
    cases.push_back(Square<KnkForce, OnMemory<CQV_MivoDeviceKnkForce>>(
        "KnkForce_DepthTwiceAndTheRewind",
        "LED 255,255,255;tool=0; us=25; ds=4; ps=40; ls=40;dp=370;dp=370;"
        "U 2032,4064;D 2032,5080;D 1016,5080;D 1016,4064;D 2032,4064;U 0,0;",
        [](BrandJob<KnkForce>& job) {
            job.Settings().m_Tool0.m_dOvercut = 0.0;
            job.Settings().m_nToolSurfaceHeight = 300;
            job.Settings().m_nAfterCut = 0;
        }));

    // Pazzles Mighty: sent once with its header and end, after the move to the square's
    // own first corner.
    using Mighty = CQV_MivoCutter_PazzlesMighty;
    cases.push_back(Square<Mighty, OnMemory<CQV_MivoDevicePazzlesMighty>>(
        "PazzlesMighty_OnceWithHeaderAndEnd",
        ";:H A L0 ECN U U5080,1016 U4064,1016 D4064,2032 D5080,2032 D5080,1016 D4064,1016 U0,0 U F @ ",
        [](BrandJob<Mighty>& job) { job.Settings().m_Tool0.m_dOvercut = 0.0; }));

    // KOALA: one "D" per path and ",x,y" per further point; over Bluetooth LE the same
    // bytes in writes of 20 or less.
    using Koala = CQV_MivoCutter_FoisonKoala;
    const std::string koalaSquare = ";:H A L0 ECN U U4064,1016;D4064,2032 ,5080,2032 ,5080,1016 ,4064,1016 U0,0;!PG;";
    cases.push_back(Square<Koala, KoalaOnLink<false>>("Koala_WithoutBluetoothLe", koalaSquare, Speed<Koala>(-1, false),
                                                      WritesOfAtMost<KoalaOnLink<false>, Koala>(200)));
    cases.push_back(Square<Koala, KoalaOnLink<true>>("Koala_OverBluetoothLeInWritesOf20OrLess", koalaSquare,
                                                     Speed<Koala>(-1, false),
                                                     WritesOfAtMost<KoalaOnLink<true>, Koala>(20)));

    // Rheinstern: 1000 units an inch; nothing but the page end after the square.
    using Rheinstern = CQV_MivoCutter_Rheinstern;
    cases.push_back(Square<Rheinstern, OnMemory<CQV_MivoDeviceRheinstern>>(
        "Rheinstern_1000UnitsAnInch",
        "IN;PA;PU;PU5000,1000;PU4000,1000;PD4000,2000;PD5000,2000;PD5000,1000;PD4000,1000;;PG;",
        [](BrandJob<Rheinstern>& job) {
            job.Settings().m_nAfterCut = 2;
            job.Settings().m_Tool0.m_dOvercut = 0.0;
        }));

    // Karto 2 with a mat: the square, 1016 units a side, as the model maps it, moved by the
    // blade origin (100, 50); then the park and the page end. The cut turns software speed
    // and force on.
    using Karto2 = CQV_MivoCutter_DovrelKarto2;
    using Karto2Driver = WithFreshSharedState<CQV_MivoDeviceDovrelKarto2, OnMemoryClock<CQV_MivoDeviceDovrelKarto2>>;
    cases.push_back(Square<Karto2, Karto2Driver>(
        "Karto2_WithAMatMovedByTheBladeOrigin",
        ";:H A L0 ECN U P1;US8;US8;VS4;!FS10;VS4;!FS10;;PU1116,4114;PD1116,5130;PD2132,5130;PD2132,4114;"
        "PD1116,4114;PU0,0;!PG;",
        [](BrandJob<Karto2>& job) {
            SetKarto2TestOffsets(job.Settings());
            job.Settings().m_Tool0.m_nSpeed = 4;
            job.Settings().m_Tool0.m_nPressure = 10;
        },
        [](Karto2Driver& d, BrandJob<Karto2>& job) {
            EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_NONE);
            EXPECT_TRUE(job.Settings().m_bUseSoftwareSpeedForce);
        },
        [](Karto2Driver& d, BrandJob<Karto2>&) { d.SetMatLoaded(true); }));

    // Karto 2 ZG on a 12-inch mat page, with no mat loaded: it cuts all the same.
    using Zagg = CQV_MivoCutter_DovrelKarto2Zagg;
    using ZaggDriver = WithFreshSharedState<CQV_MivoDeviceDovrelKarto2Zagg, OnMemory<CQV_MivoDeviceDovrelKarto2Zagg>>;
    cases.push_back(Square<Zagg, ZaggDriver>(
        "Karto2Zagg_WithoutAMat",
        ";:H A L0 ECN U U4064,1016 D4064,2032 ,5080,2032 ,5080,1016 ,4064,1016 PU0,0; !PG;",
        [](BrandJob<Zagg>& job) {
            job.m_Document.SetMatSize(12.0, 12.0);
            job.Settings().m_Tool0.m_dBladeOffset = 0.0;
            Speed<Zagg>(-1, false)(job);
        },
        NoError<ZaggDriver, Zagg>));

    // CAMEO, first variant, on a 12 by 12 inch mat: the header, one move and a run of four
    // points one inch (508 units) a side, the trailer; the cutter answers ready once.
    using Cameo = CQV_MivoCutter_SilhouetteCameo;
    cases.push_back(Square<Cameo, CameoFirstVariant>(
        "Cameo_PenJob",
        std::string("\x1b\x05") + Gpgl("|FC0|TB99|FM1|TB50,0|FO6096|&100,100,100|\\0,0|Z6096,6096|FX10,0|!4,0|L0|"
                                       "L0|M508,2540|D1016,2540,1016,2032,508,2032,508,2540|&1,1,1|TB50,0|FO0.H||"),
        [](BrandJob<Cameo>& job) {
            job.m_Document.m_MatWidth = 12000;
            job.m_Document.m_MatHeight = 12000;
            job.m_Document.m_Orientation = 0;
            g_nSilhouetteOvercut = 0;
        },
        NoError<CameoFirstVariant, Cameo>,
        [](CameoFirstVariant& d, BrandJob<Cameo>& job) {
            ASSERT_TRUE(d.Open());
            d.m_bOpened = d.GetPort()->OpenPort(&job.Settings().m_Serial);
            ASSERT_TRUE(d.m_bOpened);
            d.m_Memory.m_pTransport->m_Answers.push_back(std::string("0") + '\x03');
        }));
    return cases;
}

class BrandSquareStream : public ::testing::TestWithParam<BrandSquareCase> {};

TEST_P(BrandSquareStream, SendsTheBrandsBytes) { GetParam().run(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Brands, BrandSquareStream, ::testing::ValuesIn(BrandSquareCases()),
                         [](const ::testing::TestParamInfo<BrandSquareCase>& info) { return info.param.name; });

} // namespace brand_square_test
