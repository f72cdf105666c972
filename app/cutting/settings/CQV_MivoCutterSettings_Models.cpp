/*
 * Turns a table row per cutter model into settings: dialog options at construction, default values
 * at reset, and blade and material presets when those are loaded. The four Mivo_ functions do the
 * work on any settings object, and TQV_MivoModelSettings calls them from its constructor and
 * overrides with the row it was given. Most models are therefore just a row and a constructor
 * line. The KNK Force, the Rheinstern LB and the two Dovrel Kartos add their own code, which runs
 * the row's reset first and then overwrites what differs. In the optional fields a negative number
 * means that the row gives no value.
 */
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "toolkit/ui/CQV_ControlDropList.h"

#include <string>

namespace {

// --- material lists ---

const QV_MATERIAL_ENTRY kListP[] = {
    {"Copy Paper", 0, 3, 10, 0, -1, -1, true},  {"Construction Paper", 0, 3, 13, 0}, {"Cardstock", 0, 3, 15, 0},
    {"Chipboard", 0, 2, 25, 0},                 {"Vellum", 0, 3, 14, 0},             {"Vinyl", 0, 3, 13, 0},
    {"Pen", 0, 4, 3, 0},
};
// Columns as the preset loader reads them: name, text id, speed, pressure, type, move speed,
// passes, current, abt. The last four may be left off.
const QV_MATERIAL_ENTRY kListG[] = {
    {"Copy Paper", 0, 2, 2, 0, -1, -1, true}, {"Construction Paper", 0, 2, 4, 0}, {"Cardstock", 0, 1, 5, 0},
    {"Vellum", 0, 2, 3, 0},                   {"Vinyl", 0, 2, 2, 0},              {"Pen", 0, 2, 2, 0},
};
const QV_MATERIAL_ENTRY kListX[] = {
    {"Copy Paper", 0, 10, 10, 0, -1, -1, true}, {"Construction Paper", 0, 10, 25, 0}, {"Cardstock", 0, 5, 30, 0},
    {"Vellum", 0, 3, 14, 0},                    {"Vinyl", 0, 8, 9, 0},                {"Pen", 0, 10, 10, 0},
};
// The pen line goes one column further than the plain ones: its last 50 is the move speed.
const QV_MATERIAL_ENTRY kListB[] = {{"Copy Paper", 0, 67, 50, 0, -1, -1, true}, {"Pen", 0, 50, 30, 1, 50}};
// Shared by both KOALA rows, so an edit changes the two models together.
const QV_MATERIAL_ENTRY kListK[] = {{"Copy Paper", 0, 4, 50, 0, -1, -1, true}, {"Pen", 0, 4, 30, 1, 4}};
// The current entry is copy paper in the middle of the list; the flag, not the position, decides.
const QV_MATERIAL_ENTRY kListV[] = {
    {"Acrylic (0.2 mm)", 0, 2, 35, 0},     {"Balsa Wood (1.75 mm)", 0, 3, 30, 0},
    {"Cardstock (Thick)", 0, 3, 15, 0},    {"Cardstock (Smooth)", 0, 4, 18, 0},
    {"Cardstock (Textured)", 0, 3, 18, 0}, {"Chipboard", 0, 2, 35, 0},
    {"Copy Paper", 0, 3, 10, 0, -1, -1, true},
    {"Fabric", 0, 3, 20, 0},               {"Fabric Paper", 0, 2, 15, 0},
    {"Felt Paper (1.75 mm)", 0, 3, 40, 0}, {"Flocked Paper", 0, 3, 15, 0},
    {"Pen", 0, 2, 8, 1, 2},
};
const QV_MATERIAL_ENTRY kListN[] = {{"Copy Paper", 0, 2, 40, 0, -1, -1, true}};
// The names are null because each entry has a text id, and the loader looks at the name only when
// the id is 0. Entry 1329 is the one in these tables that turns abt on; it has to spell out -1, -1
// and false to reach that column.
const QV_MATERIAL_ENTRY kListD[] = {
    {nullptr, 1323, 16, 70, 0},  {nullptr, 1324, 14, 90, 0, -1, -1, true},
    {nullptr, 1325, 12, 110, 0}, {nullptr, 1326, 7, 100, 0},
    {nullptr, 1327, 14, 90, 0},  {nullptr, 1328, 15, 40, 0},
    {nullptr, 1329, 6, 150, 0, -1, -1, false, true},
    {nullptr, 1330, 8, 140, 0},  {nullptr, 1331, 6, 70, 0},
    {nullptr, 1332, 10, 140, 0}, {nullptr, 1333, 8, 118, 0},
    {nullptr, 1334, 10, 25, 0},  {nullptr, 1335, 10, 120, 0},
    {nullptr, 1336, 6, 100, 1},  {nullptr, 1337, 6, 100, 1},
    {nullptr, 1338, 6, 100, 1},
};
// A model that adds no built-in material preset has an own, empty list.
const QV_MATERIAL_ENTRY kListNone[] = {{"", 0, 0, 0, 0}};

// Returns a copy of the row with the list, its length and the custom preset's speed and pressure
// filled in. The length is deduced from the array. For kListNone it is 1, since an array can't be
// empty, so the loader recognises that list by its address instead of its count.
template <size_t N>
constexpr QV_MODEL_ROW WithList(QV_MODEL_ROW row, const QV_MATERIAL_ENTRY (&list)[N], int64_t speed, int64_t pressure)
{
    row.materials = list;
    row.materialCount = N;
    row.fallbackSpeed = speed;
    row.fallbackPressure = pressure;
    return row;
}

// With ignoresMask any reset of this model is a full one, even when the caller asks for a single
// group.
const QV_MODEL_ROW kCutPlugin{.unitsPerInch = 404, .compWidth = 0, .compAngle = 0, .bladeOffset = 0.0,
                              .overcut = 0.0, .flow = 4, .baud = 200000, .ignoresMask = true};
// The 38 and 46 appear twice because they go to different places: bladeOffset and overcut into the
// tool at reset, the bladePreset pair into the "Blade" preset. Changing one pair leaves the other
// as it is.
const QV_MODEL_ROW kPazzles = WithList(
    {.dialogBits = 0x8001, .unitsPerInch = 1595, .bladeOffset = 38.0, .overcut = 46.0, .softwareSpeed = true,
     .flow = 4, .baud = 57600, .minRead = 0, .waitTenths = 200, .blades = QV_BLADES_PATTERN,
     .bladePresetOffset = 38, .bladePresetOvercut = 46},
    kListP, 3, 13);
const QV_MODEL_ROW kRabbit{.dialogBits = 0x8003, .laserX = 445, .laserY = 445, .connectionMask = 0x41};
const QV_MODEL_ROW kGerCutter{.dialogBits = 0x8003, .laserX = 445, .laserY = 445};
const QV_MODEL_ROW kRoland{.dialogBits = 0x5, .readMode = 2, .laserX = 572, .laserY = 952, .connectionMask = 0x43};
// The zeros here are real values: only a negative number means not given, so the write time-out is
// set to 0. With writeXonXoff false the reset leaves the two flow characters as they were.
const QV_MODEL_ROW kGazelle = WithList(
    {.dialogBits = 0x8005, .readMode = 1, .laserX = 750, .laserY = 500, .unitsPerInch = 1000,
     .connectionMask = 0x41, .flow = 0, .baud = 9600, .writeXonXoff = false, .readTimeout = 500, .writeTimeout = 0,
     .reserved0 = 500, .blades = QV_BLADES_PATTERN},
    kListG, 2, 2);
const QV_MODEL_ROW kPazzlesMighty{.dialogBits = 0x8003, .laserX = 445, .laserY = 445, .cutMode = 1, .flow = 1,
                                  .baud = 19200};
// A language given as languageAtConstruction is set once by the constructor, whatever mask a later
// reset has. The rows that use .language instead get it from a reset with the command language
// bit.
const QV_MODEL_ROW kPlotterHpgl{.dialogBits = 0x8007, .extraOptions = 2, .languageAtConstruction = 1, .readMode = 1,
                                .laserX = 682, .laserY = 972, .softwareSpeed = true, .markType = 1,
                                .connectionMask = 0x41, .flow = 5, .baud = 38400, .blades = QV_BLADES_PATTERN};
// kListNone gives this model no built-in materials, yet the custom preset still gets 67 and 50.
const QV_MODEL_ROW kPlotterDmpl = WithList(
    {.dialogBits = 0x8007, .extraOptions = 2, .languageAtConstruction = 2, .readMode = 1, .laserX = 682,
     .laserY = 972, .softwareSpeed = true, .markType = 1, .flow = 5, .baud = 38400, .blades = QV_BLADES_PATTERN},
    kListNone, 67, 50);
const QV_MODEL_ROW kXyron = WithList(
    {.dialogBits = 0x5, .bladeListPlain = true, .readMode = 2, .unitsPerInch = kMivoGpglStepsPerInch, .compWidth = 0, .compAngle = 0,
     .bladeOffset = 0.0, .overcut = 0.0, .softwareSpeed = true, .language = 3, .flow = 0, .baud = 9600,
     .readTimeout = 500, .writeTimeout = 0, .reserved0 = 500},
    kListX, 8, 10);
const QV_MODEL_ROW kBlackCat = WithList(
    {.dialogBits = 0x8007, .extraOptions = 2, .printCutSwitch = true, .layerListSwitch = true, .jobAreaSwitch = true,
     .readMode = 1, .laserX = 572, .laserY = 952, .softwareSpeed = true, .markType = 1, .connectionMask = 0x9,
     .flow = 5, .baud = 38400, .blades = QV_BLADES_PATTERN},
    kListB, 67, 50);
// QV_BLADES_NONE adds no blade preset at all, unlike QV_BLADES_BASE, which loads the base's.
const QV_MODEL_ROW kBlackCatPro{.dialogBits = 0x800B, .extraOptions = 8, .readMode = 2, .softwareSpeed = true,
                                .markType = 3, .connectionMask = 0x9, .flow = 4, .baud = 38400,
                                .blades = QV_BLADES_NONE};
const QV_MODEL_ROW kKoalaAutoMark = WithList(
    {.dialogBits = 0x800B, .extraOptions = 8, .printCutSwitch = true, .layerListSwitch = true, .jobAreaSwitch = true,
     .readMode = 2, .softwareSpeed = true, .markType = 3, .connectionMask = 0x9, .flow = 4, .baud = 38400,
     .blades = QV_BLADES_PATTERN},
    kListK, 4, 50);
// Clearing 0x800F and then setting 0x8007 makes sure that bit 0x8 ends off, even if the parent had
// turned it on. Setting bits alone couldn't do that.
const QV_MODEL_ROW kKoalaManual = WithList(
    {.dialogBits = 0x8007, .dialogClear = 0x800F, .extraOptions = 2, .readMode = 1, .laserX = 572, .laserY = 952,
     .softwareSpeed = true, .markType = 1, .connectionMask = 0x9, .flow = 4, .baud = 38400,
     .blades = QV_BLADES_PATTERN},
    kListK, 4, 50);
const QV_MODEL_ROW kRheinstern{.dialogBits = 0x8007, .extraOptions = 2, .readMode = 1, .laserX = 445, .laserY = 445,
                               .unitsPerInch = 1000, .cutMode = 1, .markType = 1, .extraPorts = 0x40, .flow = 1,
                               .baud = 9600};
// Applied on top of kRheinstern by the LB's reset, so it has to state each value that must differ,
// such as the zero blade offset and overcut.
const QV_MODEL_ROW kRheinsternLB{.dialogBits = 0x8007, .extraOptions = 2, .readMode = 1, .unitsPerInch = 1000,
                                 .bladeOffset = 0.0, .overcut = 0.0, .cutMode = 1, .markType = 1, .extraPorts = 0x40,
                                 .flow = 1, .baud = 9600, .blades = QV_BLADES_PATTERN};
const QV_MODEL_ROW kRamtin{.dialogBits = 0x8003, .laserX = 445, .laserY = 445, .language = 1};
const QV_MODEL_ROW kRedsail{.dialogBits = 0x8007, .extraOptions = 2, .readMode = 1, .bladeOffset = 0.0,
                            .overcut = 0.0, .cutMode = 1, .markType = 1, .extraPorts = 0x40, .flow = 1, .baud = 9600,
                            .blades = QV_BLADES_PATTERN};
// The axes have their own resolution: 1596 across X and 1613 across Y, while the common value
// stays 1595. clearHalt = 0 is a given value and switches the flag off.
const QV_MODEL_ROW kPazzlesVue = WithList(
    {.dialogBits = 0x8009, .extraOptions = 0x1F0, .readMode = 2, .unitsPerInch = 1595, .unitsX = 1596,
     .unitsY = 1613, .bladeOffset = 38.0, .overcut = 46.0, .softwareSpeed = true, .markType = 5, .flow = 4,
     .baud = 57600, .readTimeout = 100, .writeTimeout = 200, .minRead = 0, .waitTenths = 200, .outEndpoint = 2,
     .inEndpoint = 130, .clearHalt = 0, .blades = QV_BLADES_PATTERN, .bladePresetOffset = 38,
     .bladePresetOvercut = 46},
    kListV, 3, 15);
const QV_MODEL_ROW kSeiki{.dialogBits = 0x8003, .laserX = 445, .laserY = 445};
const QV_MODEL_ROW kKatana = WithList(
    {.dialogBits = 0x8003, .laserX = 572, .laserY = 952, .blades = QV_BLADES_PATTERN}, kListN, 2, 40);
// The -20 is a real offset. The laser values are copied without the test for negative numbers that
// the optional fields go through.
const QV_MODEL_ROW kDovrelKarto2 = WithList(
    {.dialogBits = 0x1FFC5, .extraOptions = 3, .bladeListPlain = true, .layerListSwitch = true,
     .jobAreaSwitch = true, .readMode = 1, .laserX = -20, .laserY = 892, .bladeOffset = 28.0, .overcut = 40.0,
     .softwareSpeed = true, .markType = 0, .connectionMask = 0x9, .extraPorts = 0x100, .flow = 1, .baud = 38400,
     .blades = QV_BLADES_LOCALIZED},
    kListD, 10, 25);

// The one row here that connects by TCP alone: the mask, the kind and the extra port record all
// name it. It gives no blade values, as the class's own reset sets those for both holders.
const QV_MODEL_ROW kKnkForce{.dialogBits = 0x408005, .extraOptions = 0x1002, .layerListSwitch = true,
                             .jobAreaSwitch = true, .readMode = 1, .laserX = 850, .laserY = 228,
                             .softwareSpeed = true, .connectionMask = QV_CONN_TCP, .connectionKind = QV_PORT_TCP, .extraPorts = QV_CONN_TCP,
                             .flow = 5, .baud = 57600, .tcpPort = 54322};

const QV_MODEL_ROW kAsc365{.dialogBits = 0x8001, .readMode = 1};

// Names and text ids are mixed: an entry with id 0 shows the name written here, the others the
// text for their id.
const QV_MATERIAL_ENTRY kListKarto[] = {
    {nullptr, 1323, 68, 89, 0},  {nullptr, 1324, 68, 111, 0, -1, -1, true},
    {nullptr, 1325, 68, 133, 0}, {nullptr, 1326, 12, 148, 0},
    {"Vellum L", 0, 48, 111, 0}, {nullptr, 1327, 48, 133, 0},
    {nullptr, 1328, 68, 64, 0},  {nullptr, 1329, 28, 133, 0},
    {"Shrink Film, 10 mil", 0, 28, 148, 0},
    {"Foil (Craft), 2-3 mil", 0, 28, 89, 0},
    {"Foil (Craft), 5 mil", 0, 28, 111, 0},
    {nullptr, 1332, 12, 89, 0},  {nullptr, 1333, 68, 111, 0},
    {nullptr, 1334, 68, 64, 0},  {nullptr, 1335, 68, 89, 0},
    {nullptr, 1336, 48, 34, 1},  {nullptr, 1337, 28, 30, 1},
    {nullptr, 1338, 48, 38, 1},
};
// The laser offset 855, 0 is written again as the sensor offset in the class's ResetDefaults, so
// the two places go together.
const QV_MODEL_ROW kDovrelKarto = WithList(
    {.dialogBits = 0x7FC5, .extraOptions = 3, .bladeListPlain = true, .layerListSwitch = true,
     .jobAreaSwitch = true, .readMode = 1, .laserX = 855, .laserY = 0, .bladeOffset = 28.0, .overcut = 40.0,
     .softwareSpeed = true, .markType = 0, .connectionMask = 0x41, .flow = 4, .baud = 38400,
     .blades = QV_BLADES_PATTERN, .bladePresetOffset = 28, .bladePresetOvercut = 40},
    kListKarto, 68, 64);

// Reset for each model under the ports bit. The kinds in kExtraPorts below are reset only when the
// row asks for them.
constexpr int32_t kStandardPorts[] = {QV_PORT_USB, QV_PORT_SERIAL, QV_PORT_PARALLEL, QV_PORT_BLUETOOTH,
                                      QV_PORT_LOCALNET};
// Pairs a connection bit with the port kind whose record it stands for, as the two are numbered
// separately.
struct ExtraPort {
    // Tested against the row's extraPorts.
    int64_t bit;
    int32_t kind;
};
constexpr ExtraPort kExtraPorts[] = {{QV_CONN_PRINTER, QV_PORT_PRINTER},
                                     {QV_CONN_BLUETOOTHLE, QV_PORT_BLUETOOTHLE},
                                     {QV_CONN_TCP, QV_PORT_TCP}};

// Copies an optional row value. Negative means not given and keeps the field; 0 is copied like any
// other number.
void SetIf(int64_t& field, int64_t value)
{
    if (value >= 0)
        field = value;
}

} // namespace

