// The Wendo's frames composed as text, checked against the bytes of the frame table,
// and the Hesket's default settings that the driver reads.
#include "app/cutting/drivers/CQV_MivoDeviceWendo.h"

#include <gtest/gtest.h>

#include <string>

#include "app/cutting/models/CQV_MivoCutter_Hesket.h"
#include "tests/support/TestConfigHome.h"
#include "toolkit/core/QV_Prefs.h"

namespace {

TEST(WendoFrames, GoldenFrames)
{
    // Arguments of FormatPointFrame, as the cases show: the first picks cut (1) or draw (0), the
    // second marks a move, then come x, y and the two offsets. Type byte: high digit 0 in cut mode
    // and 1 in draw mode, low digit 0 for a move, 1 for a line, 2 or 3 for an arc.
    struct Case {
        const char* name;
        // Built while the table is initialised, so the loop below only compares. Line to (10, 0)
        // in cut mode: header FE FE FE 68, type 01, x 53 00 00 00, y all zero, checksum 01 + 53 =
        // 54, end byte 16. The header and the end byte stay out of the sum.
        std::string text;
        const char* expected;
    };
    // 10 units (1/96 inch) are trunc(10 x 2.54 / 96 x 10 x 31.64) = 83 steps.
    const Case cases[] = {
        {"line to (10, 0) in cut mode", CQV_MivoDeviceWendo::FormatPointFrame(1, false, 10, 0, 0, 0),
         "FE FE FE 68 01 53 00 00 00 00 00 00 00 54 16"},
        {"move to (10, 0) in draw mode", CQV_MivoDeviceWendo::FormatPointFrame(0, true, 10, 0, 0, 0),
         "FE FE FE 68 10 53 00 00 00 00 00 00 00 63 16"},
        {"line to (0, 10) in draw mode", CQV_MivoDeviceWendo::FormatPointFrame(0, false, 0, 10, 0, 0),
         "FE FE FE 68 11 00 00 00 00 53 00 00 00 64 16"},
        {"the offsets are added before the conversion", CQV_MivoDeviceWendo::FormatPointFrame(1, true, 4, 0, 6, 0),
         "FE FE FE 68 00 53 00 00 00 00 00 00 00 53 16"},
        {"move to (0, 0)", CQV_MivoDeviceWendo::FormatPointFrame(1, true, 0, 0, 0, 0),
         "FE FE FE 68 00 00 00 00 00 00 00 00 00 00 16"},
        {"arc with the flag set, cut mode", CQV_MivoDeviceWendo::FormatArcFrame(true, 1, false, 10, 0, 0, 10, 0, 0),
         "FE FE FE 68 02 53 00 00 00 00 00 00 00 00 00 00 00 53 00 00 00 A8 16"},
        {"arc with the flag clear, draw mode", CQV_MivoDeviceWendo::FormatArcFrame(false, 0, false, 10, 0, 0, 10, 0, 0),
         "FE FE FE 68 13 53 00 00 00 00 00 00 00 00 00 00 00 53 00 00 00 B9 16"},
        {"a move arc takes the move type", CQV_MivoDeviceWendo::FormatArcFrame(true, 0, true, 10, 0, 0, 10, 0, 0),
         "FE FE FE 68 10 53 00 00 00 00 00 00 00 00 00 00 00 53 00 00 00 B6 16"},
    };
    // EXPECT rather than ASSERT, so one wrong frame does not hide the results of the cases after
    // it.
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected) << c.name;
}

