// Cut jobs.

#include "app/cutting/drivers/CUT_JOB.h"

#include <algorithm>
#include <cmath>

#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectPattern.h"
#include "app/document/CQV_MivoPen.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

// Searches depth first and stops at the first hit, so a group counts as having ids when only a
// deeply nested child has one. Null gives false.
bool JobHasIds(const CQV_MivoObject* object)
{
    if (!object)
        return false;
    if (!object->m_Ids.empty())
        return true;
    for (const CQV_MivoObject* child : object->m_Children)
        if (JobHasIds(child))
            return true;
    return false;
}

int32_t JobCutDrawType(const CQV_MivoObject* object)
{
    // Should the call leave the type unset, 0 stands, which Mivo_IsCutType counts as a cut.
    int32_t type = 0;
    object->GetCutDrawType(type);
    return type;
}

int64_t JobToolOf(const CQV_MivoObject* object)
{
    int64_t tool = 0;
    object->GetTool(&tool);
    return tool;
}

// The pattern's picture scaled to the swatch; the swatch stays as it was when the
// picture cannot be read.
void JobPatternSwatch(const CQV_MivoObject& object, CQV_Image& image)
{
    const CQV_MivoObjectPattern* pattern = object.GetPatternFill();
    if (!pattern)
        return;
    // The swatch size is read before the copy at the end, as it is the size the picture is fitted
    // to. A swatch with no size yet takes the picture at its own size.
    const unsigned long width = image.GetWidth(), height = image.GetHeight();
    CQV_Image picture;
    if (!pattern->m_PatternFill.LoadImage(picture) || picture.GetWidth() == 0 || picture.GetHeight() == 0)
        return;
    if (width > 0 && height > 0)
        picture.Resize(width, height, false);
    image.Copy(picture);
}

// White with a red diagonal: the swatch of a job without colour.
void JobNoColourSwatch(CQV_Image& image)
{
    const long w = static_cast<long>(image.GetWidth()), h = static_cast<long>(image.GetHeight());
    CQV_MivoGfxContext context;
    if (w <= 0 || h <= 0 || !context.Create(w, h, 1))
        return;
    context.Clear(0xFFFFFF);
    context.MoveTo(0.0, 0.0);
    context.LineTo(static_cast<double>(w), static_cast<double>(h));
    // Colour values here hold red in the low byte, so 0x0000FF is red, not blue. Colour and width
    // must be set before Stroke draws the line.
    context.SetColor(0x0000FF);
    context.SetLineWidth(1.0);
    context.Stroke();
    context.CopyToImage(&image);
}

} // namespace

// Type 1 is the draw type that ExtractDrawObjects looks for. Type 4 is neither, so both extract
// methods leave such objects in the job.
bool Mivo_IsCutType(int32_t t) { return t == 0 || t == 2 || t == 3 || t == 5 || t == 6; }

namespace {

const CUT_JOB* ReferredJobOf(const CUT_JOB* job) { return job ? job->pReferredJob : nullptr; }

} // namespace

void Mivo_InstallReferredJobHook() { Mivo_SetReferredJobHook(&ReferredJobOf); }

CUT_JOB::CUT_JOB(uint32_t kind) : m_nKind(kind) {}

// The job owns its pen and material preset but not its objects. A tile job still calls into its
// objects here, so they must outlive it.
CUT_JOB::~CUT_JOB()
{
    // The crops a tile job registered would otherwise stay with the objects under
    // this job's address, where a later job could find them.
    if (m_bTileJob)
        for (CQV_MivoObject* o : m_Objects)
            o->SetJobSubstitute(nullptr, this);
    delete m_pPen;
    delete m_pMaterialPreset;
}

// Keeps a copy, so the caller's pen stays the caller's; null removes the job's pen. The copy takes
// the job's tool index: a pen with index 5 given to a job on tool 2 is stored with 2.
void CUT_JOB::SetPen(const CQV_MivoPen* pen)
{
    if (!pen) {
        delete m_pPen;
        m_pPen = nullptr;
        return;
    }
    if (!m_pPen)
        m_pPen = new CQV_MivoPen;
    m_pPen->Assign(*pen);
    m_pPen->m_nToolIndex = m_nToolIndex;
}

