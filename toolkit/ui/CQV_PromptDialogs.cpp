/*
 * Asks the user about existing files, missing files and warnings, and keeps two process-wide lists
 * beside these prompts. Each dialog attaches its controls in OnInitDialog, and its OnCommand turns
 * a button's command into the code that ends the modal run. The folder list is filled by
 * QV_AddRelocationFolder and searched by QV_FindRelocatedFile in the same order. The named entries
 * are raw pointers that belong to their list once added, and clearing the list deletes them.
 */
#include "toolkit/ui/CQV_PromptDialogs.h"

#include <memory>
#include <string>

namespace {

constexpr unsigned long kReplaceQuestion = 24400;
constexpr unsigned long kMissingTitle = 24401;
constexpr unsigned long kMissingText = 24402;

constexpr int64_t kOk = int64_t(QV_FourCC("ok  "));
constexpr int64_t kNot = int64_t(QV_FourCC("not!"));

std::vector<std::unique_ptr<CQV_Path>>& RelocationFolders()
{
    static std::vector<std::unique_ptr<CQV_Path>> s_Folders;
    return s_Folders;
}

} // namespace

// ---- replace ----

bool CQV_FileReplaceDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("sTxt"), &m_Text);
    AttachControl(QV_FourCC("ok  "), &m_Buttons[0]);
    AttachControl(QV_FourCC("bDnt"), &m_Buttons[1]);
    AttachControl(QV_FourCC("bStp"), &m_Buttons[2]);
    AttachControl(QV_FourCC("cAll"), &m_checkAll);
    CQV_String text;
    // The loaded text is itself the format string and receives one argument, the file name as a C
    // string. Any wording of this text must therefore ask for no more than that.
    text.Format(CQV_String(kReplaceQuestion).GetString(), m_File.GetFilenameString().c_str());
    m_Text.SetTextString(text, false);
    return true;
}

int CQV_FileReplaceDialog::OnCommand(uint64_t command, int64_t*)
{
    // The box only shifts the replace and keep answers: 'bDnt' gives 1002 when it is clear and
    // 1003 when ticked. Stop ignores it.
    const bool all = m_checkAll.GetCheck();
    if (command == QV_FourCC("ok  "))
        EndDialog(all ? kReplaceAll : kReplace);
    else if (command == QV_FourCC("bDnt"))
        EndDialog(all ? kKeepAll : kKeep);
    else if (command == QV_FourCC("bStp"))
        EndDialog(kStop);
    else
        return 0;
    return 1;
}

int64_t CQV_FileReplaceDialog::RunReplace(void* pParent)
{
    if (!LoadDialog(QV_GetAppInstance(), kControllerClass, pParent, 0))
        return -1;
    return RunModal();
}

int64_t QV_AskReplaceFile(const CQV_Path& file, void* pParent, int64_t value)
{
    // Callers can't tell this -1 from the one RunReplace gives when the window fails to load.
    if (!file.FileExists())
        return -1;
    CQV_FileReplaceDialog dialog(file, value);
    return dialog.RunReplace(pParent);
}

// ---- relocate ----

bool CQV_FileRelocatePromptDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("sTit"), &m_Texts[0]);
    AttachControl(QV_FourCC("sTxt"), &m_Texts[1]);
    AttachControl(QV_FourCC("ok  "), &m_Buttons[0]);
    AttachControl(QV_FourCC("bCan"), &m_Buttons[1]);
    AttachControl(QV_FourCC("bDnt"), &m_Buttons[2]);
    AttachControl(QV_FourCC("bRep"), &m_Buttons[3]);
    CQV_String title;
    title.Format(CQV_String(kMissingTitle).GetString(), m_pMissing ? m_pMissing->GetFilenameString().c_str() : "");
    m_Texts[0].SetTextString(title, false);
    m_Texts[1].SetTextId(kMissingText);
    return true;
}

// The codes 1001 and 1002 mean skip and replace here, but replace all and keep in
// CQV_FileReplaceDialog, so a code must be read together with the dialog that gave it.
int CQV_FileRelocatePromptDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("ok  "))
        EndDialog(kOk);
    else if (command == QV_FourCC("bCan"))
        EndDialog(kNot);
    else if (command == QV_FourCC("bDnt"))
        EndDialog(kSkip);
    else if (command == QV_FourCC("bRep"))
        EndDialog(kReplaceBy);
    else
        return 0;
    return 1;
}

