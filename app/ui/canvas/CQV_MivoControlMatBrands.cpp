// The mat picture of the current cutter's brand: the coloured frame, the cutting area,
// the numbers and ticks printed on the real mats, the brand name in the corners, the
// feed arrow and corner marks, and on request the grid and the cake circles.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectCanvas.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "toolkit/graphics/CQV_FontDesc.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {

// Marks a painter adds after the common picture.
enum : unsigned {
    // Each mark is a bit of its own, so painters join them with | and DrawBrandMarks tests them
    // one by one: 1 | 2 asks for the feed arrow and the corner triangle. A new mark needs the next
    // free bit, 32.
    kBrandMarkFeedArrow = 1,       // a triangle in the feed band pointing the way the mat goes in
    kBrandMarkCornerTriangle = 2,  // half an inch (at zoom 1) in the far corner of the cut area
    kBrandMarkOriginTriangle = 4,  // a small triangle in the corner the cutter counts from
    kBrandMarkBlockArrow = 8,      // a seven-point arrow and two corner hooks
    kBrandMarkPazzles = 16         // two small feed arrows and a small corner triangle
};

constexpr uint32_t kBrandBackground = 0xDBF8FF;
constexpr uint32_t kBrandNoDocument = 0x1E1E1E;
// Labels and numbers use whatever plain sans face fontconfig picks on this machine.
constexpr char kBrandFontFamily[] = "sans-serif";

// The sets below are filled by position and all members have one type, so two swapped values still
// compile and show up only as wrong colours. BrandStyleOf copies the first seven into the style;
// arrow and marker are handed to PaintBrandPicture separately.
struct BrandColours {
    uint32_t mat, cut, minor, major, ticks, label, numbers, arrow, marker;
};
// Some sets serve two painters, so changing one recolours both: Default is also used for Wendo,
// Brother for GCC i-Craft, Generic for USCutter and Foison for Koala.
constexpr BrandColours kColoursDefault{0xEADAC3, 0xFFFFFF, 0xEADAC3, 0xC5A272, 0xEADAC3,
                                       0xC5A272, 0xC5A272, 0xC5A272, 0xC5A272};
constexpr BrandColours kColoursBlackCat{0x1047E8, 0xFBF6F3, 0xDBCFCF, 0x765F6D, 0x000078,
                                        0x1033B3, 0x000078, 0x1033B3, 0x000078};
constexpr BrandColours kColoursBrother{0xF8C17A, 0xFBF6F3, 0xDBCFCF, 0x765F6D, 0x000000,
                                       0x000000, 0x000000, 0x1E1E1E, 0x000000};
constexpr BrandColours kColoursSilverBullet{0xC6941B, 0xFBF6F3, 0xDBCFCF, 0x765F6D, 0x000000,
                                            0x000000, 0x000000, 0x000000, 0x000000};
constexpr BrandColours kColoursGazelle{0x6142CD, 0xF1F5F2, 0xA39BB9, 0x000078, 0x000078,
                                       0xF1F5F2, 0x000078, 0xF1F5F2, 0x000078};
constexpr BrandColours kColoursGeneric{0x646464, 0xFBF6F3, 0x787878, 0x000000, 0x1E1E1E,
                                       0x1E1E1E, 0x000000, 0x1E1E1E, 0x000000};
constexpr BrandColours kColoursFoison{0xDDD3BF, 0xFFFFFF, 0xD39916, 0x9B7112, 0xD39916,
                                      0x9B7112, 0x9B7112, 0x9B7112, 0x9B7112};
constexpr BrandColours kColoursMyDigiDi{0xF0F0F0, 0xFFFFFF, 0xD39916, 0x9B7112, 0xD39916,
                                        0x9B7112, 0x9B7112, 0x9B7112, 0x9B7112};
constexpr BrandColours kColoursPazzles{0xE6E6E6, 0xFFFFFF, 0xDBCF99, 0xC5A272, 0xDBCF99,
                                       0xDBCF99, 0xDBCF99, 0xDBCF99, 0xDBCF99};
constexpr BrandColours kColoursSilhouette{0xDCDCDC, 0xFFFFFF, 0x787878, 0x000000, 0x505050,
                                          0x505050, 0x505050, 0x505050, 0x505050};
constexpr BrandColours kColoursCraftRobo{0xEADAC3, 0xF1F5F2, 0x787878, 0x000000, 0x787878,
                                         0x000000, 0x000000, 0x000000, 0x000000};

// The Karto mats are drawn without the common picture, in their own colours.
constexpr uint32_t kKartoMat = 0xE7BB9E, kKartoCut = 0xF1F5F2, kKartoMark = 0xA36840;
// The grid, the cake circles and the dashed limit share these two greys; the major one also draws
// the limit.
constexpr uint32_t kKartoMinor = 0xE1E1E1, kKartoMajor = 0xA4A4A4;
constexpr uint32_t kBrandShadeGrey = 0x666666;

// Each value has its case in the switch of DrawBrandMat, which has no default branch, so a new
// painter needs an enumerator, a case and at least one row in kBrandCodes.
enum class BrandPainter {
    Default, Generic, BlackCat, Brother, CraftRobo, Wendo, Foison, Gazelle, GccICraft, Koala,
    MyDigiDi, Pazzles, Silhouette, Karto1, Karto2, SilverBullet, USCutter
};

// Connects a document's m_MatTypeCode with the routine that draws it. Painters other than the
// generic and Pazzles ones bring their own label and ignore the one here.
struct BrandCodeRow {
    int code;
    BrandPainter painter;
    const char* label;  // for the generic and Pazzles painters
};