void CUT_JOB::SetToolIndex(int64_t index)
{
    m_nToolIndex = index;
    // The pen repeats the tool index, so both are changed together to keep them equal.
    if (m_pPen)
        m_pPen->m_nToolIndex = index;
}

void CUT_JOB::SetMaterialPreset(const CQV_MivoCutMaterialPreset* preset)
{
    if (!preset) {
        delete m_pMaterialPreset;
        m_pMaterialPreset = nullptr;
        return;
    }
    // Handing the job its own preset back changes nothing, which avoids assigning the object to
    // itself.
    if (preset == m_pMaterialPreset)
        return;
    if (!m_pMaterialPreset)
        m_pMaterialPreset = new CQV_MivoCutMaterialPreset;
    m_pMaterialPreset->Assign(*preset);
}

void CUT_JOB::SetTileRect(const int64_t* rect)
{
    // The caller must supply four values. Setting them also marks the job as a tile job, which
    // makes the destructor clear its crops.
    std::copy(rect, rect + 4, m_TileRect);
    m_bTileJob = true;
}

void CUT_JOB::GetTileRect(int64_t* out) const { std::copy(m_TileRect, m_TileRect + 4, out); }

bool CUT_JOB::GetBounds(double* out) const
{
    bool any = false;
    for (const CQV_MivoObject* o : m_Objects) {
        const CQV_Rect<double>& b = o->m_Bounds;
        // Only a box with neither width nor height is skipped; a vertical line, 0 wide and 10
        // high, still counts.
        if (b.Width() == 0.0 && b.Height() == 0.0)
            continue;
        // The first box is copied, not merged, because out holds nothing usable yet. After that,
        // (0,0,10,5) and (-2,3,4,9) give (-2,0,10,9). When no object counts, out is left untouched
        // and the result is false.
        if (!any) {
            out[0] = b.left;
            out[1] = b.top;
            out[2] = b.right;
            out[3] = b.bottom;
            any = true;
            continue;
        }
        out[0] = std::min(out[0], b.left);
        out[1] = std::min(out[1], b.top);
        out[2] = std::max(out[2], b.right);
        out[3] = std::max(out[3], b.bottom);
    }
    return any;
}

CUT_JOB* CUT_JOB::GetNext() const { return m_pOwner ? m_pOwner->GetNext(this) : nullptr; }

// Joining needs a following job of the same kind and the joined flag on both. Colours stop it only
// when both jobs carry one and they differ; a job without the colour flag can join either way.
bool CUT_JOB::CanJoinNext() const
{
    if (!m_pOwner)
        return false;
    const CUT_JOB* next = GetNext();
    if (!next || next->m_nKind != m_nKind)
        return false;
    if ((m_nFlags & QV_JOB_COLOR) && (next->m_nFlags & QV_JOB_COLOR) && !(m_Color == next->m_Color))
        return false;
    return (m_nFlags & QV_JOB_JOINED) && (next->m_nFlags & QV_JOB_JOINED);
}

// Counts the links to following jobs, not the jobs: for three joined in a row, the first returns
// 2, the second 1 and the last 0.
int64_t CUT_JOB::CountJoined() const
{
    if (!(m_nFlags & QV_JOB_JOINED) || !CanJoinNext())
        return 0;
    int64_t count = 0;
    for (const CUT_JOB* job = this; job && job->CanJoinNext(); job = job->GetNext())
        ++count;
    return count;
}

// The caller owns the copy. Pen and preset are duplicated, but the object pointers are shared with
// this job, and neither the owning list nor pReferredJob is carried over.
CUT_JOB* CUT_JOB::Clone() const
{
    CUT_JOB* copy = new CUT_JOB(m_nKind);
    // Must come before SetPen, which stamps the job's current tool index into the copied pen.
    copy->m_nToolIndex = m_nToolIndex;
    std::copy(m_TileRect, m_TileRect + 4, copy->m_TileRect);
    copy->m_bTileJob = m_bTileJob;
    copy->SetPen(m_pPen);
    copy->SetMaterialPreset(m_pMaterialPreset);
    copy->m_Name = m_Name;
    copy->m_Color = m_Color;
    copy->m_nFlags = m_nFlags;
    copy->m_Objects = m_Objects;
    return copy;
}

