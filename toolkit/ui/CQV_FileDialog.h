#pragma once
// Every open, save and choose-folder question: a settings record with named
// file filters going in, a result record with the chosen paths and the index
// of the chosen format coming back.

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"

class CQVNS_FileDialog_Impl;

// Bits of CQV_FileDialogSettings::m_Flags.
enum : int64_t {
    QV_FILEDIALOG_PRESET_NAME = 0x4,
    QV_FILEDIALOG_SET_TITLE = 0x8,
    QV_FILEDIALOG_SHOW_FORMATS = 0x80,
    QV_FILEDIALOG_MULTIPLE = 0x100,
};

// Index that appends a filter at the end of the list.
constexpr int64_t kQV_FilterAppend = 0xffff;

class CQV_FileFilter {
public:
    struct FILTER_TYPE_DATA {
        std::vector<std::string> m_Extensions; // bare: "jpg", "jpeg"; "*" for all files
        char m_SourcePattern[32] = {};
    };
    struct FILTER_TYPE {
        std::string m_Name;
        int64_t m_Reserved = 0;
        std::vector<FILTER_TYPE_DATA*> m_Data;
        ~FILTER_TYPE();
    };
    struct FILTER_LIST {
        CQV_String m_Name;
        std::vector<CQV_String> m_Patterns;
    };

    CQV_FileFilter() = default;
    CQV_FileFilter(const CQV_FileFilter&) = delete;
    CQV_FileFilter& operator=(const CQV_FileFilter&) = delete;
    ~CQV_FileFilter();

    bool AddFilter(const char* pName, int64_t nPatterns, const char* const* pPatterns, int64_t nIndex);
    bool AddExtension(const char* pPattern, const char* pName = nullptr, int64_t nReserved = 0,
                      int64_t nIndex = kQV_FilterAppend);
    bool AddAllFiles(int64_t nIndex = kQV_FilterAppend);
    bool BeginFilter(const char* pName);
    // A pattern joins the pending filter; null commits it at the end of the list.
    bool AddPattern(const char* pPattern);
    bool AddFilterFromList(const FILTER_LIST& list, int64_t nIndex = kQV_FilterAppend);

    FILTER_TYPE* GetFilter(int64_t nIndex) const;
    int64_t GetFilterCount() const { return static_cast<int64_t>(m_Filters.size()); }
    static bool FilterMatches(const FILTER_TYPE* pFilter, const char* pExtension);
    static bool GetFirstPattern(const FILTER_TYPE* pFilter, CQV_String* pOut);
    bool ContainsExtension(const char* pExtension) const;
    // Per filter: the name, a NUL, its extensions joined by ";", a NUL.
    bool BuildFilterBuffer(std::vector<char>* pOut) const;
    bool BuildNameArray(std::vector<std::string>* pOut) const;
    static void DumpFilter(const FILTER_TYPE* pFilter, CQV_LogFile* pLog);

    // Preset lists, appended.
    bool AddImageFilters();
    bool AddSoundFilters();
    bool AddVideoFilters();
    bool AddFlashFilters();
    bool AddFlashSourceFilters();
    bool AddTextFilters();

private:
    void Insert(FILTER_TYPE* pFilter, int64_t nIndex);
    bool AddGroup(const char* pAllName, const std::vector<const char*>& patterns);

    std::vector<FILTER_TYPE*> m_Filters;
    CQV_String m_PendingName;
    std::vector<std::string> m_PendingPatterns;
};

// What an open panel shows beside its file list: a picture of the highlighted file or
// a preview of its objects. Only Qt's own dialog takes one; the desktop's takes none, so
// there the accessory is never asked.
class CQV_FileDialogAccessory {
public:
    enum { kShowNone = 0, kShowPicture = 1, kShowObjects = 2 };
    virtual ~CQV_FileDialogAccessory() = default;
    // The highlighted file changed; false when what is shown stays as it was.
    virtual bool OnSelectionChanged(const CQV_Path& path) = 0;
    // Which of the two previews is shown.
    virtual int GetShownControl() const = 0;
    // The shown preview's PNG bytes once made (made away from the window's thread);
    // false while it is still being made. Empty bytes: nothing to show.
    virtual bool TakeShownPng(std::string& png) = 0;
};

class CQV_FileDialogSettings {
public:
    CQV_FileDialogSettings();

    int64_t m_Flags = 0;
    CQV_String m_Text1;
    CQV_FileFilter m_Filters;
    int64_t m_Word = 0;
    CQV_String m_Text2;
    CQV_Path m_Folder;
    uint32_t m_CreatorCode;
    uint32_t m_FileTypeCode;
    CQV_String m_FileName;
    CQV_String m_Title;
    CQV_String m_Text3;
    CQV_String m_Text4;
    CQV_String m_Text5;
    CQV_FileDialogAccessory* m_pAccessory = nullptr;  // not owned; open panels only
};

class CQV_FileDialogResult {
public:
    CQV_FileDialogResult() = default;
    void GetPaths(CQV_PathList* pList) const;

    int64_t m_SelectedFormat = 0;
    int64_t m_PathCount = 0;
    CQV_Path m_Path;
    std::vector<CQV_Path> m_MorePaths;
    bool m_bValid = false;
};

class CQV_FileDialog {
public:
    enum { kModeSave = 0, kModeOpen = 1, kModeFolder = 2, kModeFolderAlt = 3 };

    explicit CQV_FileDialog(int nMode);
    CQV_FileDialog(const CQV_FileDialog&) = delete;
    CQV_FileDialog& operator=(const CQV_FileDialog&) = delete;
    virtual ~CQV_FileDialog();

    // Runs the panel; true in every case, the result's valid flag tells.
    bool DoModal(CQV_FileDialogSettings* pSettings, CQV_FileDialogResult* pResult);
    int GetMode() const { return m_nMode; }

private:
    CQVNS_FileDialog_Impl* m_pImpl = nullptr;
    [[maybe_unused]] int64_t m_Word = 0;
    int m_nMode = kModeOpen;
    CQV_FileDialogSettings* m_pSettings = nullptr;
};

// Answers the panels instead of the user (tests install one); null brings the
// panels back. It fills the result as a panel would, valid flag included.
using QV_FileDialogChooser = void (*)(int nMode, const CQV_FileDialogSettings& settings,
                                      CQV_FileDialogResult* pResult);
void QV_SetFileDialogChooser(QV_FileDialogChooser chooser);

class CQV_FileDialogSave : public CQV_FileDialog {
public:
    CQV_FileDialogSave() : CQV_FileDialog(kModeSave) {}
};
class CQV_FileDialogOpen : public CQV_FileDialog {
public:
    CQV_FileDialogOpen() : CQV_FileDialog(kModeOpen) {}
};
class CQV_FileDialogFolder : public CQV_FileDialog {
public:
    CQV_FileDialogFolder() : CQV_FileDialog(kModeFolderAlt) {}
};
