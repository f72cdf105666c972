/*
 * Covers the base object's life cycle: creation, z identifiers, material preset, copying,
 * clearing, and the choice of path list that stands for the object. The object owns its companions
 * and settings through bare pointers, which ClearAll deletes and sets to null, so a cleared object
 * can be filled again. Children are only linked, and the destructor cuts the links in both
 * directions. Clone fills a new instance in a fixed order, paths and transform before attributes.
 * Readers of geometry go through GetPathList, which may answer with a companion's paths instead of
 * the object's own.
 */
#include "app/document/CQV_MivoObject.h"

#include <algorithm>

#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoIdIndex.h"
#include "app/document/CQV_MivoObjectCanvas.h"
#include "app/document/CQV_MivoObjectPath.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPen.h"
#include "app/geometry/Mivo_Matrix.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

Mivo_SelectionAddFn g_MivoSelectionAdd = nullptr;

CQV_MivoObject::CQV_MivoObject() : CQV_MivoObject(Mivo_NextUniqueId()) {}

CQV_MivoObject::CQV_MivoObject(uint64_t uniqueId)
    : m_FillColor(g_MivoDefaultObjectColor),
      m_StrokeColor(g_MivoDefaultObjectColor),
      m_PathList(this),
      m_KeepAspectRatio(g_MivoDefaultKeepAspectRatio),
      m_LayerColor(0u),
      m_ShadowSize(g_MivoDefaultShadowSize),
      m_UniqueId(uniqueId)
{
    // The matrix has no initialiser in the class, so it holds no defined values until this call.
    Mivo_MatrixIdentity(m_Transform);
}

CQV_MivoObject::~CQV_MivoObject()
{
    // Called from a destructor, this runs the base version even for a derived object; derived
    // classes must release their own members themselves.
    ClearAll();
    m_Type = kMivoTypeBase;
    // The dash companion and the job substitutes outlive a plain ClearAll, so they are released
    // here.
    delete m_pDash;
    m_pDash = nullptr;
    for (auto& entry : m_JobSubstitutes)
        delete entry.second;
    m_JobSubstitutes.clear();
    ReleaseThumbnail();
    // A running bounds batch and the page's id index refer to objects by address; both must let go
    // before the memory does.
    Mivo_BoundsBatch::Forget(this);
    CQV_MivoIdIndex::Forget(this);
    // Children are owned by the group classes; those still here only lose their parent.
    for (CQV_MivoObject* child : m_Children)
        if (child && child->m_pParent == this)
            child->m_pParent = nullptr;
    m_Children.clear();
    // A parent must never keep a pointer to a destroyed child.
    if (m_pParent) {
        // The parent's list is edited directly instead of through RemoveChild, so the parent is
        // not measured again from here.
        auto& siblings = m_pParent->m_Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        m_pParent = nullptr;
    }
}

void CQV_MivoObject::RemapChildren(void* table, void* arg)
{
    for (CQV_MivoObject* child : m_Children)
        child->RemapChildren(table, arg);
}

// ---------------------------------------------------------------- z identifiers

bool CQV_MivoObject::HasIds() const
{
    if (!m_Ids.empty())
        return true;
    for (const CQV_MivoObject* child : m_Children)
        if (child->HasIds())
            return true;
    return false;
}

// With unique set, the id is appended unless present; without it, the id replaces the whole set.
// Starting from {3, 7}, adding 5 gives {3, 7, 5} in the first case and {5} in the second. Zero
// stands for no id and is ignored.
void CQV_MivoObject::AddId(uint32_t id, bool unique)
{
    if (id == 0)
        return;
    if (unique) {
        if (std::find(m_Ids.begin(), m_Ids.end(), id) != m_Ids.end())
            return;
    } else {
        m_Ids.clear();
    }
    m_Ids.push_back(id);
}

void CQV_MivoObject::RemoveId(uint32_t id)
{
    if (id == 0)
        return;
    auto it = std::find(m_Ids.begin(), m_Ids.end(), id);
    if (it != m_Ids.end())
        m_Ids.erase(it);
}

// Appends to out without clearing it, descendants before the object itself. An id carried by
// several objects appears several times.
void CQV_MivoObject::CollectIds(std::vector<uint32_t>& out, bool recursive) const
{
    if (recursive)
        for (const CQV_MivoObject* child : m_Children)
            child->CollectIds(out, true);
    out.insert(out.end(), m_Ids.begin(), m_Ids.end());
}

// The base keeps nothing for itself and only passes the id down.
void CQV_MivoObject::PropagateId(uint32_t id, bool recursive)
{
    if (recursive)
        for (CQV_MivoObject* child : m_Children)
            child->PropagateId(id, true);
}

void CQV_MivoObject::MergeIds(const CQV_MivoObject* source)
{
    if (!source || source->m_Ids.empty())
        return;
    // unique removes only neighbouring repeats, hence the sort: {7, 3} merged with {3, 5} becomes
    // {3, 5, 7}. The order in which ids were added is lost, except when the source has none and
    // nothing is touched.
    m_Ids.insert(m_Ids.end(), source->m_Ids.begin(), source->m_Ids.end());
    std::sort(m_Ids.begin(), m_Ids.end());
    m_Ids.erase(std::unique(m_Ids.begin(), m_Ids.end()), m_Ids.end());
}

