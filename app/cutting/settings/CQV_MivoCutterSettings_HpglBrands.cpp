/*
 * Describes each brand's models as constant rows of values and built-in materials, and ties every
 * settings class to one of them. A constructor passes its row up to TQV_MivoModelSettings, which
 * applies the dialog part at once and holds the row as m_Row. ResetDefaults later feeds m_Row to
 * the shared reset through ResetWithSensor, and the shared class loads the presets from the same
 * row. To change a model's defaults, change its row; the classes add just the mark sets and a few
 * fields that no row carries.
 */
#include "app/cutting/settings/CQV_MivoCutterSettings_HpglBrands.h"

#include <iterator>

namespace {

// Speed / force, then the pass count where it is not 1; "Pen" draws, with its up speed.
constexpr int32_t kCut = QV_PRESET_CUT, kDraw = QV_PRESET_DRAW;

// Columns: name, text id (0 means use the name), speed, force, cut or draw, move speed, passes,
// and whether it is the current entry. A -1 leaves the preset's own value, so the first row skips
// move speed and passes just to reach the last column.
const QV_MATERIAL_ENTRY kKnkGrooveeList[] = {
    {"Cardstock (Thin)", 0, 4, 80, kCut, -1, -1, true},
    {"Cardstock (Medium)", 0, 4, 95, kCut},
    {"Cardstock (Thick)", 0, 4, 110, kCut, -1, 2},
    {"Craft Plastic (0.02\")", 0, 2, 160, kCut, -1, 2},
    {"Fabric (Cotton)", 0, 8, 130, kCut, -1, 2},
    {"Felt (Wool Blend)", 0, 4, 100, kCut, -1, 3},
    {"Craft Foam", 0, 3, 25, kCut, -1, 2},
    {"Gum Paste", 0, 2, 15, kCut},
    {"Grungeboard", 0, 2, 160, kCut, -1, 2},
    {"Heat Transfer Vinyl", 0, 3, 60, kCut},
    {"Magnet (Self Adhesive)", 0, 5, 90, kCut, -1, 2},
    {"Mylar (0.007\")", 0, 5, 110, kCut, -1, 2},
    {"Paper (Copy/Printer)", 0, 6, 50, kCut},
    {"Rhinestone (Green Rubber)", 0, 4, 75, kCut, -1, 2},
    {"Rhinestone (Flock)", 0, 4, 80, kCut},
    {"Shrinky Dink", 0, 3, 130, kCut},
    {"Vellum (Light)", 0, 7, 60, kCut},
    {"Vinyl", 0, 5, 30, kCut},
    {"Pen", 0, 4, 40, kDraw, 4},
};
const QV_MATERIAL_ENTRY kKnkMaxxAirList[] = {
    {"Acetate (5 mil)", 0, 88, 55, kCut, -1, -1, true},
    {"Aluminum (Soca Can)", 0, 11, 170, kCut, -1, -1, true},
    {"Cardstock (Thin)", 0, 68, 55, kCut, -1, -1, true},
    {"Cardstock (Medium)", 0, 68, 75, kCut},
    {"Cardstock (Thick)", 0, 48, 95, kCut},
    {"Chipboard (0.02\")", 0, 48, 120, kCut, -1, 2},
    {"Chipboard (0.03\")", 0, 28, 175, kCut, -1, 2},
    {"Craft Foam", 0, 48, 10, kCut},
    {"Craft Plastic (0.02\")", 0, 48, 180, kCut, -1, 2},
    {"Fabric (Cotton)", 0, 48, 75, kCut, -1, 2},
    {"Fabric (Denim)", 0, 48, 160, kCut, -1, 2},
    {"Felt (Wool Blend)", 0, 32, 75, kCut},
    {"Magnet (0.035\")", 0, 68, 180, kCut},
    {"Paper (Copy/Printer)", 0, 48, 15, kCut},
    {"Posterboard", 0, 88, 75, kCut},
    {"Rhinestone (Flock)", 0, 20, 60, kCut, -1, 2},
    {"Vellum (Light)", 0, 88, 20, kCut},
    {"Vellum (Heavy)", 0, 88, 70, kCut},
    {"Vinyl", 0, 68, 10, kCut},
    {"Pen", 0, 50, 40, kDraw, 50},
};
// The current entry's 8 and 14 are repeated as the fallback values in kKnkXl, so a change here
// doesn't reach the custom preset by itself.
const QV_MATERIAL_ENTRY kKnkXlList[] = {
    {"Cardstock (Thin)", 0, 8, 14, kCut, -1, -1, true},
    {"Cardstock (Medium)", 0, 8, 18, kCut},
    {"Cardstock (Thick)", 0, 8, 24, kCut, -1, 2},
    {"Chipboard (0.02\")", 0, 4, 27, kCut},
    {"Chipboard (0.03\")", 0, 4, 31, kCut, -1, 2},
    {"Fabric (Cotton)", 0, 8, 26, kCut, -1, 2},
    {"Heat Transfer Vinyl", 0, 8, 21, kCut},
    {"Paper (Copy/Printer)", 0, 8, 12, kCut},
    {"Vellum (Light)", 0, 8, 14, kCut},
    {"Pen", 0, 6, 10, kDraw, 6},
};
// The Zing Air's list is the Zing's at its own speeds.
#define QV_ZING_LIST(Name, fast, slow, pen)                                                                         \
    const QV_MATERIAL_ENTRY Name[] = {                                                                              \
        {"Cardstock (Thin)", 0, fast, 60, kCut, -1, -1, true}, {"Cardstock (Medium)", 0, fast, 90, kCut},           \
        {"Cardstock (Thick)", 0, slow, 120, kCut, -1, 2},      {"Chipboard (0.02\")", 0, slow, 140, kCut},          \
        {"Chipboard (0.03\")", 0, slow, 140, kCut, -1, 2},     {"Fabric (Denim)", 0, slow, 150, kCut, -1, 4},       \
        {"Fabric (Cotton)", 0, slow, 85, kCut, -1, 2},         {"Felt (Wool Blend)", 0, slow, 80, kCut, -1, 2},     \
        {"Craft Foam", 0, slow, 10, kCut, -1, 2},              {"Icing Sheets", 0, fast, 40, kCut},                 \
        {"Heat Transfer Vinyl", 0, fast, 40, kCut},            {"Leather (0.035\")", 0, slow, 100, kCut, -1, 2},    \
        {"Mylar (0.007\")", 0, fast, 90, kCut},                {"Mylar (0.009\")", 0, slow, 100, kCut, -1, 2},      \
        {"Paper (20 lb Copy)", 0, fast, 30, kCut},             {"Posterboard", 0, fast, 120, kCut, -1, 2},          \
        {"Rhinestone Flock", 0, fast, 85, kCut, -1, 2},        {"Shrink Film", 0, fast, 130, kCut, -1, 2},          \
        {"Vellum (Medium)", 0, fast, 75, kCut},                {"Vellum (Heavy)", 0, fast, 90, kCut},               \
        {"Vinyl (Wall,Decal)", 0, fast, 20, kCut},             {"Pen", 0, pen, 20, kDraw, 10},                      \
    };
// The three numbers are speeds for light cuts, heavy cuts and the pen; the forces are shared. Thin
// cardstock thus cuts at 10 on the Zing and 16 on the Zing Air, both with force 60. The pen's move
// speed is 10 in both lists.
QV_ZING_LIST(kKnkZingList, 10, 9, 9)
QV_ZING_LIST(kKnkZingAirList, 16, 11, 10)
#undef QV_ZING_LIST

const QV_MATERIAL_ENTRY kJanomeList[] = {
    {"Cardstock (Medium)", 0, 50, 45, kCut, -1, -1, true},
    {"Cardstock (Heavy)", 0, 50, 55, kCut},
    {"Craft Foam", 0, 50, 65, kCut},
    {"Fabric (Light)", 0, 50, 45, kCut},
    {"Fabric (Heavy)", 0, 50, 50, kCut},
    {"Magnet", 0, 50, 65, kCut},
    {"Paper (Copy/Printer)", 0, 50, 20, kCut},
    {"Vellum (Light)", 0, 50, 25, kCut},
    {"Vinyl", 0, 50, 45, kCut},
};

// Attaches a material list to a row. N is taken from the array, so the count always fits the list.
// The row comes in by value and the changed copy is returned, but it holds just a pointer to the
// list, which must therefore live as long as the row. Speed and force go to the custom preset and
// needn't match an entry: the Zing's 10 and 50 are in no line of its list.
template <size_t N>
constexpr QV_MODEL_ROW Listed(QV_MODEL_ROW row, const QV_MATERIAL_ENTRY (&list)[N], int64_t speed, int64_t force)
{
    row.materials = list;
    row.materialCount = N;
    row.fallbackSpeed = speed;
    row.fallbackPressure = force;
    return row;
}

// Resolution, baud rate, registration marks, curve resolution and jog steps; USB and
// Bluetooth; the TCP port record beside the standard five.
constexpr QV_MODEL_ROW KnkRow(int64_t laserX, int64_t laserY, int64_t baud)
{
    // Only the laser offset and the baud rate differ between the KNK rows built here. The TCP bit
    // in extraPorts is what makes the shared reset include the TCP port record.
    return {.dialogBits = 0x8207, .extraOptions = 2, .printCutSwitch = true, .layerListSwitch = true,
            .jobAreaSwitch = true, .readMode = 1, .laserX = laserX, .laserY = laserY, .softwareSpeed = true,
            .connectionMask = 0x9, .extraPorts = QV_CONN_TCP, .flow = 5, .baud = baud, .tcpPort = 8080,
            .blades = QV_BLADES_PATTERN};
}

// Three classes use this row: the plain KNK, the Groove-E and the Maxx. A change here reaches all
// of them.
const QV_MODEL_ROW kKnkGroovee = Listed(KnkRow(572, 952, 57600), kKnkGrooveeList, 4, 80);
const QV_MODEL_ROW kKnkMaxxAir = Listed(KnkRow(572, 952, 38400), kKnkMaxxAirList, 68, 55);
const QV_MODEL_ROW kKnkXl = Listed(KnkRow(572, 952, 57600), kKnkXlList, 8, 14);
// The two Zing rows differ in their material list alone.
const QV_MODEL_ROW kKnkZing = Listed(KnkRow(40, 910, 57600), kKnkZingList, 10, 50);
const QV_MODEL_ROW kKnkZingAir = Listed(KnkRow(40, 910, 57600), kKnkZingAirList, 10, 50);

const QV_MODEL_ROW kVinylExpress{.dialogBits = 0x8003, .laserX = 445, .laserY = 445, .flow = 12, .baud = 9600};
const QV_MODEL_ROW kJanome = Listed({.dialogBits = 0x800B, .extraOptions = 8, .printCutSwitch = true,
                                     .layerListSwitch = true, .jobAreaSwitch = true, .readMode = 1,
                                     .softwareSpeed = true, .markType = 3, .connectionMask = 0x9, .flow = 4,
                                     .baud = 38400, .blades = QV_BLADES_PATTERN},
                                    kJanomeList, 50, 50);
// The language is given as a reset value, so it is set when a reset's mask has the command
// language bit, not by the constructor.
const QV_MODEL_ROW kMasterVinylCutter{.dialogBits = 0x8003, .laserX = 445, .laserY = 445,
                                      .cutMode = CQV_MivoCutterSettings::CUTMODE_ORIGIN, .language = 1, .flow = 6,
                                      .baud = 9600};

// The row's values, with the sensor offset at the factory's laser offset.
void ResetWithSensor(CQV_MivoCutterSettings& s, const QV_MODEL_ROW& row, uint64_t mask)
{
    // The shared reset doesn't touch the sensor offset, so it is set here, on each call and
    // without looking at the mask. Resetting just the serial line of a Zing still puts its sensor
    // at 40, 910, while the laser offset in use stays as it was.
    Mivo_ApplyModelReset(s, row, mask);
    s.m_nSensorOffsetX = row.laserX;
    s.m_nSensorOffsetY = row.laserY;
}

}  // namespace

