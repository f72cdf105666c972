/*
 * Binds a mat template package to a library entry, lists its mats and sizes, and loads or draws
 * its pictures. LoadPackage reads the package and passes it to SetPackage, which stores it in
 * m_pPackage; the name, preview and drawing methods work from that pointer and check it for null.
 * Pictures and objects are requested from the package's canvas tag together with m_Path, so
 * SetPackage has to succeed before they can be read. The mat names, the mat sizes and the one
 * cached preview belong to the entry.
 */
#include "app/library/CQV_MivoFileEntryMivoCanvas.h"

#include "app/library/QV_EntryPictures_p.h"
#include "app/library/QV_PackageEntry_p.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

constexpr uint8_t kMatTemplatePackage = 5;

} // namespace

CQV_MivoFileEntryMivoCanvas::CQV_MivoFileEntryMivoCanvas() { m_nKind = FILEENTRY_MIVOCANVAS; }

CQV_MivoFileEntryMivoCanvas::~CQV_MivoFileEntryMivoCanvas()
{
    for (QV_MAT_NAME* name : m_MatNames)
        delete name;
    ClearMatSizes();
    // The call runs this class's own FreePreview, because a derived part is already gone when this
    // destructor's body runs.
    FreePreview();
    delete m_pPackage;
}

bool CQV_MivoFileEntryMivoCanvas::LoadPackage(const CQV_Path& path, unsigned flags, CQV_MivoLibraryContext*)
{
    CQV_MivoDigiCanvas* package = Mivo_ReadListedPackage<CQV_MivoDigiCanvas>(*this, path, flags);
    return package && SetPackage(package, path);
}

// The package is stored before it is checked, so a refused one stays in m_pPackage and is deleted
// with the entry; the caller must not delete it, whatever the result. Lock state, header
// information, extension and path change only once the checks have passed.
bool CQV_MivoFileEntryMivoCanvas::SetPackage(CQV_MivoDigiCanvas* package, const CQV_Path& path)
{
    if (!package)
        return false;
    // Handing in the package already held must not delete it, as it is still read below.
    if (package != m_pPackage) {
        delete m_pPackage;
        m_pPackage = package;
    }
    const CQV_MivoDigiFile_TagContents* canvas = package->GetContentsCanvas();
    const CQV_MivoDigiFile_TagHeader* header = package->GetHeader();
    if (package->m_Kind != kMatTemplatePackage || !canvas || canvas->m_ObjectBlockSize == 0 || !header)
        return false;
    // A packed template stays locked: renaming or deleting it would act on the whole bundle.
    m_bLocked = m_bInBundle || Mivo_IsPackageLocked(*package);
    Mivo_TakeHeaderInfo(*this, *header);
    m_Extension.SetString("mivomat");
    m_Path = path;
    return true;
}

long CQV_MivoFileEntryMivoCanvas::GetFileId() { return m_pPackage ? static_cast<long>(m_pPackage->m_DesignId) : 0; }

// Without extra-canvas tags the package counts as one mat, named after its canvas. Otherwise names
// are listed tag by tag and the index restarts in each: tags of 2 and 3 items give 0, 1, 0, 1, 2.
// Names go behind those already listed, so one call per entry is enough.
bool CQV_MivoFileEntryMivoCanvas::FillMatNames()
{
    if (!m_pPackage)
        return true;
    if (m_pPackage->GetContentsExtraCount() == 0) {
        if (const CQV_MivoDigiFile_TagContents* canvas = m_pPackage->GetContentsCanvas())
            AddMatName(new QV_MAT_NAME{canvas->m_Name, 0});
        return true;
    }
    for (long t = 0; t < m_pPackage->GetContentsExtraCount(); ++t) {
        const CQV_MivoDigiFile_TagContentsExtra* tag = m_pPackage->GetContentsExtra(t);
        for (long i = 0; tag && i < tag->GetItemCount(); ++i)
            AddMatName(new QV_MAT_NAME{tag->GetItem(i)->m_Name, i});
    }
    return true;
}

bool CQV_MivoFileEntryMivoCanvas::AddMatName(QV_MAT_NAME* name)
{
    if (!name)
        return false;
    m_MatNames.push_back(name);
    return true;
}

QV_MAT_NAME* CQV_MivoFileEntryMivoCanvas::GetMatName(long index) const
{
    return index >= 0 && index < static_cast<long>(m_MatNames.size()) ? m_MatNames[static_cast<size_t>(index)]
                                                                        : nullptr;
}

// Null comes back only from an empty list. A result is therefore no proof of a match; a caller
// that needs one has to compare the name itself.
QV_MAT_NAME* CQV_MivoFileEntryMivoCanvas::FindMatName(const CQV_String& text) const
{
    for (QV_MAT_NAME* name : m_MatNames)
        if (name->name.IsEqual(text, true))
            return name;
    return m_MatNames.empty() ? nullptr : m_MatNames.front();
}

bool CQV_MivoFileEntryMivoCanvas::AddMatSize(CQV_String* size) { return AddMatSize(size, 0.0, 0.0); }

bool CQV_MivoFileEntryMivoCanvas::AddMatSize(CQV_String* size, double width, double height)
{
    if (!size)
        return false;
    // Name and extent are pushed together, so one index serves both GetMatSize and
    // GetMatSizeExtent.
    m_MatSizes.push_back(size);
    m_MatSizeExtents.emplace_back(width, height);
    return true;
}