// Runs once, from the constructor of TQV_MivoModelSettings, after the parent has set its own
// options. It sets no cutting values; those wait for ResetDefaults.
void Mivo_ApplyModelConstruction(CQV_MivoCutterSettings& s, const QV_MODEL_ROW& row)
{
    // Clear before set: the other way round, bits named in both masks would end off.
    s.m_DialogOptions &= ~row.dialogClear;
    s.m_DialogOptions |= row.dialogBits;
    // Replaced as a whole, not merged like the dialog options, so a row must carry each extra bit
    // its model needs.
    s.m_ExtraOptions = row.extraOptions;
    if (row.bladeListPlain)
        s.m_bBladeListSizes = s.m_bBladeListHolders = false;
    // The switches are only ever turned on. A false in the row means that the parent's setting
    // stays, not that the switch goes off.
    if (row.printCutSwitch)
        s.m_bPrintCutSwitch = true;
    if (row.layerListSwitch)
        s.m_bLayerListSwitch = true;
    if (row.jobAreaSwitch)
        s.m_bJobAreaSwitch = true;
    if (row.languageAtConstruction >= 0)
        s.m_nCommandLanguage = row.languageAtConstruction;
}

// Writes the row's defaults for the groups named in the mask. The parent's ResetDefaults isn't
// called, and fields without a place in the row, such as the sensor and tool offsets, are left to
// the model classes. Only the first tool is set; a model with two holders has to fill the second
// itself.
void Mivo_ApplyModelReset(CQV_MivoCutterSettings& s, const QV_MODEL_ROW& row, uint64_t mask)
{
    // Must come before the first test of the mask. The change is local, so code in a caller still
    // sees the mask it was given.
    if (row.ignoresMask)
        mask = QV_RESET_ALL;
    // The factory values are recorded on each call, while the offsets in use change only with
    // their bit. A user's own laser offset therefore survives a partial reset, with the default
    // still there to compare or copy.
    s.m_nLaserOffsetDefaultX = row.laserX;
    s.m_nLaserOffsetDefaultY = row.laserY;
    if (mask & QV_RESET_LASER) {
        s.m_nLaserOffsetX = row.laserX;
        s.m_nLaserOffsetY = row.laserY;
    }
    if (mask & QV_RESET_RESOLUTION) {
        s.m_nUnitsPerInch = row.unitsPerInch;
        // An axis without its own value takes the common one: a row with 1000 units and no unitsX
        // gets 1000 in X as well.
        s.m_nUnitsPerInchX = row.unitsX >= 0 ? row.unitsX : row.unitsPerInch;
        s.m_nUnitsPerInchY = row.unitsY >= 0 ? row.unitsY : row.unitsPerInch;
    }
    if (mask & QV_RESET_ORIGIN)
        s.m_nOriginOffsetX = s.m_nOriginOffsetY = 0;
    if (mask & QV_RESET_COMPENSATION) {
        s.m_nCompBladeWidth = row.compWidth;
        s.m_nCompMinAngle = row.compAngle;
        s.m_Tool0.m_dBladeOffset = row.bladeOffset;
        s.m_Tool0.m_dOvercut = row.overcut;
    }
    if (mask & QV_RESET_CUT_OPTIONS)
        s.m_bUseSoftwareSpeedForce = row.softwareSpeed;
    if (mask & QV_RESET_CUT_MODE)
        s.m_nCutMode = static_cast<CQV_MivoCutterSettings::CUTMODE_TYPE>(row.cutMode);
    // Both conditions are needed. Type 0 is a valid mark type, used by the Dovrel rows, so the
    // test is for negative and not for zero.
    if ((mask & QV_RESET_PRINT_AND_CUT) && row.markType >= 0)
        s.m_nRegMarkType = row.markType;
    if ((mask & QV_RESET_COMMAND_LANGUAGE) && row.language >= 0)
        s.m_nCommandLanguage = row.language;
    // The connection choice follows the row on each reset, whatever the mask.
    s.m_ConnectionMask = row.connectionMask;
    s.m_nConnectionKind = row.connectionKind;
    if (mask & QV_RESET_PORTS) {
        for (int32_t kind : kStandardPorts)
            QV_DevicePortReset(s.GetPortOfKind(kind), kind);
        // For the KNK Force this loop resets the TCP record after the standard five; a bit that
        // matches no table line does nothing.
        for (const ExtraPort& e : kExtraPorts)
            if (row.extraPorts & e.bit)
                QV_DevicePortReset(s.GetPortOfKind(e.kind), e.kind);
    }
    if (mask & QV_RESET_SERIAL) {
        QV_SERIAL_SETTINGS& serial = s.m_Serial;
        serial.nParity = 0;
        serial.nStopBits = 0;
        serial.nDataBits = 8;
        serial.nFlowControl = row.flow;
        serial.nSpeed = row.baud;
        // 17 and 19 are the usual XON and XOFF characters, 0x11 and 0x13. A row with writeXonXoff
        // false keeps the ones already set.
        if (row.writeXonXoff) {
            serial.cXon = 17;
            serial.cXoff = 19;
        }
        // From here on each value is optional, so what the row doesn't give stays as it was before
        // the reset instead of becoming 0.
        SetIf(serial.nExtra1, row.readTimeout);
        SetIf(serial.nExtra2, row.writeTimeout);
        SetIf(serial.nExtra3, row.reserved0);
        SetIf(serial.nMinRead, row.minRead);
        SetIf(serial.nReadWaitTenths, row.waitTenths);
        SetIf(serial.nTcpPort, row.tcpPort);
        SetIf(serial.nExtra4, row.outEndpoint);
        SetIf(serial.nExtra5, row.inEndpoint);
        // Tested by hand because the flag is a uint8_t and SetIf takes an int64_t reference.
        if (row.clearHalt >= 0)
            serial.bExtraFlag = static_cast<uint8_t>(row.clearHalt);
    }
}

