#pragma once
// The footer's native controllers: the footer's own, which holds the controller of
// each of its seventeen tool sections, and the sections', whose views are loaded
// with the section's initialisation and whose buttons send their tags to the section.
// The footer's background is painted by its view, not by a layer.

#include <QPointer>

#include "toolkit/ui/CQVNS_Dialog_Impl.h"

class CQVNS_MivoFooterSectionViewController : public CQVNS_DialogViewController {
};

class CQVNS_MivoFooterViewController : public CQVNS_DialogViewController {
public:
    // The section controller kept under that section class name; null for another name.
    CQVNS_MivoFooterSectionViewController** SlotFor(const char* pSectionClass);
    // The footer binds no controls itself.
    QWidget* GetNativeControl(uint64_t) const { return nullptr; }

    CQVNS_MivoFooterSectionViewController* m_SectionArrow = nullptr;
    CQVNS_MivoFooterSectionViewController* m_SectionArrowNode = nullptr;
    CQVNS_MivoFooterSectionViewController* m_SectionTextPath = nullptr;
    CQVNS_MivoFooterSectionViewController* m_SectionTextArch = nullptr;
    CQVNS_MivoFooterSectionViewController* m_SectionDraw = nullptr;
    CQVNS_MivoFooterSectionViewController* m_SectionFreehand = nullptr;
    CQVNS_MivoFooterSectionViewController* m_SectionBrush = nullptr;
    CQVNS_MivoFooterSectionViewController* m_SectionErase = nullptr;
    CQVNS_MivoFooterSectionViewController* m_SectionShapeRoundRect = nullptr;
    CQVNS_MivoFooterSectionViewController* m_SectionShapeSpiral = nullptr;
    CQVNS_MivoFooterSectionViewController* m_SectionShapePolygon = nullptr;
    CQVNS_MivoFooterSectionViewController* m_SectionShapeStar = nullptr;
    CQVNS_MivoFooterSectionViewController* m_SectionEyeDropper = nullptr;
    CQVNS_MivoFooterSectionViewController* m_SectionCrop = nullptr;
    CQVNS_MivoFooterSectionViewController* m_SectionStencilBridge = nullptr;
    CQVNS_MivoFooterSectionViewController* m_SectionRuler = nullptr;
    CQVNS_MivoFooterSectionViewController* m_SectionZoom = nullptr;
};
