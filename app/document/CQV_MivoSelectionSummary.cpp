// The side bar's view of a selection in one walk: every attribute of an object is read
// while the object is at hand, a group's put together from its children's by the rules
// of the group's own queries, and the entries' by those of the selection's queries.

#include "app/document/CQV_MivoSelectionSummary.h"

#include <algorithm>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectPattern.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPen.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_MivoSelectionCommon_p.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

namespace {

using Summary = CQV_MivoSelectionSummary;
using Attributes = Summary::Attributes;
template <typename T>
using Field = Summary::Field<T>;

// Marks the field as written even when the query left its argument alone, so the value stored is
// then whatever the caller's variable held before the call.
template <typename T>
void StoreAnswer(Field<T>& field, int answer, const T& value)
{
    field.answer = answer;
    field.written = true;
    field.value = value;
}

using mivo_selection_common::PatternOf;
using mivo_selection_common::ValuesDiffer;

// One fresh preset, built on first use and kept for the whole run, so the reference returned stays
// valid. It stands for "no preset" in comparisons.
const CQV_MivoCutMaterialPreset& SummaryNoPreset()
{
    static const CQV_MivoCutMaterialPreset none;
    return none;
}

// Two presets as the queries copy them, null standing for a fresh preset without one.
bool SummaryPresetsDiffer(const CQV_MivoCutMaterialPreset* a, const CQV_MivoCutMaterialPreset* b)
{
    // Worked out once: whether a fresh preset equals itself under its own operator. Only then may
    // two nulls be taken as equal without comparing; otherwise they go through the comparison
    // below like any other pair.
    static const bool noneIsItself = !(SummaryNoPreset() != SummaryNoPreset());
    if (!a && !b && noneIsItself)
        return false;
    return (a ? *a : SummaryNoPreset()) != (b ? *b : SummaryNoPreset());
}

// A group's common value of its children (the group's Common rule): the first child's
// answer and value; a later child's answer 2, or its value (or a fresh one when it wrote
// none) unlike the first, makes the group's answer 2. Finished by FinishGroupField.
template <typename T, typename Equal>
void JoinChild(Field<T>& group, const Field<T>& child, bool first, Equal equal)
{
    // The first child is copied whole, with its answer 1, its unsure mark or its missing value;
    // FinishGroupField later turns an answer of 1 into 0.
    if (first) {
        group = child;
        return;
    }
    if (group.unsure || group.answer == 2)
        return;
    // When the first child wrote nothing, the group's query would compare later children with
    // whatever its caller passed in. That can't be known here, so the field is marked unsure and
    // the real query is asked later.
    if (child.unsure || !group.written) {
        group.unsure = true;
        return;
    }
    // A later child that wrote nothing counts as a default value. With a first child of value 1
    // followed by an empty group, 0 is compared with 1 and the answer becomes 2.
    const T value = child.written ? child.value : T{};
    if (child.answer == 2 || !equal(group.value, value))
        group.answer = 2;
}

// The usual case, compared with ==, so a double that is NaN never agrees even with another NaN.
// Pens pass their own comparison instead.
template <typename T>
void JoinChild(Field<T>& group, const Field<T>& child, bool first)
{
    JoinChild(group, child, first, [](const T& a, const T& b) { return a == b; });
}

// To be called only once at least one child has been joined: a group without children must keep
// its answer 1, which this would turn into 0.
template <typename T>
void FinishGroupField(Field<T>& field)
{
    if (field.answer != 2)
        field.answer = 0;
}

// The selection's common value over its entries (its CommonValue rule): the first
// difference decides, later entries no longer count.
template <typename T>
void JoinEntry(Field<T>& common, const Field<T>& entry, bool first)
{
    // Unlike a group's field, the selection's is brought to 0 or 2 at once, so no finishing step
    // follows the walk.
    if (first) {
        common = entry;
        if (common.answer != 2)
            common.answer = 0;
        return;
    }
    if (common.answer == 2 || common.unsure)
        return;
    // As in JoinChild, a first entry that wrote nothing leaves no value to compare with, and the
    // answer is left to the selection's own query.
    if (entry.unsure || !common.written) {
        common.unsure = true;
        return;
    }
    // Here an entry that wrote nothing takes over the common value, where JoinChild would use a
    // default one. With a common width of 2.0 and an empty group next, 2.0 is compared with 2.0
    // and the answer stays 0.
    const T value = entry.written ? entry.value : common.value;
    if (entry.answer == 2 || ValuesDiffer(value, common.value))
        common.answer = 2;
}

// The selection's common pen or gradient (its CommonReference rule).
template <typename T>
void JoinReference(Field<T*>& common, const Field<T*>& entry, bool first, bool& settled)
{
    // Only the first entry can set settled: when it answers 2, its value, even a null one, is
    // final. A later difference does not set it, because a null value may still be replaced by the
    // first non-null one.
    if (first) {
        common = entry;
        settled = entry.answer == 2;
        if (!settled)
            common.answer = 0;
        return;
    }
    if (settled)
        return;
    T* const out = common.value;
    T* const value = entry.value;
    // Entries holding null, P and Q give P with answer 2: P is adopted because nothing was found
    // before, and Q can then change neither value nor answer. Two nulls keep answer 0.
    if (!out && value) {
        common.value = value;
        common.answer = 2;
    } else if (entry.answer == 2 || (out && !value) || (out && value && *out != *value)) {
        common.answer = 2;
    }
}

// Whether later values can no longer change the field's answer or value.
template <typename T>
bool SummaryFieldSettled(const Field<T>& field)
{
    // These are the same two states in which JoinChild and JoinEntry return early, so stopping a
    // walk on them cannot change a result.
    return field.unsure || field.answer == 2;
}

// A group's fields once a child has differed in each: the other children are not read.
bool SummaryGroupSettled(const Attributes& a, bool gradientDiffers, bool presetDiffers)
{
    // A gradient that differs is not enough while its value is null, since a later child may still
    // supply one. Weld, tool and clip are missing here because SummarizeObject does not fill them,
    // and waiting for them would keep the walk from ever stopping early.
    for (bool settled :
         {SummaryFieldSettled(a.style), SummaryFieldSettled(a.shadowType), SummaryFieldSettled(a.cutDrawType),
          SummaryFieldSettled(a.fillType), SummaryFieldSettled(a.strokeType), SummaryFieldSettled(a.strokeCap),
          SummaryFieldSettled(a.strokeJoin), SummaryFieldSettled(a.shadowSize), SummaryFieldSettled(a.shadowMiter),
          SummaryFieldSettled(a.fillAlpha), SummaryFieldSettled(a.strokeAlpha), SummaryFieldSettled(a.strokeWidth),
          SummaryFieldSettled(a.strokeMiter), SummaryFieldSettled(a.fillColor), SummaryFieldSettled(a.strokeColor),
          SummaryFieldSettled(a.pen), gradientDiffers && a.gradient.value != nullptr,
          presetDiffers || a.preset.unsure})
        if (!settled)
            return false;
    return true;
}

// Everything one object's own queries answer (weld, tool and clip are asked of the
// entries only: no group query reaches them).
void SummarizeObject(const CQV_MivoObject* o, Attributes& a)
{
    // A shape is known by its type code, which spares it the dynamic_cast; any other object is a
    // group if the cast succeeds. A null group means a leaf, whose own queries are asked.
    const auto* group = o->m_Type == kMivoTypeShape ? nullptr : dynamic_cast<const CQV_MivoObjectGroup_Base*>(o);
    if (!group) {
        int32_t i = 0;
        double d = 0;
        CQV_Color c;
        // Each field is paired with the member function that fills it. Only the first pair names
        // its type and the rest follow it, so a query added here must have the same signature and
        // an int32_t field.
        for (auto [field, query] : {std::pair{&a.style, &CQV_MivoObject::GetStyle},
                                    {&a.shadowType, &CQV_MivoObject::GetShadowType},
                                    {&a.cutDrawType, &CQV_MivoObject::GetCutDrawType},
                                    {&a.fillType, &CQV_MivoObject::GetFillType},
                                    {&a.strokeType, &CQV_MivoObject::GetStrokeType},
                                    {&a.strokeCap, &CQV_MivoObject::GetStrokeCap},
                                    {&a.strokeJoin, &CQV_MivoObject::GetStrokeJoin}}) {
            const int answer = (o->*query)(i);
            StoreAnswer(*field, answer, i);
        }
        for (auto [field, query] : {std::pair{&a.shadowSize, &CQV_MivoObject::GetShadowSize},
                                    {&a.shadowMiter, &CQV_MivoObject::GetShadowMiter},
                                    {&a.fillAlpha, &CQV_MivoObject::GetFillAlpha},
                                    {&a.strokeAlpha, &CQV_MivoObject::GetStrokeAlpha},
                                    {&a.strokeWidth, &CQV_MivoObject::GetStrokeWidth},
                                    {&a.strokeMiter, &CQV_MivoObject::GetStrokeMiter}}) {
            const int answer = (o->*query)(d);
            StoreAnswer(*field, answer, d);
        }
        int answer = o->GetFillColor(c);
        StoreAnswer(a.fillColor, answer, c);
        answer = o->GetStrokeColor(c);
        StoreAnswer(a.strokeColor, answer, c);
        // Starts as null, so an object whose query sets no pen is stored as having none.
        CQV_MivoPen* pen = nullptr;
        answer = o->GetPen(pen);
        StoreAnswer(a.pen, answer, pen);
        CQV_MivoGradient* gradient = nullptr;
        answer = o->GetGradient(gradient);
        StoreAnswer(a.gradient, answer, gradient);
        // The preset's answer is kept apart from its field: true means the object has no preset.
        // The 0 stored in the field below only fills its place.
        a.presetAnswer = o->GetMaterialPresetPointer() == nullptr;
        // Only the pointer is stored, not a copy, so the preset must outlive the summary that
        // holds it. The cast makes both arguments agree on the field's const pointer type.
        StoreAnswer(a.preset, 0, static_cast<const CQV_MivoCutMaterialPreset*>(o->GetMaterialPresetPointer()));
        return;
    }
    // A group without children answers 1 and writes nothing, but a null pen and gradient.
    a = Attributes();
    // Marked as written so that the null pen counts as a real value: when an empty group is the
    // first child, a later pen is compared with null and differs, instead of making the field
    // unsure. This is also why the pen and gradient getters need no fallback query.
    a.pen.written = a.gradient.written = true;
    bool gradientDiffers = false, presetDiffers = false;
    // Reused for each child: a leaf stores over every field joined below, and a group resets the
    // whole record first.
    Attributes child;
    bool first = true;
    for (const CQV_MivoObject* c : group->m_Children) {
        // Nested groups are resolved by recursion, so the child record already holds the joined
        // answer of everything below it.
        SummarizeObject(c, child);
        for (auto [g, k] : {std::pair{&a.style, &child.style}, {&a.shadowType, &child.shadowType},
                            {&a.cutDrawType, &child.cutDrawType}, {&a.fillType, &child.fillType},
                            {&a.strokeType, &child.strokeType}, {&a.strokeCap, &child.strokeCap},
                            {&a.strokeJoin, &child.strokeJoin}})
            JoinChild(*g, *k, first);
        for (auto [g, k] : {std::pair{&a.shadowSize, &child.shadowSize}, {&a.shadowMiter, &child.shadowMiter},
                            {&a.fillAlpha, &child.fillAlpha}, {&a.strokeAlpha, &child.strokeAlpha},
                            {&a.strokeWidth, &child.strokeWidth}, {&a.strokeMiter, &child.strokeMiter}})
            JoinChild(*g, *k, first);
        JoinChild(a.fillColor, child.fillColor, first);
        JoinChild(a.strokeColor, child.strokeColor, first);
        // Within a group two pens agree when both are null or their ids match, even if they are
        // separate objects. Between entries, JoinReference compares the pens themselves instead.
        JoinChild(a.pen, child.pen, first, [](CQV_MivoPen* x, CQV_MivoPen* y) {
            return x == y || (x && y && x->m_PenId == y->m_PenId);
        });
        // The group's gradient: a child with none, or the first one without, differs;
        // the first gradient found is the answer.
        if (first) {
            // The whole field is copied, so an answer of 2 from the first child, such as a nested
            // group with unlike gradients, survives into the final answer below.
            a.gradient = child.gradient;
        } else if (!child.gradient.value || !a.gradient.value) {
            if (!a.gradient.value && child.gradient.value)
                a.gradient.value = child.gradient.value;
            // Reached also when neither side has a gradient: two children without one give answer
            // 2 and a null value. The walk then goes on, looking for a gradient to show.
            gradientDiffers = true;
        } else if (*child.gradient.value != *a.gradient.value) {
            gradientDiffers = true;
        }
        // The preset is the first child's; a later one unlike it, or answering unlike
        // it, makes the group answer true.
        if (first) {
            // The value stays the first child's from here on. A later difference only raises
            // presetDiffers, which becomes the group's answer after the loop.
            a.preset = child.preset;
            a.presetAnswer = child.presetAnswer;
        } else if (!presetDiffers && !a.preset.unsure) {
            // The usual unsure rule, with the first child having written nothing. Otherwise both
            // what the children answer and the presets themselves must match, a null preset
            // counting as a fresh one.
            if (child.preset.unsure || !a.preset.written)
                a.preset.unsure = true;
            else if (child.presetAnswer != a.presetAnswer ||
                     SummaryPresetsDiffer(child.preset.written ? child.preset.value : nullptr, a.preset.value))
                presetDiffers = true;
        }
        first = false;
        if (SummaryGroupSettled(a, gradientDiffers, presetDiffers))
            break;
    }
    // No child was read, so the fields keep the answer 1 set by the reset above and must not be
    // finished.
    if (first)
        return;
    for (Field<int32_t>* f : {&a.style, &a.shadowType, &a.cutDrawType, &a.fillType, &a.strokeType, &a.strokeCap,
                              &a.strokeJoin})
        FinishGroupField(*f);
    for (Field<double>* f :
         {&a.shadowSize, &a.shadowMiter, &a.fillAlpha, &a.strokeAlpha, &a.strokeWidth, &a.strokeMiter})
        FinishGroupField(*f);
    FinishGroupField(a.fillColor);
    FinishGroupField(a.strokeColor);
    FinishGroupField(a.pen);
    // The gradient has its own rule and is finished by hand: 2 if a later child differed or the
    // first child already answered 2, otherwise 0.
    a.gradient.answer = gradientDiffers || a.gradient.answer == 2 ? 2 : 0;
    if (presetDiffers)
        a.presetAnswer = true;
    // A text's style and shadow are its own, not its glyphs'.
    if (dynamic_cast<const CQV_MivoObjectGroupText*>(o)) {
        // Done after the joined fields are finished, so that the text's own answers replace those
        // of its children and are stored just as its queries gave them.
        int32_t v = 0;
        const int style = o->GetStyle(v);
        StoreAnswer(a.style, style, v);
        const int shadow = o->GetShadowType(v);
        StoreAnswer(a.shadowType, shadow, v);
    }
}

} // namespace