// Fills the first tool's blade list in the way the row chooses. Nothing is removed first, so the
// presets come on top of whatever the manager already holds.
void Mivo_AddModelBladePresets(CQV_MivoCutterSettings& s, const QV_MODEL_ROW& row)
{
    CQV_MivoBladePresetManager* m = s.GetToolBladePresetManager(0);
    switch (row.blades) {
    case QV_BLADES_BASE:
        // The qualified name picks the base's own version. A virtual call would reach the override
        // in TQV_MivoModelSettings, which calls this function again without end.
        s.CQV_MivoCutterSettings::LoadDefaultBladePresets();
        break;
    case QV_BLADES_PATTERN:
        // The offset and overcut come from the row's bladePreset pair, not from the values that a
        // reset puts into the tool.
        m->AddStandardPreset(new CQV_MivoBladePreset("Blade", row.bladePresetOffset, row.bladePresetOvercut,
                                                     QV_BLADE_OFFSET | QV_BLADE_OVERCUT, QV_PRESET_CUT),
                             true);
        m->AddStandardPreset(new CQV_MivoBladePreset("Pen", 0, 0, QV_BLADE_OFFSET | QV_BLADE_OVERCUT, QV_PRESET_DRAW),
                             false);
        break;
    case QV_BLADES_LOCALIZED:
        // The names come from text ids, and the 28 and 40 are fixed here instead of read from the
        // row. They equal the blade offset and overcut of kDovrelKarto2, the row that uses this
        // case.
        m->AddStandardPreset(new CQV_MivoBladePreset(CQV_String(1199UL).GetString(), 28, 40, 0, QV_PRESET_CUT), true);
        m->AddStandardPreset(new CQV_MivoBladePreset(CQV_String(1200UL).GetString(), 0, 0, 0, QV_PRESET_DRAW), false);
        break;
    case QV_BLADES_NONE:
        break;
    }
}

