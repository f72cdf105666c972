#include "toolkit/imagefilters/CQV_ImageFilter.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/imagefilters/CQV_ImageFilterMedian.h"
#include "FilterTestUtil.h"

namespace {

// An edit box that keeps its text without a window, as a shown settings view would.
class TestEditBox : public CQV_ControlEditBox {
public:
    bool SetText(const char* pText, bool) override
    {
        text = pText ? pText : "";
        ++writes;
        return true;
    }
    int64_t GetInt() override { return std::strtoll(text.c_str(), nullptr, 10); }
    std::string text;
    int writes = 0;
};

// A filter with two ranged parameters, the way the concrete filters use the base.
class TwoParamFilter : public CQV_ImageFilter {
public:
    TwoParamFilter() { SetName("Brightness/Contrast"); }
    CQV_ImageFilter* Clone() const override
    {
        TwoParamFilter* copy = new TwoParamFilter;
        copy->first = first;
        copy->second = second;
        return copy;
    }
    bool DestroySettingsView() override
    {
        DestroyParamView(FirstView());
        DestroyParamView(SecondView());
        return true;
    }
    bool OnCommand(unsigned long id) override
    {
        return HandleParamCommand(FirstView(), first, id) || HandleParamCommand(SecondView(), second, id);
    }
    bool ReadSettings(const CQV_XmlElement&, const CQV_XmlElement& copy) override
    {
        ReadIntAttribute(copy, "brightness", &first);
        ReadIntAttribute(copy, "contrast", &second);
        return true;
    }
    bool WriteSettings(CQV_XmlWriter& writer) override
    {
        WriteIntAttribute(writer, "brightness", first);
        WriteIntAttribute(writer, "contrast", second);
        return true;
    }
    void SetFirst(long v) { SetReporting(first, v); }

