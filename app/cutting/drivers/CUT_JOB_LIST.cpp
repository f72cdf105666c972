// The cut job list of a send.

#include "app/cutting/drivers/CUT_JOB_LIST.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPen.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/geometry/QV_Clipper.h"
#include "app/operations/CQV_MivoObjectUtilsCrop.h"

namespace {

// The type starts at 0, so an object whose GetCutDrawType leaves it alone counts as type 0 and not
// as a draw object, which is type 1.
int32_t JobListCutDrawType(const CQV_MivoObject* object)
{
    int32_t type = 0;
    object->GetCutDrawType(type);
    return type;
}

// The objects that share one pen, gathered before a job is made of them. The pen is held as a
// value, so hasPen is what tells a real pen from the default one of a group without a pen.
struct CUT_PEN_GROUP {
    CQV_MivoPen pen;
    bool hasPen = false;
    std::vector<CQV_MivoObject*> objects;
    uint64_t penId = 0;
    double left = 0, right = 0, top = 0, bottom = 0;
};

// One draw job per pen, in ascending pen-id order.
std::vector<CUT_JOB*> JobListMakePenJobs(const std::vector<CQV_MivoObject*>& objects)
{
    CQV_MivoPenSetList* pens = Mivo_FindPenSetList(nullptr);
    std::map<uint64_t, std::unique_ptr<CUT_PEN_GROUP>> groups;
    for (CQV_MivoObject* o : objects) {
        if (!o)
            continue;
        CQV_MivoPen* pen = nullptr;
        o->GetPen(pen);
        // An object without a pen takes the one that matches its stroke colour, black if it
        // reports none. The match is written to the object itself, so building jobs changes the
        // object, and the next call finds the pen at once.
        if (!pen && pens) {
            CQV_Color stroke(COLOR_PRESET_BLACK);
            o->GetStrokeColor(stroke);
            if (CQV_MivoPen* match = pens->FindPenByColor(stroke)) {
                o->SetPen(match);
                o->GetPen(pen);
            }
        }
        // Objects no pen could be found for share one job without a pen (key 0).
        const uint64_t key = pen ? pen->m_PenId : 0;
        // The map makes an empty slot for a new key, so a null group means this is the first
        // object with that pen. Objects with pens 7, 3 and 7 end up as two groups: 3 with one
        // object and 7 with two.
        std::unique_ptr<CUT_PEN_GROUP>& group = groups[key];
        const CQV_Rect<double>& b = o->m_Bounds;
        if (!group) {
            group = std::make_unique<CUT_PEN_GROUP>();
            group->penId = key;
            if (pen) {
                group->pen.Assign(*pen);
                group->hasPen = true;
            }
            group->left = b.left;
            group->top = b.top;
            group->right = b.right;
            group->bottom = b.bottom;
        }
        group->objects.push_back(o);
        group->left = std::min(group->left, b.left);
        group->top = std::min(group->top, b.top);
        group->right = std::max(group->right, b.right);
        group->bottom = std::max(group->bottom, b.bottom);
    }
    std::vector<CUT_JOB*> jobs;
    // The map runs in key order, so the job without a pen, if there is one, comes first. The jobs
    // belong to nobody yet: the caller must put them in a list or delete them.
    for (auto& [key, group] : groups) {
        CUT_JOB* job = CUT_JOB::Init(1);
        job->m_Objects = group->objects;
        if (group->hasPen)
            job->SetPen(&group->pen);
        jobs.push_back(job);
    }
    return jobs;
}

} // namespace

// Keeps the order within each half and drops null entries. Both outputs are appended to and not
// cleared, and every type other than 1 goes to others.
void Mivo_SplitDrawObjects(const std::vector<CQV_MivoObject*>& objects, std::vector<CQV_MivoObject*>& draw,
                           std::vector<CQV_MivoObject*>& others)
{
    for (CQV_MivoObject* o : objects) {
        if (!o)
            continue;
        (JobListCutDrawType(o) == 1 ? draw : others).push_back(o);
    }
}

CUT_JOB_LIST::~CUT_JOB_LIST() { Clear(); }

void CUT_JOB_LIST::Reset()
{
    // The jobs go before the layout and the groups, because deleting a tile job takes its crops
    // off the objects it names, and those must still exist then. Copy counts, spacing and the
    // other settings are left as they are.
    Clear();
    m_MatLayout.Clear();
    m_CutByColor.Clear();
    m_MaterialGroups.Clear();
}

