#include <gtest/gtest.h>

#include <QCheckBox>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/ui/effects/CQV_MivoFxCastShadow.h"
#include "tests/app/ui/FxDialogFixture_p.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestPaths.h"

using mivora_test::FxDialogFixture;

namespace {

struct CastShadowSample {
    double light[3];
    double bounds[4];
    double x, y, ex, ey;
};

std::vector<CastShadowSample> CastShadowSamples()
{
    std::vector<CastShadowSample> samples;
    std::ifstream in(std::string(MIVORA_TEST_DATA) + "/cast_shadow_points.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        CastShadowSample s{};
        row >> s.light[0] >> s.light[1] >> s.light[2] >> s.bounds[0] >> s.bounds[1] >> s.bounds[2] >> s.bounds[3] >>
            s.x >> s.y >> s.ex >> s.ey;
        if (row)
            samples.push_back(s);
    }
    return samples;
}

// Where the formula sends a point, from the fixture's mapping.
bool CastShadowMap(const double* light, const double* bounds, double x, double y, double* ox, double* oy)
{
    CQV_MivoFxCastShadow fx;
    for (int i = 0; i < 3; ++i)
        fx.m_Settings.m_Light[i] = light[i];
    for (int i = 0; i < 4; ++i)
        fx.m_Bounds[i] = bounds[i];
    if (!fx.Apply())
        return false;
    CQV_MivoPathList empty;
    delete fx.m_Curve.TranslatePathList(&empty, bounds);
    fx.m_Curve.TranslatePoint(x, y, *ox, *oy);
    return true;
}

// The nodes of an object tree that are not control points.
std::vector<CQV_Point<double>> CastShadowNodes(const CQV_MivoObject* o)
{
    std::vector<CQV_Point<double>> nodes;
    for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths())
        for (const CQV_MivoPoint* p : sp->m_Points)
            if (!p->IsControlPoint())
                nodes.emplace_back(p->x, p->y);
    for (const CQV_MivoObject* c : o->m_Children) {
        std::vector<CQV_Point<double>> more = CastShadowNodes(c);
        nodes.insert(nodes.end(), more.begin(), more.end());
    }
    return nodes;
}

// Even-odd inside test against the flattened outline of the tree.
bool CastShadowInside(const CQV_MivoObject* o, double x, double y)
{
    bool inside = false;
    for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths()) {
        std::unique_ptr<CQV_MivoSubPath> flat(sp->FlattenNodesCopy(true, 0.5, 1.0));
        if (!flat || flat->m_Points.size() < 3)
            continue;
        const auto& pts = flat->m_Points;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const double xi = pts[i]->x, yi = pts[i]->y, xj = pts[j]->x, yj = pts[j]->y;
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                inside = !inside;
        }
    }
    for (const CQV_MivoObject* c : o->m_Children)
        if (CastShadowInside(c, x, y))
            inside = !inside;
    return inside;
}

// How many points of a grid strictly inside the square (inches) the shadow covers.
int CastShadowCovered(const CQV_MivoObject* shadow, double x, double y, double w, double h)
{
    int n = 0;
    for (int i = 1; i < 10; ++i)
        for (int j = 1; j < 10; ++j)
            if (CastShadowInside(shadow, (x + w * i / 10) * 96, (y + h * j / 10) * 96))
                ++n;
    return n;
}

} // namespace

// Every sample point lands where make_cast_shadow_points.py, written from the
// formula, puts it.
TEST(MivoFxCastShadow, MappingMatchesTheIndependentFormula)
{
    const std::vector<CastShadowSample> samples = CastShadowSamples();
    ASSERT_EQ(samples.size(), 150u);
    for (const CastShadowSample& s : samples) {
        double ox = 0, oy = 0;
        ASSERT_TRUE(CastShadowMap(s.light, s.bounds, s.x, s.y, &ox, &oy));
        EXPECT_NEAR(ox, s.ex, 1e-6) << s.x << "," << s.y << " light " << s.light[0] << "," << s.light[1];
        EXPECT_NEAR(oy, s.ey, 1e-6) << s.x << "," << s.y << " light " << s.light[0] << "," << s.light[1];
    }
}

