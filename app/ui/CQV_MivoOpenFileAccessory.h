#pragma once
// The open command's panel: every readable file type as a filter, and beside the file
// list (in Qt's own dialog) a picture of a project or a preview of a vector file's
// objects, made on a worker as the user moves through the files.

#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/ui/CQV_FileDialog.h"

class CQV_MivoWorkspaceHost;

class CQV_MivoOpenFileAccessory : public CQV_FileDialogAccessory {
public:
    enum : uint32_t { kRunMultiple = 2 };

    explicit CQV_MivoOpenFileAccessory(CQV_MivoWorkspaceHost* pWorkspace);
    ~CQV_MivoOpenFileAccessory() override;

    // Shows the panel; false when the user cancelled.
    bool Run(void* pOwner, uint32_t flags);
    // The filters of the panel, in the order shown.
    static void FillFilters(CQV_FileFilter& filters);
    // Picture for a project, object preview for a vector file, no change otherwise.
    bool OnSelectionChanged(const CQV_Path& path) override;
    // The chosen path, then every other chosen path; empty after a cancelled panel.
    void GetPaths(CQV_PathList* pList) const;
    // Empties the object preview.
    void ClearPreviews();

    int GetShownControl() const override;
    bool TakeShownPng(std::string& png) override;

    bool m_bPictureShown = false;  // the image control is shown
    bool m_bObjectsShown = false;  // the object preview control is shown
    CQV_Path m_Path;
    CQV_Path m_SparePath;
    std::vector<CQV_Path> m_MorePaths;
    bool m_bConfirmed = false;
    CQV_MivoWorkspaceHost* m_pWorkspace = nullptr;

private:
    struct Job;
    std::shared_ptr<Job> m_pJob;  // the preview being made, shared with its worker
};
