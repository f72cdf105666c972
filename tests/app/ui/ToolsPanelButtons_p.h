#pragma once
// The tools panel's buttons with a view: their object names, their tools and
// whether those tools' behaviour exists (the others are disabled); a group
// button is enabled when one member works and stands for that member (the knife's
// button for crop).
#include <cstdint>
#include <vector>

namespace mivora_test {

struct ToolsPanelButtonCase {
    const char* name;
    int32_t tool;
    bool built;
};

inline const std::vector<ToolsPanelButtonCase>& ToolsPanelButtons()
{
    static const std::vector<ToolsPanelButtonCase> buttons = {
        {"m_buttonArrow", 0, true},         {"m_buttonArrowNode", 1, false},  {"m_buttonSelectLasso", 15, true},
        {"m_buttonText", 2, true},          {"m_buttonDrawBezier", 9, true},  {"m_buttonDrawFreehand", 14, true},
        {"m_buttonDrawBrush", 16, true},    {"m_buttonErase", 17, true},      {"m_buttonShapeRect", 21, true},
        {"m_buttonEyeDropper", 13, true},   {"m_buttonGradient", 18, false},  {"m_buttonCut", 20, true},
        {"m_buttonDistort", 10, true},      {"m_buttonStencilBridge", 28, false}, {"m_buttonZoomIn", 6, false},
        {"m_buttonRuler", 19, false},       {"m_buttonHand", 8, true},
    };
    return buttons;
}

} // namespace mivora_test
