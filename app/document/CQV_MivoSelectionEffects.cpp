// The effect settings of the selected objects: common settings for the effect dialogs,
// setters that build the companions of every entry, and their refresh.

#include <memory>

#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoSelection.h"
#include "toolkit/core/CQV_Color.h"

namespace {

// Copies the first settings found and compares the later ones with them; true once they
// differ, which ends the walk.
template <typename T>
struct EffectCommonWalk {
    T& out;
    bool& mixed;
    bool found = false;

    bool Visit(const T* settings)
    {
        if (!settings)
            return false;
        if (!found) {
            out = *settings;
            found = true;
            return false;
        }
        if (*settings != out) {
            mixed = true;
            return true;
        }
        return false;
    }
};

// Depth first over the leaves below object; `containersAreLeaves` counts an empty
// container as a leaf too. Answers true when the walk must stop.
template <typename Visit>
bool EffectWalkLeaves(const CQV_MivoObject* object, bool containersAreLeaves, Visit& visit)
{
    if (object->m_Children.empty()) {
        if (!containersAreLeaves && object->IsContainer())
            return false;
        return visit(object);
    }
    for (const CQV_MivoObject* child : object->m_Children)
        if (EffectWalkLeaves(child, containersAreLeaves, visit))
            return true;
    return false;
}

int64_t EffectStonesBelow(const CQV_MivoObject* object)
{
    if (object->m_Children.empty())
        return object->m_pRhinestone ? object->m_pRhinestone->m_PathList.GetSubPathCount() : 0;
    int64_t n = 0;
    for (const CQV_MivoObject* child : object->m_Children)
        n += EffectStonesBelow(child);
    return n;
}

// Builds the effect on every entry from a copy: the settings may be an entry's own
// record, which the first entry replaces.
template <typename T>
void SetEffectOnEntries(const std::vector<CQV_MivoObject*>& entries, const T* settings,
                        bool (CQV_MivoObject::*set)(const T*, bool))
{
    std::unique_ptr<T> copy;
    if (settings)
        copy = std::make_unique<T>(*settings);
    for (CQV_MivoObject* o : entries)
        (o->*set)(copy.get(), true);
}

}  // namespace

void CQV_MivoSelection::GetCommonRhinestone(CQV_MivoRhinestoneSettings& out, bool& mixed) const
{
    EffectCommonWalk<CQV_MivoRhinestoneSettings> walk{out, mixed};
    auto visit = [&walk](const CQV_MivoObject* leaf) { return walk.Visit(leaf->GetRhinestone()); };
    for (const CQV_MivoObject* o : m_Objects)
        if (EffectWalkLeaves(o, false, visit))
            return;
}

void CQV_MivoSelection::GetCommonLineFill(CQV_MivoLineFillSettings& out, bool& mixed) const
{
    // Only the first leaf may supply the record; when it has no settings the caller's
    // initial record is what the later leaves are compared with.
    EffectCommonWalk<CQV_MivoLineFillSettings> walk{out, mixed};
    bool first = true;
    auto visit = [&](const CQV_MivoObject* leaf) {
        const CQV_MivoLineFillSettings* settings = leaf->GetLineFill();
        if (first) {
            first = false;
            walk.found = true;
            if (settings)
                out = *settings;
            return false;
        }
        return walk.Visit(settings);
    };
    for (const CQV_MivoObject* o : m_Objects)
        if (EffectWalkLeaves(o, true, visit))
            return;
}

const CQV_MivoLineFillSettings* CQV_MivoSelection::GetLineFill() const
{
    const CQV_MivoLineFillSettings* found = nullptr;
    auto visit = [&found](const CQV_MivoObject* leaf) {
        found = leaf->GetLineFill();
        return found != nullptr;
    };
    for (const CQV_MivoObject* o : m_Objects)
        if (EffectWalkLeaves(o, true, visit))
            break;
    return found;
}

void CQV_MivoSelection::GetCommonLattice(QV_LATTICE_SETTINGS& out, bool& mixed) const
{
    EffectCommonWalk<QV_LATTICE_SETTINGS> walk{out, mixed};
    for (const CQV_MivoObject* o : m_Objects)
        if (walk.Visit(o->GetLattice()))
            return;
}

void CQV_MivoSelection::GetCommonPierce(QV_PIERCE_SETTINGS& out, bool& mixed) const
{
    EffectCommonWalk<QV_PIERCE_SETTINGS> walk{out, mixed};
    for (const CQV_MivoObject* o : m_Objects)
        if (walk.Visit(o->GetPierce()))
            return;
}

bool CQV_MivoSelection::SetRhinestone(const CQV_MivoRhinestoneSettings* settings, int64_t* outCount)
{
    SetEffectOnEntries(m_Objects, settings, &CQV_MivoObject::SetRhinestone);
    if (outCount) {
        int64_t n = 0;
        for (const CQV_MivoObject* o : m_Objects)
            n += EffectStonesBelow(o);
        *outCount = n;
    }
    return true;
}

void CQV_MivoSelection::SetLattice(const QV_LATTICE_SETTINGS* settings)
{
    SetEffectOnEntries(m_Objects, settings, &CQV_MivoObject::SetLattice);
}

void CQV_MivoSelection::SetLineFill(const CQV_MivoLineFillSettings* settings)
{
    SetEffectOnEntries(m_Objects, settings, &CQV_MivoObject::SetLineFill);
}

void CQV_MivoSelection::SetPierce(const QV_PIERCE_SETTINGS* settings)
{
    SetEffectOnEntries(m_Objects, settings, &CQV_MivoObject::SetPierce);
}

bool CQV_MivoSelection::HasEffectCompanion() const
{
    for (const CQV_MivoObject* o : m_Objects)
        if (o->HasEffectCompanion())
            return true;
    return false;
}

void CQV_MivoSelection::ClearEffects(uint32_t mask)
{
    for (CQV_MivoObject* o : m_Objects)
        o->ClearEffects(mask);
}

void CQV_MivoSelection::UpdateRhinestoneAndLattice()
{
    for (CQV_MivoObject* o : m_Objects) {
        if (o->HasRhinestoneCompanion() || o->m_Type == kMivoTypeRhinestone)
            o->UpdateRhinestone();
        o->UpdateLattice();
    }
}

void CQV_MivoSelection::DrawAll(CQV_MivoGfxContext& context, uint64_t flags)
{
    constexpr uint64_t kGuideFlag = 0x40;
    const CQV_Color highlight(COLOR_PRESET_GREEN);
    for (CQV_MivoObject* o : m_Objects) {
        CQV_MivoObject* text = nullptr;
        CQV_MivoObject* guide = nullptr;
        const bool pair = o->GetTextOnPathPair(&text, &guide);
        if (pair && (flags & kGuideFlag) && guide)
            guide->Draw(context, kGuideFlag, &highlight, &o->m_LayerColor);
        uint64_t own = flags;
        if (!pair && o->m_Type != kMivoTypeShape)
            own &= ~kGuideFlag;
        o->Draw(context, own, &highlight, &o->m_LayerColor);
    }
}
