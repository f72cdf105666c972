#pragma once
// The plain class that reaches into Qt itself.
class CQV_Leaky {
public:
    void Attach(void* view);
    int m_Align = Qt::AlignLeft;
};
