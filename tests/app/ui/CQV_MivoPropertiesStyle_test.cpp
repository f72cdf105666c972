// The style section in a workspace without a window, on a fake cutter with a
// cutting and a drawing preset: its layout loaded under the offscreen platform,
// lists chosen and boxes typed as a user would, the objects' styles and the undo
// list read back.

#include <gtest/gtest.h>

#include <chrono>

#include <QCheckBox>

#include <string>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Style.h"
#include "tests/app/files/project/GeometryHooksScope_p.h"
#include "tests/app/ui/PropertiesSectionTest_p.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/app/operations/OpsTestUtil.h"
#include "toolkit/core/QV_Resources.h"

namespace {

// Settings that name their tools, so that a cutter of two tools fills the list.
class StyleTestSettings : public CQV_MivoCutterSettings {
public:
    StyleTestSettings(CQV_MivoCutter* cutter) : CQV_MivoCutterSettings(cutter, "StyleTest") {}
    void FillToolList(CQV_ControlDropList& list) override
    {
        list.ResetContent();
        for (int64_t i = 0; i < m_nToolCount; ++i)
            list.AddString(i == 0 ? "Blade" : "Pen");
    }
};

class StyleTestCutter : public CQV_MivoCutter {
public:
    StyleTestCutter() : m_Model(this)
    {
        m_Kind = 2;
        AddModelObject(&m_Model);
    }
    int GetOriginCorner() const override { return 0; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return &m_Model; }
    void GetSpeedRange(int64_t* min, int64_t* max) override { *min = 1, *max = 30; }
    void GetForceRange(int64_t* min, int64_t* max) override { *min = 1, *max = 30; }
    StyleTestSettings m_Model;
};

// The program loads its texts at start-up, before any cutter exists; the cutter's
// custom preset takes its name ("Custom") when it is made. A test earlier in the same
// process may have left the texts unloaded, so they are loaded before the cutter here.
struct StyleTextsFirst {
    StyleTextsFirst() { QV_LoadDefaultStringBundle(); }
};

class StyleSectionTest : public StyleTextsFirst, public ::testing::Test, public mivora_test::PropertiesSectionDriver {
public:
    void SetUp() override
    {
        CQV_Path folder;
        folder.SetPath(dir.path);
        cutter.m_Model.LoadMaterialPresets(folder);
        CQV_MivoCutMaterialPresetManager* presets = cutter.m_Model.GetMaterialPresetManager();
        ASSERT_NE(presets, nullptr);
        presets->AddStandardPreset(new CQV_MivoCutMaterialPreset("Card", 5, 25, QV_PRESET_CUT), false);
        presets->AddStandardPreset(new CQV_MivoCutMaterialPreset("Gel pen", 3, 10, QV_PRESET_DRAW), false);
        users = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!users)
            users = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        ASSERT_NE(users, nullptr);
        savedCurrent = users->m_pCurrent;
        users->Add(&cutter);
        users->SetCurrent(&cutter);
        section = dynamic_cast<CQV_MivoPropertiesSectionUI4Style*>(Open(QV_PROPERTIES_STYLE));
        ASSERT_NE(section, nullptr);
        section->OnCutterChanged();
        section->UpdateControls();
    }
    void TearDown() override
    {
        users->Remove(&cutter, false);
        users->SetCurrent(savedCurrent);
        Close();
    }

    // A square in inches on the page.
    CQV_MivoObject* Square(double x, double y)
    {
        auto* shape = new CQV_MivoObjectShape();
        shape->m_PathList.AddRect(CQV_Rect<double>(x * 96, y * 96, (x + 1) * 96, (y + 1) * 96));
        shape->RecomputeBounds();
        page->AddObject(shape, 0, nullptr);
        return shape;
    }
    void Select(std::initializer_list<CQV_MivoObject*> objects)
    {
        page->m_Selection.Clear();
        for (CQV_MivoObject* o : objects)
            page->m_Selection.Add(o, false, false);
        workspace.OnSelectionChanged(&page->m_Selection, false);
    }
    static int32_t StyleOf(CQV_MivoObject* o)
    {
        int32_t v = -1;
        o->GetStyle(v);
        return v;
    }
    static int32_t ShadowTypeOf(CQV_MivoObject* o)
    {
        int32_t v = -1;
        o->GetShadowType(v);
        return v;
    }
    static int32_t CutTypeOf(CQV_MivoObject* o)
    {
        int32_t v = -1;
        o->GetCutDrawType(v);
        return v;
    }

    mivora_test::TempDir dir;
    StyleTestCutter cutter;
    CQV_MivoCutterList* users = nullptr;
    CQV_MivoCutter* savedCurrent = nullptr;
    CQV_MivoPropertiesSectionUI4Style* section = nullptr;
};

