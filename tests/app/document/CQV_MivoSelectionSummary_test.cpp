// The side bar's one-walk summary of a selection answers every attribute as the
// selection's own query of the same name, over a table of selections: plain objects,
// groups (nested, empty, first or later), texts, pens, gradients, patterns and presets.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPen.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_MivoSelectionSummary.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

namespace selection_summary_unlike {

// Sets every appearance and style attribute of the shape to a value of its own for k.
void UnlikeEverywhere(CQV_MivoObjectShape* s, int k)
{
    // The callers use k from 0 to 2, and neighbouring values differ in every line below; the weld
    // flag, for example, goes false, true, false.
    s->m_Style = k % 4;
    s->m_ShadowType = k % 3;
    s->m_CutDrawType = k % 7;
    s->m_FillType = k % 4;
    s->m_StrokeType = k % 3;
    s->m_StrokeCap = k % 3;
    s->m_StrokeJoin = k % 3;
    s->m_ShadowSize = 0.01 * (k + 1);
    s->m_ShadowMiter = 1.0 + k;
    // Both alphas shrink with k: for 2 they are 0.8 and 0.6. Above 5 the stroke alpha would go
    // below zero, which limits how far k can be raised.
    s->m_FillAlpha = 1.0 - 0.1 * k;
    s->m_StrokeAlpha = 1.0 - 0.2 * k;
    s->m_StrokeWidth = 1.0 + k;
    s->m_StrokeMiter = 10.0 + k;
    s->SetFillColor(CQV_Color(0.1 * k, 0.5, 0.2));
    s->SetStrokeColor(CQV_Color(0.5, 0.1 * k, 0.3));
    s->m_Weld = k % 2 == 1;
    s->m_Tool = k;
}

}  // namespace selection_summary_unlike

