#pragma once
// The undo files of documents are made of version-5 project-file elements: this installs
// the version-5 format behind the document model's undo code, and the auto-save.

class CQV_MivoData;
class CQV_MivoUndoFormat;

// A new version-5 element format for one undo write or application.
CQV_MivoUndoFormat* Mivo_NewUndoFormatV5(CQV_MivoData* document);
// Installs the format and the auto-save writer; called once at start-up.
void Mivo_RegisterUndoFormat();