TEST_F(StyleSectionTest, AShadowedAndAPlainObjectShowTheMixedItemAndAQuestionMark)
{
    CQV_MivoObject* shadowed = Square(1, 1);
    CQV_MivoObject* plain = Square(3, 1);
    shadowed->SetStyle(1, false);
    shadowed->SetShadowType(2, true);
    shadowed->SetShadowSize(0.25);
    Select({shadowed, plain});
    QComboBox* styles = List("mSty");
    ASSERT_EQ(styles->count(), 9);
    EXPECT_EQ(styles->currentIndex(), 8);
    EXPECT_EQ(styles->currentText().toStdString(), "---------");
    EXPECT_EQ(Box("eStz")->text().toStdString(), "?");
    // A box showing "?" is not applied.
    const int64_t before = Steps();
    Type("eStz", "?");
    EXPECT_EQ(Steps(), before);
    Select({plain});
    EXPECT_EQ(styles->count(), 8);
    EXPECT_EQ(styles->currentIndex(), 0);
}

TEST_F(StyleSectionTest, IndexSixGivesShadowAndBlackoutWithRoundedCornersAsOneStep)
{
    CQV_MivoObject* o = Square(1, 1);
    Select({o});
    const int64_t before = Steps();
    Choose("mSty", 6);
    EXPECT_EQ(StyleOf(o), 3);
    EXPECT_EQ(ShadowTypeOf(o), 1);
    EXPECT_TRUE(Visible("eStz"));
    EXPECT_FALSE(Visible("eStm"));
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(LastTitle(), "Style");
    // The same choice again changes nothing.
    Choose("mSty", 6);
    EXPECT_EQ(Steps(), before + 1);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(StyleOf(o), 0);
}

// A shadow whose outline its work budget refuses (a control point 1.2e7 units out, whose
// shadow ran for over a minute in the clipper): the style goes back as it was, no step is
// added, and the user is told why.
TEST_F(StyleSectionTest, AShadowTooLargeToOutlineIsRefusedInWordsAndChangesNothing)
{
    // The refusal is in words from the strings file, loaded as the program loads it at start.
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    mivora_test::GeometryHooksScope hooks;
    mivora_test::ScriptedMessageBoxes boxes;
    CQV_MivoObjectShape* shape = opstest::FarCurve(1.2e7);
    page->AddObject(shape, 0, nullptr);
    Select({shape});
    const int64_t before = Steps();
    const auto start = std::chrono::steady_clock::now();
    Choose("mSty", 6);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
    EXPECT_EQ(StyleOf(shape), 0);
    EXPECT_EQ(Steps(), before);
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_NE(boxes.GetShown()[0].text.find("The shadow outline would need more than"), std::string::npos)
        << boxes.GetShown()[0].text;
}

TEST_F(StyleSectionTest, OneShadowAndBlackoutObjectWithStraightCornersShowsIndexSeven)
{
    CQV_MivoObject* o = Square(1, 1);
    o->SetStyle(3, false);
    o->SetShadowType(0, true);
    Select({o});
    EXPECT_EQ(List("mSty")->currentIndex(), 7);
    EXPECT_TRUE(Visible("eStz"));
    EXPECT_FALSE(Visible("eStm"));
    // Pointed corners show the corner box.
    Choose("mSty", 1);
    EXPECT_TRUE(Visible("eStm"));
}

TEST_F(StyleSectionTest, DrawSelectsTheDrawingPresetAndAPenAndCutAgainResetsIt)
{
    CQV_MivoObject* o = Square(1, 1);
    Select({o});
    // The cutter's first drawing preset, as the list shows it after "none".
    CQV_MivoCutMaterialPresetManager* manager = cutter.m_Model.GetMaterialPresetManager();
    int drawingItem = -1;
    std::string drawingName;
    for (int64_t i = 0; i < manager->GetStandardCount() && drawingItem < 0; ++i)
        if (manager->GetStandardAt(i)->m_nType == QV_PRESET_DRAW) {
            drawingItem = int(i) + 1;
            drawingName = manager->GetStandardAt(i)->m_Name.GetString();
        }
    ASSERT_GT(drawingItem, 0);
    QComboBox* presets = List("mPrs");
    ASSERT_EQ(presets->count(), section->GetPresetItemCount());
    const int64_t before = Steps();
    Choose("mEcd", 1);
    EXPECT_EQ(CutTypeOf(o), 1);
    EXPECT_EQ(presets->currentIndex(), drawingItem);
    EXPECT_EQ(presets->currentText().toStdString(), drawingName);
    CQV_MivoCutMaterialPreset preset;
    o->GetMaterialPreset(preset);
    EXPECT_EQ(std::string(preset.m_Name.GetString() ? preset.m_Name.GetString() : ""), drawingName);
    int32_t stroke = -1;
    o->GetStrokeType(stroke);
    EXPECT_EQ(stroke, 2);
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(LastTitle(), "Cut Type");
    Choose("mEcd", 0);
    EXPECT_EQ(Steps(), before + 2);
    EXPECT_EQ(CutTypeOf(o), 0);
    EXPECT_EQ(presets->currentIndex(), 0);
    EXPECT_EQ(o->GetMaterialPresetPointer(), nullptr);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(CutTypeOf(o), 1);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(CutTypeOf(o), 0);
    EXPECT_EQ(o->GetMaterialPresetPointer(), nullptr);
    ASSERT_TRUE(workspace.GetCurrentUndoManager()->Redo());
    EXPECT_EQ(CutTypeOf(o), 1);
    o->GetStrokeType(stroke);
    EXPECT_EQ(stroke, 2);
}

