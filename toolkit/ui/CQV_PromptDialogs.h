#pragma once
// Three small dialogs that each answer one question with a result code: replace an
// existing file, where a missing file went, and whether a warning keeps being
// shown. Beside them, the folders missing files are looked for again in, and the
// named entries the library code fills.

#include <cstdint>
#include <vector>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"

// Whether to replace a file that exists: 1000 replace, 1002 keep it (1001 and 1003
// with "apply to the remaining files" ticked), 1004 stop.
class CQV_FileReplaceDialog : public CQV_Dialog {
public:
    static constexpr const char* kControllerClass = "CQVNS_FileReplaceWindowController";
    enum : int64_t { kReplace = 1000, kReplaceAll = 1001, kKeep = 1002, kKeepAll = 1003, kStop = 1004 };

    explicit CQV_FileReplaceDialog(const CQV_Path& file, int64_t value = 0) : m_File(file), m_nValue(value) {}
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // -1 when the window cannot be made.
    int64_t RunReplace(void* pParent);

    CQV_Path m_File;
    CQV_ControlStaticText m_Text;  // 'sTxt'
    CQV_ControlButton m_Buttons[3];
    CQV_ControlCheckBox m_checkAll;  // 'cAll'
    int64_t m_nValue;
};

// Where a missing file went: 'ok  ' to look for it, 'not!' cancelled, 1001 skip it,
// 1002 replace it by another.
class CQV_FileRelocatePromptDialog : public CQV_Dialog {
public:
    static constexpr const char* kControllerClass = "CQVNS_FileRelocatePromptWindowController";
    enum : int64_t { kSkip = 1001, kReplaceBy = 1002 };

    explicit CQV_FileRelocatePromptDialog(const CQV_Path* pMissing, void* pCaller = nullptr)
        : m_pMissing(pMissing), m_pCaller(pCaller)
    {
    }
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int64_t RunPrompt(void* pParent);

    const CQV_Path* m_pMissing;
    CQV_ControlStaticText m_Texts[2];  // 'sTit', 'sTxt'
    CQV_ControlButton m_Buttons[4];
    void* m_pCaller;
};

// A warning with a box to stop it: OK answers 'ok  ' and sets the caller's flag to
// whether the box is clear; Cancel answers 'not!' and leaves the flag.
class CQV_WarningDialog : public CQV_Dialog {
public:
    // The window used when the caller names none of its own.
    static constexpr const char* kControllerClass = "CQVNS_WarningWindowController";

    explicit CQV_WarningDialog(bool* pShowAgain) : m_pShowAgain(pShowAgain) {}
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    CQV_ControlCheckBox m_checkDontWarn;  // 'cDwm'
    bool* m_pShowAgain;
};

// -1 when the file does not exist (nothing shown), else the replace question's code.
int64_t QV_AskReplaceFile(const CQV_Path& file, void* pParent, int64_t value);
// Shows the caller's warning window while *pShowAgain is set; true.
bool QV_ShowWarning(const char* pControllerClass, void* pParent, bool* pShowAgain);
// 'ok  ' at once while the flag is clear, else the warning's code.
int64_t QV_AskWarning(const char* pControllerClass, void* pParent, int64_t ignored, bool* pShowAgain);

// The folders missing files are looked for in, in the order added.
void QV_ClearRelocationFolders();
// Adds the folder of the file.
void QV_AddRelocationFolder(const CQV_Path& file);
// The first registered folder holding a file of the missing one's name.
bool QV_FindRelocatedFile(const CQV_Path& missing, CQV_Path* pFound);
bool QV_CopyPath(CQV_Path* pDestination, const CQV_Path& source);

struct QV_NAMED_ENTRY {
    CQV_String m_Name;
    uint64_t m_nKey = 0;
};
using QV_NAMED_ENTRY_LIST = std::vector<QV_NAMED_ENTRY*>;
// The process-wide list the library code fills.
QV_NAMED_ENTRY_LIST* QV_GetNamedEntries();
// Takes the entry unless one with its key is listed (then the caller keeps it).
bool QV_AddNamedEntry(QV_NAMED_ENTRY_LIST* pList, QV_NAMED_ENTRY* pEntry);
QV_NAMED_ENTRY* QV_FindNamedEntry(const QV_NAMED_ENTRY_LIST* pList, uint64_t key);
// Deletes every entry.
void QV_ClearNamedEntries(QV_NAMED_ENTRY_LIST* pList);