void CUT_JOB_LIST::Clear()
{
    for (CUT_JOB* job : m_Jobs)
        delete job;
    m_Jobs.clear();
}

// From here on the list owns the job and Clear deletes it, so a job must be added once only and
// not be deleted by the caller. Null is refused with false.
bool CUT_JOB_LIST::Add(CUT_JOB* job)
{
    if (!job)
        return false;
    job->m_pOwner = this;
    m_Jobs.push_back(job);
    return true;
}

CUT_JOB* CUT_JOB_LIST::GetAt(int64_t index) const
{
    return index >= 0 && index < GetCount() ? m_Jobs[static_cast<size_t>(index)] : nullptr;
}

CUT_JOB* CUT_JOB_LIST::GetNext(const CUT_JOB* job) const
{
    // The iterator is stepped only when the job was found, because the first test ends the
    // expression otherwise. An unknown job and the last job both give null.
    auto it = std::find(m_Jobs.begin(), m_Jobs.end(), job);
    if (it == m_Jobs.end() || ++it == m_Jobs.end())
        return nullptr;
    return *it;
}

// Writes left, top, right and bottom, and returns false with four zeros when no job has bounds.
bool CUT_JOB_LIST::GetBounds(double* out) const
{
    out[0] = out[1] = out[2] = out[3] = 0.0;
    bool any = false;
    for (const CUT_JOB* job : m_Jobs) {
        double b[4];
        if (!job->GetBounds(b))
            continue;
        // The first box is copied and not merged with the zeros above. Merged, a single job from 2
        // to 5 would come out as 0 to 5.
        if (!any) {
            std::copy(b, b + 4, out);
            any = true;
            continue;
        }
        out[0] = std::min(out[0], b[0]);
        out[1] = std::min(out[1], b[1]);
        out[2] = std::max(out[2], b[2]);
        out[3] = std::max(out[3], b[3]);
    }
    return any;
}

void CUT_JOB_LIST::GetTileBounds(int64_t* out) const
{
    out[0] = out[1] = out[2] = out[3] = 0;
    bool any = false;
    for (const CUT_JOB* job : m_Jobs) {
        const int64_t* r = job->m_TileRect;
        // A rectangle with neither width nor height, such as the default of four zeros, means the
        // job has no tile and must not pull the result to 0. If no job has a tile, the output
        // stays at four zeros.
        if (r[0] == r[2] && r[1] == r[3])
            continue;
        if (!any) {
            std::copy(r, r + 4, out);
            any = true;
            continue;
        }
        out[0] = std::min(out[0], r[0]);
        out[1] = std::min(out[1], r[1]);
        out[2] = std::max(out[2], r[2]);
        out[3] = std::max(out[3], r[3]);
    }
}

void CUT_JOB_LIST::FillFromPage(const CQV_MivoData* document, const CQV_MivoPage* page,
                                const CQV_MivoCutJobObjects::SETTINGS& settings, bool wholePage)
{
    // Numbering the objects and filling the layout need a page that can be changed, so the page is
    // altered here although the parameter is const.
    auto* editable = const_cast<CQV_MivoPage*>(page);
    if (editable)
        editable->NumberObjects();
    if (document) {
        double first = 0.0, second = 0.0;
        // These values are stored directly, without the lower limit and the refit that
        // SetCopiesAreaX applies. A refit here would measure the objects of the previous fill,
        // since m_CutByColor gets its new ones further down. Without a document the area and the
        // rotation keep their earlier values.
        document->GetMatHeightWidth(&first, &second);
        m_fCopiesAreaX = first;
        m_fCopiesAreaY = second;
        m_bRotated = document->m_Orientation == 0;
    }
    m_MatLayout.Clear();
    if (wholePage)
        m_MatLayout.AddPage(editable);
    else
        m_MatLayout.AddObjects(editable);
    // Paths are collected only after Arrange, so that both groupings below work on the arranged
    // result. They get the same list, so a split by colour and a split by material see the same
    // objects.
    m_MatLayout.Arrange(settings);
    std::vector<CQV_MivoObject*> objects;
    // Images are left out unless the whole page is laid out; cut type 4 is left out either way.
    m_MatLayout.CollectPaths(objects, wholePage ? CQV_MivoCutJobObjects::kSkipCutType4
                                                : CQV_MivoCutJobObjects::kSkipCutType4 |
                                                      CQV_MivoCutJobObjects::kSkipImages);
    m_CutByColor.SetObjects(objects);
    m_MaterialGroups.Build(objects);
}

