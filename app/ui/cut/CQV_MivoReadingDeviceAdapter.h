#pragma once
// The reading windows of print and cut drive an HPGL controller; the Graphtec (GP-GL)
// and Pazzles (packet) cutters read their marks through drivers of other families.
// This adapter stands in as that controller and hands every call the windows make to
// the cutter's own driver, carrying its error, opened flag and head position back.
// It never owns the driver and never writes to the cutter itself.

#include <cstdint>

#include "app/cutting/drivers/CQV_MivoDeviceHpgl.h"

class CQV_MivoReadingDeviceAdapter : public CQV_MivoDeviceHpgl {
public:
    explicit CQV_MivoReadingDeviceAdapter(CQV_MivoDevice* pTarget);
    ~CQV_MivoReadingDeviceAdapter() override;

    CQV_MivoDevice* GetTarget() const { return m_pTarget; }

    bool Open() override;
    bool CloseJob() override;
    bool BeginJob() override;
    bool EndJob(int64_t flags) override;
    bool OpenForControl(CQV_MivoData* document, CQV_MivoProgress* progress) override;
    bool StartRegMarkScan(CQV_MivoRegMarksBase* marks) override;
    bool ReadRegMarks(CQV_MivoRegMarksBase* marks) override;
    bool CancelScan() override;
    void SetProgress(CQV_MivoProgress* progress) override;
    void SetPrintAndCut(bool on) override;
    // A Silhouette-family cutter nudges its head one jog in the pad's direction;
    // other targets have no head control outside a job.
    void JogUp(int64_t step) override;
    void JogDown(int64_t step) override;
    void JogRight(int64_t step) override;
    void JogLeft(int64_t step) override;
    // Only an HPGL line drops idle connections; the others need no keep-alive.
    bool KeepAlive() override { return true; }
    double GetUnitsPerInch() override;
    // True when the target can move its head by the pad.
    bool CanJog() const;

private:
    // Runs a call on the target with this controller's error, then takes back what the
    // windows read of it.
    template <typename Call>
    bool Forward(Call call);
    void Nudge(int direction);

    CQV_MivoDevice* m_pTarget;
};
