#pragma once
// What the cut preview draws: for now the cut mode the preview places the job by.

#include <cstdint>

class CQV_MivoControlCutPreviewData {
public:
    void SetCutMode(int32_t mode) { m_nCutMode = mode; }
    int32_t GetCutMode() const { return m_nCutMode; }

private:
    int32_t m_nCutMode = 0;
};