void CUT_JOB_LIST::Prepare(const CQV_MivoData* document, const CQV_MivoPage* page,
                           const CQV_MivoCutJobObjects::SETTINGS& settings)
{
    FillFromPage(document, page, settings, false);
}

// The list keeps ownership, so the returned pointer is good only until the job is cleared, merged
// away or replaced by tile jobs. An empty object list still makes a job; RemoveEmptyJobs takes it
// out later.
CUT_JOB* CUT_JOB_LIST::NewJob(uint32_t kind, uint64_t flags, const std::vector<CQV_MivoObject*>& objects)
{
    CUT_JOB* job = CUT_JOB::Init(kind);
    job->m_nFlags = flags;
    job->m_Objects = objects;
    Add(job);
    return job;
}

int64_t CUT_JOB_LIST::SplitByColorAndMaterial(const CUT_SPLIT_OPTIONS& options)
{
    CQV_MivoCutByColor::CUT_COLOR_GROUPS& groups = m_CutByColor.m_ColorGroups;
    // This test comes before Clear, so with no colour group included the present jobs stay. The
    // returns of 0 further down come after Clear and leave the list empty.
    if (groups.CountIncluded() == 0)
        return 0;
    Clear();
    m_bByMaterialPreset = options.bByMaterialPreset;
    m_bByColor = options.nByColor == 1;
    if (options.nByColor == 1) {
        const int64_t before = GetCount();
        std::vector<CQV_MivoCutByColor::CUT_COLOR*> list;
        groups.CopyGroups(list);
        for (size_t gi = 0; gi < list.size(); ++gi) {
            CQV_MivoCutByColor::CUT_COLOR* group = list[gi];
            if (!group->bInclude)
                continue;
            // The presets are grouped again from this colour's objects alone, so one preset used
            // in two colours gives a job in each. The flags are sums of the QV_JOB_ bits: 3 is
            // colour and material, 11 adds joined, 7 adds all presets. nPresetPerJob is tested
            // first and wins over nPresetJoined.
            if (options.bByMaterialPreset) {
                CQV_MivoCutByMaterialPreset::CUT_MATERIAL_PRESET_GROUPS presets;
                presets.Build(group->objects);
                if (options.nPresetPerJob == 1) {
                    AddMaterialPresetJobs(&presets, 3, group);
                } else if (options.nPresetJoined == 1) {
                    AddMaterialPresetJobs(&presets, 11, group);
                } else if (options.nPresetJoined == 0) {
                    // This has to run before NewJob, as the job copies the list of pointers and
                    // does not see later changes to the group.
                    groups.RemoveKeyObjectsAfterFirst();
                    CUT_JOB* job = NewJob(0, 7, group->objects);
                    job->m_Color = group->color;
                }
                continue;
            }
            CUT_JOB* job = NewJob(0, 1, group->objects);
            job->m_nSwatchMode = m_CutByColor.m_bByStroke ? 1 : 0;
            const uint32_t rgb = group->color.GetPackedRgb();
            char name[32];
            // The low byte is printed first: a packed value of 0x332211 gives " Color #112233".
            // The text takes 15 bytes with its end mark, so the buffer is large enough.
            std::snprintf(name, sizeof name, " Color #%02X%02X%02X", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
            job->m_Name.SetString(name);
            job->m_Color = group->color;
        }
        return GetCount() - before;
    }
    if (options.nByColor != 0)
        return 0;
    if (options.bByMaterialPreset) {
        if (options.nPresetPerJob == 1)
            return AddMaterialPresetJobs(&m_MaterialGroups, 2, nullptr);
        if (options.nPresetJoined == 1)
            return AddMaterialPresetJobs(&m_MaterialGroups, 10, nullptr);
        // Flags 6 are material and all presets. One job per preset is made first, then the cut
        // jobs are folded into one while draw jobs stay apart. With three cut presets and one draw
        // preset, 4 are added and 2 merged away, so 2 is returned.
        if (options.nPresetJoined == 0) {
            const int64_t added = AddMaterialPresetJobs(&m_MaterialGroups, 6, nullptr);
            return added - MergeCutJobs();
        }
        return 0;
    }
    groups.RemoveKeyObjectsAfterFirst();
    std::vector<CQV_MivoObject*> all;
    groups.CollectIncluded(all);
    NewJob(0, 0, all);
    return 1;
}

// Makes a job for each included preset group that has at least one included object, and returns
// how many were added. The flags go into the job unchanged; the colour is set only if they hold
// the colour bit and a colour group is given.
int64_t CUT_JOB_LIST::AddMaterialPresetJobs(const CQV_MivoCutByMaterialPreset::CUT_MATERIAL_PRESET_GROUPS* groups,
                                            uint64_t flags, const CQV_MivoCutByColor::CUT_COLOR* colourGroup)
{
    if (!groups)
        return 0;
    int64_t added = 0;
    for (int64_t i = 0; i < groups->GetCount(); ++i) {
        CQV_MivoCutByMaterialPreset::CUT_MATERIAL_PRESET_ITEM* group = groups->GetGroup(i);
        if (!group || !group->m_bIncluded)
            continue;
        // Held by a unique_ptr until Add, so a job that turns out to have no objects is deleted by
        // the continue below.
        auto job = std::make_unique<CUT_JOB>(0);
        job->m_nFlags = flags;
        if (group->m_nType != 0)
            job->m_nKind = 1;
        if ((flags & QV_JOB_COLOR) && colourGroup) {
            job->m_nSwatchMode = m_CutByColor.m_bByStroke ? 1 : 0;
            job->m_Color = colourGroup->color;
        }
        for (const auto* member : group->m_Members)
            if (member && member->m_bIncluded && member->m_pObject)
                job->m_Objects.push_back(member->m_pObject);
        if (job->m_Objects.empty())
            continue;
        job->SetMaterialPreset(group);
        if (group->m_Name.GetLength() == 0)
            job->m_Name.SetString("< Default >");
        else
            job->m_Name = group->m_Name;
        Add(job.release());
        ++added;
    }
    return added;
}

// Folds every cut job into the first one, which keeps its place, while draw jobs keep their order.
// Returns the number of jobs that went away, which the caller takes off its own count.
int64_t CUT_JOB_LIST::MergeCutJobs()
{
    CUT_JOB* first = nullptr;
    int64_t merged = 0;
    std::vector<CUT_JOB*> kept;
    for (CUT_JOB* job : m_Jobs) {
        if (job->m_nKind != 0) {
            kept.push_back(job);
        } else if (!first) {
            first = job;
            kept.push_back(job);
        } else {
            first->MergeFrom(job);
            // Until the swap below, m_Jobs still holds the pointers of deleted jobs, so nothing in
            // this loop may walk the list for another purpose.
            delete job;
            ++merged;
        }
    }
    m_Jobs.swap(kept);
    return merged;
}

// Adds to the jobs already present. Bit 1 parts draw objects from the rest, and bit 2 makes one
// job per pen. Bit 4 drops the draw job and bit 8 the job of the others; 4 counts only with 1 and
// without 2, 8 only with both 1 and 2. So 3 gives pen jobs and then a cut job, 5 the cut job
// alone, and 11 pen jobs alone. These bits are not the QV_JOB_ flags, which stay 0 here.
void CUT_JOB_LIST::Build(const std::vector<CQV_MivoObject*>& objects, uint64_t flags)
{
    if (!(flags & 1)) {
        // Without bit 1 nothing is sorted by type, so cut objects go into the pen jobs too.
        if (flags & 2)
            AddPenJobs(objects);
        else
            NewJob(0, 0, objects);
        return;
    }
    std::vector<CQV_MivoObject*> draw, others;
    Mivo_SplitDrawObjects(objects, draw, others);
    if (flags & 2) {
        AddPenJobs(draw);
        if (!(flags & 8))
            NewJob(0, 0, others);
        return;
    }
    if (!(flags & 4))
        NewJob(1, 0, draw);
    NewJob(0, 0, others);
}

void CUT_JOB_LIST::AddPenJobs(const std::vector<CQV_MivoObject*>& objects)
{
    for (CUT_JOB* job : JobListMakePenJobs(objects))
        Add(job);
}

// Moves the tool's draw objects, and with withNonDraw its cut objects too, out of the job into new
// jobs, one per pen. These take over the flags, preset, colour and tool data of the job. With out
// given, the caller must put them in the list; with null they go to the front here, and the job is
// added if it is not listed yet.
void CUT_JOB_LIST::SplitToolJobs(int64_t toolIndex, CUT_JOB* job, bool withNonDraw, std::vector<CUT_JOB*>* out)
{
    if (!job)
        return;
    std::vector<CQV_MivoObject*> taken;
    job->ExtractDrawObjects(toolIndex, &taken);
    if (withNonDraw)
        job->ExtractCutObjects(toolIndex, &taken);
    if (!taken.empty()) {
        std::vector<CUT_JOB*> made = JobListMakePenJobs(taken);
        for (CUT_JOB* n : made) {
            n->SetToolIndex(toolIndex);
            n->m_nFlags = job->m_nFlags;
            n->SetMaterialPreset(job->m_pMaterialPreset);
            n->m_Color = job->m_Color;
            n->GetToolData(toolIndex).CopyFrom(job->GetToolData(toolIndex));
            // Set by hand because these jobs do not pass through Add.
            n->m_pOwner = this;
        }
        if (out)
            out->insert(out->end(), made.begin(), made.end());
        else
            m_Jobs.insert(m_Jobs.begin(), made.begin(), made.end());
    }
    if (!out && std::find(m_Jobs.begin(), m_Jobs.end(), job) == m_Jobs.end())
        Add(job);
}

// Fits the jobs to the cutter's tools, then cuts them up into tiles. It returns false only without
// a cutter or settings, before any job is touched. A tile crop refused for its size does not
// change the result; it shows in m_strTileRefusal.
bool CUT_JOB_LIST::PrepareForCutter(CQV_MivoCutter* cutter, const CUT_PREPARE_OPTIONS& options)
{
    CQV_MivoCutterSettings* settings = cutter ? cutter->GetSettings() : nullptr;
    if (!settings)
        return false;
    if (m_bCutSelectedOnly)
        RemoveUnselected();
    if (options.bNoToolSplit)
        RemoveObjectsWithIds();
    // New pen jobs wait here until the loop is over, so they are not split a second time and keep
    // the tool data they were given.
    std::vector<CUT_JOB*> made;
    const std::vector<CUT_JOB*> present = m_Jobs;
    for (CUT_JOB* job : present) {
        CQV_MivoCutMaterialPreset* preset = nullptr;
        if (job->m_pMaterialPreset) {
            const int64_t index = cutter->FindMaterialPreset(job->m_pMaterialPreset);
            // The cutter's own preset is used, found through the job's one. If the cutter has no
            // match, the holder set for the tool decides.
            if (index >= 0)
                preset = cutter->GetMaterialPreset(index);
        }
        for (int64_t t = 0; t < settings->m_nToolCount; ++t) {
            CQV_MivoCutterSettingsToolData* source = settings->GetToolData(t);
            CQV_MivoCutterSettingsToolData& tool = job->GetToolData(t);
            if (source)
                tool.CopyFrom(*source);
            // The value of use decides what stays: 0 keeps the cut objects, 1 the draw objects, 2
            // keeps both and moves the draw objects into pen jobs. A preset of type 0 or 1 beats
            // the tool's holder, and a blade prompt beats both. With holder 0 and a preset of type
            // 1, use is 1 and the cut objects are taken out.
            int use = tool.m_nHolder;
            if (preset) {
                tool.ApplyMaterialPreset(preset);
                use = preset->m_nType == 0 ? 0 : preset->m_nType == 1 ? 1 : tool.m_nHolder;
            }
            if (tool.m_bBladePrompt)
                use = 2;
            if (use == 2) {
                if (!options.bNoToolSplit)
                    SplitToolJobs(t, job, false, &made);
            } else if (use == 1) {
                // With m_bForceCutDraw the cut objects stay with the pen, and the split below must
                // then take them along, which is why the same field is passed as withNonDraw.
                if (!tool.m_bForceCutDraw)
                    job->ExtractCutObjects(t, nullptr);
                if (!options.bNoToolSplit && tool.m_bSplitJobs)
                    SplitToolJobs(t, job, tool.m_bForceCutDraw, &made);
            } else if (use == 0) {
                if (!tool.m_bForceCutDraw)
                    job->ExtractDrawObjects(t, nullptr);
            }
        }
    }
    // The order matters: pen jobs go in front so that drawing comes before cutting, and they must
    // be in the list before the tiles are applied or they would stay whole. Empty jobs go last, as
    // extraction and cropping can both leave some.
    m_Jobs.insert(m_Jobs.begin(), made.begin(), made.end());
    ApplyPageTiles(options.pPage);
    RemoveEmptyJobs();
    return true;
}

namespace {

// Each object of a tile job outputs its part inside the tile. An object that lies
// wholly outside gives no crop and is left out of the job: output whole, it would be
// cut once more in every tile it does not touch. One that meets the tile but cannot
// be cropped goes out whole.
bool JobHasPaths(const CQV_MivoObject* object)
{
    for (const CQV_MivoSubPath* sub : object->m_PathList.SubPaths())
        if (sub->GetPointCount() > 0)
            return true;
    for (const CQV_MivoObject* child : object->m_Children)
        if (JobHasPaths(child))
            return true;
    return false;
}

// An open line has no inside: it is cut at the tile's edges, where a closed outline's
// piece is closed along them.
bool HasOpenPaths(const CQV_MivoObject* object)
{
    // A sub-path of a single point is not a line and does not count as open.
    for (const CQV_MivoSubPath* sub : object->m_PathList.SubPaths())
        if (sub->GetPointCount() > 1 && !sub->IsClosed())
            return true;
    for (const CQV_MivoObject* child : object->m_Children)
        if (HasOpenPaths(child))
            return true;
    return false;
}

// False, with the refused object in pRefused, when a crop was refused for its size.
bool CropJobToTile(CUT_JOB* job, const int64_t* rect, CQV_MivoObject** pRefused)
{
    std::vector<CQV_MivoObject*> kept;
    for (CQV_MivoObject* object : job->m_Objects) {
        CQV_MivoObjectUtilsCrop crop;
        // The mode holds for the whole object: one open line in a folder of closed outlines puts
        // all of it in mode 0.
        const int mode = HasOpenPaths(object) ? 0 : 1;
        // The refusal is remembered outside the crop object, so it is reset before each crop; an
        // old one would otherwise be blamed on this object.
        QV_ClipperResetRefusal();
        CQV_MivoObject* part = crop.CropToRect(object, mode, rect[0], rect[1], rect[2], rect[3]);
        if (!part && QV_ClipperRefusedForSize()) {
            QV_ClipperResetRefusal();
            *pRefused = object;
            // Leaves before the swap, with the list as it was but with crops already set on
            // earlier objects. The caller must delete the job to take them off.
            return false;
        }
        if (part && !JobHasPaths(part)) {
            // An empty folder is no crop either; lines cut at the edges with nothing
            // left lie wholly outside.
            delete part;
            part = nullptr;
            if (mode == 0)
                continue;
        }
        if (part) {
            object->CopyToolAndPresetTo(part);
            // The original stays in the job's list and the part stands in for it under this job
            // only. That lets one object have a different part in every tile.
            object->SetJobSubstitute(part, job);
            kept.push_back(object);
            continue;
        }
        const CQV_Rect<double>& b = object->m_Bounds;
        // Touching counts as meeting: for a tile that ends at 1000, an object whose left edge is
        // at 1000 is kept.
        const bool meets = !(b.left > static_cast<double>(rect[2]) || b.right < static_cast<double>(rect[0]) ||
                             b.top > static_cast<double>(rect[3]) || b.bottom < static_cast<double>(rect[1]));
        if (meets)
            kept.push_back(object);
    }
    job->m_Objects.swap(kept);
    return true;
}

} // namespace

// False means either that tiling is off or has no page, or that a crop was refused. The tiles stay
// with the page; only their pointers are handed on.
bool CUT_JOB_LIST::ApplyPageTiles(const CQV_MivoPage* page)
{
    if (!m_bTiling || !page)
        return false;
    std::vector<CQV_MivoTilingData_Tile*> tiles;
    for (const auto& tile : page->m_Tiles.m_Tiles)
        tiles.push_back(tile.get());
    return ApplyTiles(tiles);
}

// Makes a job for each pair of active tile and job that meet, all jobs of one tile before the next
// tile. The new jobs replace the old ones only at the end, so after a refusal the list is as it
// was before.
bool CUT_JOB_LIST::ApplyTiles(const std::vector<CQV_MivoTilingData_Tile*>& tiles)
{
    std::vector<CUT_JOB*> made;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const CQV_MivoTilingData_Tile* tile = tiles[i];
        if (!tile || !tile->bActive)
            continue;
        int64_t rect[4];
        tile->GetRectWithOverlap(rect);
        for (CUT_JOB* job : m_Jobs) {
            // A tile cuts its part of the whole design: the pieces the sheet's crop
            // cut off are the other tiles' work, so each tile starts from the objects
            // as they were before that crop.
            CUT_JOB whole(job->m_nKind);
            for (CQV_MivoObject* o : job->m_Objects)
                whole.m_Objects.push_back(m_MatLayout.UncroppedOf(o));
            double b[4];
            if (!whole.GetBounds(b))
                continue;
            // Dropping the fraction can only make this test looser. A job whose left edge is at
            // 1000.7 passes for a tile that ends at 1000; the crop then finds nothing, and
            // RemoveEmptyJobs drops the job.
            const int64_t l = static_cast<int64_t>(b[0]), t = static_cast<int64_t>(b[1]);
            const int64_t r = static_cast<int64_t>(b[2]), bo = static_cast<int64_t>(b[3]);
            if (l > rect[2] || rect[0] > r || t > rect[3] || rect[1] > bo)
                continue;
            CUT_JOB* n = CUT_JOB::Init(job->m_nKind);
            n->m_Objects = whole.m_Objects;
            n->m_pOwner = this;
            n->m_nFlags = job->m_nFlags;
            n->SetMaterialPreset(job->m_pMaterialPreset);
            n->m_Color = job->m_Color;
            n->m_ToolData0.CopyFrom(job->m_ToolData0);
            n->m_ToolData1.CopyFrom(job->m_ToolData1);
            n->SetTileRect(rect);
            CQV_MivoObject* refused = nullptr;
            if (!CropJobToTile(n, rect, &refused)) {
                const char* name = refused && refused->m_Name.GetString() ? refused->m_Name.GetString() : "";
                m_strTileRefusal = *name ? name : "an object";
                // Deleting a tile job takes its crops off the objects.
                delete n;
                for (CUT_JOB* done : made)
                    delete done;
                return false;
            }
            char suffix[32];
            // The number is the tile's place among all tiles, inactive ones included: if the first
            // is inactive, the second is still called " Tile 2".
            std::snprintf(suffix, sizeof suffix, " Tile %d", static_cast<int>(i + 1));
            n->m_Name = job->m_Name;
            n->m_Name.Append(suffix);
            made.push_back(n);
        }
    }
    // If no active tile meets a job, the untiled jobs stay and the result is still true.
    if (!made.empty()) {
        Clear();
        m_Jobs = made;
    }
    return true;
}

