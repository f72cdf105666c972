#pragma once
// Opening step shared by the small settings files (gradients, pen sets, custom strokes):
// each is a root element whose children are the records.

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_XmlReader.h"

// Parses the file and lists the root's element children; false when any step fails. The
// list points into the reader's document, so the reader must outlive it.
inline bool Mivo_OpenXmlRecords(CQV_XmlReader& reader, const CQV_Path& path, CQV_XmlElementList& children)
{
    if (!reader.OpenFile(path))
        return false;
    CQV_XmlElement root;
    if (!reader.GetRootElement(root))
        return false;
    return root.GetChildElements(children);
}