bool CQV_MivoFileEntryMivoCanvas::GetMatSizeExtent(long index, double* width, double* height) const
{
    if (index < 0 || index >= static_cast<long>(m_MatSizeExtents.size()))
        return false;
    const auto& extent = m_MatSizeExtents[static_cast<size_t>(index)];
    if (width)
        *width = extent.first;
    if (height)
        *height = extent.second;
    return true;
}

CQV_String* CQV_MivoFileEntryMivoCanvas::GetMatSize(long index) const
{
    return index >= 0 && index < static_cast<long>(m_MatSizes.size()) ? m_MatSizes[static_cast<size_t>(index)]
                                                                        : nullptr;
}

void CQV_MivoFileEntryMivoCanvas::ClearMatSizes()
{
    for (CQV_String* size : m_MatSizes)
        delete size;
    m_MatSizes.clear();
    m_MatSizeExtents.clear();
}

bool CQV_MivoFileEntryMivoCanvas::IsPreviewLoaded() { return m_pPreview != nullptr; }

bool CQV_MivoFileEntryMivoCanvas::LoadPreview(CQV_MivoLibraryContext*)
{
    if (m_pPreview)
        return true;
    const CQV_MivoDigiFile_TagContents* canvas = m_pPackage ? m_pPackage->GetContentsCanvas() : nullptr;
    if (!canvas)
        return false;
    // A package file of its own is read from m_Path alone. In a bundle the object has to be
    // located: a single canvas by offset and length, a package with extra canvases by its first
    // extra object, number 0.
    if (!m_bInBundle)
        m_pPreview = canvas->LoadObject(m_Path);
    else if (m_pPackage->GetContentsExtraCount() == 0)
        m_pPreview = canvas->LoadObjectAt(m_Path, static_cast<int64_t>(PackageOffset()),
                                          static_cast<int64_t>(PackageLength()));
    else
        m_pPreview = canvas->LoadExtraObject(0, m_Path, static_cast<int64_t>(PackageOffset()));
    return m_pPreview != nullptr;
}

bool CQV_MivoFileEntryMivoCanvas::FreePreview()
{
    if (m_pPreview)
        CQV_MivoDigiObjectDeleter()(m_pPreview);
    // Cleared so that a second call does nothing and LoadPreview reads the object again.
    m_pPreview = nullptr;
    return true;
}

CQV_MivoObject* CQV_MivoFileEntryMivoCanvas::GetPreviewImage(CQV_MivoLibraryContext* context)
{
    // A null context means no loading: only a preview that is already there is returned.
    if (context)
        LoadPreview(context);
    return m_pPreview;
}

CQV_MivoObject* CQV_MivoFileEntryMivoCanvas::GetMatPreview(long index, CQV_MivoLibraryContext*)
{
    const CQV_MivoDigiFile_TagContents* canvas = m_pPackage ? m_pPackage->GetContentsCanvas() : nullptr;
    const CQV_MivoDigiFile_TagContentsExtra* first = m_pPackage ? m_pPackage->GetContentsExtra(0) : nullptr;
    // Counted over every extra-canvas tag the index would reach past the first one.
    if (!canvas || !first || index < 0 || index >= first->GetItemCount())
        return nullptr;
    return canvas->LoadExtraObject(index, m_Path, static_cast<int64_t>(PackageOffset()));
}

// The position runs on across tags, unlike QV_MAT_NAME::index: with tags of 2 and 3 items,
// position 3 is the second tag's item 1. Null tags are skipped here as in FillMatNames, which
// keeps the two counts equal.
CQV_MivoObject* CQV_MivoFileEntryMivoCanvas::LoadMatAt(long position)
{
    const CQV_MivoDigiFile_TagContents* canvas = m_pPackage ? m_pPackage->GetContentsCanvas() : nullptr;
    long count = 0;
    for (long t = 0; m_pPackage && t < m_pPackage->GetContentsExtraCount(); ++t)
        if (const CQV_MivoDigiFile_TagContentsExtra* tag = m_pPackage->GetContentsExtra(t))
            count += tag->GetItemCount();
    if (!canvas || position < 0 || position >= count)
        return nullptr;
    return canvas->LoadExtraObject(position, m_Path, static_cast<int64_t>(PackageOffset()));
}

bool CQV_MivoFileEntryMivoCanvas::DrawThumbnail(CQV_MivoGfxContext* gc, const CQV_Rect<long>& box, unsigned flags)
{
    const CQV_MivoDigiFile_TagContents* canvas = m_pPackage ? m_pPackage->GetContentsCanvas() : nullptr;
    if (!gc)
        return false;
    // Without a package nothing is drawn and the result is still true; DrawPreview returns false
    // in that case.
    if (canvas)
        Mivo_CopyPictureCentred(gc, canvas->GetThumbnailAt(m_Path, static_cast<int64_t>(PackageOffset())), box,
                                flags);
    return true;
}

bool CQV_MivoFileEntryMivoCanvas::DrawPreview(CQV_MivoGfxContext* gc, const CQV_Rect<long>& box)
{
    const CQV_MivoDigiFile_TagContents* canvas = m_pPackage ? m_pPackage->GetContentsCanvas() : nullptr;
    if (!gc || !canvas)
        return false;
    return Mivo_CopyPictureScaled(gc, canvas->GetThumbnailAt(m_Path, static_cast<int64_t>(PackageOffset())), box,
                                  box.left, box.top);
}

CQV_Icon* CQV_MivoFileEntryMivoCanvas::CreateIcon(long size)
{
    return Mivo_MakeEntryIcon(size,
                              [this](CQV_MivoGfxContext& gc, const CQV_Rect<long>& box) { DrawThumbnail(&gc, box, 0); });
}