int64_t CQV_FileRelocatePromptDialog::RunPrompt(void* pParent)
{
    if (!LoadDialog(QV_GetAppInstance(), kControllerClass, pParent, 0))
        return -1;
    return RunModal();
}

// ---- warning ----

bool CQV_WarningDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("cDwm"), &m_checkDontWarn);
    return true;
}

int CQV_WarningDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("ok  ")) {
        // A ticked box stops the warning from being shown again.
        if (m_pShowAgain)
            *m_pShowAgain = !m_checkDontWarn.GetCheck();
        EndDialog(kOk);
    } else if (command == QV_FourCC("not!")) {
        EndDialog(kNot);
    } else {
        return 0;
    }
    return 1;
}

namespace {

int64_t RunWarning(const char* pControllerClass, void* pParent, bool* pShowAgain)
{
    CQV_WarningDialog dialog(pShowAgain);
    // A null or empty class name selects the standard warning window.
    const char* controller = pControllerClass && *pControllerClass ? pControllerClass : CQV_WarningDialog::kControllerClass;
    return dialog.DoModal(QV_GetAppInstance(), controller, pParent, 60, nullptr);
}

} // namespace

bool QV_ShowWarning(const char* pControllerClass, void* pParent, bool* pShowAgain)
{
    // A null flag shows nothing. The warning's answer is dropped, so Cancel also leads to true.
    if (pShowAgain && *pShowAgain)
        RunWarning(pControllerClass, pParent, pShowAgain);
    return true;
}

int64_t QV_AskWarning(const char* pControllerClass, void* pParent, int64_t, bool* pShowAgain)
{
    // A null flag counts as clear: the caller gets 'ok  ' without a question.
    if (!pShowAgain || !*pShowAgain)
        return kOk;
    return RunWarning(pControllerClass, pParent, pShowAgain);
}

// ---- relocation folders ----

void QV_ClearRelocationFolders()
{
    RelocationFolders().clear();
}

void QV_AddRelocationFolder(const CQV_Path& file)
{
    // Folders are not checked for duplicates; one added twice is searched twice.
    RelocationFolders().push_back(std::make_unique<CQV_Path>(file.GetDirectoryString()));
}

bool QV_FindRelocatedFile(const CQV_Path& missing, CQV_Path* pFound)
{
    const std::string name = missing.GetFilenameString();
    if (name.empty())
        return false;
    for (const auto& folder : RelocationFolders()) {
        // Only the file name is carried over: a missing "/old/a.png" with the folder "/new" is
        // tried as "/new/a.png". The name alone decides the match, the contents are not compared.
        CQV_Path candidate(folder->GetPathString() + "/" + name);
        if (!candidate.FileExists())
            continue;
        // A null pFound just asks whether the file exists somewhere. When nothing is found, pFound
        // keeps its value.
        if (pFound)
            QV_CopyPath(pFound, candidate);
        return true;
    }
    return false;
}

bool QV_CopyPath(CQV_Path* pDestination, const CQV_Path& source)
{
    if (pDestination)
        *pDestination = source;
    return true;
}

// ---- named entries ----

QV_NAMED_ENTRY_LIST* QV_GetNamedEntries()
{
    // Entries left at exit are deleted with the list.
    struct Owner {
        // The vector holds plain pointers and would not delete the entries by itself.
        ~Owner() { QV_ClearNamedEntries(&list); }
        QV_NAMED_ENTRY_LIST list;
    };
    static Owner s_Entries;
    return &s_Entries.list;
}

bool QV_AddNamedEntry(QV_NAMED_ENTRY_LIST* pList, QV_NAMED_ENTRY* pEntry)
{
    // The key must be new to the list, and the name plays no part. An accepted entry must come
    // from new, since QV_ClearNamedEntries deletes it; pointers from QV_FindNamedEntry are invalid
    // after that.
    if (!pList || !pEntry || QV_FindNamedEntry(pList, pEntry->m_nKey))
        return false;
    pList->push_back(pEntry);
    return true;
}

QV_NAMED_ENTRY* QV_FindNamedEntry(const QV_NAMED_ENTRY_LIST* pList, uint64_t key)
{
    if (!pList)
        return nullptr;
    for (QV_NAMED_ENTRY* e : *pList)
        if (e->m_nKey == key)
            return e;
    return nullptr;
}

void QV_ClearNamedEntries(QV_NAMED_ENTRY_LIST* pList)
{
    if (!pList)
        return;
    for (QV_NAMED_ENTRY* e : *pList)
        delete e;
    // Without this the list would keep pointers to deleted entries; emptied, it can be filled
    // again.
    pList->clear();
}