// Three cases: no list loads the base's materials and ignores the row's fallback values; kListNone
// adds nothing but sets the custom preset; any other list does both.
void Mivo_AddModelMaterialPresets(CQV_MivoCutterSettings& s, const QV_MODEL_ROW& row)
{
    if (!row.materials) {
        // Qualified for the same reason as the blade presets: the override would lead straight
        // back here.
        s.CQV_MivoCutterSettings::LoadDefaultMaterialPresets();
        return;
    }
    CQV_MivoCutMaterialPresetManager* m = s.GetToolMaterialPresetManager(0);
    // The address test keeps the single dummy entry of kListNone from becoming a nameless preset.
    for (size_t i = 0; i < row.materialCount && row.materials != kListNone; ++i) {
        const QV_MATERIAL_ENTRY& e = row.materials[i];
        // A text id other than 0 wins over the name, which may then be null.
        const CQV_String name = e.textId ? CQV_String(e.textId) : CQV_String(e.name);
        auto* p = new CQV_MivoCutMaterialPreset(name.GetString(), e.speed, e.pressure, e.type);
        // The preset is still being filled in after it has been added, so the manager has to hold
        // this very object and not a copy.
        m->AddBuiltIn(p, e.current);
        // Negative leaves what the preset's constructor chose. An entry of {"Pen", 0, 4, 30, 1, 4}
        // gets move speed 4 and keeps its passes.
        if (e.moveSpeed >= 0)
            p->SetMoveSpeed(e.moveSpeed, true);
        if (e.passes >= 0)
            p->SetPasses(e.passes, true);
        if (e.abt)
            p->SetAbt(true, true);
    }
    // The custom preset is what the user starts from without picking a material. It takes just
    // speed and pressure from the row.
    CQV_MivoCutMaterialPreset* fallback = m->GetCustom(nullptr);
    fallback->SetSpeed(row.fallbackSpeed, true);
    fallback->SetPressure(row.fallbackPressure, true);
}

