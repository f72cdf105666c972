/*
 * Gives each tool a section type of its own without adding state or behaviour: the classes inherit
 * the constructors of CQV_MivoFooterSectionUI and override nothing, so whatever a section does
 * comes from that base.
 */
#pragma once
// The footer sections of the drawing, shape and path-text tools.

#include "app/ui/CQV_MivoFooterUI.h"

// The using line makes the base constructors available, so a section is created with the same
// arguments as the base. Without it, those constructors could not be called through the derived
// type.
class CQV_MivoFooterSectionUI_ToolFreehand : public CQV_MivoFooterSectionUI {
public:
    using CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI;
};
class CQV_MivoFooterSectionUI_ToolBrush : public CQV_MivoFooterSectionUI {
public:
    using CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI;
};
class CQV_MivoFooterSectionUI_ToolErase : public CQV_MivoFooterSectionUI {
public:
    using CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI;
};
class CQV_MivoFooterSectionUI_ToolStencilBridge : public CQV_MivoFooterSectionUI {
public:
    using CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI;
};
class CQV_MivoFooterSectionUI_ToolEyeDropper : public CQV_MivoFooterSectionUI {
public:
    using CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI;
};
class CQV_MivoFooterSectionUI_ToolCrop : public CQV_MivoFooterSectionUI {
public:
    using CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI;
};
// Being a distinct type lets overloads and templates tell this section from the others, even
// though its contents are the same.
class CQV_MivoFooterSectionUI_ToolShapeRoundRect : public CQV_MivoFooterSectionUI {
public:
    using CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI;
};
class CQV_MivoFooterSectionUI_ToolShapeStar : public CQV_MivoFooterSectionUI {
public:
    using CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI;
};
class CQV_MivoFooterSectionUI_ToolShapePolygon : public CQV_MivoFooterSectionUI {
public:
    using CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI;
};
class CQV_MivoFooterSectionUI_ToolShapeSpiral : public CQV_MivoFooterSectionUI {
public:
    using CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI;
};
class CQV_MivoFooterSectionUI_ToolTextArch : public CQV_MivoFooterSectionUI {
public:
    using CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI;
};
// A member added here affects this section alone, while one added to the base reaches all twelve.
class CQV_MivoFooterSectionUI_ToolTextPath : public CQV_MivoFooterSectionUI {
public:
    using CQV_MivoFooterSectionUI::CQV_MivoFooterSectionUI;
};