// Rows are found by their code, not by their position, so their order is free, but a code must
// stay unique: the search does not stop at the first hit and the last match would win. An empty
// label on a generic row, as for code 15, leaves the corners without text.
constexpr BrandCodeRow kBrandCodes[] = {
    {0, BrandPainter::Default, ""},
    {1, BrandPainter::Generic, "AM.CO.ZA"},
    {2, BrandPainter::Generic, "ANAgraph Express"},
    {3, BrandPainter::Generic, "ASC365"},
    {4, BrandPainter::BlackCat, ""},
    {5, BrandPainter::Brother, ""},
    {6, BrandPainter::Generic, "Calortrans"},
    {7, BrandPainter::Generic, "CutOK"},
    {8, BrandPainter::Default, ""},
    {9, BrandPainter::CraftRobo, ""},
    {10, BrandPainter::Wendo, ""},
    {11, BrandPainter::Generic, "Fenta"},
    {12, BrandPainter::Generic, "Focusbinding"},
    {13, BrandPainter::Foison, ""},
    {14, BrandPainter::Gazelle, ""},
    {15, BrandPainter::Generic, ""},
    {16, BrandPainter::Generic, "Graphtec/CraftROBO"},
    {17, BrandPainter::Generic, "GCC"},
    {18, BrandPainter::Generic, "GCC Laser"},
    {19, BrandPainter::GccICraft, ""},
    {20, BrandPainter::Generic, "Gercutter"},
    {21, BrandPainter::Generic, "Goldcut"},
    {22, BrandPainter::Generic, "Gota de Tinta"},
    {23, BrandPainter::Generic, "HobbyCut"},
    {24, BrandPainter::Generic, "Ioline"},
    {25, BrandPainter::Generic, "Janome"},
    {26, BrandPainter::Generic, "Katana"},
    {27, BrandPainter::Generic, "KingCut"},
    {28, BrandPainter::Generic, "KNK"},
    {29, BrandPainter::Koala, ""},
    {30, BrandPainter::Generic, "LIYU"},
    {31, BrandPainter::Default, ""},
    {32, BrandPainter::Generic, "Mutoh"},
    {33, BrandPainter::MyDigiDi, ""},
    {34, BrandPainter::Pazzles, "Pazzles"},
    {35, BrandPainter::Pazzles, "Pazzles Vue"},
    {36, BrandPainter::Generic, "Creation PCut"},
    {37, BrandPainter::Generic, "PixMax"},
    {38, BrandPainter::Generic, "PowerCut"},
    {39, BrandPainter::Generic, "Rabbit"},
    {40, BrandPainter::Generic, "Ramtin"},
    {41, BrandPainter::Generic, "Redsail"},
    {42, BrandPainter::Generic, "Refine"},
    {43, BrandPainter::Generic, "Rheinstern"},
    {44, BrandPainter::Generic, "Roland"},
    {45, BrandPainter::Generic, "Saga"},
    {46, BrandPainter::Generic, "Secabo"},
    {47, BrandPainter::Generic, "SignKey"},
    {48, BrandPainter::Generic, "SignMax"},
    {49, BrandPainter::Silhouette, ""},
    {50, BrandPainter::Silhouette, ""},
    {51, BrandPainter::Silhouette, ""},
    {52, BrandPainter::Karto1, ""},
    {53, BrandPainter::Karto2, ""},
    {54, BrandPainter::SilverBullet, ""},
    {55, BrandPainter::Generic, "SkyCut"},
    {56, BrandPainter::Generic, "Summa"},
    {57, BrandPainter::Generic, "Tenneth"},
    {58, BrandPainter::USCutter, ""},
    {59, BrandPainter::Generic, "VicSign"},
    {60, BrandPainter::Generic, "VinylExpress"},
};

// Sets colours and label only. The rectangles of the style stay unset until PaintMatPicture or the
// Karto painter works them out from the current zoom and extent, so a style must not be used for
// drawing before that. The cut colour and the tick colour each fill two members.
QV_MAT_STYLE BrandStyleOf(const BrandColours& c, const char* label)
{
    QV_MAT_STYLE s;
    s.background = kBrandBackground;
    s.mat = c.mat;
    s.cutAreaColour = c.cut;
    s.spare = c.cut;
    s.minorGrid = c.minor;
    s.majorGrid = c.major;
    s.ticks = c.ticks;
    s.spare2 = c.ticks;
    s.labelColour = c.label;
    s.numbers = c.numbers;
    s.label.SetString(label);
    return s;
}

// Negative amounts shrink the rectangle. Grown by 1, (10, 10, 100, 50) becomes (9, 9, 101, 51).
CQV_Rect<long> BrandGrown(const CQV_Rect<long>& r, long dx, long dy)
{
    return CQV_Rect<long>(r.left - dx, r.top - dy, r.right + dx, r.bottom + dy);
}

// The band rectangles and the cut area inside a finished outline.
void BrandFillBands(QV_MAT_STYLE& s, long bx, long by, long ix, long iy)
{
    // bx and by are the width of the coloured frame, ix and iy the strip between the frame and the
    // cut area. With an outline of (0, 0, 1000, 800), a frame of 60 by 40 and a strip of 20 by 10,
    // innerBand is (60, 50, 940, 750), sideBand is (80, 40, 920, 760), and the cut area is where
    // they overlap, (80, 50, 920, 750). Ticks and numbers rely on these edges.
    const CQV_Rect<long>& o = s.outline;
    s.innerBand = CQV_Rect<long>(o.left + bx, o.top + by + iy, o.right - bx, o.bottom - by - iy);
    s.sideBand = CQV_Rect<long>(o.left + bx + ix, o.top + by, o.right - bx - ix, o.bottom - by);
    s.cutArea = CQV_Rect<long>(s.sideBand.left, s.innerBand.top, s.sideBand.right, s.innerBand.bottom);
}

// xy holds x and y in turn, so it needs twice as many values as there are points, and at least one
// point, since the first is read without a test.
void BrandFillPolygon(CQV_MivoGfxContext& g, const double* xy, int points, uint32_t colour)
{
    g.MoveTo(xy[0], xy[1]);
    for (int i = 1; i < points; ++i)
        g.LineTo(xy[2 * i], xy[2 * i + 1]);
    g.ClosePath();
    g.SetColor(colour);
    g.Fill();
}

// A filled triangle: its base from (ax, ay) to (bx, by), its tip at (tx, ty).
void BrandFillTriangle(CQV_MivoGfxContext& g, double ax, double ay, double bx, double by, double tx, double ty,
                  uint32_t colour)
{
    const double p[6] = {ax, ay, bx, by, tx, ty};
    BrandFillPolygon(g, p, 3, colour);
}

// Sets its own line width and dash pattern and goes back to solid lines at the end, so that the
// dashes do not carry over to what is stroked next. Width and colour stay changed.
void BrandDashedRect(CQV_MivoGfxContext& g, const CQV_Rect<long>& r, uint32_t colour)
{
    const double l = double(r.left), t = double(r.top), rr = double(r.right), b = double(r.bottom);
    const double dash[2] = {2.0, 2.0};
    g.SetLineWidth(1.0);
    g.SetDashPattern(dash, 2);
    g.MoveTo(l, t);
    g.LineTo(rr, t);
    g.MoveTo(rr, t);
    g.LineTo(rr, b);
    g.MoveTo(rr, b);
    g.LineTo(l, b);
    g.MoveTo(l, b);
    g.LineTo(l, t);
    g.SetColor(colour);
    g.Stroke();
    g.SetDash(0);
}

CQV_FontDesc BrandFont(long size)
{
    CQV_FontDesc font;
    font.SetFaceName(kBrandFontFamily);
    font.SetSize(size);
    return font;
}

