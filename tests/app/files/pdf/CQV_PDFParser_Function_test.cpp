/*
 * Builds PDF function dictionaries in memory with PoDoFo, passes them to
 * CQV_PDFParser_Function::Create and checks either what Evaluate gives or that nothing is created.
 * Exponential functions (type 2) serve as whole functions and as the leaves of stitching functions
 * (type 3). The stitching cases come from a table, while the nesting, sharing and self-reference
 * tests assemble their own dictionaries. Where one object points to another by reference, both
 * belong to a PdfMemDocument that stays alive during Create.
 */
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

// Whole numbers are stored as reals too, because the list converts each value to double first.
PdfArray PdfNumbers(std::initializer_list<double> values)
{
    PdfArray a;
    for (double v : values)
        a.push_back(PdfVariant(v));
    return a;
}

// By the PDF rule, output j is C0[j] + x^N * (C1[j] - C0[j]). bRange adds a single pair, so it
// fits only a function with one output.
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

// Looks at the first output only. An empty result becomes -1.0, a value no test here expects, so
// it fails the comparison instead of reading past the end.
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
    // 0 + 0.5^2 * (1 - 0) = 0.25.
    EXPECT_DOUBLE_EQ(EvaluateAt(*f, 0.5), 0.25);
    PdfObject ranged = Exponential({0}, {1}, 2, true);
    auto g = CQV_PDFParser_Function::Create(&ranged);
    ASSERT_TRUE(g);
    // 1.0^2 gives 1.0, which the Range of 0 to 0.2 cuts down to 0.2.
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
    // Three C0 values and one C1 value make one complete pair, so one output is left.
    EXPECT_EQ(out.size(), 1u);
}

// One row of the stitching table. A consistent row has one bound fewer than its sub-functions and
// two encode numbers for each of them.
struct StitchCase {
    const char* name;
    // Counts the exponential entries only; the null entry comes on top. NullSubFunction therefore
    // has two entries in Functions, which agree with its one bound and four encode numbers,
    // leaving the null as the reason for refusal.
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
    // Sub-function i returns i + x, so the result also shows which one was chosen: 0 to 1 comes
    // from the first, 1 to 2 from the second.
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
        // The first half, 0 to 0.5, is encoded to 0 to 1, so 0.25 becomes 0.5 and sub-function 0
        // returns 0.5.
        EXPECT_DOUBLE_EQ(EvaluateAt(*f, 0.25), 0.5);
        // 0.75 lies midway between the bound 0.5 and the domain end 1, so it is encoded to 0.5 and
        // sub-function 1 returns 1 + 0.5.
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
        // The array holds a copy of the level below, not a reference, so no document is needed and
        // inner can be overwritten at the end of the pass.
        functions.push_back(inner);
        outer.GetDictionary().AddKey("Functions", functions);
        outer.GetDictionary().AddKey("Bounds", PdfArray());
        inner = outer;
    }
    EXPECT_FALSE(CQV_PDFParser_Function::Create(&inner));
}

TEST(PdfFunction, IdentityPassesThirtyTwoInputsThrough)
{
    CQV_PDFParser_FunctionIdentity identity;
    EXPECT_EQ(identity.GetType(), -1);
    EXPECT_EQ(identity.m_nInputs, 32);
    EXPECT_EQ(identity.m_nOutputs, 32);
    // 32 inputs with a low and a high limit each; elements 62 and 63 are the last pair.
    ASSERT_EQ(identity.m_Domain.size(), 64u);
    EXPECT_EQ(identity.m_Domain[62], 0.0);
    EXPECT_EQ(identity.m_Domain[63], 1.0);
    std::vector<double> out;
    // The output is as long as the input given, three values here, not the 32 of m_nOutputs.
    identity.Evaluate({0.25, 0.5, 0.75}, out);
    EXPECT_EQ(out, (std::vector<double>{0.25, 0.5, 0.75}));
}