// A KNK without a model of its own gets the Groove-E's row.
CQV_MivoCutterSettings_Knk::CQV_MivoCutterSettings_Knk(CQV_MivoCutter* owner, const char* key)
    : CQV_MivoCutterSettings_Knk(owner, key, kKnkGroovee)
{
}

CQV_MivoCutterSettings_Knk::CQV_MivoCutterSettings_Knk(CQV_MivoCutter* owner, const char* key, const QV_MODEL_ROW& row)
    : TQV_MivoModelSettings<CQV_MivoCutterSettings_Hpgl>(owner, key, row)
{
    // The mark set is added in this constructor because the public one and those of all the models
    // pass through it; adding it in a model as well would give that model two.
    AddMarks<CQV_MivoRegMarks>(owner);
}

void CQV_MivoCutterSettings_Knk::ResetDefaults(uint64_t mask)
{
    ResetWithSensor(*this, m_Row, mask);
    // The shared reset clears the origin offset under this bit but knows nothing of the tool
    // offset.
    if (mask & QV_RESET_ORIGIN)
        m_nToolOffsetX = m_nToolOffsetY = 0;
}

CQV_MivoCutterSettings_KnkGroovee::CQV_MivoCutterSettings_KnkGroovee(CQV_MivoCutter* owner, const char* key)
    : CQV_MivoCutterSettings_Knk(owner, key, kKnkGroovee)
{
}

