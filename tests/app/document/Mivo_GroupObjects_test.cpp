#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/Mivo_GroupObjects.h"
#include "MivoTestShapes_p.h"

namespace {

std::vector<CQV_MivoObject*> g_ConvertedTexts;

bool RecordConversion(CQV_MivoObject* text)
{
    g_ConvertedTexts.push_back(text);
    return true;
}

// Installs the recording converter for one test and puts the old one back.
struct ConverterSpy {
    Mivo_ConvertTextObjectFn saved = g_MivoConvertTextObject;
    ConverterSpy()
    {
        g_ConvertedTexts.clear();
        g_MivoConvertTextObject = RecordConversion;
    }
    ~ConverterSpy() { g_MivoConvertTextObject = saved; }
};

}  // namespace

TEST(GroupObjects, EmptyListGivesNoGroup) { EXPECT_EQ(Mivo_GroupObjects({}, 0), nullptr); }

TEST(GroupObjects, FlagPicksCompoundOrPlainAndColourReachesDescendants)
{
    for (int flags : {0, 1}) {
        auto folder = std::make_unique<CQV_MivoObjectGroupFolder>();
        auto* inner = new CQV_MivoObjectGroup();
        CQV_MivoObject* deep = Mivo_TestSquare(0, 0, 10, 10);
        inner->AddChild(deep);
        CQV_MivoObject* last = Mivo_TestSquare(20, 0, 30, 10);
        last->m_LayerColor = CQV_Color(0x123456u);
        folder->AddChild(inner);
        folder->AddChild(last);
        std::unique_ptr<CQV_MivoObject> group(Mivo_GroupObjects({inner, last}, flags));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->m_Type, flags ? kMivoTypeGroupPath : kMivoTypeGroup) << flags;
        EXPECT_TRUE(folder->m_Children.empty());
        ASSERT_EQ(group->m_Children.size(), 2u);
        EXPECT_EQ(group->m_Children[0], last);
        EXPECT_EQ(deep->m_LayerColor, CQV_Color(0x123456u));
    }
}

TEST(GroupObjects, UngroupConvertsPathAndArchTextsOnly)
{
    ConverterSpy spy;
    auto layer = std::make_unique<CQV_MivoObjectGroupFolder>();
    std::vector<CQV_MivoObject*> texts;
    for (int kind : {0, 1, 2, 3}) {
        auto* t = new CQV_MivoObjectGroupText();
        t->m_TextKind = kind;
        layer->AddChild(t);
        texts.push_back(t);
    }
    CQV_MivoObject* shape = Mivo_TestSquare(0, 0, 10, 10);
    layer->AddChild(shape);
    std::vector<CQV_MivoObject*> list = texts;
    list.push_back(shape);
    list.push_back(nullptr);
    EXPECT_TRUE(Mivo_UngroupObjects(list));
    // The spy converts nothing, so everything is still in the layer.
    EXPECT_EQ(g_ConvertedTexts, (std::vector<CQV_MivoObject*>{texts[2], texts[3]}));
    EXPECT_EQ(layer->m_Children.size(), 5u);
}

TEST(GroupObjects, UngroupAppendsChildrenInOrderAtTheEndOfTheParent)
{
    auto layer = std::make_unique<CQV_MivoObjectGroupFolder>();
    auto* group = new CQV_MivoObjectGroup();
    CQV_MivoObject* a = Mivo_TestSquare(0, 0, 10, 10);
    CQV_MivoObject* b = Mivo_TestSquare(20, 0, 30, 10);
    group->AddChild(a);
    group->AddChild(b);
    layer->AddChild(group);
    CQV_MivoObject* after = Mivo_TestSquare(40, 0, 50, 10);
    layer->AddChild(after);
    EXPECT_TRUE(Mivo_UngroupObjects({group}));
    EXPECT_EQ(layer->m_Children, (std::vector<CQV_MivoObject*>{after, a, b}));
}

namespace group_objects_placed {

// A layer holding a group of two squares the group moved (a move of the group's own,
// not yet handed down to them), refreshed as an ungroup refreshes it; moved, the layer
// then takes a move of its own after the refresh.
struct Layer {
    std::unique_ptr<CQV_MivoObjectGroupFolder> folder = std::make_unique<CQV_MivoObjectGroupFolder>();
    CQV_MivoObject* group = new CQV_MivoObjectGroup();
    explicit Layer(bool moved)
    {
        group->AddChild(Mivo_TestSquare(0, 0, 10, 10));
        group->AddChild(Mivo_TestSquare(20, 5, 30, 25));
        folder->AddChild(group);
        group->Translate(kMivoXfStore, 1.5, -0.5);
        folder->RefreshGeometry(0);
        if (moved)
            folder->Translate(kMivoXfStore, 2, 3);
    }
};

// Each shape's matrix, rectangles and points, in order.
std::vector<double> Places(const CQV_MivoObject* parent)
{
    std::vector<double> out;
    for (const CQV_MivoObject* c : parent->m_Children) {
        out.insert(out.end(), c->m_Transform, c->m_Transform + 9);
        for (const CQV_Rect<double>& r : {c->m_Bounds, c->m_NodeBounds})
            out.insert(out.end(), {r.left, r.top, r.right, r.bottom});
        for (const CQV_MivoSubPath* path : c->m_PathList.SubPaths())
            for (const CQV_MivoPoint* p : path->m_Points)
                out.insert(out.end(), {p->x, p->y, p->savedX, p->savedY});
    }
    return out;
}

struct Case {
    const char* name;
    bool moved;
};

class TakenApartPlaced : public ::testing::TestWithParam<Case> {};

// Taken apart as just refreshed, the children stand where a plain taking apart puts
// them, in matrix, rectangles and points, whether or not the layer moves them; and put
// back, where they stood in the group.
TEST_P(TakenApartPlaced, LeavesTheChildrenWhereAPlainTakingApartDoes)
{
    Layer plain(GetParam().moved), placed(GetParam().moved);
    const std::vector<double> before = Places(placed.group);
    std::unique_ptr<CQV_MivoObject> emptiedPlain(Mivo_TakeGroupApart(plain.group, false));
    std::unique_ptr<CQV_MivoObject> emptiedPlaced(Mivo_TakeGroupApart(placed.group, true));
    ASSERT_NE(emptiedPlain, nullptr);
    ASSERT_NE(emptiedPlaced, nullptr);
    ASSERT_EQ(placed.folder->m_Children.size(), 2u);
    EXPECT_EQ(Places(placed.folder.get()), Places(plain.folder.get()));
    if (GetParam().moved)
        return;
    const std::vector<CQV_MivoObject*> children = placed.folder->m_Children;
    ASSERT_TRUE(Mivo_PutGroupBack(emptiedPlaced.get(), placed.folder.get(), 0, children));
    CQV_MivoObject* back = emptiedPlaced.release();
    EXPECT_EQ(Places(back), before);
}

INSTANTIATE_TEST_SUITE_P(Layers, TakenApartPlaced,
                         ::testing::Values(Case{"still_layer", false}, Case{"moved_layer", true}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace group_objects_placed
