#pragma once
// The KNK Force: blank-separated pen moves ("U x,y;", "D x,y;"), a depth per pass
// ("dp=n;"), a record per tool, replies of the form key=value; and a camera that finds
// the print-and-cut marks itself and whose picture comes over HTTP. Every wait for the
// cutter is bounded and looks at the cancel flag.
#include <cstdint>
#include <string>

#include "app/cutting/drivers/CQV_MivoDeviceHpglGeneric.h"
#include "app/cutting/drivers/CQV_MivoUsb_Brands.h"

class CQV_Image;

// The camera found no marks: the cut is not sent.
constexpr int64_t kMivoKnkForceErrMarks = 28;

// The host of the camera's picture: the TCP connection record's address when it is a
// plain host name or IP address, else empty (nothing else may reach the URL).
std::string Mivo_KnkForceCameraHost(const char* recordAddress);

class CQV_MivoDeviceKnkForce : public CQV_MivoDeviceHpglGeneric {
public:
    explicit CQV_MivoDeviceKnkForce(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDeviceKnkForce() override;

    bool BeginJob() override;
    bool EndJob(int64_t flags) override;
    bool QueryCapability() override { return true; }
    bool OpenForControl(CQV_MivoData* document, CQV_MivoProgress* progress) override;
    bool CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress) override;
    bool StartRegMarkScan(CQV_MivoRegMarksBase* marks) override;
    bool ReadRegMarks(CQV_MivoRegMarksBase*) override { return true; }
    bool TestMove(CQV_MivoData* document) override;
    bool SendCommands(CQV_MivoProgress* progress) override;
    void ApplyMirror() override;
    void JogUp(int64_t step) override { Jog(0, GetStepSize(step)); }
    void JogDown(int64_t step) override { Jog(0, -GetStepSize(step)); }
    void JogRight(int64_t step) override { Jog(GetStepSize(step), 0); }
    void JogLeft(int64_t step) override { Jog(-GetStepSize(step), 0); }
    void MoveHeadTo(int64_t x, int64_t y) override;
    void MoveHeadToPointer(int64_t x, int64_t y) override;
    void MoveTo(int64_t x, int64_t y) override;
    void LineTo(int64_t x, int64_t y) override;
    void Flush() override { FlushOutput(true); }
    void AppendPageEnd() override {}
    void GoHome() override;

    // Camera and tool operations of the print-and-cut and head-control dialogs.
    void StartCamera();
    // 100 once the picture is taken; 0 while the cutter says nothing.
    int64_t GetCameraProgress();
    // A new picture, the caller's; null when there is none (the reason is in
    // GetCameraErrorTextId).
    CQV_Image* GetCameraImage();
    // The names the print-and-cut camera reading calls them by.
    void StartCameraCapture() { StartCamera(); }
    CQV_Image* FetchCameraPicture() { return GetCameraImage(); }
    unsigned long GetCameraErrorTextId() const { return m_nCameraErrorTextId; }
    void MoveCameraTo(int64_t x, int64_t y);
    void SelectToolNumber(int64_t tool);
    void MovePenUp(int64_t x, int64_t y);
    void SendSurfaceHeight();

    // Forced or not: without force, under 64 pending bytes wait for more.
    void FlushOutput(bool force);
    void SendPassDepth(int64_t tool, int64_t pass, int64_t passes);
    void SendToolRecord(int64_t tool);
    // Asks "cx;" then "cy;" and keeps the answers as the head position.
    void QueryHeadPosition();

    int64_t m_nHeadPosX = 0, m_nHeadPosY = 0;
    int64_t m_nToolShiftX = 0, m_nToolShiftY = 0;
    int64_t m_nSurfaceHeight = 300;
    int64_t m_nLastSentX = 0, m_nLastSentY = 0;
    // Bounds: one reply, and a mark search (its travel over the mat at the slowest
    // speed, plus the margin).
    int64_t m_nReplyWaitMs = 3000;
    int64_t m_nSearchMarginMs = 30000;
    double m_fSearchUnitsPerSecond = 500.0;
    // The camera's HTTP port (the cutter's is 80) and the picture's time-out.
    int64_t m_nCameraPort = 80;
    long m_nCameraTimeoutSeconds = 10;

    CQV_MivoUsb_KnkForce m_Connection;

private:
    void Jog(int64_t dx, int64_t dy);
    void EnterHeadControl();
    void Park();
    void ToDevice(int64_t* x, int64_t* y) const;
    void WidenBy(int64_t x, int64_t y);
    // Sends the query and collects the reply until the stop character (after an "=" when
    // asked); false when nothing complete came within the reply bound.
    bool Ask(const char* query, std::string* reply, bool afterEquals);
    // "mark_status;" until 4 (found, position read) or 5 (not found); -1 on a stop.
    int64_t WaitMarkStatus(double* markX, double* markY);
    bool Detect(int64_t x, int64_t y, int64_t size, int64_t index, double* markX, double* markY);
    void SendCutPath(const class CQV_MivoHpglCommand& c, bool pierce, bool laser, int64_t tool, int64_t passes);

    unsigned long m_nCameraErrorTextId = 0;
};