// --- the shared class ---

template <typename Parent>
TQV_MivoModelSettings<Parent>::TQV_MivoModelSettings(CQV_MivoCutter* owner, const char* key, const QV_MODEL_ROW& row)
    : Parent(owner, key), m_Row(row)
{
    // The parent is complete by now, so the row's bits go over its options. ResetDefaults is not
    // called here; until it runs, the row's cutting values are not in the fields.
    Mivo_ApplyModelConstruction(*this, row);
}

// Works from the row alone. For a model built on the HPGL parent, that family's ResetDefaults is
// not run, so its values count only where the row holds the same ones.
template <typename Parent>
void TQV_MivoModelSettings<Parent>::ResetDefaults(uint64_t mask)
{
    Mivo_ApplyModelReset(*this, m_Row, mask);
}

template <typename Parent>
void TQV_MivoModelSettings<Parent>::LoadDefaultBladePresets()
{
    Mivo_AddModelBladePresets(*this, m_Row);
}

template <typename Parent>
void TQV_MivoModelSettings<Parent>::LoadDefaultMaterialPresets()
{
    Mivo_AddModelMaterialPresets(*this, m_Row);
}

// The template's bodies are in this .cpp, so other sources can link only against the parents
// instantiated here. A model on a new parent class needs another line.
template class TQV_MivoModelSettings<CQV_MivoCutterSettings>;
template class TQV_MivoModelSettings<CQV_MivoCutterSettings_Hpgl>;

// --- the models ---

#define QV_MODEL_CONSTRUCTOR(Name, Row, ...)                                                     \
    Name::Name(CQV_MivoCutter* owner, const char* key) : Name(owner, key, Row) { __VA_ARGS__; }

// Each line defines the two-argument constructor, which delegates to the one taking a row; what
// follows the row becomes the body. The body belongs to the two-argument form alone, so a subclass
// that passes its own row gets none of these mark sets and has to add its own, as the Rheinstern
// LB does. With nothing after the row the body is empty.
QV_MODEL_CONSTRUCTOR(CQV_MivoCutterSettings_CutPlugin, kCutPlugin)
QV_MODEL_CONSTRUCTOR(CQV_MivoCutterSettings_Pazzles, kPazzles)
QV_MODEL_CONSTRUCTOR(CQV_MivoCutterSettings_Rabbit, kRabbit)
QV_MODEL_CONSTRUCTOR(CQV_MivoCutterSettings_GerCutter, kGerCutter)
QV_MODEL_CONSTRUCTOR(CQV_MivoCutterSettings_Roland, kRoland, AddMarks<CQV_MivoRegMarksRoland>(owner))
QV_MODEL_CONSTRUCTOR(CQV_MivoCutterSettings_Gazelle, kGazelle, AddMarks<CQV_MivoRegMarksGazelle>(owner))
QV_MODEL_CONSTRUCTOR(CQV_MivoCutterSettings_PazzlesMighty, kPazzlesMighty, AddMarks<CQV_MivoRegMarks>(owner))
QV_MODEL_CONSTRUCTOR(CQV_MivoCutterSettings_PlotterGenericHpgl, kPlotterHpgl, AddMarks<CQV_MivoRegMarksFoison>(owner))
QV_MODEL_CONSTRUCTOR(CQV_MivoCutterSettings_PlotterGenericDmpl, kPlotterDmpl, AddMarks<CQV_MivoRegMarksFoison>(owner))
QV_MODEL_CONSTRUCTOR(CQV_MivoCutterSettings_Xyron, kXyron, AddMarks<CQV_MivoRegMarksSilhouette>(owner))
QV_MODEL_CONSTRUCTOR(CQV_MivoCutterSettings_BlackCat, kBlackCat, AddMarks<CQV_MivoRegMarksFoison>(owner))
QV_MODEL_CONSTRUCTOR(CQV_MivoCutterSettings_BlackCatPro, kBlackCatPro, AddMarks<CQV_MivoRegMarks_AutoScan>(owner))
QV_MODEL_CONSTRUCTOR(CQV_MivoCutterSettings_KoalaAutoMark, kKoalaAutoMark, AddMarks<CQV_MivoRegMarks_Koala>(owner))
QV_MODEL_CONSTRUCTOR(CQV_MivoCutterSettings_KoalaManual, kKoalaManual, AddMarks<CQV_MivoRegMarks>(owner))
QV_MODEL_CONSTRUCTOR(CQV_MivoCutterSettings_Rheinstern, kRheinstern, AddMarks<CQV_MivoRegMarks>(owner))
QV_MODEL_CONSTRUCTOR(CQV_MivoCutterSettings_Ramtin, kRamtin)
QV_MODEL_CONSTRUCTOR(CQV_MivoCutterSettings_Redsail, kRedsail, AddMarks<CQV_MivoRegMarks>(owner))
QV_MODEL_CONSTRUCTOR(CQV_MivoCutterSettings_PazzlesVue, kPazzlesVue,
                     AddMarks<CQV_MivoRegMarks_AutoScanPazzles>(owner))