// Walks the entries in two stages: the first loop joins every attribute until none can change, the
// second reads only the pattern, the line style and the type of the entries left. The selection is
// held by reference and must outlive the summary.
CQV_MivoSelectionSummary::CQV_MivoSelectionSummary(CQV_MivoSelection& selection) : m_Selection(selection)
{
    m_nEntries = selection.GetCount();
    // An empty selection leaves both end pointers null and every field at its answer 1; front and
    // back may not be called on an empty vector.
    if (m_nEntries > 0) {
        m_pFirst = selection.m_Objects.front();
        m_pLast = selection.m_Objects.back();
    }
    m_nObjects = selection.CountObjects(nullptr);
    Attributes entry;
    // The two settled flags belong to JoinReference, which sets them on the first entry. allGroups
    // starts true and drops to false at the first entry of another type, for good.
    bool first = true, penSettled = false, gradientSettled = false, allGroups = true;
    // Once every attribute has differed (the clip counts for groups only), the remaining
    // entries are only asked for what can still change: a first pattern, the line style
    // and whether all are groups.
    auto attributesSettled = [&] {
        // Pen and gradient count as settled in two ways: the first entry answered 2, or a
        // difference was found and there is already a value to show. With a null value a later
        // entry could still supply one. The clip stops mattering once a non-group is seen, because
        // it is thrown away at the end.
        const Attributes& c = m_Common;
        for (bool settled :
             {SummaryFieldSettled(c.style), SummaryFieldSettled(c.shadowType), SummaryFieldSettled(c.cutDrawType),
              SummaryFieldSettled(c.fillType), SummaryFieldSettled(c.strokeType), SummaryFieldSettled(c.strokeCap),
              SummaryFieldSettled(c.strokeJoin), SummaryFieldSettled(c.clip) || !allGroups,
              SummaryFieldSettled(c.shadowSize), SummaryFieldSettled(c.shadowMiter), SummaryFieldSettled(c.fillAlpha),
              SummaryFieldSettled(c.strokeAlpha), SummaryFieldSettled(c.strokeWidth), SummaryFieldSettled(c.strokeMiter),
              SummaryFieldSettled(c.fillColor), SummaryFieldSettled(c.strokeColor), SummaryFieldSettled(c.weld),
              SummaryFieldSettled(c.tool), SummaryFieldSettled(c.preset),
              penSettled || (c.pen.answer == 2 && c.pen.value != nullptr),
              gradientSettled || (c.gradient.answer == 2 && c.gradient.value != nullptr)})
            if (!settled)
                return false;
        return true;
    };
    // The objects a few places on are fetched while this one is read.
    constexpr size_t kAhead = 8;
    const std::vector<CQV_MivoObject*>& objects = selection.m_Objects;
    // Covers the first eight entries; the loops then ask for the one eight places on. With 20
    // entries, indexes 0 to 7 are fetched here and 8 to 19 while entries 0 to 11 are read, so each
    // is asked for once.
    for (size_t i = 0; i < std::min(kAhead, objects.size()); ++i)
        objects[i]->PrefetchAppearance();
    size_t at = 0;
    for (; at < selection.m_Objects.size(); ++at) {
        const CQV_MivoObject* o = selection.m_Objects[at];
        if (at + kAhead < objects.size())
            objects[at + kAhead]->PrefetchAppearance();
        SummarizeObject(o, entry);
        // Fresh for each entry, so that a query that writes nothing leaves false or 0 and not the
        // previous entry's value.
        bool weld = false;
        int64_t tool = 0;
        int32_t clip = 0;
        o->GetWeld(&weld);
        o->GetTool(&tool);
        o->GetClip(&clip);
        // Stored with answer 0 whatever the query returned, so these three can differ only by
        // their values.
        StoreAnswer(entry.weld, 0, weld);
        StoreAnswer(entry.tool, 0, tool);
        StoreAnswer(entry.clip, 0, clip);
        // Goes by the exact type code, not by the cast SummarizeObject uses, so another kind of
        // object with children does not count as a group here.
        allGroups = allGroups && o->m_Type == kMivoTypeGroup;
        for (auto [s, e] : {std::pair{&m_Common.style, &entry.style}, {&m_Common.shadowType, &entry.shadowType},
                            {&m_Common.cutDrawType, &entry.cutDrawType}, {&m_Common.fillType, &entry.fillType},
                            {&m_Common.strokeType, &entry.strokeType}, {&m_Common.strokeCap, &entry.strokeCap},
                            {&m_Common.strokeJoin, &entry.strokeJoin}, {&m_Common.clip, &entry.clip}})
            JoinEntry(*s, *e, first);
        for (auto [s, e] : {std::pair{&m_Common.shadowSize, &entry.shadowSize},
                            {&m_Common.shadowMiter, &entry.shadowMiter}, {&m_Common.fillAlpha, &entry.fillAlpha},
                            {&m_Common.strokeAlpha, &entry.strokeAlpha}, {&m_Common.strokeWidth, &entry.strokeWidth},
                            {&m_Common.strokeMiter, &entry.strokeMiter}})
            JoinEntry(*s, *e, first);
        JoinEntry(m_Common.fillColor, entry.fillColor, first);
        JoinEntry(m_Common.strokeColor, entry.strokeColor, first);
        JoinEntry(m_Common.weld, entry.weld, first);
        JoinEntry(m_Common.tool, entry.tool, first);
        JoinReference(m_Common.pen, entry.pen, first, penSettled);
        JoinReference(m_Common.gradient, entry.gradient, first, gradientSettled);
        // The selection's preset: the first entry's; any other unlike it differs.
        if (first) {
            // A group stands for its first child's preset: its presetAnswer is not looked at here,
            // so a group whose children hold presets A and B is compared with the other entries as
            // A.
            m_Common.preset = entry.preset;
            m_Common.preset.answer = 0;
        } else if (m_Common.preset.answer != 2 && !m_Common.preset.unsure) {
            if (entry.preset.unsure || !m_Common.preset.written)
                m_Common.preset.unsure = true;
            else if (SummaryPresetsDiffer(entry.preset.written ? entry.preset.value : nullptr, m_Common.preset.value))
                m_Common.preset.answer = 2;
        }
        // A pattern: entries without one never differ; the first found is the answer.
        const CQV_MivoPatternFill* pattern = PatternOf(o);
        CQV_MivoStroke* lineStyle = o->GetLineStyle();
        if (first) {
            // With a first entry that has no pattern, the null stays until a later entry supplies
            // one.
            m_pPattern = pattern;
            m_nPatternAnswer = 0;
            m_pLineStyle = lineStyle;
        } else {
            // The result depends on the order: no pattern and then P gives P with answer 2, while
            // P and then no pattern gives P with answer 0.
            if (pattern && !m_pPattern) {
                m_pPattern = pattern;
                m_nPatternAnswer = 2;
            } else if (pattern && *pattern != *m_pPattern) {
                // The first branch has failed, so m_pPattern is not null when it is read here. The
                // patterns are compared by content, not by address.
                m_nPatternAnswer = 2;
            }
            // Line styles are compared by address. Once null the result stays null, so a null
            // means either no line style or unlike ones.
            if (lineStyle != m_pLineStyle)
                m_pLineStyle = nullptr;
        }
        first = false;
        if (attributesSettled()) {
            // The current entry has been fully joined, so the second loop must start at the next
            // one.
            ++at;
            break;
        }
    }
    // Goes on from where the first loop stopped, under the same rules for pattern and line style.
    // If nothing settled early, at is already at the end and the loop does not run.
    for (; at < selection.m_Objects.size(); ++at) {
        const CQV_MivoObject* o = selection.m_Objects[at];
        if (at + kAhead < objects.size())
            objects[at + kAhead]->PrefetchAppearance();
        // Still needed here: a single non-group among the last entries makes the clip result void.
        allGroups = allGroups && o->m_Type == kMivoTypeGroup;
        // Once a pattern is held and a difference known, neither can change, so the pattern need
        // not be looked up.
        if (m_nPatternAnswer != 2 || !m_pPattern) {
            const CQV_MivoPatternFill* pattern = PatternOf(o);
            if (pattern && !m_pPattern) {
                m_pPattern = pattern;
                m_nPatternAnswer = 2;
            } else if (pattern && *pattern != *m_pPattern) {
                m_nPatternAnswer = 2;
            }
        }
        if (m_pLineStyle && o->GetLineStyle() != m_pLineStyle)
            m_pLineStyle = nullptr;
    }
    // The clip is shown for groups only.
    if (!allGroups)
        m_Common.clip = Field<int32_t>();
}

