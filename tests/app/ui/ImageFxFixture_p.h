#pragma once
// Pictures placed on the effect fixture's page, and the independent reading of an
// effect's result: the picture is written as PNG and image_fx_reference.py (numpy
// and PIL, from the filter formulas) counts the pixels that differ.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/document/CQV_MivoObjectImage.h"
#include "tests/app/ui/FxDialogFixture_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"

namespace mivora_test {

struct ImageFxDiff {
    long differing = -1;
    long total = 0;
    long maxDiff = -1;
    std::string text;
};

inline std::string ImageFxPicture(const char* name)
{
    return std::string(MIVORA_TEST_DATA) + "/imagefx/" + name;
}

struct ImageFxFixture : FxDialogFixture {
    // A picture of the fixture folder placed at (x, y) inches; selected when asked.
    CQV_MivoObjectImage* PlaceImage(const char* name, double x, double y, bool select = true)
    {
        auto* image = new CQV_MivoObjectImage();
        EXPECT_TRUE(image->LoadFromFile(CQV_Path(ImageFxPicture(name).c_str()), nullptr)) << name;
        image->SetPosition(x, y);
        Page()->AddObject(image, 1, nullptr);
        if (select)
            Page()->m_Selection.Add(image, false, false);
        return image;
    }

    std::string WritePicture(const CQV_Image& image, const char* name) const
    {
        size_t size = 0;
        std::unique_ptr<uint8_t[]> png(QV_EncodeImagePng(image, &size));
        const std::string path = temp.File(name);
        if (png)
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.get()), static_cast<std::streamsize>(size));
        return path;
    }

    // The reference's reading of a result file against the source picture file.
    static ImageFxDiff CompareFiles(const std::string& source, const std::string& result, const std::string& args)
    {
        const std::string script = std::string(MIVORA_TEST_DATA) + "/imagefx/image_fx_reference.py";
        ImageFxDiff d;
        d.text = RunCommand("/usr/bin/python3 '" + script + "' '" + source + "' '" + result + "' " + args);
        std::sscanf(d.text.c_str(), "differing=%ld total=%ld maxdiff=%ld", &d.differing, &d.total, &d.maxDiff);
        return d;
    }

    ImageFxDiff Compare(const char* picture, const CQV_Image& result, const std::string& args) const
    {
        return CompareFiles(ImageFxPicture(picture), WritePicture(result, "result.png"), args);
    }

    TempDir temp;
};

} // namespace mivora_test
