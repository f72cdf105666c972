/*
 * Keeps one set of folder paths per owner in a process-wide registry and prepares those folders on
 * disk. A set starts with two paths in the temporary folder; Mivo_FillAppContext then computes the
 * others without touching the disk, and Mivo_CreateAppFolders creates them, so it has to run
 * second. That last step also sets the log folder and moves an older Data folder to its new place
 * before the new one is created. Contexts are not removed again, so pointers handed out stay valid
 * until the process ends.
 */
#include "app/cutting/drivers/CQV_MivoAppContext.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "toolkit/core/QV_Resources.h"

namespace {

// The contexts are held by pointer, so a MIVO_APP_CONTEXT* given to a caller survives the growth
// of the vector. current points into this list and owns nothing.
struct AppContextRegistry {
    std::vector<std::unique_ptr<MIVO_APP_CONTEXT>> contexts;
    MIVO_APP_CONTEXT* current = nullptr;
};

AppContextRegistry& ContextRegistry()
{
    // Built on first use, so it is ready even when a static initialiser elsewhere asks for a
    // context.
    static AppContextRegistry registry;
    return registry;
}

// Creates the folder (and its parents) when missing; false when it cannot exist.
bool EnsureAppFolder(const CQV_Path& folder)
{
    const std::string text = folder.GetPathString();
    if (text.empty())
        return false;
    std::error_code ec;
    if (std::filesystem::is_directory(text, ec))
        return true;
    // The result of this call is not used, because it is false for a folder that already exists as
    // well as for a failure. The check below decides, and it also accepts a folder that another
    // process made in the meantime.
    std::filesystem::create_directories(text, ec);
    return std::filesystem::is_directory(text, ec);
}

// Builds the path without checking that the folder exists. On false, path is left as it was.
bool ContentFolder(const MIVO_APP_CONTEXT* context, const char* name, CQV_Path* path)
{
    if (!context || !path)
        return false;
    path->SetPathInFolder(context->folders[kMivo_FolderApplication], name);
    return true;
}

// Moves what an older start-up kept in `from` into `to`; an item `to` holds already
// stays where it is in both, so nothing is overwritten or lost. A move across file
// systems copies first and removes the old item only once the copy is whole.
void MoveDataFolder(const std::filesystem::path& from, const std::filesystem::path& to)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // symlink_status does not follow links, so a `from` that is itself a link is left alone.
    // equivalent catches one folder reached by two names, for example when `to` is a link to
    // `from`.
    if (!fs::is_directory(fs::symlink_status(from, ec)) || fs::equivalent(from, to, ec))
        return;
    // With nothing at `to`, one rename moves the whole tree. It fails across file systems, and
    // then the items are moved one by one below.
    if (!fs::exists(fs::symlink_status(to, ec))) {
        fs::create_directories(to.parent_path(), ec);
        if (ec)
            return;
        fs::rename(from, to, ec);
        if (!ec)
            return;
    }
    if (!fs::is_directory(to, ec) && !fs::create_directories(to, ec))
        return;
    // The names are collected first because renaming and removing entries during the walk would
    // leave it open which ones the iterator still returns.
    std::vector<fs::path> items;
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec))
        items.push_back(it->path());
    for (const fs::path& item : items) {
        const fs::path target = to / item.filename();
        // Each item has its own error code, so one that fails stays in `from` and the others still
        // move.
        std::error_code itemError;
        const fs::file_status status = fs::symlink_status(item, itemError);
        // A real folder is merged by recursion; a link to a folder does not count as a directory
        // here and moves as a link.
        if (fs::is_directory(status)) {
            MoveDataFolder(item, target);
            continue;
        }
        if (fs::exists(fs::symlink_status(target, itemError)))
            continue;
        fs::rename(item, target, itemError);
        if (!itemError)
            continue;
        itemError.clear();
        // The copy grows under a temporary name beside the target, so a broken-off copy does not
        // stand under the final name: "a.idx" is first "a.idx.moving". The item is removed after
        // the rename has worked; after a failure the partial copy goes instead.
        const fs::path part = target.string() + ".moving";
        fs::copy(item, part, fs::copy_options::copy_symlinks, itemError);
        if (!itemError)
            fs::rename(part, target, itemError);
        if (itemError)
            fs::remove(part, itemError);
        else
            fs::remove(item, itemError);
    }
    fs::remove(from, ec);  // only when emptied
}

} // namespace

