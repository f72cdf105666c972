#pragma once
// The native side of the file dialogs: one Qt file dialog per question, with
// the filters as name filters (the "Format:" choice) when asked.

#include <cstdint>

class CQV_FileDialog;
class CQV_FileDialogSettings;
class CQV_FileDialogResult;

class CQVNS_FileDialog_Impl {
public:
    explicit CQVNS_FileDialog_Impl(CQV_FileDialog* pOwner) : m_pOwner(pOwner) {}

    void* m_pNative = nullptr;
    CQV_FileDialog* m_pOwner = nullptr;
};

// True when MIVORA_QT_FILE_DIALOGS is set: Qt's own widget dialog instead of
// the desktop's (tests drive its widgets).
bool QV_UseQtFileDialogs();

class CQVNS_FileDialog {
public:
    // Each answers 'ok  ' when the user confirmed, else 'not!'.
    static uint64_t ShowOpenDialog(CQV_FileDialogSettings* pSettings, CQV_FileDialogResult* pResult);
    static uint64_t ShowSaveDialog(CQV_FileDialogSettings* pSettings, CQV_FileDialogResult* pResult);
    static uint64_t ShowChooseFolderDialog(CQV_FileDialogSettings* pSettings, CQV_FileDialogResult* pResult);
};