// ---------------------------------------------------------------- material preset

bool CQV_MivoObject::GetMaterialPreset(CQV_MivoCutMaterialPreset& out) const
{
    // The answer is false when a preset was copied out and true when there is none. In the latter
    // case only the name is emptied; the other fields keep the caller's values.
    if (m_pMaterialPreset) {
        out = *m_pMaterialPreset;
        return false;
    }
    out.m_Name.Empty();
    return true;
}

bool CQV_MivoObject::SetMaterialPreset(const CQV_MivoCutMaterialPreset* preset)
{
    if (preset) {
        if (!m_pMaterialPreset)
            m_pMaterialPreset = new CQV_MivoCutMaterialPreset();
        // Compared before the assignment, since afterwards the two would no longer differ. Setting
        // an equal preset again therefore invalidates nothing.
        if (*m_pMaterialPreset != *preset)
            Invalidate();
        *m_pMaterialPreset = *preset;
    } else if (m_pMaterialPreset) {
        delete m_pMaterialPreset;
        m_pMaterialPreset = nullptr;
        Invalidate();
    }
    return true;
}

void Mivo_UpdateMaterialPresets(CQV_MivoObject* object, const void* owner, const CQV_MivoCutMaterialPreset* preset)
{
    if (!object || !owner || !preset)
        return;
    for (CQV_MivoObject* child : object->m_Children)
        Mivo_UpdateMaterialPresets(child, owner, preset);
    if (object->m_pMaterialPreset && *object->m_pMaterialPreset == *preset)
        *object->m_pMaterialPreset = *preset;
}

// ---------------------------------------------------------------- copying

CQV_MivoObject* CQV_MivoObject::NewInstance() const { return new CQV_MivoObject(); }

CQV_MivoObject* CQV_MivoObject::Clone(int flags, int attrFlags)
{
    // NewInstance is virtual, so a derived kind that overrides it is copied as its own kind.
    CQV_MivoObject* n = NewInstance();
    // Without this flag the copy keeps the id its construction gave it; with it, both objects
    // carry the same one.
    if (flags & 2)
        n->m_UniqueId = m_UniqueId;
    if (n != this)
        n->m_Ids = m_Ids;
    if (flags & 1) {
        const bool later = (attrFlags & kMivoAttrMappedLater) != 0;
        if (later)
            n->m_PathList.AppendPathsInBlocks(&m_PathList);
        else
            n->m_PathList.AppendPaths(&m_PathList, 0);
        Mivo_MatrixCopy(m_Transform, n->m_Transform);
        n->m_NodeBounds = m_NodeBounds;
        n->m_Bounds = m_Bounds;
        // Nothing a plain shape's copy takes on reads its nodes before the caller maps
        // them: mapping them here as well only cost a walk over every node.
        const bool plain = later && m_Type == kMivoTypeShape && m_Style == 0 && !m_pShadowOutline &&
                           !m_pPatternFill && !m_pTextPath && !m_pDash && !m_pRhinestone && !m_pLattice &&
                           !m_pLineFill && !m_pPierce && !GetLineStyle() && !GetRhinestone() && !GetLattice() &&
                           !GetLineFill() && !GetPierce();
        // Repeats the stored matrix through the regular path; with the keep-geometry flag the
        // nodes are left for the caller to map.
        n->SetTransform(m_Transform, plain ? kMivoXfStore | kMivoXfKeepGeometry : kMivoXfStore);
        // Added only when geometry was copied, because only then do the copy's paths already match
        // its transform.
        attrFlags |= kMivoAttrFreshCopy;
    }
    // Comes last, so anything built from the attributes finds the paths and transform in place.
    CopyAttributesTo(n, attrFlags);
    return n;
}

// Makes an object of the same kind with the same ids, fill and stroke types and colours, but
// copies neither paths nor children here.
CQV_MivoObject* CQV_MivoObject::CreateLike(bool withTransform)
{
    CQV_MivoObject* n = NewInstance();
    n->CopySpecificsFrom(this, 0);
    if (withTransform)
        n->SetTransform(m_Transform, kMivoXfStore);
    n->m_Ids = m_Ids;
    n->SetFillType(m_FillType);
    n->SetFillColor(m_FillColor);
    n->SetStrokeType(m_StrokeType);
    n->SetStrokeColor(m_StrokeColor);
    return n;
}

void CQV_MivoObject::CopySpecificsFrom(const CQV_MivoObject*, int) {}

void CQV_MivoObject::ClearAllIf(bool really)
{
    if (really)
        ClearAll();
}

