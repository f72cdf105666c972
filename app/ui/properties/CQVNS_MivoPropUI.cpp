/*
 * Maps a section's controller name to the bridge class made for it, and loads the seven section
 * views of the properties panel. A name goes through a fixed table of factory functions, and a
 * name outside the table still yields a usable bridge. Init then walks the sections of m_pCPPObj,
 * has each load its view, and keeps the resulting bridge pointers in the object's fields. The
 * pointer to the panel has to be set before Init runs, or nothing is loaded.
 */
#include "app/ui/properties/CQVNS_MivoPropUI.h"

#include <cstring>

#include "app/ui/properties/CQV_MivoPropertiesSectionUI4PosSize.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"

CQV_MivoPropDocumentViewController_Impl::~CQV_MivoPropDocumentViewController_Impl() = default;
CQV_MivoPropTextViewController_Impl::~CQV_MivoPropTextViewController_Impl() = default;
CQV_MivoPropAppearanceViewController_Impl::~CQV_MivoPropAppearanceViewController_Impl() = default;
CQV_MivoPropStyleViewController_Impl::~CQV_MivoPropStyleViewController_Impl() = default;
CQV_MivoPropPosSizeViewController_Impl::~CQV_MivoPropPosSizeViewController_Impl() = default;
CQV_MivoPropLayersViewController_Impl::~CQV_MivoPropLayersViewController_Impl() = default;
CQV_MivoPropHintsViewController_Impl::~CQV_MivoPropHintsViewController_Impl() = default;
CQV_MivoPropSectionViewController_Impl::~CQV_MivoPropSectionViewController_Impl() = default;

namespace {

// Gives the constructors one function type, so the table below can hold them as plain pointers.
template <typename Bridge>
CQVNS_Dialog_Impl* NewBridge(CQV_Dialog* pSection)
{
    return new Bridge(pSection);
}

const struct {
    const char* pController;
    CQVNS_Dialog_Impl* (*make)(CQV_Dialog*);
} kSectionBridges[] = {
    {"CQVNS_MivoPropDocumentViewController", &NewBridge<CQV_MivoPropDocumentViewController_Impl>},
    {"CQVNS_MivoPropTextViewController", &NewBridge<CQV_MivoPropTextViewController_Impl>},
    {"CQVNS_MivoPropAppearanceViewController", &NewBridge<CQV_MivoPropAppearanceViewController_Impl>},
    {"CQVNS_MivoPropStyleViewController", &NewBridge<CQV_MivoPropStyleViewController_Impl>},
    {"CQVNS_MivoPropPosSizeViewController", &NewBridge<CQV_MivoPropPosSizeViewController_Impl>},
    {"CQVNS_MivoPropLayersViewController", &NewBridge<CQV_MivoPropLayersViewController_Impl>},
    {"CQVNS_MivoPropHintsViewController", &NewBridge<CQV_MivoPropHintsViewController_Impl>},
};

// The section's bridge, once its view is loaded.
CQVNS_Dialog_Impl* LoadedBridge(CQV_MivoPropertiesSectionUI4* pSection, bool* pAll)
{
    // A section that is absent leaves a null bridge and does not count as a failure.
    if (!pSection)
        return nullptr;
    *pAll = pSection->LoadSectionView() && *pAll;
    return pSection->GetDialogImpl();
}

} // namespace

CQVNS_Dialog_Impl* QV_NewPropSectionBridge(CQV_Dialog* pSection, const char* pController)
{
    // A null name matches no entry and so reaches the plain section controller after the loop.
    for (const auto& b : kSectionBridges)
        if (pController && std::strcmp(pController, b.pController) == 0)
            return b.make(pSection);
    return new CQV_MivoPropSectionViewController_Impl(pSection);
}

bool CQVNS_MivoPropUI::Init()
{
    if (!m_pCPPObj)
        return false;
    // LoadedBridge calls LoadSectionView before it looks at this flag, so one failed view lowers
    // the result without stopping those after it.
    bool all = true;
    m_pPropDoc = LoadedBridge(m_pCPPObj->m_pDocument, &all);
    m_pPropPosSize = LoadedBridge(m_pCPPObj->m_pPosSize, &all);
    m_pPropAppearance = LoadedBridge(m_pCPPObj->m_pAppearance, &all);
    m_pPropStyle = LoadedBridge(m_pCPPObj->m_pStyle, &all);
    m_pPropText = LoadedBridge(m_pCPPObj->m_pText, &all);
    m_pPropHints = LoadedBridge(m_pCPPObj->m_pHints, &all);
    m_pPropLayers = LoadedBridge(m_pCPPObj->m_pLayers, &all);
    return all;
}