    long first = 0, second = 0;
    CQV_ControlStaticText label1, label2;
    TestEditBox edit1, edit2;
    CQV_ControlSlider slider1, slider2;

private:
    ParamView FirstView() { return ParamView{label1, edit1, slider1, -100, 100, 1001, 1002}; }
    ParamView SecondView() { return ParamView{label2, edit2, slider2, -100, 100, 1004, 1005}; }
};

// Counts change events and remembers their argument.
struct Listener {
    int count = 0;
    CQV_ImageFilter* last = nullptr;
    void OnChange(CQV_ImageFilter* f)
    {
        ++count;
        last = f;
    }
};

TEST(ImageFilter, SetterFiresOnlyOnChange)
{
    TwoParamFilter filter;
    Listener listener;
    filter.m_ChangeEvent.AddHandler(QV_NewDelegate(&listener, &Listener::OnChange));
    filter.SetFirst(0);
    EXPECT_EQ(listener.count, 0);
    filter.SetFirst(5);
    EXPECT_EQ(listener.count, 1);
    EXPECT_EQ(listener.last, &filter);
    filter.SetFirst(5);
    EXPECT_EQ(listener.count, 1);
    filter.SetFirst(500); // no range limits in setters
    EXPECT_EQ(filter.first, 500);
    EXPECT_EQ(listener.count, 2);
}

TEST(ImageFilter, EditBoxCommitClampsAndMovesSlider)
{
    struct Case {
        const char* name;
        const char* text;
        long before;
        long stored;
        const char* boxAfter;
        int events;
    } cases[] = {
        {"above range", "150", 0, 100, "100", 1},
        {"above range, already at max", "150", 100, 100, "100", 0},
        {"below range", "-300", 0, -100, "-100", 1},
        {"in range", "42", 0, 42, "42", 1},
        {"not a number", "abc", 7, 0, "abc", 1},
        {"same value", "7", 7, 7, "7", 0},
    };
    for (const Case& c : cases) {
        TwoParamFilter filter;
        filter.first = c.before;
        Listener listener;
        filter.m_ChangeEvent.AddHandler(QV_NewDelegate(&listener, &Listener::OnChange));
        filter.edit1.text = c.text;
        EXPECT_TRUE(filter.OnCommand(1002)) << c.name;
        EXPECT_EQ(filter.first, c.stored) << c.name;
        EXPECT_EQ(filter.edit1.text, c.boxAfter) << c.name;
        EXPECT_EQ(filter.slider1.GetPos(), c.stored) << c.name;
        EXPECT_EQ(listener.count, c.events) << c.name;
    }
}

TEST(ImageFilter, SliderMoveIsTakenAsItComes)
{
    TwoParamFilter filter;
    Listener listener;
    filter.m_ChangeEvent.AddHandler(QV_NewDelegate(&listener, &Listener::OnChange));
    filter.slider2.SetPos(250, false);
    EXPECT_TRUE(filter.OnCommand(1004));
    EXPECT_EQ(filter.second, 250);
    EXPECT_EQ(filter.edit2.text, "250");
    EXPECT_EQ(listener.count, 1);
    EXPECT_TRUE(filter.OnCommand(1004)); // unchanged: no event, box rewritten
    EXPECT_EQ(listener.count, 1);
}

TEST(ImageFilter, UnknownCommandIsNotHandled)
{
    TwoParamFilter filter;
    for (unsigned long id : {0ul, 1000ul, 1003ul, 1006ul})
        EXPECT_FALSE(filter.OnCommand(id)) << id;
    CQV_ImageFilter base;
    EXPECT_FALSE(base.OnCommand(1001));
    EXPECT_TRUE(filter.DestroySettingsView());
}

TEST(ImageFilter, BaseDefaults)
{
    CQV_ImageFilter base;
    base.SetName("named");
    EXPECT_TRUE(base.ApplyInPlace(nullptr));
    EXPECT_TRUE(base.Reserved1());
    EXPECT_EQ(base.Reserved2(), 0);
    EXPECT_EQ(base.Reserved3(), 0);
    EXPECT_TRUE(base.DestroySettingsView());
    CQV_ImageFilter* clone = base.Clone();
    EXPECT_TRUE(clone->GetName().empty());
    delete clone;
}

TEST(ImageFilter, CloneCopiesParametersNotDelegates)
{
    TwoParamFilter filter;
    Listener listener;
    filter.m_ChangeEvent.AddHandler(QV_NewDelegate(&listener, &Listener::OnChange));
    filter.first = 12;
    filter.second = -3;
    TwoParamFilter* clone = static_cast<TwoParamFilter*>(filter.Clone());
    EXPECT_EQ(clone->first, 12);
    EXPECT_EQ(clone->second, -3);
    clone->SetFirst(1);
    EXPECT_EQ(listener.count, 0);
    delete clone;
}

TEST(ImageFilter, XmlFormOfFilters)
{
    TwoParamFilter two;
    EXPECT_EQ(FilterXml(two), "<filter name=\"Brightness/Contrast\" brightness=\"0\" contrast=\"0\" />\n");
    two.first = -5;
    EXPECT_EQ(FilterXml(two), "<filter name=\"Brightness/Contrast\" brightness=\"-5\" contrast=\"0\" />\n");
    CQV_ImageFilterSharpen sharpen;
    EXPECT_EQ(FilterXml(sharpen), "<filter name=\"Sharpen\" />\n");
    CQV_ImageFilter amp;
    amp.SetName("Black & White");
    EXPECT_EQ(FilterXml(amp), "<filter name=\"Black &amp; White\" />\n");
}

TEST(ImageFilter, ReadXmlTakesPresentAttributesWithAutomaticBase)
{
    const std::string text = "<filter name=\"x\" brightness=\"0x10\" />";
    CQV_XmlReader reader;
    ASSERT_TRUE(reader.OpenMemory(text.data(), (int)text.size()));
    CQV_XmlAttribute root;
    ASSERT_TRUE(reader.GetRootElement(root));
    CQV_XmlElement element;
    ASSERT_TRUE(root.CopyTo(element));

    TwoParamFilter filter;
    filter.second = 9;
    Listener listener;
    filter.m_ChangeEvent.AddHandler(QV_NewDelegate(&listener, &Listener::OnChange));
    EXPECT_TRUE(filter.ReadXml(element));
    EXPECT_EQ(filter.first, 16);
    EXPECT_EQ(filter.second, 9); // absent: unchanged
    EXPECT_EQ(listener.count, 0);

    CQV_XmlElement empty;
    EXPECT_TRUE(filter.ReadXml(empty));
}

} // namespace
