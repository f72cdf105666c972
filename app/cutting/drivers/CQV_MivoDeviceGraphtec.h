#pragma once
// The Graphtec driver: the Silhouette family's frame, jog and status operations, in one
// of three command languages chosen in the settings: semicolon-ended HPGL, the
// Graphtec's own GPGL with its speed and mark-search extensions, or the Silhouette's
// GPGL. The send honours Cancel between commands and ends on a failed write.

#include "app/cutting/drivers/CQV_MivoDeviceSilhouette.h"

class CQV_MivoDeviceGraphtec : public CQV_MivoDeviceSilhouette {
public:
    CQV_MivoDeviceGraphtec();
    explicit CQV_MivoDeviceGraphtec(CQV_MivoCutter* cutter) : CQV_MivoDeviceGraphtec() { BindCutter(cutter); }
    ~CQV_MivoDeviceGraphtec() override;

    bool Open() override;
    bool OpenForControl(CQV_MivoData* document, CQV_MivoProgress* progress) override;
    bool CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress) override;
    bool StartRegMarkScan(CQV_MivoRegMarksBase*) override { return SearchRegMarks(0); }
    bool TestMove(CQV_MivoData* document) override;
    bool SendCommands(CQV_MivoProgress* progress) override;
    CQV_MivoCommandBuilderBase* CreateCommandBuilder() override;
    void AdjustPrintAndCutOrigin() override;

    // The whole text in one write.
    bool WriteRaw(const void* data, size_t length, size_t* written) override;
    bool SendTestCut() override;
    bool SearchRegMarks(int mode) override;
    bool ReadSearchReply() override;
    void BuildHeader() override;
    void BuildTrailer() override;
    void AppendCutArea() override;

    void MoveTo(int64_t x, int64_t y);
    void LineTo(int64_t x, int64_t y);
    // The mark extents of the Graphtec's page margins; the Silhouette-style header uses them.
    void ComputeGraphtecMarks();

    bool IsHpgl();
    bool m_bGpgl = false;

private:
    void PenText(const char* hpgl, const char* gpgl, int64_t x, int64_t y);
    void Widen(int64_t x, int64_t y);

    CQV_MivoUsb_Graphtec m_GraphtecConnection;
};
