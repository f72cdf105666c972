// The cut-session message as a networked peer sends it: the body goes through the
// receiving command's parser, with one cutter model in the catalogue to resolve.

#include <cstdint>

#include "app/cutting/CQV_MivoCutter.h"
#include "app/cutting/CQV_MivoCutterList.h"
#include "app/cutting/CQV_MivoLocalNetworkCommand.h"

namespace {

class FuzzCutter : public CQV_MivoCutter {
public:
    FuzzCutter() : m_Settings(this, "Fuzz")
    {
        m_Key.SetString("Fuzz");
        AddModelObject(&m_Settings);
    }
    int GetOriginCorner() const override { return 0; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    CQV_MivoCutterSettings m_Settings;
};

void EnsureCatalogue()
{
    static FuzzCutter* cutter = nullptr;
    if (cutter)
        return;
    CQV_MivoCutterList* catalogue = Mivo_FindCutterList(QV_CUTTER_LIST_CATALOGUE);
    if (!catalogue)
        catalogue = Mivo_CreateCutterList(QV_CUTTER_LIST_CATALOGUE);
    cutter = new FuzzCutter;
    if (catalogue)
        catalogue->Add(cutter);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureCatalogue();
    CQV_MivoLocalNetworkCommand_CutJob job;
    if (job.Parse(data, static_cast<int64_t>(size)) && job.m_pCutter)
        job.m_pCutter->RestoreModelIndex();
    return 0;
}
