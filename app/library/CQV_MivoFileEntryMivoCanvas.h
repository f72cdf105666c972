#pragma once
// A mat template package of the mat library: its information from the package header
// and the names of the mats it holds.

#include <utility>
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
    bool IsPreviewLoaded() override;
    bool LoadPreview(CQV_MivoLibraryContext* context) override;
    bool FreePreview() override;
    CQV_MivoObject* GetPreviewImage(CQV_MivoLibraryContext* context) override;
    // The stored picture, shrunk to the box when larger and centred in it.
    bool DrawThumbnail(CQV_MivoGfxContext* gc, const CQV_Rect<long>& box, unsigned flags) override;
    // The stored picture fitted to the box, at its left-top corner.
    bool DrawPreview(CQV_MivoGfxContext* gc, const CQV_Rect<long>& box) override;
    CQV_Icon* CreateIcon(long size) override;
    virtual bool LoadPackage(const CQV_Path& path, unsigned flags, CQV_MivoLibraryContext* context);
    // Takes the package (also on failure); it must be a mat template package.
    virtual bool SetPackage(CQV_MivoDigiCanvas* package, const CQV_Path& path);
    // A new object (the caller owns it) of the mat at index in the first extra-canvas
    // tag; null without package, tag or such a mat.
    virtual CQV_MivoObject* GetMatPreview(long index, CQV_MivoLibraryContext* context);
    // A new object (the caller owns it) of the mat at that place of m_MatNames, counted
    // over every extra-canvas tag as FillMatNames lists them; null without such a mat.
    CQV_MivoObject* LoadMatAt(long position);

    bool FillMatNames();
    bool AddMatName(QV_MAT_NAME* name);
    QV_MAT_NAME* GetMatName(long index) const;
    // The first record of that name, else the first record.
    QV_MAT_NAME* FindMatName(const CQV_String& text) const;
    // Takes the size name; a size given by name alone measures 0 x 0.
    bool AddMatSize(CQV_String* size);
    // Takes the size name, with the width and height of that size.
    bool AddMatSize(CQV_String* size, double width, double height);
    CQV_String* GetMatSize(long index) const;
    // The width and height of the size at index; false past the end.
    bool GetMatSizeExtent(long index, double* width, double* height) const;
    void ClearMatSizes();

    std::vector<QV_MAT_NAME*> m_MatNames;
    std::vector<CQV_String*> m_MatSizes;
    // Width and height of each size, beside its name; kept in step by the operations above.
    std::vector<std::pair<double, double>> m_MatSizeExtents;
    CQV_MivoDigiCanvas* m_pPackage = nullptr;  // owned
    CQV_MivoObject* m_pPreview = nullptr;      // owned
    bool m_bInBundle = false;

protected:
    // Where the package lies in m_Path: at 0 with the file's length for a package file.
    virtual uint64_t PackageOffset() const { return 0; }
    virtual uint64_t PackageLength() const { return 0; }
};
