#include "app/cutting/models/CQV_MivoCutter_Gcc.h"

#include <functional>
#include <string>

#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/drivers/CQV_MivoDeviceBrands.h"

namespace {

using GccMake = std::function<CQV_MivoCutterSettings_Gcc*(CQV_MivoCutter*, const char*)>;
template <class S>
GccMake GccRecordOf()
{
    return [](CQV_MivoCutter* owner, const char* key) { return new S(owner, key); };
}

struct GccRecord {
    const char* name;
    GccMake make;
};

// Construction order of the records.
const GccRecord kGccRecords[] = {
    {"GCC", GccRecordOf<CQV_MivoCutterSettings_Gcc>()},
    {"AR24", GccRecordOf<CQV_MivoCutterSettings_GccAr24>()},
    {"Bengal", GccRecordOf<CQV_MivoCutterSettings_GccBengal>()},
    {"Bobcat", GccRecordOf<CQV_MivoCutterSettings_GccBobcat>()},
    {"Expert 24", GccRecordOf<CQV_MivoCutterSettings_GccExpert24>()},
    {"Expert 24LX", GccRecordOf<CQV_MivoCutterSettings_GccExpert24LX>()},
    {"Expert 52", GccRecordOf<CQV_MivoCutterSettings_GccExpert24>()},
    {"Expert 52LX", GccRecordOf<CQV_MivoCutterSettings_GccExpert24LX>()},
    {"Expert II 24", GccRecordOf<CQV_MivoCutterSettings_GccExpertII24>()},
    {"Expert II 24LX", GccRecordOf<CQV_MivoCutterSettings_GccExpertII24LX>()},
    {"Expert II 52", GccRecordOf<CQV_MivoCutterSettings_GccExpertII24>()},
    {"Expert II 52LX", GccRecordOf<CQV_MivoCutterSettings_GccExpertII24LX>()},
    {"Expert PRO", GccRecordOf<CQV_MivoCutterSettings_GccExpertPro>()},
    {"Puma IV", GccRecordOf<CQV_MivoCutterSettings_GccExpertProII>()},
    {"Jaguar II", GccRecordOf<CQV_MivoCutterSettings_GccJaguarII>()},
    {"Jaguar III", GccRecordOf<CQV_MivoCutterSettings_GccJaguarIII>()},
    {"Jaguar IV", GccRecordOf<CQV_MivoCutterSettings_GccJaguarIV>()},
    {"Jaguar V", GccRecordOf<CQV_MivoCutterSettings_GccJaguarV>()},
    {"Jaguar V LX", GccRecordOf<CQV_MivoCutterSettings_GccJaguarVLX>()},
    {"Puma II", GccRecordOf<CQV_MivoCutterSettings_GccPumaII>()},
    {"Puma III", GccRecordOf<CQV_MivoCutterSettings_GccPumaIII>()},
    {"Puma III DX", GccRecordOf<CQV_MivoCutterSettings_GccPumaIIIDX>()},
    {"Puma IV LX", GccRecordOf<CQV_MivoCutterSettings_GccPumaIVLX>()},
    {"RX", GccRecordOf<CQV_MivoCutterSettings_GccRx>()},
    {"RX II", GccRecordOf<CQV_MivoCutterSettings_GccRxII>()},
    {"Sable", GccRecordOf<CQV_MivoCutterSettings_GccSable>()},
};

struct GccIndex {
    const char* registered;  // null: not registered
    const char* record;
    int64_t speedMax, forceMax;
};

// By model index; the first 23 are registered in this order.
const GccIndex kGccIndices[] = {
    {"AR24", "AR24", 13, 50},
    {"Bengal", "Bengal", 20, 80},
    {"Expert 24", "Expert 24", 13, 50},
    {"Expert 24LX", "Expert 24LX", 13, 50},
    {"Expert 52", "Expert 24", 13, 50},
    {"Expert 52LX", "Expert 24LX", 13, 50},
    {"Expert II 24", "Expert II 24", 17, 70},
    {"Expert II 24LX", "Expert II 24LX", 17, 70},
    {"Expert II 52", "Expert II 24", 15, 70},
    {"Expert II 52LX", "Expert II 24LX", 15, 70},
    {"Expert PRO", "Expert PRO", 20, 80},
    {"Jaguar II", "Jaguar II", 51, 120},
    {"Jaguar III", "Jaguar III", 51, 120},
    {"Jaguar IV", "Jaguar IV", 51, 120},
    {"Jaguar V", "Jaguar V", 51, 120},
    {"Jaguar V LX", "Jaguar V LX", 51, 120},
    {"Puma III", "Puma III", 20, 80},
    {"Puma III DX", "Puma III DX", 20, 80},
    {"Puma IV", "Puma IV", 24, 100},
    {"Puma IV LX", "Puma IV LX", 24, 100},
    {"RX", "RX", 51, 120},
    {"RX II", "RX II", 51, 120},
    {"Sable", "Sable", 13, 50},
    {nullptr, "GCC", 10, 50},
    {nullptr, "Puma II", 20, 80},
    {nullptr, "Bobcat", 20, 80},
};
const GccIndex kGccOther = {nullptr, "GCC", 10, 50};

const GccIndex& GccIndexRow(int64_t i)
{
    constexpr int64_t n = sizeof kGccIndices / sizeof kGccIndices[0];
    return i >= 0 && i < n ? kGccIndices[i] : kGccOther;
}

} // namespace

CQV_MivoCutter_Gcc::CQV_MivoCutter_Gcc()
{
    for (const GccRecord& r : kGccRecords)
        m_Records.emplace_back(r.make(this, r.name));
    m_Kind = 13;
    m_Brand.SetString("GCC");
    m_Key.SetString("gcc");
    m_ModelIndex = 2;
    for (const GccIndex& i : kGccIndices)
        if (i.registered)
            for (const auto& r : m_Records)
                if (r->GetModelKey().IsEqual(i.registered, true))
                    AddModelObject(r.get());
    m_Records.front()->ResetDefaults(QV_RESET_ALL);
    // The GCC driver has its test cut: the bit that shows the cut window's Test Cut button
    // goes with the feature word.
    m_Features |= 0x17ef717b | 0x100000;
    m_Features2 |= 0x40;
}

CQV_MivoDevice* CQV_MivoCutter_Gcc::CreateDevice() { return new CQV_MivoDeviceGcc(this); }

CQV_MivoCutterSettings* CQV_MivoCutter_Gcc::GetSettings()
{
    const char* name = GccIndexRow(m_ModelIndex).record;
    for (const auto& r : m_Records)
        if (r->GetModelKey().IsEqual(name, true))
            return r.get();
    return m_Records.front().get();
}

void CQV_MivoCutter_Gcc::GetSpeedRange(int64_t* min, int64_t* max)
{
    Mivo_SetRange(min, max, 1, GccIndexRow(m_ModelIndex).speedMax);
}

void CQV_MivoCutter_Gcc::GetForceRange(int64_t* min, int64_t* max)
{
    Mivo_SetRange(min, max, 1, GccIndexRow(m_ModelIndex).forceMax);
}

void CQV_MivoCutter_Gcc::FormatSpeed(int64_t setting, CQV_String& out) { out.Format("%d cm/s", static_cast<int>(3 * setting)); }

void CQV_MivoCutter_Gcc::FormatForce(int64_t setting, CQV_String& out) { out.Format("%d g", static_cast<int>(5 * setting)); }