// Judges a job by what CollectObjects gives for flags 0, the same test as in HasOutput, and not by
// the length of m_Objects.
void CUT_JOB_LIST::RemoveEmptyJobs()
{
    std::vector<CUT_JOB*> kept;
    for (CUT_JOB* job : m_Jobs) {
        std::vector<CQV_MivoObject*> out;
        job->CollectObjects(out, 0);
        if (out.empty())
            delete job;
        else
            kept.push_back(job);
    }
    m_Jobs.swap(kept);
}

void CUT_JOB_LIST::RemoveUnselected()
{
    for (CUT_JOB* job : m_Jobs)
        job->RemoveUnselected(nullptr);
}

void CUT_JOB_LIST::RemoveObjectsWithIds()
{
    for (CUT_JOB* job : m_Jobs)
        job->RemoveObjectsWithIds(nullptr);
}

bool CUT_JOB_LIST::HasOutput() const
{
    for (const CUT_JOB* job : m_Jobs) {
        std::vector<CQV_MivoObject*> out;
        job->CollectObjects(out, 0);
        if (out.empty())
            continue;
        // When only the selection is cut, a job with objects is not enough: one of the collected
        // objects must be selected.
        if (!m_bCutSelectedOnly)
            return true;
        for (const CQV_MivoObject* o : out)
            if (o->m_Selected)
                return true;
    }
    return false;
}

