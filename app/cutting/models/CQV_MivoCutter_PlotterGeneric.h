#pragma once
// The generic plotter: an HPGL and a DMPL model chosen by their texts only.

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"

class CQV_MivoCutter_PlotterGeneric : public CQV_MivoCutter {
public:
    CQV_MivoCutter_PlotterGeneric();

    int GetOriginCorner() const override { return 3; }
    int GetMatBrandCode() const override { return 15; }
    // The index changes only by the model texts.
    void SetModelIndex(int64_t) override {}
    bool SelectModel(const CQV_String& name) override;
    // Also takes the model back from the record name the preferences keep.
    bool ReadModelsXml(const CQV_XmlNodeHandle& element) override;
    CQV_MivoDevice* CreateDevice() override;
    // Index 1 is the DMPL model, every other index the HPGL one.
    CQV_MivoCutterSettings* GetSettings() override;
    void GetDisplayName(CQV_String& out) override { out.SetString("Plotter Generic"); }
    void FillModelList(CQV_ControlDropList& list) override;
    void GetSpeedRange(int64_t* min, int64_t* max) override;
    void GetForceRange(int64_t* min, int64_t* max) override;

    CQV_MivoCutterSettings_PlotterGenericHpgl m_Hpgl;
    CQV_MivoCutterSettings_PlotterGenericDmpl m_Dmpl;
};
