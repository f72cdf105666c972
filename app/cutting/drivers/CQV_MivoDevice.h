#pragma once
// The cutter driver base: one object per cutter dialect takes one cut job to the cutter.
// It keeps what every dialect shares: the job bindings, the brand connection and the
// command builder, the placement of the job on the cutter (origin offset, copies,
// mirroring), the error code and the time functions. Families override the hooks.
// A family that embeds its brand connection ends its destructor with CloseJob and
// clears the port pointer, since the bases' destructors run after the member is gone.
#include <chrono>
#include <cstdio>
#include <string>
#include <cstdint>
#include <memory>

class CQV_LogFile;
class CQV_MivoCommandBuilderBase;
class CQV_MivoCutMaterialPreset;
class CQV_MivoCutter;
class CQV_MivoCutterSettings;
class CQV_MivoData;
class CQV_MivoDevice_GenericBase;
class CQV_MivoLocalNetworkCommand_CutJob;
class CQV_MivoProgress;
class CQV_MivoRegMarksBase;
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
    MIVO_DEVICE_ERR_SAVE = 21,
    // The driver of this cutter has no cut of its own yet: nothing was sent.
    MIVO_DEVICE_ERR_CANNOT_CUT = 30,
    // The job holds nothing the chosen tool works on; nothing was sent.
    MIVO_DEVICE_ERR_NOTHING_FOR_TOOL = 31,
};

// Half away from zero, as every placement value is rounded.
int64_t Mivo_RoundHalfAway(double value);

class CQV_MivoDevice {
public:
    CQV_MivoDevice();
    CQV_MivoDevice(const CQV_MivoDevice&) = delete;
    CQV_MivoDevice& operator=(const CQV_MivoDevice&) = delete;
    virtual ~CQV_MivoDevice();

    // Hooks with their base answers; each family overrides what its dialect needs.
    virtual bool SetSettingsMode(int mode);
    virtual bool Prepare() { return true; }
    virtual bool CloseJob();
    virtual bool BeginCommandMode()
    {
        m_bCommandMode = true;
        return true;
    }
    virtual bool EndCommandMode()
    {
        m_bCommandMode = false;
        return true;
    }
    virtual bool Open() { return false; }
    virtual bool BeginJob() { return true; }
    // Flag bit 0 asks for a return to the origin, bit 1 keeps the current point.
    virtual bool EndJob(int64_t /*flags*/) { return true; }
    virtual bool CheckLocalNetwork();
    virtual bool FinishTransfer();
    virtual bool QueryCapability() { return false; }
    virtual bool Disconnect();
    virtual void SetUserData(void* data) { m_pUserData = data; }
    // The progress whose cancel flag the driver's waits (the port's too) look at.
    virtual void SetProgress(CQV_MivoProgress* progress);
    virtual bool OpenForControl(CQV_MivoData* /*document*/, CQV_MivoProgress* /*progress*/) { return false; }
    virtual bool CutPage(CQV_MivoData* /*document*/, void* /*data*/, CQV_MivoProgress* /*progress*/) { return false; }
    // A family without a cut of its own binds the job and fails with
    // MIVO_DEVICE_ERR_CANNOT_CUT: a send that sent nothing is never a success.
    virtual bool CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress);
    // Sends a received cut session; the driver owns it from here on.
    virtual bool CutPreparedJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress);
    virtual bool SpareHookA() { return true; }
    virtual bool SpareHookB() { return true; }
    virtual void SetPrintAndCut(bool on) { m_bPrintAndCut = on; }
    virtual bool IsPrintAndCut() { return m_bPrintAndCut; }
    virtual void SetLaserMode(bool on) { m_bLaserMode = on; }
    virtual bool IsLaserMode() { return m_bLaserMode; }
    virtual void SetSaveFilePath(const CQV_Path* path);
    virtual const CQV_Path* GetSaveFilePath() const { return m_pSaveFilePath.get(); }
    virtual bool SpareHookC() { return true; }
    virtual bool StartRegMarkScan(CQV_MivoRegMarksBase* /*marks*/) { return false; }
    virtual bool ReadRegMarks(CQV_MivoRegMarksBase* /*marks*/) { return false; }
    // No cutter stops a mark search, moves its origin back, or takes firmware from
    // here: each answers that nothing was done.
    virtual bool CancelScan() { return false; }
    virtual int ResetOrigin() { return 0; }
    virtual bool CheckFirmwareFile(const CQV_Path& /*path*/) { return false; }
    virtual bool SendFirmware() { return false; }
    virtual void SetToolParams(const CQV_MivoCutMaterialPreset* /*preset*/) {}
    virtual void GetHeadPosition(double* x, double* y);
    virtual bool TestMove(CQV_MivoData* /*document*/) { return false; }
    virtual bool TestCut(CQV_MivoData* /*document*/) { return false; }
    virtual void MoveToJobOrigin() {}
    virtual void SpareHookD() {}
    virtual bool SpareHookE() { return false; }
    virtual bool SpareHookF() { return false; }
    virtual bool TestCross() { return false; }
    virtual bool GetMatOrigin(int64_t* x, int64_t* y);
    virtual bool GetMatOrigin2(int64_t* x, int64_t* y);
    virtual bool IsMatLoaded() { return true; }
    virtual void SetMatLoaded(bool) {}
    virtual bool LoadMat() { return false; }
    virtual bool UnloadMat() { return false; }
    virtual bool ToggleMat() { return false; }
    // Laser-mode hooks around each cut path.
    virtual bool OnPathStart(bool) { return false; }
    virtual bool OnPathEnd(bool) { return false; }
    // The laser pointer switched by the windows that aim with it; move carries the head
    // by the laser offset so that the spot lands where the blade was, and back.
    bool LaserOn(bool move) { return OnPathStart(move); }
    bool LaserOff(bool move) { return OnPathEnd(move); }
    virtual bool SpareHookG() { return false; }
    virtual bool SpareHookH() { return false; }
    virtual void SendTerminator() {}
    virtual void BeforeOpenPort() {}
    virtual void AfterControlOpen() {}
    virtual bool SendCommands(CQV_MivoProgress* /*progress*/) { return false; }
    virtual CQV_MivoCommandBuilderBase* CreateCommandBuilder() { return nullptr; }
    // The job's extents in plotter units: left, top, right, bottom.
    virtual void GetJobExtents(double* out);
    virtual void ComputeOriginOffset();
    virtual void AdjustPrintAndCutOrigin() {}
    virtual void SetupCopies();
    virtual void ApplyMirror();

    void SetLog(CQV_LogFile* log) { m_pLog = log; }
    CQV_LogFile* GetLog() const { return m_pLog; }
    // Points the log at a file of the log folder and shares it with the connection.
    void SetLogFileName(const char* name);
    // Binds a cutter model, its connection and a progress sink outside the cut
    // controller (head control and tests).
    void BindCutter(CQV_MivoCutter* cutter) { m_pCutter = cutter; }
    CQV_MivoCutter* GetCutter() const { return m_pCutter; }
    void BindJob(CQV_MivoData* document, CUT_JOB* job, CUT_JOB_LIST* jobList)
    {
        m_pDocument = document;
        m_pJob = job;
        m_pJobList = jobList;
    }
    CQV_MivoCutterSettings* GetSettings() const;
    CQV_MivoCommandBuilderBase* GetBuilder();
    CQV_MivoUsb_Base* GetPort() const { return m_pPort; }
    CQV_MivoLocalNetworkCommand_CutJob* GetPreparedJob() const { return m_pPreparedJob; }
    bool IsSaving() const { return m_pSaveFile != nullptr; }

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
    // SleepMs that looks at the cancel flag every 50 ms; false when cancelled.
    bool SleepUnlessCancelled(int64_t ms) const;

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
    bool m_bCommandMode = false;
    bool m_bPierce = false;
    bool m_bJobBegun = false;
    bool m_bLocalNetwork = false;
    // Output pacing of the Bluetooth LE capable families.
    bool m_bBluetoothLe = false;
    int64_t m_nBasePauseMs = 20, m_nPauseMs = 20, m_nChunkSize = 20;
    double m_fPacingBase = 1.0, m_fPacingExponent = 0.0;
    int64_t m_nMinimumFlush = 32;
    bool m_bBufferedOutput = false;
    int64_t m_nReserved = 10;

    // Whether the last EndTransfer since the transports were kept failed, and the
    // print queue's reason in words (empty when it gave none).
    bool HasTransferFailed() const { return m_bTransferFailed; }
    const std::string& GetTransferError() const { return m_TransferError; }