// A quick test of the selection's address, its number of entries and its two ends. No attribute is
// read again: the summary keeps the values found when it was built.
bool CQV_MivoSelectionSummary::IsFor(const CQV_MivoSelection& selection) const
{
    // The count is compared first, so front and back are reached only when the selection has as
    // many entries as the summary and that number is not zero.
    return &selection == &m_Selection && selection.GetCount() == m_nEntries &&
           (m_nEntries == 0 || (selection.m_Objects.front() == m_pFirst && selection.m_Objects.back() == m_pLast));
}

// Turns a stored field into what the selection's query would return. For answer 2 the caller's
// mixed code, if given, replaces the first entry's value; a field never written leaves out as it
// was.
template <typename T, typename Query>
int CQV_MivoSelectionSummary::Answer(const Field<T>& field, T& out, const T* mixed, Query query) const
{
    // Must come first: an unsure field's answer and value are not final, and only the real query
    // can take the caller's own out into account.
    if (field.unsure)
        return (m_Selection.*query)(out);
    // Joining the first entry always leaves 0 or 2, so a 1 is left only for an empty selection or
    // a clip that was reset. The caller's out is not touched.
    if (field.answer == 1)
        return 1;
    if (field.answer == 2 && mixed)
        out = *mixed;
    else if (field.written)
        out = field.value;
    return field.answer;
}

