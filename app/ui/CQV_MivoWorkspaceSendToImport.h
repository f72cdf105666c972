#pragma once
// Send to import: the current page written as a version-2 project file into the
// shared "Import" folder, and the running version-2 edition ("Mivora 2") told by a
// notice on the desktop session's bus to import it. Without that program running
// the user is told so and nothing is written.

#include "toolkit/core/CQV_Path.h"

class CQV_MivoWorkspaceUI;

// Kept on the stack for one send.
struct QV_SEND_TO_IMPORT {
    CQV_Path m_ImportFolder;
};

// The notice the receiving program listens for.
inline constexpr const char* kQV_SendToImportNotice = "com.orvane.mivo2.sendimport";
// The file written in the import folder, replaced on every send.
inline constexpr const char* kQV_SendToImportFile = "mivo2.vesk2";

void QV_SendToImport_Init(QV_SEND_TO_IMPORT* pRecord);
// False, after telling the user, when the receiving program does not run; else the
// import folder is resolved (and made) into the record.
bool QV_SendToImport_PrepareFolder(QV_SEND_TO_IMPORT* pRecord, void* pParent);
// True once the file is in place and the notice was posted.
bool QV_SendToImport_Send(QV_SEND_TO_IMPORT* pRecord, CQV_MivoWorkspaceUI* pWorkspace);
