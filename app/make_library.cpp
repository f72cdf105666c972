// Makes the packages of the library the program ships from their drawings, at build time:
//   mivora-make-library mat <out.mivomat> <title> <drawing.svg>
//   mivora-make-library pattern <out.mivopat> <title> <picture.png>
//   mivora-make-library sizes <out/Mats.dat> <sizes.txt>
// A mat template holds the drawing as its canvas; a pattern package holds the picture.
// The mats database holds the named sizes of the templates: the tables' own rows and
// those of the sizes list (one size a line: title, view, size name, width and height
// in inches, parted by tabs; "#" starts a comment). Each file is written through a
// temporary file beside it and renamed.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "app/library/CQV_MivoCanvasDb.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "app/ui/CQV_MediaImporterManager.h"
#include "app/ui/Mivo_StartupHooks.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"

namespace {

CQV_MivoDigiFile_TagHeader* Header(const char* title, const char* category)
{
    auto* header = new CQV_MivoDigiFile_TagHeader();
    header->SetTitle(CQV_String(title));
    header->SetArtist(CQV_String("Mivora"));
    header->SetCategory(CQV_String(category));
    return header;
}

bool Save(CQV_MivoDigiFile& package, const CQV_Path& out)
{
    if (package.Save(out, 0))
        return true;
    std::fprintf(stderr, "%s: %s\n", out.GetPathText(), package.GetErrorText().c_str());
    return false;
}

CQV_MivoObject* ReadDrawing(const CQV_Path& drawing, const char* name)
{
    CQV_MivoObjectImporterSvg importer;
    CQV_MivoObject* object = importer.ImportFile(drawing, 0);
    if (!object)
        std::fprintf(stderr, "%s: no drawing could be read\n", drawing.GetPathText());
    else
        object->m_Name = CQV_String(name);
    return object;
}

// The template's picture is the drawing, and so is its one mat, named after it.
bool MakeMat(const CQV_Path& out, const char* title, const CQV_Path& drawing)
{
    CQV_MivoDigiCanvas package;
    package.SetKind(5);
    package.SetHeader(Header(title, "Mats"));
    auto* canvas = new CQV_MivoDigiFile_TagContentsCanvas();
    package.SetContents(canvas);
    auto* mats = new CQV_MivoDigiFile_TagContentsExtraCanvas();
    package.AddContentsExtra(mats);
    for (int i = 0; i < 2; ++i) {
        CQV_MivoObject* object = ReadDrawing(drawing, title);
        if (!object)
            return false;
        if (i == 0 ? !canvas->SetObject(object) : !mats->AddObject(object)) {
            delete object;
            std::fprintf(stderr, "%s: the drawing cannot be stored\n", drawing.GetPathText());
            return false;
        }
    }
    return Save(package, out);
}

bool MakePattern(const CQV_Path& out, const char* title, const CQV_Path& picture)
{
    CQV_MivoDigiPattern package;
    package.SetHeader(Header(title, "Miscellaneous"));
    auto* pattern = new CQV_MivoDigiFile_TagContentPattern();
    package.SetContentPattern(pattern);
    if (!pattern->SetImageFile(picture)) {
        std::fprintf(stderr, "%s: no picture could be read\n", picture.GetPathText());
        return false;
    }
    return Save(package, out);
}

bool MakeSizes(const char* out, const char* list)
{
    std::ifstream in(list);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", list);
        return false;
    }
    std::vector<CQV_MivoCanvasDb::TemplateSize> sizes;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::stringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');)
            fields.push_back(field);
        char* end = nullptr;
        CQV_MivoCanvasDb::TemplateSize size;
        if (fields.size() == 5) {
            size.width = std::strtod(fields[3].c_str(), &end);
            if (end && !*end)
                size.height = std::strtod(fields[4].c_str(), &end);
        }
        if (fields.size() != 5 || !end || *end || size.width <= 0 || size.height <= 0) {
            std::fprintf(stderr, "%s:%d: not a title, view, size name, width and height parted by tabs\n", list,
                         number);
            return false;
        }
        size.title = fields[0];
        size.view = fields[1];
        size.size = fields[2];
        sizes.push_back(size);
    }
    const std::string temporary = std::string(out) + ".part";
    std::remove(temporary.c_str());
    if (!CQV_MivoCanvasDb::CreateTables(CQV_Path(temporary.c_str()), sizes)) {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "%s: the mats database could not be written\n", out);
        return false;
    }
    if (std::rename(temporary.c_str(), out) != 0) {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "%s: %s\n", out, std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "sizes") == 0)
        return MakeSizes(argv[2], argv[3]) ? 0 : 1;
    if (argc != 5 || (std::strcmp(argv[1], "mat") != 0 && std::strcmp(argv[1], "pattern") != 0)) {
        std::fprintf(stderr, "usage: %s mat|pattern <package> <title> <source>\n       %s sizes <Mats.dat> <list>\n",
                     argc > 0 ? argv[0] : "make", argc > 0 ? argv[0] : "make");
        return 2;
    }
    Mivo_InstallHooks();
    Mivo_RegisterImageImporters(Mivo_CreateImporterRegistry(nullptr));
    const CQV_Path out(argv[2]), source(argv[4]);
    const bool made = std::strcmp(argv[1], "mat") == 0 ? MakeMat(out, argv[3], source)
                                                       : MakePattern(out, argv[3], source);
    Mivo_ClearImporterRegistries();
    return made ? 0 : 1;
}
