#include "app/operations/CQV_MivoCutJobObjects.h"

#include <algorithm>
#include <unordered_set>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/operations/CQV_MivoObjectUtilsClipper.h"
#include "app/operations/CQV_MivoObjectUtilsCrop.h"

namespace {

constexpr double kCutJobUnitsPerInch = 96.0;

// Objects that overlap, by their bounds, with the union of those bounds.
struct CutJobCluster {
    std::vector<CQV_MivoObject*> members;
    CQV_Rect<double> bounds;

    explicit CutJobCluster(CQV_MivoObject* first) : bounds(first->m_Bounds) { members.push_back(first); }
    void Add(CQV_MivoObject* o)
    {
        members.push_back(o);
        Grow(o->m_Bounds);
    }
    void Absorb(const CutJobCluster& other)
    {
        members.insert(members.end(), other.members.begin(), other.members.end());
        Grow(other.bounds);
    }
    void Grow(const CQV_Rect<double>& r)
    {
        bounds.left = std::min(bounds.left, r.left);
        bounds.top = std::min(bounds.top, r.top);
        bounds.right = std::max(bounds.right, r.right);
        bounds.bottom = std::max(bounds.bottom, r.bottom);
    }
};

// Closed intervals on both axes: touching edges count.
bool CutJobRectsMeet(const CQV_Rect<double>& a, const CQV_Rect<double>& b)
{
    return b.left <= a.right && a.left <= b.right && b.top <= a.bottom && a.top <= b.bottom;
}

// The first cluster whose bounds meet the rectangle, or end.
std::vector<CutJobCluster>::iterator CutJobFirstMeeting(std::vector<CutJobCluster>& clusters,
                                                        std::vector<CutJobCluster>::iterator end,
                                                        const CQV_Rect<double>& r)
{
    return std::find_if(clusters.begin(), end, [&r](const CutJobCluster& c) { return CutJobRectsMeet(c.bounds, r); });
}

std::vector<CutJobCluster> CutJobMakeClusters(const std::vector<CQV_MivoObject*>& candidates)
{
    std::vector<CutJobCluster> clusters;
    std::vector<CQV_MivoObject*> working = candidates;
    while (!working.empty()) {
        CQV_MivoObject* c = working.back();
        working.pop_back();
        auto joined = CutJobFirstMeeting(clusters, clusters.end(), c->m_Bounds);
        if (joined != clusters.end()) {
            joined->Add(c);
            continue;
        }
        CutJobCluster fresh(c);
        if (working.empty()) {
            clusters.push_back(fresh);
            continue;
        }
        for (auto it = working.rbegin(); it != working.rend(); ++it) {
            if (c->BoundsIntersect(*it)) {
                fresh.Add(*it);
                working.erase(std::next(it).base());
                break;
            }
        }
        auto into = CutJobFirstMeeting(clusters, clusters.end(), fresh.bounds);
        if (into != clusters.end())
            into->Absorb(fresh);
        else
            clusters.push_back(fresh);
    }
    // A pair formed late can bridge clusters formed earlier: fold the list from the
    // back until no two clusters meet.
    if (clusters.size() >= 2) {
        std::vector<CutJobCluster> apart;
        while (clusters.size() > 1) {
            CutJobCluster last = clusters.back();
            clusters.pop_back();
            auto into = CutJobFirstMeeting(clusters, clusters.end(), last.bounds);
            if (into != clusters.end())
                into->Absorb(last);
            else
                apart.push_back(last);
        }
        clusters.insert(clusters.end(), apart.rbegin(), apart.rend());
    }
    return clusters;
}

// The image and cut-type filters of the collect operations.
bool CutJobPassesKindFilters(const CQV_MivoObject* o, unsigned flags)
{
    int32_t cutType = 0;
    o->GetCutDrawType(cutType);
    if ((flags & CQV_MivoCutJobObjects::kSkipImages) && o->m_Type == kMivoTypeImage)
        return false;
    if ((flags & CQV_MivoCutJobObjects::kSkipCutType4) && cutType == 4)
        return false;
    return !((flags & CQV_MivoCutJobObjects::kSkipCutType3) && cutType == 3);
}

void CutJobDeleteAll(std::vector<CQV_MivoObject*>& list)
{
    for (CQV_MivoObject* o : list)
        delete o;
    list.clear();
}

}  // namespace

CQV_MivoCutJobObjects::~CQV_MivoCutJobObjects()
{
    ClearWelds();
    ClearCrops();
    ClearDashes();
    ClearOwned();
}

