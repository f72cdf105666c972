#pragma once
// What the colour-job and cut-window tests share: the folder their screenshots go to,
// and the three squares of the colour-job page, owned by the caller.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/ui/PenPageEndToEnd_p.h"
#include "tests/support/TestPaths.h"

namespace mivora_test {

// MIVORA_SCREENSHOT_DIR when set, else a folder under the temporary folder.
inline std::string CutScreenFolder()
{
    if (const char* folder = std::getenv("MIVORA_SCREENSHOT_DIR"); folder && *folder)
        return folder;
    const auto folder = std::filesystem::temp_directory_path() / "mivora-cut-screens";
    std::filesystem::create_directories(folder);
    return folder.string();
}

// The red, green and blue squares (1/2, 1 and 1 1/2 inch) in page order, taken out
// of the page they were read with; the shapes go before the page that held them.
struct ColorJobPage {
    ColorJobPage()
    {
        CQV_MivoObjectImporterSvg importer;
        page.reset(importer.ImportFile(CQV_Path(MivoraTestPath("tests/app/ui/data/color_job_page.svg")),
                                       CQV_MivoObjectImporterSvg::kSvgKeepPosition |
                                           CQV_MivoObjectImporterSvg::kSvg96Dpi));
        std::vector<CQV_MivoObject*> taken;
        if (page)
            TakePageShapes(page.get(), taken);
        for (CQV_MivoObject* o : taken)
            shapes.emplace_back(o);
    }
    std::unique_ptr<CQV_MivoObject> page;
    std::vector<std::unique_ptr<CQV_MivoObject>> shapes;
};

}  // namespace mivora_test
