// The effect group of the object: attaching, replacing and removing effect settings
// and building their companions.

#include "app/document/CQV_MivoEffectSettings.h"
#include "app/records/Mivo_HookLog.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectDash.h"
#include "app/document/CQV_MivoObjectPattern.h"
#include "app/document/CQV_MivoObjectRhinestone.h"
#include "app/document/CQV_MivoStroke.h"

// Both hooks are null until other code sets them. Without one, the build function below reports
// the empty hook and returns no companion, while the settings are still stored.
Mivo_LatticeBuilderFn g_MivoLatticeBuilder = nullptr;
Mivo_LineFillBuilderFn g_MivoLineFillBuilder = nullptr;

namespace {

enum : uint32_t { kEffectRhinestone = 1, kEffectLattice = 2, kEffectLineFill = 4, kEffectPierce = 8 };
// Leaves out bit 0, the rhinestone bit. SetRhinestone needs that, since its argument may be the
// object's own record.
constexpr uint32_t kAllEffectsButRhinestones = 0xFFFE;
constexpr uint32_t kAllEffects = 0xFFFF;

template <typename T>
void DeleteAndNull(T*& p)
{
    delete p;
    p = nullptr;
}

// Deletes a companion; answers whether there was one.
bool DropCompanion(CQV_MivoObject*& companion)
{
    if (!companion)
        return false;
    DeleteAndNull(companion);
    return true;
}

// The shared steps of SetLattice, SetLineFill and SetPierce.
template <typename Settings, typename Build>
bool SetPlainEffect(CQV_MivoObject* object, Settings*& own, CQV_MivoObject*& companion, const Settings* settings,
                    bool build, Build&& builder)
{
    // A text path guide takes no effects. The call still counts as a success.
    if (object->IsTextPathGuide())
        return true;
    if (settings) {
        // Copied first: the argument may be the record that ClearEffects deletes.
        const Settings copy = *settings;
        // This also removes the other effects, so an object carries one at a time, and the
        // children lose theirs too.
        object->ClearEffects(kAllEffects);
        if (!own)
            own = new Settings(copy);
        else
            *own = copy;
        // Without build only the settings are kept, and the matching Update method makes the
        // companion later. A builder that returns null leaves the object without a companion, yet
        // the answer is still true.
        if (build) {
            DeleteAndNull(companion);
            companion = builder(own, object);
        }
    } else {
        DeleteAndNull(companion);
        DeleteAndNull(own);
    }
    return true;
}

// A dash companion of the object, or null when none could be built: an empty one
// would stand in for the object and leave nothing to cut.
CQV_MivoObject* NewDash(CQV_MivoObject* source)
{
    auto* dash = new CQV_MivoObjectDash();
    if (dash->BuildFrom(source))
        return dash;
    delete dash;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- builders

CQV_MivoObject* Mivo_BuildLatticeCompanion(const QV_LATTICE_SETTINGS* settings, CQV_MivoObject* source)
{
    // Settings with neither of the two low bits of nLines set describe no lines, so no lattice is
    // built.
    if (!settings || !source || !(settings->nLines & 3))
        return nullptr;
    if (!g_MivoLatticeBuilder) {
        Mivo_HookEmpty("lattice builder");
        return nullptr;
    }
    CQV_MivoObject* lattice = g_MivoLatticeBuilder(*settings, source);
    if (!lattice)
        return nullptr;
    // The lattice stands in for its source when drawn, so it takes over the attributes and ids and
    // points back to the source for selection.
    source->CopyAttributesTo(lattice, 3);
    lattice->MergeIds(source);
    lattice->SetSelectionSource(source);
    return lattice;
}

CQV_MivoObject* Mivo_BuildLineFillCompanion(const CQV_MivoLineFillSettings* settings, CQV_MivoObject* source)
{
    if (!settings || !source)
        return nullptr;
    if (!g_MivoLineFillBuilder) {
        Mivo_HookEmpty("line fill builder");
        return nullptr;
    }
    CQV_MivoObject* fill = g_MivoLineFillBuilder(*settings, source);
    if (fill)
        fill->SetSelectionSource(source);
    return fill;
}

// Builds a new pierce object that the caller owns, or returns null when the build fails; a failed
// one is deleted here.
CQV_MivoObjectPierce* QV_PIERCE_SETTINGS::MakeCompanion(CQV_MivoObject* object) const
{
    if (!object)
        return nullptr;
    auto* pierce = new CQV_MivoObjectPierce();
    if (!pierce->BuildFrom(object, this)) {
        delete pierce;
        return nullptr;
    }
    pierce->SetSelectionSource(object);
    return pierce;
}

CQV_MivoObject* Mivo_BuildPierceCompanion(const QV_PIERCE_SETTINGS* settings, CQV_MivoObject* source)
{
    return settings ? settings->MakeCompanion(source) : nullptr;
}

// ---------------------------------------------------------------- line style and dashes

void CQV_MivoObject::SetLineStyle(CQV_MivoStroke* style, bool buildDash)
{
    if (style != m_pLineStyle) {
        // Only the pointer is kept, and the former style is not deleted here.
        m_pLineStyle = style;
        Invalidate();
    }
    if (!style)
        return;
    // A first length of 0 means a solid line, the same test as in HasLineStyle, so an old dash
    // companion has to go.
    if (style->m_Lengths[0] == 0.0) {
        DeleteAndNull(m_pDash);
        return;
    }
    if (!buildDash)
        return;
    delete m_pDash;
    m_pDash = NewDash(this);
}

bool CQV_MivoObject::HasLineStyle() const { return m_pLineStyle && m_pLineStyle->m_Lengths[0] != 0.0; }

bool CQV_MivoObject::CollectDashes(std::vector<CQV_MivoObject*>* out)
{
    if (m_Weld || m_OutsideArea || !HasLineStyle()) {
        DeleteAndNull(m_pDash);
        return false;
    }
    delete m_pDash;
    m_pDash = NewDash(this);
    if (!m_pDash)
        return false;
    // The list gets a second dash built for it, separate from m_pDash, so the object and the
    // receiver do not hold the same one.
    if (out)
        out->push_back(NewDash(this));
    return true;
}

// With detach the caller takes over the companion and must delete it. Otherwise the object stays
// its owner.
CQV_MivoObject* CQV_MivoObject::TakeDash(bool detach)
{
    CQV_MivoObject* dash = m_pDash;
    if (detach)
        m_pDash = nullptr;
    return dash;
}

// ---------------------------------------------------------------- rhinestones

bool CQV_MivoObject::HasRhinestoneCompanion() const
{
    if (m_pRhinestone)
        return true;
    for (const CQV_MivoObject* c : m_Children)
        if (c->HasRhinestoneCompanion())
            return true;
    return false;
}

// Null settings remove the effect. Otherwise the other effects are cleared, the settings replaced
// and, on request, the stones built.
bool CQV_MivoObject::SetRhinestone(const CQV_MivoRhinestoneSettings* settings, bool build)
{
    if (IsTextPathGuide())
        return true;
    if (!settings) {
        DeleteAndNull(m_pRhinestoneSettings);
        DeleteAndNull(m_pRhinestone);
        return true;
    }
    ClearEffects(kAllEffectsButRhinestones);
    // Copied before the old record goes: the argument may be that record.
    auto* own = new CQV_MivoRhinestoneSettings(*settings);
    delete m_pRhinestoneSettings;
    m_pRhinestoneSettings = own;
    if (build) {
        DeleteAndNull(m_pRhinestone);
        auto* companion = new CQV_MivoObjectRhinestone();
        // On failure the new settings stay in place without a companion, and unlike the other
        // effects the caller is told.
        if (!companion->BuildFrom(this, own)) {
            delete companion;
            return false;
        }
        m_pRhinestone = companion;
    }
    return true;
}

void CQV_MivoObject::UpdateRhinestone()
{
    if (!m_pRhinestoneSettings && !m_pRhinestone)
        return;
    if (!m_pRhinestone)
        m_pRhinestone = new CQV_MivoObjectRhinestone();
    // The companion is held as a plain object, hence the cast. It is rebuilt in place, not
    // replaced, so pointers to it stay valid.
    if (auto* companion = dynamic_cast<CQV_MivoObjectRhinestone*>(m_pRhinestone))
        companion->BuildFrom(this, m_pRhinestoneSettings);
}

// ---------------------------------------------------------------- lattice, line fill, pierce

bool CQV_MivoObject::SetLattice(const QV_LATTICE_SETTINGS* settings, bool build)
{
    return SetPlainEffect(this, m_pLatticeSettings, m_pLattice, settings, build, Mivo_BuildLatticeCompanion);
}

void CQV_MivoObject::UpdateLattice()
{
    if (!m_pLatticeSettings)
        return;
    if (m_pLattice) {
        // State 0 means the lattice is still current. State 1 means the object only moved, so the
        // lattice is moved along instead of being rebuilt. Other values fall through to a full
        // rebuild.
        if (m_State == 0)
            return;
        if (m_State == 1) {
            double x = 0.0, y = 0.0;
            GetPosition(&x, &y);
            m_pLattice->SetPosition(x, y);
            m_State = 0;
            return;
        }
        DeleteAndNull(m_pLattice);
    }
    m_pLattice = Mivo_BuildLatticeCompanion(m_pLatticeSettings, this);
    if (m_pLattice)
        m_pLattice->SetSelectionSource(this);
}

bool CQV_MivoObject::SetLineFill(const CQV_MivoLineFillSettings* settings, bool build)
{
    return SetPlainEffect(this, m_pLineFillSettings, m_pLineFill, settings, build, Mivo_BuildLineFillCompanion);
}

void CQV_MivoObject::UpdateLineFill()
{
    if (!m_pLineFillSettings)
        return;
    // Unlike the lattice, a line fill is rebuilt on each call, whatever the state.
    DeleteAndNull(m_pLineFill);
    m_pLineFill = Mivo_BuildLineFillCompanion(m_pLineFillSettings, this);
}

bool CQV_MivoObject::SetPierce(const QV_PIERCE_SETTINGS* settings, bool build)
{
    return SetPlainEffect(this, m_pPierceSettings, m_pPierce, settings, build, Mivo_BuildPierceCompanion);
}

void CQV_MivoObject::UpdatePierce()
{
    if (!m_pPierceSettings)
        return;
    DeleteAndNull(m_pPierce);
    m_pPierce = Mivo_BuildPierceCompanion(m_pPierceSettings, this);
}

// ---------------------------------------------------------------- the whole group

void CQV_MivoObject::UpdateEffects()
{
    // A group passes the call on to its children and builds nothing for itself.
    if (IsGroup()) {
        for (CQV_MivoObject* c : m_Children)
            c->UpdateEffects();
        return;
    }
    if (m_pRhinestoneSettings || m_Type == kMivoTypeRhinestone)
        UpdateRhinestone();
    UpdateLattice();
    UpdateLineFill();
    UpdatePierce();
}

// Clears the chosen effects of the children first and then its own. Only a deleted companion
// triggers the repaint, because settings alone draw nothing.
void CQV_MivoObject::ClearEffects(uint32_t mask)
{
    for (CQV_MivoObject* c : m_Children)
        c->ClearEffects(mask);
    bool changed = false;
    if (mask & kEffectRhinestone) {
        DeleteAndNull(m_pRhinestoneSettings);
        changed |= DropCompanion(m_pRhinestone);
    }
    if (mask & kEffectLattice) {
        changed |= DropCompanion(m_pLattice);
        DeleteAndNull(m_pLatticeSettings);
    }
    if (mask & kEffectLineFill) {
        changed |= DropCompanion(m_pLineFill);
        DeleteAndNull(m_pLineFillSettings);
    }
    if (mask & kEffectPierce) {
        changed |= DropCompanion(m_pPierce);
        DeleteAndNull(m_pPierceSettings);
    }
    if (changed)
        Invalidate();
}

bool CQV_MivoObject::HasEffectCompanion() const
{
    for (const CQV_MivoObject* c : m_Children)
        if (c->HasEffectCompanion())
            return true;
    return m_pRhinestone || m_pLattice || m_pLineFill || m_pPierce;
}

// Returns 0 with a pattern and 1 without. The pointer handed out leads into the pattern object and
// lasts no longer than that does.
int CQV_MivoObject::GetPatternFillState(const CQV_MivoPatternFill** out) const
{
    const CQV_MivoObjectPattern* pattern = GetPatternFill();
    if (out)
        *out = pattern ? &pattern->m_PatternFill : nullptr;
    return pattern ? 0 : 1;
}

void CQV_MivoObject::CopyEffectSettingsTo(CQV_MivoObject* target) const
{
    if (!target || target == this)
        return;
    // A group's first child speaks for the whole group.
    const CQV_MivoObject* source = m_Children.empty() ? this : m_Children.front();
    target->SetRhinestone(source->GetRhinestone(), true);
    // The order matters: a lattice that is present clears the rhinestones set one line earlier,
    // while a null lattice leaves them alone.
    target->SetLattice(source->GetLattice(), true);
}