namespace {

// One document with one page per row of the table. Adding an object and selecting it are separate
// steps, so a row can choose its own selection order and leave objects unselected.
struct SummaryPage {
    SummaryPage()
    {
        page = new CQV_MivoPage(&doc);
        doc.AddPage(page);
    }
    // Without a parent the new object goes straight onto the page; otherwise it becomes the last
    // child of that parent.
    template <typename T>
    T* Add(CQV_MivoObject* parent)
    {
        auto* o = new T();
        if (parent)
            parent->AddChild(o);
        else
            page->AddObject(o, 0, nullptr);
        return o;
    }
    CQV_MivoObjectShape* Shape(CQV_MivoObject* parent = nullptr) { return Add<CQV_MivoObjectShape>(parent); }
    CQV_MivoObjectGroup* Group(CQV_MivoObject* parent = nullptr) { return Add<CQV_MivoObjectGroup>(parent); }
    void Select(CQV_MivoObject* o) { page->m_Selection.Add(o, false, false); }
    CQV_MivoData doc{nullptr};
    CQV_MivoPage* page = nullptr;
};

// Both answers and both out values, for two different starting values of the argument.
template <typename T>
void ExpectSame(const std::string& what, const T& start, const std::function<int(T&)>& summary,
                const std::function<int(T&)>& query)
{
    // Both sides start from the same value, because a query may leave its argument alone. With
    // start 0, a side that writes 0 looks like one that writes nothing; with start 9 the results
    // are 0 and 9, and the difference shows.
    T fromSummary = start, fromQuery = start;
    const int a = summary(fromSummary), b = query(fromQuery);
    EXPECT_EQ(a, b) << what;
    // A NaN delivered by both sides would fail here, as NaN does not equal itself.
    EXPECT_TRUE(fromSummary == fromQuery) << what;
}

// The summary is built once and then answers every question, while the selection works out each
// answer anew. Nothing touches the objects in between, so the two must agree in return code and in
// out value.
void ExpectSummaryAgrees(CQV_MivoSelection& s, const std::string& name)
{
    const CQV_MivoSelectionSummary sum(s);
    EXPECT_EQ(sum.GetCount(), s.GetCount()) << name;
    EXPECT_EQ(sum.GetObjectCount(), s.CountObjects(nullptr)) << name;
// Expands to a loop over the starting values and puts the query's name into the failure text. The
// variadic part is what lets colour values, with commas of their own, be listed as starts.
#define MIVO_SAME(Query, Type, ...)                                                                                 \
    for (Type start : {__VA_ARGS__})                                                                               \
        ExpectSame<Type>(name + " " #Query, start, [&](Type& v) { return sum.Query(v); },                         \
                         [&](Type& v) { return s.Query(v); });
    // No row of the table sets a value of 9 or 7.5, so these starts differ from anything the rows
    // write themselves.
    MIVO_SAME(GetCommonStyle, int32_t, 0, 9)
    MIVO_SAME(GetCommonShadowType, int32_t, 0, 9)
    MIVO_SAME(GetCommonCutDrawType, int32_t, 0, 9)
    MIVO_SAME(GetCommonFillType, int32_t, 1, 9)
    MIVO_SAME(GetCommonStrokeType, int32_t, 1, 9)
    MIVO_SAME(GetCommonStrokeCap, int32_t, 0, 9)
    MIVO_SAME(GetCommonStrokeJoin, int32_t, 0, 9)
    MIVO_SAME(GetCommonClip, int32_t, 0, 9)
    MIVO_SAME(GetCommonShadowSize, double, 0.1, 7.5)
    MIVO_SAME(GetCommonShadowMiter, double, 1.0, 7.5)
    MIVO_SAME(GetCommonFillAlpha, double, 1.0, 7.5)
    MIVO_SAME(GetCommonStrokeAlpha, double, 1.0, 7.5)
    MIVO_SAME(GetCommonStrokeWidth, double, 1.0, 7.5)
    MIVO_SAME(GetCommonStrokeMiter, double, 10.0, 7.5)
    MIVO_SAME(GetCommonFillColor, CQV_Color, CQV_Color(0.0, 0.0, 0.0), CQV_Color(0.5, 0.25, 1.0))
    MIVO_SAME(GetCommonStrokeColor, CQV_Color, CQV_Color(0.0, 0.0, 0.0), CQV_Color(0.5, 0.25, 1.0))
    MIVO_SAME(GetCommonWeld, bool, false, true)
    MIVO_SAME(GetCommonTool, int64_t, 0, 3)
#undef MIVO_SAME
    CQV_MivoPen* penA = nullptr;
    CQV_MivoPen* penB = nullptr;
    // Pens, gradients, patterns and line styles are compared by address: both sides must point to
    // the same object, and an equal one elsewhere would not do.
    EXPECT_EQ(sum.GetCommonPen(penA), s.GetCommonPen(penB)) << name;
    EXPECT_EQ(penA, penB) << name;
    CQV_MivoGradient* gradientA = nullptr;
    CQV_MivoGradient* gradientB = nullptr;
    EXPECT_EQ(sum.GetCommonGradient(gradientA), s.GetCommonGradient(gradientB)) << name;
    EXPECT_EQ(gradientA, gradientB) << name;
    const CQV_MivoPatternFill* patternA = nullptr;
    const CQV_MivoPatternFill* patternB = nullptr;
    EXPECT_EQ(sum.GetCommonPatternFill(patternA), s.GetCommonPatternFill(patternB)) << name;
    EXPECT_EQ(patternA, patternB) << name;
    EXPECT_EQ(sum.GetCommonLineStyle(), s.GetCommonLineStyle()) << name;
    // Each side fills a record of its own here, so presets are compared by content.
    CQV_MivoCutMaterialPreset presetA, presetB;
    EXPECT_EQ(sum.GetCommonMaterialPreset(presetA), s.GetCommonMaterialPreset(presetB)) << name;
    EXPECT_TRUE(presetA == presetB) << name;
}

} // namespace