void CQV_MivoCutJobObjects::InsertAtFront(std::vector<CQV_MivoObject*>& list,
                                          const std::vector<CQV_MivoObject*>& fresh)
{
    // Kept once by identity: an object listed twice would be drawn twice and welded
    // with its own copy.
    std::vector<CQV_MivoObject*> merged;
    merged.reserve(fresh.size() + list.size());
    std::unordered_set<const CQV_MivoObject*> seen;
    auto take = [&](const std::vector<CQV_MivoObject*>& part) {
        for (CQV_MivoObject* o : part)
            if (o && seen.insert(o).second)
                merged.push_back(o);
    };
    take(fresh);
    take(list);
    list.swap(merged);
}

void CQV_MivoCutJobObjects::AddPage(CQV_MivoPage* page)
{
    std::vector<CQV_MivoObject*> fresh;
    if (page)
        page->CollectPrintable(fresh);
    InsertAtFront(m_Sources, fresh);
}

void CQV_MivoCutJobObjects::AddObjects(CQV_MivoPage* page)
{
    std::vector<CQV_MivoObject*> fresh;
    if (page)
        page->CollectDrawable(fresh);
    InsertAtFront(m_Sources, fresh);
}

void CQV_MivoCutJobObjects::AddObjectsAndImages(CQV_MivoPage* page)
{
    if (!page)
        return;
    AddObjects(page);
    std::vector<CQV_MivoObject*> images;
    page->CollectVisibleImages(images);
    images.erase(std::remove_if(images.begin(), images.end(),
                                [](const CQV_MivoObject* o) { return !o || o->m_Type != kMivoTypeImage; }),
                 images.end());
    InsertAtFront(m_Images, images);
}

void CQV_MivoCutJobObjects::Clear()
{
    ClearWelds();
    ClearCrops();
    ClearDashes();
    ClearOwned();
    m_Sources.clear();
    m_Output.clear();
    m_Images.clear();
}

void CQV_MivoCutJobObjects::ResetSourceCompanions()
{
    for (CQV_MivoObject* o : m_Sources) {
        o->SetLayoutPartner(nullptr, false);
        o->SetLayoutReplacement(nullptr);
        o->m_OutsideArea = false;
    }
}

void CQV_MivoCutJobObjects::Arrange(const SETTINGS& settings)
{
    for (CQV_MivoObject* o : m_Sources)
        o->SetJobSubstitute(nullptr, nullptr);
    ResetSourceCompanions();
    m_Output.clear();
    m_Settings = settings;
    m_LoneWelds.clear();

    if (settings.bWeld)
        WeldOverlapping(settings.bSimplifyWelds, settings.fSimplifyThreshold);
    if (settings.bCrop)
        CropToSheet(settings.fSheetLeft, settings.fSheetRight, settings.fSheetTop, settings.fSheetBottom);
    if (settings.bDashOutlines)
        AddDashOutlines();

    // Flag 16 hands a dash companion over: from here on the layout owns it.
    for (CQV_MivoObject* o : m_Sources) {
        CQV_MivoObject* cut = o->GetOutputSubstitute(16, nullptr);
        if (!cut)
            continue;
        m_Output.push_back(cut);
        if (cut->m_Type == kMivoTypeDash)
            m_OutputDashes.push_back(cut);
    }
    RestoreWeldFlags();

    // A page object whose dash companion was handed over or dropped while it stood
    // for a weld or crop gets its own back, so that the page draws and saves as before.
    for (CQV_MivoObject* o : m_Sources)
        if (!o->IsContainer() && !o->m_pDash && o->HasLineStyle())
            o->SetLineStyle(o->GetLineStyle(), true);
}

void CQV_MivoCutJobObjects::CollectWeldCandidates(std::vector<CQV_MivoObject*>& out) const
{
    for (CQV_MivoObject* o : m_Sources) {
        bool weld = false;
        o->GetWeld(&weld);
        if (weld)
            out.push_back(o);
    }
}

void CQV_MivoCutJobObjects::WeldOverlapping(bool simplify, double threshold)
{
    // The union simplifies with its own fixed settings; the threshold is kept in the
    // settings for the output paths that read it.
    (void)threshold;
    ClearWelds();
    std::vector<CQV_MivoObject*> candidates;
    CollectWeldCandidates(candidates);
    for (const CutJobCluster& cluster : CutJobMakeClusters(candidates)) {
        CQV_MivoObject* first = cluster.members.front();
        if (cluster.members.size() == 1) {
            first->SetLayoutPartner(first, true);
            first->SetWeld(false);
            m_LoneWelds.push_back(first);
            continue;
        }
        CQV_MivoObject* welded = QV_ClipperUnionAll(cluster.members, simplify);
        if (!welded)
            continue;
        welded->SetWeld(false);
        first->SetLayoutPartner(welded, false);
        m_Welds.push_back(welded);
    }
}

