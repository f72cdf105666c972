#pragma once
// What a window that talks to the store needs of the workspace, and the mix-in that
// turns a request's status into words for the user.

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/core/TQV_Event.h"

class CQV_AppInstance;
class CQV_Path;
class CQV_String;
class CQV_MivoDownloadManager;
class CQV_Image;
class CQV_MivoOnlineAccount;
class CQV_MivoPublishItem;
class CQV_MivoOnlineAccountSession;

// Implemented by the workspace: the online windows sit below it and reach it only here.
class CQV_MivoOnlineHost {
public:
    virtual ~CQV_MivoOnlineHost() = default;
    virtual CQV_MivoOnlineAccount* GetOnlineAccount() = 0;
    virtual CQV_MivoOnlineAccountSession* GetOnlineSession() = 0;
    virtual CQV_MivoDownloadManager* GetDownloadManager() = 0;
    // The file ids of the library's indexed designs (1), fonts (2), patterns (4) ...
    virtual void GetLibraryFileIds(std::vector<int>& ids, unsigned long kinds) = 0;
    // Shows the download window; bit 2 refreshes its list, bit 1 starts the queue when idle.
    virtual void ShowDownloadManager(int flags) = 0;
    virtual void OnModalDialogEnd(int64_t code) = 0;
    // Runs the sign-in window; its result event fires with 0 after a sign-in.
    virtual void RunLoginDialog(TQV_Delegate1<long>* pResultDelegate) = 0;
    // The user's "My Patterns" folder from the application settings; false when unknown.
    virtual bool GetMyPatternsFolder(CQV_Path* pFolder)
    {
        (void)pFolder;
        return false;
    }
    // Appends the design categories, the "no category" placeholder first; the list
    // owns the new strings.
    virtual void FillDesignCategories(std::vector<CQV_String*>& list) { (void)list; }
    // The design library's folder that imported designs go in; false when unknown.
    virtual bool GetLibraryImportFolder(CQV_Path* pFolder)
    {
        (void)pFolder;
        return false;
    }
    // A drawing file's picture by the reader of its kind, at 24 bits a pixel.
    virtual bool RenderDrawingPicture(const CQV_Path& path, CQV_Image* pImage)
    {
        (void)path;
        (void)pImage;
        return false;
    }
    // The item's drawing read and written as a design package at the target, with the
    // item's title, category, keywords and description. Runs on a worker.
    virtual bool WriteDrawingPackage(const CQV_MivoPublishItem& item, const CQV_Path& target)
    {
        (void)item;
        (void)target;
        return false;
    }
};

class CQV_MivoOnlineAccountErrorHandler {
public:
    explicit CQV_MivoOnlineAccountErrorHandler(CQV_MivoOnlineHost* pHost) : m_pHost(pHost) {}
    virtual ~CQV_MivoOnlineAccountErrorHandler() = default;

    virtual void* GetParentWindow() = 0;
    virtual CQV_AppInstance* GetAppInstance() = 0;
    // Shows the status now, or from the main thread's loop when post is set.
    virtual void ReportStatus(long status, bool post);
    virtual void OnSuccess() {}
    // 0 calls OnSuccess; known failures show their text, others the status number;
    // then the result event fires with the status.
    virtual void ShowStatus(long status);
    virtual void RequestLogin(bool post);
    virtual void OnLoginRequired() {}
    virtual void OnRefresh() {}

    // The message text of a failure status (0 for success).
    static unsigned long StatusTextId(long status);
    // The words the user reads for a failure status.
    static CQV_String StatusText(long status);

    TQV_Event<long> m_ResultEvent;
    CQV_MivoOnlineHost* m_pHost;

protected:
    // Work posted to the main thread runs only while the handler still exists.
    std::weak_ptr<int> GetLifeToken() const { return m_pLife; }

private:
    std::shared_ptr<int> m_pLife = std::make_shared<int>(0);
};
