// The per-model settings records, one row each of the tables of construction values,
// reset values and built-in presets, each record constructed and registered by a test
// member of its family as a cutter model does it. The expected values are the tables'.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/records/CuttingTestDir_p.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Silhouette.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Resources.h"

namespace settings_rows_test {

// A family of one record, constructed with the model as its owner and registered.
class RowMember : public CQV_MivoCutter {
public:
    // The overrides answer with fixed values so that the class can be instantiated. The tests in
    // this file call neither this one nor CreateDevice themselves.
    int GetOriginCorner() const override { return 0; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    // Returns null until Make has set the record. The pointer is owned by this member, so a
    // reference taken from it, as the tests do with "s", holds only while the RowMember lives.
    CQV_MivoCutterSettings* GetSettings() override { return m_pSettings.get(); }

    // Builds the model first, because the record's constructor takes a pointer to it, then creates
    // the record and registers it. S must derive from CQV_MivoCutterSettings and be constructible
    // from the model and a key. The brand text fills both m_Brand and m_Key, so two members made
    // with the same brand have the same family identity, which the round-trip test needs.
    template <class S>
    static std::unique_ptr<RowMember> Make(const char* key, const char* brand)
    {
        auto m = std::make_unique<RowMember>();
        m->m_Brand.SetString(brand);
        m->m_Key.SetString(brand);
        // The record is given the model's raw address. Returning the unique_ptr moves only the
        // pointer, not the RowMember, so that address stays right for the caller.
        m->m_pSettings = std::make_unique<S>(m.get(), key);
        // Registration passes a raw pointer; m_pSettings goes on owning the record. This has to
        // follow the line above, since before it there is nothing to register.
        m->AddModelObject(m->m_pSettings.get());
        return m;
    }

    // Held through the base type, so one RowMember class serves every record type that the tables
    // name.
    std::unique_ptr<CQV_MivoCutterSettings> m_pSettings;
};

using Maker = std::function<std::unique_ptr<RowMember>(const char* brand)>;
// Fixes the record type and the key when a table row is written and leaves the brand to the
// caller, so rows of different record classes share the one type Maker. The lambda captures the
// key as a pointer, not its text, so the characters must outlive the Maker; the string literals in
// the tables do.
template <class S>
Maker Of(const char* key)
{
    return [key](const char* brand) { return RowMember::Make<S>(key, brand); };
}
// Turns a class into a plain function pointer that a table column can hold. A null set gives
// false, so a row that names a class also demands that the set exists. A set derived from T passes
// too, so the check means "is at least a T", not "is exactly a T".
template <class T>
bool Is(CQV_MivoRegMarksBase* m)
{
    return dynamic_cast<T*>(m) != nullptr;
}
using MarksCheck = bool (*)(CQV_MivoRegMarksBase*);

// Compared as a plain number: rows that write 1 and rows that write kUntouched are checked in the
// same way, and the name only tells the reader where the value comes from.
constexpr int kUntouched = 1;  // the mark type the base's reset leaves

// Expected m_Serial fields after a full reset. Members that a row leaves out take the defaults
// given here: {4, 9600, true} also expects a read timeout of 500, a minimum read of 1, a read wait
// of 1 and bClearHalt of 1, with zeros for the rest.
struct Serial {
    int64_t flow, baud;
    // When false, the XON and XOFF characters are not compared. Only the Gazelle row uses that,
    // since its reset does not write them.
    bool xonWritten;
    // In the checks extra1 is nReadTimeout, extra2 nWriteTimeout, extra3 nReserved2[0], extra4
    // nOutEndpoint, extra5 nInEndpoint and flag bClearHalt. The PazzlesVue row fills them all:
    // 100, 200, 0, then minRead 0 and readTenths 200, then 2, 130 and 0.
    int64_t extra1 = 500, extra2 = 0, extra3 = 0, minRead = 1, readTenths = 1, extra4 = 0, extra5 = 0, flag = 1;
};

// One record's expected state. The rows are filled by position, and many neighbouring columns have
// the same type, so a swapped pair or a member added in the middle can still compile while
// shifting the expectations. Add new columns with that in mind.
struct Row {
    // Serves as the trace label and, in two of the tests, as the brand. The tests also compare it
    // with "KnkForce" and "CutPlugin" to pick out exceptions, so renaming either of those rows
    // changes what is expected of it.
    const char* name;
    // Called afresh in each test and for each row, so changes made to one record never reach
    // another check.
    Maker make;
    const char* key;
    // Whether the record derives from CQV_MivoCutterSettings_Hpgl. It is false for CutPlugin,
    // Xyron and Silhouette.
    bool hpgl;
    // construction (table A)
    uint64_t dialog;
    int64_t extra;
    bool sizes, holders, printCut, layerList, jobArea;
    int32_t language;
    int readMode;
    MarksCheck marks;  // null: none
    // reset (table B)
    int64_t laserX, laserY, upi, upiX, upiY;
    int64_t compWidth, compAngle;
    // Both belong to the record's first tool, m_Tool0; the tables hold no column for a second one.
    double offset, overcut;
    bool software;
    int cutMode, markType;
    // The mask goes with the connection kind that follows it: KnkForce has 0x20 and QV_PORT_TCP,
    // while every other row has bit 0x1 set and QV_PORT_USB.
    int64_t connections;
    int32_t kind;
    Serial serial;
};

// Builds the whole table on each call. Nothing is constructed for a row until its maker is called,
// so calling this does not create any cutter or record.
std::vector<Row> Rows()
{
    using namespace std;
    // The serial group shared by several rows. A row that differs in even one field spells out its
    // own.
    const Serial s4_9600{4, 9600, true};
    return {
        {"CutPlugin", Of<CQV_MivoCutterSettings_CutPlugin>("Plugin"), "Plugin", false, 0, 0, true, true, false, false,
         false, 0, 0, nullptr, 0, 0, 404, 404, 404, 0, 0, 0.0, 0.0, false, 0, kUntouched, 0x1, QV_PORT_USB,
         {4, 200000, true}},
        {"Pazzles", Of<CQV_MivoCutterSettings_Pazzles>("Pazzles"), "Pazzles", true, 0x8001, 0, true, true, false,
         false, false, 0, 0, nullptr, 0, 0, 1595, 1595, 1595, 28, 33, 38.0, 46.0, true, 0, kUntouched, 0x1,
         QV_PORT_USB, {4, 57600, true, 500, 0, 0, 0, 200}},
        {"Rabbit HX-G", Of<CQV_MivoCutterSettings_Rabbit_HX_G>("HX-G"), "HX-G", true, 0x8003, 0, true, true, false,
         false, false, 0, 0, nullptr, 445, 445, 1016, 1016, 1016, 28, 33, 12.0, 40.0, false, 0, kUntouched, 0x41,
         QV_PORT_USB, s4_9600},
        {"Rabbit HX-N", Of<CQV_MivoCutterSettings_Rabbit_HX_N>("HX-N"), "HX-N", true, 0x8003, 0, true, true, false,
         false, false, 0, 0, nullptr, 445, 445, 1016, 1016, 1016, 28, 33, 12.0, 40.0, false, 0, kUntouched, 0x41,
         QV_PORT_USB, s4_9600},
        {"GerCutter", Of<CQV_MivoCutterSettings_GerCutter>("Ger"), "Ger", true, 0x8003, 0, true, true, false, false,
         false, 0, 0, nullptr, 445, 445, 1016, 1016, 1016, 28, 33, 12.0, 40.0, false, 0, kUntouched, 0x1, QV_PORT_USB,
         s4_9600},
        {"Roland STIKA", Of<CQV_MivoCutterSettings_Roland>("STIKA"), "STIKA", true, 0x5, 0, true, true, false, false,
         false, 0, 2, Is<CQV_MivoRegMarksRoland>, 572, 952, 1016, 1016, 1016, 28, 33, 12.0, 40.0, false, 0,
         kUntouched, 0x43, QV_PORT_USB, s4_9600},
        {"Gazelle", Of<CQV_MivoCutterSettings_Gazelle>("Gazelle"), "Gazelle", true, 0x8005, 0, true, true, false,
         false, false, 0, 1, Is<CQV_MivoRegMarksGazelle>, 750, 500, 1000, 1000, 1000, 28, 33, 12.0, 40.0, false, 0,
         kUntouched, 0x41, QV_PORT_USB, {0, 9600, false, 500, 0, 500}},
        {"KnkForce", Of<CQV_MivoCutterSettings_KnkForce>("KNKForce"), "KNKForce", true, 0x408005, 0x1002, true, true,
         false, true, true, 0, 1, Is<CQV_MivoRegMarksKnkForce>, 850, 228, 1016, 1016, 1016, 28, 33, 12.0, 40.0, true,
         0, kUntouched, 0x20, QV_PORT_TCP, {5, 57600, true}},
        {"PazzlesMighty", Of<CQV_MivoCutterSettings_PazzlesMighty>("PazzlesMighty"), "PazzlesMighty", true, 0x8003, 0,
         true, true, false, false, false, 0, 0, Is<CQV_MivoRegMarks>, 445, 445, 1016, 1016, 1016, 28, 33, 12.0, 40.0,
         false, 1, kUntouched, 0x1, QV_PORT_USB, {1, 19200, true}},
        {"PlotterGenericHpgl", Of<CQV_MivoCutterSettings_PlotterGenericHpgl>("PlotterGenericHpgl"),
         "PlotterGenericHpgl", true, 0x8007, 2, true, true, false, false, false, 1, 1, Is<CQV_MivoRegMarksFoison>, 682,
         972, 1016, 1016, 1016, 28, 33, 12.0, 40.0, true, 0, 1, 0x41, QV_PORT_USB, {5, 38400, true}},
        {"PlotterGenericDmpl", Of<CQV_MivoCutterSettings_PlotterGenericDmpl>("PlotterGenericDmpl"),
         "PlotterGenericDmpl", true, 0x8007, 2, true, true, false, false, false, 2, 1, Is<CQV_MivoRegMarksFoison>, 682,
         972, 1016, 1016, 1016, 28, 33, 12.0, 40.0, true, 0, 1, 0x1, QV_PORT_USB, {5, 38400, true}},
        {"Xyron", Of<CQV_MivoCutterSettings_Xyron>("XyronWishblade"), "XyronWishblade", false, 0x5, 0, false, false,
         false, false, false, 3, 2, Is<CQV_MivoRegMarksSilhouette>, 0, 0, 508, 508, 508, 0, 0, 0.0, 0.0, true, 0,
         kUntouched, 0x1, QV_PORT_USB, {0, 9600, true, 500, 0, 500}},
        {"BlackCat Lynx", Of<CQV_MivoCutterSettings_BlackCat>("BlackCat_Lynx"), "BlackCat_Lynx", true, 0x8007, 2, true,
         true, true, true, true, 0, 1, Is<CQV_MivoRegMarksFoison>, 572, 952, 1016, 1016, 1016, 28, 33, 12.0, 40.0,
         true, 0, 1, 0x9, QV_PORT_USB, {5, 38400, true}},
        {"BlackCatPro", Of<CQV_MivoCutterSettings_BlackCatPro>("BlackCat_CougarPro"), "BlackCat_CougarPro", true,
         0x800B, 8, true, true, false, false, false, 0, 2, Is<CQV_MivoRegMarks_AutoScan>, 0, 0, 1016, 1016, 1016, 28,
         33, 12.0, 40.0, true, 0, 3, 0x9, QV_PORT_USB, {4, 38400, true}},
        {"KoalaAutoMark", Of<CQV_MivoCutterSettings_KoalaAutoMark>("Koala"), "Koala", true, 0x800B, 8, true, true,
         true, true, true, 0, 2, Is<CQV_MivoRegMarks_Koala>, 0, 0, 1016, 1016, 1016, 28, 33, 12.0, 40.0, true, 0, 3,
         0x9, QV_PORT_USB, {4, 38400, true}},
        {"KoalaManual", Of<CQV_MivoCutterSettings_KoalaManual>("KoalaManual"), "KoalaManual", true, 0x8007, 2, true,
         true, false, false, false, 0, 1, Is<CQV_MivoRegMarks>, 572, 952, 1016, 1016, 1016, 28, 33, 12.0, 40.0, true,
         0, 1, 0x9, QV_PORT_USB, {4, 38400, true}},
        {"Rheinstern", Of<CQV_MivoCutterSettings_Rheinstern>("Rheinstern"), "Rheinstern", true, 0x8007, 2, true, true,
         false, false, false, 0, 1, Is<CQV_MivoRegMarks>, 445, 445, 1000, 1000, 1000, 28, 33, 12.0, 40.0, false, 1, 1,
         0x1, QV_PORT_USB, {1, 9600, true}},
        {"RheinsternLB", Of<CQV_MivoCutterSettings_RheinsternLB>("RheinsternLB"), "RheinsternLB", true, 0x8007, 2,
         true, true, false, false, false, 0, 1, Is<CQV_MivoRegMarks>, 0, 0, 1000, 1000, 1000, 28, 33, 0.0, 0.0, false,
         1, 1, 0x1, QV_PORT_USB, {1, 9600, true}},
        {"Ramtin", Of<CQV_MivoCutterSettings_Ramtin>("Ramtin"), "Ramtin", true, 0x8003, 0, true, true, false, false,
         false, 1, 0, nullptr, 445, 445, 1016, 1016, 1016, 28, 33, 12.0, 40.0, false, 0, kUntouched, 0x1, QV_PORT_USB,
         s4_9600},
        {"Redsail", Of<CQV_MivoCutterSettings_Redsail>("RS"), "RS", true, 0x8007, 2, true, true, false, false, false,
         0, 1, Is<CQV_MivoRegMarks>, 0, 0, 1016, 1016, 1016, 28, 33, 0.0, 0.0, false, 1, 1, 0x1, QV_PORT_USB,
         {1, 9600, true}},
        {"PazzlesVue", Of<CQV_MivoCutterSettings_PazzlesVue>("PazzlesVue"), "PazzlesVue", true, 0x8009, 0x1F0, true,
         true, false, false, false, 0, 2, Is<CQV_MivoRegMarks_AutoScanPazzles>, 0, 0, 1595, 1596, 1613, 28, 33, 38.0,
         46.0, true, 0, 5, 0x1, QV_PORT_USB, {4, 57600, true, 100, 200, 0, 0, 200, 2, 130, 0}},
        {"Seiki", Of<CQV_MivoCutterSettings_Seiki>("Seiki"), "Seiki", true, 0x8003, 0, true, true, false, false, false,
         0, 0, nullptr, 445, 445, 1016, 1016, 1016, 28, 33, 12.0, 40.0, false, 0, kUntouched, 0x1, QV_PORT_USB,
         s4_9600},
        {"Silhouette", Of<CQV_MivoCutterSettings_Silhouette>("Silhouette"), "Silhouette", false, 0x5, 0, false, false,
         false, false, false, 0, 2, Is<CQV_MivoRegMarksSilhouette>, 0, 0, 508, 508, 508, 0, 0, 18.0, 0.0, true, 0,
         kUntouched, 0x1, QV_PORT_USB, {0, 9600, true, 500, 0, 500}},
        {"DovrelKarto2", Of<CQV_MivoCutterSettings_DovrelKarto2>("DovrelKarto2"), "DovrelKarto2", true, 0x1FFC5, 3,
         false, false, false, true, true, 0, 1, Is<CQV_MivoRegMarksDovrelKarto>, -20, 892, 1016, 1016, 1016, 28, 33,
         28.0, 40.0, true, 0, 0, 0x9, QV_PORT_USB, {1, 38400, true}},
        {"Asc365", Of<CQV_MivoCutterSettings_Asc365>("ASC365"), "ASC365", true, 0x8001, 0, true, true, false, false,
         false, 0, 1, Is<CQV_MivoRegMarksFoison>, 0, 0, 1016, 1016, 1016, 28, 33, 12.0, 40.0, false, 0, kUntouched,
         0x1, QV_PORT_USB, s4_9600},
        {"Katana", Of<CQV_MivoCutterSettings_Katana>("Katana"), "Katana", true, 0x8003, 0, true, true, false, false,
         false, 0, 0, nullptr, 572, 952, 1016, 1016, 1016, 28, 33, 12.0, 40.0, false, 0, kUntouched, 0x1, QV_PORT_USB,
         s4_9600},
    };
}

// ResetDefaults is not called here: the values of table B must already be in place once a record
// has been constructed and registered. A constructor that stopped applying its full reset would
// fail in the second half of the checks.
TEST(CutterSettingsRows, ConstructionAndResetOfEveryRow)
{
    // The loop binds the returned vector for its whole run, so the reference to each row stays
    // valid until the last iteration.
    for (const Row& r : Rows()) {
        SCOPED_TRACE(r.name);
        std::unique_ptr<RowMember> m = r.make(r.name);
        CQV_MivoCutterSettings& s = *m->GetSettings();
        EXPECT_EQ(std::string(s.GetModelKey().GetString()), r.key);
        // The cast is compared in both directions, so a record that wrongly gains the HPGL base
        // fails just as one that loses it.
        EXPECT_EQ(dynamic_cast<CQV_MivoCutterSettings_Hpgl*>(&s) != nullptr, r.hpgl);
        EXPECT_EQ(s.m_DialogOptions, r.dialog);
        EXPECT_EQ(s.m_ExtraOptions, r.extra);
        EXPECT_EQ(s.m_bBladeListSizes, r.sizes);
        EXPECT_EQ(s.m_bBladeListHolders, r.holders);
        EXPECT_EQ(s.m_bPrintCutSwitch, r.printCut);
        EXPECT_EQ(s.m_bLayerListSwitch, r.layerList);
        EXPECT_EQ(s.m_bJobAreaSwitch, r.jobArea);
        EXPECT_EQ(s.m_nCommandLanguage, r.language);
        EXPECT_EQ(s.GetRegMarksReadMode(), r.readMode);
        // A null function pointer cannot be called, so it stands for "no marks" and GetRegMarks
        // must then return null. For example, Katana expects null, while Roland STIKA expects a
        // CQV_MivoRegMarksRoland.
        if (r.marks) {
            EXPECT_TRUE(r.marks(s.GetRegMarks()));
        } else {
            EXPECT_EQ(s.GetRegMarks(), nullptr);
        }

        EXPECT_EQ(s.m_nLaserOffsetDefaultX, r.laserX);
        EXPECT_EQ(s.m_nLaserOffsetDefaultY, r.laserY);
        EXPECT_EQ(s.m_nLaserOffsetX, r.laserX);  // the user's offset starts at the factory's
        EXPECT_EQ(s.m_nLaserOffsetY, r.laserY);
        EXPECT_EQ(s.m_nUnitsPerInch, r.upi);
        EXPECT_EQ(s.m_nUnitsPerInchX, r.upiX);
        EXPECT_EQ(s.m_nUnitsPerInchY, r.upiY);
        EXPECT_EQ(s.m_nCompBladeWidth, r.compWidth);
        EXPECT_EQ(s.m_nCompMinAngle, r.compAngle);
        EXPECT_DOUBLE_EQ(s.m_Tool0.m_dBladeOffset, r.offset);
        EXPECT_DOUBLE_EQ(s.m_Tool0.m_dOvercut, r.overcut);
        EXPECT_EQ(s.m_bUseSoftwareSpeedForce, r.software);
        // The cast lets the table hold the mode as a plain int.
        EXPECT_EQ(static_cast<int>(s.m_nCutMode), r.cutMode);
        EXPECT_EQ(s.m_nRegMarkType, r.markType);
        EXPECT_EQ(s.m_ConnectionMask, r.connections);
        EXPECT_EQ(s.m_nConnectionKind, r.kind);
        const QV_SERIAL_SETTINGS& q = s.m_Serial;
        // Parity, stop bits and data bits are the same for all the records, so they are written
        // here and have no column. A new model with other line settings would need one.
        EXPECT_EQ(q.nParity, 0);
        EXPECT_EQ(q.nStopBits, 0);
        EXPECT_EQ(q.nDataBits, 8);
        EXPECT_EQ(q.nFlowControl, r.serial.flow);
        EXPECT_EQ(q.nBaudRate, r.serial.baud);
        EXPECT_EQ(q.nReadTimeout, r.serial.extra1);
        EXPECT_EQ(q.nWriteTimeout, r.serial.extra2);
        // Only the first reserved element is compared. It is 500 for Gazelle, Xyron and Silhouette
        // and 0 for the others.
        EXPECT_EQ(q.nReserved2[0], r.serial.extra3);
        EXPECT_EQ(q.nReadMinBytes, r.serial.minRead);
        EXPECT_EQ(q.nReadWaitTenths, r.serial.readTenths);
        EXPECT_EQ(q.nOutEndpoint, r.serial.extra4);
        EXPECT_EQ(q.nInEndpoint, r.serial.extra5);
        EXPECT_EQ(q.bClearHalt, r.serial.flag);
        // The name is wrapped in std::string because comparing two char pointers would compare
        // addresses. The port is set only for the one record whose connection kind is TCP.
        EXPECT_EQ(q.nTcpPort, std::string(r.name) == "KnkForce" ? 54322 : 0);
        // 17 and 19 are the ASCII control characters DC1 and DC3, the usual XON and XOFF.
        if (r.serial.xonWritten) {
            EXPECT_EQ(q.chXon, 17);
            EXPECT_EQ(q.chXoff, 19);
        }
    }
}

// Mask 0 still writes the factory laser offset, the connection mask and the connection
// kind; the CutPlugin row writes everything for any mask.
TEST(CutterSettingsRows, PartialMasks)
{
    // Each record is disturbed after construction, reset with mask 0, and then read to see which
    // fields came back to the table's values and which kept the disturbed ones.
    for (const Row& r : Rows()) {
        SCOPED_TRACE(r.name);
        std::unique_ptr<RowMember> m = r.make(r.name);
        CQV_MivoCutterSettings& s = *m->GetSettings();
        // The values planted from here on occur in no row: 77 and 78 as offsets, 0x1ff as a mask,
        // AirPrint as a kind, 3 units per inch and baud rate 1. Whatever is read after the reset
        // therefore tells whether the field was written. Pick values outside the tables if these
        // change.
        s.m_nLaserOffsetDefaultX = s.m_nLaserOffsetDefaultY = 77;
        s.m_nLaserOffsetX = 78;
        s.m_ConnectionMask = 0x1ff;
        s.m_nConnectionKind = QV_PORT_AIRPRINT;
        s.m_nUnitsPerInchX = 3;
        s.m_Serial.nBaudRate = 1;
        s.ResetDefaults(0);
        EXPECT_EQ(s.m_nLaserOffsetDefaultX, r.laserX);
        EXPECT_EQ(s.m_nLaserOffsetDefaultY, r.laserY);
        EXPECT_EQ(s.m_ConnectionMask, r.connections);
        EXPECT_EQ(s.m_nConnectionKind, r.kind);
        const bool everything = std::string(r.name) == "CutPlugin";
        // The user's offset is kept apart from the factory's: mask 0 restores the factory pair
        // above but leaves the user's 78. For CutPlugin these three fields come back as 0, 404 and
        // 200000; for Katana they stay 78, 3 and 1.
        EXPECT_EQ(s.m_nLaserOffsetX, everything ? r.laserX : 78);
        EXPECT_EQ(s.m_nUnitsPerInchX, everything ? r.upiX : 3);
        EXPECT_EQ(s.m_Serial.nBaudRate, everything ? r.serial.baud : 1);
    }
    // The LB's 0x2 group: the Rheinstern's width and angle, its own offset and overcut.
    std::unique_ptr<RowMember> lb = RowMember::Make<CQV_MivoCutterSettings_RheinsternLB>("RheinsternLB", "lb");
    CQV_MivoCutterSettings& s = *lb->GetSettings();
    // Width and angle start at 1 and the tool's two values at 5, none of which is an expected
    // result, so each check below passes only if the 0x2 group really wrote the field.
    s.m_nCompBladeWidth = s.m_nCompMinAngle = 1;
    s.m_Tool0.m_dBladeOffset = s.m_Tool0.m_dOvercut = 5;
    s.ResetDefaults(0x2);
    EXPECT_EQ(s.m_nCompBladeWidth, 28);
    EXPECT_EQ(s.m_nCompMinAngle, 33);
    // Zero tells the two records apart: the Rheinstern row has 12 and 40 here, so a group merely
    // inherited from it would fail.
    EXPECT_DOUBLE_EQ(s.m_Tool0.m_dBladeOffset, 0.0);
    EXPECT_DOUBLE_EQ(s.m_Tool0.m_dOvercut, 0.0);
    // The Gazelle's serial group leaves XON and XOFF as they were.
    std::unique_ptr<RowMember> g = RowMember::Make<CQV_MivoCutterSettings_Gazelle>("Gazelle", "g");
    // 1 and 2 differ from the usual 17 and 19, so a reset that wrote the usual characters would
    // show.
    g->GetSettings()->m_Serial.chXon = 1;
    g->GetSettings()->m_Serial.chXoff = 2;
    g->GetSettings()->ResetDefaults(QV_RESET_SERIAL);
    EXPECT_EQ(g->GetSettings()->m_Serial.chXon, 1);
    EXPECT_EQ(g->GetSettings()->m_Serial.chXoff, 2);
    EXPECT_EQ(g->GetSettings()->m_Serial.nFlowControl, 0);
}

// One expected material preset, checked by its position in the manager's standard list. A row
// gives either a literal name or a text id that is looked up in the loaded string bundle.
struct Material {
    const char* name;  // null: the text of textId
    unsigned long textId;
    int64_t speed, pressure;
    int32_t type;
    // -1 means not compared. {"Pen", 0, 50, 30, 1, 50} checks a move speed of 50 and ignores the
    // passes; {"Copy Paper", 0, 10, 10, 0, -1, 1} ignores the move speed and checks for 1 pass.
    int64_t moveSpeed = -1, passes = -1;
};
// The lists are objects at namespace scope because the preset rows keep pointers to them; a list
// local to PresetRows would be gone by the time the test reads it.
const std::vector<Material> kBase = {{"Cut", 0, 10, 10, 0, 10}, {"Pen", 0, 10, 10, 1, 10}};
// The pen in this list has type 0, like the cutting materials, as it has in kListG, kListX and
// kListS. In kBase, kListB, kListK and kListV its type is 1.
const std::vector<Material> kListP = {{"Copy Paper", 0, 3, 10, 0},   {"Construction Paper", 0, 3, 13, 0},
                                      {"Cardstock", 0, 3, 15, 0},    {"Chipboard", 0, 2, 25, 0},
                                      {"Vellum", 0, 3, 14, 0},       {"Vinyl", 0, 3, 13, 0},
                                      {"Pen", 0, 4, 3, 0}};
const std::vector<Material> kListG = {{"Copy Paper", 0, 2, 2, 0}, {"Construction Paper", 0, 2, 4, 0},
                                      {"Cardstock", 0, 1, 5, 0},  {"Vellum", 0, 2, 3, 0},
                                      {"Vinyl", 0, 2, 2, 0},      {"Pen", 0, 2, 2, 0}};
const std::vector<Material> kListX = {{"Copy Paper", 0, 10, 10, 0}, {"Construction Paper", 0, 10, 25, 0},
                                      {"Cardstock", 0, 5, 30, 0},   {"Vellum", 0, 3, 14, 0},
                                      {"Vinyl", 0, 8, 9, 0},        {"Pen", 0, 10, 10, 0}};
// The same names, speeds, pressures and types as kListX; here the pass count of 1 is checked as
// well.
const std::vector<Material> kListS = {{"Copy Paper", 0, 10, 10, 0, -1, 1}, {"Construction Paper", 0, 10, 25, 0, -1, 1},
                                      {"Cardstock", 0, 5, 30, 0, -1, 1},   {"Vellum", 0, 3, 14, 0, -1, 1},
                                      {"Vinyl", 0, 8, 9, 0, -1, 1},        {"Pen", 0, 10, 10, 0, -1, 1}};
const std::vector<Material> kListB = {{"Copy Paper", 0, 67, 50, 0}, {"Pen", 0, 50, 30, 1, 50}};
const std::vector<Material> kListK = {{"Copy Paper", 0, 4, 50, 0}, {"Pen", 0, 4, 30, 1, 4}};
// The order matters beyond the names: the PazzlesVue row expects index 6, "Copy Paper", to be the
// current preset, so an entry inserted before it must move that index too.
const std::vector<Material> kListV = {
    {"Acrylic (0.2 mm)", 0, 2, 35, 0},     {"Balsa Wood (1.75 mm)", 0, 3, 30, 0}, {"Cardstock (Thick)", 0, 3, 15, 0},
    {"Cardstock (Smooth)", 0, 4, 18, 0},   {"Cardstock (Textured)", 0, 3, 18, 0}, {"Chipboard", 0, 2, 35, 0},
    {"Copy Paper", 0, 3, 10, 0},           {"Fabric", 0, 3, 20, 0},               {"Fabric Paper", 0, 2, 15, 0},
    {"Felt Paper (1.75 mm)", 0, 3, 40, 0}, {"Flocked Paper", 0, 3, 15, 0},        {"Pen", 0, 2, 8, 1, 2}};
const std::vector<Material> kListN = {{"Copy Paper", 0, 2, 40, 0}};
// The names come from the string bundle, with ids running from 1323 in step with the index. Index
// 1 is id 1324, the current preset, and index 6 is id 1329, the one expected to have m_bAbt set.
// The last three have type 1.
const std::vector<Material> kListD = {
    {nullptr, 1323, 16, 70, 0}, {nullptr, 1324, 14, 90, 0},  {nullptr, 1325, 12, 110, 0}, {nullptr, 1326, 7, 100, 0},
    {nullptr, 1327, 14, 90, 0}, {nullptr, 1328, 15, 40, 0},  {nullptr, 1329, 6, 150, 0},  {nullptr, 1330, 8, 140, 0},
    {nullptr, 1331, 6, 70, 0},  {nullptr, 1332, 10, 140, 0}, {nullptr, 1333, 8, 118, 0},  {nullptr, 1334, 10, 25, 0},
    {nullptr, 1335, 10, 120, 0}, {nullptr, 1336, 6, 100, 1}, {nullptr, 1337, 6, 100, 1}, {nullptr, 1338, 6, 100, 1}};

// Selects how the two standard blade presets are checked. Base takes the expected offset and
// overcut from the record's tool, Pattern from the row's columns, None expects an empty list, and
// Localized expects names from the string bundle with both flag words 0.
enum Blades { kBladesBase, kBladesPattern, kBladesNone, kBladesLocalized };

struct Presets {
    const char* name;
    Maker make;
    Blades blades;
    int64_t offset, overcut;  // of the pattern's "Blade"
    // Null means that the manager must hold no standard material presets, as for
    // PlotterGenericDmpl.
    const std::vector<Material>* list;
    int64_t current;  // index of the current material preset, -1 none
    // Expected of GetCustom(nullptr), and independent of the current preset. Xyron's current
    // preset is 10 and 10 while its fallback is 8 and 10; DovrelKarto2 has 14 and 90 against 10
    // and 25.
    int64_t fallbackSpeed, fallbackPressure;
};

// Some makers use other keys than in Rows, such as "CX" for Roland and "BlackCat_Cougar" for
// BlackCat, so the presets of those classes are checked under a second key.
std::vector<Presets> PresetRows()
{
    return {
        {"CutPlugin", Of<CQV_MivoCutterSettings_CutPlugin>("Plugin"), kBladesBase, 0, 0, &kBase, 0, 10, 10},
        {"Rabbit", Of<CQV_MivoCutterSettings_Rabbit_HX_G>("HX-G"), kBladesBase, 0, 0, &kBase, 0, 10, 10},
        {"GerCutter", Of<CQV_MivoCutterSettings_GerCutter>("Ger"), kBladesBase, 0, 0, &kBase, 0, 10, 10},
        {"Roland", Of<CQV_MivoCutterSettings_Roland>("CX"), kBladesBase, 0, 0, &kBase, 0, 10, 10},
        {"PazzlesMighty", Of<CQV_MivoCutterSettings_PazzlesMighty>("PazzlesMighty"), kBladesBase, 0, 0, &kBase, 0, 10,
         10},
        {"Rheinstern", Of<CQV_MivoCutterSettings_Rheinstern>("Rheinstern"), kBladesBase, 0, 0, &kBase, 0, 10, 10},
        {"Ramtin", Of<CQV_MivoCutterSettings_Ramtin>("Ramtin"), kBladesBase, 0, 0, &kBase, 0, 10, 10},
        {"Seiki", Of<CQV_MivoCutterSettings_Seiki>("Seiki"), kBladesBase, 0, 0, &kBase, 0, 10, 10},
        {"Pazzles", Of<CQV_MivoCutterSettings_Pazzles>("Pazzles"), kBladesPattern, 38, 46, &kListP, 0, 3, 13},
        {"Gazelle", Of<CQV_MivoCutterSettings_Gazelle>("Gazelle"), kBladesPattern, 12, 40, &kListG, 0, 2, 2},
        {"PlotterGenericHpgl", Of<CQV_MivoCutterSettings_PlotterGenericHpgl>("PlotterGenericHpgl"), kBladesPattern, 12,
         40, &kBase, 0, 10, 10},
        {"PlotterGenericDmpl", Of<CQV_MivoCutterSettings_PlotterGenericDmpl>("PlotterGenericDmpl"), kBladesPattern, 12,
         40, nullptr, -1, 67, 50},
        {"Xyron", Of<CQV_MivoCutterSettings_Xyron>("XyronWishblade"), kBladesBase, 0, 0, &kListX, 0, 8, 10},
        {"Silhouette", Of<CQV_MivoCutterSettings_Silhouette>("Silhouette"), kBladesBase, 0, 0, &kListS, 0, 8, 10},
        {"BlackCat", Of<CQV_MivoCutterSettings_BlackCat>("BlackCat_Cougar"), kBladesPattern, 12, 40, &kListB, 0, 67,
         50},
        {"BlackCatPro", Of<CQV_MivoCutterSettings_BlackCatPro>("BlackCat_CougarPro"), kBladesNone, 0, 0, &kBase, 0, 10,
         10},
        {"KoalaAutoMark", Of<CQV_MivoCutterSettings_KoalaAutoMark>("Koala"), kBladesPattern, 12, 40, &kListK, 0, 4, 50},
        {"KoalaManual", Of<CQV_MivoCutterSettings_KoalaManual>("KoalaManual"), kBladesPattern, 12, 40, &kListK, 0, 4,
         50},
        {"RheinsternLB", Of<CQV_MivoCutterSettings_RheinsternLB>("RheinsternLB"), kBladesPattern, 12, 40, &kBase, 0,
         10, 10},
        {"Redsail", Of<CQV_MivoCutterSettings_Redsail>("RS"), kBladesPattern, 12, 40, &kBase, 0, 10, 10},
        {"PazzlesVue", Of<CQV_MivoCutterSettings_PazzlesVue>("PazzlesVue"), kBladesPattern, 38, 46, &kListV, 6, 3, 15},
        {"Katana", Of<CQV_MivoCutterSettings_Katana>("Katana"), kBladesPattern, 12, 40, &kListN, 0, 2, 40},
        {"DovrelKarto2", Of<CQV_MivoCutterSettings_DovrelKarto2>("DovrelKarto2"), kBladesLocalized, 28, 40, &kListD, 1,
         10, 25},
    };
}

// Reads the presets as construction leaves them: first the blade list, then the material list
// entry by entry, then the current and the custom preset.
TEST(CutterSettingsRows, BuiltInPresetsOfEveryRow)
{
    ASSERT_TRUE(QV_LoadDefaultStringBundle());  // the localized preset names
    for (const Presets& p : PresetRows()) {
        SCOPED_TRACE(p.name);
        std::unique_ptr<RowMember> m = p.make(p.name);
        CQV_MivoCutterSettings& s = *m->GetSettings();
        CQV_MivoBladePresetManager* blades = s.GetBladePresetManager();
        if (p.blades == kBladesNone) {
            EXPECT_EQ(blades->GetStandardCount(), 0);
        } else {
            // Has to be an ASSERT, because the entries at 0 and 1 are dereferenced right after it.
            // A wrong count ends the whole test, so the rows after it are not run.
            ASSERT_EQ(blades->GetStandardCount(), 2);
            const CQV_MivoBladePreset* blade = blades->GetStandardAt(0);
            const CQV_MivoBladePreset* pen = blades->GetStandardAt(1);
            EXPECT_EQ(blades->GetCurrent(nullptr), blade);
            EXPECT_EQ(blade->m_nType, QV_PRESET_CUT);
            EXPECT_EQ(pen->m_nType, QV_PRESET_DRAW);
            EXPECT_EQ(pen->m_nBladeOffset, 0);
            EXPECT_EQ(pen->m_nOvercut, 0);
            if (p.blades == kBladesLocalized) {
                EXPECT_EQ(std::string(blade->m_Name.GetString()), CQV_String(1199UL).GetString());
                EXPECT_EQ(std::string(pen->m_Name.GetString()), CQV_String(1200UL).GetString());
                // With neither flag set, the offset and overcut still hold the row's values, 28
                // and 40.
                EXPECT_EQ(blade->m_nFlags, 0);
                EXPECT_EQ(pen->m_nFlags, 0);
                EXPECT_EQ(blade->m_nBladeOffset, p.offset);
                EXPECT_EQ(blade->m_nOvercut, p.overcut);
            } else {
                EXPECT_EQ(std::string(blade->m_Name.GetString()), "Blade");
                EXPECT_EQ(std::string(pen->m_Name.GetString()), "Pen");
                // The pen carries both flags although its offset and overcut are 0.
                EXPECT_EQ(pen->m_nFlags, QV_BLADE_OFFSET | QV_BLADE_OVERCUT);
                if (p.blades == kBladesPattern) {
                    EXPECT_EQ(blade->m_nFlags, QV_BLADE_OFFSET | QV_BLADE_OVERCUT);
                    EXPECT_EQ(blade->m_nBladeOffset, p.offset);
                    EXPECT_EQ(blade->m_nOvercut, p.overcut);
                } else {
                    // The base's: the tool's offset and overcut, the offset flag only.
                    EXPECT_EQ(blade->m_nFlags, QV_BLADE_OFFSET);
                    // The tool keeps doubles and the preset whole numbers, so the expected value
                    // is cut toward zero: Silhouette's 18.0 gives 18.
                    EXPECT_EQ(blade->m_nBladeOffset, static_cast<int64_t>(s.m_Tool0.m_dBladeOffset));
                    EXPECT_EQ(blade->m_nOvercut, static_cast<int64_t>(s.m_Tool0.m_dOvercut));
                }
            }
        }
        CQV_MivoCutMaterialPresetManager* mats = s.GetMaterialPresetManager();
        const size_t n = p.list ? p.list->size() : 0;
        // Guards the indexing in the loop: with equal counts, neither the list nor the manager is
        // read past its end. For a null list n is 0 and the loop does not run.
        ASSERT_EQ(mats->GetStandardCount(), static_cast<int64_t>(n));
        for (size_t i = 0; i < n; ++i) {
            const Material& e = (*p.list)[i];
            const CQV_MivoCutMaterialPreset* got = mats->GetStandardAt(static_cast<int64_t>(i));
            SCOPED_TRACE(i);
            // The std::string copies the text while the temporary CQV_String still exists; keeping
            // only its GetString pointer would leave it dangling after this statement.
            const std::string name = e.name ? e.name : CQV_String(e.textId).GetString();
            EXPECT_FALSE(name.empty());
            // Both sides of the name check go through the same string lookup, so a text that is
            // absent from the bundle could compare equal to itself. An empty name or the bare id,
            // such as "1323", is therefore refused first.
            EXPECT_NE(name, std::to_string(e.textId));
            EXPECT_EQ(std::string(got->m_Name.GetString()), name);
            EXPECT_EQ(got->m_nSpeed, e.speed);
            EXPECT_EQ(got->m_nPressure, e.pressure);
            EXPECT_EQ(got->m_nType, e.type);
            if (e.moveSpeed >= 0) {
                EXPECT_EQ(got->m_nMoveSpeed, e.moveSpeed);
            }
            if (e.passes >= 0) {
                EXPECT_EQ(got->m_nPasses, e.passes);
            }
        }
        // Skipped for -1, where there is no standard preset to point at. Otherwise the current
        // preset must be the very object in the standard list, not an equal copy.
        if (p.current >= 0) {
            EXPECT_EQ(mats->GetCurrent(nullptr), mats->GetStandardAt(p.current));
        }
        EXPECT_EQ(mats->GetCustom(nullptr)->m_nSpeed, p.fallbackSpeed);
        EXPECT_EQ(mats->GetCustom(nullptr)->m_nPressure, p.fallbackPressure);
    }
    // The Karto 2's seventh preset is the one with its "abt" switch; the current one is
    // named in English.
    std::unique_ptr<RowMember> k = RowMember::Make<CQV_MivoCutterSettings_DovrelKarto2>("DovrelKarto2", "k");
    EXPECT_STREQ(k->GetSettings()->GetMaterialPresetManager()->GetCurrent(nullptr)->m_Name.GetString(), "Cardstock");
    EXPECT_STREQ(k->GetSettings()->GetBladePresetManager()->GetStandardAt(0)->m_Name.GetString(), "Blade");
    // 16 is the length of kListD, whose count was checked in the loop above. The index is streamed
    // into the message because no trace is set here.
    for (int64_t i = 0; i < 16; ++i)
        EXPECT_EQ(k->GetSettings()->GetMaterialPresetManager()->GetStandardAt(i)->m_bAbt, i == 6) << i;
}

// Each record's "model" element, as its owner writes it to the family's file, reads back
// into a fresh record and writes out again byte for byte, and is well-formed XML.
TEST(CutterSettingsRows, ModelXmlOfEveryRowRoundTrips)
{
    CuttingTestDir dir;
    // The folder is set for the process, not for one record, so every save and load below goes
    // into this test's directory.
    Mivo_SetCutterPrefsFolder(CQV_Path(dir.Dir()));
    for (const Row& r : Rows()) {
        SCOPED_TRACE(r.name);
        // Both members of a row get this same brand, so the second one looks for the file that the
        // first one wrote. Keys differ from row to row, which keeps the families apart.
        std::string brand = std::string("Row ") + r.key;
        std::unique_ptr<RowMember> a = r.make(brand.c_str());
        CQV_MivoCutterSettings& s = *a->GetSettings();
        EXPECT_EQ(std::string(s.GetBladePresetFileName().GetString()), std::string("Blade_") + r.key + ".xml");
        EXPECT_EQ(std::string(s.GetMaterialPresetFileName().GetString()), std::string("Cut_") + r.key + ".xml");
        // Values away from the defaults, so that reading them back shows.
        s.m_nCompMinAngle = 41;
        // This value appears in the file as box="123", the text that the KnkForce branch below
        // searches for. Change both together.
        s.m_nOriginOffsetX = 123;
        s.m_nUnitsPerInchY = 999;
        // A stored speed or force of 0 reads back as the first preset's: give real ones,
        // to each tool of a two-tool record.
        for (int64_t t = 0; t < s.m_nToolCount; ++t) {
            CQV_MivoCutterSettingsToolData* tool = s.GetToolData(t);
            tool->m_nSpeed = 5;
            tool->m_nUpSpeed = 6;
            tool->m_nPressure = 7;
        }
        ASSERT_TRUE(a->SavePrefsFile());
        const std::string path = a->GetPrefsFilePath().GetPathString();
        // Read before the second member saves, because that save writes over the same path.
        const std::string text = CuttingTestDir::Read(path);
        EXPECT_NE(text.find(std::string("<model n=\"") + r.key + "\""), std::string::npos);
        // Needs xmllint on the PATH; any exit status but 0 fails the check. The single quotes keep
        // a space in the path from splitting it into two arguments.
        EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0);

        // A fresh record starts from its defaults, so 41, 123 and 999 can only have come from the
        // file.
        std::unique_ptr<RowMember> b = r.make(brand.c_str());
        ASSERT_TRUE(b->LoadPrefsFile());
        EXPECT_EQ(b->GetSettings()->m_nCompMinAngle, 41);
        // The KNK Force finds its origin itself and reads none back.
        EXPECT_EQ(b->GetSettings()->m_nOriginOffsetX, std::string(r.name) == "KnkForce" ? 0 : 123);
        EXPECT_EQ(b->GetSettings()->m_nUnitsPerInchY, 999);
        ASSERT_TRUE(b->SavePrefsFile());
        // The expected second text is the first one, except for KnkForce, whose origin was read as
        // 0 and so is written as 0. If the stored attribute were not in the text, find would
        // return npos and replace would throw.
        std::string again = text;
        if (std::string(r.name) == "KnkForce") {
            const std::string stored = " box=\"123\"";
            again.replace(again.find(stored), stored.size(), " box=\"0\"");
        }
        EXPECT_EQ(CuttingTestDir::Read(path), again);
    }
    // Goes back to an empty folder path, so that later tests in the process do not use this test's
    // directory.
    Mivo_SetCutterPrefsFolder(CQV_Path(""));
}

} // namespace settings_rows_test
