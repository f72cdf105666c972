#pragma once
// The native side of the property sections: each section's bridge (its view
// controller, loaded from the layout named after the controller) and the object
// that makes the seven and hands them to their sections.

#include "toolkit/ui/CQVNS_Dialog_Impl.h"

class CQV_MivoPropertiesUI4;

// The bridges of the sections; each holds its section's view and nothing more.
#define MIVO_PROP_SECTION_BRIDGE(Name)                                                                               \
    class Name : public CQVNS_Dialog_Impl {                                                                          \
    public:                                                                                                          \
        explicit Name(CQV_Dialog* pSection) : CQVNS_Dialog_Impl(pSection) {}                                        \
        ~Name() override;                                                                                            \
    };
MIVO_PROP_SECTION_BRIDGE(CQV_MivoPropDocumentViewController_Impl)
MIVO_PROP_SECTION_BRIDGE(CQV_MivoPropTextViewController_Impl)
MIVO_PROP_SECTION_BRIDGE(CQV_MivoPropAppearanceViewController_Impl)
MIVO_PROP_SECTION_BRIDGE(CQV_MivoPropStyleViewController_Impl)
MIVO_PROP_SECTION_BRIDGE(CQV_MivoPropPosSizeViewController_Impl)
MIVO_PROP_SECTION_BRIDGE(CQV_MivoPropLayersViewController_Impl)
MIVO_PROP_SECTION_BRIDGE(CQV_MivoPropHintsViewController_Impl)
MIVO_PROP_SECTION_BRIDGE(CQV_MivoPropSectionViewController_Impl)
#undef MIVO_PROP_SECTION_BRIDGE

// The bridge class of the section whose controller (and layout) has that name;
// a plain section controller for any other name.
CQVNS_Dialog_Impl* QV_NewPropSectionBridge(CQV_Dialog* pSection, const char* pController);

// Loads the sections' views, in the order Document, PosSize, Appearance, Style,
// Text, Hints, Layers; each section binds its controls as its view loads.
class CQVNS_MivoPropUI {
public:
    // False when a view could not be loaded (the others still are).
    bool Init();

    CQVNS_Dialog_Impl* m_pPropDoc = nullptr;
    CQVNS_Dialog_Impl* m_pPropPosSize = nullptr;
    CQVNS_Dialog_Impl* m_pPropAppearance = nullptr;
    CQVNS_Dialog_Impl* m_pPropStyle = nullptr;
    CQVNS_Dialog_Impl* m_pPropText = nullptr;
    CQVNS_Dialog_Impl* m_pPropHints = nullptr;
    CQVNS_Dialog_Impl* m_pPropLayers = nullptr;
    // Not owned.
    CQV_MivoPropertiesUI4* m_pCPPObj = nullptr;
};