// The unit of the numbers and ticks: pixels per unit, the count per unit and ticks per unit.
struct BrandUnit {
    // u is the distance in pixels from one number to the next, step what the number grows by, and
    // ticks the parts each distance is cut into.
    double u;
    int step;
    int ticks;
};
// P is the pixels per inch at the current zoom. Units 1 and 2 both put a number at every
// centimetre, but 1 counts in tens: at zoom 1 the numbers stand about 37.8 pixels apart and the
// third reads 30 with units 1 and 3 with units 2. From zoom 2 on a centimetre gets ten ticks
// instead of five, which at zoom 2 gives the same 7.6 pixel spacing as at zoom 1. Any other value,
// or no document, means inches with four ticks.
BrandUnit BrandUnitOf(const CQV_MivoData* document, double P, double zoom)
{
    const int units = document ? document->m_Units : 0;
    if (units == 1 || units == 2)
        return {P / qv_measure_unit::kCmPerInch, units == 1 ? 10 : 1, zoom >= 2.0 ? 10 : 5};
    return {P, 1, 4};
}

// Spacings below a pixel paint the whole area and could take without end.
constexpr double kBrandMinLineSpacing = 1.0;
} // namespace

// ---------------------------------------------------------------- choosing the painter

void CQV_MivoControlMatUI::DrawBrandMat(CQV_MivoGfxContext& context)
{
    if (!context.IsValid())
        return;
    CQV_MivoData* document = GetDocument();
    // Without a document there is neither mat code nor size to go by, so the view becomes one flat
    // colour and no painter runs.
    if (!document) {
        context.Clear(kBrandNoDocument);
        return;
    }
    const int code = document->m_MatTypeCode;
    const BrandCodeRow* row = nullptr;
    for (const BrandCodeRow& r : kBrandCodes)
        if (r.code == code)
            row = &r;
    // A code that is not in the table gets the default mat, so a document with an unknown code is
    // still drawn.
    const BrandPainter painter = row ? row->painter : BrandPainter::Default;
    const CQV_String label(row ? row->label : "");
    switch (painter) {
    case BrandPainter::Default:
        DrawMatDefault(context);
        break;
    case BrandPainter::Generic:
        DrawMatGeneric(context, label);
        break;
    case BrandPainter::BlackCat:
        DrawMatBlackCat(context);
        break;
    case BrandPainter::Brother:
        DrawMatBrother(context);
        break;
    case BrandPainter::CraftRobo:
        DrawMatCraftRobo(context);
        break;
    case BrandPainter::Wendo:
        DrawMatWendo(context);
        break;
    case BrandPainter::Foison:
        DrawMatFoison(context);
        break;
    case BrandPainter::Gazelle:
        DrawMatGazelle(context);
        break;
    case BrandPainter::GccICraft:
        DrawMatGccICraft(context);
        break;
    case BrandPainter::Koala:
        DrawMatKoala(context);
        break;
    case BrandPainter::MyDigiDi:
        DrawMatMyDigiDi(context);
        break;
    case BrandPainter::Pazzles:
        DrawMatPazzles(context, label);
        break;
    case BrandPainter::Silhouette:
        DrawMatSilhouette(context);
        break;
    case BrandPainter::Karto1:
        DrawMatDovrelKarto(context, 1);
        break;
    case BrandPainter::Karto2:
        DrawMatDovrelKarto(context, 2);
        break;
    case BrandPainter::SilverBullet:
        DrawMatSilverBullet(context);
        break;
    case BrandPainter::USCutter:
        DrawMatUSCutter(context);
        break;
    }
    // The margins go on top of the finished mat and are left out of the cut preview. Each painter
    // has restored the context by now, so ApplyViewTransform does not add to the painter's scroll
    // shift, and the save and restore here keep its transform away from later drawing.
    if (!m_bCutPreview && Mivo_GetAppSettings().m_bShowMatPrintMargins) {
        context.SaveState();
        ApplyViewTransform(context);
        DrawPrintMargins(context, nullptr);
        context.RestoreState();
    }
}

// ---------------------------------------------------------------- the painters

void CQV_MivoControlMatUI::DrawMatDefault(CQV_MivoGfxContext& g)
{
    QV_MAT_STYLE s = BrandStyleOf(kColoursDefault, "");
    // The corner argument, 3 here, is read for the origin triangle alone. This picture does not
    // ask for that mark, so the value has no effect.
    PaintBrandPicture(s, kBrandMarkFeedArrow | kBrandMarkCornerTriangle, kColoursDefault.arrow, kColoursDefault.marker, 3, g);
}

void CQV_MivoControlMatUI::DrawMatBlackCat(CQV_MivoGfxContext& g)
{
    QV_MAT_STYLE s = BrandStyleOf(kColoursBlackCat, "Black Cat");
    // Corner 3 puts the origin triangle at the top right on a horizontal mat and at the bottom
    // right on a turned one, as the tables in DrawBrandMarks lay down.
    PaintBrandPicture(s, kBrandMarkFeedArrow | kBrandMarkOriginTriangle, kColoursBlackCat.arrow, kColoursBlackCat.marker, 3, g);
}

void CQV_MivoControlMatUI::DrawMatBrother(CQV_MivoGfxContext& g)
{
    QV_MAT_STYLE s = BrandStyleOf(kColoursBrother, "Brother");
    PaintBrandPicture(s, kBrandMarkFeedArrow | kBrandMarkOriginTriangle, kColoursBrother.arrow, kColoursBrother.marker, 3, g);
}

void CQV_MivoControlMatUI::DrawMatCraftRobo(CQV_MivoGfxContext& g)
{
    QV_MAT_STYLE s = BrandStyleOf(kColoursCraftRobo, "CraftROBO");
    PaintBrandPicture(s, kBrandMarkBlockArrow, kColoursCraftRobo.arrow, kColoursCraftRobo.marker, 3, g);
}

void CQV_MivoControlMatUI::DrawMatWendo(CQV_MivoGfxContext& g)
{
    QV_MAT_STYLE s = BrandStyleOf(kColoursDefault, "Wendo");
    PaintBrandPicture(s, kBrandMarkFeedArrow | kBrandMarkCornerTriangle, kColoursDefault.arrow, kColoursDefault.marker, 3, g);
}

void CQV_MivoControlMatUI::DrawMatFoison(CQV_MivoGfxContext& g)
{
    QV_MAT_STYLE s = BrandStyleOf(kColoursFoison, "Foison");
    PaintBrandPicture(s, kBrandMarkFeedArrow | kBrandMarkCornerTriangle, kColoursFoison.arrow, kColoursFoison.marker, 3, g);
}

void CQV_MivoControlMatUI::DrawMatGazelle(CQV_MivoGfxContext& g)
{
    QV_MAT_STYLE s = BrandStyleOf(kColoursGazelle, "Gazelle");
    PaintBrandPicture(s, kBrandMarkFeedArrow | kBrandMarkOriginTriangle, kColoursGazelle.arrow, kColoursGazelle.marker, 3, g);
}

void CQV_MivoControlMatUI::DrawMatKoala(CQV_MivoGfxContext& g)
{
    QV_MAT_STYLE s = BrandStyleOf(kColoursFoison, "KOALA");
    PaintBrandPicture(s, kBrandMarkFeedArrow | kBrandMarkCornerTriangle, kColoursFoison.arrow, kColoursFoison.marker, 3, g);
}

