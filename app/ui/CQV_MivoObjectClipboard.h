#pragma once
// What the copy and paste commands keep between them, and the last options of the
// image export. The least the workspace needs: the copied trees (owned) and the
// option values; the commands that fill them are the workspace's.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/document/CQV_MivoObject.h"

class CQV_MivoObjectClipboard {
public:
    CQV_MivoObjectClipboard() = default;
    CQV_MivoObjectClipboard(const CQV_MivoObjectClipboard&) = delete;
    CQV_MivoObjectClipboard& operator=(const CQV_MivoObjectClipboard&) = delete;

    void Clear() { m_Objects.clear(); }
    bool IsEmpty() const { return m_Objects.empty(); }
    // Takes the object.
    void Add(CQV_MivoObject* pObject) { m_Objects.emplace_back(pObject); }

    std::vector<std::unique_ptr<CQV_MivoObject>> m_Objects;
    // How many times the kept objects were pasted, for the paste offset.
    int64_t m_nPasteCount = 0;
};

struct CQV_MivoExportImageOptionsData {
    int64_t nFormat = 0;
    double fResolution = 300.0;
    bool bSelectionOnly = false;
    bool bTransparent = true;
};
