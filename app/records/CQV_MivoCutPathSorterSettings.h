#pragma once
// Cut-order settings kept per document and edited by the cut-order dialog.

#include <cstdint>

class CQV_MivoCutPathSorterSettings {
public:
    int32_t m_Mode = 0;
    double m_Distance = 3.0;
    bool m_Switch1 = false;
    bool m_Switch2 = true;
    bool m_Switch3 = true;
    bool m_Switch4 = false;
};
