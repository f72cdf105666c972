#include <gtest/gtest.h>

#include <podofo.h>

#include "app/files/pdf/CQV_PDFParser_Context.h"
#include "app/files/pdf/CQV_PDFParser_Gradient.h"
#include "app/files/pdf/CQV_PDFParser_XObject.h"

namespace {

PoDoFo::PdfObject XObjectDictionary(const char* subtype)
{
    PoDoFo::PdfObject object{PoDoFo::PdfDictionary()};
    object.GetDictionary().AddKey("Type", PoDoFo::PdfName("XObject"));
    object.GetDictionary().AddKey("Subtype", PoDoFo::PdfName(subtype));
    return object;
}

} // namespace

TEST(PdfParserXObject, KindFromTheDictionary)
{
    struct {
        const char* subtype;
        bool drawn;
        int32_t kind;
    } cases[] = {{"Form", true, 2}, {"Image", true, 1}, {"PS", false, 0}};
    for (const auto& c : cases) {
        CQV_PDFParser_Context context;
        PoDoFo::PdfObject object = XObjectDictionary(c.subtype);
        CQV_PDFParser_XObject xobject(&context);
        EXPECT_EQ(xobject.Draw(&object, nullptr, false), c.drawn) << c.subtype;
        EXPECT_EQ(xobject.m_nKind, c.kind) << c.subtype;
        EXPECT_EQ(xobject.m_bXObject, 1) << c.subtype;
    }
}

PoDoFo::PdfArray Numbers(std::initializer_list<double> values)
{
    PoDoFo::PdfArray a;
    for (double v : values)
        a.push_back(PoDoFo::PdfObject(v));
    return a;
}

PoDoFo::PdfObject Shading(std::initializer_list<double> coords)
{
    PoDoFo::PdfDictionary function;
    function.AddKey("FunctionType", PoDoFo::PdfObject(static_cast<PoDoFo::pdf_int64>(2)));
    function.AddKey("Domain", Numbers({0, 1}));
    function.AddKey("C0", Numbers({1, 0, 0}));
    function.AddKey("C1", Numbers({0, 0, 1}));
    function.AddKey("N", PoDoFo::PdfObject(1.0));
    PoDoFo::PdfObject shading{PoDoFo::PdfDictionary()};
    shading.GetDictionary().AddKey("Coords", Numbers(coords));
    shading.GetDictionary().AddKey("Function", function);
    return shading;
}

TEST(PdfParserGradient, AxialAndRadialCoordinates)
{
    PoDoFo::PdfObject axialShading = Shading({1, 2, 3, 4});
    PoDoFo::PdfObject radialShading = Shading({1, 2, 3, 4, 5, 6});
    CQV_PDFParser_Gradient axial, radial, wrong;
    EXPECT_TRUE(axial.LoadAxial(&axialShading));
    EXPECT_DOUBLE_EQ(axial.m_AxialCoords[3], 4.0);
    EXPECT_FALSE(axial.m_vStops.empty());
    EXPECT_TRUE(radial.LoadRadial(&radialShading));
    EXPECT_DOUBLE_EQ(radial.m_RadialCoords[5], 6.0);
    // Four numbers are no radial shading.
    EXPECT_FALSE(wrong.LoadRadial(&axialShading));
}