void CQV_MivoCutJobObjects::CollectCropCandidates(std::vector<CQV_MivoObject*>& out, double left, double right,
                                                  double top, double bottom)
{
    for (CQV_MivoObject* o : m_Sources)
        o->CheckCuttingArea(out, left, right, top, bottom);
    for (CQV_MivoObject* o : m_Welds)
        o->CheckCuttingArea(out, left, right, top, bottom);
}

void CQV_MivoCutJobObjects::CropToSheet(double left, double right, double top, double bottom)
{
    ClearCrops();
    for (CQV_MivoObject* o : m_Sources)
        o->SetLayoutReplacement(nullptr);
    std::vector<CQV_MivoObject*> crossing;
    CollectCropCandidates(crossing, left, right, top, bottom);
    const double u = kCutJobUnitsPerInch;
    for (CQV_MivoObject* o : crossing) {
        CQV_MivoObjectUtilsCrop crop;
        CQV_MivoObject* inside = crop.Crop(o, 0, left * u, top * u, right * u, bottom * u);
        if (!inside)
            continue;
        o->SetLayoutReplacement(inside);
        m_Crops.push_back(inside);
        m_CropSources.push_back(o);
    }
}

CQV_MivoObject* CQV_MivoCutJobObjects::UncroppedOf(CQV_MivoObject* object) const
{
    for (size_t i = 0; i < m_Crops.size() && i < m_CropSources.size(); ++i)
        if (m_Crops[i] == object)
            return m_CropSources[i];
    return object;
}

void CQV_MivoCutJobObjects::AddDashOutlines()
{
    ClearDashes();
    for (CQV_MivoObject* o : m_Welds)
        o->CollectDashes(&m_DashOutlines);
    for (CQV_MivoObject* o : m_Crops)
        o->CollectDashes(&m_DashOutlines);
    for (CQV_MivoObject* o : m_Sources)
        o->CollectDashes(&m_DashOutlines);
}

void CQV_MivoCutJobObjects::RestoreWeldFlags()
{
    for (CQV_MivoObject* o : m_LoneWelds)
        o->SetWeld(true);
    m_LoneWelds.clear();
}

void CQV_MivoCutJobObjects::ClearWelds() { CutJobDeleteAll(m_Welds); }

void CQV_MivoCutJobObjects::ClearCrops()
{
    CutJobDeleteAll(m_Crops);
    m_CropSources.clear();
}

void CQV_MivoCutJobObjects::ClearDashes()
{
    // The output's dash objects stand in the output list too; it must not keep them.
    if (!m_OutputDashes.empty()) {
        const std::unordered_set<const CQV_MivoObject*> gone(m_OutputDashes.begin(), m_OutputDashes.end());
        m_Output.erase(std::remove_if(m_Output.begin(), m_Output.end(),
                                      [&gone](const CQV_MivoObject* o) { return gone.count(o) != 0; }),
                       m_Output.end());
    }
    CutJobDeleteAll(m_DashOutlines);
    CutJobDeleteAll(m_OutputDashes);
}

void CQV_MivoCutJobObjects::ClearOwned()
{
    CutJobDeleteAll(m_Spare);
    // The companions point into the lists just emptied: none may outlive them.
    ResetSourceCompanions();
}

void CQV_MivoCutJobObjects::CollectPaths(std::vector<CQV_MivoObject*>& out, unsigned flags) const
{
    for (CQV_MivoObject* o : m_Output) {
        if (!o->IsVisible() || ((flags & kOnlySelected) && !o->IsSelected()))
            continue;
        int32_t clip = 0;
        o->GetClip(&clip);
        // Clip and mask groups go out whole, whatever they hold.
        if (clip == 1 || clip == 2 || CutJobPassesKindFilters(o, flags))
            out.push_back(o);
    }
}

void CQV_MivoCutJobObjects::CollectPathsAndImages(std::vector<CQV_MivoObject*>& out, unsigned flags) const
{
    for (CQV_MivoObject* o : m_Output) {
        if (!o->IsVisible() || ((flags & kOnlySelected) && !o->IsSelected()))
            continue;
        if (CutJobPassesKindFilters(o, flags))
            out.push_back(o);
    }
    for (CQV_MivoObject* o : m_Images)
        if (o->IsVisible() && (!(flags & kOnlySelected) || o->IsSelected()))
            out.push_back(o);
}
