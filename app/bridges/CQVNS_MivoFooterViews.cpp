/*
 * Registers the footer's controller and those of its sections, and keeps each section's controller
 * in the footer member meant for it. One table pairs every section class name with its member;
 * registration walks it for the names, and QV_KeepFooterSection looks a name up in it to find
 * where to store the section. All sections share one controller class, so only the name tells them
 * apart.
 */
#include "app/bridges/CQVNS_MivoFooterViews.h"

#include <cstring>

#include "app/bridges/CQV_MivoFooterViews.h"

namespace {

constexpr const char* kFooterClass = "CQVNS_MivoFooterViewController";

// The section layouts and the member that keeps each one's controller.
struct FooterSectionRow {
    const char* pClass;
    // A pointer to member, not to an object: it names the field and is applied to a particular
    // footer in SlotFor.
    CQVNS_MivoFooterSectionViewController* CQVNS_MivoFooterViewController::*pMember;
};

// A new section needs a row here and a member in the footer controller; registration and lookup
// then follow by themselves. The names should be unique, since the lookup stops at the first
// match.
constexpr FooterSectionRow kFooterSections[] = {
    {"CQVNS_MivoFooterSectionArrowViewController", &CQVNS_MivoFooterViewController::m_SectionArrow},
    {"CQVNS_MivoFooterSectionArrowNodeViewController", &CQVNS_MivoFooterViewController::m_SectionArrowNode},
    {"CQVNS_MivoFooterSectionTextPathViewController", &CQVNS_MivoFooterViewController::m_SectionTextPath},
    {"CQVNS_MivoFooterSectionTextArchViewController", &CQVNS_MivoFooterViewController::m_SectionTextArch},
    {"CQVNS_MivoFooterSectionDrawViewController", &CQVNS_MivoFooterViewController::m_SectionDraw},
    {"CQVNS_MivoFooterSectionFreehandViewController", &CQVNS_MivoFooterViewController::m_SectionFreehand},
    {"CQVNS_MivoFooterSectionBrushViewController", &CQVNS_MivoFooterViewController::m_SectionBrush},
    {"CQVNS_MivoFooterSectionEraseViewController", &CQVNS_MivoFooterViewController::m_SectionErase},
    {"CQVNS_MivoFooterSectionShapeRoundRectViewController", &CQVNS_MivoFooterViewController::m_SectionShapeRoundRect},
    {"CQVNS_MivoFooterSectionShapeSpiralViewController", &CQVNS_MivoFooterViewController::m_SectionShapeSpiral},
    {"CQVNS_MivoFooterSectionShapePolygonViewController", &CQVNS_MivoFooterViewController::m_SectionShapePolygon},
    {"CQVNS_MivoFooterSectionShapeStarViewController", &CQVNS_MivoFooterViewController::m_SectionShapeStar},
    {"CQVNS_MivoFooterSectionEyeDropperViewController", &CQVNS_MivoFooterViewController::m_SectionEyeDropper},
    {"CQVNS_MivoFooterSectionCropViewController", &CQVNS_MivoFooterViewController::m_SectionCrop},
    {"CQVNS_MivoFooterSectionStencilViewController", &CQVNS_MivoFooterViewController::m_SectionStencilBridge},
    {"CQVNS_MivoFooterSectionRulerViewController", &CQVNS_MivoFooterViewController::m_SectionRuler},
    {"CQVNS_MivoFooterSectionZoomViewController", &CQVNS_MivoFooterViewController::m_SectionZoom},
};

CQVNS_DialogViewController* MakeFooterController()
{
    return new CQVNS_MivoFooterViewController;
}

CQVNS_DialogViewController* MakeFooterSectionController()
{
    return new CQVNS_MivoFooterSectionViewController;
}

} // namespace

// Returns the address of the member, so that the caller can write to it. The name ending in
// SectionZoomViewController matches the last row and gives the address of m_SectionZoom. A null or
// unknown name gives null.
CQVNS_MivoFooterSectionViewController** CQVNS_MivoFooterViewController::SlotFor(const char* pSectionClass)
{
    for (const FooterSectionRow& row : kFooterSections)
        if (pSectionClass && std::strcmp(row.pClass, pSectionClass) == 0)
            return &(this->*row.pMember);
    return nullptr;
}

void QV_RegisterFooterViews()
{
    static bool s_bDone = false;
    if (s_bDone)
        return;
    // Set before the registrations, so a call that came in during them would return at once.
    s_bDone = true;
    QV_RegisterViewController(kFooterClass, &MakeFooterController);
    for (const FooterSectionRow& row : kFooterSections)
        QV_RegisterViewController(row.pClass, &MakeFooterSectionController);
}

bool QV_KeepFooterSection(QV_NATIVE_CONTROLLER pFooter, const char* pSectionClass, QV_NATIVE_CONTROLLER pSection)
{
    // The static cast is unchecked, so the handle must really stand for a CQVNS_Controller; the
    // dynamic cast then tests for the footer class. Null passes through both and ends in false.
    auto* footer = dynamic_cast<CQVNS_MivoFooterViewController*>(static_cast<CQVNS_Controller*>(pFooter));
    auto* section = dynamic_cast<CQVNS_MivoFooterSectionViewController*>(static_cast<CQVNS_Controller*>(pSection));
    CQVNS_MivoFooterSectionViewController** slot = footer ? footer->SlotFor(pSectionClass) : nullptr;
    // Only a missing footer or an unknown name fails. A null section empties the slot and still
    // returns true, and a controller stored there earlier is replaced without being deleted.
    if (!slot)
        return false;
    *slot = section;
    return true;
}