// The preview's nodes hold the images of the rectangle's corners, the whole shadow
// moved so its centre is the selection's.
TEST(MivoFxCastShadow, PreviewHoldsTheMappedCornersCentredOnTheSelection)
{
    FxDialogFixture f;
    g_bAutoPreview = false;
    f.SelectSquare(1, 1, 2, 1);
    std::vector<CQV_Point<double>> nodes;
    f.Run(QV_FourCC("mOcs"), [&](QWidget* w, CQV_MivoFxDialog*) {
        // The whole shadow: with the foreground removed the corners under the square go.
        if (auto* box = w->findChild<QCheckBox*>("cRmf"); box && box->isChecked())
            box->click();
        FxDialogFixture::Click(w, "bUpd");
        ASSERT_EQ(f.Previews(), 1u);
        nodes = CastShadowNodes(f.mat->GetPreviewList(2)[0]);
        EXPECT_EQ(f.BadNodesOnPageAndMat(), 0);
        FxDialogFixture::Click(w, "bCancel");
    });
    const double light[3] = {2.0, 2.0, 1.0}, bounds[4] = {1, 1, 3, 2};
    const double corners[4][2] = {{96, 96}, {288, 96}, {288, 192}, {96, 192}};
    double mapped[4][2];
    double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(CastShadowMap(light, bounds, corners[i][0], corners[i][1], &mapped[i][0], &mapped[i][1]));
        left = std::min(left, mapped[i][0]);
        right = std::max(right, mapped[i][0]);
        top = std::min(top, mapped[i][1]);
        bottom = std::max(bottom, mapped[i][1]);
    }
    // Straight lines stay straight under the projection, so the corners bound it.
    const double dx = 192 - (left + right) / 2, dy = 144 - (top + bottom) / 2;
    ASSERT_FALSE(nodes.empty());
    for (const auto& c : mapped) {
        double best = 1e300;
        for (const CQV_Point<double>& p : nodes)
            best = std::min(best, std::hypot(p.x - (c[0] + dx), p.y - (c[1] + dy)));
        EXPECT_LT(best, 1e-6) << c[0] << "," << c[1];
    }
}

// OK puts the shadow in as one group in the chosen colour, directly behind the
// backmost selected object; the selection stays, and Undo gives the page back.
TEST(MivoFxCastShadow, OkAddsTheShadowGroupBehindTheSelectionInOneStep)
{
    FxDialogFixture f;
    g_bAutoPreview = false;
    CQV_MivoObject* below = f.Square(5, 5, 0.5, 0.5);
    CQV_MivoObject* first = f.SelectSquare(1, 1, 2, 1);
    CQV_MivoObject* between = f.Square(7, 7, 0.5, 0.5);
    CQV_MivoObject* second = f.SelectSquare(3.5, 1.5, 1, 0.5);
    const std::string before = f.PageText();
    const int64_t steps = f.Steps();
    const int64_t result = f.Run(QV_FourCC("mOcs"), [&](QWidget* w, CQV_MivoFxDialog* d) {
        auto* dialog = static_cast<CQV_MivoFxDialog_CastShadow*>(d);
        dialog->m_buttonColor.SetColor(CQV_Color(0.2, 0.6, 0.4), true);
        d->OnCommand(QV_FourCC("bCol"), nullptr);
        FxDialogFixture::Click(w, "bOk");
    });
    EXPECT_EQ(result, int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(f.Steps(), steps + 1);
    ASSERT_NE(f.doc->m_UndoManager.GetUndoAction(), nullptr);
    EXPECT_EQ(f.doc->m_UndoManager.GetUndoAction()->m_Title.GetString(), std::string("FX"));
    const std::vector<CQV_MivoObject*>& layers = f.Page()->m_pRoot->m_Children;
    ASSERT_EQ(layers.size(), 5u);
    EXPECT_EQ(layers[0], below);
    EXPECT_EQ(layers[2], first);
    EXPECT_EQ(layers[3], between);
    EXPECT_EQ(layers[4], second);
    auto* shadow = dynamic_cast<CQV_MivoObjectGroup*>(layers[1]);
    ASSERT_NE(shadow, nullptr);
    ASSERT_FALSE(shadow->m_Children.empty());
    for (CQV_MivoObject* part : shadow->m_Children) {
        CQV_Color c;
        part->GetFillColor(c);
        EXPECT_NEAR(c.fGreen, 0.6, 1e-9);
        int32_t fill = 0;
        part->GetFillType(fill);
        EXPECT_EQ(fill, 1);
    }
    EXPECT_EQ(FxDialogFixture::BadNodes(shadow), 0);
    EXPECT_EQ(f.Page()->m_Selection.GetCount(), 2);
    EXPECT_EQ(f.Previews(), 0u);
    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    EXPECT_EQ(f.PageText(), before);
}

// Remove foreground cuts the part under the selected objects out of the shadow, in the
// preview as in the committed shadow; without the flag both stay whole.
TEST(MivoFxCastShadow, RemoveForegroundCutsThePreviewAsOk)
{
    for (bool remove : {true, false}) {
        FxDialogFixture f;
        g_bAutoPreview = false;
        f.SelectSquare(1, 1, 2, 1);
        int previewCovered = -1;
        f.Run(QV_FourCC("mOcs"), [&](QWidget* w, CQV_MivoFxDialog*) {
            auto* box = w->findChild<QCheckBox*>("cRmf");
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isChecked());
            if (!remove)
                box->click();
            FxDialogFixture::Click(w, "bUpd");
            ASSERT_EQ(f.Previews(), 1u);
            previewCovered = CastShadowCovered(f.mat->GetPreviewList(2)[0], 1, 1, 2, 1);
            FxDialogFixture::Click(w, "bOk");
        });
        if (remove)
            EXPECT_EQ(previewCovered, 0);
        else
            EXPECT_GT(previewCovered, 10);
        ASSERT_EQ(f.Page()->m_pRoot->m_Children.size(), 2u);
        const int covered = CastShadowCovered(f.Page()->m_pRoot->m_Children[0], 1, 1, 2, 1);
        EXPECT_EQ(covered, previewCovered) << remove;
    }
}