// Runs on the Groove-E's row, so it differs from that model in its key alone. The MaxxAir has its
// own row, with 38400 baud instead of 57600.
CQV_MivoCutterSettings_KnkMaxx::CQV_MivoCutterSettings_KnkMaxx(CQV_MivoCutter* owner, const char* key)
    : CQV_MivoCutterSettings_Knk(owner, key, kKnkGroovee)
{
}

CQV_MivoCutterSettings_KnkMaxxAir::CQV_MivoCutterSettings_KnkMaxxAir(CQV_MivoCutter* owner, const char* key)
    : CQV_MivoCutterSettings_Knk(owner, key, kKnkMaxxAir)
{
}

CQV_MivoCutterSettings_KnkXl::CQV_MivoCutterSettings_KnkXl(CQV_MivoCutter* owner, const char* key)
    : CQV_MivoCutterSettings_Knk(owner, key, kKnkXl)
{
}

CQV_MivoCutterSettings_KnkZing::CQV_MivoCutterSettings_KnkZing(CQV_MivoCutter* owner, const char* key)
    : CQV_MivoCutterSettings_Knk(owner, key, kKnkZing)
{
    // Set here since the row has no field for it; the resets in this class chain leave it alone.
    m_bHasLaserPointer = true;
}

CQV_MivoCutterSettings_KnkZingAir::CQV_MivoCutterSettings_KnkZingAir(CQV_MivoCutter* owner, const char* key)
    : CQV_MivoCutterSettings_Knk(owner, key, kKnkZingAir)
{
    m_bHasLaserPointer = true;
}

