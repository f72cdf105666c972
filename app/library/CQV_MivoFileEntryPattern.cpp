/*
 * Shows a picture file as a pattern entry, by way of a small JPEG copy made when the entry is
 * bound to its path. SetPath calls MakeThumbnail, which writes that copy to m_ThumbPath;
 * GetThumbImage and DrawThumbnail read the copy, while GetImage reads the picture itself.
 */
#include "app/library/CQV_MivoFileEntryPattern.h"

#include <atomic>
#include <cstdio>
#include <memory>

#include "app/library/QV_EntryPictures_p.h"
#include "toolkit/core/QV_ProcessTemp.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/graphics/CQV_ImageBmp.h"
#include "toolkit/graphics/CQV_ImageJpg.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_ImageTiff.h"
#include "toolkit/graphics/QV_JPEG_SAVE_OPTIONS.h"

namespace {

// Atomic, so that entries bound on different threads never get the same number and overwrite each
// other's thumbnail.
std::atomic<int64_t> g_NextThumbnail{1};

// The picture readers in turn; each refuses a file that is not its format.
CQV_Image* ReadPicture(const CQV_Path& path)
{
    // A file that loads but has a zero side counts as unreadable, and the next reader is tried.
    auto usable = [](const CQV_Image& image) { return image.GetWidth() > 0 && image.GetHeight() > 0; };
    auto png = std::make_unique<CQV_ImagePng>();
    if (png->LoadFromFile(path) && usable(*png))
        return png.release();
    std::unique_ptr<CQV_Image> readers[] = {std::make_unique<CQV_ImageJpg>(), std::make_unique<CQV_ImageBmp>(),
                                            std::make_unique<CQV_ImageTiff>()};
    for (std::unique_ptr<CQV_Image>& reader : readers)
        if (reader->LoadFile(path) && usable(*reader))
            return reader.release();
    return nullptr;
}

// A failed read leaves the cache null, so the next call tries the file again. Without release the
// cache keeps ownership and the caller must not delete the picture.
CQV_Image* Cached(CQV_Image*& cache, const CQV_Path& path, bool release)
{
    if (!cache)
        cache = ReadPicture(path);
    CQV_Image* picture = cache;
    if (release)
        cache = nullptr;
    return picture;
}

} // namespace

CQV_MivoFileEntryPattern::CQV_MivoFileEntryPattern() { m_nKind = FILEENTRY_PATTERN; }

CQV_MivoFileEntryPattern::~CQV_MivoFileEntryPattern()
{
    delete m_pThumbImage;
    delete m_pImage;
}

bool CQV_MivoFileEntryPattern::SetPath(const CQV_Path& path, unsigned flags)
{
    CQV_MivoFileEntry::SetPath(path, flags);
    // A path with no file yet is accepted, without a thumbnail.
    if (!path.FileExists())
        return true;
    return MakeThumbnail();
}

bool CQV_MivoFileEntryPattern::MakeThumbnail()
{
    // The longest name has 8 + 19 + 4 characters and a terminator, 32 bytes in all.
    char name[64];
    std::snprintf(name, sizeof name, "pathumb_%lld.jpg", static_cast<long long>(g_NextThumbnail++));
    // A private folder: fixed names in a shared one could be raced or clobbered.
    if (!QV_GetProcessTempFilePath(&m_ThumbPath, name))
        return false;
    std::unique_ptr<CQV_Image> picture(ReadPicture(CQV_Path(m_Path)));
    if (!picture)
        return false;
    picture->Resize(100, 100, true);
    QV_JPEG_SAVE_OPTIONS options;
    options.nQuality = 80;
    options.nDpiX = options.nDpiY = 72;
    return QV_SaveImageJpg(options, *picture, m_ThumbPath);
}

CQV_Image* CQV_MivoFileEntryPattern::GetThumbImage(bool release) { return Cached(m_pThumbImage, m_ThumbPath, release); }

CQV_Image* CQV_MivoFileEntryPattern::GetImage(bool release) { return Cached(m_pImage, m_Path, release); }

bool CQV_MivoFileEntryPattern::DrawThumbnail(CQV_MivoGfxContext* gc, const CQV_Rect<long>& box, unsigned flags)
{
    if (!gc)
        return false;
    std::unique_ptr<CQV_Image> picture(GetThumbImage(true));
    // The box is checked before the casts below, which would turn a negative side into a huge
    // unsigned one.
    if (!picture || box.Width() <= 0 || box.Height() <= 0)
        return true;
    const unsigned long width = static_cast<unsigned long>(box.Width());
    const unsigned long height = static_cast<unsigned long>(box.Height());
    if (picture->GetWidth() > width || picture->GetHeight() > height)
        picture->Resize(width, height, true);
    // Each axis is centred by itself, as the picture may fill only one: 60 by 30 in a 60 by 60 box
    // gives x = 0 and y = 30 - 15 = 15.
    const long x = width > picture->GetWidth() ? box.Width() / 2 - static_cast<long>(picture->GetWidth()) / 2 : 0;
    const long y = height > picture->GetHeight() ? box.Height() / 2 - static_cast<long>(picture->GetHeight()) / 2 : 0;
    gc->DrawImage(picture.get(), x, y, (flags & 1) != 0);
    return true;
}

CQV_Icon* CQV_MivoFileEntryPattern::CreateIcon(long size)
{
    return Mivo_MakeEntryIcon(size,
                              [this](CQV_MivoGfxContext& gc, const CQV_Rect<long>& box) { DrawThumbnail(&gc, box, 0); });
}
