#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/document/CQV_MivoObjectGroup.h"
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
