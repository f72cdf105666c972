#pragma once
// A design entry of the library as the program lists one: read from a package that the
// package writer wrote, holding one rectangle of the given size (1/96 inch).

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/document/CQV_MivoDigiObjects.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/library/CQV_MivoFileEntryMivo.h"
#include "app/records/CQV_MivoDigiFile.h"

namespace mivora_test {

inline std::unique_ptr<CQV_MivoFileEntryMivo> WrittenDesignEntry(const std::string& path, const char* title,
                                                                  double width, double height)
{
    Mivo_InstallDigiObjectCodec();
    CQV_MivoDigiFile package;
    auto* header = new CQV_MivoDigiFile_TagHeader();
    header->SetTitle(CQV_String(title));
    package.SetHeader(header);
    auto* shape = new CQV_MivoObjectShape();
    shape->m_Name = CQV_String(title);
    shape->m_PathList.AddRect(CQV_Rect<double>(0, 0, width, height));
    shape->m_PathList.UpdateBounds();
    shape->RecomputeBounds();
    auto* contents = new CQV_MivoDigiFile_TagContents();
    contents->SetObject(shape);
    package.SetContents(contents);
    EXPECT_TRUE(package.Save(CQV_Path(path.c_str()), 0)) << package.GetErrorText();
    auto entry = std::make_unique<CQV_MivoFileEntryMivo>();
    EXPECT_TRUE(entry->LoadPackage(CQV_Path(path.c_str()), 1, nullptr)) << path;
    return entry;
}

} // namespace mivora_test
