#pragma once
// Pictures drawn by ImageMagick (an independent writer) and the pattern packages the
// program makes of them, read back through the package reader and compared with what
// ImageMagick reads from the picture.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/records/CQV_MivoDigiFile.h"
#include "tests/support/RunCommand.h"
#include "toolkit/graphics/CQV_Image.h"

namespace pattern_packages {

// A picture ImageMagick draws (an independent writer), "convert <drawing> path".
inline void DrawWithImageMagick(const std::string& drawing, const std::string& path)
{
    int status = -1;
    const std::string out = mivora_test::RunCommand("convert " + drawing + " '" + path + "' 2>&1", &status);
    ASSERT_EQ(status, 0) << out;
}

// Width, height and the grey level at (x, y) as ImageMagick reads the file.
inline std::string ImageMagickReads(const std::string& path, int x, int y)
{
    int status = -1;
    const std::string out = mivora_test::RunCommand(
        "convert '" + path + "' -colorspace gray -format '%w %h %[fx:int(255*p{" + std::to_string(x) + "," +
            std::to_string(y) + "}.r+0.5)]' info:",
        &status);
    return status == 0 ? out : "";
}

// The same read from the picture stored in a package, through the package reader.
inline std::string PackageReads(const std::string& path, int x, int y, std::string* pTitle, std::string* pCategory)
{
    CQV_MivoDigiPattern package;
    if (!package.Load(CQV_Path(path.c_str()), 0) || !package.GetContentPattern())
        return "";
    if (pTitle && package.GetHeader())
        *pTitle = package.GetHeader()->m_Title.GetString() ? package.GetHeader()->m_Title.GetString() : "";
    if (pCategory && package.GetHeader())
        *pCategory = package.GetHeader()->m_Category.GetString() ? package.GetHeader()->m_Category.GetString() : "";
    std::unique_ptr<CQV_Image> image(package.GetContentPattern()->LoadImage(CQV_Path(path.c_str())));
    if (!image || image->GetBitsPerPixel() < 24)
        return "";
    // Grey pictures: every colour channel holds the level.
    const uint8_t* p = image->GetPixelPtr(x, y);
    return std::to_string(image->GetWidth()) + " " + std::to_string(image->GetHeight()) + " " + std::to_string(p[1]);
}

inline std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace pattern_packages
