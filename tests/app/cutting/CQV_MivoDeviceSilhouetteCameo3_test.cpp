// The CAMEO 3 and Curio drivers and their two-tool settings: Bezier runs, tool changes
// with each tool's speed, force and holder, the header's forms, the Bluetooth pieces,
// the Curio's carriages, and the second tool's managers, saved state and preferences.
#include "app/cutting/drivers/CQV_MivoDeviceSilhouetteCameo3.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "BrandJobFixture_p.h"
#include "DropListProbe_p.h"
#include "GpglTestCut_p.h"
#include "app/cutting/models/CQV_MivoCutter_KnkForce.h"
#include "app/cutting/models/CQV_MivoCutter_SilhouetteTwoTool.h"
#include "app/cutting/commands/CQV_MivoSilhouetteCommandBuilder.h"
#include "toolkit/core/CQV_LogFile.h"
#include "tests/support/TestConfigHome.h"
#include "toolkit/core/QV_Prefs.h"

namespace {

// Turns the bytes sent to the cutter into text that can be compared. The terminator 0x03 becomes a
// bar and any other byte below 0x20 its decimal number in angle brackets, so the bytes 27, 5, 3
// read as <27><5>|.
std::string Cameo3Shown(const std::string& bytes)
{
    std::string out;
    // The loop variable is unsigned because a byte of 0x80 or more would be negative as a signed
    // char, pass the test for control bytes and be shown as a number.
    for (unsigned char c : bytes)
        out += c == 0x03 ? std::string("|") : c < 0x20 ? std::string("<") + std::to_string(c) + ">"
                                                        : std::string(1, static_cast<char>(c));
    return out;
}

// Prepares a job with two tools that differ in holder, speed and force, so that a value found in
// the sent text tells which tool it came from. The driver is a template argument of the helpers,
// so one fixture serves both the CAMEO 3 and the Curio.
template <class Model>
class TwoToolTest : public BrandJobTest<Model> {
public:
    void SetUp() override
    {
        BrandJobTest<Model>::SetUp();
        this->m_Document.m_MatWidth = 12000;
        this->m_Document.m_MatHeight = 12000;
        // This is a global shared with other tests, so it is set here and not left at whatever
        // value an earlier test gave it.
        g_nSilhouetteOvercut = 0;
        CQV_MivoCutterSettings& s = *this->m_Model.GetSettings();
        // The blade tool uses 3 and 7 and the pen tool 8 and 20. These come out as !3,0 with FX7,0
        // and !8,0 with FX20,0, which the tool change tests look for.
        s.GetToolData(0)->m_nHolder = QV_HOLDER_BLADE;
        s.GetToolData(0)->m_nSpeed = 3;
        s.GetToolData(0)->m_nPressure = 7;
        s.GetToolData(1)->m_nHolder = QV_HOLDER_PEN;
        s.GetToolData(1)->m_nSpeed = 8;
        s.GetToolData(1)->m_nPressure = 20;
    }
    // Opened on memory, the cutter answering the status query once.
    template <class Driver>
    void Ready(Driver& d)
    {
        // A failed ASSERT leaves this helper and not the test that called it, so the lines after
        // Ready still run in the test.
        ASSERT_TRUE(d.Open());
        d.m_bOpened = d.GetPort()->OpenPort(&this->Settings().m_Serial);
        ASSERT_TRUE(d.m_bOpened);
        // One answer is queued, which covers one status query. A test that makes the driver ask
        // again has to push another answer first.
        d.m_Memory.m_pTransport->m_Answers.push_back(std::string("0\x03"));
    }
    // A short line drawn with each tool of the list in turn.
    template <class Driver>
    std::string SendWithTools(Driver& d, std::initializer_list<int64_t> tools)
    {
        // The job is bound before the builder is used, and Begin comes before the first tool so
        // that the list holds this run's commands.
        d.BindJob(&this->m_Document, this->Job(), &this->m_JobList);
        CQV_MivoCommandBuilderBase* b = d.GetBuilder();
        b->Begin();
        double x = 0;
        for (int64_t t : tools) {
            // The index is given for every entry, even when it repeats the one before. That is how
            // a list such as 0, 1, 1, 0 checks that an unchanged tool causes no new change.
            b->ToolIndex(t);
            b->MoveTo(x, 0);
            b->CutLine(x, 0, x + 10, 0);
            // The strokes are 10 long and start 100 apart, at 0, 100, 200 and so on, so none
            // begins where the previous one ended.
            x += 100;
        }
        EXPECT_TRUE(d.SendCommands(nullptr));
        return Cameo3Shown(d.m_Memory.m_pTransport->m_Sent);
    }
};

using Cameo3Test = TwoToolTest<CQV_MivoCutter_SilhouetteCameo3>;
using CurioTest = TwoToolTest<CQV_MivoCutter_SilhouetteCurio>;

// Counts the places where the text occurs. The search goes on one character after each hit, so
// overlapping hits count too: "aa" occurs twice in "aaa".
size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace

TEST_F(Cameo3Test, BezierRuns)
{
    OnMemory<CQV_MivoDeviceSilhouetteCameo3> d(&m_Model);
    const QV_SIMPLE_POINT a[4] = {{0, 0}, {10, 0}, {20, 10}, {30, 10}};
    // The second curve starts at 30,10, exactly where the first one ends. That lets it follow as
    // BZ1 in the same run with no move between them.
    const QV_SIMPLE_POINT b[4] = {{30, 10}, {40, 10}, {50, 0}, {60, 0}};
    d.MoveTo(0, 0);
    d.BezierTo(a);
    d.BezierTo(b);
    d.LineTo(70, 0);
    // The same curve is sent again after a line that ended at 70,0. Its text is the same as before
    // except that BZ1 has become BZ0.
    d.BezierTo(b);
    // y first; a line between two curves starts the next run with "BZ0" again.
    EXPECT_EQ(Cameo3Shown(d.GetBuffer()),
              "L0|M0,0|BZ0,0,0,0,10,10,20,10,30,0|BZ1,10,30,10,40,0,50,0,60,0|D0,70BZ0,10,30,10,40,0,50,0,60,0|");
}

TEST_F(Cameo3Test, ToolChangesSendEachToolsValues)
{
    // The option is set before the driver sends, and TF3,1 in the first tool's block is its
    // effect.
    m_Model.GetSettings()->GetToolData(0)->m_bBladeOption = true;
    OnMemory<CQV_MivoDeviceSilhouetteCameo3> d(&m_Model);
    Ready(d);
    // The list comes back to tool 0, so the test also covers a return to a tool whose values were
    // sent before.
    const std::string sent = SendWithTools(d, {0, 1, 0});
    // Tool 0 (a blade): speed 3, force 7, the automatic blade once; tool 1 (a pen): 8 and 20.
    EXPECT_NE(sent.find("J1|FC18|FX7,0|!3,0|FC18|TF3,1|"), std::string::npos) << sent;
    // The pen's block also carries FC18 right after J2 and ends with FC0, so the last FC value in
    // a block is the one that differs between blade and pen.
    EXPECT_NE(sent.find("J2|FC18|FX20,0|!8,0|FC0|"), std::string::npos) << sent;
    // Tool 0 is chosen twice but TF3,1 goes out once, so the driver must remember across tool
    // changes that it has been sent.
    EXPECT_EQ(Count(sent, "TF3,1"), 1u) << sent;
    EXPECT_EQ(Count(sent, "J1|"), 3u) << sent;  // the header's and two changes
}

TEST_F(Cameo3Test, HeaderForms)
{
    struct Case {
        const char* name;
        bool marks, printAndCut;
        const char* header;
    };
    // The mat side of 12000 appears as 6096, a factor of 0.508. All three rows carry FX15,0 and
    // !5,0 although tool 0 is set to 7 and 3: the tool's own values come with the tool change, not
    // with the header.
    const Case cases[] = {
        {"plain: the holder and the mat", false, false, "|TG2|FN0|FC18|TB50,0|\\0,0|Z6096,6096|J1|FX15,0|!5,0|L0|"},
        {"marks: no J1", true, false, "|TG2|FN0|FC18|TB50,0|\\0,0|Z127,127|FX15,0|!5,0|L0|"},
        {"print and cut: no TG and no FN0", false, true, "|FC18|TB50,0|\\0,0|Z6096,6096|J1|FX15,0|!5,0|L0|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new driver for each row gives an empty buffer, so the whole buffer can be compared
        // with the expected header.
        OnMemory<CQV_MivoDeviceSilhouetteCameo3> d(&m_Model);
        d.BindJob(&m_Document, Job(), &m_JobList);
        m_Model.m_Settings.m_bUseCuttingMat = true;
        d.ComputeMatAndMarks(m_Model.GetRegMarks());
        // The flag is written after ComputeMatAndMarks and before BuildHeader, so the header sees
        // the row's value whatever the computation found in the model's marks.
        d.m_bMarksInUse = c.marks;
        d.SetPrintAndCut(c.printAndCut);
        d.BuildHeader();
        EXPECT_EQ(Cameo3Shown(d.GetBuffer()), c.header);
    }
}

TEST_F(Cameo3Test, BluetoothPieces)
{
    OnMemory<CQV_MivoDeviceSilhouetteCameo3> d(&m_Model);
    // The slot is chosen before Open, so the port is opened as a Bluetooth one.
    d.m_Memory.m_nSlot = CQV_MivoUsb_Base::SLOT_BLUETOOTH;
    ASSERT_TRUE(d.Open());
    ASSERT_TRUE(d.GetPort()->OpenPort(&Settings().m_Serial));
    const std::string text(300, 'x');
    size_t written = 0;
    EXPECT_TRUE(d.WriteRaw(text.data(), text.size(), &written));
    // The 300 bytes are split into two full pieces of 128 and a rest of 44. The count reported
    // back is the total of the pieces, not the size of the last one.
    EXPECT_EQ(d.m_Memory.m_pTransport->m_WriteSizes, (std::vector<size_t>{128, 128, 44}));
    EXPECT_EQ(written, 300u);
}

TEST_F(Cameo3Test, JobCutsWithTheFlagSetAndItsModelsMarks)
{
    OnMemory<CQV_MivoDeviceSilhouetteCameo3> d(&m_Model);
    Ready(d);
    // The mat is switched off before the cut, and the text checked below still begins with TG2, as
    // it does in HeaderForms with the mat on.
    m_Model.m_Settings.m_bUseCuttingMat = false;
    ASSERT_TRUE(Cut(d));
    const std::string sent = Cameo3Shown(d.m_Memory.m_LastSent);
    // Thirteen characters reach from the two control bytes sent ahead of the header to the F that
    // begins the next command, which is enough to show that TG2 comes first.
    EXPECT_EQ(sent.substr(0, 13), "<27><5>|TG2|F") << sent;
    EXPECT_NE(sent.find("|&1,1,1|TB50,0|FO0.H||"), std::string::npos);
}

TEST_F(CurioTest, CarriagesAreSentOnlyWhenTheyChange)
{
    OnMemory<CQV_MivoDeviceSilhouetteCurio> d(&m_Model);
    Ready(d);
    // The second 1 in a row must add no carriage command, so four tool choices give three.
    const std::string sent = SendWithTools(d, {0, 1, 1, 0});
    std::string carriages;
    // Each hit is a bar followed by J. The two characters after the bar are the command and its
    // number, so |J2 adds "J2 " to the list and the result keeps the order of sending.
    for (size_t at = sent.find("|J"); at != std::string::npos; at = sent.find("|J", at + 1))
        carriages += sent.substr(at + 1, 2) + " ";
    EXPECT_EQ(carriages, "J1 J2 J1 ");
    EXPECT_EQ(sent.find("TF3,1"), std::string::npos);
    // The Silhouette header of the model's only index.
    EXPECT_NE(sent.find("\\29,29|"), std::string::npos) << sent;
    EXPECT_NE(sent.find("J2|FC18|FX20,0|!8,0|FC0|"), std::string::npos) << sent;
}

TEST(TwoToolSettings, ToolsAndManagers)
{
    CQV_MivoCutter_SilhouetteCameo3 cameo;
    CQV_MivoCutter_SilhouetteCurio curio;
    // The cast gives both pointers one type, which the braced list needs. It compiles because the
    // Curio's settings derive from the CAMEO 3's, and so both go through the same checks.
    for (CQV_MivoCutterSettings_SilhouetteCameo3* s : {&cameo.m_Settings, static_cast<CQV_MivoCutterSettings_SilhouetteCameo3*>(&curio.m_Settings)}) {
        SCOPED_TRACE(s->GetModelKey().GetString());
        EXPECT_EQ(s->m_nToolCount, 2);
        EXPECT_EQ(s->GetToolData(1), &s->m_Tool2);
        EXPECT_EQ(s->GetToolData(0), &s->m_Tool0);
        // Reading and choosing treat a wrong index differently: GetToolData falls back to the
        // first tool, while SetToolIndex refuses and returns false.
        EXPECT_EQ(s->GetToolData(5), &s->m_Tool0);
        EXPECT_FALSE(s->SetToolIndex(2));
        EXPECT_FALSE(s->SetToolIndex(-1));
        // This comes after the two refused calls and before a valid one, so it also shows that
        // they left the first tool current.
        EXPECT_EQ(s->GetMaterialPresetManager(), s->GetToolMaterialPresetManager(0));
        EXPECT_TRUE(s->SetToolIndex(1));
        // The managers without an index follow the current tool, so the same call gives another
        // object once SetToolIndex has accepted 1.
        EXPECT_EQ(s->GetMaterialPresetManager(), &s->m_MaterialPresets2);
        EXPECT_EQ(s->GetBladePresetManager(), &s->m_BladePresets2);
        EXPECT_TRUE(s->SetToolIndex(0));
        EXPECT_NE(s->GetBladePresetManager(), &s->m_BladePresets2);
        DropListProbe holders;
        s->FillHolderList(holders.list);
        EXPECT_EQ(holders.combo.count(), 2);
        EXPECT_EQ(holders.Text(0), "1 (red)");
        EXPECT_EQ(holders.Text(1), "2 (blue)");
    }
    // The whole mask is compared, so a connection kind added to either model makes this fail as
    // well as one taken away.
    EXPECT_EQ(cameo.m_Settings.m_ConnectionMask, QV_CONN_USB | QV_CONN_BLUETOOTH);
    EXPECT_EQ(curio.m_Settings.m_ConnectionMask, QV_CONN_USB);
}

TEST(TwoToolSettings, SavedStateRestoresBothTools)
{
    CQV_MivoCutter_SilhouetteCameo3 cameo;
    // The base type reaches the first tool and the saving calls. The second tool belongs to the
    // derived settings, so it is reached through the model.
    CQV_MivoCutterSettings& s = cameo.m_Settings;
    s.m_Tool0.m_nSpeed = 4;
    cameo.m_Settings.m_Tool2.m_nSpeed = 9;
    ASSERT_TRUE(s.SaveState());
    // Both speeds are overwritten between saving and restoring. Without this the checks for 4 and
    // 9 would pass even if RestoreState did nothing.
    s.m_Tool0.m_nSpeed = 1;
    cameo.m_Settings.m_Tool2.m_nSpeed = 2;
    s.RestoreState();
    EXPECT_EQ(s.m_Tool0.m_nSpeed, 4);
    EXPECT_EQ(cameo.m_Settings.m_Tool2.m_nSpeed, 9);
}

// The tests on this fixture open one and the same preferences domain and tell their keys apart by
// prefix, such as c3, knk or gone.
class TwoToolPrefs : public mivora_test::ConfigHomeTest {};

TEST_F(TwoToolPrefs, BothToolsKeysRoundTrip)
{
    // Pins the reading that took none of the keys the writing wrote, so the second
    // tool's values were lost at every restart.
    {
        CQV_MivoCutter_SilhouetteCameo3 cameo;
        CQV_MivoCutterSettingsToolData& a = cameo.m_Settings.m_Tool0;
        CQV_MivoCutterSettingsToolData& b = cameo.m_Settings.m_Tool2;
        a.m_nSpeed = 4, a.m_nPressure = 11, a.m_dBladeOffset = 17.5, a.m_nHolder = QV_HOLDER_PEN, a.m_nQuality = 2;
        // The offset 12.75 tells cutting off from rounding: it is read back as 12.0, where
        // rounding would give 13. The first tool's 17.5 comes back with its fraction.
        b.m_nSpeed = 9, b.m_nPressure = 25, b.m_dBladeOffset = 12.75, b.m_nHolder = QV_HOLDER_ASK, b.m_bForceCutDraw = true;
        QV_PREFS prefs;
        QV_PrefsInit(&prefs);
        ASSERT_TRUE(QV_PrefsOpen(&prefs, "com.example.twotool-test", QV_PREFS_SCOPE_USER));
        cameo.m_Settings.SaveToolPrefs(&prefs, "c3");
        // Closing has to succeed before the domain is opened again below, because the second half
        // of the test reads what this half stored.
        ASSERT_TRUE(QV_PrefsClose(&prefs));
    }
    CQV_MivoCutter_SilhouetteCameo3 back;
    QV_PREFS prefs;
    QV_PrefsInit(&prefs);
    ASSERT_TRUE(QV_PrefsOpen(&prefs, "com.example.twotool-test", QV_PREFS_SCOPE_USER));
    // The values go into a new model that had no part in the saving, so nothing left in memory can
    // stand in for a key that was not read.
    back.m_Settings.LoadToolPrefs(&prefs, "c3");
    QV_PrefsClose(&prefs);
    const CQV_MivoCutterSettingsToolData& a = back.m_Settings.m_Tool0;
    const CQV_MivoCutterSettingsToolData& b = back.m_Settings.m_Tool2;
    EXPECT_EQ(a.m_nSpeed, 4);
    EXPECT_EQ(a.m_nPressure, 11);
    EXPECT_DOUBLE_EQ(a.m_dBladeOffset, 17.5);
    EXPECT_EQ(a.m_nHolder, QV_HOLDER_PEN);
    EXPECT_EQ(a.m_nQuality, 2);
    EXPECT_EQ(b.m_nSpeed, 9);
    EXPECT_EQ(b.m_nPressure, 25);
    // The second tool's blade values are kept whole.
    EXPECT_DOUBLE_EQ(b.m_dBladeOffset, 12.0);
    EXPECT_EQ(b.m_nHolder, QV_HOLDER_ASK);
    EXPECT_TRUE(b.m_bForceCutDraw);
}

TEST(TwoToolModels, Identity)
{
    struct Case {
        const char* name;
        // Each row carries a function and not an object, so a model is built when its row runs and
        // is gone before the next one.
        std::function<CQV_MivoCutter*()> make;
        int32_t kind;
        const char* key;
        int mat;
        const char* model;
    };
    const Case cases[] = {
        {"CAMEO 3", [] { return new CQV_MivoCutter_SilhouetteCameo3(); }, 55, "silhouette_cameo3", 51, "CAMEO 3"},
        {"Curio", [] { return new CQV_MivoCutter_SilhouetteCurio(); }, 56, "silhouette_curio", 50, "Curio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_MivoCutter> m(c.make());
        EXPECT_EQ(m->m_Kind, c.kind);
        EXPECT_STREQ(m->m_Key.GetString(), c.key);
        EXPECT_EQ(m->GetMatBrandCode(), c.mat);
        EXPECT_EQ(m->GetOriginCorner(), 0);
        // Both models share one feature value, so a feature changed for one of them alone fails in
        // that model's row.
        EXPECT_EQ(m->m_Features, 0x561a297bu);
        CQV_String name;
        EXPECT_STREQ(m->GetModelName(name).GetString(), c.model);
        // SelectModel refuses even the name that GetModelName has just given.
        EXPECT_FALSE(m->SelectModel(CQV_String(c.model)));
        // The device is declared after the model and so is destroyed first, while the cutter it
        // points to still exists.
        std::unique_ptr<CQV_MivoDevice> d(m->CreateDevice());
        // The cast accepts the CAMEO 3 driver or a class derived from it, so the Curio's device
        // has to be one of these.
        EXPECT_NE(dynamic_cast<CQV_MivoDeviceSilhouetteCameo3*>(d.get()), nullptr);
        EXPECT_EQ(d->GetCutter(), m.get());
    }
}

TEST(TwoToolSettings, KnkForceHoldersAndDropLists)
{
    CQV_MivoCutter_KnkForce knk;
    CQV_MivoCutterSettings_KnkForce& s = knk.m_Settings;
    EXPECT_EQ(s.m_nToolCount, 2);
    EXPECT_EQ(s.GetToolData(1), &s.m_Tool2);
    EXPECT_FALSE(s.SetToolIndex(2));
    EXPECT_TRUE(s.SetToolIndex(1));
    EXPECT_EQ(s.GetBladePresetManager(), &s.m_BladePresets2);
    // The expected counts fit 670 minus the surface height with a floor of one: 670 - 300 gives
    // 370, 670 - 670 gives 0 and so 1, and 670 - 700 gives -30 and so 1. The lists are therefore
    // not empty at or above 670.
    struct Case {
        const char* name;
        int64_t surface;
        int count;
        const char* last;
    };
    const Case cases[] = {
        {"surface 300: 1 to 370", 300, 370, "370"},
        {"surface 670: only 1", 670, 1, "1"},
        {"surface 700: only 1", 700, 1, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The height has to be set before the lists are filled, since their length is taken from
        // it. New probes in each round keep entries of the previous row out of the count.
        s.m_nToolSurfaceHeight = c.surface;
        DropListProbe start, end;
        s.FillStartDepthList(start.list);
        s.FillEndDepthList(end.list);
        EXPECT_EQ(start.combo.count(), c.count);
        EXPECT_EQ(end.combo.count(), c.count);
        // The entry at index count - 1 shows the count itself, so the list starts at 1 and not at
        // 0.
        EXPECT_EQ(start.Text(c.count - 1), c.last);
    }
    DropListProbe speeds, holders;
    s.FillLiftSpeedList(speeds.list);
    EXPECT_EQ(speeds.combo.count(), 40);
    EXPECT_EQ(speeds.Text(39), "40");
    s.FillHolderList(holders.list);
    EXPECT_EQ(holders.Text(0), "1 (left)");
    EXPECT_EQ(holders.Text(1), "2 (right)");
}

TEST_F(TwoToolPrefs, KnkForceDepthKeysRoundTrip)
{
    {
        CQV_MivoCutter_KnkForce knk;
        knk.m_Settings.m_Tool0.m_nStartDepth = 70;
        knk.m_Settings.m_Tool2.m_nEndDepth = 110;
        knk.m_Settings.m_Tool2.m_nLiftSpeed = 25;
        QV_PREFS prefs;
        QV_PrefsInit(&prefs);
        ASSERT_TRUE(QV_PrefsOpen(&prefs, "com.example.twotool-test", QV_PREFS_SCOPE_USER));
        knk.m_Settings.SaveToolPrefs(&prefs, "knk");
        ASSERT_TRUE(QV_PrefsClose(&prefs));
    }
    CQV_MivoCutter_KnkForce back;
    QV_PREFS prefs;
    QV_PrefsInit(&prefs);
    ASSERT_TRUE(QV_PrefsOpen(&prefs, "com.example.twotool-test", QV_PREFS_SCOPE_USER));
    back.m_Settings.LoadToolPrefs(&prefs, "knk");
    long raw = 0;
    // The key is read directly by its name, so a renamed key fails here even if saving and loading
    // still agree with each other. The 1 after material_preset marks the second tool, whose end
    // depth is 110.
    EXPECT_TRUE(QV_PrefsGetLong(&prefs, "knk_material_preset1_zd2", raw));
    QV_PrefsClose(&prefs);
    EXPECT_EQ(raw, 110);
    EXPECT_EQ(back.m_Settings.m_Tool0.m_nStartDepth, 70);
    EXPECT_EQ(back.m_Settings.m_Tool2.m_nEndDepth, 110);
    EXPECT_EQ(back.m_Settings.m_Tool2.m_nLiftSpeed, 25);
}

namespace {

// No material: the tool's list is empty (the KNK Force's second tool).
struct ToolChoice {
    // A null material skips the material steps in both helpers below, while the blade name is
    // needed in either case.
    const char* material;
    const char* blade;
};

// Makes the named presets the tool's current ones, as the cut window does.
void ChooseToolPresets(CQV_MivoCutterSettings& s, int64_t tool, const ToolChoice& c)
{
    CQV_MivoCutMaterialPresetManager* m = s.GetToolMaterialPresetManager(tool);
    CQV_MivoBladePresetManager* b = s.GetToolBladePresetManager(tool);
    CQV_MivoBladePreset* bp = b->FindStandardByName(c.blade, nullptr);
    // The check ends the helper before the null preset is handed on. It does not end the test,
    // which goes on to save.
    ASSERT_NE(bp, nullptr) << c.blade;
    // The choice is kept in two places, as the manager's current preset and as the preset the tool
    // follows. Both are set here because ExpectToolPresets compares the two.
    b->SetCurrent(bp);
    s.GetToolData(tool)->SetBladePreset(bp);
    // The blade is done before this return, so a tool with an empty material list still gets its
    // blade preset.
    if (!c.material)
        return;
    CQV_MivoCutMaterialPreset* mp = m->FindOwnedByName(c.material, 0x1);
    ASSERT_NE(mp, nullptr) << c.material;
    m->Select(mp);
    s.GetToolData(tool)->SetMaterialPreset(mp);
}

// Checks that loading has brought back the choice in both places. The name and the built-in flag
// identify the preset, and comparing the pointers shows that the manager and the tool hold the
// same object and not two presets of equal name.
void ExpectToolPresets(CQV_MivoCutterSettings& s, int64_t tool, const ToolChoice& c)
{
    SCOPED_TRACE(tool == 0 ? "first tool" : "second tool");
    const CQV_MivoCutterSettingsToolData* t = s.GetToolData(tool);
    ASSERT_NE(t->GetBladePreset(), nullptr);
    EXPECT_STREQ(t->GetBladePreset()->m_Name.GetString(), c.blade);
    EXPECT_TRUE(t->GetBladePreset()->m_bStandard);
    EXPECT_EQ(s.GetToolBladePresetManager(tool)->GetCurrent(nullptr), t->GetBladePreset());
    if (!c.material)
        return;
    ASSERT_NE(t->GetMaterialPreset(), nullptr);
    EXPECT_STREQ(t->GetMaterialPreset()->m_Name.GetString(), c.material);
    EXPECT_TRUE(t->GetMaterialPreset()->m_bStandard);
    EXPECT_EQ(s.GetToolMaterialPresetManager(tool)->GetCurrent(nullptr), t->GetMaterialPreset());
}

// Holds one opening of the test preferences and closes it when the scope ends, also when a failed
// ASSERT leaves the test early.
class PrefsFile {
public:
    PrefsFile() { QV_PrefsInit(&m_Prefs); }
    ~PrefsFile() { Close(); }
    // The result is stored as well as returned, so a failed opening leaves m_bOpen false and Close
    // then does not touch the preferences.
    bool Open() { return m_bOpen = QV_PrefsOpen(&m_Prefs, "com.example.twotool-test", QV_PREFS_SCOPE_USER); }
    bool Close()
    {
        // Closing what is not open counts as success. After an explicit Close the destructor's
        // call therefore does nothing, and a test can check the result itself, which the
        // destructor would drop.
        const bool ok = !m_bOpen || QV_PrefsClose(&m_Prefs);
        m_bOpen = false;
        return ok;
    }
    QV_PREFS* Get() { return &m_Prefs; }

private:
    QV_PREFS m_Prefs;
    bool m_bOpen = false;
};

}  // namespace

TEST_F(TwoToolPrefs, BothToolsCurrentPresetsRoundTrip)
{
    // Pins the reading that took back the tools' values but not the material and blade
    // presets they followed, so both tools fell back to the defaults at every restart.
    struct Case {
        const char* name;
        std::function<CQV_MivoCutter*()> make;
        const char* prefix;
        ToolChoice first, second;
    };
    // Each row has its own prefix, so a model cannot pass on keys that another row wrote. The two
    // tools of a row differ in material or blade, which would show keys mixed up between them.
    const Case cases[] = {
        {"CAMEO 3", [] { return new CQV_MivoCutter_SilhouetteCameo3(); }, "c3", {"Vinyl", "Blade"}, {"Pen", "Pen"}},
        {"Curio", [] { return new CQV_MivoCutter_SilhouetteCurio(); }, "curio", {"Stencil", "Pen"}, {"Foil", "Blade"}},
        {"KNK Force", [] { return new CQV_MivoCutter_KnkForce(); }, "knk", {"Pen", "Pen"}, {nullptr, "Pen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::unique_ptr<CQV_MivoCutter> model(c.make());
            CQV_MivoCutterSettings& s = *model->GetSettings();
            ChooseToolPresets(s, 0, c.first);
            ChooseToolPresets(s, 1, c.second);
            PrefsFile prefs;
            ASSERT_TRUE(prefs.Open());
            s.SaveToolPrefs(prefs.Get(), c.prefix);
            ASSERT_TRUE(prefs.Close());
        }
        std::unique_ptr<CQV_MivoCutter> back(c.make());
        CQV_MivoCutterSettings& s = *back->GetSettings();
        PrefsFile prefs;
        ASSERT_TRUE(prefs.Open());
        s.LoadToolPrefs(prefs.Get(), c.prefix);
        ExpectToolPresets(s, 0, c.first);
        ExpectToolPresets(s, 1, c.second);
    }
}

TEST_F(TwoToolPrefs, PresetNameNoLongerListedKeepsTheDefault)
{
    CQV_MivoCutter_SilhouetteCameo3 cameo;
    CQV_MivoCutterSettings& s = cameo.m_Settings;
    // The current presets are remembered before loading and compared as pointers afterwards, which
    // shows that loading left the choice alone and did not pick another preset.
    CQV_MivoCutMaterialPreset* material = s.GetToolMaterialPresetManager(1)->GetCurrent(nullptr);
    CQV_MivoBladePreset* blade = s.GetToolBladePresetManager(0)->GetCurrent(nullptr);
    ASSERT_NE(material, nullptr);
    ASSERT_NE(blade, nullptr);
    PrefsFile prefs;
    ASSERT_TRUE(prefs.Open());
    // Keys with a 1 after the preset part belong to the second tool and those without it to the
    // first. This one is checked through manager 1, and the holder key through manager 0.
    QV_PrefsSetString(prefs.Get(), "gone_material_preset1", "Balsa Wood");
    QV_PrefsSetBool(prefs.Get(), "gone_material_preset1_std", true);
    QV_PrefsSetString(prefs.Get(), "gone_holder_preset", "Rotary Blade");
    QV_PrefsSetBool(prefs.Get(), "gone_holder_preset_std", false);
    // A built-in name saved as a user's preset is not that built-in preset.
    QV_PrefsSetString(prefs.Get(), "gone_material_preset", "Vinyl");
    QV_PrefsSetBool(prefs.Get(), "gone_material_preset_std", false);
    QV_PrefsSetLong(prefs.Get(), "gone_material_preset1_sp", 7);
    s.LoadToolPrefs(prefs.Get(), "gone");
    EXPECT_EQ(s.GetToolMaterialPresetManager(1)->GetCurrent(nullptr), material);
    EXPECT_EQ(s.GetToolBladePresetManager(0)->GetCurrent(nullptr), blade);
    // Vinyl is a built-in name here, but its _std key says false, so the lookup does not take it
    // and Copy Paper stays current.
    EXPECT_STREQ(s.GetToolMaterialPresetManager(0)->GetCurrent(nullptr)->m_Name.GetString(), "Copy Paper");
    // The manager has a current preset while the tool follows none. A name that is not found must
    // not tie the tool to the manager's default.
    EXPECT_EQ(s.m_Tool0.GetMaterialPreset(), nullptr);
    EXPECT_EQ(s.GetToolData(1)->GetMaterialPreset(), nullptr);
    // The values are read all the same.
    EXPECT_EQ(s.GetToolData(1)->m_nSpeed, 7);
}

TEST_F(Cameo3Test, TestMoveSetsUpNoLog)
{
    // Pins the CAMEO 3 test move that pointed the debug log at the older models' file.
    struct Case {
        const char* name;
        std::function<CQV_MivoDevice*(CQV_MivoCutter*)> make;
    };
    const Case cases[] = {
        {"CAMEO 3", [](CQV_MivoCutter* m) { return new OnMemory<CQV_MivoDeviceSilhouetteCameo3>(m); }},
        {"Curio", [](CQV_MivoCutter* m) { return new OnMemory<CQV_MivoDeviceSilhouetteCurio>(m); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is declared before the device, so it is still there when the device that was
        // given its address is destroyed.
        CQV_LogFile log;
        std::unique_ptr<CQV_MivoDevice> d(c.make(&m_Model));
        d->SetLog(&log);
        m_Document.m_Orientation = 1;
        auto* silhouette = dynamic_cast<CQV_MivoDeviceSilhouette*>(d.get());
        ASSERT_NE(silhouette, nullptr);
        // The starting value 40 turns into 36 during the move. This shows that TestMove really ran
        // its setup, so the missing log is not just the result of an early return.
        silhouette->m_nMarkOriginA = 40;
        EXPECT_TRUE(d->TestMove(&m_Document));
        EXPECT_EQ(d->GetPort()->GetLog(), nullptr);
        EXPECT_EQ(silhouette->m_nMarkOriginA, 36);
    }
}

TEST(TwoToolSettings, DefaultBladePresetsOfTheSilhouettes)
{
    CQV_MivoCutter_SilhouetteCameo3 cameo;
    CQV_MivoBladePresetManager& c = *cameo.m_Settings.GetToolBladePresetManager(0);
    ASSERT_NE(c.GetCurrent(nullptr), nullptr);
    // The current preset and the default one for cutting are separate answers: Auto Blade is
    // current at the start while Blade is the cutting default.
    EXPECT_STREQ(c.GetCurrent(nullptr)->m_Name.GetString(), "Auto Blade");
    ASSERT_NE(c.GetDefaultCutPreset(nullptr), nullptr);
    EXPECT_STREQ(c.GetDefaultCutPreset(nullptr)->m_Name.GetString(), "Blade");
    EXPECT_EQ(c.GetStandardCount(), 3);

    CQV_MivoCutter_SilhouetteCurio curio;
    CQV_MivoBladePresetManager& first = *curio.m_Settings.GetToolBladePresetManager(0);
    CQV_MivoBladePresetManager& second = curio.m_Settings.m_BladePresets2;
    // Blade and Pen each occur twice, so a name does not tell which entry is meant. The checks
    // below therefore go by index and pointer.
    const char* const shared[] = {"Blade", "Pen", "Blade", "Pen"};
    ASSERT_EQ(first.GetStandardCount(), 4);
    ASSERT_EQ(second.GetStandardCount(), 4);
    for (int64_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(first.GetStandardAt(i)->m_Name.GetString(), shared[i]) << i;
        // Both managers list the same preset objects and not copies, so a change made to one of
        // them is seen by both tools.
        EXPECT_EQ(second.GetStandardAt(i), first.GetStandardAt(i)) << i;
    }
    EXPECT_EQ(first.GetCurrent(nullptr), first.GetStandardAt(0));
    // The second tool starts on entry 2 and the first on entry 0. Both are named Blade, but they
    // are different presets.
    EXPECT_EQ(second.GetCurrent(nullptr), first.GetStandardAt(2));
}

TEST(TwoToolSettings, ResetOfTheBladeValues)
{
    struct Case {
        const char* name;
        std::function<CQV_MivoCutter*()> make;
        // Each pair holds the blade offset and then the overcut expected after the reset.
        double first[2], second[2];
    };
    // Both tools start at 1.5 and 2.5 before the reset.
    const Case cases[] = {
        {"KNK Force: both tools", [] { return new CQV_MivoCutter_KnkForce(); }, {12.0, 40.0}, {12.0, 40.0}},
        {"CAMEO 3: both tools", [] { return new CQV_MivoCutter_SilhouetteCameo3(); }, {18.0, 0.0}, {18.0, 0.0}},
        {"Curio: the first tool only", [] { return new CQV_MivoCutter_SilhouetteCurio(); }, {18.0, 0.0}, {1.5, 2.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_MivoCutter> m(c.make());
        CQV_MivoCutterSettings& s = *m->GetSettings();
        for (int64_t t : {0, 1}) {
            // The values 1.5 and 2.5 match none of the reset values, so a tool that was reset can
            // be told from one that was left alone, as the Curio's second tool is.
            s.GetToolData(t)->m_dBladeOffset = 1.5;
            s.GetToolData(t)->m_dOvercut = 2.5;
        }
        s.ResetDefaults(QV_RESET_COMPENSATION);
        EXPECT_DOUBLE_EQ(s.GetToolData(0)->m_dBladeOffset, c.first[0]);
        EXPECT_DOUBLE_EQ(s.GetToolData(0)->m_dOvercut, c.first[1]);
        EXPECT_DOUBLE_EQ(s.GetToolData(1)->m_dBladeOffset, c.second[0]);
        EXPECT_DOUBLE_EQ(s.GetToolData(1)->m_dOvercut, c.second[1]);
    }
}

TEST(TwoToolSettings, ToolIndexOutsideTheToolsChangesNothing)
{
    const std::function<CQV_MivoCutter*()> makers[] = {
        [] { return new CQV_MivoCutter_KnkForce(); },
        [] { return new CQV_MivoCutter_SilhouetteCameo3(); },
        [] { return new CQV_MivoCutter_SilhouetteCurio(); },
    };
    for (const auto& make : makers) {
        std::unique_ptr<CQV_MivoCutter> m(make());
        CQV_MivoCutterSettings& s = *m->GetSettings();
        SCOPED_TRACE(m->m_Key.GetString());
        // The wrong indexes are tried with each tool current, so a refusal that quietly went back
        // to tool 0 would show in the second round.
        for (int64_t current : {0, 1}) {
            ASSERT_TRUE(s.SetToolIndex(current));
            CQV_MivoBladePresetManager* blades = s.GetBladePresetManager();
            CQV_MivoCutMaterialPresetManager* materials = s.GetMaterialPresetManager();
            EXPECT_EQ(blades, s.GetToolBladePresetManager(current));
            EXPECT_EQ(materials, s.GetToolMaterialPresetManager(current));
            // These are the nearest values on either side of the valid range 0 to 1.
            for (int64_t bad : {-1, 2}) {
                SCOPED_TRACE(bad);
                EXPECT_FALSE(s.SetToolIndex(bad));
                EXPECT_EQ(s.m_nCurrentTool, current);
                EXPECT_EQ(s.GetBladePresetManager(), blades);
                EXPECT_EQ(s.GetMaterialPresetManager(), materials);
            }
        }
        // Any index but 1 answers the first tool's members.
        for (int64_t other : {-1, 0, 2, 7}) {
            // The loop above ends with tool 1 current, so this also shows that a wrong index falls
            // back to the first tool and not to the current one.
            EXPECT_EQ(s.GetToolData(other), s.GetToolData(0));
            EXPECT_EQ(s.GetToolBladePresetManager(other), s.GetToolBladePresetManager(0));
            EXPECT_EQ(s.GetToolMaterialPresetManager(other), s.GetToolMaterialPresetManager(0));
        }
        // Without this check, getters that gave the first tool for every index would pass the loop
        // above.
        EXPECT_NE(s.GetToolData(1), s.GetToolData(0));
    }
}

TEST_F(TwoToolPrefs, WholeSettingsKeepTheFirstToolsBladeFraction)
{
    // The settings read the first tool's blade keys as whole numbers too, after the
    // tools' own reading; a value with a fraction must keep it.
    {
        CQV_MivoCutter_SilhouetteCameo3 cameo;
        // Read as whole numbers these two would become 17 and 0, so each shows if the later
        // reading replaces the exact value. The second tool gets 12.0 because its fraction is not
        // kept.
        cameo.m_Settings.m_Tool0.m_dBladeOffset = 17.5;
        cameo.m_Settings.m_Tool0.m_dOvercut = 0.25;
        cameo.m_Settings.m_Tool2.m_dBladeOffset = 12.0;
        PrefsFile prefs;
        ASSERT_TRUE(prefs.Open());
        ASSERT_TRUE(cameo.m_Settings.SavePrefs(prefs.Get(), "c3"));
        ASSERT_TRUE(prefs.Close());
    }
    CQV_MivoCutter_SilhouetteCameo3 back;
    PrefsFile prefs;
    ASSERT_TRUE(prefs.Open());
    ASSERT_TRUE(back.m_Settings.LoadPrefs(prefs.Get(), "c3"));
    EXPECT_DOUBLE_EQ(back.m_Settings.m_Tool0.m_dBladeOffset, 17.5);
    EXPECT_DOUBLE_EQ(back.m_Settings.m_Tool0.m_dOvercut, 0.25);
    EXPECT_DOUBLE_EQ(back.m_Settings.m_Tool2.m_dBladeOffset, 12.0);
}

// The CAMEO 3 jogs with the direction alone, the Curio as the Silhouette does; on a
// closed or pulled port neither reports a move.
TEST_F(Cameo3Test, JogsFailUnlessTheMoveWentOut)
{
    // The false stands for a jog with the direction alone; the Curio's test passes true.
    gpgl_test_cut::ExpectJogsTellThePort<CQV_MivoDeviceSilhouetteCameo3>(&m_Model, Settings(), false);
}

TEST_F(CurioTest, JogsFailUnlessTheMoveWentOut)
{
    gpgl_test_cut::ExpectJogsTellThePort<CQV_MivoDeviceSilhouetteCurio>(&m_Model, Settings(), true);
}