TEST(PdfFunction, CountsDomainAndRangePairsWithinBounds)
{
    PdfObject o = Exponential({0, 0}, {1, 1}, 1);
    // Two Range pairs for two outputs; the Domain from the helper holds one pair, hence one input.
    o.GetDictionary().AddKey("Range", PdfNumbers({0, 1, 0, 0.5}));
    auto f = CQV_PDFParser_Function::Create(&o);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->m_nInputs, 1);
    EXPECT_EQ(f->m_nOutputs, 2);
    // Fault: 32 pairs were filled from whatever length the file gave.
    PdfArray wide;
    // 500 numbers are 250 pairs of 0 and 1, far above the 32 at which both counts must stop.
    // Alternating values keep each low limit below its high one.
    for (int i = 0; i < 500; ++i)
        wide.push_back(PdfVariant(double(i % 2)));
    PdfObject big = Exponential({0}, {1}, 1);
    // Replaces the one-pair Domain that the helper has already set.
    big.GetDictionary().AddKey("Domain", wide);
    big.GetDictionary().AddKey("Range", wide);
    auto g = CQV_PDFParser_Function::Create(&big);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->m_nInputs, 32);
    EXPECT_EQ(g->m_nOutputs, 32);
}

TEST(PdfFunction, SubFunctionsSharedOnEveryLevelEndQuickly)
{
    // 32 uses of the level below on each of 8 levels: 32^8 functions to build.
    PoDoFo::PdfMemDocument document;
    PdfObject* below = document.GetObjects().CreateObject(Exponential({0}, {1}, 1));
    for (int level = 0; level < 8; ++level) {
        PdfObject* outer = document.GetObjects().CreateObject(PdfDictionary());
        outer->GetDictionary().AddKey("FunctionType", PdfVariant(static_cast<PoDoFo::pdf_int64>(3)));
        PdfArray functions, bounds, encode;
        for (int i = 0; i < 32; ++i) {
            // All 32 entries refer to the same object, so the document holds only nine functions
            // although following each use separately would reach 32^8 leaves.
            functions.push_back(below->Reference());
            // 32 sub-functions need 31 bounds, 1/32 to 31/32, so the first pass adds none.
            if (i > 0)
                bounds.push_back(PdfVariant(i / 32.0));
            encode.push_back(PdfVariant(0.0));
            encode.push_back(PdfVariant(1.0));
        }
        outer->GetDictionary().AddKey("Functions", functions);
        outer->GetDictionary().AddKey("Bounds", bounds);
        outer->GetDictionary().AddKey("Encode", encode);
        below = outer;
    }
    EXPECT_FALSE(CQV_PDFParser_Function::Create(below));
    // The limit is per shading: an ordinary function still loads after it.
    PdfObject plain = Exponential({0}, {1}, 2);
    EXPECT_TRUE(CQV_PDFParser_Function::Create(&plain));
}

TEST(PdfFunction, AStitchingFunctionThatListsItselfIsRefused)
{
    // A file may name a function among its own sub-functions, directly or through another.
    PoDoFo::PdfMemDocument document;
    PdfObject* first = document.GetObjects().CreateObject(PdfDictionary());
    PdfObject* second = document.GetObjects().CreateObject(PdfDictionary());
    // Gives o a single sub-function with empty Bounds and one Encode pair, the same shape as the
    // OneWithEmptyBounds case that loads. The arrays thus give no cause for refusal and the loop
    // is what remains.
    auto stitch = [](PdfObject* o, PdfObject* sub) {
        o->GetDictionary().AddKey("FunctionType", PdfVariant(static_cast<PoDoFo::pdf_int64>(3)));
        o->GetDictionary().AddKey("Domain", PdfNumbers({0, 1}));
        PdfArray functions;
        functions.push_back(sub->Reference());
        o->GetDictionary().AddKey("Functions", functions);
        o->GetDictionary().AddKey("Bounds", PdfArray());
        o->GetDictionary().AddKey("Encode", PdfNumbers({0, 1}));
    };
    stitch(first, first);
    EXPECT_FALSE(CQV_PDFParser_Function::Create(first));
    // first still lists itself, so the path is second, first, first and so on. The loop does not
    // pass through the object given to Create, so comparing with the starting object alone would
    // not find it.
    stitch(second, first);
    EXPECT_FALSE(CQV_PDFParser_Function::Create(second));
}

} // namespace
