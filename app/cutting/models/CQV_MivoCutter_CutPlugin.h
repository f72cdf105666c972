#pragma once
// A cutter described by a cutter plug-in: a small XML description beside a plug-in
// library names the cutter, its model, its origin corner, the library and the
// connections it offers. The identity comes from the file, not from code.

#include <string>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "toolkit/core/CQV_Path.h"

class CQV_MivoCutterList;
class CQV_XmlNodeHandle;

class CQV_MivoCutter_CutPlugin : public CQV_MivoCutter {
public:
    CQV_MivoCutter_CutPlugin();

    // False when the file does not parse, its root is not "mivo_cut_plugin", or its
    // library name is a path rather than one file name.
    bool LoadDescription(const CQV_Path& path);
    void ReadConnections(const CQV_XmlNodeHandle& element);

    int GetOriginCorner() const override { return m_OriginCorner; }
    int GetMatBrandCode() const override { return 15; }
    CQV_MivoDevice* CreateDevice() override;
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    CQV_MivoCutMaterialPresetManager* GetMaterialPresetManager() override { return &m_Materials; }
    CQV_MivoCutMaterialPreset* GetDefaultMaterialPreset() { return &m_DefaultMaterial; }
    void GetDisplayName(CQV_String& out) override { out = m_Brand; }
    void SetModelIndex(int64_t) override {}
    bool SelectModel(const CQV_String&) override { return false; }
    void FillModelList(CQV_ControlDropList& list) override;
    void GetForceRange(int64_t* min, int64_t* max) override;
    void ToDeviceOrientation(double* x, double* y) override;

    CQV_MivoCutterSettings_CutPlugin m_Settings;
    CQV_MivoCutMaterialPresetManager m_Materials;
    CQV_MivoCutMaterialPreset m_DefaultMaterial;
    CQV_String m_ModelText;
    CQV_Path m_LibraryPath;
    int m_OriginCorner = 0;
};

// Reads every description ("*.xml" in any letter case) directly in the folder into the
// list in display-name order. The folder, and each description in it, is skipped
// with a log line when others may change it; always true.
bool Mivo_AddCutPluginCutters(CQV_MivoCutterList* list, const CQV_Path& folder);
