/*
 * Drives the filter base through a small subclass and a listener, checking change events, cloning
 * and the XML form. SetFirst reports changes, while tests that assign the public fields directly
 * put a value in place without an event. Handlers hold the address of a listener on the stack,
 * which is why a test declares its own.
 */
#include "toolkit/imagefilters/CQV_ImageFilter.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/imagefilters/CQV_ImageFilterMedian.h"
#include "FilterTestUtil.h"
#include "TwoParamFilter_p.h"

namespace {

TEST(ImageFilter, SetterFiresOnlyOnChange)
{
    TwoParamFilter filter;
    Listener listener;
    filter.m_ChangeEvent.AddHandler(QV_NewDelegate(&listener, &Listener::OnChange));
    // first starts at 0, so this is no change. The count then goes 0, 1 for 5, still 1 for the
    // repeated 5, and 2 for 500.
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

TEST(ImageFilter, BaseDefaults)
{
    CQV_ImageFilter base;
    base.SetName("named");
    EXPECT_TRUE(base.ApplyInPlace(nullptr));
    EXPECT_TRUE(base.Reserved1());
    EXPECT_EQ(base.Reserved2(), 0);
    EXPECT_EQ(base.Reserved3(), 0);
    EXPECT_TRUE(base.GetParams().empty());
    // The base's Clone drops the name; TwoParamFilter gets its name back from its constructor and
    // copies both values itself.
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
    // From 12 to 1 is a real change, so a handler carried over to the clone would raise the count.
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
    // The prefix selects base sixteen: 0x10 is 1 x 16 + 0.
    EXPECT_EQ(filter.first, 16);
    EXPECT_EQ(filter.second, 9); // absent: unchanged
    // ReadSettings stores through the field pointers and bypasses SetReporting, so loading stays
    // silent.
    EXPECT_EQ(listener.count, 0);

    CQV_XmlElement empty;
    EXPECT_TRUE(filter.ReadXml(empty));
}

} // namespace