TEST_F(StyleSectionTest, AOneToolCutterHidesTheToolListAndATwoToolCutterShowsIt)
{
    EXPECT_FALSE(Visible("mTol"));
    EXPECT_FALSE(Visible("sTol"));
    cutter.m_Model.m_nToolCount = 2;
    section->OnCutterChanged();
    EXPECT_TRUE(Visible("mTol"));
    EXPECT_TRUE(Visible("sTol"));
    EXPECT_EQ(List("mTol")->count(), 2);
    CQV_MivoObject* o = Square(1, 1);
    Select({o});
    const int64_t before = Steps();
    Choose("mTol", 1);
    EXPECT_EQ(o->m_Tool, 1);
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(LastTitle(), "Cut Settings");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(o->m_Tool, 0);
}

TEST_F(StyleSectionTest, ClippingIsOfferedForTwoObjectsOrAGroupOfTwoOnly)
{
    CQV_MivoObject* a = Square(1, 1);
    CQV_MivoObject* b = Square(3, 1);
    Select({a});
    EXPECT_FALSE(List("mClp")->isEnabled());
    Select({a, b});
    EXPECT_TRUE(List("mClp")->isEnabled());
    Select({});
    EXPECT_FALSE(List("mClp")->isEnabled());
}

TEST_F(StyleSectionTest, ClippingWithAPathMakesOneClipGroupAndReleasingKeepsAPlainGroup)
{
    CQV_MivoObject* a = Square(1, 1);
    CQV_MivoObject* b = Square(1.5, 1.5);
    Select({a, b});
    const size_t before = page->m_pRoot->m_Children.size();
    Choose("mClp", 1);
    ASSERT_EQ(page->m_pRoot->m_Children.size(), before - 1);
    ASSERT_EQ(page->m_Selection.GetCount(), 1);
    CQV_MivoObject* group = page->m_Selection.GetAt(0);
    ASSERT_TRUE(group->IsGroup());
    int32_t clip = -1;
    group->GetClip(&clip);
    EXPECT_EQ(clip, 1);
    EXPECT_EQ(List("mClp")->currentIndex(), 1);
    EXPECT_TRUE(List("mClp")->isEnabled());
    Choose("mClp", 0);
    group->GetClip(&clip);
    EXPECT_EQ(clip, 0);
    EXPECT_EQ(List("mClp")->currentIndex(), 0);
}

struct StyleEditCase {
    const char* name;
    const char* control;
    int index;            // a list item, or -1 for a typed box
    const char* typed;
    const char* title;
};

const StyleEditCase kStyleEditCases[] = {
    {"blackout", "mSty", 4, nullptr, "Style"},
    {"score", "mEcd", 2, nullptr, "Cut Type"},
    {"card preset", "mPrs", 1, nullptr, "Material"},
};

class StyleSectionEdits : public StyleSectionTest, public ::testing::WithParamInterface<StyleEditCase> {};