void CQV_MivoControlMatUI::DrawMatMyDigiDi(CQV_MivoGfxContext& g)
{
    QV_MAT_STYLE s = BrandStyleOf(kColoursMyDigiDi, "MyDigiDi");
    PaintBrandPicture(s, kBrandMarkFeedArrow | kBrandMarkCornerTriangle, kColoursMyDigiDi.arrow, kColoursMyDigiDi.marker, 3,
                      g);
}

void CQV_MivoControlMatUI::DrawMatPazzles(CQV_MivoGfxContext& g, const CQV_String& label)
{
    QV_MAT_STYLE s = BrandStyleOf(kColoursPazzles, label.GetString() ? label.GetString() : "");
    PaintBrandPicture(s, kBrandMarkPazzles, kColoursPazzles.arrow, kColoursPazzles.marker, 3, g);
}

void CQV_MivoControlMatUI::DrawMatSilhouette(CQV_MivoGfxContext& g)
{
    // Codes 49 to 51 all come here, and the label follows the active cutter, not the document's
    // code. With no cutter, or one of another kind, the plain name stays.
    const char* label = "Silhouette";
    if (const CQV_MivoCutter* cutter = Mivo_GetActiveCutter()) {
        if (cutter->m_Kind == 56)
            label = "Silhouette Curio";
        else if (cutter->m_Kind == 55)
            label = "Silhouette CAMEO 3";
        else if (cutter->m_Kind == 54) {
            static const char* const kModels[3] = {"Silhouette SD", "Silhouette CAMEO", "Silhouette Portrait"};
            // The index is checked before it picks a name: kind 54 with index 1 gives "Silhouette
            // CAMEO", while an index of 3 or -1 keeps "Silhouette".
            if (cutter->m_ModelIndex >= 0 && cutter->m_ModelIndex < 3)
                label = kModels[cutter->m_ModelIndex];
        }
    }
    QV_MAT_STYLE s = BrandStyleOf(kColoursSilhouette, label);
    PaintBrandPicture(s, kBrandMarkBlockArrow, kColoursSilhouette.arrow, kColoursSilhouette.marker, 3, g);
}

void CQV_MivoControlMatUI::DrawMatSilverBullet(CQV_MivoGfxContext& g)
{
    QV_MAT_STYLE s = BrandStyleOf(kColoursSilverBullet, "Silver Bullet");
    PaintBrandPicture(s, kBrandMarkFeedArrow | kBrandMarkOriginTriangle, kColoursSilverBullet.arrow,
                      kColoursSilverBullet.marker, 3, g);
}

void CQV_MivoControlMatUI::DrawMatUSCutter(CQV_MivoGfxContext& g)
{
    QV_MAT_STYLE s = BrandStyleOf(kColoursGeneric, "USCutter");
    PaintBrandPicture(s, kBrandMarkFeedArrow | kBrandMarkOriginTriangle, kColoursGeneric.arrow, kColoursGeneric.marker, 3, g);
}

void CQV_MivoControlMatUI::DrawMatGccICraft(CQV_MivoGfxContext& g)
{
    QV_MAT_STYLE s = BrandStyleOf(kColoursBrother, "GCC i-Craft");
    PaintBrandPicture(s, kBrandMarkFeedArrow | kBrandMarkOriginTriangle, kColoursBrother.arrow, kColoursBrother.marker, 3, g);
}

void CQV_MivoControlMatUI::DrawMatGeneric(CQV_MivoGfxContext& g, const CQV_String& label)
{
    CQV_MivoData* document = GetDocument();
    const int code = document ? document->m_MatTypeCode : 0;
    // Code 18 fixes the origin at corner 0. Other codes ask the active cutter, and corner 3 stands
    // when there is none.
    int corner = 3;
    if (code == 18)
        corner = 0;
    else if (const CQV_MivoCutter* cutter = Mivo_GetActiveCutter())
        corner = cutter->GetOriginCorner();
    // DrawBrandMarks uses just the lowest two bits of the corner, so without this test a value of
    // 4 would land on corner 0 instead of the usual 3.
    if (corner < 0 || corner > 3)
        corner = 3;
    // The origin triangle is drawn for every generic mat; the feed arrow is left out for code 17.
    unsigned marks = kBrandMarkOriginTriangle;
    if (code != 17)
        marks |= kBrandMarkFeedArrow;
    QV_MAT_STYLE s = BrandStyleOf(kColoursGeneric, label.GetString() ? label.GetString() : "");
    PaintBrandPicture(s, marks, kColoursGeneric.arrow, kColoursGeneric.marker, corner, g);
}

void CQV_MivoControlMatUI::PaintBrandPicture(QV_MAT_STYLE& style, unsigned marks, uint32_t arrow, uint32_t marker,
                                             int corner, CQV_MivoGfxContext& g)
{
    if (!g.IsValid())
        return;
    // The order matters. PaintMatPicture fills in the style's rectangles, which DrawBrandMarks
    // reads, and leaves the context shifted by the scroll position with one saved state open. The
    // marks need that shift; the RestoreState after them closes the state, and the page canvas
    // then applies its own view transform to a context without the shift. A further mark in mat
    // coordinates therefore belongs before the restore.
    PaintMatPicture(style, g);
    DrawBrandMarks(style, marks, arrow, marker, corner, g);
    g.RestoreState();
    DrawPageCanvas(g);
    DrawRulers();
}