CQV_MivoObject* CQV_MivoObject::CopyAsShape(int flags)
{
    CQV_MivoObject* copy = (flags & 1) ? static_cast<CQV_MivoObject*>(new CQV_MivoObjectCanvas())
                                       : static_cast<CQV_MivoObject*>(new CQV_MivoObjectShape());
    // 255 asks for every purpose, so an object with an effect companion is copied as the
    // companion's paths rather than its own.
    copy->m_PathList.AppendPaths(GetPathList(255), 2);
    return copy;
}

// ---------------------------------------------------------------- clearing

void CQV_MivoObject::ClearGeometry()
{
    m_PathList.Clear();
    m_Bounds = CQV_Rect<double>();
    m_NodeBounds = CQV_Rect<double>();
    // Follows the direct reset of the rectangles: without it an ancestor could go on extending
    // bounds that still include the old geometry.
    NoteBoundsChanged();
    delete m_pShadowOutline;
    m_pShadowOutline = nullptr;
}

void CQV_MivoObject::ClearAll()
{
    m_Ids.clear();
    m_PathList.Clear();
    delete m_pMaterialPreset;
    m_pMaterialPreset = nullptr;
    // The list holds the addresses of the members, so each one is set to null in place. The
    // destructor can then run ClearAll again after an earlier call without deleting anything
    // twice.
    for (CQV_MivoObject** owned : {&m_pShadowOutline, &m_pTextPath, &m_pRhinestone, &m_pLattice, &m_pLineFill,
                                   &m_pPierce, &m_pPatternFill}) {
        delete *owned;
        *owned = nullptr;
    }
    delete m_pRhinestoneSettings;
    m_pRhinestoneSettings = nullptr;
    delete m_pLatticeSettings;
    m_pLatticeSettings = nullptr;
    delete m_pLineFillSettings;
    m_pLineFillSettings = nullptr;
    delete m_pPierceSettings;
    m_pPierceSettings = nullptr;
    delete m_pPen;
    m_pPen = nullptr;
    delete m_pGradient;
    m_pGradient = nullptr;
    m_Selected = false;
    Mivo_MatrixIdentity(m_Transform);
}

// ---------------------------------------------------------------- geometry access

CQV_MivoPathList* CQV_MivoObject::GetPathList(int purpose)
{
    // The first match wins, so the order of these tests is a priority. For purpose 255, an object
    // with both a lattice and a shadow outline answers with the lattice; purpose 4 skips the
    // effects and gives the outline for styles 1 and 3. Purpose 0 gives the object's own list, and
    // the result is never null.
    if ((purpose & 1) && m_pRhinestone)
        return &m_pRhinestone->m_PathList;
    if ((purpose & 2) && m_pLattice)
        return &m_pLattice->m_PathList;
    if ((purpose & 8) && m_pLineFill)
        return &m_pLineFill->m_PathList;
    if ((purpose & 0x10) && m_pPierce)
        return &m_pPierce->m_PathList;
    if ((m_Style == 1 || m_Style == 3) && (purpose & 4) && m_pShadowOutline)
        return &m_pShadowOutline->m_PathList;
    return &m_PathList;
}

CQV_MivoPathList* CQV_MivoObject::GetVisiblePathList()
{
    // The same choice as GetPathList(4): effect companions are not considered.
    if ((m_Style == 1 || m_Style == 3) && m_pShadowOutline)
        return &m_pShadowOutline->m_PathList;
    return &m_PathList;
}

bool CQV_MivoObject::IsContainer() const
{
    // Must precede the shift, which is undefined for a negative count or one of 32 and more, as
    // kMivoTypeNestPart would give.
    if (m_Type < 1 || m_Type > 24)
        return false;
    // Bit n stands for type n + 1. A folder, type 16, tests bit 15, which is set; a shape, type 2,
    // tests bit 1, which is clear.
    constexpr uint32_t mask = (1u << 0) | (1u << 15) | (1u << 18) | (1u << 22) | (1u << 23);
    return (mask >> (m_Type - 1)) & 1u;
}

bool CQV_MivoObject::IsOrdinaryKind() const
{
    return m_Type != kMivoTypeRhinestone && m_Type != kMivoTypeImage && m_Type != kMivoTypePierce;
}

bool CQV_MivoObject::CreateTextPath(bool replace)
{
    // Counts the sub-paths of the list that stands for the object, which may be an effect
    // companion's, not necessarily its own.
    if (GetPathList(255)->GetSubPathCount() != 1)
        return false;
    if (m_pTextPath && !replace)
        return true;
    // A text that ran along the old guide keeps running along the new one.
    CQV_MivoObject* text = nullptr;
    if (auto* old = dynamic_cast<CQV_MivoObjectPath*>(m_pTextPath))
        text = old->m_pText;
    // The text was read from the old guide above because the guide is gone after this line.
    // Deleting null is fine when there was none.
    delete m_pTextPath;
    auto* guide = new CQV_MivoObjectPath();
    m_pTextPath = guide;
    // The link runs both ways: the guide knows its text and the text its guide. Setting only the
    // first would leave the text without a pointer to the new guide.
    if (text) {
        guide->SetText(text);
        text->m_pTextPathObject = guide;
    }
    guide->SetSource(this);
    return true;
}
