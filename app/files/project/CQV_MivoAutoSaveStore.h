#pragma once
// The auto-saved copies of documents on disk: each document's undo folder under
// <temp>/ru/<pid>/<serial> holds the index "_mivoauto_<n>" and one "_sa_<page id>_<n>"
// file per page, all written through a temporary file and renamed into place, so a
// crash during an auto-save leaves the previous copy. The record
// (app/document/CQV_MivoAutoSave.h) is the document model's; its file work is here.

#include "app/document/CQV_MivoAutoSave.h"

class CQV_MivoData;
class CQV_MivoPage;
class CQV_MivoVeskV5;
class CQV_XmlElement;

// Writes the index when the page count differs from the one last written, then the
// current page's file (flags bit 2) or every page's file (bit 1). False when a file
// could not be written; the previous files then stay.
bool Mivo_WriteAutoSaveIndex(CQV_MivoAutoSave* autoSave, CQV_MivoData* document, int flags);

// Where recovered documents go: the recovery folder of the application's data folder.
CQV_Path Mivo_GetRecoveryFolder();

// One page file; false when the page is null or the file could not be written (the
// previous file then stays as it was).
bool Mivo_AutoSaveWritePageFile(CQV_MivoPage* page, CQV_MivoData* document, const CQV_Path& path);

// Appends the index of every copy that an ended run left under the undo root; folders
// of this process and of running instances are never touched.
bool Mivo_AutoSaveFindRecoverable(CQV_MivoAutoSave& autoSave, CQV_PathList& list);
// Recovers every index of the list; the number recovered.
int Mivo_AutoSaveRecoverAll(CQV_MivoAutoSave& autoSave, const CQV_PathList& list);
// Saves the copy as a dated project in the recovery folder, reads that back and only
// then removes the copy's folder (and its process folder once empty).
bool Mivo_AutoSaveRecover(CQV_MivoAutoSave& autoSave, const CQV_Path& indexPath);
bool Mivo_AutoSaveReadIndex(CQV_MivoAutoSave& autoSave, CQV_MivoData* document, const CQV_Path& indexPath);
bool Mivo_AutoSaveReadIndexElement(CQV_MivoAutoSave& autoSave, const CQV_XmlElement& element, CQV_MivoData* document);
bool Mivo_AutoSaveReadPageFile(const CQV_Path& path, CQV_MivoData* document);
bool Mivo_AutoSaveReadPageElement(const CQV_XmlElement& element, CQV_MivoData* document, CQV_MivoVeskV5& format);
