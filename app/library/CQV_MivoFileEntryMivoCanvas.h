#pragma once
// A mat template package of the mat library: its information from the package header
// and the names of the mats it holds.

#include <vector>

#include "app/library/CQV_MivoFileEntry.h"

class CQV_MivoDigiCanvas;

struct QV_MAT_NAME {
    CQV_String name;
    int64_t index = 0;  // of the mat within its tag
};

class CQV_MivoFileEntryMivoCanvas : public CQV_MivoFileEntry {
public:
    CQV_MivoFileEntryMivoCanvas();
    ~CQV_MivoFileEntryMivoCanvas() override;

    long GetFileId() override;
    virtual bool LoadPackage(const CQV_Path& path, unsigned flags, CQV_MivoLibraryContext* context);
    // Takes the package (also on failure); it must be a mat template package.
    virtual bool SetPackage(CQV_MivoDigiCanvas* package, const CQV_Path& path);

    bool FillMatNames();
    bool AddMatName(QV_MAT_NAME* name);
    QV_MAT_NAME* GetMatName(long index) const;
    // The first record of that name, else the first record.
    QV_MAT_NAME* FindMatName(const CQV_String& text) const;
    bool AddMatSize(CQV_String* size);
    CQV_String* GetMatSize(long index) const;
    void ClearMatSizes();

    std::vector<QV_MAT_NAME*> m_MatNames;
    std::vector<CQV_String*> m_MatSizes;
    CQV_MivoDigiCanvas* m_pPackage = nullptr;  // owned
    CQV_MivoObject* m_pPreview = nullptr;      // owned
    bool m_bInBundle = false;
};