QV_MODEL_CONSTRUCTOR(CQV_MivoCutterSettings_Seiki, kSeiki)
QV_MODEL_CONSTRUCTOR(CQV_MivoCutterSettings_Katana, kKatana)
QV_MODEL_CONSTRUCTOR(CQV_MivoCutterSettings_Asc365, kAsc365, AddMarks<CQV_MivoRegMarksFoison>(owner))
#undef QV_MODEL_CONSTRUCTOR

CQV_MivoCutterSettings_KnkForce::CQV_MivoCutterSettings_KnkForce(CQV_MivoCutter* owner, const char* key)
    : TQV_MivoTwoToolSettings<TQV_MivoModelSettings<CQV_MivoCutterSettings_Hpgl>>(owner, key, kKnkForce)
{
    // Two sets are added, in this order; a set is later asked for by its index, so a new one
    // belongs at the end.
    AddMarks<CQV_MivoRegMarksKnkForce>(owner);
    AddMarks<CQV_MivoRegMarks_AutoScanKnkForce>(owner);
}

void CQV_MivoCutterSettings_KnkForce::ResetDefaults(uint64_t mask)
{
    // Goes first: it records the laser defaults that the sensor offset is copied from, and it
    // writes compensation values into the first tool that the loop below replaces.
    TQV_MivoModelSettings<CQV_MivoCutterSettings_Hpgl>::ResetDefaults(mask);
    // The camera's offset starts where the laser's does (850, 228): the mark readings are
    // shifted by their difference.
    if (mask & QV_RESET_LASER) {
        m_nSensorOffsetX = m_nLaserOffsetDefaultX;
        m_nSensorOffsetY = m_nLaserOffsetDefaultY;
    }
    // The tool offset has its own bit on this model, apart from the origin, and Y starts at 1778
    // instead of 0.
    if (mask & QV_RESET_TOOL_OFFSET) {
        m_nToolOffsetX = 0;
        m_nToolOffsetY = 1778;
    }
    if (mask & QV_RESET_ORIGIN)
        m_nCalibOffsetX = m_nCalibOffsetY = 0;
    // The row's tool values hold for both holders.
    for (CQV_MivoCutterSettingsToolData* t : {&m_Tool0, &m_Tool2}) {
        // The shared reset wrote only m_Tool0. Setting both here gives the two holders the same 12
        // and 40.
        if (mask & QV_RESET_COMPENSATION) {
            t->m_dBladeOffset = 12.0;
            t->m_dOvercut = 40.0;
        }
        // Not masked: any reset, even one for the serial line alone, puts these three back to 0 in
        // both holders.
        t->m_nQuality = t->m_nBladeOffsetIndex = t->m_nOvercutIndex = 0;
        if (mask & QV_RESET_HOLDER) {
            t->m_nHolder = QV_HOLDER_BLADE;
            t->m_bForceCutDraw = false;
            t->m_bOption2 = false;
        }
        if (mask & QV_RESET_CUT_OPTIONS)
            t->m_nPasses = 1;
    }
    // These belong to the whole job and not to a holder, so they stay outside the loop.
    if (mask & QV_RESET_CUT_OPTIONS) {
        m_nAfterCut = 0;
        m_dAfterCutAdvance = 1.0;
        m_bCutSelection = m_bMirrorH = m_bMirrorV = false;
    }
}

bool CQV_MivoCutterSettings_KnkForce::ReadSettingsXml(const CQV_XmlNodeHandle& element)
{
    // The read has to come before the offsets are cleared, or it would put the stored ones back.
    CQV_MivoCutterSettings::ReadSettingsXml(element);
    // The Force finds its origin itself: a stored origin offset never applies.
    m_nOriginOffsetX = m_nOriginOffsetY = 0;
    return true;
}

void CQV_MivoCutterSettings_KnkForce::FillHolderList(CQV_ControlDropList& list)
{
    // Emptied first, so filling the list again doesn't double its lines. The line index is the
    // holder: 0 left, 1 right.
    list.ResetContent();
    list.AddString("1 (left)");
    list.AddString("2 (right)");
}

// The depths offered shrink as the tool surface rises, so the list has to be filled again when
// m_nToolSurfaceHeight changes.
void CQV_MivoCutterSettings_KnkForce::FillStartDepthList(CQV_ControlDropList& list)
{
    list.ResetContent();
    // Height plus depth stays at 670 or below: a height of 600 gives 1 to 70. From 670 up the
    // difference would be 0 or negative, so the list keeps the single line "1".
    const int64_t last = m_nToolSurfaceHeight < 670 ? 670 - m_nToolSurfaceHeight : 1;
    for (int64_t i = 1; i <= last; ++i)
        list.AddString(std::to_string(i).c_str());
}