int CQV_MivoSelectionSummary::GetCommonStyle(int32_t& out) const
{
    // Written to out when the entries differ: styles 1 and 2 return 2 with out set to 4, not to
    // the first entry's 1.
    const int32_t mixed = 4;
    return Answer(m_Common.style, out, &mixed, &CQV_MivoSelection::GetCommonStyle);
}

int CQV_MivoSelectionSummary::GetCommonShadowType(int32_t& out) const
{
    const int32_t mixed = 3;
    return Answer(m_Common.shadowType, out, &mixed, &CQV_MivoSelection::GetCommonShadowType);
}

int CQV_MivoSelectionSummary::GetCommonShadowSize(double& out) const
{
    // The type is spelled out because it cannot be deduced from the nullptr. Without a mixed code,
    // entries that differ still give the first one's value: sizes 0.5 and 1.0 return 2 with out
    // set to 0.5.
    return Answer<double>(m_Common.shadowSize, out, nullptr, &CQV_MivoSelection::GetCommonShadowSize);
}

int CQV_MivoSelectionSummary::GetCommonShadowMiter(double& out) const
{
    return Answer<double>(m_Common.shadowMiter, out, nullptr, &CQV_MivoSelection::GetCommonShadowMiter);
}

int CQV_MivoSelectionSummary::GetCommonCutDrawType(int32_t& out) const
{
    // Each of these codes belongs to its own attribute and must match what the selection's query
    // of the same name writes, since an unsure field is answered by that query.
    const int32_t mixed = 7;
    return Answer(m_Common.cutDrawType, out, &mixed, &CQV_MivoSelection::GetCommonCutDrawType);
}