void CQV_MivoControlMatUI::DrawMatDovrelKarto(CQV_MivoGfxContext& g, int model)
{
    if (!g.IsValid())
        return;
    // Repeats the steps of PaintMatPicture in its own colours. A change to the common picture does
    // not reach the Karto mats and has to be made here too.
    const double z = m_Zoom, P = 96.0 * z;
    const bool horizontal = m_bMatAsGiven;
    g.Clear(kBrandBackground);
    g.SaveState();
    g.Translate(-double(m_ScrollX), -double(m_ScrollY));
    QV_MAT_STYLE s;
    const long offX = long(m_RulerBandWidth), offY = long(m_RulerBandHeight);
    // The outline comes straight from the four sides of m_Extent, whereas the common picture works
    // out its right and bottom from the size of the mat. The ruler bands move it right and down.
    s.outline = CQV_Rect<long>(offX + m_Extent.left, offY + m_Extent.top, offX + m_Extent.right, offY + m_Extent.bottom);
    BrandFillBands(s, long(m_MarginX), long(m_MarginY), long(m_PadX), long(m_PadY));
    const CQV_Rect<long>& o = s.outline;
    const CQV_Rect<long>& cut = s.cutArea;
    g.FillRoundRect(BrandGrown(o, 1, 1), 0x000000u, 45.0);
    g.FillRoundRect(o, kKartoMat, 45.0);
    g.FillRect(cut, kKartoCut);
    // The rectangle for the labels ends up 14 pixels inside the outline at the sides and 3 at top
    // and bottom, which moves the text away from the strongly rounded corners.
    DrawMatLabel(CQV_String(model == 2 ? "Dovrel karto 2" : "Dovrel karto"), BrandGrown(BrandGrown(o, 1, 1), -15, -4),
                 kKartoMark, g);
    const CQV_Rect<long> limit = CutterLimitRect(cut);
    DrawMatGrid(cut, kKartoMinor, kKartoMajor, g);
    DrawCakeCircles(cut, kKartoMinor, kKartoMajor, g);
    BrandDashedRect(g, limit, kKartoMajor);
    DrawMatTicks(s, s.sideBand, kKartoMark, kKartoMark, g, P);
    DrawMatNumbers(s, s.sideBand, 0x000000, g, P);
    // The thickness of the band on the side the mat is fed in: the left one on a horizontal mat,
    // the top one on a turned mat.
    const double B = double(horizontal ? m_MarginX : m_MarginY);
    if (horizontal) {
        // Two arrows point left, centred at one and two thirds of the height: an outline 900
        // pixels high has them 300 and 600 below its top. At zoom 1 each has a base of 80 pixels
        // and is 16 deep.
        const double x = double(o.left) + B / 2 + 6 * z, h = double(o.Height());
        for (const double c : {double(o.top) + h / 3, double(o.bottom) - h / 3})
            BrandFillTriangle(g, x, c - 40 * z, x, c + 40 * z, x - 16 * z, c, kKartoMark);
    } else {
        const double y = double(o.top) + B / 2 + 4 * z, w = double(o.Width());
        for (const double c : {double(o.left) + w / 3, double(o.right) - w / 3}) {
            const double start = c - 40 * z;
            BrandFillTriangle(g, start, y, start + P, y, start + P / 2, y - 16 * z, kKartoMark);
        }
    }
    // The corner mark has legs of 25 pixels at zoom 1 and sits at the bottom left, or at the top
    // left on a turned mat. These are the corners where DrawMaterialShade places the material.
    const double a = 25 * z, L = double(cut.left), T = double(cut.top), Bt = double(cut.bottom);
    if (horizontal)
        BrandFillTriangle(g, L, Bt, L + a, Bt, L, Bt - a, kKartoMark);
    else
        BrandFillTriangle(g, L, T, L + a, T, L, T + a, kKartoMark);
    // The shade is half transparent and comes last, so that grid and limit still show through it.
    // It uses mat coordinates and so has to be painted before the restore.
    DrawMaterialShade(cut, g);
    g.RestoreState();
    DrawPageCanvas(g);
    DrawRulers();
}

// ---------------------------------------------------------------- the common picture

void CQV_MivoControlMatUI::PaintMatPicture(QV_MAT_STYLE& s, CQV_MivoGfxContext& g)
{
    const double P = 96.0 * m_Zoom;
    // The margins are cut to whole pixels once and used both for the outline and for the bands.
    // Mixing cut and uncut values would make the cut area a pixel too wide or too narrow.
    const long bx = long(m_MarginX), by = long(m_MarginY), ix = long(m_PadX), iy = long(m_PadY);
    g.Clear(s.background);
    // This state is left open on purpose of the calling order: PaintBrandPicture still draws its
    // marks in the shifted coordinates and then restores. Another caller would have to restore it
    // too.
    g.SaveState();
    g.Translate(-double(m_ScrollX), -double(m_ScrollY));
    const long offX = long(m_RulerBandWidth), offY = long(m_RulerBandHeight);
    s.outline.left = offX + m_Extent.left;
    // Adding frame and strip on both sides leaves the cut area at the exact size of the mat. With
    // zoom 1, a 12 inch width, extent left 0, a ruler band of 20, a margin of 40 and a pad of 10,
    // the outline runs from 20 to 20 + 1152 + 80 + 20 = 1272. BrandFillBands takes 50 off each
    // side, and 70 to 1222 is 1152 pixels, 12 times 96.
    s.outline.right = offX + long(double(m_Extent.left) + m_MatShownWidth * P + 2.0 * double(bx) + 2.0 * double(ix));
    s.outline.top = offY + m_Extent.top;
    s.outline.bottom = offY + long(double(m_Extent.top) + m_MatShownHeight * P + 2.0 * double(by) + 2.0 * double(iy));
    BrandFillBands(s, bx, by, ix, iy);
    // The black shape is one pixel larger on each side, and the mat painted over it leaves it
    // visible as a thin border.
    g.FillRoundRect(BrandGrown(s.outline, 1, 1), 0x000000u, 10.0);
    g.FillRoundRect(s.outline, s.mat, 10.0);
    CQV_MivoPage* page = GetPage();
    // The page's own colour replaces the brand's cut colour when the setting asks for it. This
    // changes the style that was passed in; the mask keeps the 24 colour bits.
    if (page && Mivo_GetAppSettings().m_bShowMatPageColour)
        s.cutAreaColour = page->m_Color.GetPackedRgb() & 0xFFFFFFu;
    // With soft corners two rounded rectangles are laid across each other, one taking in the
    // strips at the sides and the other those at top and bottom. Otherwise just the plain cut area
    // is filled and the strips keep the mat colour.
    if (s.softCorners) {
        g.FillRoundRect(s.innerBand, s.cutAreaColour, 8.0);
        g.FillRoundRect(s.sideBand, s.cutAreaColour, 8.0);
    } else {
        g.FillRect(s.cutArea, s.cutAreaColour);
    }
    DrawMatLabel(s.label, BrandGrown(s.outline, 1, 1), s.labelColour, g);
    const CQV_Rect<long> limit = CutterLimitRect(s.cutArea);
    // From here on later steps cover earlier ones: the dashed limit goes over the grid and
    // circles, and stays readable where it runs along a grid line.
    DrawMatGrid(s.cutArea, s.minorGrid, s.majorGrid, g);
    DrawCakeCircles(s.cutArea, s.minorGrid, s.majorGrid, g);
    BrandDashedRect(g, limit, s.majorGrid);
    DrawMatTicks(s, s.sideBand, s.ticks, s.spare2, g, P);
    DrawMatNumbers(s, s.sideBand, s.numbers, g, P);
}

// Turns the document's cutting limits, in inches from the corner of the cut area, into view
// pixels. A left limit of 0.5 at zoom 1 with the cut area starting at 70 gives 0.5 * 96 + 70 =
// 118. On a turned mat the top and bottom limits run across the view, and left and right run down
// it. Without a document the limit is the whole cut area.
CQV_Rect<long> CQV_MivoControlMatUI::CutterLimitRect(const CQV_Rect<long>& cut) const
{
    const CQV_MivoData* d = GetDocument();
    if (!d)
        return cut;
    const double P = 96.0 * m_Zoom;
    const bool horizontal = m_bMatAsGiven;
    const double x1 = horizontal ? d->m_CutAreaLeft : d->m_CutAreaTop;
    const double x2 = horizontal ? d->m_CutAreaRight : d->m_CutAreaBottom;
    const double y1 = horizontal ? d->m_CutAreaTop : d->m_CutAreaLeft;
    const double y2 = horizontal ? d->m_CutAreaBottom : d->m_CutAreaRight;
    auto hx = [&](double v) { return long(v * P + double(cut.left)); };
    auto vy = [&](double v) { return long(v * P + double(cut.top)); };
    return CQV_Rect<long>(hx(x1), vy(y1), hx(x2), vy(y2));
}

