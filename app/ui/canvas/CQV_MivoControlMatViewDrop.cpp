// Drops on the mat: files go through the workspace's import dispatch, items dragged
// inside the program are placed by the workspace, pictures are imported from a PNG file
// under a unique name in the process's private temporary folder, removed after the
// import. Whatever is imported lands at the drop point.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/library/CQV_MivoControlMyLibraryThumbnails.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/canvas/CQV_MivoControlMatViewDrag.h"
#include "app/ui/canvas/Mivo_CanvasHooks.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_ProcessTemp.h"

namespace {
struct MatDraggedEntries {
    std::map<uint64_t, CQV_MivoFileEntry*> entries;
    uint64_t lastId = 0;
};

MatDraggedEntries& MatDragRegistry()
{
    static MatDraggedEntries registry;
    return registry;
}

// The picture under a name of its own in this process's private temporary folder
// (mode 0700): nothing another user or instance can guess, take over or clobber. An
// empty path when it cannot be written; nothing is left behind then.
CQV_Path MatDropWritePicture(const std::vector<unsigned char>& bytes)
{
    CQV_Path folder;
    if (!QV_GetProcessTempFolderPath(&folder))
        return CQV_Path();
    std::string name = folder.GetPathString();
    if (name.empty())
        return CQV_Path();
    if (name.back() != '/')
        name += '/';
    name += "drop-XXXXXX.png";
    const int fd = mkstemps(name.data(), 4);
    if (fd < 0)
        return CQV_Path();
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    const bool closed = close(fd) == 0;
    if (done != bytes.size() || !closed) {
        unlink(name.c_str());
        return CQV_Path();
    }
    return CQV_Path(name.c_str());
}
} // namespace

uint64_t Mivo_RegisterDraggedEntry(CQV_MivoFileEntry* entry)
{
    if (!entry)
        return 0;
    MatDraggedEntries& registry = MatDragRegistry();
    const uint64_t id = ++registry.lastId;
    registry.entries[id] = entry;
    return id;
}

CQV_MivoFileEntry* Mivo_FindDraggedEntry(uint64_t id)
{
    const MatDraggedEntries& registry = MatDragRegistry();
    const auto found = registry.entries.find(id);
    return found == registry.entries.end() ? nullptr : found->second;
}

void Mivo_ReleaseDraggedEntry(uint64_t id) { MatDragRegistry().entries.erase(id); }

// The library's grids register what they drag here, where the mat looks it up.
void Mivo_InstallDraggedEntryRegistry()
{
    Mivo_SetDraggedEntryRegistry({&Mivo_RegisterDraggedEntry, &Mivo_ReleaseDraggedEntry});
}

bool CQV_MivoControlMatUI::GetDropPlacement(double* x, double* y) const
{
    if (!m_bDropPlacement)
        return false;
    *x = m_DropX;
    *y = m_DropY;
    return true;
}

template <class Drop>
bool CQV_MivoControlMatUI::PlaceDrop(long x, long y, Drop drop)
{
    if (!m_pWorkspace || !GetPage())
        return false;
    // The pointer is where the drop happened: the workspace's drop point and the
    // placement point of the imports.
    m_LastMouseX = x;
    m_LastMouseY = y;
    ViewToDocument(&m_DropX, &m_DropY, double(x), double(y));
    m_bDropPlacement = true;
    const bool taken = drop();
    m_bDropPlacement = false;
    return taken;
}

bool CQV_MivoControlMatUI::OnViewDropFiles(const std::vector<std::string>& paths, long x, long y)
{
    if (paths.empty())
        return false;
    return PlaceDrop(x, y, [&] {
        // Each file in the order of the drag; the workspace reports what it cannot read.
        for (const std::string& path : paths)
            m_pWorkspace->OnDropFile(CQV_Path(path.c_str()));
        return true;
    });
}

bool CQV_MivoControlMatUI::OnViewDropItems(const std::vector<uint64_t>& ids, long x, long y)
{
    std::vector<CQV_MivoFileEntry*> entries;
    for (uint64_t id : ids)
        if (CQV_MivoFileEntry* entry = Mivo_FindDraggedEntry(id))
            entries.push_back(entry);
    if (entries.empty())
        return false;
    return PlaceDrop(x, y, [&] {
        QV_MIVO_DROP_RECORD record;
        record.nKind = QV_DROP_LIBRARY_ITEMS;
        record.pItems = &entries;
        return m_pWorkspace->OnDropItems(&record, 0, 0);
    });
}

bool CQV_MivoControlMatUI::OnViewDropPicture(const std::vector<unsigned char>& png, long x, long y)
{
    if (png.empty() || !m_pWorkspace || !GetPage())
        return false;
    const CQV_Path file = MatDropWritePicture(png);
    if (file.GetPathString().empty())
        return false;
    const bool taken = PlaceDrop(x, y, [&] {
        m_pWorkspace->OnDropFile(file);
        return true;
    });
    // The import has read the picture: the file goes.
    unlink(file.GetPathString().c_str());
    return taken;
}