TEST_P(StyleSectionEdits, EachEditIsOneStepAndTheSameAgainNone)
{
    const StyleEditCase& c = GetParam();
    CQV_MivoObject* o = Square(1, 1);
    Select({o});
    const int64_t before = Steps();
    Choose(c.control, c.index);
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(LastTitle(), c.title);
    Choose(c.control, c.index);
    EXPECT_EQ(Steps(), before + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, StyleSectionEdits, ::testing::ValuesIn(kStyleEditCases),
                         [](const ::testing::TestParamInfo<StyleEditCase>& info) {
                             return mivora_test::CaseName(info.param.name);
                         });

TEST_F(StyleSectionTest, AShadowSizeAndAWeldAreOneStepEachAndUndoGivesThemBack)
{
    CQV_MivoObject* o = Square(1, 1);
    o->SetStyle(1, false);
    o->SetShadowType(2, true);
    Select({o});
    double original = 0;
    o->GetShadowSize(original);
    const int64_t before = Steps();
    Type("eStz", "0.3");
    double size = 0;
    o->GetShadowSize(size);
    EXPECT_NEAR(size, 0.3, 1e-9);
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(LastTitle(), "Shadow");
    qobject_cast<QCheckBox*>(Widget("cWld"))->click();
    bool weld = false;
    o->GetWeld(&weld);
    EXPECT_TRUE(weld);
    EXPECT_EQ(Steps(), before + 2);
    ASSERT_TRUE(Undo());
    o->GetWeld(&weld);
    EXPECT_FALSE(weld);
    ASSERT_TRUE(Undo());
    o->GetShadowSize(size);
    EXPECT_NEAR(size, original, 1e-9);

    EXPECT_TRUE(SaveShot(220, 218, "style_section_offscreen.png"));
}

// Presets added in the cut window stayed out of the side bar's list until the
// cutter changed.
TEST_F(StyleSectionTest, APresetAddedElsewhereReachesTheListWhenTheWorkspaceRefreshesIt)
{
    QComboBox* presets = List("mPrs");
    ASSERT_NE(presets, nullptr);
    const int before = presets->count();
    // As the cut window's preset editor saves a user's preset.
    CQV_MivoCutMaterialPresetManager* manager = cutter.m_Model.GetMaterialPresetManager();
    ASSERT_TRUE(manager->AddUserPreset(new CQV_MivoCutMaterialPreset("Thin vinyl", 2, 8, QV_PRESET_CUT), 0));
    EXPECT_EQ(presets->count(), before);
    workspace.RefreshStylePresets();
    // "none", then every preset the cutter lists now, its custom entry among them.
    const int64_t listed = 1 + manager->GetStandardCount() + 1 + manager->GetUserCount();
    ASSERT_GT(listed, before);
    EXPECT_EQ(presets->count(), listed);
    EXPECT_EQ(section->GetPresetItemCount(), listed);
    bool found = false;
    for (int i = 0; i < presets->count(); ++i)
        found = found || presets->itemText(i) == "Thin vinyl";
    EXPECT_TRUE(found);
}

// The side bar's preset list left out the cutter's custom entry, so its items
// were one off from the cutter's own list after the standard presets.
TEST_F(StyleSectionTest, ThePresetListHoldsTheCuttersCustomEntryInTheCuttersOrder)
{
    CQV_MivoCutMaterialPresetManager* manager = cutter.m_Model.GetMaterialPresetManager();
    ASSERT_TRUE(manager->AddUserPreset(new CQV_MivoCutMaterialPreset("Thin vinyl", 2, 8, QV_PRESET_CUT), 0));
    section->OnCutterChanged();
    CQV_MivoObject* o = Square(1, 1);
    Select({o});
    QComboBox* presets = List("mPrs");
    ASSERT_NE(presets, nullptr);
    const int64_t standard = manager->GetStandardCount();
    ASSERT_GT(standard, 0);
    ASSERT_EQ(presets->count(), 1 + standard + 1 + manager->GetUserCount());
    EXPECT_EQ(section->GetPresetItemCount(), presets->count());
    // After "none", item by item the cutter's own order.
    for (int64_t i = 0; i + 1 < presets->count(); ++i) {
        const CQV_MivoCutMaterialPreset* p = manager->GetAt(i);
        ASSERT_NE(p, nullptr) << i;
        EXPECT_EQ(presets->itemText(int(i + 1)).toStdString(), std::string(p->m_Name.GetString())) << i;
    }
    const int customItem = int(standard) + 1;
    EXPECT_EQ(manager->GetAt(standard), manager->GetCustom(nullptr));
    EXPECT_EQ(presets->itemText(customItem + 1).toStdString(), "Thin vinyl");

    // Choosing the custom entry gives the object the cutter's custom preset, as one step.
    const int64_t before = Steps();
    Choose("mPrs", customItem);
    ASSERT_NE(o->GetMaterialPresetPointer(), nullptr);
    EXPECT_TRUE(o->GetMaterialPresetPointer()->IsSameName(*manager->GetCustom(nullptr)));
    EXPECT_EQ(Steps(), before + 1);
    // Shown again from the object, and the user's preset after it still is its own item.
    Select({o});
    EXPECT_EQ(presets->currentIndex(), customItem);
    Choose("mPrs", customItem + 1);
    ASSERT_NE(o->GetMaterialPresetPointer(), nullptr);
    EXPECT_EQ(std::string(o->GetMaterialPresetPointer()->m_Name.GetString()), "Thin vinyl");
    Select({o});
    EXPECT_EQ(presets->currentIndex(), customItem + 1);
}

} // namespace
