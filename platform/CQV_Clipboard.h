#pragma once
// The application's access to the desktop clipboard: plain text, pasted images
// (handed on as PNG files) and the program's own copied objects under
// registered type names.

#include <map>
#include <string>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"

enum {
    QV_CLIP_NONE = 0,
    QV_CLIP_TEXT = 1,
    QV_CLIP_IMAGE = 2,
    QV_CLIP_REGISTERED = 3,
};

class CQV_Clipboard {
public:
    CQV_Clipboard() = default;
    CQV_Clipboard(const CQV_Clipboard&) = delete;
    CQV_Clipboard& operator=(const CQV_Clipboard&) = delete;
    virtual ~CQV_Clipboard();

    // Calls pfnChanged(pData) on the main thread each time the desktop clipboard
    // changes, until StopWatching or destruction; false without an application.
    bool WatchChanges(void (*pfnChanged)(void*), void* pData);
    void StopWatching();

    virtual bool Open(void* /*window*/) { return true; }
    virtual bool Close() { return true; }
    virtual bool SetText(const char* pUtf8);
    virtual bool SetText(const CQV_String& text);
    virtual bool GetText(CQV_String* pOut);
    // Writes a pasted image as a PNG in a new private temporary folder (the caller
    // removes it with QV_RemoveClipboardImage); true, path untouched, without an image.
    virtual bool GetImage(CQV_Path* pOut);
    // wanted: bit 0 text, bit 1 image, bit 2 registered types. Answers the kind of
    // the first wanted offer (storing a registered type's id), or 0.
    virtual int GetAvailableFormat(unsigned wanted, unsigned long* pId, void* window);
    virtual bool RegisterFormat(const char* pName, unsigned long id);
    // The window that owns what this process puts on the clipboard.
    void SetOwnerWindow(void* pWindow) { m_pOwnerWindow = pWindow; }
    void* GetOwnerWindow() const { return m_pOwnerWindow; }

    // Puts bytes under a registered type that only this process will accept back.
    bool SetData(const char* pTypeName, const void* pBytes, long length, void* window);

    // The clipboard type under which a registered name travels.
    static std::string MimeTypeFor(const std::string& typeName);

    std::map<std::string, unsigned long> m_Formats;
    void* m_pOwnerWindow = nullptr;

private:
    struct ChangeWatch;
    ChangeWatch* m_pWatch = nullptr;
};

// "cb.png" in a new folder of its own (mode 0700) under the temporary folder.
bool QV_GetClipboardImagePath(CQV_Path* pOut);
// Removes the picture and its folder.
void QV_RemoveClipboardImage(const CQV_Path& path);
