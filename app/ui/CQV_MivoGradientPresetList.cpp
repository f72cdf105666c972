/*
 * Keeps lists of gradient presets and a registry that finds a list by its owner key. AddDefaults
 * and LoadFolder both append through Add, which hands the preset to the list, and Clear deletes
 * what the list holds. The free functions all work on the one registry in this file.
 */
#include "app/ui/CQV_MivoGradientPresetList.h"

#include <strings.h>

#include <memory>

#include "app/ui/MivoOwnerRegistry_p.h"

namespace {

MivoOwnerRegistry<CQV_MivoGradientPresetList>& GradientPresetLists()
{
    // Being local to the function, the registry is built on the first call, so it is ready even
    // when that call comes during static initialisation.
    static MivoOwnerRegistry<CQV_MivoGradientPresetList> s_Lists;
    return s_Lists;
}

} // namespace

void CQV_MivoGradientPresetList::Clear()
{
    // The default points at one of the presets deleted below and owns nothing, so it is reset
    // along with them.
    m_pDefault = nullptr;
    for (CQV_MivoGradient* preset : m_Presets)
        delete preset;
    m_Presets.clear();
}

void CQV_MivoGradientPresetList::AddDefaults()
{
    const struct {
        const char* pName;
        int nKind;
    } kBuiltIn[] = {{"BW Linear", 0}, {"BW Radial", 1}};
    for (const auto& builtIn : kBuiltIn) {
        // A new gradient already runs from black to white.
        auto* preset = new CQV_MivoGradient(true);
        preset->SetName(CQV_String(builtIn.pName));
        preset->SetKind(builtIn.nKind);
        Add(preset);
        // The first preset becomes the default only if none is set. A second call without Clear
        // adds another pair and keeps the earlier default.
        if (!m_pDefault)
            m_pDefault = preset;
    }
}

bool CQV_MivoGradientPresetList::Add(CQV_MivoGradient* pGradient)
{
    if (!pGradient)
        return false;
    // The pointer must come from new and be added only once, since Clear deletes each entry.
    m_Presets.push_back(pGradient);
    return true;
}

CQV_MivoGradient* CQV_MivoGradientPresetList::GetAt(int64_t index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_Presets[size_t(index)];
}

bool CQV_MivoGradientPresetList::LoadFolder(const CQV_Path& folder)
{
    CQV_PathList entries;
    folder.GetChildPaths(&entries);
    for (long i = 0; i < entries.GetCount(); ++i) {
        const CQV_Path* entry = entries.GetAt(i);
        if (!entry || strcasecmp(entry->GetExtension().c_str(), "grad") != 0)
            continue;
        // The unique_ptr frees a preset whose file does not read; release gives it up only when
        // the list takes over.
        auto preset = std::make_unique<CQV_MivoGradient>(false);
        // A file that does not read is left out.
        if (preset->ReadFile(*entry))
            Add(preset.release());
    }
    return true;
}

CQV_MivoGradientPresetList* Mivo_CreateGradientPresetList(const void* pOwnerKey)
{
    return GradientPresetLists().Create(pOwnerKey);
}

CQV_MivoGradientPresetList* Mivo_FindGradientPresetList(const void* pOwnerKey)
{
    return GradientPresetLists().Find(pOwnerKey);
}

bool Mivo_DeleteGradientPresetList(const void* pOwnerKey)
{
    return GradientPresetLists().Remove(pOwnerKey);
}

void Mivo_DeleteGradientPresetLists()
{
    GradientPresetLists().Clear();
}