TEST(WendoFrames, ValuesChecksumsAndBytes)
{
    // The exact value is about 83.71, so rounding would give 84 here.
    EXPECT_EQ(CQV_MivoDeviceWendo::ToSteps(10.0), 83);
    // Rounding to nearest or rounding down would both give -84.
    EXPECT_EQ(CQV_MivoDeviceWendo::ToSteps(-10.0), -83) << "truncated toward zero";
    // 9327 is 0x246F, and the low byte goes first. The leading space is part of the result, so
    // that values can be appended directly to the header text or to each other.
    EXPECT_EQ(CQV_MivoDeviceWendo::ToLittleEndianHex(9327), " 6F 24 00 00");
    // Negative positions go out as 32-bit two's complement.
    EXPECT_EQ(CQV_MivoDeviceWendo::ToLittleEndianHex(-1), " FF FF FF FF");
    EXPECT_EQ(CQV_MivoDeviceWendo::ToLittleEndianHex(0), " 00 00 00 00");
    // 0x123 has three hex digits and must be padded to 01 23 before it is split into bytes;
    // otherwise the pairs would be cut in the wrong place.
    EXPECT_EQ(CQV_MivoDeviceWendo::ToLittleEndianHex(0x123), " 23 01 00 00") << "an odd digit count";
    // 0xFF + 0x94 = 0x193: only the last two digits stay.
    EXPECT_EQ(CQV_MivoDeviceWendo::FrameChecksum("FF 94"), "93");
    // A sum below 0x10 keeps its leading zero, since a byte in the frame text is two digits wide.
    EXPECT_EQ(CQV_MivoDeviceWendo::FrameChecksum("07 00 00 00"), "07");
    // The bytes are added as hex: 0F + 5E = 6D.
    EXPECT_EQ(CQV_MivoDeviceWendo::FrameChecksum("00 0F 00 00 00 5E 00 00 00"), "6D");
    // The conversion looks at neither frame length nor checksum; it turns each pair of digits into
    // one byte.
    const std::vector<uint8_t> bytes = CQV_MivoDeviceWendo::HexToBytes("FE FE FE 68 0A 0A 16");
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0xFE, 0xFE, 0xFE, 0x68, 0x0A, 0x0A, 0x16}));
    // The test move and the park of the frame table, composed.
    EXPECT_EQ("FE FE FE 68 00" + CQV_MivoDeviceWendo::ToLittleEndianHex(9327) +
                  CQV_MivoDeviceWendo::ToLittleEndianHex(0) + " " +
                  CQV_MivoDeviceWendo::FrameChecksum("00 6F 24 00 00 00 00 00 00") + " 16",
              "FE FE FE 68 00 6F 24 00 00 00 00 00 00 93 16");
}

TEST(WendoFrames, DefaultSettingsGive115200AndTheTrayCheck)
{
    CQV_MivoCutter_Hesket hesket;
    // A reference, so the changes that the driver makes through its cutter show up here.
    CQV_MivoCutterSettings_Hesket& s = hesket.m_Settings;
    EXPECT_EQ(s.m_nUnitsPerInchX, 96);
    EXPECT_EQ(s.m_nUnitsPerInchY, 96);
    EXPECT_EQ(s.m_nFirmwareVersion, 1);
    EXPECT_EQ(s.m_nPaperMode, 0) << "tray";
    EXPECT_EQ(s.m_nCutDrawMode, 0) << "by object type";
    EXPECT_EQ(s.m_Tool0.m_dOvercut, 0.0);
    EXPECT_EQ(s.m_Serial.nReadTimeout, 200);
    // The starting value differs from 115200, so the check after BeforeOpenPort proves that the
    // driver changed it.
    EXPECT_EQ(s.m_Serial.nBaudRate, 9600) << "until the driver opens the line";
    CQV_MivoDeviceWendo wendo(&hesket);
    // The driver picks the speed from the firmware setting and writes it into the cutter's serial
    // settings, so this must run before the line is opened with them.
    wendo.BeforeOpenPort();
    EXPECT_EQ(s.m_Serial.nBaudRate, 115200);
    s.m_nFirmwareVersion = 0;
    wendo.BeforeOpenPort();
    // Going back from 115200 shows that firmware 0 sets 9600 itself and does not just leave the
    // speed as it was.
    EXPECT_EQ(s.m_Serial.nBaudRate, 9600);
    // Answers true although no port has been opened in this test.
    EXPECT_TRUE(wendo.QueryCapability());
    // The caller owns the device that CreateDevice returns.
    std::unique_ptr<CQV_MivoDevice> made(hesket.CreateDevice());
    EXPECT_NE(dynamic_cast<CQV_MivoDeviceWendo*>(made.get()), nullptr);
}

