#pragma once
// The Vinyl Express cutters: plain HPGL written whole with a log of their own. The Lynx
// ends its page with "PG;", the other series with "!PG;". Pen-down steps under 3 units
// are sent while piercing, where the blade must come down on the same point again.
#include "app/cutting/drivers/CQV_MivoDeviceHpglGeneric.h"
#include "app/cutting/drivers/CQV_MivoUsb_USCutter.h"

class CQV_MivoDeviceVinylExpress : public CQV_MivoDeviceHpglGeneric {
public:
    explicit CQV_MivoDeviceVinylExpress(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDeviceVinylExpress() override;

    bool QueryCapability() override { return true; }
    bool CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress) override;
    bool TestMove(CQV_MivoData* document) override;
    void LineTo(int64_t x, int64_t y) override;
    void Flush() override { WriteInPieces(0, 10); }
    void AppendPageEnd() override;

    CQV_MivoUsb_VinylExpress m_Connection;

private:
    bool IsLynx() const;
    void SetPenText(bool down, int64_t x, int64_t y) override;
};