int CQV_MivoSelectionSummary::GetCommonFillType(int32_t& out) const
{
    const int32_t mixed = 4;
    return Answer(m_Common.fillType, out, &mixed, &CQV_MivoSelection::GetCommonFillType);
}

int CQV_MivoSelectionSummary::GetCommonFillColor(CQV_Color& out) const
{
    return Answer<CQV_Color>(m_Common.fillColor, out, nullptr, &CQV_MivoSelection::GetCommonFillColor);
}

int CQV_MivoSelectionSummary::GetCommonFillAlpha(double& out) const
{
    return Answer<double>(m_Common.fillAlpha, out, nullptr, &CQV_MivoSelection::GetCommonFillAlpha);
}

int CQV_MivoSelectionSummary::GetCommonStrokeType(int32_t& out) const
{
    const int32_t mixed = 3;
    return Answer(m_Common.strokeType, out, &mixed, &CQV_MivoSelection::GetCommonStrokeType);
}

int CQV_MivoSelectionSummary::GetCommonStrokeColor(CQV_Color& out) const
{
    return Answer<CQV_Color>(m_Common.strokeColor, out, nullptr, &CQV_MivoSelection::GetCommonStrokeColor);
}

int CQV_MivoSelectionSummary::GetCommonStrokeAlpha(double& out) const
{
    return Answer<double>(m_Common.strokeAlpha, out, nullptr, &CQV_MivoSelection::GetCommonStrokeAlpha);
}

