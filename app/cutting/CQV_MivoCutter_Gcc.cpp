/*
 * Describes the GCC cutters through two tables joined by record name. The constructor makes one
 * settings record for each row of the first table. The second table is read by model index and
 * tells which record is in force and how far speed and force go. GetSettings and both range
 * methods go through the same row lookup, so they agree on the model.
 */
#include "app/cutting/CQV_MivoCutter_Gcc.h"

#include <functional>
#include <string>

#include "app/cutting/CQV_MivoCutterFamily.h"
#include "app/cutting/CQV_MivoDeviceBrands.h"

namespace {

using Make = std::function<CQV_MivoCutterSettings_Gcc*(CQV_MivoCutter*, const char*)>;
// Turns a settings class into a factory that the table can store. The factory answers a bare new
// object, which the constructor puts straight into m_Records.
template <class S>
Make Of()
{
    return [](CQV_MivoCutter* owner, const char* key) { return new S(owner, key); };
}

struct Record {
    // Handed to the record as its model key, which the lookups by name compare later.
    const char* name;
    // Two names may share a class and still get separate records: "Expert 24" and "Expert 52" do.
    Make make;
};

// Construction order of the records.
const Record kRecords[] = {
    {"GCC", Of<CQV_MivoCutterSettings_Gcc>()},
    {"AR24", Of<CQV_MivoCutterSettings_GccAr24>()},
    {"Bengal", Of<CQV_MivoCutterSettings_GccBengal>()},
    {"Bobcat", Of<CQV_MivoCutterSettings_GccBobcat>()},
    {"Expert 24", Of<CQV_MivoCutterSettings_GccExpert24>()},
    {"Expert 24LX", Of<CQV_MivoCutterSettings_GccExpert24LX>()},
    {"Expert 52", Of<CQV_MivoCutterSettings_GccExpert24>()},
    {"Expert 52LX", Of<CQV_MivoCutterSettings_GccExpert24LX>()},
    {"Expert II 24", Of<CQV_MivoCutterSettings_GccExpertII24>()},
    {"Expert II 24LX", Of<CQV_MivoCutterSettings_GccExpertII24LX>()},
    {"Expert II 52", Of<CQV_MivoCutterSettings_GccExpertII24>()},
    {"Expert II 52LX", Of<CQV_MivoCutterSettings_GccExpertII24LX>()},
    {"Expert PRO", Of<CQV_MivoCutterSettings_GccExpertPro>()},
    {"Puma IV", Of<CQV_MivoCutterSettings_GccExpertProII>()},
    {"Jaguar II", Of<CQV_MivoCutterSettings_GccJaguarII>()},
    {"Jaguar III", Of<CQV_MivoCutterSettings_GccJaguarIII>()},
    {"Jaguar IV", Of<CQV_MivoCutterSettings_GccJaguarIV>()},
    {"Jaguar V", Of<CQV_MivoCutterSettings_GccJaguarV>()},
    {"Jaguar V LX", Of<CQV_MivoCutterSettings_GccJaguarVLX>()},
    {"Puma II", Of<CQV_MivoCutterSettings_GccPumaII>()},
    {"Puma III", Of<CQV_MivoCutterSettings_GccPumaIII>()},
    {"Puma III DX", Of<CQV_MivoCutterSettings_GccPumaIIIDX>()},
    {"Puma IV LX", Of<CQV_MivoCutterSettings_GccPumaIVLX>()},
    {"RX", Of<CQV_MivoCutterSettings_GccRx>()},
    {"RX II", Of<CQV_MivoCutterSettings_GccRxII>()},
    {"Sable", Of<CQV_MivoCutterSettings_GccSable>()},
};

// A row's position is its model index, so a row inserted in the middle shifts the meaning of each
// index after it.
struct Index {
    const char* registered;  // null: not registered
    // Key of the record that GetSettings answers. It can differ from the registered name: index 4
    // registers "Expert 52" but answers "Expert 24".
    const char* record;
    // Upper ends in setting steps, not in cm/s or grams; the lower end is 1 for both.
    int64_t speedMax, forceMax;
};

// By model index; the first 23 are registered in this order.
const Index kIndices[] = {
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
const Index kOther = {nullptr, "GCC", 10, 50};

// Answers a usable row for any index, negative ones included: 25 gives the "Bobcat" row, 26 gives
// kOther.
const Index& IndexRow(int64_t i)
{
    // Signed like the index, so the comparison below mixes no signed and unsigned values.
    constexpr int64_t n = sizeof kIndices / sizeof kIndices[0];
    return i >= 0 && i < n ? kIndices[i] : kOther;
}

} // namespace

CQV_MivoCutter_Gcc::CQV_MivoCutter_Gcc()
{
    // The records must exist before the registration loop below, which searches them by key.
    for (const Record& r : kRecords)
        m_Records.emplace_back(r.make(this, r.name));
    m_Kind = 13;
    m_Brand.SetString("GCC");
    m_Key.SetString("gcc");
    m_ModelIndex = 2;
    // The outer loop runs over the index table, so registration follows model order and not
    // construction order: "Puma IV" is made 14th but registered 19th.
    for (const Index& i : kIndices)
        if (i.registered)
            for (const auto& r : m_Records)
                if (r->GetModelKey().IsEqual(i.registered, true))
                    AddModelObject(r.get());
    // The front record is "GCC" because kRecords starts with it. Keep that row first, as
    // GetSettings falls back on the front record too.
    m_Records.front()->ResetDefaults(QV_RESET_ALL);
    m_Features |= 0x17ef717b;
    m_Features2 |= 0x40;
}

CQV_MivoDevice* CQV_MivoCutter_Gcc::CreateDevice() { return new CQV_MivoDeviceGcc(this); }

CQV_MivoCutterSettings* CQV_MivoCutter_Gcc::GetSettings()
{
    const char* name = IndexRow(m_ModelIndex).record;
    for (const auto& r : m_Records)
        if (r->GetModelKey().IsEqual(name, true))
            return r.get();
    // Reached only if no record carries the row's name, for example after a name was changed in
    // one table but not in the other.
    return m_Records.front().get();
}

void CQV_MivoCutter_Gcc::GetSpeedRange(int64_t* min, int64_t* max)
{
    Mivo_SetRange(min, max, 1, IndexRow(m_ModelIndex).speedMax);
}

void CQV_MivoCutter_Gcc::GetForceRange(int64_t* min, int64_t* max)
{
    Mivo_SetRange(min, max, 1, IndexRow(m_ModelIndex).forceMax);
}

// One step is 3 cm/s, so the top setting of 13 on an "Expert 24" reads "39 cm/s".
void CQV_MivoCutter_Gcc::FormatSpeed(int64_t setting, CQV_String& out) { out.Format("%d cm/s", static_cast<int>(3 * setting)); }

// One step is 5 g: setting 50 reads "250 g".
void CQV_MivoCutter_Gcc::FormatForce(int64_t setting, CQV_String& out) { out.Format("%d g", static_cast<int>(5 * setting)); }
