#pragma once
// Version 4 of the project file ("vesk4" and its sister extensions): version 5's
// grammar less canvases, guides, material presets, clip modes, image crops, glyph fit
// modes and the stones' automatic spacing, with its own body and sub-path names and a
// masking offset of its own.

#include "app/files/project/CQV_MivoVeskV5.h"

class CQV_MivoVeskV4 : public CQV_MivoVeskV5 {
public:
    explicit CQV_MivoVeskV4(int nVersionId = -1);

    bool Load(const CQV_Path& path, CQV_MivoData* document, uint32_t flags) override;
    bool Save(const CQV_Path& path, CQV_MivoData* document, uint32_t flags) override;
    void WriteMaterialPreset(CQV_MivoObject*, CQV_XmlWriter&) override {}
    bool ReadMaterialPreset(CQV_MivoObject*, const CQV_XmlElement&) override { return false; }

protected:
    const char* BodyElement() const override { return "mivo4_data"; }
    const char* SubPathElement() const override { return "path"; }
    double PointMaskOffset(uint32_t listKey, uint32_t subKey, int index, int position, int axis) const override;
    void WriteLayerPresetsHook(CQV_MivoProjectInfo&, CQV_XmlWriter&) override {}
    bool ReadLayerPresetsHook(const CQV_XmlElement&) override { return true; }
};