TEST(SelectionSummary, AnswersAsEachQueryOverATableOfSelections)
{
    // Static, so that the rows can use it without a capture and it outlives every page. The shapes
    // keep its bare address.
    static CQV_MivoStroke dashes;
    // Each row fills an empty page and selects from it; its name ends up in the message of every
    // failed expectation.
    const struct Case {
        const char* name;
        std::function<void(SummaryPage&)> build;
    } cases[] = {
        // The first two differ in every attribute: what follows is read only for what can
        // still change (a line style, whether all are groups).
        {"every attribute apart in the first two, a line style and a group later",
         [](SummaryPage& p) {
             static CQV_MivoPen pens[2];
             static CQV_MivoGradient gradients[2];
             static CQV_MivoCutMaterialPreset presets[2];
             for (int k = 0; k < 2; ++k) {
                 // Explicit ids and kinds make the two pens and the two gradients differ on
                 // purpose, whatever ids were given out before.
                 pens[k].m_PenId = 10 + k;
                 gradients[k].SetKind(k);
                 presets[k].m_Name = CQV_String(k ? "Card" : "Paper");
                 CQV_MivoObjectShape* s = p.Shape();
                 selection_summary_unlike::UnlikeEverywhere(s, k);
                 s->SetPen(&pens[k]);
                 s->SetGradient(&gradients[k], nullptr);
                 s->SetMaterialPreset(&presets[k]);
                 s->m_pLineStyle = &dashes;
                 p.Select(s);
             }
             // The first two shapes share the dashes, so the line style is still open when this
             // shape, which has none, ends the agreement.
             CQV_MivoObjectShape* later = p.Shape();
             later->m_pLineStyle = nullptr;
             p.Select(later);
             // A group after plain shapes, with a shape inside, gives the walk one more leaf after
             // almost everything has been settled.
             CQV_MivoObjectGroup* group = p.Group();
             p.Shape(group);
             p.Select(group);
         }},
        {"groups whose first two children differ in everything, then more children",
         [](SummaryPage& p) {
             static CQV_MivoPen pens[2];
             static CQV_MivoGradient gradients[2];
             static CQV_MivoCutMaterialPreset presets[2];
             for (int g = 0; g < 2; ++g) {
                 CQV_MivoObjectGroup* group = p.Group();
                 for (int k = 0; k < 2; ++k) {
                     // The second round assigns the same ids, kinds and names again, so the groups
                     // use the same pens, gradients and presets.
                     pens[k].m_PenId = 20 + k;
                     gradients[k].SetKind(k);
                     presets[k].m_Name = CQV_String(k ? "Felt" : "Vinyl");
                     CQV_MivoObjectShape* s = p.Shape(group);
                     // The first group uses the values 0 and 1, the second 1 and 2, so each group
                     // is mixed in itself and the second also begins with a value the first one
                     // ended on.
                     selection_summary_unlike::UnlikeEverywhere(s, k + g);
                     s->SetPen(&pens[k]);
                     s->SetGradient(&gradients[k], nullptr);
                     s->SetMaterialPreset(&presets[k]);
                 }
                 // A third shape and an empty nested group follow once the children already
                 // disagree, to check that later leaves do not disturb a mixed answer.
                 p.Shape(group)->SetFillType(0);
                 p.Group(group);
                 p.Select(group);
             }
         }},
        {"nothing selected", [](SummaryPage&) {}},
        {"two like shapes",
         [](SummaryPage& p) {
             // Two untouched shapes: the plain case in which every attribute agrees.
             p.Select(p.Shape());
             p.Select(p.Shape());
         }},
        {"fills, widths and a NaN apart",
         [](SummaryPage& p) {
             CQV_MivoObjectShape* a = p.Shape();
             CQV_MivoObjectShape* b = p.Shape();
             CQV_MivoObjectShape* c = p.Shape();
             a->SetFillColor(CQV_Color(1.0, 0.0, 0.0));
             b->SetFillType(3);
             // The NaN sits on the second shape, so the width agreement has to break there rather
             // than at the first value read.
             b->m_StrokeWidth = std::numeric_limits<double>::quiet_NaN();
             // Cap, weld and tool change only on the third shape, so these agreements break one
             // step later than the fill type does.
             c->SetStrokeCap(2);
             c->m_Weld = true;
             c->m_Tool = 1;
             for (CQV_MivoObject* o : {static_cast<CQV_MivoObject*>(a), static_cast<CQV_MivoObject*>(b),
                                       static_cast<CQV_MivoObject*>(c)})
                 p.Select(o);
         }},
        {"a group of like shapes and a group of unlike ones",
         [](SummaryPage& p) {
             // This group agrees within itself, so any difference must come from the second group,
             // where the join is set on one child and the miter on the other.
             CQV_MivoObjectGroup* like = p.Group();
             p.Shape(like);
             p.Shape(like);
             CQV_MivoObjectGroup* unlike = p.Group();
             p.Shape(unlike)->SetStrokeJoin(1);
             p.Shape(unlike)->SetShadowMiter(3.0);
             p.Select(like);
             p.Select(unlike);
         }},
        {"nested groups with an empty group first and later",
         [](SummaryPage& p) {
             // The only shape lies two levels down, inside the inner group, and the walk meets an
             // empty group both before and after it.
             CQV_MivoObjectGroup* outer = p.Group();
             p.Group(outer);
             CQV_MivoObjectGroup* inner = p.Group(outer);
             p.Shape(inner)->SetFillType(0);
             p.Group(inner);
             p.Select(outer);
         }},
        {"an empty group selected first",
         [](SummaryPage& p) {
             // The first entry has no leaf to take starting values from, so the shape that
             // provides them is not in the first entry.
             p.Select(p.Group());
             p.Select(p.Shape());
         }},
        {"an empty group selected after a shape",
         [](SummaryPage& p) {
             // The same two kinds of entry in reverse: starting values exist by the time the empty
             // group is reached.
             p.Select(p.Shape());
             p.Select(p.Group());
         }},
        {"pens, gradients and a line style on some",
         [](SummaryPage& p) {
             // These locals end with the build function, before anything is compared, so the row
             // depends on the setters not keeping their addresses. The line style is different: it
             // is assigned as a bare pointer and is static for that reason.
             CQV_MivoPen pen, other;
             pen.m_PenId = 4;
             other.m_PenId = 5;
             CQV_MivoGradient gradient;
             gradient.SetKind(1);
             CQV_MivoObjectGroup* group = p.Group();
             p.Shape(group)->SetPen(&pen);
             p.Shape(group)->SetPen(&other);
             CQV_MivoObjectShape* a = p.Shape();
             a->SetGradient(&gradient, nullptr);
             a->m_pLineStyle = &dashes;
             CQV_MivoObjectShape* b = p.Shape();
             b->SetPen(&pen);
             // The selection order differs from the order on the page, where the group comes
             // first. The first entry has a gradient and no pen, while pens appear only from the
             // second entry on.
             p.Select(a);
             p.Select(group);
             p.Select(b);
         }},
        {"presets named and not",
         [](SummaryPage& p) {
             CQV_MivoCutMaterialPreset paper, card;
             paper.m_Name = CQV_String("Paper");
             card.m_Name = CQV_String("Card");
             CQV_MivoObjectGroup* group = p.Group();
             p.Shape(group)->SetMaterialPreset(&paper);
             // This shape gets no preset, so a named preset and a missing one meet inside a single
             // group.
             p.Shape(group);
             CQV_MivoObjectShape* a = p.Shape();
             a->SetMaterialPreset(&paper);
             CQV_MivoObjectShape* b = p.Shape();
             // A second name arrives with the last entry, after the walk has already seen both
             // "Paper" and a shape without a preset.
             b->SetMaterialPreset(&card);
             p.Select(a);
             p.Select(group);
             p.Select(b);
         }},
        {"one preset shared",
         [](SummaryPage& p) {
             CQV_MivoCutMaterialPreset paper;
             paper.m_Name = CQV_String("Paper");
             for (int i = 0; i < 3; ++i) {
                 CQV_MivoObjectShape* s = p.Shape();
                 // All three entries agree on a named preset, the counterpart to the mixed row
                 // above.
                 s->SetMaterialPreset(&paper);
                 p.Select(s);
             }
         }},
        {"a text with its own style beside a shape",
         [](SummaryPage& p) {
             auto* text = new CQV_MivoObjectGroupText();
             p.page->AddObject(text, 0, nullptr);
             // Style and shadow type are set on the text object itself, not on anything below it,
             // so the row shows whether both sides look for them in the same place.
             text->m_Style = 1;
             text->m_ShadowType = 2;
             p.Select(text);
             p.Select(p.Shape());
         }},
    };
    for (const Case& c : cases) {
        // A new page for each row, so no selection or object carries over to the next.
        SummaryPage page;
        c.build(page);
        ExpectSummaryAgrees(page.page->m_Selection, c.name);
        page.page->m_Selection.Clear();
        // The line style belongs to the test: the objects forget it before they go.
        std::function<void(CQV_MivoObject*)> forget = [&](CQV_MivoObject* o) {
            o->m_pLineStyle = nullptr;
            for (CQV_MivoObject* child : o->m_Children)
                forget(child);
        };
        // Starting at the root reaches every object on the page, nested or unselected, before the
        // page goes away at the end of the round.
        forget(page.page->m_pRoot);
    }
}
