#pragma once
// The well-known folders of the running application, registered per owner; the
// application registers one set for its main owner at start-up.
#include "toolkit/core/CQV_Path.h"

// Folder numbers of MIVO_APP_CONTEXT::folders.
enum : int {
    kMivo_FolderAssets = 0,
    kMivo_FolderApplication = 1,
    kMivo_FolderUser = 2,
    kMivo_FolderShared = 3,
    kMivo_FolderLogs = 4,
    kMivo_FolderMyProjects = 5,
    kMivo_FolderMyDesigns = 6,
    kMivo_FolderMyFonts = 7,
    kMivo_FolderMyPatterns = 8,
    kMivo_FolderMyMats = 9,
    kMivo_FolderFavorites = 10,
    kMivo_FolderPexa = 11,
    kMivo_FolderPrefs = 12,
    kMivo_FolderRecovery = 13,
    kMivo_FolderDesignDownloads = 14,
    kMivo_FolderPatternDownloads = 15,
    kMivo_FolderFontDownloads = 16,
    kMivo_FolderProjectDownloads = 17,
    kMivo_FolderPartnerDownloads1 = 18,
    kMivo_FolderPartnerDownloads2 = 19,
    kMivo_FolderData = 20,
    kMivo_FolderDeviceTest = 21,
    kMivo_FolderPens = 22,
    kMivo_FolderPalettes = 23,
    kMivo_FolderMats = 24,
    kMivo_FolderGradients = 25,
    kMivo_FolderLineStyles = 26,
    kMivo_FolderPresets = 27,
    kMivo_FolderCutPlugins = 29,
    kMivo_FolderCount = 30,
};

struct MIVO_APP_CONTEXT {
    CQV_Path folders[kMivo_FolderCount];
    const void* pOwner = nullptr;
};

// The owner's context, made (with the temporary folders set) when it has none; it becomes current.
MIVO_APP_CONTEXT* Mivo_CreateAppContext(const void* owner);
// The owner's context; a null owner gives the first one registered. Null when none fits.
MIVO_APP_CONTEXT* Mivo_GetAppContext(const void* owner);
// The context of the application's main owner, made when missing.
MIVO_APP_CONTEXT* Mivo_GetMainAppContext();
MIVO_APP_CONTEXT* Mivo_GetCurrentAppContext();
// The main owner's token.
const void* Mivo_GetMainAppOwner();

// Fills the folders below the per-user data folder and the temporary folder, as start-up does.
void Mivo_FillAppContext(MIVO_APP_CONTEXT* context, const CQV_Path& userFolder, const CQV_Path& tempFolder,
                         const CQV_Path& applicationFolder, const CQV_Path& sharedFolder);
bool Mivo_CreateAppFolders(MIVO_APP_CONTEXT* context);

bool Mivo_GetLibraryFolder(const MIVO_APP_CONTEXT* context, CQV_Path* path);
bool Mivo_GetPatternsFolder(const MIVO_APP_CONTEXT* context, CQV_Path* path);
bool Mivo_GetMatsFolder(const MIVO_APP_CONTEXT* context, CQV_Path* path);
// Deletes the plain files of the folder and keeps its sub-folders.
void Mivo_EmptyAssetsFolder(const CQV_Path& folder);
