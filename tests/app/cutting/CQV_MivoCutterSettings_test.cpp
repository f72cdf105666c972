/*
 * Checks the settings record of a cutter model: its defaults, unit conversions, ports, preset
 * lists and the forms in which it is stored. Most tests build a record with no owning cutter,
 * change its public fields directly and then call one operation, so nothing carries over from test
 * to test. The storage tests send a changed record out as XML, preferences or a preset file, read
 * that into a second record and compare the two. Expected numbers rest mainly on the default
 * resolution of 1016 units per inch, which is 40 units per millimetre.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/app/records/CuttingTestDir_p.h"
#include "TestCutter_p.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "tests/toolkit/core/XmlMemory_p.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "tests/app/cutting/DropListProbe_p.h"

namespace {

// Writes the record into memory and returns the text, so that two records can be compared by
// comparing what they write.
std::string ModelXml(CQV_MivoCutterSettings& s)
{
    return XmlWrittenText([&](CQV_XmlWriter& w) { s.WriteModelXml(w); });
}

// Parses the text and hands its first element to the callback. The tests take the returned bool as
// the reader's own verdict, so a callback has to return what the read method returned.
template <typename Fn>
bool WithFirstElement(const std::string& text, Fn fn)
{
    return XmlWithFirstElement(text, fn);
}

} // namespace

TEST(CQV_MivoCutterSettings, NewRecordDefaults)
{
    CQV_MivoCutterSettings s(nullptr, "Key");
    EXPECT_EQ(s.m_nUnitsPerInch, 1016);
    EXPECT_EQ(s.m_nUnitsPerInchX, 1016);
    EXPECT_EQ(s.m_nUnitsPerInchY, 1016);
    EXPECT_EQ(s.m_nCutMode, CQV_MivoCutterSettings::CUTMODE_WYSIWYG);
    EXPECT_EQ(s.m_nAfterCut, 0);
    EXPECT_DOUBLE_EQ(s.m_dAfterCutAdvance, 1.0);
    EXPECT_EQ(s.m_nCompBladeWidth, 28);
    EXPECT_EQ(s.m_nCompMinAngle, 33);
    // Blade offset and overcut are held in device units. At 1016 per inch, 12 units are 0.3 mm and
    // 40 units are 1 mm.
    EXPECT_DOUBLE_EQ(s.m_Tool0.m_dBladeOffset, 12.0);
    EXPECT_DOUBLE_EQ(s.m_Tool0.m_dOvercut, 40.0);
    EXPECT_EQ(s.m_nConnectionKind, QV_PORT_USB);
    // The kind names the one selected port, while the mask holds a bit for each enabled
    // connection. They are separate fields and have to agree in a new record.
    EXPECT_EQ(s.m_ConnectionMask, QV_CONN_USB);
    EXPECT_EQ(s.m_Serial.nBaudRate, 9600);
    EXPECT_EQ(s.m_Serial.nDataBits, 8);
    EXPECT_EQ(s.m_Serial.nFlowControl, QV_FLOW_XONXOFF);
    const int64_t jog[5] = {2, 10, 50, 300, 1016};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(s.m_nJogSteps[i], jog[i]);
    EXPECT_STREQ(s.GetBladePresetFileName().GetString(), "Blade_Key.xml");
    EXPECT_STREQ(s.GetMaterialPresetFileName().GetString(), "Cut_Key.xml");
    EXPECT_EQ(s.GetPortOfKind(QV_PORT_TCP)->nKind, QV_PORT_TCP);
    EXPECT_EQ(s.GetPortOfKind(QV_PORT_BLUETOOTHLE)->nKind, QV_PORT_BLUETOOTHLE);
}

// A user-typed key cannot reach outside the preset folder through the file names.
TEST(CQV_MivoCutterSettings, PresetFileNamesAreOneComponent)
{
    // Each slash turns into an underscore while the dots stay, so "../../etc/x" gives
    // ".._.._etc_x" between the prefix and the extension. What is left has no separator and stays
    // a plain name in the folder.
    CQV_MivoCutterSettings s(nullptr, "../../etc/x");
    EXPECT_STREQ(s.GetBladePresetFileName().GetString(), "Blade_.._.._etc_x.xml");
    // A key made of just two dots becomes a single underscore, hence "Cut_" + "_" + ".xml". The
    // call also shows that names set after construction get the same treatment as the
    // constructor's key.
    s.SetPresetFileNames("..");
    EXPECT_STREQ(s.GetMaterialPresetFileName().GetString(), "Cut__.xml");
}

TEST(CQV_MivoCutterSettings, ResetGroupsAndPartialMasks)
{
    // Each flag says whether that group must be back at its defaults after the reset. False is as
    // strict as true: the altered value has to survive.
    struct Case {
        const char* name;
        uint64_t mask;
        bool resolution, compensation, jog, serial, cutOptions;
    } cases[] = {
        {"nothing but the always group", 0, false, false, false, false, false},
        {"resolution only", QV_RESET_RESOLUTION, true, false, false, false, false},
        {"dialog defaults", QV_RESET_DIALOG, true, true, true, false, false},
        {"serial and cut options", QV_RESET_SERIAL | QV_RESET_CUT_OPTIONS, false, false, false, true, true},
        {"everything", QV_RESET_ALL, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        CQV_MivoCutterSettings s(nullptr, "K");
        // Every field checked below is first moved away from its default. Otherwise a field that
        // the reset never touched would look the same as one it restored.
        s.SetResolution(500);
        s.m_nCompBladeWidth = 3;
        s.m_Tool0.m_dBladeOffset = 1.0;
        s.m_nJogSteps[3] = 7;
        s.m_Serial.nBaudRate = 115200;
        s.m_nConnectionKind = QV_PORT_SERIAL;
        s.m_Tool0.m_nPasses = 4;
        s.m_bMirrorH = true;
        s.m_nSensorOffsetX = 9;
        s.m_ConnectionMask = 0x1FF;
        s.m_Tool0.m_nQuality = 3;
        s.ResetDefaults(c.mask);
        // The comparison with the default yields a bool that must equal the flag, so one line
        // covers both outcomes. With mask 0 the resolution must still be 500, and with the
        // resolution bit it must be 1016.
        EXPECT_EQ(s.m_nUnitsPerInchY == 1016, c.resolution) << c.name;
        EXPECT_EQ(s.m_nUnitsPerInch == 1016, c.resolution) << c.name;
        EXPECT_EQ(s.m_nCompBladeWidth == 28, c.compensation) << c.name;
        // The blade offset is a tool field but goes with the compensation group, whereas the
        // passes of the same tool go with the cut options.
        EXPECT_EQ(s.m_Tool0.m_dBladeOffset == 12.0, c.compensation) << c.name;
        EXPECT_EQ(s.m_nJogSteps[3] == 300, c.jog) << c.name;
        EXPECT_EQ(s.m_Serial.nBaudRate == 9600, c.serial) << c.name;
        // The selected connection is reset together with the serial parameters. The mask of
        // enabled connections is not tied to that group and goes back to USB on every reset.
        EXPECT_EQ(s.m_nConnectionKind == QV_PORT_USB, c.serial) << c.name;
        EXPECT_EQ(s.m_Tool0.m_nPasses == 1, c.cutOptions) << c.name;
        EXPECT_EQ(!s.m_bMirrorH, c.cutOptions) << c.name;
        // Reset whatever the mask.
        EXPECT_EQ(s.m_nSensorOffsetX, 0) << c.name;
        EXPECT_EQ(s.m_ConnectionMask, QV_CONN_USB) << c.name;
        EXPECT_EQ(s.m_Tool0.m_nQuality, 0) << c.name;
    }
}

TEST(CQV_MivoCutterSettings, UnitConversions)
{
    CQV_MivoCutterSettings s(nullptr, "K");
    // Halving only the Y resolution makes a mix-up of the axes visible: 1.5 inches must give 1.5 x
    // 1016 = 1524 in X but 1.5 x 508 = 762 in Y.
    s.m_nUnitsPerInchY = 508;
    struct Case {
        const char* name;
        CQV_MivoCutterUnit unit;
        double value, toX, toY;
    } cases[] = {
        {"inch", CQV_MivoCutterUnit::Inch, 1.5, 1524.0, 762.0},
        {"millimetre", CQV_MivoCutterUnit::Mm, 25.4, 1016.0, 508.0},
        {"device units pass through", CQV_MivoCutterUnit::Device, 123.0, 123.0, 123.0},
        {"unknown unit passes through", CQV_MivoCutterUnit(7), -4.0, -4.0, -4.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(s.ToDeviceX(c.unit, c.value), c.toX) << c.name;
        EXPECT_DOUBLE_EQ(s.ToDeviceY(c.unit, c.value), c.toY) << c.name;
        // The way back starts from the expected device value, not from the result above, so an
        // error in one direction cannot cancel out an error in the other.
        EXPECT_DOUBLE_EQ(s.FromDeviceX(c.unit, c.toX), c.value) << c.name;
        EXPECT_DOUBLE_EQ(s.FromDeviceY(c.unit, c.toY), c.value) << c.name;
    }
    // Each axis is converted with its own resolution: -0.5 x 1016 = -508 and 0.5 x 508 = 254. The
    // sign is kept.
    s.SetBladeOriginOffset(CQV_MivoCutterUnit::Inch, -0.5, 0.5);
    EXPECT_EQ(s.m_nOriginOffsetX, -508);
    EXPECT_EQ(s.m_nOriginOffsetY, 254);
    // 0.3 mm x 40 units per mm = 12. The Y resolution of 508 plays no part here, as it would give
    // 6.
    s.SetBladeOffsetMm(0, 0.3);
    EXPECT_NEAR(s.GetBladeOffsetMm(0), 0.3, 1e-12);
    EXPECT_NEAR(s.m_Tool0.m_dBladeOffset, 12.0, 1e-9);
}

TEST(CQV_MivoCutterSettings, ToolsPortsAndTables)
{
    CQV_MivoCutterSettings s(nullptr, "K");
    // Index 1 is refused, and a refused index must leave the current tool as it was.
    EXPECT_FALSE(s.SetToolIndex(1));
    EXPECT_EQ(s.m_nCurrentTool, 0);
    s.m_nConnectionKind = QV_PORT_AIRPRINT;
    EXPECT_EQ(s.GetConnectionPort()->nKind, QV_PORT_AIRPRINT);
    // 9 is not the kind of any port, so the lookup falls back to the USB record instead of
    // returning null.
    s.m_nConnectionKind = 9;
    EXPECT_EQ(s.GetConnectionPort()->nKind, QV_PORT_USB);
    // The values are looked up by index 0 to 3, and the last two entries of each table are equal.
    // Index 3 is therefore valid but changes nothing against index 2.
    const int64_t curve[] = {50, 40, 20, 20}, comm1[] = {1000, 750, 500, 500}, comm2[] = {60, 30, 20, 20};
    for (int i = 0; i < 4; ++i) {
        s.m_nCurveResolution = i;
        s.m_nCommSpeed = i;
        EXPECT_EQ(s.GetCurveResolutionValue(), curve[i]);
        EXPECT_EQ(s.GetCommSpeedValue1(), comm1[i]);
        EXPECT_EQ(s.GetCommSpeedValue2(), comm2[i]);
    }
    QV_DEVICE_PORT port;
    port.nKind = QV_PORT_SERIAL;
    port.strPath.SetString("/dev/ttyUSB0");
    s.m_nConnectionKind = QV_PORT_SERIAL;
    s.SetConnectionPort(&port);
    EXPECT_STREQ(s.GetPortOfKind(QV_PORT_SERIAL)->strPath.GetString(), "/dev/ttyUSB0");
    // Null clears the path of the selected connection's port but keeps its kind, so the port can
    // still be found by kind afterwards.
    s.SetConnectionPort(nullptr);
    EXPECT_FALSE(QV_DevicePortHasPath(s.GetPortOfKind(QV_PORT_SERIAL)));
    EXPECT_EQ(s.GetPortOfKind(QV_PORT_SERIAL)->nKind, QV_PORT_SERIAL);
}

TEST(CQV_MivoCutterSettings, SaveAndRestoreState)
{
    CQV_MivoCutterSettings s(nullptr, "K");
    s.RestoreState();  // nothing saved: nothing happens
    s.m_Tool0.m_nSpeed = 7;
    ASSERT_TRUE(s.SaveState());
    s.m_Tool0.m_nSpeed = 2;
    s.RestoreState();
    EXPECT_EQ(s.m_Tool0.m_nSpeed, 7);
    // Restoring uses up the saved copy. A second restore without a new save would be the same
    // no-op as the first call in this test.
    EXPECT_FALSE(s.HasSavedState());
}

TEST(CQV_MivoCutterSettings, BladeListTexts)
{
    CQV_MivoCutterSettings s(nullptr, "K");
    s.LoadDefaultBladePresets();
    // The new presets are handed to the manager and not deleted here.
    s.GetBladePresetManager()->AddUserPreset(new CQV_MivoBladePreset("Deep", 20, 80, 0x3, QV_PRESET_CUT));
    s.GetBladePresetManager()->AddUserPreset(new CQV_MivoBladePreset("Indexed", 2, 0, 0x4, QV_PRESET_CUT));
    DropListProbe probe;
    CQV_ControlDropList& list = probe.list;
    s.FillBladePresetList(list);
    // Two standard presets, the custom row and two user presets make five rows. The user preset
    // added last is listed first.
    ASSERT_EQ(list.GetCount(), 5);
    EXPECT_EQ(probe.Text(0), "Blade (0.30 mm)");
    EXPECT_EQ(probe.Text(1), "Pen (0.00 mm, 0.00 mm)");
    EXPECT_EQ(probe.Text(2), "< Custom Cut Preset >");
    // With flags 0x4 the 2 is not shown as a length of 2 device units, which would read 0.05 mm.
    // Lengths of the other rows are converted at 40 units per mm: 20 gives 0.50 and 80 gives 2.00.
    EXPECT_EQ(probe.Text(3), "Indexed (0.00 mm)");
    EXPECT_EQ(probe.Text(4), "Deep (0.50 mm, 2.00 mm)");

    s.m_bBladeListSizes = false;
    s.m_bBladeListHolders = false;
    s.FillBladePresetList(list);
    // With both options off, the bracketed sizes and three of the rows are gone. The same list
    // object is filled again, so a count of 2 also proves that filling empties it first.
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(probe.Text(0), "Blade");

    s.LoadDefaultMaterialPresets();
    s.GetMaterialPresetManager()->SetListMode(0);
    s.FillMaterialPresetList(list, 0x1);
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(probe.Text(0), "< Default >");
    EXPECT_EQ(probe.Text(1), "Cut");
    EXPECT_EQ(probe.Text(2), "Pen");
}

TEST(CQV_MivoCutterSettings, ModelXmlRoundTripsByteForByte)
{
    TestCutter a("Model A");
    CQV_MivoCutterSettings& s = a.m_Settings;
    // The mask decides which connection children are written: serial and TCP appear in the text,
    // the parallel one does not.
    s.m_ConnectionMask = QV_CONN_USB | QV_CONN_SERIAL | QV_CONN_TCP;
    s.m_nLaserOffsetX = -12;
    s.m_nCompBladeWidth = 30;
    s.m_nCutMode = CQV_MivoCutterSettings::CUTMODE_CENTER;
    s.m_nAfterCut = 1;
    s.m_dAfterCutAdvance = 2.5;
    s.m_bMirrorV = true;
    s.m_Tool0.m_dBladeOffset = 0.3;
    s.m_Tool0.m_nHolder = QV_HOLDER_ASK;
    s.m_Tool0.m_nSpeed = 4;
    s.m_Tool0.m_nPressure = 6;
    s.m_Tool0.m_nUpSpeed = 9;
    s.m_Serial.nBaudRate = 57600;
    s.m_nConnectionKind = QV_PORT_TCP;
    s.m_nCommandLanguage = 3;
    s.m_nCommSpeed = 1;
    s.m_nJogSteps[4] = 2032;
    s.GetPortOfKind(QV_PORT_SERIAL)->strPath.SetString("/dev/ttyUSB0");
    s.GetPortOfKind(QV_PORT_TCP)->strPath.SetString("10.0.0.7");
    // The quotes in the port name have to be escaped in the attribute. If they were not, the text
    // could not be parsed back further down.
    s.GetPortOfKind(QV_PORT_TCP)->strName.SetString("Shop \"cutter\"");
    const std::string written = ModelXml(s);
    // These searches match literal text, so the order of the attributes and the space before the
    // closing bracket are part of what is checked. Reordering the writer's output breaks them even
    // if the XML means the same.
    EXPECT_NE(written.find("<model n=\"Model A\" >\n<settings uix=\"1016\" uiy=\"1016\" lx=\"-12\""), std::string::npos);
    EXPECT_NE(written.find(" cutmode=\"center\" aftercut=\"advance\" aftercut_adv=\"2.5\""), std::string::npos);
    EXPECT_NE(written.find("<tool i=\"0\" holder=\"a\" bl_off=\"0.3\""), std::string::npos);
    EXPECT_NE(written.find("<conn_tcp><devport t=\"tcp\""), std::string::npos);
    EXPECT_EQ(written.find("conn_parallel"), std::string::npos);
    const std::string end = "</connection>\n</settings>\n</model>\n";
    // Guards the subtraction below. The sizes are unsigned, so with a shorter text the start
    // position would wrap to a huge number and substr would throw.
    ASSERT_GT(written.size(), end.size());
    EXPECT_EQ(written.substr(written.size() - end.size()), end);

    TestCutter b("Model A");
    ASSERT_TRUE(WithFirstElement(written, [&](const CQV_XmlElement& e) { return b.m_Settings.ReadModelXml(e); }));
    // The mask is copied by hand before the second write. It controls which connection children
    // come out, so a different mask would make the texts differ even if every value had been read
    // correctly.
    b.m_Settings.m_ConnectionMask = s.m_ConnectionMask;
    EXPECT_EQ(ModelXml(b.m_Settings), written);
}

TEST(CQV_MivoCutterSettings, XmlEdgeCases)
{
    CQV_MivoCutterSettings s(nullptr, "K");
    s.m_nConnectionKind = QV_PORT_AIRPRINT;
    const std::string written = ModelXml(s);
    EXPECT_NE(written.find(" last=\"\""), std::string::npos);

    CQV_MivoCutterSettings r(nullptr, "K");
    // The reader starts on a kind that is neither the default nor the one written. An empty "last"
    // must leave it alone, and only such a start value shows that.
    r.m_nConnectionKind = QV_PORT_SERIAL;
    ASSERT_TRUE(WithFirstElement(written, [&](const CQV_XmlElement& e) { return r.ReadModelXml(e); }));
    EXPECT_EQ(r.m_nConnectionKind, QV_PORT_SERIAL);

    struct Case {
        const char* name;
        const char* xml;
        bool result;
    } tools[] = {
        {"no index", "<tool holder=\"p\" />", false},
        {"index of no tool", "<tool i=\"1\" holder=\"p\" />", false},
        {"index 0", "<tool i=\"0\" holder=\"p\" />", true},
    };
    for (const Case& c : tools) {
        CQV_MivoCutterSettings t(nullptr, "K");
        EXPECT_EQ(WithFirstElement(c.xml, [&](const CQV_XmlElement& e) { return t.ReadToolXml(e); }), c.result)
            << c.name;
        // A refused element must not have changed the tool, so the index has to be checked before
        // the holder is stored. "p" stands for the pen holder, and the blade is the default.
        EXPECT_EQ(t.m_Tool0.m_nHolder, c.result ? QV_HOLDER_PEN : QV_HOLDER_BLADE) << c.name;
    }

    // A stored speed of 0 takes the first material preset's.
    CQV_MivoCutterSettings z(nullptr, "K");
    // The first material preset supplies the speed for a stored 0, so the presets have to be
    // loaded before the element is read. The stored pressure of 3 is not 0 and is kept.
    z.LoadDefaultMaterialPresets();
    z.GetMaterialPresetManager()->SetListMode(0);
    ASSERT_TRUE(WithFirstElement("<tool i=\"0\" spc=\"0\" prs=\"3\" />",
                                 [&](const CQV_XmlElement& e) { return z.ReadToolXml(e); }));
    EXPECT_EQ(z.m_Tool0.m_nSpeed, 10);
    EXPECT_EQ(z.m_Tool0.m_nPressure, 3);

    // A TCP child fills the record even when TCP is not enabled.
    CQV_MivoCutterSettings c(nullptr, "K");
    ASSERT_TRUE(WithFirstElement("<connection><conn_tcp><devport t=\"tcp\" path=\"h\" /></conn_tcp></connection>",
                                 [&](const CQV_XmlElement& e) { return c.ReadConnectionXml(e); }));
    EXPECT_STREQ(c.GetPortOfKind(QV_PORT_TCP)->strPath.GetString(), "h");
}

TEST(CQV_MivoCutterSettings, PreferencesClampAndRoundTrip)
{
    CuttingTestDir dir;
    TestPrefs p;
    ASSERT_TRUE(p.ok);
    struct Case {
        const char* name;
        const char* key;
        long stored;
        // A pointer to member lets one loop check different fields of the record.
        int64_t CQV_MivoCutterSettings::*field;
        int64_t expected;
    } cases[] = {
        {"blade width above 40", "M_compensation_bladewidth", 55, &CQV_MivoCutterSettings::m_nCompBladeWidth, 40},
        {"blade width below 0", "M_compensation_bladewidth", -3, &CQV_MivoCutterSettings::m_nCompBladeWidth, 0},
        {"origin x above", "M_origin_offset_x", 6000, &CQV_MivoCutterSettings::m_nOriginOffsetX, 5000},
        {"origin y below", "M_origin_offset_y", -7000, &CQV_MivoCutterSettings::m_nOriginOffsetY, -5000},
        {"origin inside", "M_origin_offset_y", -70, &CQV_MivoCutterSettings::m_nOriginOffsetY, -70},
    };
    for (const Case& c : cases) {
        // Keys are the model key, an underscore and the field's name. The store is shared by all
        // cases, so values from earlier rows stay in it, and each row overwrites the key it is
        // about.
        QV_PrefsSetLong(&p.prefs, c.key, c.stored);
        CQV_MivoCutterSettings s(nullptr, "M");
        s.LoadPrefs(&p.prefs, "M");
        EXPECT_EQ(s.*(c.field), c.expected) << c.name;
    }
    // Unlike the blade width, which is pulled to the nearest limit (55 gives 40), an offset
    // outside 0 to 10000 is dropped to 0. So 10000 stays, while 10001 becomes 0 and not 10000.
    struct Blade {
        const char* name;
        long stored;
        double expected;
    } blades[] = {{"above 10000 means 0", 10001, 0.0}, {"10000 is kept", 10000, 10000.0}, {"negative means 0", -5, 0.0}};
    for (const Blade& b : blades) {
        QV_PrefsSetLong(&p.prefs, "M_fblade_offset", b.stored);
        CQV_MivoCutterSettings s(nullptr, "M");
        s.LoadPrefs(&p.prefs, "M");
        EXPECT_DOUBLE_EQ(s.m_Tool0.m_dBladeOffset, b.expected) << b.name;
    }
    // The stored word is matched by case: "CENTER" does not select the centre mode, and the record
    // ends up in WYSIWYG.
    QV_PrefsSetString(&p.prefs, "M_cutmode", "CENTER");
    QV_PrefsSetString(&p.prefs, "M_last_connection_type", "bluetoothle");
    CQV_MivoCutterSettings s(nullptr, "M");
    // A value other than 0 is set beforehand, because otherwise a load that skips absent keys
    // could not be told from one that writes 0.
    s.m_nRegMarkType = 4;
    s.LoadPrefs(&p.prefs, "M");
    EXPECT_EQ(s.m_nCutMode, CQV_MivoCutterSettings::CUTMODE_WYSIWYG);
    EXPECT_EQ(s.m_nConnectionKind, QV_PORT_BLUETOOTHLE);
    EXPECT_EQ(s.m_nRegMarkType, 0);  // an absent key sets 0

    // Everything written comes back.
    CQV_MivoCutterSettings w(nullptr, "W");
    w.m_nCutMode = CQV_MivoCutterSettings::CUTMODE_CENTER;
    w.m_nAfterCut = 2;
    w.m_dAfterCutAdvance = 3.25;
    w.m_nCompBladeWidth = 12;
    // The preferences hold this offset as a whole number, so 20.4 comes back as 20.0. The
    // after-cut advance of 3.25 keeps its fraction.
    w.m_Tool0.m_dBladeOffset = 20.4;
    w.m_Serial.nBaudRate = 19200;
    w.m_nCurveResolution = 2;
    w.m_nCommSpeed = 0;
    w.m_nJogSteps[3] = 111;
    w.m_bUseMoveSpeed = true;
    w.GetPortOfKind(QV_PORT_USB)->strName.SetString("Cutter");
    w.SavePrefs(&p.prefs, "W");
    CQV_MivoCutterSettings r(nullptr, "W");
    r.LoadPrefs(&p.prefs, "W");
    EXPECT_EQ(r.m_nCutMode, CQV_MivoCutterSettings::CUTMODE_CENTER);
    EXPECT_EQ(r.m_nAfterCut, 2);
    EXPECT_DOUBLE_EQ(r.m_dAfterCutAdvance, 3.25);
    EXPECT_EQ(r.m_nCompBladeWidth, 12);
    EXPECT_DOUBLE_EQ(r.m_Tool0.m_dBladeOffset, 20.0);
    EXPECT_EQ(r.m_Serial.nBaudRate, 19200);
    EXPECT_EQ(r.m_nCurveResolution, 2);
    EXPECT_EQ(r.m_nCommSpeed, 0);
    EXPECT_EQ(r.m_nJogSteps[3], 111);
    EXPECT_TRUE(r.m_bUseMoveSpeed);
    EXPECT_STREQ(r.GetPortOfKind(QV_PORT_USB)->strName.GetString(), "Cutter");
}

TEST(CQV_MivoCutterSettings, PresetFilesLoadIntoTheManagers)
{
    CuttingTestDir dir;
    CQV_MivoCutterSettings s(nullptr, "K");
    s.GetBladePresetManager()->AddUserPreset(new CQV_MivoBladePreset("Mine", 30, 50, 0x3, QV_PRESET_CUT));
    s.GetBladePresetManager()->SetModified(true);
    ASSERT_TRUE(s.SaveBladePresets(CQV_Path(dir.Dir())));
    CQV_MivoCutterSettings r(nullptr, "K");
    ASSERT_TRUE(r.LoadBladePresets(CQV_Path(dir.Dir())));
    // After the load the manager holds the two standard presets beside the one user preset from
    // the file, so the file adds to the defaults and does not replace them.
    EXPECT_EQ(r.GetBladePresetManager()->GetStandardCount(), 2);
    ASSERT_EQ(r.GetBladePresetManager()->GetUserCount(), 1);
    EXPECT_STREQ(r.GetBladePresetManager()->GetUserAt(0)->m_Name.GetString(), "Mine");
    EXPECT_TRUE(r.LoadMaterialPresets(CQV_Path(dir.Dir())));  // no file: the defaults only
    EXPECT_EQ(r.GetMaterialPresetManager()->GetStandardCount(), 2);
}
