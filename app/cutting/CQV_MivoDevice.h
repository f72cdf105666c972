#pragma once
// The cutter driver base: one object per cutter dialect takes one cut job to the cutter.
// It keeps what every dialect shares: the job bindings, the brand connection and the
// command builder, the placement of the job on the cutter (origin offset, copies,
// mirroring), the error code and the time functions. Families override the hooks.
// A family that embeds its brand connection ends its destructor with CloseJob and
// clears the port pointer, since the bases' destructors run after the member is gone.
#include <chrono>
#include <cstdint>
#include <memory>

class CQV_LogFile;
class CQV_MivoCommandBuilderBase;
class CQV_MivoCutter;
class CQV_MivoCutterSettings;
class CQV_MivoData;
class CQV_MivoDevice_GenericBase;
class CQV_MivoProgress;
class CQV_MivoUsb_Base;
class CQV_Path;
struct CUT_JOB;
struct CUT_JOB_LIST;

// Error codes the cut controller reads after a send.
enum : int64_t {
    MIVO_DEVICE_ERR_NONE = 0,
    MIVO_DEVICE_ERR_NO_JOB = 1,
    MIVO_DEVICE_ERR_NO_REPLY = 13,
    MIVO_DEVICE_ERR_OPEN = 19,
    MIVO_DEVICE_ERR_WRITE = 20,
};

// Half away from zero, as every placement value is rounded.
int64_t Mivo_RoundHalfAway(double value);

class CQV_MivoDevice {
public:
    CQV_MivoDevice();
    CQV_MivoDevice(const CQV_MivoDevice&) = delete;
    CQV_MivoDevice& operator=(const CQV_MivoDevice&) = delete;
    virtual ~CQV_MivoDevice();

    virtual void SetLog(CQV_LogFile* log) { m_pLog = log; }
    virtual void SetUserData(void* data) { m_pUserData = data; }
    virtual bool Open() { return false; }
    virtual void Disconnect();
    virtual bool CloseJob();
    virtual CQV_MivoCommandBuilderBase* CreateCommandBuilder() { return nullptr; }
    virtual bool BeginJob() { return true; }
    virtual bool EndJob(int64_t /*flags*/) { return true; }
    virtual void FinishTransfer() {}
    // The job's extents in plotter units: left, top, right, bottom.
    virtual void GetJobExtents(double* out);
    virtual void ComputeOriginOffset();
    virtual void SetupCopies();
    virtual void ApplyMirror();
    virtual void AdjustPrintAndCutOrigin() {}
    virtual void GetHeadPosition(double* x, double* y);

    void SetSaveFilePath(const CQV_Path* path);
    const CQV_Path* GetSaveFilePath() const { return m_pSaveFilePath.get(); }
    // Binds a cutter model, its connection and a progress sink outside the cut
    // controller (head control and tests).
    void BindCutter(CQV_MivoCutter* cutter) { m_pCutter = cutter; }
    void SetProgress(CQV_MivoProgress* progress) { m_pProgress = progress; }
    void BindJob(CQV_MivoData* document, CUT_JOB* job, CUT_JOB_LIST* jobList)
    {
        m_pDocument = document;
        m_pJob = job;
        m_pJobList = jobList;
    }
    CQV_MivoCutterSettings* GetSettings() const;
    CQV_MivoCommandBuilderBase* GetBuilder();
    CQV_MivoUsb_Base* GetPort() const { return m_pPort; }

    int64_t GetError() const { return m_nError; }
    void SetError(int64_t error) { m_nError = error; }
    bool IsCancelled() const;

    // Adds origin and copy offsets to a point (plotter units).
    void AddOffsets(int64_t* x, int64_t* y) const;

    void StartTimer() { m_TimerStart = std::chrono::steady_clock::now(); }
    int64_t ElapsedMs() const;
    // Tests set this to 0 so that the closing waits of a send take no time.
    static void SleepMs(int64_t ms);
    static int64_t s_nSleepScale;

    // Placement and position, plotter units.
    int64_t m_nTestX = 0, m_nTestY = 0;
    int64_t m_nTestOffsetX = 0, m_nTestOffsetY = 0;
    int64_t m_nResumeX = 0, m_nResumeY = 0;
    int64_t m_nOriginX = 0, m_nOriginY = 0;
    int64_t m_nCurrentX = 0, m_nCurrentY = 0;
    int64_t m_nHeadX = 0, m_nHeadY = 0;
    int64_t m_nCopyOffsetX = 0, m_nCopyOffsetY = 0;
    int64_t m_nCopyStepX = 0, m_nCopyStepY = 0;
    int64_t m_nInnerCopies = 1, m_nOuterCopies = 1;
    int64_t m_nExtMinX = 0, m_nExtMaxX = 0, m_nExtMinY = 0, m_nExtMaxY = 0;
    // Tool values.
    int64_t m_nPenUpSpeed = 1, m_nSpeed = 1, m_nForce = 1, m_nSpare1 = 1, m_nSpare2 = 1, m_nScoreForce = 1;
    double m_fBladeOffset = 0.0;
    // Flags the cut controller and dialogs set.
    bool m_bPrintAndCut = false;
    bool m_bLaserMode = false;
    bool m_bPointerOn = false;
    bool m_bOpened = false;
    bool m_bSending = false;
    int64_t m_nSerialSpeed = 9600;
    int m_nOrientation = 0;  // of the document: 0 horizontal, 1 vertical

protected:
    CQV_MivoCutter* m_pCutter = nullptr;
    void* m_pUserData = nullptr;
    CQV_MivoProgress* m_pProgress = nullptr;
    CQV_MivoData* m_pDocument = nullptr;
    CUT_JOB* m_pJob = nullptr;
    CUT_JOB_LIST* m_pJobList = nullptr;
    CQV_MivoUsb_Base* m_pPort = nullptr;
    CQV_MivoCommandBuilderBase* m_pBuilder = nullptr;
    const void* m_pLastMaterialPreset = nullptr;
    std::unique_ptr<CQV_Path> m_pSaveFilePath;
    CQV_LogFile* m_pLog = nullptr;
    int64_t m_nError = 0;
    std::chrono::steady_clock::time_point m_TimerStart;
};