int CQV_MivoSelectionSummary::GetCommonStrokeWidth(double& out) const
{
    return Answer<double>(m_Common.strokeWidth, out, nullptr, &CQV_MivoSelection::GetCommonStrokeWidth);
}

int CQV_MivoSelectionSummary::GetCommonStrokeCap(int32_t& out) const
{
    return Answer<int32_t>(m_Common.strokeCap, out, nullptr, &CQV_MivoSelection::GetCommonStrokeCap);
}

int CQV_MivoSelectionSummary::GetCommonStrokeJoin(int32_t& out) const
{
    return Answer<int32_t>(m_Common.strokeJoin, out, nullptr, &CQV_MivoSelection::GetCommonStrokeJoin);
}

int CQV_MivoSelectionSummary::GetCommonStrokeMiter(double& out) const
{
    return Answer<double>(m_Common.strokeMiter, out, nullptr, &CQV_MivoSelection::GetCommonStrokeMiter);
}

int CQV_MivoSelectionSummary::GetCommonWeld(bool& out) const
{
    return Answer<bool>(m_Common.weld, out, nullptr, &CQV_MivoSelection::GetCommonWeld);
}

int CQV_MivoSelectionSummary::GetCommonTool(int64_t& out) const
{
    return Answer<int64_t>(m_Common.tool, out, nullptr, &CQV_MivoSelection::GetCommonTool);
}