// A known owner gets its existing context back with the folders unchanged. A new one has just
// Assets and dtest set; the other paths wait for Mivo_FillAppContext, which also replaces these
// two.
MIVO_APP_CONTEXT* Mivo_CreateAppContext(const void* owner)
{
    AppContextRegistry& registry = ContextRegistry();
    for (const auto& context : registry.contexts)
        if (context->pOwner == owner) {
            registry.current = context.get();
            return registry.current;
        }
    auto context = std::make_unique<MIVO_APP_CONTEXT>();
    context->pOwner = owner;
    CQV_Path temp;
    QV_GetAppTempFolderPath(&temp);
    context->folders[kMivo_FolderAssets].SetPathInFolder(temp, "Assets");
    context->folders[kMivo_FolderDeviceTest].SetPathInFolder(temp, "dtest");
    registry.contexts.push_back(std::move(context));
    // The local pointer is empty after the move, so the address is read from the list.
    registry.current = registry.contexts.back().get();
    return registry.current;
}

// Compares owners by address and leaves current alone, unlike Mivo_CreateAppContext.
MIVO_APP_CONTEXT* Mivo_GetAppContext(const void* owner)
{
    AppContextRegistry& registry = ContextRegistry();
    if (!owner)
        return registry.contexts.empty() ? nullptr : registry.contexts.front().get();
    for (const auto& context : registry.contexts)
        if (context->pOwner == owner)
            return context.get();
    return nullptr;
}

// The address of the static is unique in the process and serves as the key; its value is not read.
const void* Mivo_GetMainAppOwner()
{
    static const char token = 0;
    return &token;
}

MIVO_APP_CONTEXT* Mivo_GetMainAppContext()
{
    if (MIVO_APP_CONTEXT* context = Mivo_GetAppContext(Mivo_GetMainAppOwner()))
        return context;
    return Mivo_CreateAppContext(Mivo_GetMainAppOwner());
}

// Null until the first context is created.
MIVO_APP_CONTEXT* Mivo_GetCurrentAppContext()
{
    return ContextRegistry().current;
}

// Data is settled first because Favorites and PEXA3 are built from it, and Prefs from PEXA3. With
// a shared folder /s this gives /s/Data/PEXA3/Prefs and /s/Recovery; with an empty one and a user
// folder /u it gives /u/Data/PEXA3/Prefs and /u/Data/PEXA3/Recovery.
void Mivo_FillAppContext(MIVO_APP_CONTEXT* context, const CQV_Path& userFolder, const CQV_Path& tempFolder,
                         const CQV_Path& applicationFolder, const CQV_Path& sharedFolder)
{
    if (!context)
        return;
    CQV_Path* f = context->folders;
    // The strings are the names on disk, so changing one points the program at a new folder and
    // leaves the existing files behind.
    const struct {
        int number;
        const char* name;
    } inUser[] = {{kMivo_FolderAssets, "Assets"},
                  {kMivo_FolderMyProjects, "My Projects"},
                  {kMivo_FolderMyDesigns, "My Designs"},
                  {kMivo_FolderMyFonts, "My Fonts"},
                  {kMivo_FolderMyPatterns, "My Patterns"},
                  {kMivo_FolderMyMats, "My Mats"},
                  {kMivo_FolderDesignDownloads, "Design Downloads"},
                  {kMivo_FolderPatternDownloads, "Pattern Downloads"},
                  {kMivo_FolderFontDownloads, "Font Downloads"},
                  {kMivo_FolderProjectDownloads, "Project Downloads"},
                  {kMivo_FolderPartnerDownloads1, "Partner Design Downloads"},
                  {kMivo_FolderPartnerDownloads2, "Partner Pattern Downloads"},
                  {kMivo_FolderData, "Data"},
                  {kMivo_FolderPens, "Pens"},
                  {kMivo_FolderPalettes, "Palettes"},
                  {kMivo_FolderMats, "Mats"},
                  {kMivo_FolderGradients, "Gradients"},
                  {kMivo_FolderLineStyles, "Line Styles"},
                  {kMivo_FolderPresets, "Presets"},
                  {kMivo_FolderCutPlugins, "CutPlugins"}};
    for (const auto& entry : inUser)
        f[entry.number].SetPathInFolder(userFolder, entry.name);
    f[kMivo_FolderApplication] = applicationFolder;
    f[kMivo_FolderUser] = userFolder;
    f[kMivo_FolderShared] = sharedFolder;
    // The indexes and favourites are the program's own data: the XDG data home, not the
    // user's documents.
    if (!sharedFolder.GetPathString().empty())
        f[kMivo_FolderData].SetPathInFolder(sharedFolder, "Data");
    f[kMivo_FolderFavorites].SetPathInFolder(f[kMivo_FolderData], "Favorites");
    f[kMivo_FolderPexa].SetPathInFolder(f[kMivo_FolderData], "PEXA3");
    f[kMivo_FolderPrefs].SetPathInFolder(f[kMivo_FolderPexa], "Prefs");
    // Recovered documents are the application's own data, kept beside its other per-user
    // data (the XDG data home), not among the user's documents.
    if (sharedFolder.GetPathString().empty())
        f[kMivo_FolderRecovery].SetPathInFolder(f[kMivo_FolderPexa], "Recovery");
    else
        f[kMivo_FolderRecovery].SetPathInFolder(sharedFolder, "Recovery");
    f[kMivo_FolderDeviceTest].SetPathInFolder(tempFolder, "dtest");
}