protected:
    // Opens the save file (through a temporary file beside it) with the extension
    // replaced when one is given. False with error 21 when it cannot be created.
    bool OpenSaveFile(const char* extensionWithDot);
    // Writes into the open save file; false with error 21 on a failed write.
    bool WriteSaveFile(const void* data, size_t length);
    // Closes the save file: renamed into place when the job went through, else removed.
    void CloseSaveFile();
    // Binds the job of the settings' job fields; true when a cutter is bound. The
    // families' CutJob start with it.
    bool BindCutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress);
    // The settings' job fields and the progress sink; clears sending and the error.
    void BindJobFields(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress);
    // Pen-up speed, speed and force from tool 0 of the settings.
    void LoadToolValues();
    // Opens the brand connection with the settings' serial settings and sets opened;
    // false with error 19 (logged) when it does not open.
    bool OpenConnection();
    // Takes the connection's network and raw-printer transports for FinishTransfer.
    void KeepTransferTransports();
    // Whether a network or print-queue transport collects what is written and sends it
    // only at FinishTransfer.
    bool HasCollectingTransport() const;
    // Hands a collected job on (FinishTransfer); true when no transport collects it or
    // it went. A job that did not go leaves the write error (unless an error is
    // already set) and false: a failure at the end is never a job sent.
    bool EndTransfer();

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
    FILE* m_pSaveFile = nullptr;
    std::string m_SaveTempPath;
    std::string m_SaveTargetPath;
    CQV_MivoLocalNetworkCommand_CutJob* m_pPreparedJob = nullptr;  // owned
    CQV_MivoDevice_GenericBase* m_pNetworkTransport = nullptr;
    CQV_MivoDevice_GenericBase* m_pRawPrinterTransport = nullptr;
    bool m_bTransferFailed = false;
    std::string m_TransferError;
    CQV_LogFile* m_pLog = nullptr;
    int64_t m_nError = 0;
    std::chrono::steady_clock::time_point m_TimerStart;
};