namespace {

struct CastShadowRefusal {
    const char* name;
    const char* box;
    const char* value;
};

// On a 1-inch-high selection: a light level with its top, one level with its middle,
// and one so far behind that the top's shadow reaches the eye plane.
const CastShadowRefusal kCastShadowRefusals[] = {
    {"LightLevelWithTheTop", "eOfy", "0"},
    {"LightLevelWithTheMiddle", "eOfy", "-0.5"},
    {"ShadowReachesTheEye", "eOfz", "-3"},
};

class MivoFxCastShadowRefusals : public ::testing::TestWithParam<CastShadowRefusal> {};

} // namespace

// Refused like any out-of-range value: no preview, OK stays, a message says why, and
// no coordinate that is not a number appears anywhere.
TEST_P(MivoFxCastShadowRefusals, NoPreviewOkStaysAndAMessage)
{
    const CastShadowRefusal& c = GetParam();
    FxDialogFixture f;
    mivora_test::ScriptedMessageBoxes boxes;
    g_bAutoPreview = false;
    f.SelectSquare(1, 1, 2, 1);
    const std::string before = f.PageText();
    size_t previews = 9;
    bool endedByOk = true;
    int bad = -1;
    f.Run(QV_FourCC("mOcs"), [&](QWidget* w, CQV_MivoFxDialog* d) {
        FxDialogFixture::Type(w, c.box, c.value);
        FxDialogFixture::Click(w, "bUpd");
        previews = f.Previews();
        bad = f.BadNodesOnPageAndMat();
        FxDialogFixture::Click(w, "bOk");
        endedByOk = d->IsEnded();
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_EQ(previews, 0u);
    EXPECT_EQ(bad, 0);
    EXPECT_FALSE(endedByOk);
    ASSERT_EQ(boxes.GetCount(), 2u);
    EXPECT_NE(boxes.GetShown()[0].text.find("parallel to the ground"), std::string::npos) << boxes.GetShown()[0].text;
    EXPECT_EQ(f.PageText(), before);
}

INSTANTIATE_TEST_SUITE_P(MivoFx, MivoFxCastShadowRefusals, ::testing::ValuesIn(kCastShadowRefusals),
                         [](const ::testing::TestParamInfo<CastShadowRefusal>& info) { return info.param.name; });

// The values show with three decimals and a typed one is stored and shown again so.
TEST(MivoFxCastShadow, BoxesShowThreeDecimals)
{
    FxDialogFixture f;
    g_bAutoPreview = false;
    f.SelectSquare(1, 1, 1, 1);
    std::string lightX, viewZ, typed;
    double stored = 0;
    f.Run(QV_FourCC("mOcs"), [&](QWidget* w, CQV_MivoFxDialog* d) {
        lightX = FxDialogFixture::Text(w, "eOfx");
        viewZ = FxDialogFixture::Text(w, "eOvz");
        FxDialogFixture::Type(w, "eOfz", "1.25");
        typed = FxDialogFixture::Text(w, "eOfz");
        stored = static_cast<CQV_MivoFxCastShadow*>(d->GetFx())->m_Settings.m_Light[2];
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_EQ(lightX, "2.000");
    EXPECT_EQ(viewZ, "-2.000");
    EXPECT_EQ(typed, "1.250");
    EXPECT_DOUBLE_EQ(stored, 1.25);
}
