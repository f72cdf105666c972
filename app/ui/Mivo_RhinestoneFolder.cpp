#include "app/ui/Mivo_RhinestoneFolder.h"

#include <strings.h>

#include <cstring>

#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoRhinestoneStoneList.h"

bool Mivo_LoadRhinestoneFolder(CQV_MivoRhinestoneStoneList& list, const CQV_Path& folder)
{
    CQV_PathList files;
    folder.GetChildPaths(&files);
    for (long i = 0; i < files.GetCount(); ++i) {
        const CQV_Path& file = *files.GetAt(i);
        if (strcasecmp(file.GetExtension(false).c_str(), "svg") != 0)
            continue;
        CQV_MivoObjectImporterSvg importer;
        CQV_MivoObject* object = importer.ImportFile(file, 0);
        if (!object)
            continue;
        CQV_MivoObject* only = object->GetChild(0);
        if (only && !object->GetChild(1)) {
            // A group around one shape: the shape itself, placed as the group placed it.
            double m[9];
            object->GetTransform(m);
            object->RemoveChild(only, false, nullptr);
            only->ApplyParentTransform(m);
            only->SetName(object->m_Library);
            delete object;
            object = only;
        }
        // Designs and the square stone's fitting know a stone by its file's whole
        // name, extension included, where the importer leaves the extension off.
        object->SetName(CQV_String(file.GetFilenameString(false).c_str()));
        list.Add(new CQV_MivoRhinestoneStone(object));
    }
    return true;
}