// Neighbouring jobs can share a pass. Colour jobs in red, red and blue count as 2, while a tile
// job with a colour counts each time. A run of joined jobs counts once, so joined, joined, plain,
// joined gives 3. The colour bit is tested first, so a job with flags 11 follows the colour rule.
int64_t CUT_JOB_LIST::CountPasses() const
{
    int64_t passes = 0;
    const CQV_Color* remembered = nullptr;
    bool joined = false;
    for (const CUT_JOB* job : m_Jobs) {
        if (job->m_nFlags & QV_JOB_COLOR) {
            if (!remembered || !(job->m_Color == *remembered) || job->m_bTileJob)
                ++passes;
            remembered = &job->m_Color;
            joined = false;
        } else if (!(job->m_nFlags & QV_JOB_JOINED)) {
            ++passes;
            joined = false;
        } else {
            if (!joined)
                ++passes;
            joined = true;
        }
    }
    return passes;
}

bool CUT_JOB_LIST::StoreCopiesValue(double& field, double value, double lowest)
{
    // Written as a negation so that a NaN is refused as well. A refused value leaves the field and
    // the copy counts as they were.
    if (!(value >= lowest))
        return false;
    field = value;
    if (m_bFitCopies)
        FitCopies();
    return true;
}

bool CUT_JOB_LIST::SetCopiesAreaX(double inches) { return StoreCopiesValue(m_fCopiesAreaX, inches, 1.0); }
bool CUT_JOB_LIST::SetCopiesAreaY(double inches) { return StoreCopiesValue(m_fCopiesAreaY, inches, 1.0); }
bool CUT_JOB_LIST::SetCopiesSpacingX(double inches) { return StoreCopiesValue(m_fCopiesSpacingX, inches, 0.0); }
bool CUT_JOB_LIST::SetCopiesSpacingY(double inches) { return StoreCopiesValue(m_fCopiesSpacingY, inches, 0.0); }