// Expects a style whose rectangles are filled in and a context still shifted by the scroll
// position. The marks are independent of each other; arrow colours the feed arrows, marker the
// corner marks.
void CQV_MivoControlMatUI::DrawBrandMarks(const QV_MAT_STYLE& s, unsigned marks, uint32_t arrow, uint32_t marker,
                                          int corner, CQV_MivoGfxContext& g)
{
    const double z = m_Zoom, P = 96.0 * z;
    const bool horizontal = m_bMatAsGiven;
    const CQV_Rect<long>& o = s.outline;
    const double B = double(horizontal ? m_MarginX : m_MarginY);
    const double oL = double(o.left), oT = double(o.top);
    const double midX = (double(o.left) + double(o.right)) / 2, midY = (double(o.top) + double(o.bottom)) / 2;
    const double L = double(s.cutArea.left), T = double(s.cutArea.top);
    const double R = double(s.cutArea.right), Bt = double(s.cutArea.bottom);
    if (marks & kBrandMarkFeedArrow) {
        if (horizontal) {
            // The arrow lies across the middle of the left band. At zoom 1 with the outline at 20
            // and a band of 40, its base stands at x = 48, 96 pixels high, and its tip at x = 32.
            const double x = oL + B / 2 + 8 * z;
            BrandFillTriangle(g, x, midY - P / 2, x, midY + P / 2, oL + B / 2 - 8 * z, midY, arrow);
        } else {
            const double y = oT + B / 2 + 4 * z;
            BrandFillTriangle(g, midX - P / 2, y, midX + P / 2, y, midX, y - 16 * z, arrow);
        }
    }
    // The mark stands at the bottom right of a horizontal mat and at the bottom left of a turned
    // one. Its legs are 48 pixels at zoom 1 but 192 at zoom 2, because P already contains the
    // zoom.
    if (marks & kBrandMarkCornerTriangle) {
        // The legs grow with the zoom twice over, as on the mats this follows.
        const double a = 0.5 * P * z;
        if (horizontal)
            BrandFillTriangle(g, R, Bt, R - a, Bt, R, Bt - a, marker);
        else
            BrandFillTriangle(g, L, Bt, L + a, Bt, L, Bt - a, marker);
    }
    if (marks & kBrandMarkOriginTriangle) {
        // Corners as (right side, bottom side) by orientation and origin corner.
        static const bool kHorizontal[4][2] = {{false, true}, {false, false}, {true, true}, {true, false}};
        // This is the horizontal table turned a quarter clockwise: corner 0 moves from bottom left
        // to top left, and corner 3 from top right to bottom right. Both tables must change
        // together, or the mark would point at another corner once the mat is turned.
        static const bool kVertical[4][2] = {{false, false}, {true, false}, {false, true}, {true, true}};
        const bool* c = horizontal ? kHorizontal[corner & 3] : kVertical[corner & 3];
        const double cx = c[0] ? R : L, cy = c[1] ? Bt : T, a = 15 * z;
        // The signs make both legs run into the cut area. Corner 3 on a horizontal mat starts at
        // (R, T) and goes 15 pixels left and 15 down at zoom 1.
        const double dx = c[0] ? -a : a, dy = c[1] ? -a : a;
        BrandFillTriangle(g, cx, cy, cx + dx, cy, cx, cy + dy, marker);
    }
    if (marks & kBrandMarkBlockArrow) {
        // The arrow by its tip: the head is 8 deep and 60 wide, and the shaft is 30 wide and goes
        // on to 16. Each pair is (along the feed direction, across it), so the turned mat swaps
        // the two values instead of needing a second table.
        const double k[7][2] = {{0, 0}, {8, -30}, {8, -15}, {16, -15}, {16, 15}, {8, 15}, {8, 30}};
        double p[14];
        if (horizontal) {
            const double tx = oL + 6, ty = midY + 30 * z - B;
            for (int i = 0; i < 7; ++i) {
                p[2 * i] = tx + k[i][0] * z;
                p[2 * i + 1] = ty + k[i][1] * z;
            }
        } else {
            const double tx = midX + B - 30 * z, ty = oT + 4;
            for (int i = 0; i < 7; ++i) {
                p[2 * i] = tx + k[i][1] * z;
                p[2 * i + 1] = ty + k[i][0] * z;
            }
        }
        BrandFillPolygon(g, p, 7, arrow);
        // One corner gets a filled hook and the next an outlined one, so the two can be told
        // apart. Their offsets are fixed pixels and do not grow with the zoom. The two branches
        // leave an open path of three points, which the shared lines below close and stroke.
        if (horizontal) {
            BrandFillTriangle(g, L, Bt, L - 10, Bt + 5, L - 5, Bt + 10, marker);
            g.MoveTo(L, T);
            g.LineTo(L - 10, T - 5);
            g.LineTo(L - 5, T - 10);
        } else {
            BrandFillTriangle(g, L, T, L - 10, T - 5, L - 5, T - 10, marker);
            g.MoveTo(R, T);
            g.LineTo(R + 10, T - 5);
            g.LineTo(R + 5, T - 10);
        }
        g.ClosePath();
        g.SetLineWidth(1.0);
        g.SetColor(marker);
        g.Stroke();
    }
    if (marks & kBrandMarkPazzles) {
        // Two arrows, 16 pixels wide and deep at zoom 1, stand at one and two thirds of the feed
        // side. The corner triangle is at the top left, or at the top right on a turned mat.
        const double half = 8 * z, depth = 16 * z;
        if (horizontal) {
            const double x = oL + B / 2 + 8 * z, h = double(o.Height());
            for (const double c : {oT + h / 3, oT + 2 * h / 3})
                BrandFillTriangle(g, x, c - half, x, c + half, x - depth, c, arrow);
            BrandFillTriangle(g, L, T, L + 12 * z, T, L, T + 12 * z, marker);
        } else {
            const double y = oT + B / 2 + 4 * z, w = double(o.Width());
            for (const double c : {oL + w / 3, oL + 2 * w / 3})
                BrandFillTriangle(g, c - half, y, c + half, y, c, y - depth, arrow);
            BrandFillTriangle(g, R, T, R - 12 * z, T, R, T + 12 * z, marker);
        }
    }
}

