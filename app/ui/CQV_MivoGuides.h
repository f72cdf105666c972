#pragma once
// The ruler guides of a page, and the process-wide default for showing them.

class CQV_MivoGuides {
public:
    virtual ~CQV_MivoGuides() = default;
};

inline bool g_MivoShowGuidesDefault = true;
