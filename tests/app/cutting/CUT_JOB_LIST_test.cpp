/*
 * Checks how a page's objects become cutting jobs. Objects are sorted into colour or material
 * groups that a split turns into jobs, or Build makes jobs from them directly; preparing for a
 * cutter or applying tiles then rewrites that job list. Groups and jobs refer to the objects by
 * plain pointer, so each test keeps the objects in an owner of its own while the lists are used.
 * Flags, names and tool settings are set before the call that reads them. Passes, copies and
 * preview swatches are checked on the resulting jobs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TestCutter_p.h"
#include "tests/app/operations/OpsTestUtil.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPen.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "app/document/CQV_MivoPatternFill.h"
#include "app/document/CQV_MivoObjectPattern.h"
#include "toolkit/graphics/CQV_MivoGradient.h"
#include "tests/support/TestTempDir.h"

namespace {

// Many objects get one of these colours on a side that isn't drawn, so grouping by an unused fill
// or stroke would show.
const CQV_Color kRed(1.0, 0.0, 0.0);
const CQV_Color kBlue(0.0, 0.0, 1.0);

// The objects of one test, owned here as the page would own them.
struct Page {
    // Fill type 0 is none, 1 a colour, 2 a pattern and 3 a gradient; stroke type 0 is none.
    // Cut-draw type 0 is cut and 1 is draw. The returned pointer stays valid as more objects are
    // added, because each object has its own allocation. Tests change the default 96 by 96 bounds
    // through it.
    CQV_MivoObject* Add(int32_t fillType, const CQV_Color& fill, int32_t strokeType, const CQV_Color& stroke,
                        int32_t cutDraw = 0, int32_t type = kMivoTypePath)
    {
        auto o = std::make_unique<CQV_MivoObject>();
        o->m_Type = type;
        o->SetFillType(fillType);
        o->SetFillColor(fill);
        o->SetStrokeType(strokeType);
        o->SetStrokeColor(stroke);
        o->SetCutDrawType(cutDraw);
        o->m_Bounds = CQV_Rect<double>(0, 0, 96, 96);
        // The plain pointer must be stored before the move, which leaves o empty.
        list.push_back(o.get());
        owned.push_back(std::move(o));
        return list.back();
    }
    // Preset type 1 gives a drawing object with a drawing preset; another type gives a cutting
    // object. The object's own cut-draw type and its preset therefore agree.
    CQV_MivoObject* WithPreset(const char* name, int32_t type)
    {
        CQV_MivoObject* o = Add(1, kRed, 0, kRed, type == 1 ? 1 : 0);
        CQV_MivoCutMaterialPreset p(name, 1, 1, type);
        o->SetMaterialPreset(&p);
        return o;
    }
    // The list is the view handed to the code under test, and the second vector frees the objects.
    // Both keep the order of adding, which decides the order of the groups.
    std::vector<CQV_MivoObject*> list;
    std::vector<std::unique_ptr<CQV_MivoObject>> owned;
};

// Names come in job order, so one comparison checks the number, the order and the naming of the
// jobs.
std::vector<std::string> JobNames(const CUT_JOB_LIST& jobs)
{
    std::vector<std::string> names;
    for (const CUT_JOB* job : jobs.m_Jobs)
        names.push_back(job->m_Name.GetString());
    return names;
}

// By default a filled object is grouped by its fill and an unfilled one by its stroke, so the
// red-stroked square joins the red-filled one. Outline mode looks at strokes only, and the two
// objects without one share the kind-0 group.
TEST(CutByColor, FillAndStrokeGrouping)
{
    Page page;
    CQV_MivoObject* redSquare = page.Add(1, kRed, 0, kBlue);
    CQV_MivoObject* strokedSquare = page.Add(0, kBlue, 1, kRed);
    CQV_MivoObject* blueCircle = page.Add(1, kBlue, 0, kRed);
    CQV_MivoCutByColor byColor;
    byColor.SetObjects(page.list);
    // A reference to the member vector, so the checks after the mode change read the new groups. A
    // copy would still hold the old ones.
    const auto& groups = byColor.m_ColorGroups.m_Groups;
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_TRUE(groups[0]->color == kRed);
    EXPECT_EQ(groups[0]->objects, (std::vector<CQV_MivoObject*>{redSquare, strokedSquare}));
    EXPECT_EQ(groups[1]->objects, (std::vector<CQV_MivoObject*>{blueCircle}));

    // The cleared flag serves as a marker: it survives a call with the current mode, and is set
    // again once a real mode change has rebuilt the groups.
    groups[1]->bInclude = false;
    EXPECT_FALSE(byColor.SetGroupMode(false)) << "same mode keeps the groups";
    EXPECT_FALSE(groups[1]->bInclude);
    EXPECT_TRUE(byColor.SetGroupMode(true));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->nKind, 0);
    EXPECT_EQ(groups[0]->objects, (std::vector<CQV_MivoObject*>{redSquare, blueCircle}));
    EXPECT_EQ(groups[1]->objects, (std::vector<CQV_MivoObject*>{strokedSquare}));
    EXPECT_EQ(groups[1]->bStroke, 1);
    EXPECT_TRUE(groups[0]->bInclude && groups[1]->bInclude);
}

TEST(CutByColor, ImagesAndKeyObjects)
{
    Page page;
    page.Add(1, kRed, 0, kRed);
    CQV_MivoObject* image = page.Add(1, kRed, 0, kRed, 0, kMivoTypeImage);
    page.Add(1, kBlue, 0, kRed);
    // Cut-draw type 5 marks the key object. Its red fill doesn't matter: it goes to the end of
    // each group, the image group included.
    CQV_MivoObject* key = page.Add(1, kRed, 0, kRed, 5);
    CQV_MivoCutByColor byColor;
    byColor.SetObjects(page.list);
    auto& groups = byColor.m_ColorGroups;
    // Red, images and blue make three, so the key object has opened no group of its own.
    ASSERT_EQ(groups.GetCount(), 3);
    EXPECT_EQ(groups.m_Groups[1], groups.m_pImageGroup);
    EXPECT_EQ(groups.m_Groups[1]->objects.front(), image);
    for (CQV_MivoCutByColor::CUT_COLOR* g : groups.m_Groups)
        EXPECT_EQ(g->objects.back(), key);
    // Now only the first group ends with the key object, so it comes once when the groups are cut
    // one after another.
    groups.RemoveKeyObjectsAfterFirst();
    EXPECT_EQ(groups.m_Groups[0]->objects.back(), key);
    EXPECT_NE(groups.m_Groups[1]->objects.back(), key);
    EXPECT_NE(groups.m_Groups[2]->objects.back(), key);
}

// The target is a slot counted before the group is taken out. Moving A from 0 to 2 in ABC puts it
// before C and gives BAC; slot 3 is the end and gives BCA. A source out of range fails and changes
// nothing, while moving a group onto itself succeeds.
TEST(CutByColor, MoveGroup)
{
    struct Case {
        const char* name;
        long from, to;
        bool result;
        std::string order;
    };
    const Case cases[] = {
        {"0 to 2", 0, 2, true, "BAC"}, {"0 to 3", 0, 3, true, "BCA"}, {"2 to 0", 2, 0, true, "CAB"},
        {"5 to 0", 5, 0, false, "ABC"}, {"1 to 1", 1, 1, true, "ABC"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so each one starts from the order ABC.
        CQV_MivoCutByColor::CUT_COLOR_GROUPS groups;
        Page page;
        const CQV_Color colours[3] = {kRed, kBlue, CQV_Color(0.0, 1.0, 0.0)};
        for (const CQV_Color& colour : colours)
            groups.AddObject(page.Add(1, colour, 0, colour), 0);
        EXPECT_EQ(groups.MoveGroup(c.from, c.to), c.result) << c.name;
        std::string order;
        for (const CQV_MivoCutByColor::CUT_COLOR* g : groups.m_Groups)
            order += g->color == kRed ? 'A' : g->color == kBlue ? 'B' : 'C';
        EXPECT_EQ(order, c.order) << c.name;
    }
}

// Pattern and gradient fills each make a group of their own kind keyed by the object's
// pattern or gradient, every image joins the one image group, and grouping by outline
// sorts the same page by stroke colour with the unstroked objects in the kind-0 group.
TEST(CutByColor, PatternGradientAndImageGroupsFollowTheirKinds)
{
    Page page;
    CQV_MivoObject* red = page.Add(1, kRed, 0, kRed);
    CQV_MivoObject* patterned = page.Add(2, kRed, 1, kBlue);
    patterned->m_pPatternFill = new CQV_MivoObjectPattern();
    CQV_MivoObject* shaded = page.Add(3, kRed, 1, kRed);
    shaded->m_pGradient = new CQV_MivoGradient(false);
    CQV_MivoObject* shadedToo = page.Add(3, kBlue, 0, kRed);
    // Built the same way as the first gradient but a separate object, so it must get a group of
    // its own.
    shadedToo->m_pGradient = new CQV_MivoGradient(false);
    CQV_MivoObject* photo = page.Add(1, kRed, 0, kRed, 0, kMivoTypeImage);
    CQV_MivoObject* photoToo = page.Add(1, kBlue, 1, kBlue, 0, kMivoTypeImage);
    CQV_MivoCutByColor byColor;
    byColor.SetObjects(page.list);
    using Objects = std::vector<CQV_MivoObject*>;
    struct Expected {
        const char* name;
        int32_t kind;
        // Compared for kinds 2 and 3 only; the other rows pass null as a filler.
        const void* key;
        Objects objects;
    };
    // Fetches the groups on each call, so it serves both modes. A failed size check leaves only
    // this lambda, before an index could run past the end, and the test itself goes on.
    auto check = [&](const std::vector<Expected>& expected) {
        const auto& groups = byColor.m_ColorGroups.m_Groups;
        ASSERT_EQ(groups.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].name);
            EXPECT_EQ(groups[i]->nKind, expected[i].kind);
            EXPECT_EQ(groups[i]->objects, expected[i].objects);
            EXPECT_EQ(groups[i]->bSystem, expected[i].kind == 4095);
            if (expected[i].kind == 2)
                EXPECT_EQ(groups[i]->pPatternKey, expected[i].key);
            if (expected[i].kind == 3)
                EXPECT_EQ(groups[i]->pGradientKey, expected[i].key);
        }
        // The image group stands where its first image was met. Here the pictures were added last,
        // so it is the last group; in the test before, it came second.
        EXPECT_EQ(byColor.m_ColorGroups.m_pImageGroup, groups.back());
    };
    check({{"red fill", 1, nullptr, {red}},
           {"pattern", 2, patterned->GetPatternFill(), {patterned}},
           {"first gradient", 3, shaded->m_pGradient, {shaded}},
           {"second gradient", 3, shadedToo->m_pGradient, {shadedToo}},
           {"images", 4095, nullptr, {photo, photoToo}}});
    EXPECT_TRUE(byColor.m_ColorGroups.m_Groups[0]->color == kRed);

    // The pattern and the gradients no longer count: the patterned object goes by its blue stroke,
    // the first gradient by its red one. The second gradient has a stroke colour but stroke type
    // 0, so it joins the objects without an outline. The picture with a blue stroke stays with the
    // images.
    ASSERT_TRUE(byColor.SetGroupMode(true));
    check({{"no outline", 0, nullptr, {red, shadedToo}},
           {"blue outline", 1, nullptr, {patterned}},
           {"red outline", 1, nullptr, {shaded}},
           {"images", 4095, nullptr, {photo, photoToo}}});
    EXPECT_TRUE(byColor.m_ColorGroups.m_Groups[1]->color == kBlue);
    EXPECT_EQ(byColor.m_ColorGroups.m_Groups[1]->bStroke, 1);
}

// A new record: no kind, black with full alpha, included, no objects. RemoveObject takes
// out the first entry that is the object only.
TEST(CutByColor, RecordDefaultsAndRemoveObject)
{
    CQV_MivoCutByColor::CUT_COLOR record;
    EXPECT_EQ(record.nKind, 0);
    EXPECT_EQ(record.bStroke, 0);
    // Packed 0 is black, and the alpha is checked separately on the next line.
    EXPECT_EQ(record.color, CQV_Color(uint32_t(0)));
    EXPECT_DOUBLE_EQ(record.color.fAlpha, 1.0);
    EXPECT_EQ(record.pPatternKey, nullptr);
    EXPECT_EQ(record.pGradientKey, nullptr);
    EXPECT_FALSE(record.bSystem);
    EXPECT_TRUE(record.bInclude);
    EXPECT_TRUE(record.objects.empty());

    Page page;
    CQV_MivoObject* a = page.Add(1, kRed, 0, kRed);
    CQV_MivoObject* b = page.Add(1, kBlue, 0, kBlue);
    CQV_MivoObject* c = page.Add(1, kRed, 0, kBlue);
    CQV_MivoObject* d = page.Add(1, kBlue, 0, kRed);
    EXPECT_FALSE(record.RemoveObject(a)) << "an empty list";
    // With the object in the list twice, only the first entry goes and the later one moves up.
    record.objects = {a, b, a};
    EXPECT_TRUE(record.RemoveObject(a));
    EXPECT_EQ(record.objects, (std::vector<CQV_MivoObject*>{b, a}));
    // Objects a and c share a red fill, b and d a blue one. Matching by colour would take a in
    // place of c, or remove b when asked for d.
    record.objects = {a, b, c};
    EXPECT_TRUE(record.RemoveObject(c));
    EXPECT_EQ(record.objects, (std::vector<CQV_MivoObject*>{a, b}));
    EXPECT_FALSE(record.RemoveObject(d));
    EXPECT_EQ(record.objects, (std::vector<CQV_MivoObject*>{a, b}));
}

// Three colours make three groups in the order of adding. The third is excluded, so the split
// makes and reports two jobs.
TEST(CutJobList, SplitByColour)
{
    Page page;
    page.Add(1, kRed, 0, kRed);
    page.Add(1, kBlue, 0, kRed);
    page.Add(1, CQV_Color(0.0, 1.0, 0.0), 0, kRed);
    CUT_JOB_LIST jobs;
    jobs.m_CutByColor.SetObjects(page.list);
    jobs.m_CutByColor.m_ColorGroups.m_Groups[2]->bInclude = false;
    CUT_SPLIT_OPTIONS options;
    options.nByColor = 1;
    EXPECT_EQ(jobs.SplitByColorAndMaterial(options), 2);
    EXPECT_EQ(JobNames(jobs), (std::vector<std::string>{" Color #FF0000", " Color #0000FF"}));
    // The colour split sets flag 1, which makes CountPasses compare the colours of neighbouring
    // jobs.
    EXPECT_EQ(jobs.m_Jobs[0]->m_nFlags, 1u);
    EXPECT_EQ(jobs.CountPasses(), 2);
    // Changed by hand to make two neighbours of equal colour, which the split itself doesn't
    // produce here.
    jobs.m_Jobs[1]->m_Color = kRed;
    EXPECT_EQ(jobs.CountPasses(), 1) << "two red colour jobs in a row are one pass";
    EXPECT_TRUE(jobs.HasOutput());

    for (CQV_MivoCutByColor::CUT_COLOR* g : jobs.m_CutByColor.m_ColorGroups.m_Groups)
        g->bInclude = false;
    // A result of 0 means that no job was made, not that the list was emptied: the two earlier
    // jobs stay.
    EXPECT_EQ(jobs.SplitByColorAndMaterial(options), 0);
    EXPECT_EQ(jobs.GetCount(), 2) << "nothing included leaves the jobs";
}

// A and C cut and B draws. With all presets in one, C goes into A's job, which keeps the name A,
// and B gets a job of its own: two names. The other two settings give each preset a job. The
// joined case has flags 10, that is 2 plus 8, and the 8 brings the three jobs down to one pass.
TEST(CutJobList, SplitByMaterial)
{
    struct Case {
        const char* name;
        int64_t perJob, joined;
        std::vector<std::string> names;
        uint64_t firstFlags;
        int64_t passes;
    };
    const Case cases[] = {
        {"all presets in one", 0, 0, {"A", "B"}, 6, 2},
        {"one job per preset", 1, 0, {"A", "B", "C"}, 2, 3},
        {"joined presets", 0, 1, {"A", "B", "C"}, 10, 1},
    };
    for (const Case& c : cases) {
        Page page;
        page.WithPreset("A", 0);
        page.WithPreset("B", 1);
        page.WithPreset("C", 0);
        CUT_JOB_LIST jobs;
        // The three objects are all red and form a single colour group, so the separate jobs can
        // only come from the presets.
        jobs.m_CutByColor.SetObjects(page.list);
        jobs.m_MaterialGroups.Build(page.list);
        CUT_SPLIT_OPTIONS options;
        options.bByMaterialPreset = true;
        options.nPresetPerJob = c.perJob;
        options.nPresetJoined = c.joined;
        EXPECT_EQ(jobs.SplitByColorAndMaterial(options), static_cast<int64_t>(c.names.size())) << c.name;
        EXPECT_EQ(JobNames(jobs), c.names) << c.name;
        ASSERT_FALSE(jobs.m_Jobs.empty());
        EXPECT_EQ(jobs.m_Jobs[0]->m_nFlags, c.firstFlags) << c.name;
        // Joined presets count as one pass although B is of another kind. CanJoinNext is stricter
        // and refuses two jobs of different kinds.
        EXPECT_EQ(jobs.CountPasses(), c.passes) << c.name;
        EXPECT_EQ(jobs.m_Jobs[1]->m_nKind, 1u) << c.name << ": preset B draws";
    }
}

// A preset without a name still needs a readable job name. The excluded preset makes no job and
// isn't counted in the result.
TEST(CutJobList, DefaultPresetNameAndExcludedGroups)
{
    Page page;
    page.WithPreset("", 0);
    page.WithPreset("X", 0);
    CUT_JOB_LIST jobs;
    jobs.m_MaterialGroups.Build(page.list);
    jobs.m_MaterialGroups.GetGroup(1)->m_Members[0]->m_bIncluded = false;
    EXPECT_EQ(jobs.AddMaterialPresetJobs(&jobs.m_MaterialGroups, 2, nullptr), 1);
    EXPECT_EQ(JobNames(jobs), (std::vector<std::string>{"< Default >"}));
}

// Flag 8 has to be on both neighbours. In 10, 2, 10 the middle job lacks it, which breaks the
// chain on both sides and gives three passes.
TEST(CutJobList, PassCountOfJoinedJobs)
{
    struct Case {
        const char* name;
        std::vector<uint64_t> flags;
        int64_t passes;
    };
    const Case cases[] = {
        {"three joined", {10, 10, 10}, 1},
        {"a stop in the middle", {10, 2, 10}, 3},
        {"empty", {}, 0},
    };
    for (const Case& c : cases) {
        CUT_JOB_LIST jobs;
        for (uint64_t f : c.flags) {
            CUT_JOB* job = CUT_JOB::Init(0);
            job->m_nFlags = f;
            jobs.Add(job);
        }
        EXPECT_EQ(jobs.CountPasses(), c.passes) << c.name;
    }
}

// Flags 3 give each pen a job and put the cut object into a third. Flags 11 leave the cut job out,
// and flags 0 put everything into one job.
TEST(CutJobList, BuildWithPenJobs)
{
    Page page;
    CQV_MivoPen first, second;
    // Added first but given the second pen, so sorting by pen id and keeping the page order lead
    // to different results.
    CQV_MivoObject* b = page.Add(0, kRed, 1, kBlue, 1);
    CQV_MivoObject* a = page.Add(0, kRed, 1, kRed, 1);
    page.Add(1, kRed, 0, kRed, 0);
    a->SetPen(&first);
    b->SetPen(&second);
    struct Case {
        const char* name;
        uint64_t flags;
        size_t jobs;
    };
    const Case cases[] = {{"pen jobs and a cut job", 3, 3}, {"pen jobs only", 11, 2}, {"one job", 0, 1}};
    for (const Case& c : cases) {
        CUT_JOB_LIST jobs;
        jobs.Build(page.list, c.flags);
        ASSERT_EQ(jobs.m_Jobs.size(), c.jobs) << c.name;
        // The single job of the last case holds all three objects and has no pen to check.
        if (c.jobs >= 2) {
            EXPECT_EQ(jobs.m_Jobs[0]->m_Objects, (std::vector<CQV_MivoObject*>{a})) << c.name << ": lower pen id first";
            ASSERT_NE(jobs.m_Jobs[0]->m_pPen, nullptr);
            // Compared by id and not by address, so the job is free to hold a pen object of its
            // own.
            EXPECT_EQ(jobs.m_Jobs[0]->m_pPen->m_PenId, first.m_PenId);
            EXPECT_EQ(jobs.m_Jobs[1]->m_nKind, 1u);
        }
    }
}

// The holder decides which objects the tool can work. A blade loses the draw object unless it is
// forced to keep it or a prompt allows a pen job. A pen loses the cut object. The expected sizes
// show both the number of jobs and what is left in each.
TEST(CutJobList, PrepareForCutterSplitsTools)
{
    struct Case {
        const char* name;
        int32_t holder;
        bool force, prompt;
        std::vector<size_t> objectsPerJob;
    };
    const Case cases[] = {
        {"blade drops draw objects", QV_HOLDER_BLADE, false, false, {1}},
        {"blade with force keeps them", QV_HOLDER_BLADE, true, false, {2}},
        {"prompt moves draw objects into a pen job in front", QV_HOLDER_BLADE, false, true, {1, 1}},
        {"pen drops cut objects and splits", QV_HOLDER_PEN, false, false, {1}},
    };
    for (const Case& c : cases) {
        TestCutter cutter;
        // Preparing reads the holder and both switches from the cutter's settings, so they must be
        // set before the call.
        CQV_MivoCutterSettingsToolData* tool = cutter.m_Settings.GetToolData(0);
        ASSERT_NE(tool, nullptr);
        tool->m_nHolder = c.holder;
        tool->m_bForceCutDraw = c.force;
        tool->m_bBladePrompt = c.prompt;
        Page page;
        // The cut object is added first. In the prompt case the draw object must still come out in
        // job 0, so the order is changed on purpose and doesn't follow the page.
        CQV_MivoObject* cut = page.Add(1, kRed, 0, kRed, 0);
        CQV_MivoObject* draw = page.Add(0, kRed, 1, kRed, 1);
        CUT_JOB_LIST jobs;
        jobs.Build(page.list, 0);
        CUT_PREPARE_OPTIONS options;
        EXPECT_TRUE(jobs.PrepareForCutter(&cutter, options)) << c.name;
        std::vector<size_t> sizes;
        for (const CUT_JOB* job : jobs.m_Jobs)
            sizes.push_back(job->m_Objects.size());
        EXPECT_EQ(sizes, c.objectsPerJob) << c.name;
        if (c.prompt) {
            EXPECT_EQ(jobs.m_Jobs[0]->m_Objects.front(), draw) << c.name;
            EXPECT_EQ(jobs.m_Jobs[1]->m_Objects.front(), cut) << c.name;
        }
    }
    CUT_JOB_LIST empty;
    // An empty list fails even with a null cutter, so there is nothing to prepare before a cutter
    // is needed.
    EXPECT_FALSE(empty.PrepareForCutter(nullptr, CUT_PREPARE_OPTIONS()));
}

// Edges in page units, in the order left, top, right, bottom, and whether the tile takes part.
struct CutTileSpec {
    int64_t l, t, r, b;
    bool active;
};

// The layout's tiles as the job list takes them.
std::vector<CQV_MivoTilingData_Tile*> CutTileList(CQV_MivoTilingData& layout, const std::vector<CutTileSpec>& specs)
{
    // The pointers refer to tiles owned by the layout. The layout must outlive the list, and must
    // not move earlier tiles when another is appended.
    std::vector<CQV_MivoTilingData_Tile*> out;
    for (const CutTileSpec& s : specs) {
        CQV_MivoTilingData_Tile& t = layout.AppendTile();
        t.left = s.l, t.top = s.t, t.right = s.r, t.bottom = s.b, t.bActive = s.active;
        out.push_back(&t);
    }
    return out;
}

TEST(CutJobList, Tiles)
{
    Page page;
    // Spans x from 10 to 300, so it meets all three tiles. Only the switch keeps the second from
    // getting a job.
    page.Add(1, kRed, 0, kRed)->m_Bounds = CQV_Rect<double>(10, 10, 300, 50);
    CUT_JOB_LIST jobs;
    jobs.Build(page.list, 0);
    jobs.m_Jobs[0]->m_Name.SetString("Job");
    CQV_MivoTilingData layout;
    std::vector<CQV_MivoTilingData_Tile*> list =
        CutTileList(layout, {{0, 0, 100, 100, true}, {100, 0, 200, 100, false}, {200, 0, 300, 100, true}});
    EXPECT_TRUE(jobs.ApplyTiles(list));
    EXPECT_EQ(JobNames(jobs), (std::vector<std::string>{"Job Tile 1", "Job Tile 3"}));
    int64_t bounds[4];
    // The bounds enclose the two tile jobs, from 0 to 300, across the gap left by the inactive
    // tile.
    jobs.GetTileBounds(bounds);
    EXPECT_EQ(bounds[0], 0);
    EXPECT_EQ(bounds[2], 300);

    // A second layout leaves the first one's tiles in place while the existing jobs are tiled
    // again.
    CQV_MivoTilingData farLayout;
    std::vector<CQV_MivoTilingData_Tile*> none = CutTileList(farLayout, {{1000, 1000, 1100, 1100, true}});
    // Tiles that meet no object aren't an error: the call returns true and both earlier jobs stay,
    // names included. A false result is for a crop that was refused.
    EXPECT_TRUE(jobs.ApplyTiles(none));
    EXPECT_EQ(jobs.GetCount(), 2) << "no overlap leaves the jobs";
}

// A shape whose crop to a tile its work budget refuses (a star of 200,000 long spikes)
// used to go out whole, so every tile cut all of it: the tiled job stops with its name.
TEST(CutJobList, ARefusedTileCropStopsTheJobWithTheReason)
{
    // Set up like an object on a page. The name matters, because it is what the refusal hands
    // back.
    std::unique_ptr<CQV_MivoObjectShape> star(opstest::SpikyStar(200000, 2000, 2000, 200, 1000));
    star->m_PathList.RecomputeBounds();
    star->SetFillType(1);
    star->SetFillColor(kRed);
    star->SetName("Spiky star");
    star->OnPathsChanged();
    CUT_JOB_LIST jobs;
    jobs.Build({star.get()}, 0);
    ASSERT_EQ(jobs.GetCount(), 1);
    jobs.m_Jobs[0]->m_Name.SetString("Page");
    CQV_MivoTilingData layout;
    std::vector<CQV_MivoTilingData_Tile*> list =
        CutTileList(layout, {{0, 0, 2000, 4000, true}, {2000, 0, 4000, 4000, true}});
    // One refused crop fails the whole call. The stored name tells which object stopped it, and
    // the list isn't left half tiled.
    EXPECT_FALSE(jobs.ApplyTiles(list));
    EXPECT_EQ(jobs.m_strTileRefusal, "Spiky star");
    ASSERT_EQ(jobs.GetCount(), 1) << "the jobs stay as they were";
    EXPECT_STREQ(jobs.m_Jobs[0]->m_Name.GetString(), "Page");
}

// Every node of an object's paths and of its children's, for the tile checks.
void CollectNodes(const CQV_MivoObject* o, std::vector<std::pair<double, double>>& out)
{
    // Children are included because a crop may come back as a group, whose own path list holds
    // none of its pieces.
    for (const CQV_MivoSubPath* sub : o->m_PathList.SubPaths())
        for (const CQV_MivoPoint* p : sub->m_Points)
            out.emplace_back(p->x, p->y);
    for (const CQV_MivoObject* child : o->m_Children)
        CollectNodes(child, out);
}

// Tile jobs used to output their objects whole: each tile cut the entire page.
TEST(CutJobList, TileJobsCutOnlyTheirTile)
{
    // Declared before the job list, so the shapes are still there when the jobs are destroyed.
    std::vector<std::unique_ptr<CQV_MivoObject>> owned;
    // The path bounds are computed before OnPathsChanged, which passes the new outline on to the
    // object. The returned pointer stays owned by the vector.
    auto shape = [&owned](double l, double t, double r, double b) {
        auto o = std::make_unique<CQV_MivoObjectShape>();
        o->m_PathList.AddRect(CQV_Rect<double>(l, t, r, b));
        o->m_PathList.RecomputeBounds();
        o->SetFillType(1);
        o->SetFillColor(kRed);
        o->SetTool(1);
        o->OnPathsChanged();
        owned.push_back(std::move(o));
        return owned.back().get();
    };
    CQV_MivoObject* across = shape(50, 50, 350, 350);  // meets all four tiles
    CQV_MivoObject* corner = shape(10, 10, 40, 40);    // inside the first tile only
    // Confirms that the object's bounds followed its path. With stale bounds the tiles could be
    // matched to the wrong place, and the later failures would be hard to read.
    ASSERT_DOUBLE_EQ(across->m_Bounds.right, 350.0);
    CUT_JOB_LIST jobs;
    jobs.Build({across, corner}, 0);
    jobs.m_Jobs[0]->m_Name.SetString("Page");
    CQV_MivoTilingData layout;
    // Tiles run row by row: indexes 0 and 2 are the left column, 0 and 1 the top row. The corner
    // checks at the end of the loop depend on this order.
    std::vector<CQV_MivoTilingData_Tile*> list = CutTileList(
        layout, {{0, 0, 200, 200, true}, {200, 0, 400, 200, true}, {0, 200, 200, 400, true}, {200, 200, 400, 400, true}});
    const std::vector<CQV_MivoTilingData_Tile*>& tiles = list;
    ASSERT_TRUE(jobs.ApplyTiles(list));
    ASSERT_EQ(jobs.GetCount(), 4);
    // The first tile holds its part of the big square and the small one; the other three hold only
    // their part of the big square.
    const size_t expectedObjects[4] = {2, 1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        const CUT_JOB* job = jobs.m_Jobs[i];
        const CQV_MivoTilingData_Tile& tile = *tiles[size_t(i)];
        std::vector<CQV_MivoObject*> out;
        job->CollectObjects(out, 0);
        ASSERT_EQ(out.size(), expectedObjects[i]) << job->m_Name.GetString();
        std::vector<std::pair<double, double>> nodes;
        for (const CQV_MivoObject* o : out) {
            EXPECT_NE(o, across) << "the page object itself went out in " << job->m_Name.GetString();
            CollectNodes(o, nodes);
            // Starts at -1 so that a read which sets nothing can't pass for tool 1.
            int64_t tool = -1;
            o->GetTool(&tool);
            EXPECT_EQ(tool, 1) << "the crop keeps the tool";
        }
        ASSERT_FALSE(nodes.empty());
        // The start values lie far outside the page, so the first node replaces all four.
        double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
        for (const auto& [x, y] : nodes) {
            // Half a unit of play allows for rounding in the crop, and is far too little to let a
            // neighbour's piece through.
            EXPECT_GE(x, tile.left - 0.5);
            EXPECT_LE(x, tile.right + 0.5);
            EXPECT_GE(y, tile.top - 0.5);
            EXPECT_LE(y, tile.bottom + 0.5);
            minX = std::min(minX, x), minY = std::min(minY, y);
            maxX = std::max(maxX, x), maxY = std::max(maxY, y);
        }
        // The part of the big square in this tile reaches the tile's inner corner.
        EXPECT_NEAR(i % 2 == 0 ? maxX : minX, 200.0, 0.5) << job->m_Name.GetString();
        // For tile 1, top right, the piece starts at x = 200 and ends at y = 200. For tile 2,
        // bottom left, it is the other way round. A crop that was empty near the shared corner or
        // cut too small would fail here.
        EXPECT_NEAR(i < 2 ? maxY : minY, 200.0, 0.5) << job->m_Name.GetString();
    }
    EXPECT_EQ(jobs.m_Jobs[3]->m_Name.GetString(), std::string("Page Tile 4"));
}

TEST(CutJobList, Copies)
{
    CUT_JOB_LIST jobs;
    // The smallest accepted area is above 0.5; a refused value leaves the default of 1.0 in place.
    EXPECT_FALSE(jobs.SetCopiesAreaX(0.5));
    EXPECT_EQ(jobs.m_fCopiesAreaX, 1.0);
    // Zero is a valid spacing, so copies may touch, while the next line shows that zero copies are
    // refused.
    EXPECT_TRUE(jobs.SetCopiesSpacingY(0.0));
    EXPECT_FALSE(jobs.SetCopiesCountX(0));
    Page page;
    // At 96 units to the inch this is 2 by 1 inches, which the fit below works with.
    page.Add(1, kRed, 0, kRed)->m_Bounds = CQV_Rect<double>(0, 0, 192, 96);
    jobs.m_CutByColor.SetObjects(page.list);
    EXPECT_TRUE(jobs.SetCopiesAreaX(12.0));
    // Each copy takes 2 inches plus 0.1 of spacing. In 12 inches, 12 / 2.1 is about 5.7, which is
    // cut to 5 whole copies.
    jobs.SetFitCopies(true);
    EXPECT_EQ(jobs.m_nCopiesX, 5);
    double x = 0, y = 0;
    jobs.GetCopiesSize(&x, &y);
    // The spacing is counted after each copy, the last one included: 5 times 2.1 is 10.5, not
    // 10.4.
    EXPECT_NEAR(x, 2.1 * 5, 1e-9);
}

TEST(CutJob, ToolDataJoinAndPen)
{
    // There are two sets of tool data. Index 1 has its own, and an index out of range, here 2 or
    // -1, gets that of tool 0.
    CUT_JOB job;
    EXPECT_NE(&job.GetToolData(1), &job.GetToolData(0));
    EXPECT_EQ(&job.GetToolData(2), &job.GetToolData(0));
    EXPECT_EQ(&job.GetToolData(-1), &job.GetToolData(0));

    CQV_MivoPen pen;
    // The pen has to be there first, because setting the tool index also changes the index held by
    // the job's pen.
    job.SetPen(&pen);
    job.SetToolIndex(2);
    ASSERT_NE(job.m_pPen, nullptr);
    EXPECT_EQ(job.m_pPen->m_nToolIndex, 2);

    // Two jobs join when both carry flag 8 and their kinds are equal. Flag 1, present in 11 but
    // not in 10, adds the demand for equal colours. That is why red and blue join with flags 10
    // and stay apart with flags 11.
    struct Case {
        const char* name;
        uint64_t f1, f2;
        uint32_t k2;
        bool sameColour;
        bool joins;
    };
    const Case cases[] = {
        {"joined material jobs", 10, 10, 0, false, true},
        {"other kind", 10, 10, 1, true, false},
        {"colour jobs of two colours", 11, 11, 0, false, false},
        {"colour jobs of one colour", 11, 11, 0, true, true},
        {"second not joined", 10, 2, 0, true, false},
    };
    for (const Case& c : cases) {
        CUT_JOB_LIST jobs;
        CUT_JOB* a = CUT_JOB::Init(0);
        CUT_JOB* b = CUT_JOB::Init(c.k2);
        a->m_nFlags = c.f1;
        b->m_nFlags = c.f2;
        a->m_Color = kRed;
        b->m_Color = c.sameColour ? kRed : kBlue;
        // CanJoinNext takes no argument and looks at the job that follows in the list, so both
        // jobs must be added before it is asked.
        jobs.Add(a);
        jobs.Add(b);
        EXPECT_EQ(a->CanJoinNext(), c.joins) << c.name;
        // Counts the jobs that follow and not the job itself, so a joined pair gives 1.
        EXPECT_EQ(a->CountJoined(), c.joins ? 1 : 0) << c.name;
    }
}

TEST(CutJob, ExtractAndPreview)
{
    Page page;
    page.Add(1, kRed, 0, kRed, 0);
    page.Add(0, kRed, 1, kRed, 1);
    page.Add(1, kRed, 0, kRed, 3);
    CUT_JOB job;
    job.m_Objects = page.list;
    // With no list to receive them, the draw objects are simply taken out. Three objects become
    // two: the cut object and the one with cut-draw type 3.
    job.ExtractDrawObjects(-1, nullptr);
    EXPECT_EQ(job.m_Objects.size(), 2u);

    CQV_Image image;
    ASSERT_TRUE(image.Create(4, 4, 32));
    // Green differs from the red fill in both the first and the second byte, so the checks below
    // can tell a kept swatch from a painted one.
    image.FillPacked(0x00FF00);
    CUT_JOB gradient;
    Page g;
    g.Add(3, kRed, 0, kRed);
    gradient.m_Objects = g.list;
    gradient.RenderPreview(image);
    EXPECT_EQ(image.GetPixels()[1], 0xFF) << "a gradient swatch leaves the image";
    // The first object left in the job is filled red, and its colour replaces the green.
    job.RenderPreview(image);
    EXPECT_EQ(image.GetPixels()[0], 0xFF);
    EXPECT_EQ(image.GetPixels()[1], 0x00);

    // No fill: white with a red diagonal.
    CUT_JOB plain;
    Page n;
    n.Add(0, kRed, 0, kRed);
    plain.m_Objects = n.list;
    CQV_Image swatch;
    ASSERT_TRUE(swatch.Create(8, 8, 32));
    plain.RenderPreview(swatch);
    // The last pixel of the first row, at four bytes a pixel. The diagonal has to miss this
    // corner, so it runs from the top left to the bottom right.
    const uint8_t* corner = swatch.GetPixels() + 7 * 4;
    EXPECT_EQ(corner[0], 0xFF);
    EXPECT_EQ(corner[1], 0xFF) << "off the diagonal stays white";
    const uint8_t* middle = swatch.GetPixels() + (4 * 8 + 4) * 4;
    // Only the order of the two channels is compared, so a diagonal blended with the white at its
    // edges still passes.
    EXPECT_GT(middle[0], middle[1]) << "the diagonal is red";

    // An unfilled outline is grouped by its line's colour, and its swatch shows that
    // colour, not the no-colour picture.
    CUT_JOB outline;
    Page o;
    o.Add(0, kBlue, 1, kRed);
    outline.m_Objects = o.list;
    // Filled with blue, the colour of the unused fill. Both a swatch left alone and one painted
    // with the fill colour would then fail.
    swatch.Fill(kBlue);
    outline.RenderPreview(swatch);
    uint32_t packed = 0;
    // One pixel off the diagonal and one on it. Both must be red, which rules out the white
    // picture with a line. The mask drops the top byte and leaves the colour alone.
    ASSERT_TRUE(swatch.GetPixel(7, 0, &packed));
    EXPECT_EQ(packed & 0xFFFFFF, kRed.GetPackedRgb() & 0xFFFFFF);
    ASSERT_TRUE(swatch.GetPixel(4, 4, &packed));
    EXPECT_EQ(packed & 0xFFFFFF, kRed.GetPackedRgb() & 0xFFFFFF);
}

// A pattern-filled job used to keep whatever the swatch held before.
TEST(CutJob, PatternSwatchShowsThePicture)
{
    // Holds the picture file, and is declared first so that it outlives the pattern record and the
    // job that use the file.
    mivora_test::TempDir dir;
    CQV_Image green;
    // The picture is 6 by 3 and the swatch 8 by 8, so the preview has to fill the swatch and not
    // take over the picture's size.
    ASSERT_TRUE(green.Create(6, 3, 32));
    green.Fill(CQV_Color(0.0, 1.0, 0.0));
    size_t size = 0;
    std::unique_ptr<uint8_t[]> png(QV_EncodeImagePng(green, &size));
    ASSERT_TRUE(png);
    const std::string file = dir.Write("tile.png", std::string(reinterpret_cast<const char*>(png.get()), size));
    CQV_MivoPatternFill record;
    ASSERT_TRUE(record.SetImageFile(CQV_Path(file.c_str())));

    Page page;
    CQV_MivoObject* filled = page.Add(2, kRed, 0, kRed);
    filled->SetPatternFill(&record, true);
    CUT_JOB job;
    job.m_Objects = page.list;
    CQV_Image swatch;
    ASSERT_TRUE(swatch.Create(8, 8, 32));
    swatch.Fill(kBlue);
    job.RenderPreview(swatch);
    ASSERT_EQ(swatch.GetWidth(), 8u);
    ASSERT_EQ(swatch.GetHeight(), 8u);
    uint32_t packed = 0;
    ASSERT_TRUE(swatch.GetPixel(5, 5, &packed));
    EXPECT_EQ(packed & 0xFFFFFF, CQV_Color(0.0, 1.0, 0.0).GetPackedRgb() & 0xFFFFFF);

    // A pattern whose picture cannot be read leaves the swatch as it was.
    Page other;
    // Fill type 2 with no pattern set is enough to make a picture that can't be read.
    other.Add(2, kRed, 0, kRed);
    CUT_JOB unreadable;
    unreadable.m_Objects = other.list;
    swatch.Fill(kBlue);
    unreadable.RenderPreview(swatch);
    ASSERT_TRUE(swatch.GetPixel(5, 5, &packed));
    EXPECT_EQ(packed & 0xFFFFFF, kBlue.GetPackedRgb() & 0xFFFFFF);
}

// A picture answers print-and-cut print, which both ways of filling from a page leave
// out: the page's pictures are printed, never cut, and no colour group holds them.
TEST(CutJobList, FillingFromAPageLeavesItsPicturesOutOfEveryGroup)
{
    mivora_test::TempDir dir;
    CQV_Image blue;
    ASSERT_TRUE(blue.Create(100, 50, 32));
    blue.Fill(kBlue);
    blue.SetDpi(100, 100);
    size_t size = 0;
    std::unique_ptr<uint8_t[]> png(QV_EncodeImagePng(blue, &size));
    ASSERT_TRUE(png);
    const std::string file = dir.Write("picture.png", std::string(reinterpret_cast<const char*>(png.get()), size));

    // A real document is needed here, because both ways of filling take the objects from the page
    // and not from a list.
    CQV_MivoData doc(nullptr);
    auto* page = new CQV_MivoPage(&doc);
    doc.AddPage(page);
    doc.SetCurrentPageObject(page);
    auto* shape = new CQV_MivoObjectShape();
    shape->m_PathList.AddRect(CQV_Rect<double>(96, 96, 288, 240));
    shape->UpdateBounds();
    shape->SetFillColor(kRed);
    shape->SetFillType(1);
    page->AddObject(shape, 0, nullptr);
    auto* picture = new CQV_MivoObjectImage();
    ASSERT_TRUE(picture->LoadFromFile(CQV_Path(file.c_str()), nullptr));
    picture->SetPosition(5.0, 5.0);
    page->AddObject(picture, 0, nullptr);
    // Starts at -1, so the type must really have been answered. Type 4 is the print type that
    // filling leaves out.
    int32_t cutType = -1;
    picture->GetCutDrawType(cutType);
    EXPECT_EQ(cutType, 4);

    struct Fill {
        const char* name;
        int way;  // 0 printable objects, 1 drawable objects, 2 Prepare
    };
    for (const Fill& fill : {Fill{"printable objects", 0}, Fill{"drawable objects", 1}, Fill{"prepared", 2}}) {
        // A new list for each way, so no group left by an earlier one can hide a missing or extra
        // object.
        CUT_JOB_LIST jobs;
        const CQV_MivoCutJobObjects::SETTINGS settings;
        if (fill.way == 2)
            jobs.Prepare(&doc, page, settings);
        else
            jobs.FillFromPage(&doc, page, settings, fill.way == 0);
        const CQV_MivoCutByColor::CUT_COLOR_GROUPS& groups = jobs.m_CutByColor.m_ColorGroups;
        // Checked from three sides: no image group, a single colour group, and the shape as the
        // only object in all groups together. A picture sorted under a colour would pass the first
        // check and fail the last.
        EXPECT_EQ(groups.m_pImageGroup, nullptr) << fill.name;
        ASSERT_EQ(groups.GetCount(), 1) << fill.name;
        std::vector<CQV_MivoObject*> all;
        groups.CollectAll(all);
        EXPECT_EQ(all, std::vector<CQV_MivoObject*>{shape}) << fill.name;
        CUT_SPLIT_OPTIONS byColour;
        byColour.nByColor = 1;
        // The split confirms it at job level: the red shape gives the only job and the picture
        // adds none.
        EXPECT_EQ(jobs.SplitByColorAndMaterial(byColour), 1) << fill.name;
        EXPECT_EQ(JobNames(jobs), std::vector<std::string>{" Color #FF0000"}) << fill.name;
    }
}

} // namespace
