/*
 * Pins the behaviour of the blade and cut material presets: their XML form, their equality and
 * matching rules, the managers that list, select, load and save them, and the tool record that
 * exchanges values with them. XML is checked as exact text, either in memory through the helpers
 * below or in files under a test directory. Presets handed to a manager's add methods are created
 * with new and not deleted here, while probes and presets used for comparison live on the stack.
 * Order matters inside most tests, because a selection, list mode or flag set by one step decides
 * what the next one sees.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/app/records/CuttingTestDir_p.h"
#include "app/records/CQV_MivoBladePreset.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/records/CQV_MivoCutterSettingsToolData.h"
#include "tests/toolkit/core/XmlMemory_p.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"

namespace {

// A template, so that both preset classes can share it; the type only needs a WriteXml that takes
// the writer.
template <typename Preset>
std::string PresetLine(const Preset& p)
{
    return XmlWrittenText([&](CQV_XmlWriter& w) { p.WriteXml(w); });
}

// Reads into the preset it is given rather than a fresh one, so a field set before the call shows
// whether ReadXml left it alone.
template <typename Preset>
bool ReadPreset(Preset& p, const std::string& text)
{
    return XmlWithFirstElement(text, [&](const CQV_XmlElement& e) { return p.ReadXml(e); });
}

// Needs xmllint on the path: when the shell cannot find it, the exit status is not zero and the
// result is false, just as for a malformed file. The path goes between single quotes, so it may
// hold spaces but no single quote.
bool XmllintAccepts(const std::string& path)
{
    const std::string cmd = "xmllint --noout '" + path + "' 2>/dev/null";
    return std::system(cmd.c_str()) == 0;
}

// Keeps the order in which GetAllUser returns the presets, so the callers check sorting as well as
// names.
std::vector<std::string> UserNames(CQV_MivoCutMaterialPresetManager& m)
{
    std::vector<std::string> names;
    for (const CQV_MivoCutMaterialPreset* p : m.GetAllUser())
        names.push_back(p->m_Name.GetString());
    return names;
}

} // namespace

// --- blade presets ---

TEST(CQV_MivoBladePreset, ConstructionAndXml)
{
    // The second argument lands in the field the flags select: with QV_BLADE_OFFSET_INDEX the 5
    // becomes the index and the offset stays 0.
    CQV_MivoBladePreset indexed("Idx", 5, 0, QV_BLADE_OFFSET_INDEX, QV_PRESET_CUT);
    EXPECT_EQ(indexed.m_nBladeOffsetIndex, 5);
    EXPECT_EQ(indexed.m_nBladeOffset, 0);
    EXPECT_EQ(PresetLine(indexed), "<preset name=\"Idx\" boi=\"5\" type=\"cut\" />\n");
    // Flags, not values, decide which attributes are written: 0x3 gives both bo and ov although
    // each is 0.
    CQV_MivoBladePreset pen("Pen", 0, 0, 0x3, QV_PRESET_DRAW);
    EXPECT_EQ(PresetLine(pen), "<preset name=\"Pen\" bo=\"0\" ov=\"0\" type=\"draw\" />\n");

    CQV_MivoBladePreset read;
    // The word "p" is neither of the type words "cut" and "draw" seen in the written text, and
    // after the read the type is still the draw set here.
    read.m_nType = QV_PRESET_DRAW;
    ASSERT_TRUE(ReadPreset(read, "<preset name=\"R\" bo=\"20\" type=\"p\" />"));
    EXPECT_EQ(read.m_nFlags, QV_BLADE_OFFSET);
    EXPECT_EQ(read.m_nBladeOffset, 20);
    EXPECT_EQ(read.m_nType, QV_PRESET_DRAW);
    // The text read had no ov, so its flag is not set and writing the preset again must not invent
    // one.
    EXPECT_EQ(PresetLine(read).find("ov="), std::string::npos);
}

TEST(CQV_MivoBladePreset, Equality)
{
    CQV_MivoBladePreset a("A", 10, 99, QV_BLADE_OFFSET, QV_PRESET_CUT);
    CQV_MivoBladePreset b("A", 10, 1, QV_BLADE_OFFSET, QV_PRESET_DRAW);
    EXPECT_TRUE(a.IsEqual(b));  // type and unflagged overcut ignored
    // Names are compared with their case: "A" against "a" breaks the equality although the offset
    // and flags still agree.
    b.m_Name.SetString("a");
    EXPECT_FALSE(a.IsEqual(b));
}

TEST(CQV_MivoBladePreset, PreferencesTypeWord)
{
    CuttingTestDir dir;
    TestPrefs p;
    ASSERT_TRUE(p.ok);
    CQV_MivoBladePreset saved("Saved", 33, 0, QV_BLADE_OFFSET, QV_PRESET_DRAW);
    // The key acts as a prefix for several entries; the type, for instance, is found under
    // K_holder_type, which is overwritten below.
    saved.SavePrefs(&p.prefs, "K_holder");
    CQV_MivoBladePreset back;
    back.LoadPrefs(&p.prefs, "K_holder");
    EXPECT_STREQ(back.m_Name.GetString(), "Saved");
    EXPECT_EQ(back.m_nBladeOffset, 33);
    EXPECT_EQ(back.m_nType, QV_PRESET_DRAW);
    // The type word is matched with its case. "Cut" is not taken as "cut", so the preset keeps
    // draw after the second load.
    QV_PrefsSetString(&p.prefs, "K_holder_type", "Cut");
    back.LoadPrefs(&p.prefs, "K_holder");
    EXPECT_EQ(back.m_nType, QV_PRESET_DRAW);
}

TEST(CQV_MivoBladePresetManager, CombinedIndexAndSelection)
{
    CQV_MivoBladePresetManager m("M");
    m.AddUserPreset(new CQV_MivoBladePreset("u", 1, 0, 1, QV_PRESET_CUT));
    // Without standard presets the custom cut preset has combined index 0 and user presets start
    // at 1. An index outside the list, such as 7 or -1, selects the custom cut preset instead of
    // failing.
    EXPECT_EQ(m.GetAtIndex(0), m.GetCustomCut());
    EXPECT_STREQ(m.GetAtIndex(1)->m_Name.GetString(), "u");
    EXPECT_EQ(m.SelectAt(7), m.GetCustomCut());
    EXPECT_EQ(m.SelectAt(-1), m.GetCustomCut());

    auto* pen = new CQV_MivoBladePreset("Pen", 0, 0, 3, QV_PRESET_DRAW);
    m.AddStandardPreset(new CQV_MivoBladePreset("Blade", 12, 40, 3, QV_PRESET_CUT), true);
    m.AddStandardPreset(pen, false);
    // This preset is not in the manager but has the same numbers, flags and type as pen under
    // another name. SetCurrent must end on the listed pen, not keep a pointer to this local
    // object.
    CQV_MivoBladePreset stray("stray", 0, 0, 3, QV_PRESET_DRAW);
    m.SetCurrent(&stray);
    int64_t index = -1;
    EXPECT_EQ(m.GetCurrent(&index), pen);
    // Index 1 was the user preset before the standard presets were added and is Pen now. Adding
    // presets shifts the combined positions, so an index must not be kept across an add.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(m.FindStandardByName("< Custom Draw Preset >", &index), m.GetCustomDraw());
    EXPECT_EQ(index, 3);

    // Removing the current draw preset keeps its values in the custom draw preset.
    auto* userPen = new CQV_MivoBladePreset("Fine pen", 7, 9, 3, QV_PRESET_DRAW);
    m.AddUserPreset(userPen);
    m.SetCurrent(userPen);
    m.RemoveUserPreset(userPen);
    EXPECT_EQ(m.GetCustomDraw()->m_nBladeOffset, 7);
    // Nothing is current after the removal, so callers must expect null until the next selection.
    // Passing null for the index is allowed when the position is not wanted.
    EXPECT_EQ(m.GetCurrent(nullptr), nullptr);
}

TEST(CQV_MivoBladePresetManager, UserOrderAndMatching)
{
    CQV_MivoBladePresetManager m("M");
    for (const char* n : {"b", "A", "c"})
        m.AddUserPreset(new CQV_MivoBladePreset(n, 1, 0, 1, QV_PRESET_CUT));
    // Added as b, A, c and listed as c, b, A: the list is kept in descending name order, whatever
    // the order of adding.
    EXPECT_STREQ(m.GetUserAt(0)->m_Name.GetString(), "c");
    EXPECT_STREQ(m.GetUserAt(1)->m_Name.GetString(), "b");
    EXPECT_STREQ(m.GetUserAt(2)->m_Name.GetString(), "A");
    CQV_MivoBladePreset probe("x", 1, 0, 1, QV_PRESET_CUT);
    int64_t index = -1;
    // Matching ignores the name "x" and goes by values. All three presets fit, and the first in
    // list order wins. The index reported is the combined one, 1, although the same preset is
    // number 0 for GetUserAt, because the custom cut preset comes before it.
    EXPECT_EQ(m.FindMatch(&probe, &index), m.GetUserAt(0));
    EXPECT_EQ(index, 1);
    // With no flags set there is no value to compare, and such a preset matches nothing rather
    // than everything.
    CQV_MivoBladePreset empty("x", 0, 0, 0, QV_PRESET_CUT);
    EXPECT_EQ(m.FindMatch(&empty, &index), nullptr);
}

TEST(CQV_MivoBladePresetManagerRef, SharesListsKeepsChoice)
{
    CuttingTestDir dir;
    CQV_MivoBladePresetManager owner("O");
    // Built while the owner is still empty, yet it counts the three presets added later. The owner
    // is declared first and therefore outlives the reference.
    CQV_MivoBladePresetManagerRef ref("R", &owner);
    for (const char* n : {"x", "y", "z"})
        owner.AddUserPreset(new CQV_MivoBladePreset(n, 1, 0, 1, QV_PRESET_CUT));
    EXPECT_EQ(ref.GetUserCount(), 3);
    // The selection belongs to the reference alone; the owner still has its custom cut preset
    // current.
    ref.SelectAt(2);
    EXPECT_EQ(owner.GetCurrent(nullptr), owner.GetCustomCut());
    // Saving through a reference reports success but writes no file, even with the argument that
    // makes an owner write unchanged data.
    EXPECT_TRUE(ref.Save(CQV_Path(dir.File("ref.xml")), true));
    EXPECT_FALSE(CQV_Path(dir.File("ref.xml")).FileExists());
}

TEST(CQV_MivoBladePresetManager, FileEqualsTheExampleAndReadsBack)
{
    CuttingTestDir dir;
    CQV_MivoBladePresetManager m("DovrelKarto2");
    m.AddStandardPreset(new CQV_MivoBladePreset("Std", 1, 1, 3, QV_PRESET_CUT), true);
    m.AddUserPreset(new CQV_MivoBladePreset("Blade", 40, 60, 3, QV_PRESET_CUT));
    const std::string path = dir.File("Blade_DovrelKarto2.xml");
    // Adding blade presets does not count as a change. A true result therefore does not prove that
    // the file exists.
    EXPECT_TRUE(m.Save(CQV_Path(path), false));  // unchanged: nothing written
    EXPECT_FALSE(CQV_Path(path).FileExists());
    ASSERT_TRUE(m.Save(CQV_Path(path), true));
    // Only the user preset is in the file; "Std" is left out because standard presets are not
    // saved.
    EXPECT_EQ(CuttingTestDir::Read(path), "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
                                          "<blade_presets name=\"DovrelKarto2\" >\n"
                                          "<preset name=\"Blade\" bo=\"40\" ov=\"60\" type=\"cut\" />\n"
                                          "</blade_presets>\n"
                                          "</xml>\n");
    EXPECT_TRUE(XmllintAccepts(path));
    CQV_MivoBladePresetManager r("");
    ASSERT_TRUE(r.Load(CQV_Path(path), true));
    EXPECT_STREQ(r.GetName().GetString(), "DovrelKarto2");
    ASSERT_EQ(r.GetUserCount(), 1);
    EXPECT_FALSE(r.GetUserAt(0)->m_bStandard);
    EXPECT_EQ(r.GetUserAt(0)->m_nOvercut, 60);
}

// --- material presets ---

TEST(CQV_MivoCutMaterialPreset, XmlLineWithEveryBit)
{
    CQV_MivoCutMaterialPreset p("Cardstock", 5, 12, 0);
    // Clears whatever bits the constructor set, so that those checked below come from the setters
    // alone.
    p.m_nFlags = 0;
    p.SetSpeed(5, true);
    p.SetPressure(12, true);
    CQV_MivoBladePreset holder("Blade", 0, 0, 1, QV_PRESET_CUT);
    p.SetHolderPreset(&holder, true);
    p.SetBladeOffset(28, true);
    p.SetBladeOffsetIndex(1, true);
    p.SetOvercut(40, true);
    p.SetOvercutIndex(2, true);
    p.SetQuality(1, true);
    p.SetPasses(2, true);
    // A false or zero value is still written once its bit is set, as abt="false" and szd="0" show.
    p.SetAbt(false, true);
    p.SetStartDepth(0, true);
    p.SetEndDepth(1, true);
    p.SetMoveSpeed(8, true);
    p.SetPlungeSpeed(3, true);
    p.SetLiftSpeed(3, true);
    const std::string line = PresetLine(p);
    EXPECT_EQ(line, "<preset name=\"Cardstock\" speed=\"5\" pressure=\"12\" type=\"cut\" h=\"Blade\" bo=\"28\" "
                    "boi=\"1\" ov=\"40\" ovi=\"2\" qi=\"1\" mc=\"2\" abt=\"false\" szd=\"0\" ezd=\"1\" msp=\"8\" "
                    "plsp=\"3\" lfsp=\"3\" />\n");
    CQV_MivoCutMaterialPreset back;
    ASSERT_TRUE(ReadPreset(back, line));
    // Fifteen setters were called and 0x7FFF has fifteen bits, one for each optional attribute.
    // The name and type are written as well but have no bit here. The holder is written by its
    // name.
    EXPECT_EQ(back.m_nFlags, 0x7FFF);
    EXPECT_EQ(PresetLine(back), line);

    // Type 5 has no word, so it is written as an empty one and comes back as 0. Such a type does
    // not survive a round trip.
    CQV_MivoCutMaterialPreset odd("Odd", 1, 1, 5);
    const std::string oddLine = PresetLine(odd);
    EXPECT_NE(oddLine.find(" type=\"\""), std::string::npos);
    CQV_MivoCutMaterialPreset oddBack;
    ASSERT_TRUE(ReadPreset(oddBack, oddLine));
    EXPECT_EQ(oddBack.m_nType, 0);
}

TEST(CQV_MivoCutMaterialPresetManager, UniqueNamesAndOrder)
{
    CQV_MivoCutMaterialPresetManager m("M");
    // A name already taken gets a marker instead of replacing the older preset: the second Felt
    // becomes "Felt *" and the third "Felt **".
    m.AddUserPreset(new CQV_MivoCutMaterialPreset("Felt", 1, 1, 0), QV_PRESET_UNIQUE_NAME);
    m.AddUserPreset(new CQV_MivoCutMaterialPreset("Felt", 2, 2, 0), QV_PRESET_UNIQUE_NAME);
    m.AddUserPreset(new CQV_MivoCutMaterialPreset("Felt", 3, 3, 0), QV_PRESET_UNIQUE_NAME);
    EXPECT_EQ(UserNames(m), (std::vector<std::string>{"Felt **", "Felt *", "Felt"}));  // descending

    CQV_MivoCutMaterialPresetManager o("O");
    for (const char* n : {"b", "A", "c"})
        o.AddUserPreset(new CQV_MivoCutMaterialPreset(n, 1, 1, 0), 0);
    EXPECT_EQ(UserNames(o), (std::vector<std::string>{"c", "b", "A"}));
}

TEST(CQV_MivoCutMaterialPresetManager, CombinedIndexModesAndMatching)
{
    CQV_MivoCutMaterialPresetManager m("M");
    m.SetListMode(0);
    EXPECT_EQ(m.SelectAt(0), m.GetCustom(nullptr));  // n = 0 is the custom preset
    m.AddStandardPreset(new CQV_MivoCutMaterialPreset("Cut", 10, 10, 0), true);
    m.AddStandardPreset(new CQV_MivoCutMaterialPreset("Pen", 5, 5, 1), false);
    m.AddUserPreset(new CQV_MivoCutMaterialPreset("Vinyl", 3, 7, 0), 0);
    m.SetListMode(0);
    // The combined order is standard, custom, user: Cut 0, Pen 1, custom 2, Vinyl 3. Index 4 is
    // past the end and, like -1, falls back to the custom preset.
    EXPECT_EQ(m.SelectAt(2), m.GetCustom(nullptr));
    EXPECT_EQ(m.SelectAt(-1), m.GetCustom(nullptr));
    EXPECT_EQ(m.SelectAt(4), m.GetCustom(nullptr));
    EXPECT_STREQ(m.SelectAt(3)->m_Name.GetString(), "Vinyl");

    // Draw mode with a cut preset current and no remembered draw preset: the custom one.
    CQV_MivoCutMaterialPresetManager d("D");
    d.AddStandardPreset(new CQV_MivoCutMaterialPreset("Cut", 10, 10, 0), true);
    d.SetListMode(0);
    d.SelectAt(0);
    d.SetListMode(2);
    EXPECT_EQ(d.GetCurrent(nullptr), d.GetCustom(nullptr));
    // The custom preset follows the list mode: its type has become 1, which is draw.
    EXPECT_EQ(d.GetCustom(nullptr)->m_nType, 1);

    CQV_MivoCutMaterialPreset probe("x", 3, 7, 0);
    int64_t index = -1;
    // The mask 0xFFFF leaves out bit 0x10000, the one that compares names, so "x" finds Vinyl by
    // its values 3 and 7.
    EXPECT_STREQ(m.FindMatch(&probe, 0xFFFF, &index)->m_Name.GetString(), "Vinyl");
    EXPECT_EQ(index, 3);
    CQV_MivoCutMaterialPreset bare;
    bare.m_nFlags = 0;
    // A probe without flags has nothing to contradict any preset. With QV_MATCH_NEEDS_VALUES it
    // finds nothing; with mask 0 the first preset in the list matches.
    EXPECT_EQ(m.FindMatch(&bare, QV_MATCH_NEEDS_VALUES, &index), nullptr);
    EXPECT_STREQ(m.FindMatch(&bare, 0, &index)->m_Name.GetString(), "Cut");
    // Names compared: the custom preset answers only to its own name.
    CQV_MivoCutMaterialPreset named("Nothing", 99, 99, 0);
    EXPECT_EQ(m.FindMatchOrCustom(&named, 0x10001, &index), nullptr);
    EXPECT_EQ(m.FindMatchOrCustom(&named, 0x1, &index), m.GetCustom(nullptr));
}

// Fault pinned: a removed preset stayed reachable through the remembered choices.
TEST(CQV_MivoCutMaterialPresetManager, RemovedPresetIsForgotten)
{
    CQV_MivoCutMaterialPresetManager m("M");
    m.AddUserPreset(new CQV_MivoCutMaterialPreset("Ink", 1, 1, 1), 0);
    m.SetListMode(0);
    // Combined index 1 is Ink, after the custom preset at 0. Selecting it is what makes it the
    // remembered draw choice. The removal below takes the user index instead, which is 0 for the
    // same preset.
    m.SelectAt(1);
    ASSERT_TRUE(m.RemoveUserPresetAt(0, QV_PRESET_MARK_MODIFIED));
    EXPECT_TRUE(m.IsModified());
    m.SetListMode(2);  // would select the remembered draw preset
    EXPECT_EQ(m.GetCurrent(nullptr), m.GetCustom(nullptr));
}

TEST(CQV_MivoCutMaterialPresetManager, FileEqualsTheExampleBrokenFilesFailCleanly)
{
    CuttingTestDir dir;
    CQV_MivoCutMaterialPresetManager m("DovrelKarto2");
    auto* card = new CQV_MivoCutMaterialPreset();
    card->m_Name.SetString("Cardstock");
    card->SetSpeed(5, true);
    card->SetPressure(12, true);
    card->SetBladeOffset(28, true);
    // This flag marks the manager as changed, which is why Save writes the file below although its
    // second argument is false.
    m.AddUserPreset(card, QV_PRESET_MARK_MODIFIED);
    const std::string path = dir.File("Cut_DovrelKarto2.xml");
    ASSERT_TRUE(m.Save(CQV_Path(path), false));
    EXPECT_EQ(CuttingTestDir::Read(path), "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
                                          "<cut_material_presets name=\"DovrelKarto2\" >\n"
                                          "<preset name=\"Cardstock\" speed=\"5\" pressure=\"12\" type=\"cut\" bo=\"28\" />\n"
                                          "</cut_material_presets>\n"
                                          "</xml>\n");
    EXPECT_TRUE(XmllintAccepts(path));

    const std::string good = CuttingTestDir::Read(path);
    // One flag covers two expectations: what Load returns, and whether the user list grows.
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"the written file", good, true},
        {"truncated", good.substr(0, good.size() / 2), false},
        {"wrong root", "<xml><blade_presets name=\"x\"><preset name=\"a\" /></blade_presets></xml>", false},
        {"not XML", "\x01\x02garbage", false},
        {"values out of range drop their preset only",
         "<xml><cut_material_presets name=\"x\" ><preset name=\"Big\" speed=\"99999999999999999999999\" />"
         "<preset name=\"Word\" pressure=\"hard\" /><preset name=\"Good\" speed=\"3\" /></cut_material_presets></xml>",
         true},
    };
    for (const Case& c : cases) {
        const std::string file = dir.File(std::string("case.xml"));
        CuttingTestDir::Write(file, c.bytes);
        CQV_MivoCutMaterialPresetManager r("");
        // A preset already in the list shows that Load adds to it and does not replace it. A good
        // file gives two presets, and a failed load must leave just this one. In the last case Big
        // overflows and Word is not a number, so only Good joins it.
        r.AddUserPreset(new CQV_MivoCutMaterialPreset("Kept", 1, 1, 0), 0);
        EXPECT_EQ(r.Load(CQV_Path(file), false), c.loads) << c.name;
        EXPECT_EQ(r.GetAllUser().size(), c.loads ? 2u : 1u) << c.name;
    }
    CQV_MivoCutMaterialPresetManager missing("");
    EXPECT_FALSE(missing.Load(CQV_Path(dir.File("none.xml")), true));
}

TEST(CQV_MivoBladePresetManager, BrokenFileFailsWhileOthersLoad)
{
    CuttingTestDir dir;
    // The closing tags are missing. The preset before the break is complete, yet it must not be
    // kept when the load fails.
    CuttingTestDir::Write(dir.File("Blade_A.xml"), "<xml><blade_presets name=\"A\" ><preset name=\"a\" bo=\"1\" />");
    // Numbers may be hexadecimal, so 0x10 is read as 16. "1.5" is not a whole number, which drops
    // that preset but not the file.
    CuttingTestDir::Write(dir.File("Blade_B.xml"), "<xml><blade_presets name=\"B\" ><preset name=\"b\" bo=\"0x10\" />"
                                                   "<preset name=\"bad\" ov=\"1.5\" /></blade_presets></xml>");
    CQV_MivoBladePresetManager a("A"), b("B");
    EXPECT_FALSE(a.Load(CQV_Path(dir.File("Blade_A.xml")), false));
    EXPECT_EQ(a.GetUserCount(), 0);
    ASSERT_TRUE(b.Load(CQV_Path(dir.File("Blade_B.xml")), false));
    ASSERT_EQ(b.GetUserCount(), 1);
    EXPECT_EQ(b.GetUserAt(0)->m_nBladeOffset, 16);
}

TEST(CQV_MivoCutMaterialPresetManagerRef, LoadedPresetsReachReferences)
{
    CuttingTestDir dir;
    const std::string path = dir.File("Cut_x.xml");
    CuttingTestDir::Write(path, "<xml><cut_material_presets name=\"x\" ><preset name=\"P\" speed=\"2\" type=\"draw\" />"
                                "</cut_material_presets></xml>");
    CQV_MivoCutMaterialPresetManager m("x");
    // Created before the load, so the presets have to reach a reference that already exists.
    CQV_MivoCutMaterialPresetManagerRef ref("r", &m);
    ASSERT_TRUE(m.Load(CQV_Path(path), false));
    ASSERT_EQ(ref.GetAllUser().size(), 1u);
    // The reference holds its own objects with the same content, so a pointer from one manager is
    // not an entry of the other.
    EXPECT_NE(ref.GetAllUser()[0], m.GetAllUser()[0]);
    EXPECT_EQ(ref.GetAllUser()[0]->m_nType, 1);
    EXPECT_EQ(ref.GetSource(), &m);
}

// --- tool records ---

TEST(CQV_MivoCutterSettingsToolData, PresetsApplyByTheirBits)
{
    CQV_MivoCutterSettingsToolData tool(nullptr);
    CQV_MivoCutMaterialPreset p;
    p.SetBladeOffset(30, true);
    p.SetBladeOffsetIndex(4, true);
    p.SetPasses(3, true);
    tool.ApplyMaterialPreset(&p);
    EXPECT_DOUBLE_EQ(tool.m_dBladeOffset, 30.0);
    // The preset carries both an offset and an offset index, but only the offset reaches the tool;
    // the index there is 0.
    EXPECT_EQ(tool.m_nBladeOffsetIndex, 0);
    EXPECT_EQ(tool.m_nPasses, 3);

    CQV_MivoBladePreset pen("Pen", 5, 6, 0x3 | QV_BLADE_AUTOMATIC, QV_PRESET_DRAW);
    tool.ApplyBladePreset(&pen);
    EXPECT_EQ(tool.m_nHolder, QV_HOLDER_PEN);
    EXPECT_TRUE(tool.m_bBladeOption);
    // QV_HOLDER_ASK names neither blade nor pen, so storing leaves the preset's own type, cut. The
    // offset 5 comes from the pen applied above, which had replaced the earlier 30.
    tool.m_nHolder = QV_HOLDER_ASK;
    CQV_MivoBladePreset out("o", 0, 0, 0x1, QV_PRESET_CUT);
    tool.StoreInBladePreset(&out);
    EXPECT_EQ(out.m_nType, QV_PRESET_CUT);
    EXPECT_EQ(out.m_nBladeOffset, 5);

    CQV_MivoCutMaterialPreset none;
    none.m_nFlags = 0;
    tool.m_nSpeed = 8;
    // With true the speed is copied although no bit is set, and the bits stay 0. A preset can
    // therefore hold a value that its flags do not announce.
    tool.StoreInMaterialPreset(&none, true);
    EXPECT_EQ(none.m_nSpeed, 8);
    EXPECT_EQ(none.m_nFlags, 0);
}
