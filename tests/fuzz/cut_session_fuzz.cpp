// The cut-session message as a networked peer sends it: the body goes through the
// receiving command's parser, with one cutter model in the catalogue to resolve, and a
// session that names the cutter is sent as a prepared job to a cutter kept in memory.

#include <cstdint>
#include <string>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/drivers/CQV_MivoDeviceHpgl.h"
#include "app/cutting/drivers/CQV_MivoDevice_GenericBase.h"
#include "app/cutting/drivers/CQV_MivoLocalNetworkCommand.h"
#include "app/cutting/drivers/CQV_MivoUsb_Base.h"
#include "app/document/CQV_MivoData.h"

namespace {

class FuzzCutter : public CQV_MivoCutter {
public:
    FuzzCutter() : m_Settings(this, "Fuzz")
    {
        m_Key.SetString("Fuzz");
        AddModelObject(&m_Settings);
    }
    int GetOriginCorner() const override { return 0; }
    // No device comes from here: the target builds its own SinkDriver on the stack.
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    CQV_MivoCutterSettings m_Settings;
};

// Runs before each parse but builds the cutter only once: the static pointer keeps later inputs
// from adding a second "Fuzz" entry to the list.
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

// A cutter that takes every byte.
class SinkTransport : public CQV_MivoDevice_GenericBase {
public:
    SinkTransport() : CQV_MivoDevice_GenericBase(nullptr) {}
    bool Open(int64_t, int64_t, const char*) override { return true; }
    bool OpenPort(const QV_SERIAL_SETTINGS*) override { return true; }
    bool Close() override { return true; }
    bool Write(const void*, size_t length, size_t* written) override
    {
        // The count is optional; the full length is reported, so a caller never sees a short
        // write.
        if (written)
            *written = length;
        return true;
    }
    // Succeeds with zero bytes, like a cutter that never answers.
    bool Read(void*, size_t, size_t* read) override
    {
        if (read)
            *read = 0;
        return true;
    }
};

class SinkBrand : public CQV_MivoUsb_Base {
public:
    // Needs an owner: with null it fails before a transport is created.
    bool FindAndOpen(CQV_MivoCutter* owner) override
    {
        m_pOwner = owner;
        if (!owner)
            return false;
        Hold(SLOT_USB, new SinkTransport);
        return true;
    }
};

class SinkDriver : public CQV_MivoDeviceHpgl {
public:
    SinkDriver() { m_pPort = &m_Brand; }
    // m_Brand is destroyed before the base destructor runs, so the job is closed while the port
    // still exists, and the pointer is cleared so that the base finds none left dangling.
    ~SinkDriver() override
    {
        CloseJob();
        m_pPort = nullptr;
    }
    void Flush() override { WriteOutput(); }
    SinkBrand m_Brand;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureCatalogue();
    CQV_MivoDevice::s_nSleepScale = 0;
    auto* job = new CQV_MivoLocalNetworkCommand_CutJob;
    // A message that fails to parse, or parses without naming a cutter, ends here, and the job is
    // still ours to delete. Past this point it must not be deleted here.
    if (!job->Parse(data, static_cast<int64_t>(size)) || !job->m_pCutter) {
        delete job;
        return 0;
    }
    CQV_MivoCutter* cutter = job->m_pCutter;
    // Shared by all inputs that get this far, as are the cutter and its settings; only the job and
    // the driver are new each time.
    static CQV_MivoData document(nullptr);
    CQV_MivoCutterSettings* settings = cutter->GetSettings();
    settings->m_pJobDocument = &document;
    settings->m_pPreparedJob = job;  // the driver takes it over
    SinkDriver driver;
    driver.CutPreparedJob(settings, nullptr);
    // The settings outlive this call, so the document is detached and the model index restored
    // before the next input uses the same cutter.
    settings->m_pJobDocument = nullptr;
    cutter->RestoreModelIndex();
    return 0;
}