CQV_MivoCutterSettings_VinylExpress::CQV_MivoCutterSettings_VinylExpress(CQV_MivoCutter* owner, const char* key)
    : TQV_MivoModelSettings<CQV_MivoCutterSettings_Hpgl>(owner, key, kVinylExpress)
{
}

// With this row both the laser default and the sensor end at 445, 445.
void CQV_MivoCutterSettings_VinylExpress::ResetDefaults(uint64_t mask) { ResetWithSensor(*this, m_Row, mask); }

CQV_MivoCutterSettings_JanomeArtisticCut::CQV_MivoCutterSettings_JanomeArtisticCut(CQV_MivoCutter* owner,
                                                                                   const char* key)
    : TQV_MivoModelSettings<CQV_MivoCutterSettings_Hpgl>(owner, key, kJanome)
{
    // The order matters: GetRegMarks asks for set 1, which has to be the standard one added
    // second. Swapping the two lines would make print and cut read the KOALA marks.
    AddMarks<CQV_MivoRegMarks_Koala>(owner);
    AddMarks<CQV_MivoRegMarks>(owner);
}

void CQV_MivoCutterSettings_JanomeArtisticCut::ResetDefaults(uint64_t mask) { ResetWithSensor(*this, m_Row, mask); }

CQV_MivoCutterSettings_MasterVinylCutter::CQV_MivoCutterSettings_MasterVinylCutter(CQV_MivoCutter* owner,
                                                                                   const char* key)
    : TQV_MivoModelSettings<CQV_MivoCutterSettings_Hpgl>(owner, key, kMasterVinylCutter)
{
    AddMarks<CQV_MivoRegMarks>(owner);
}

// Under the cut mode bit this row selects CUTMODE_ORIGIN, and under the language bit language 1.
void CQV_MivoCutterSettings_MasterVinylCutter::ResetDefaults(uint64_t mask) { ResetWithSensor(*this, m_Row, mask); }
