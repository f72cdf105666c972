#pragma once
// Replaces objects by plain geometry: shapes by what they show (dashes made real),
// texts by glyph outline shapes, texts on paths by their glyphs alone, and groups
// and layer folders by new ones around the converted members.

#include <vector>

#include "app/operations/CQV_MivoObjectUtilsBase.h"

class CQV_MivoObjectShape;

class CQV_MivoObjectUtilsPath : public CQV_MivoObjectUtilsBase {
public:
    // Every replacement made, children before their containers; not owned.
    std::vector<CQV_MivoObject*> m_Converted;

    // Flag bit 0 makes a converted text a layer folder instead of a group.
    bool ConvertAll(int flags);
    bool ConvertObject(CQV_MivoObject* object, int flags);
    CQV_MivoObject* ConvertGroupPath(CQV_MivoObject* group, int flags);
    CQV_MivoObjectShape* ConvertShape(CQV_MivoObject* shape);
    CQV_MivoObject* ConvertText(CQV_MivoObject* text, int flags);
    CQV_MivoObject* RebuildGroup(CQV_MivoObject* group);
    CQV_MivoObject* RebuildFolder(CQV_MivoObject* folder);
};