bool Mivo_CreateAppFolders(MIVO_APP_CONTEXT* context)
{
    if (!context)
        return false;
    CQV_Path* f = context->folders;
    bool ok = EnsureAppFolder(f[kMivo_FolderAssets]);
    // The call stands left of && so that it runs even when ok is already false; one missing folder
    // does not keep the later ones from being made.
    ok = EnsureAppFolder(f[kMivo_FolderDeviceTest]) && ok;
    if (!EnsureAppFolder(f[kMivo_FolderUser]))
        return false;
    f[kMivo_FolderLogs].SetPathInFolder(f[kMivo_FolderUser], "Logs");
    // A library's indexes left by an older start-up among the user's documents.
    CQV_Path oldData;
    oldData.SetPathInFolder(f[kMivo_FolderUser], "Data");
    // Has to come before the loop below: while the new Data folder is missing, MoveDataFolder can
    // rename the old one in a single step. Without a shared folder both paths are the same and
    // there is nothing to move.
    if (!f[kMivo_FolderData].GetPathString().empty() && !oldData.ComparePaths(f[kMivo_FolderData]))
        MoveDataFolder(oldData.GetPathString(), f[kMivo_FolderData].GetPathString());
    const int order[] = {kMivo_FolderLogs,
                         kMivo_FolderMyProjects,
                         kMivo_FolderMyDesigns,
                         kMivo_FolderMyFonts,
                         kMivo_FolderMyPatterns,
                         kMivo_FolderMyMats,
                         kMivo_FolderDesignDownloads,
                         kMivo_FolderPatternDownloads,
                         kMivo_FolderFontDownloads,
                         kMivo_FolderProjectDownloads,
                         kMivo_FolderPartnerDownloads1,
                         kMivo_FolderPartnerDownloads2,
                         kMivo_FolderData,
                         kMivo_FolderFavorites,
                         kMivo_FolderPexa,
                         kMivo_FolderPrefs,
                         kMivo_FolderRecovery,
                         kMivo_FolderPens,
                         kMivo_FolderGradients,
                         kMivo_FolderLineStyles,
                         kMivo_FolderPresets};
    for (int number : order)
        ok = EnsureAppFolder(f[number]) && ok;
    // Plug-ins are optional.
    EnsureAppFolder(f[kMivo_FolderCutPlugins]);
    return ok;
}

// This getter and the two below point into the application folder, so Mats here is not
// kMivo_FolderMats, which lies under the user folder.
bool Mivo_GetLibraryFolder(const MIVO_APP_CONTEXT* context, CQV_Path* path)
{
    return ContentFolder(context, "Library", path);
}

bool Mivo_GetPatternsFolder(const MIVO_APP_CONTEXT* context, CQV_Path* path)
{
    return ContentFolder(context, "Patterns", path);
}

bool Mivo_GetMatsFolder(const MIVO_APP_CONTEXT* context, CQV_Path* path)
{
    return ContentFolder(context, "Mats", path);
}

void Mivo_EmptyAssetsFolder(const CQV_Path& folder)
{
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.GetPathString(), ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::error_code fileError;
        // is_regular_file follows links, so is_symlink is needed for links to folders and for
        // dangling ones; remove deletes the link and not its target.
        if (it->is_regular_file(fileError) || it->is_symlink(fileError))
            std::filesystem::remove(it->path(), fileError);
    }
}