// Takes any count from 1 up, without a check against the area. While copies are fitted, the next
// change of area or spacing replaces it.
bool CUT_JOB_LIST::SetCopiesCountX(int64_t count)
{
    if (count < 1)
        return false;
    m_nCopiesX = count;
    return true;
}

bool CUT_JOB_LIST::SetCopiesCountY(int64_t count)
{
    if (count < 1)
        return false;
    m_nCopiesY = count;
    return true;
}

void CUT_JOB_LIST::SetFitCopies(bool on)
{
    // Switching off keeps the counts of the last fit.
    m_bFitCopies = on;
    if (on)
        FitCopies();
}

// Size of the included colour groups as it lies on the mat: a design of 4 by 6 is reported as 6 by
// 4 when m_bRotated is set. False means nothing is included.
bool CUT_JOB_LIST::DesignSize(double& width, double& height) const
{
    CQV_Rect<double> bounds;
    const bool any = m_CutByColor.m_ColorGroups.GetIncludedBounds(bounds);
    width = bounds.Width();
    height = bounds.Height();
    if (m_bRotated)
        std::swap(width, height);
    return any;
}

void CUT_JOB_LIST::FitCopies()
{
    double width = 0.0, height = 0.0;
    DesignSize(width, height);
    // A design of no size with no spacing would divide by zero: keep one copy.
    const double cellX = width + m_fCopiesSpacingX, cellY = height + m_fCopiesSpacingY;
    // Each copy takes up its own size plus one spacing. An area of 12, a width of 3.5 and a
    // spacing of 0.5 give a cell of 4 and so 3 copies; an area of 11 gives 2.75, cut down to 2.
    const double x = cellX > 0.0 ? std::trunc(m_fCopiesAreaX / cellX) : 1.0;
    const double y = cellY > 0.0 ? std::trunc(m_fCopiesAreaY / cellY) : 1.0;
    // The cap keeps the conversion in range: a tiny cell can give a quotient too large for an
    // int64_t.
    m_nCopiesX = static_cast<int64_t>(std::min(x, 1.0e9));
    m_nCopiesY = static_cast<int64_t>(std::min(y, 1.0e9));
}

void CUT_JOB_LIST::GetCopiesSize(double* x, double* y) const
{
    double width = 0.0, height = 0.0;
    DesignSize(width, height);
    if (x)
        *x = (width + m_fCopiesSpacingX) * static_cast<double>(m_nCopiesX);
    if (y)
        *y = (height + m_fCopiesSpacingY) * static_cast<double>(m_nCopiesY);
}