void CQV_MivoCutterSettings_KnkForce::FillLiftSpeedList(CQV_ControlDropList& list)
{
    list.ResetContent();
    // Line i holds i + 1, so a speed of 20 is at index 19. The plunge and lift speeds of the
    // built-in materials all lie within 1 to 40.
    for (int i = 1; i <= 40; ++i)
        list.AddString(std::to_string(i).c_str());
}

namespace {

// One line of the Force's material table. It has depth and plunge columns that QV_MATERIAL_ENTRY
// lacks, which is why this model doesn't use the shared loader.
struct QV_FORCE_MATERIAL {
    const char* name;
    // plungeLift serves as both the plunge and the lift speed. A start depth below the end depth,
    // as chipboard's 100 and 110 over two passes, lets the cut go deeper.
    int64_t speed, passes, plungeLift, startDepth, endDepth;
};

// Every entry cuts with pressure 50 and moves at its cutting speed.
const QV_FORCE_MATERIAL kForceMaterials[] = {
    {"Acetate - 5 mil", 25, 1, 40, 40, 40},     {"Aluminum 36 gauge", 15, 3, 25, 15, 35},
    {"Art Paper", 25, 1, 40, 90, 90},           {"Candle Wax", 15, 1, 40, 12, 12},
    {"Chipboard", 15, 2, 40, 100, 110},         {"Contact Paper", 25, 1, 25, 12, 12},
    {"Craft Foam - 0.07\"", 25, 1, 25, 12, 12}, {"Craft Plastic", 25, 5, 40, 85, 125},
    {"Duck Tape", 25, 1, 40, 70, 70},           {"Fabric", 25, 2, 40, 10, 10},
    {"Foam Sheets", 25, 2, 40, 50, 70},         {"Foil", 25, 1, 40, 20, 20},
    {"Grungepaper", 25, 2, 40, 40, 50},         {"Leather", 25, 2, 40, 15, 15},
    {"Magnet - 0.035\"", 25, 2, 40, 130, 140},  {"Paper", 25, 1, 40, 70, 70},
    {"Posterboard", 25, 2, 40, 95, 95},         {"Shrinky Dink", 40, 2, 40, 45, 55},
    {"Vellum", 25, 1, 40, 20, 20},              {"Vinyl", 25, 1, 40, 20, 20},
};

// Builds a complete preset before anyone else sees it and returns it to the caller, who passes it
// on to a manager.
CQV_MivoCutMaterialPreset* ForcePreset(const char* name, int64_t speed, int64_t pressure, int32_t type, int64_t passes,
                                       int64_t plungeLift, int64_t startDepth, int64_t endDepth)
{
    auto* p = new CQV_MivoCutMaterialPreset(name, speed, pressure, type);
    p->SetPasses(passes, true);
    p->SetPlungeSpeed(plungeLift, true);
    p->SetLiftSpeed(plungeLift, true);
    p->SetStartDepth(startDepth, true);
    p->SetEndDepth(endDepth, true);
    // No separate move speed is kept in the table, so a material that cuts at 15 also moves at 15.
    p->SetMoveSpeed(speed, true);
    return p;
}

// The list's current entry ("Paper").
CQV_MivoCutMaterialPreset* FillForceMaterials(CQV_MivoCutMaterialPresetManager& m)
{
    // Stays null if no entry matches, in which case the custom preset is returned at the end.
    CQV_MivoCutMaterialPreset* current = nullptr;
    for (const QV_FORCE_MATERIAL& e : kForceMaterials) {
        // Compared as a string, since == on two char pointers would compare addresses. The whole
        // name must match, so "Art Paper" and "Contact Paper" don't count; renaming "Paper" would
        // leave the list without a current entry.
        const bool isCurrent = std::string(e.name) == "Paper";
        CQV_MivoCutMaterialPreset* p =
            ForcePreset(e.name, e.speed, 50, QV_PRESET_CUT, e.passes, e.plungeLift, e.startDepth, e.endDepth);
        m.AddBuiltIn(p, isCurrent);
        if (isCurrent)
            current = p;
    }
    // Added apart from the table because it draws and uses pressure 10, while the loop gives each
    // entry 50 and the cut type.
    m.AddBuiltIn(ForcePreset("Pen", 25, 10, QV_PRESET_DRAW, 1, 15, 35, 35), false);
    // The custom preset is set in full, depths and plunge speeds included, as it can also be the
    // one that is applied to the holder.
    CQV_MivoCutMaterialPreset* fallback = m.GetCustom(nullptr);
    fallback->SetSpeed(40, true);
    fallback->SetMoveSpeed(40, true);
    fallback->SetPressure(50, true);
    fallback->SetPasses(1, true);
    fallback->SetPlungeSpeed(20, true);
    fallback->SetLiftSpeed(20, true);
    fallback->SetStartDepth(80, true);
    fallback->SetEndDepth(80, true);
    // The result is never one of the other materials: it is "Paper" or, without it, the custom
    // preset.
    return current ? current : fallback;
}

}  // namespace

void CQV_MivoCutterSettings_KnkForce::LoadDefaultBladePresets()
{
    // The 12 and 40 are the same numbers that ResetDefaults writes into both tools.
    m_BladePresets.AddStandardPreset(
        new CQV_MivoBladePreset("Blade", 12, 40, QV_BLADE_OFFSET | QV_BLADE_OVERCUT, QV_PRESET_CUT), true);
    m_BladePresets.AddStandardPreset(
        new CQV_MivoBladePreset("Pen", 0, 0, QV_BLADE_OFFSET | QV_BLADE_OVERCUT, QV_PRESET_DRAW), false);
}

// Fills both holders from the same table, but FillForceMaterials runs once per manager, so each
// has its own preset objects and an edit for one holder doesn't show in the other.
void CQV_MivoCutterSettings_KnkForce::LoadDefaultMaterialPresets()
{
    const std::pair<CQV_MivoCutMaterialPresetManager*, CQV_MivoCutterSettingsToolData*> holders[] = {
        {&m_MaterialPresets, &m_Tool0}, {&m_MaterialPresets2, &m_Tool2}};
    for (const auto& [m, tool] : holders) {
        // The presets carry no blade values: the holder keeps those of its reset.
        const double offset = tool->m_dBladeOffset, overcut = tool->m_dOvercut;
        // The two blade values are read before this call and written back after it; applying the
        // preset in between could overwrite them.
        tool->ApplyMaterialPreset(FillForceMaterials(*m));
        tool->m_dBladeOffset = offset;
        tool->m_dOvercut = overcut;
    }
}