class WendoChoicePrefs : public mivora_test::ConfigHomeTest {};

TEST_F(WendoChoicePrefs, ChoicesAreKeptAsTheirWords)
{
    // Opens and closes the store on each call, so the word is stored before the next read opens
    // it. A failed ASSERT inside a lambda leaves only the lambda; the test itself goes on.
    auto write = [](const char* key, const char* text) {
        QV_PREFS prefs;
        QV_PrefsInit(&prefs);
        ASSERT_TRUE(QV_PrefsOpen(&prefs, "com.example.wendo-test", QV_PREFS_SCOPE_USER));
        QV_PrefsSetString(&prefs, key, text);
        ASSERT_TRUE(QV_PrefsClose(&prefs));
    };
    auto read = [](CQV_MivoCutterSettings_Hesket& s) {
        QV_PREFS prefs;
        QV_PrefsInit(&prefs);
        ASSERT_TRUE(QV_PrefsOpen(&prefs, "com.example.wendo-test", QV_PREFS_SCOPE_USER));
        s.LoadPrefs(&prefs, "HesketWendo");
        QV_PrefsClose(&prefs);
    };
    {
        CQV_MivoCutter_Hesket hesket;
        CQV_MivoCutterSettings_Hesket& s = hesket.m_Settings;
        // The three values all differ from the defaults 0, 0 and 1, so a load that did nothing
        // could not pass the checks further down.
        s.m_nPaperMode = 1;
        s.m_nCutDrawMode = 2;
        s.m_nFirmwareVersion = 0;
        QV_PREFS prefs;
        QV_PrefsInit(&prefs);
        ASSERT_TRUE(QV_PrefsOpen(&prefs, "com.example.wendo-test", QV_PREFS_SCOPE_USER));
        s.SavePrefs(&prefs, "HesketWendo");
        CQV_String text;
        // The key is the prefix given to SavePrefs followed by the setting's own name.
        ASSERT_TRUE(QV_PrefsGetString(&prefs, "HesketWendo_wendo_papermode", text));
        EXPECT_STREQ(text.GetString(), "roll");
        ASSERT_TRUE(QV_PrefsGetString(&prefs, "HesketWendo_wendo_cutdraw", text));
        EXPECT_STREQ(text.GetString(), "drawall");
        ASSERT_TRUE(QV_PrefsGetString(&prefs, "HesketWendo_wendo_firmware", text));
        // The stored word is not the index: firmware index 0 is kept as "1". Reading the text back
        // as a plain number would select the other firmware.
        EXPECT_STREQ(text.GetString(), "1");
        ASSERT_TRUE(QV_PrefsClose(&prefs));
    }
    // A new cutter starts from the defaults, so what it holds after the read came from the store.
    CQV_MivoCutter_Hesket back;
    read(back.m_Settings);
    EXPECT_EQ(back.m_Settings.m_nPaperMode, 1);
    EXPECT_EQ(back.m_Settings.m_nCutDrawMode, 2);
    EXPECT_EQ(back.m_Settings.m_nFirmwareVersion, 0);

    // Words are compared exactly: another letter case or an unknown word changes nothing.
    write("HesketWendo_wendo_cutdraw", "DrawAll");
    write("HesketWendo_wendo_firmware", "3");
    CQV_MivoCutter_Hesket fresh;
    read(fresh.m_Settings);
    EXPECT_EQ(fresh.m_Settings.m_nCutDrawMode, 0);
    EXPECT_EQ(fresh.m_Settings.m_nFirmwareVersion, 1);
    // The paper mode still has its valid word "roll" from the first save. Reading it as 1 proves
    // that the load ran and that the two rejected words did not stop it.
    EXPECT_EQ(fresh.m_Settings.m_nPaperMode, 1);
}

}  // namespace