void CQV_MivoControlMatUI::DrawPageCanvas(CQV_MivoGfxContext& g)
{
    CQV_MivoPage* page = GetPage();
    // Nothing is drawn when the page has no canvas or its canvas is switched off; the mat below
    // then stays bare.
    if (!page || !page->m_pCanvas || !page->m_ShowCanvas || !g.IsValid())
        return;
    // The view transform is applied inside its own saved state, so this must be called on a
    // context without the scroll shift, as both callers do after their restore.
    g.SaveState();
    ApplyViewTransform(g);
    page->m_pCanvas->Draw(g, 7, nullptr, nullptr);
    g.RestoreState();
}

// ---------------------------------------------------------------- grid, circles, ticks, numbers

void CQV_MivoControlMatUI::DrawMatGrid(const CQV_Rect<long>& cut, uint32_t minor, uint32_t major,
                                       CQV_MivoGfxContext& g)
{
    const CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    const double distance = s.m_fUserGridHdistance;
    // Written as !(distance > 0) so that a NaN is turned away too, since each comparison with NaN
    // is false. An infinite distance is caught by isfinite.
    if (!s.m_bShowGrid || !(distance > 0) || !std::isfinite(distance))
        return;
    const double P = 96.0 * m_Zoom, M = P * distance;
    const long n = long(s.m_nUserGridHsubdivisions);
    const double L = double(cut.left), T = double(cut.top), R = double(cut.right), Bt = double(cut.bottom);
    const double Wp = m_MatShownWidth * P, Hp = m_MatShownHeight * P;
    // A line one pixel wide has to run through the middle of a pixel to fill it sharply; on a
    // whole coordinate it would be spread over two.
    auto centre = [](double v) { return std::floor(v) + 0.5; };
    g.SetLineWidth(1.0);
    g.SetDash(0);
    // n > 0 has to be tested before the division. The least spacing bounds the loops: far below a
    // pixel they would add a vast number of lines that merge into one surface anyway.
    if (n > 0 && M / double(n) >= kBrandMinLineSpacing) {
        const double m = M / double(n);
        // Positions where k is a multiple of n belong to the major lines and are skipped. With a
        // distance of 1 inch, four subdivisions and zoom 1, minor lines fall at 24, 48 and 72, the
        // one at 96 is left out, and the next is at 120.
        for (long k = 0; L + double(k) * m < L + Wp; ++k)
            if (k % n != 0) {
                const double x = centre(L + double(k) * m);
                g.MoveTo(x, T);
                g.LineTo(x, Bt);
            }
        for (long k = 0; T + double(k) * m < T + Hp; ++k)
            if (k % n != 0) {
                const double y = centre(T + double(k) * m);
                g.MoveTo(L, y);
                g.LineTo(R, y);
            }
        // The colour holds for the whole path, so the minor lines have to be stroked before the
        // major ones are added.
        g.SetColor(minor);
        g.Stroke();
    }
    if (M >= kBrandMinLineSpacing) {
        // Counts how many whole distances fit: 1152 pixels at 96 each give 12. Starting at 1
        // leaves the left and top edges to the border below.
        const long kx = long(std::floor((R - L) / M)), ky = long(std::floor((Bt - T) / M));
        for (long k = 1; k <= kx; ++k) {
            const double x = centre(L + double(k) * M);
            g.MoveTo(x, T);
            g.LineTo(x, Bt);
        }
        for (long k = 1; k <= ky; ++k) {
            const double y = centre(T + double(k) * M);
            g.MoveTo(L, y);
            g.LineTo(R, y);
        }
    }
    // The border is part of the grid and is drawn even when the grid lines are too close together
    // and were left out. It joins the same path as the major lines and shares their stroke.
    for (const double x : {centre(L), centre(R)}) {
        g.MoveTo(x, T);
        g.LineTo(x, Bt);
    }
    for (const double y : {centre(T), centre(Bt)}) {
        g.MoveTo(L, y);
        g.LineTo(R, y);
    }
    g.SetColor(major);
    g.Stroke();
}

// Draws rings around the centre of the cut area, with radii in inches. The ring of 1 inch is drawn
// whenever the setting is on; how many follow depends on the smaller grid side.
void CQV_MivoControlMatUI::DrawCakeCircles(const CQV_Rect<long>& cut, uint32_t minor, uint32_t major,
                                           CQV_MivoGfxContext& g)
{
    if (!Mivo_GetAppSettings().m_bShowMatCakeCircles)
        return;
    const double P = 96.0 * m_Zoom;
    const double cx = (double(cut.left) + double(cut.right)) / 2, cy = (double(cut.top) + double(cut.bottom)) / 2;
    g.SetLineWidth(1.0);
    g.SetDash(0);
    auto circle = [&](double r, uint32_t colour, double alpha) {
        g.AddCircle(cx, cy, r);
        g.SetColorAlpha(colour, alpha);
        g.Stroke();
    };
    circle(P, major, 1.0);
    const int64_t m = std::min(m_GridWidth, m_GridHeight);
    if (m < 4)
        return;
    // A smaller side of 12 gives h = 6: full rings at 1 to 6 inches and fainter ones halfway
    // between, at 1.5 to 5.5. A smaller side below 4 has returned already with the single ring.
    const int64_t h = m / 2;
    for (int64_t k = 2; k <= h; ++k)
        circle(double(k) * P, major, 1.0);
    for (int64_t k = 1; k < h; ++k)
        circle((double(k) + 0.5) * P, minor, 0.7);
}

// Puts ticks into the strips on all four sides of the cut area. They are stroked in one colour;
// the second colour argument has no name and is not used.
void CQV_MivoControlMatUI::DrawMatTicks(const QV_MAT_STYLE& style, const CQV_Rect<long>& side, uint32_t colour,
                                        uint32_t, CQV_MivoGfxContext& g, double P)
{
    const BrandUnit unit = BrandUnitOf(GetDocument(), P, m_Zoom);
    // The tick distance: inches at zoom 1 give 96 / 4 = 24 pixels. Length and distance both follow
    // the zoom.
    const double s = unit.u / unit.ticks, t = double(m_TickLength) * m_Zoom;
    const double Wp = m_MatShownWidth * P, Hp = m_MatShownHeight * P;
    const double ix = double(m_PadX), iy = double(m_PadY);
    const CQV_Rect<long>& inner = style.innerBand;
    g.SetLineWidth(1.0);
    g.SetDash(0);
    // Starting at 1 and stopping before the full width leaves the two corners without a tick. The
    // position is rounded after the multiplication, so rounding errors do not add up along the
    // mat.
    for (long k = 1; double(side.left) + double(k) * s < double(side.left) + Wp; ++k) {
        const double x = std::floor(double(side.left) + double(k) * s) + 0.5;
        // The upper ticks start just inside the top strip. Taking iy off the lower edge of
        // sideBand gives the bottom of the cut area, so the lower ticks start 2 pixels below it
        // and run outward.
        const double top = double(side.top) + 1, bottom = double(side.bottom) + 2 - iy;
        g.MoveTo(x, top);
        g.LineTo(x, top + t);
        g.MoveTo(x, bottom);
        g.LineTo(x, bottom + t);
    }
    for (long k = 1; double(inner.top) + double(k) * s < double(inner.top) + Hp; ++k) {
        const double y = std::floor(double(inner.top) + double(k) * s) + 0.5;
        const double left = double(inner.left) + 1, right = double(inner.right) + 2 - ix;
        g.MoveTo(left, y);
        g.LineTo(left + t, y);
        g.MoveTo(right, y);
        g.LineTo(right + t, y);
    }
    g.SetColor(colour);
    g.Stroke();
}