CQV_MivoCutterSettings_RheinsternLB::CQV_MivoCutterSettings_RheinsternLB(CQV_MivoCutter* owner, const char* key)
    : CQV_MivoCutterSettings_Rheinstern(owner, key, kRheinsternLB)
{
    // The parent's set is added in its two-argument constructor, which isn't used here, so this is
    // the LB's only one.
    AddMarks<CQV_MivoRegMarks>(owner);
}

void CQV_MivoCutterSettings_RheinsternLB::ResetDefaults(uint64_t mask)
{
    // The Rheinstern values first, then the LB's own.
    Mivo_ApplyModelReset(*this, kRheinstern, mask);
    // The second pass wins wherever it writes, so the laser offset and the blade values are the
    // LB's. Only optional values that its row doesn't give remain from the first pass.
    Mivo_ApplyModelReset(*this, kRheinsternLB, mask);
}

CQV_MivoCutterSettings_DovrelKarto2::CQV_MivoCutterSettings_DovrelKarto2(CQV_MivoCutter* owner, const char* key)
    : TQV_MivoModelSettings<CQV_MivoCutterSettings_Hpgl>(owner, key, kDovrelKarto2)
{
    // Set 0 is fixed to type 0, set 1 keeps the type it was built with, and the standard marks are
    // set 2. GetRegMarks depends on the first two places.
    AddMarks<CQV_MivoRegMarksDovrelKarto>(owner)->SetType(0);
    AddMarks<CQV_MivoRegMarksDovrelKarto>(owner);
    AddMarks<CQV_MivoRegMarks>(owner);
}

void CQV_MivoCutterSettings_DovrelKarto2::ResetDefaults(uint64_t mask)
{
    // The row clears the origin offset and sets the shared values; the lines below then replace
    // some of them under the same bits, so they can't move above this call.
    Mivo_ApplyModelReset(*this, kDovrelKarto2, mask);
    if (mask & QV_RESET_CUT_OPTIONS)
        m_Tool0.m_nPasses = 1;
    if (mask & QV_RESET_ORIGIN) {
        m_nOriginOffsetX = 0;
        // The shared reset has just put 0 here; this model's origin starts 812 up in Y.
        m_nOriginOffsetY = 812;
    }
    if (mask & QV_RESET_SCORING)
        m_nScoringPressure = 7;
    if (mask & QV_RESET_LASER_PREVIEW)
        m_nPreviewSpeed = 7;
    if (mask & QV_RESET_MOVE_SPEED) {
        m_nMoveSpeed = 8;
        m_bUseMoveSpeed = true;
    }
    if (mask & QV_RESET_HOLDER) {
        // The holder isn't fixed by default: QV_HOLDER_ASK leaves the choice open instead of
        // naming one.
        m_Tool0.m_nHolder = QV_HOLDER_ASK;
        m_Tool0.m_bForceCutDraw = false;
    }
    if (mask & QV_RESET_SIMPLE_SPEED)
        m_bUseSimpleSpeedForce = true;
    if (mask & QV_RESET_JOG) {
        // At 1016 units an inch the steps are about 0.002, 0.01, 0.1, 0.5 and 1 inch, from fine to
        // coarse.
        const int64_t jog[5] = {2, 10, 101, 508, 1016};
        for (int i = 0; i < 5; ++i)
            m_nJogSteps[i] = jog[i];
    }
}

CQV_MivoRegMarksBase* CQV_MivoCutterSettings_DovrelKarto2::GetRegMarks()
{
    // Type 0 picks the set fixed to type 0, and any other type the second one. The row's mark type
    // is 0, so a print and cut reset leads back to set 0. The third set is never returned here.
    return GetMarkSet(m_nRegMarkType == 0 ? 0 : 1);
}

CQV_MivoCutterSettings_DovrelKarto::CQV_MivoCutterSettings_DovrelKarto(CQV_MivoCutter* owner, const char* key)
    : TQV_MivoModelSettings<CQV_MivoCutterSettings_Hpgl>(owner, key, kDovrelKarto)
{
    // The same first two places as on the Karto 2, without the standard set.
    AddMarks<CQV_MivoRegMarksDovrelKarto>(owner)->SetType(0);
    AddMarks<CQV_MivoRegMarksDovrelKarto>(owner);
}

void CQV_MivoCutterSettings_DovrelKarto::ResetDefaults(uint64_t mask)
{
    Mivo_ApplyModelReset(*this, kDovrelKarto, mask);
    // The sensor sits at the laser's default, and is put there on each reset, whatever the mask.
    // The shared reset wouldn't touch it.
    m_nSensorOffsetX = 855;
    m_nSensorOffsetY = 0;
    if (mask & QV_RESET_HOLDER)
        m_Tool0.m_nHolder = QV_HOLDER_ASK;
    if (mask & QV_RESET_LASER_PREVIEW)
        m_nPreviewSpeed = 94;
    if (mask & QV_RESET_SCORING)
        m_nScoringPressure = 40;
    // From here down are settings without a field in the row, each group under its own bit, so a
    // partial reset keeps the others.
    if (mask & QV_RESET_CURVE)
        m_nCurveResolution = 1;
    if (mask & QV_RESET_COMM_SPEED)
        m_nCommSpeed = 2;
    if (mask & QV_RESET_CUT_OPTIONS) {
        // The shared reset handles just the software speed option under this bit; passes and the
        // steps after a cut are added here.
        m_Tool0.m_nPasses = 1;
        m_nAfterCut = 0;
        m_dAfterCutAdvance = 1.0;
        m_bCutSelection = false;
    }
    if (mask & QV_RESET_SIMPLE_SPEED)
        m_bUseSimpleSpeedForce = true;
}

CQV_MivoRegMarksBase* CQV_MivoCutterSettings_DovrelKarto::GetRegMarks()
{
    // Same choice as the Karto 2: type 0 gives the set built with SetType(0), everything else set
    // 1.
    return GetMarkSet(m_nRegMarkType == 0 ? 0 : 1);
}
