#pragma once
// The Silhouette CAMEO (1 and 2) and Portrait drivers: the Silhouette job with the
// CAMEO's triangle test cut, its mark search with retries (the TB123 search for the
// second variant) and reply rule, and the Portrait's own job header.

#include "app/cutting/drivers/CQV_MivoDeviceSilhouette.h"

class CQV_MivoDeviceSilhouetteCameo : public CQV_MivoDeviceSilhouette {
public:
    CQV_MivoDeviceSilhouetteCameo() = default;
    explicit CQV_MivoDeviceSilhouetteCameo(CQV_MivoCutter* cutter) { BindCutter(cutter); }

    bool SendTestCut() override;
    bool SearchRegMarks(int mode) override;
    bool ReadSearchReply() override;

    // Which USB identity found the CAMEO: 1 or 2 (0 before it was found).
    virtual int64_t GetCameoVariant() const;

private:
    // The mark-search commands after "FN0", the sensor moved to the offsets given.
    void AppendSearchBlock(bool withSpeed, bool withMove, int64_t dB, int64_t dA);
};

class CQV_MivoDeviceSilhouettePortrait : public CQV_MivoDeviceSilhouetteCameo {
public:
    CQV_MivoDeviceSilhouettePortrait() = default;
    explicit CQV_MivoDeviceSilhouettePortrait(CQV_MivoCutter* cutter) { BindCutter(cutter); }

    void BuildHeader() override;
};
