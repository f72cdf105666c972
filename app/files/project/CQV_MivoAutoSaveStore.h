#pragma once
// The auto-saved copies of documents on disk: each document's undo folder under
// <temp>/ru/<pid>/<serial> holds the index "_mivoauto_<n>" and one "_sa_<page id>_<n>"
// file per page, all written through a temporary file and renamed into place, so a
// crash during an auto-save leaves the previous copy. The record
// (app/document/CQV_MivoAutoSave.h) is the document model's; its file work is here.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoAutoSave.h"

class CQV_MivoData;
class CQV_MivoPage;
class CQV_MivoVeskV5;
class CQV_XmlElement;
class CQV_XmlWriter;

// The save options of page files: images and patterns refer to their cached files.
constexpr uint32_t kMivoAutoSavePageOptions = 3;

// One file of the copy as it is to be written: its bytes in parts, between the writer's
// own start and end. The parts of unchanged objects are the ones kept from the last write.
struct Mivo_AutoSaveFile {
    CQV_Path path;
    std::vector<std::shared_ptr<const std::string>> parts;
    bool index = false;
};

// Writes the index when the page count differs from the one last written, then the
// current page's file (flags bit 2) or every page's file (bit 1; also while the record
// has every page due). False when a file could not be written; the previous files then stay.
bool Mivo_WriteAutoSaveIndex(CQV_MivoAutoSave* autoSave, CQV_MivoData* document, int flags);

// Where recovered documents go: the recovery folder of the application's data folder.
CQV_Path Mivo_GetRecoveryFolder();

// The files the write asks for (the index when the page count changed, then the page
// files), serialized here: only the objects changed since the last write (and those
// never written) are serialized, the others' bytes are the kept ones. The record then
// names the files. False when there is nothing to write to.
bool Mivo_PrepareAutoSave(CQV_MivoAutoSave* autoSave, CQV_MivoData* document, int flags,
                          std::vector<Mivo_AutoSaveFile>& files);
// Writes one prepared file as every copy is written (temporary file, flushed, renamed,
// folder flushed). With a ticket, the file is put in place only while the ticket still
// has that generation (a folder cleaned meanwhile stays clean).
bool Mivo_AutoSaveWriteFile(const Mivo_AutoSaveFile& file, CQV_MivoAutoSaveTicket* ticket, uint64_t generation);
// The writer the program installs: prepares on the calling thread and leaves the file
// work to a worker, which writes the queued files in order (a newer file replaces the
// same one still waiting). On the main thread with an event loop, objects that would take
// longer than a slice to serialize are serialized a slice at a time between events,
// and the write is queued after the last slice. True when the write was queued or is
// being serialized.
bool Mivo_QueueAutoSave(CQV_MivoAutoSave* autoSave, CQV_MivoData* document, int flags);
// Waits until every queued write is done (tests, and before a copy is read back); on the
// main thread, the writes still being serialized in slices are finished first.
void Mivo_AutoSaveWaitForWrites();
// How long one slice of a write's serialization on the main thread may take (at least
// one object is serialized in each); 20 ms unless a test sets it.
void Mivo_AutoSaveSetSliceTime(std::chrono::microseconds time);
// How many objects the slices of writes on the main thread have looked at since the
// start: each slice goes on where the last one stopped, so a write's slices look at
// each object a few times at most.
size_t Mivo_AutoSaveSliceLooks();
// Serializes and keeps every object of the document, so that its first auto-save has
// only the changed ones to serialize; for the worker that reads a project, before the
// document is shown.
void Mivo_AutoSaveKeepObjects(CQV_MivoAutoSave* autoSave, CQV_MivoData* document);
// The same between events on the main thread: one slice of it (the length of a write's
// slice); true when every object is kept, or a write being serialized takes them on.
bool Mivo_AutoSaveKeepSlice(CQV_MivoAutoSave* autoSave, CQV_MivoData* document);
// Adds the bytes one record keeps to another's (the objects moved from one document to
// the other); the other keeps none.
void Mivo_AutoSaveTakeKept(CQV_MivoAutoSave* into, CQV_MivoAutoSave* from);

// One page file; false when the page is null or the file could not be written (the
// previous file then stays as it was).
bool Mivo_AutoSaveWritePageFile(CQV_MivoPage* page, CQV_MivoData* document, const CQV_Path& path);
// The page file's element, through the format into the writer.
void Mivo_AutoSaveWritePageElement(CQV_MivoPage* page, CQV_MivoData* document, CQV_MivoVeskV5& format,
                                   CQV_XmlWriter& writer);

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
