#pragma once
// Media importers turn a picture file into pixels for whoever places, fills, traces or
// packs a picture. The interface was laid out for frame-based media; the picture
// importers implement its single-picture subset.

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_Point.h"
#include <memory>

#include "toolkit/graphics/CQV_GifDecoder.h"

class CQV_Image;

struct QV_MEDIA_INFO {
    long nReserved1 = 0;
    long nWidth = 0;
    long nHeight = 0;
    long nBitsPerPixel = 0;
    long nReserved2 = 0;
    char szFormat[8] = {};
};

class CQV_MediaImporter {
public:
    CQV_MediaImporter();
    virtual ~CQV_MediaImporter();
    CQV_MediaImporter(const CQV_MediaImporter&) = delete;
    CQV_MediaImporter& operator=(const CQV_MediaImporter&) = delete;

    virtual bool Load(const CQV_Path& path) = 0;
    virtual CQV_MediaImporter* CreateInstance() = 0;
    virtual bool GetResolution(long* pDpiX, long* pDpiY);
    virtual void GetSize(long* pWidth, long* pHeight);
    virtual void Reserved1() {}
    virtual bool CanImport(const CQV_Path& path) = 0;
    virtual bool Reserved2() { return true; }
    virtual long Reserved3() { return 0; }
    virtual long GetCurrentFrame() { return 0; }
    virtual void Reserved4() {}
    virtual long GetFrameRate() { return 0; }
    virtual void Reserved5() {}
    virtual long GetFrameCount() { return 0; }
    // The three timing answers are 0 while the frame rate is 0 (every picture importer).
    virtual long TimeToFrame(unsigned long nMilliseconds);
    virtual unsigned long GetDuration();
    virtual unsigned long GetPosition();
    virtual bool DetachImage(CQV_Image* pImage);
    // The frame argument is ignored. Rectangles are left, top, right, bottom (exclusive);
    // depths are 24 or 32. A rectangle outside the picture is refused.
    virtual long CopyPixels(long nFrame, uint8_t* pBuffer, const CQV_Rect<long>* pRect, long nBitsPerPixel);
    virtual bool GetImage(long nFrame, CQV_Image* pImage, const CQV_Rect<long>* pRect, long nBitsPerPixel);
    virtual bool IsOpaque() = 0;
    virtual bool GetSourceRect(CQV_Rect<long>* pRect);
    virtual long Reserved6() { return 0; }
    virtual bool GetInfo(QV_MEDIA_INFO* pInfo);
    virtual long Reserved7() { return 0; }
    // Why the last Load failed, in words for the user; empty when the importer cannot say.
    const std::string& GetFailureText() const { return m_Failure; }

    CQV_Rect<long> m_rcSource;
    long m_nWidth = 0;
    long m_nHeight = 0;
    long m_nBitsPerPixel = 0;
    uint8_t* m_pPixels = nullptr;

protected:
    virtual const char* FormatName() const = 0;
    virtual bool HasAlphaMask() const { return false; }
    virtual bool SetsImageDpi() const { return false; }
    void FreePixels();
    // A whole picture asked for at the stored depth, or a 24-bit picture at 32 bits whose
    // buffer has room for that, takes the buffer itself instead of a second full-size
    // copy; the file is decoded again should the pixels be needed later. Importers that
    // can do so set the path and the buffer's size after a successful Load.
    bool HandOverPixels(CQV_Image* pImage, long nBitsPerPixel);
    // Decodes the file again after a hand-over; false when there are no pixels.
    bool EnsurePixels();
    void SetImageDpi(CQV_Image* pImage);
    CQV_Path m_ReloadPath;
    std::string m_Failure;
    uint64_t m_nPixelCapacity = 0;  // bytes allocated at m_pPixels
    bool m_bHandedOver = false;
    // Checks and resolves the region; false when it does not lie inside the picture.
    bool Region(const CQV_Rect<long>* pRect, long nBitsPerPixel, long* pLeft, long* pTop, long* pWidth,
                long* pHeight) const;
    void ConvertRegion(uint8_t* pOut, long nLeft, long nTop, long nWidth, long nHeight, long nBitsPerPixel) const;
};

