#pragma once
// A design bundle as the program's bundle writer writes it: one package a part, each
// titled and holding a 20 by 20 square.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/document/CQV_MivoDigiObjects.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/records/CQV_MivoDigiFile.h"

namespace mivora_test {

inline void WriteDesignBundle(const std::string& path, const std::vector<const char*>& titles)
{
    Mivo_InstallDigiObjectCodec();
    CQV_MivoDigiBundle bundle(2);
    for (const char* title : titles) {
        auto* package = new CQV_MivoDigiFile();
        auto* header = new CQV_MivoDigiFile_TagHeader();
        header->SetTitle(CQV_String(title));
        package->SetHeader(header);
        auto* contents = new CQV_MivoDigiFile_TagContents();
        auto* shape = new CQV_MivoObjectShape();
        shape->m_PathList.AddRect(CQV_Rect<double>(0, 0, 20, 20));
        shape->m_PathList.UpdateBounds();
        shape->RecomputeBounds();
        contents->SetObject(shape);
        package->SetContents(contents);
        bundle.AddPackage(package);
    }
    EXPECT_TRUE(bundle.Save(CQV_Path(path.c_str()), 0)) << bundle.GetErrorText();
}

} // namespace mivora_test