// Writes the numbers along all four sides, using the same unit as the ticks, so that each number
// stands at a tick. Font, width and colour are set inside a saved state and do not reach later
// drawing.
void CQV_MivoControlMatUI::DrawMatNumbers(const QV_MAT_STYLE& style, const CQV_Rect<long>& side, uint32_t colour,
                                          CQV_MivoGfxContext& g, double P)
{
    const double z = m_Zoom;
    const BrandUnit unit = BrandUnitOf(GetDocument(), P, z);
    const double u = unit.u;
    const double Wp = m_MatShownWidth * P, Hp = m_MatShownHeight * P;
    const long size = long(m_LabelFontSize), iy = long(m_PadY), by = long(m_MarginY);
    const CQV_Rect<long>& inner = style.innerBand;
    g.SaveState();
    g.SetFont(BrandFont(size));
    g.SetLineWidth(2.0);
    g.SetColor(colour);
    char text[24];
    // Numbers stand only inside the mat: none at its far edges, on any side.
    for (long k = 1; double(k) * u < Wp; ++k) {
        std::snprintf(text, sizeof(text), "%d", int(k * unit.step));
        // The box is one unit wide with the tick in its middle: with 96 pixels per unit the box of
        // number 1 runs from 48 to 144 around the tick at 96, and the boxes of neighbours do not
        // overlap.
        const double start = double(side.left) + (double(k) - 0.5) * u;
        const long l = long(start), r = long(start + u);
        g.DrawTextInRect(text, CQV_Rect<long>(l, side.top - iy, r, long(double(side.top) - 2 * z)), 1);
        const long top = long(double(side.bottom) - 26 * z);
        g.DrawTextInRect(text, CQV_Rect<long>(l, top, r, top + by - 3), 1);
    }
    // The side boxes are two font sizes wide. The left one ends just before the inner band and the
    // right one starts a pixel after it, so both lie on the coloured frame.
    const long leftEnd = long(double(inner.left) - z);
    for (long k = 1; double(k) * u < Hp; ++k) {
        std::snprintf(text, sizeof(text), "%d", int(k * unit.step));
        // Moving up by half the font size puts the middle of the box at the height of the tick.
        const long y = long(double(inner.top) + double(k) * u - double(size) / 2);
        g.DrawTextInRect(text, CQV_Rect<long>(leftEnd - 2 * size, y, leftEnd, y + size), 1);
        g.DrawTextInRect(text, CQV_Rect<long>(inner.right + 1, y, inner.right + 2 * size + 1, y + size), 1);
    }
    g.RestoreState();
}

void CQV_MivoControlMatUI::DrawMatLabel(const CQV_String& text, const CQV_Rect<long>& rect, uint32_t colour,
                                        CQV_MivoGfxContext& g)
{
    // An empty label draws nothing; the default mat and the generic row without a name rely on
    // this.
    const char* label = text.GetString();
    if (!label || !*label)
        return;
    constexpr long kBox = 400;
    // The text is written four times, once near each corner. The upper distance grows with the
    // zoom, while the lower one stays at 4 pixels. Each box is 400 pixels wide whatever the zoom
    // and has equal top and bottom, so it gives a line and two sides, not a height.
    const long top = long(double(rect.top) + 16 * m_Zoom), bottom = rect.bottom - 4;
    g.SaveState();
    g.SetFont(BrandFont(long(18 * m_Zoom)));
    g.SetLineWidth(2.0);
    g.SetColor(colour);
    g.DrawTextInRect(label, CQV_Rect<long>(rect.left + 4, top, rect.left + 4 + kBox, top), 0);
    g.DrawTextInRect(label, CQV_Rect<long>(rect.right - 4 - kBox, top, rect.right - 4, top), 2);
    g.DrawTextInRect(label, CQV_Rect<long>(rect.left + 4, bottom, rect.left + 4 + kBox, bottom), 0);
    g.DrawTextInRect(label, CQV_Rect<long>(rect.right - 4 - kBox, bottom, rect.right - 4, bottom), 2);
    g.RestoreState();
}

// Greys out the part of the mat the material does not cover and draws a black line around the
// material, which lies at the bottom left of a horizontal mat and at the top left of a turned one.
// At zoom 1, a 12 by 12 mat with material 8.5 wide and 11 high gets a strip of 336 pixels on the
// right and one of 96 at the top. Turned, the strip on the right is 96 wide and the one at the
// bottom 336 high.
void CQV_MivoControlMatUI::DrawMaterialShade(const CQV_Rect<long>& cut, CQV_MivoGfxContext& g)
{
    const double P = 96.0 * m_Zoom;
    const bool horizontal = m_bMatAsGiven;
    const double dW = m_MatWidth - m_MaterialWidth, dH = m_MatHeight - m_MaterialHeight;
    // On a turned mat the material's width runs down the view: the strips follow it.
    const double cw = (horizontal ? dW : dH) * P, ch = (horizontal ? dH : dW) * P;
    const double L = double(cut.left), T = double(cut.top), R = double(cut.right), Bt = double(cut.bottom);
    if (cw > 0) {
        // The strip on the right stops where the other strip begins. If they overlapped, the
        // shared corner would be greyed twice and look darker.
        const double top = (horizontal && ch > 0) ? T + ch : T;
        const double bottom = (!horizontal && ch > 0) ? Bt - ch : Bt;
        g.FillRectAlpha(CQV_Rect<double>(R - cw, top, R, bottom), kBrandShadeGrey, 0.5);
    }
    // Material as high as the mat, or higher, gives no strip here; the test on cw does the same
    // for the other direction.
    if (ch > 0) {
        if (horizontal)
            g.FillRectAlpha(CQV_Rect<double>(L, T, R, T + ch), kBrandShadeGrey, 0.5);
        else
            g.FillRectAlpha(CQV_Rect<double>(L, Bt - ch, R, Bt), kBrandShadeGrey, 0.5);
    }
    const double mw = (horizontal ? m_MaterialWidth : m_MaterialHeight) * P;
    const double mh = (horizontal ? m_MaterialHeight : m_MaterialWidth) * P;
    const double top = horizontal ? Bt - mh : T;
    g.SetLineWidth(1.0);
    g.SetDash(0);
    // Half a pixel inwards and one pixel less in size keep the line sharp and inside the material:
    // 816 pixels of width are drawn as a rectangle 815 wide.
    g.AddRect(L + 0.5, top + 0.5, mw - 1, mh - 1);
    g.SetColor(0x000000);
    g.Stroke();
}