class CQV_MediaImporterBmp : public CQV_MediaImporter {
public:
    bool Load(const CQV_Path& path) override;
    CQV_MediaImporter* CreateInstance() override { return new CQV_MediaImporterBmp; }
    // Claims every file: the registry falls back to it for unknown extensions.
    bool CanImport(const CQV_Path&) override { return true; }
    bool IsOpaque() override { return !m_bAlpha; }
    // The file's pixels per metre in dots per inch; 72 x 72 when it gives none.
    bool GetResolution(long* pDpiX, long* pDpiY) override;

    long m_nDpiX = 72;
    long m_nDpiY = 72;
    // A bit-field picture with an alpha channel: 32-bit pixels with its alpha.
    bool m_bAlpha = false;

protected:
    const char* FormatName() const override { return "BMP"; }
    bool HasAlphaMask() const override { return m_bAlpha; }
    bool SetsImageDpi() const override { return true; }
};

class CQV_MediaImporterGif : public CQV_MediaImporter {
public:
    ~CQV_MediaImporterGif() override;
    bool Load(const CQV_Path& path) override;
    CQV_MediaImporter* CreateInstance() override { return new CQV_MediaImporterGif; }
    bool CanImport(const CQV_Path& path) override;
    bool IsOpaque() override { return true; }

    CQV_GifDecoder m_Decoder;

protected:
    const char* FormatName() const override { return "GIF"; }
};

class CQV_MediaImporterJpg : public CQV_MediaImporter {
public:
    bool Load(const CQV_Path& path) override;
    CQV_MediaImporter* CreateInstance() override { return new CQV_MediaImporterJpg; }
    // False (and 72 x 72) when neither the JFIF header nor EXIF gave a density.
    bool GetResolution(long* pDpiX, long* pDpiY) override;
    bool CanImport(const CQV_Path& path) override;
    bool DetachImage(CQV_Image* pImage) override;
    bool IsOpaque() override { return true; }

    long m_nDpiX = 0;
    long m_nDpiY = 0;
    long m_nDensityUnit = 0;
    long m_nLastError = 0;

protected:
    const char* FormatName() const override { return "Jpeg"; }
    bool SetsImageDpi() const override { return true; }
};

class CQV_MediaImporterPng : public CQV_MediaImporter {
public:
    ~CQV_MediaImporterPng() override;
    bool Load(const CQV_Path& path) override;
    CQV_MediaImporter* CreateInstance() override { return new CQV_MediaImporterPng; }
    bool GetResolution(long* pDpiX, long* pDpiY) override;
    bool CanImport(const CQV_Path& path) override;
    bool IsOpaque() override { return false; }

    uint8_t* m_pFileBytes = nullptr;
    size_t m_nFileSize = 0;
    int m_nBitDepth = 0;
    int m_nColorType = 0;
    int m_nInterlace = 0;
    int m_nCompression = 0;
    int m_nFilter = 0;
    int m_nChannels = 0;
    long m_nDpiX = 72;
    long m_nDpiY = 72;
    uint8_t* m_pKeyColor = nullptr;  // red, green, blue of the file's bKGD
    uint8_t* m_pAlphaMask = nullptr; // width x height

protected:
    const char* FormatName() const override { return "PNG"; }
    bool HasAlphaMask() const override { return m_pAlphaMask != nullptr; }
    bool SetsImageDpi() const override { return true; }

private:
    void FreeExtras();
};

class CQV_MediaImporterTiff : public CQV_MediaImporter {
public:
    bool Load(const CQV_Path& path) override;
    CQV_MediaImporter* CreateInstance() override { return new CQV_MediaImporterTiff; }
    // A resolution in inches or centimetres, in dots per inch; false (and 72 x 72) when
    // the file gives none or only an aspect ratio.
    bool GetResolution(long* pDpiX, long* pDpiY) override;
    bool CanImport(const CQV_Path& path) override;
    bool IsOpaque() override { return !m_bAlpha; }

    float m_fResolutionX = 0;
    float m_fResolutionY = 0;
    long m_nResolutionUnit = 1;
    // The file has an alpha channel (extra sample, or a palette or grey picture's alpha).
    bool m_bAlpha = false;

protected:
    const char* FormatName() const override { return "TIFF"; }
    bool HasAlphaMask() const override { return m_bAlpha; }
    bool SetsImageDpi() const override { return true; }
};

// The first of the picture importers (PNG, JPEG, GIF, TIFF, BMP, asked in that
// order) that takes the file, or null.
std::unique_ptr<CQV_MediaImporter> QV_FindMediaImporter(const CQV_Path& path);