int CQV_MivoSelectionSummary::GetCommonClip(int32_t& out) const
{
    // If an entry is not a group, the constructor has reset this field, so the call returns 1 and
    // leaves out alone.
    return Answer<int32_t>(m_Common.clip, out, nullptr, &CQV_MivoSelection::GetCommonClip);
}

int CQV_MivoSelectionSummary::GetCommonPen(CQV_MivoPen*& out) const
{
    // Cleared before the test for an empty selection, so the caller gets null and not its old
    // pointer. The pen returned still belongs to the document's objects and is not copied.
    out = nullptr;
    if (m_nEntries == 0)
        return 1;
    out = m_Common.pen.value;
    return m_Common.pen.answer;
}

int CQV_MivoSelectionSummary::GetCommonGradient(CQV_MivoGradient*& out) const
{
    out = nullptr;
    if (m_nEntries == 0)
        return 1;
    // May be null together with answer 2, when the first entry is a group whose children have no
    // gradient.
    out = m_Common.gradient.value;
    return m_Common.gradient.answer;
}

int CQV_MivoSelectionSummary::GetCommonPatternFill(const CQV_MivoPatternFill*& out) const
{
    out = nullptr;
    if (m_nEntries == 0)
        return 1;
    // Points into the pattern record of one of the selected objects, so it is valid only as long
    // as that record is.
    out = m_pPattern;
    return m_nPatternAnswer;
}

int CQV_MivoSelectionSummary::GetCommonMaterialPreset(CQV_MivoCutMaterialPreset& out) const
{
    // The walk took the caller's preset to be a fresh one, as the side bar's are.
    if (m_Common.preset.unsure || out != SummaryNoPreset())
        return m_Selection.GetCommonMaterialPreset(out);
    if (m_nEntries == 0)
        return 1;
    // Still false when the only entry is a group without children: out is then left as it was and
    // the answer is 0.
    if (m_Common.preset.written) {
        // A null preset empties only the name in out, and its other members keep their values.
        if (m_Common.preset.value)
            out = *m_Common.preset.value;
        else
            out.m_Name.Empty();
    }
    return m_Common.preset.answer;
}