void CUT_JOB::MergeFrom(CUT_JOB* other)
{
    // Merging a job into itself would double its list and then clear it, losing every object. The
    // other job is emptied but not deleted.
    if (!other || other == this)
        return;
    m_Objects.insert(m_Objects.end(), other->m_Objects.begin(), other->m_Objects.end());
    other->m_Objects.clear();
}

void CUT_JOB::CollectObjects(std::vector<CQV_MivoObject*>& out, int flags) const
{
    for (CQV_MivoObject* o : m_Objects)
        if (CQV_MivoObject* output = o->GetOutputSubstitute(flags, this))
            out.push_back(output);
}

// The test looks at the substitute, but the original object is what goes to out. Objects without a
// substitute stay in the job, a null out simply drops the matches, and the order of those kept
// does not change.
template <class Test>
void CUT_JOB::RemoveIf(std::vector<CQV_MivoObject*>* out, Test test)
{
    std::vector<CQV_MivoObject*> kept;
    for (CQV_MivoObject* o : m_Objects) {
        CQV_MivoObject* output = o->GetOutputSubstitute(0, this);
        if (output && test(output)) {
            if (out)
                out->push_back(o);
            continue;
        }
        kept.push_back(o);
    }
    m_Objects.swap(kept);
}

void CUT_JOB::ExtractDrawObjects(int64_t toolIndex, std::vector<CQV_MivoObject*>* out)
{
    RemoveIf(out, [toolIndex](const CQV_MivoObject* o) {
        // A tool index of -1 matches every tool; with 2, only draw objects on tool 2 are taken and
        // the rest stay in the job.
        return JobCutDrawType(o) == 1 && (toolIndex == -1 || JobToolOf(o) == toolIndex);
    });
}

void CUT_JOB::ExtractCutObjects(int64_t toolIndex, std::vector<CQV_MivoObject*>* out)
{
    RemoveIf(out, [toolIndex](const CQV_MivoObject* o) {
        return Mivo_IsCutType(JobCutDrawType(o)) && (toolIndex == -1 || JobToolOf(o) == toolIndex);
    });
}

void CUT_JOB::RemoveUnselected(std::vector<CQV_MivoObject*>* out)
{
    RemoveIf(out, [](const CQV_MivoObject* o) { return !o->m_Selected; });
}

void CUT_JOB::RemoveObjectsWithIds(std::vector<CQV_MivoObject*>* out)
{
    RemoveIf(out, [](const CQV_MivoObject* o) { return JobHasIds(o); });
}

// The first object stands for the whole job, and an empty job leaves the image as it was. Swatch
// mode 1 goes by the stroke and mode 0 by the fill; any other mode draws nothing.
void CUT_JOB::RenderPreview(CQV_Image& image) const
{
    if (m_Objects.empty())
        return;
    const CQV_MivoObject* first = m_Objects.front();
    CQV_Color colour(COLOR_PRESET_BLACK);
    if (m_nSwatchMode == 1) {
        int32_t type = 0;
        first->GetStrokeType(type);
        if (type == 1 || type == 2) {
            first->GetStrokeColor(colour);
            image.Fill(colour);
        } else if (type == 0) {
            JobNoColourSwatch(image);
        }
    } else if (m_nSwatchMode == 0) {
        int32_t type = 0;
        first->GetFillType(type);
        if (type == 1) {
            first->GetFillColor(colour);
            image.Fill(colour);
        } else if (type == 2) {
            JobPatternSwatch(*first, image);
        } else if (type == 0) {
            // An unfilled outline is grouped under its line's colour: its swatch shows it.
            int32_t stroke = 0;
            first->GetStrokeType(stroke);
            if (stroke == 1 || stroke == 2) {
                first->GetStrokeColor(colour);
                image.Fill(colour);
            } else {
                // Any stroke type but 1 and 2 ends here, whereas in mode 1 only type 0 gets this
                // swatch and the others leave the image alone.
                JobNoColourSwatch(image);
            }
        }
        // Gradients show nothing.
    }
}
