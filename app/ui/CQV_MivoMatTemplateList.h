#pragma once
// Lists of saved mat designs ("mivomat" files), one per owner key; the application
// uses the null key. Each list keeps its entries, the folder its template files go to
// and a handle on the installed mats database.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/library/CQV_MivoCanvasDb.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"

class CQV_XmlNodeHandle;
class CQV_XmlWriter;

struct QV_MAT_TEMPLATE_ENTRY {
    // Takes the next id of the run (1 for the first); ids are never reused.
    QV_MAT_TEMPLATE_ENTRY();

    CQV_String m_Name;
    CQV_String m_Text;
    long m_Id = 0;
};

class CQV_MivoMatTemplateList {
public:
    // The template folder is "mivotemplate" in the program's own temporary folder.
    explicit CQV_MivoMatTemplateList(const void* pOwnerKey = nullptr);
    ~CQV_MivoMatTemplateList();
    CQV_MivoMatTemplateList(const CQV_MivoMatTemplateList&) = delete;
    CQV_MivoMatTemplateList& operator=(const CQV_MivoMatTemplateList&) = delete;

    const void* GetOwner() const { return m_pOwnerKey; }
    // "Mats.dat" of the installed "Mats" folder, read-only.
    bool OpenDatabase();
    void SetPath(const CQV_Path& path) { m_TemplatePath = path; }
    const CQV_Path& GetPath() const { return m_TemplatePath; }
    // Takes the entry over; false (nothing appended) for null.
    bool AppendEntry(QV_MAT_TEMPLATE_ENTRY* pEntry);
    // Deletes the first entry with the id; false when there is none.
    bool RemoveEntry(long id);
    QV_MAT_TEMPLATE_ENTRY* EntryAt(long index) const;
    QV_MAT_TEMPLATE_ENTRY* FindEntry(long id, long* pIndex = nullptr) const;
    void DeleteEntries();
    // One new, empty entry per regular file of the folder (not its sub-folders) whose
    // extension is "mivomat" in any case. Nothing is opened, so a pipe or a device never
    // blocks; a folder that cannot be listed adds nothing. Always true.
    bool ScanMatFolder(const CQV_Path& folder);

    std::vector<std::unique_ptr<QV_MAT_TEMPLATE_ENTRY>> m_Entries;
    const void* m_pOwnerKey;
    CQV_Path m_TemplatePath;
    CQV_MivoCanvasDb m_MatsDb;
};

// Null when the key has a list already.
CQV_MivoMatTemplateList* Mivo_CreateTemplateList(const void* pOwnerKey);
CQV_MivoMatTemplateList* Mivo_FindTemplateList(const void* pOwnerKey);
bool Mivo_RemoveTemplateList(const void* pOwnerKey);
void Mivo_RemoveAllTemplateLists();

// The element's "name" attribute into out when the element has one; true in every case.
bool Mivo_ReadNameAttribute(const CQV_XmlNodeHandle& element, CQV_String& out);
// Ends an element whose last attribute value is still open: `" name="value" />` and a
// line break, the value escaped; true.
bool Mivo_WriteNameAttribute(CQV_XmlWriter& writer, const CQV_String& value);
