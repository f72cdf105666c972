/*
 * Checks what the XObject, gradient and form records take from PoDoFo dictionaries made in memory.
 * Each test builds a small dictionary, hands it to a new record and then compares the return value
 * with the public fields. Fields are also checked after a refused load or draw, because some of
 * them must be set even then.
 */
#include <gtest/gtest.h>

#include <podofo.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/files/pdf/CQV_PDFParser_Context.h"
#include "app/files/pdf/CQV_PDFParser_Form.h"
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
        // 0 is the kind of a subtype that is not drawn, such as PS.
        int32_t kind;
    } cases[] = {{"Form", true, 2}, {"Image", true, 1}, {"PS", false, 0}};
    for (const auto& c : cases) {
        CQV_PDFParser_Context context;
        PoDoFo::PdfObject object = XObjectDictionary(c.subtype);
        CQV_PDFParser_XObject xobject(&context);
        // The dictionary holds nothing but Type and Subtype, so the result depends on the subtype
        // and not on a box, image size or content.
        EXPECT_EQ(xobject.Draw(&object, nullptr, false), c.drawn) << c.subtype;
        EXPECT_EQ(xobject.m_nKind, c.kind) << c.subtype;
        // Set for PS as well, although Draw refuses it.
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
    // An axial shading has two points, x0 y0 x1 y1. A radial one has two circles, x0 y0 r0 x1 y1
    // r1, hence six numbers.
    PoDoFo::PdfObject axialShading = Shading({1, 2, 3, 4});
    PoDoFo::PdfObject radialShading = Shading({1, 2, 3, 4, 5, 6});
    CQV_PDFParser_Gradient axial, radial, wrong;
    EXPECT_TRUE(axial.LoadAxial(&axialShading));
    EXPECT_DOUBLE_EQ(axial.m_AxialCoords[3], 4.0);
    // The stops come from the Function entry, so an empty list would mean that the colours were
    // not read.
    EXPECT_FALSE(axial.m_vStops.empty());
    EXPECT_TRUE(radial.LoadRadial(&radialShading));
    EXPECT_DOUBLE_EQ(radial.m_RadialCoords[5], 6.0);
    // Four numbers are no radial shading.
    EXPECT_FALSE(wrong.LoadRadial(&axialShading));
}

namespace {

struct FormCase {
    const char* name;
    // Kept as text because a dot decides whether a real or an integer object is written: "1.7"
    // gives a real, "1" an integer.
    const char* formType;  // written in place, or null for none
    std::vector<double> box;
    // Separates a missing BBox from one of the wrong length: the first makes Load fail, the second
    // does not.
    bool hasBox;
    // Empty means that no Matrix key is written.
    std::vector<double> matrix;
    const char* content;
    bool loads;
    // Expected even when loads is false: without a box the load fails, yet FormType 1 is stored.
    // With no FormType the value is 0.
    int64_t storedType;
    bool matrixKept;
};

} // namespace

TEST(PdfParserForm, DictionaryEntriesAsTheyStand)
{
    const FormCase cases[] = {
        {"no_box_fails_type_kept", "1", {}, false, {}, "0 0 m 1 1 l S", false, 1, false},
        {"three_numbers_leave_the_box", "1", {1, 2, 3}, true, {}, "0 0 m 1 1 l S", true, 1, false},
        {"four_number_matrix_is_none", "1", {0, 0, 10, 10}, true, {1, 0, 0, 1}, "", true, 1, false},
        {"real_type_rounded_down", "1.7", {0, 0, 10, 10}, true, {2, 0, 0, 2, 5, 5}, "0 0 m", true, 1, true},
        {"empty_content", nullptr, {0, 0, 10, 10}, true, {}, "", true, 0, false},
    };
    for (const FormCase& c : cases) {
        PoDoFo::PdfMemDocument document;
        // Created inside the document because PoDoFo needs an owning object list to give an object
        // a stream.
        PoDoFo::PdfObject* form = document.GetObjects().CreateObject(XObjectDictionary("Form").GetDictionary());
        if (c.formType)
            form->GetDictionary().AddKey("FormType", std::string(c.formType).find('.') != std::string::npos
                                                         ? PoDoFo::PdfObject(std::stod(c.formType))
                                                         : PoDoFo::PdfObject(PoDoFo::pdf_int64(std::stoll(c.formType))));
        if (c.hasBox) {
            PoDoFo::PdfArray box;
            for (double v : c.box)
                box.push_back(PoDoFo::PdfObject(v));
            form->GetDictionary().AddKey("BBox", box);
        }
        if (!c.matrix.empty()) {
            PoDoFo::PdfArray m;
            for (double v : c.matrix)
                m.push_back(PoDoFo::PdfObject(v));
            form->GetDictionary().AddKey("Matrix", m);
        }
        // Runs for empty content too, so that case has a stream of length 0 and not a missing one.
        form->GetStream()->Set(c.content, PoDoFo::pdf_long(std::strlen(c.content)));
        CQV_PDFParser_Context context;
        CQV_PDFParser_Form record(&context);
        // Read only: the content is copied, nothing is drawn.
        EXPECT_EQ(record.Load(form, form, &document, false), c.loads) << c.name;
        EXPECT_EQ(record.m_nFormType, c.storedType) << c.name;
        EXPECT_EQ(record.m_bHasMatrix, c.matrixKept) << c.name;
        // A box of three numbers is ignored as a whole: element 2 stays 0 although the array holds
        // a 3 there.
        if (c.hasBox && c.box.size() != 4)
            EXPECT_EQ(record.m_BBox[2], 0.0) << c.name;
        if (c.loads)
            EXPECT_EQ(record.m_Content.size(), std::strlen(c.content)) << c.name;
    }
}
