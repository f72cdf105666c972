#pragma once
// The SVG and picture export options windows. Their controls are not built yet: each
// writes the file at once with the options record as the settings filled it.

#include <cstdint>

#include "app/ui/CQV_MivoFileOpenRequest.h"

class CQV_MivoWorkspaceHost;
struct CQV_MivoExportImageOptionsData;

class CQV_MivoExportImageOptionsDialog {
public:
    static constexpr const char* kController = "CQVNS_MivoExportImageOptionsWindowController";
    static constexpr int64_t kParameter = 2921;

    CQV_MivoExportImageOptionsDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoExportImageOptionsData* pOptions,
                                     const CQV_MivoFileOpenRequest& request)
        : m_pWorkspace(pWorkspace), m_pOptions(pOptions), m_Request(request)
    {
    }
    virtual ~CQV_MivoExportImageOptionsDialog() = default;

    // 'ok  ' when the file was written, else 'not!'.
    int64_t Run(void* pParent);

    CQV_MivoWorkspaceHost* m_pWorkspace = nullptr;     // not owned
    CQV_MivoExportImageOptionsData* m_pOptions = nullptr;  // not owned
    CQV_MivoFileOpenRequest m_Request;
};

class CQV_MivoExportImageOptionsDialog4 : public CQV_MivoExportImageOptionsDialog {
public:
    static constexpr const char* kController = "CQVNS_MivoExportImageOptions4WindowController";
    using CQV_MivoExportImageOptionsDialog::CQV_MivoExportImageOptionsDialog;
};
