#include "app/files/pdf/CQV_PDFParser_Function.h"

#include <podofo.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using PoDoFo::PdfArray;
using PoDoFo::PdfDictionary;
using PoDoFo::PdfName;
using PoDoFo::PdfObject;
using PoDoFo::PdfVariant;

PdfArray PdfNumbers(std::initializer_list<double> values)
{
    PdfArray a;
    for (double v : values)
        a.push_back(PdfVariant(v));
    return a;
}

PdfObject Exponential(std::initializer_list<double> c0, std::initializer_list<double> c1, double n,
                      bool bRange = false)
{
    PdfObject o{PdfDictionary()};
    o.GetDictionary().AddKey("FunctionType", PdfVariant(static_cast<PoDoFo::pdf_int64>(2)));
    o.GetDictionary().AddKey("Domain", PdfNumbers({0, 1}));
    o.GetDictionary().AddKey("C0", PdfNumbers(c0));
    o.GetDictionary().AddKey("C1", PdfNumbers(c1));
    o.GetDictionary().AddKey("N", PdfVariant(n));
    if (bRange)
        o.GetDictionary().AddKey("Range", PdfNumbers({0, 0.2}));
    return o;
}

double EvaluateAt(const CQV_PDFParser_Function& f, double x)
{
    std::vector<double> out;
    f.Evaluate({x}, out);
    return out.empty() ? -1.0 : out[0];
}

TEST(PdfFunction, ExponentialAndRange)
{
    PdfObject plain = Exponential({0}, {1}, 2);
    auto f = CQV_PDFParser_Function::Create(&plain);
    ASSERT_TRUE(f);
    EXPECT_DOUBLE_EQ(EvaluateAt(*f, 0.5), 0.25);
    PdfObject ranged = Exponential({0}, {1}, 2, true);
    auto g = CQV_PDFParser_Function::Create(&ranged);
    ASSERT_TRUE(g);
    EXPECT_DOUBLE_EQ(EvaluateAt(*g, 1.0), 0.2);
}

TEST(PdfFunction, ExponentialWithShortC1UsesPairsOnly)
{
    // Fault: C1 shorter than C0 was read past its end.
    PdfObject o = Exponential({0, 0, 0}, {1}, 1);
    auto f = CQV_PDFParser_Function::Create(&o);
    ASSERT_TRUE(f);
    std::vector<double> out;
    f->Evaluate({1.0}, out);
    EXPECT_EQ(out.size(), 1u);
}

struct StitchCase {
    const char* name;
    int nFunctions;
    std::vector<double> bounds;
    std::vector<double> encode;
    bool bNullEntry;
    bool bLoads;
};

class PdfStitchingTest : public ::testing::TestWithParam<StitchCase> {};

TEST_P(PdfStitchingTest, LoadsOnlyConsistentArrays)
{
    const StitchCase& c = GetParam();
    PdfObject o{PdfDictionary()};
    o.GetDictionary().AddKey("FunctionType", PdfVariant(static_cast<PoDoFo::pdf_int64>(3)));
    o.GetDictionary().AddKey("Domain", PdfNumbers({0, 1}));
    PdfArray functions;
    for (int i = 0; i < c.nFunctions; ++i)
        functions.push_back(Exponential({static_cast<double>(i)}, {static_cast<double>(i + 1)}, 1));
    if (c.bNullEntry)
        functions.push_back(PdfVariant());
    o.GetDictionary().AddKey("Functions", functions);
    PdfArray bounds;
    for (double b : c.bounds)
        bounds.push_back(PdfVariant(b));
    o.GetDictionary().AddKey("Bounds", bounds);
    PdfArray encode;
    for (double e : c.encode)
        encode.push_back(PdfVariant(e));
    o.GetDictionary().AddKey("Encode", encode);
    auto f = CQV_PDFParser_Function::Create(&o);
    EXPECT_EQ(f != nullptr, c.bLoads);
    if (f && c.nFunctions == 2) {
        EXPECT_DOUBLE_EQ(EvaluateAt(*f, 0.25), 0.5);
        EXPECT_DOUBLE_EQ(EvaluateAt(*f, 0.75), 1.5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stitching, PdfStitchingTest,
    ::testing::Values(StitchCase{"TwoHalves", 2, {0.5}, {0, 1, 0, 1}, false, true},
                      StitchCase{"OneWithEmptyBounds", 1, {}, {0, 1}, false, true},
                      StitchCase{"BoundsTooMany", 1, {0.5}, {0, 1}, false, false},
                      StitchCase{"EncodeShort", 2, {0.5}, {0, 1}, false, false},
                      // Fault: a null sub-function was evaluated.
                      StitchCase{"NullSubFunction", 1, {0.5}, {0, 1, 0, 1}, true, false}),
    [](const ::testing::TestParamInfo<StitchCase>& info) { return std::string(info.param.name); });

TEST(PdfFunction, DeepNestingIsRefused)
{
    // Fault: functions nested without end recursed until the stack ran out.
    PdfObject inner = Exponential({0}, {1}, 1);
    for (int i = 0; i < 20; ++i) {
        PdfObject outer{PdfDictionary()};
        outer.GetDictionary().AddKey("FunctionType", PdfVariant(static_cast<PoDoFo::pdf_int64>(3)));
        PdfArray functions;
        functions.push_back(inner);
        outer.GetDictionary().AddKey("Functions", functions);
        outer.GetDictionary().AddKey("Bounds", PdfArray());
        inner = outer;
    }
    EXPECT_FALSE(CQV_PDFParser_Function::Create(&inner));
}

} // namespace
