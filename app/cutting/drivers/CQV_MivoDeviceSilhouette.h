#pragma once
// The Silhouette driver: GPGL text (commands ended by ETX, pairs y first, 508 units an
// inch) built from the family's command list and written in 300-byte pieces through
// the brand connection; the jog, test-cut and mark-search operations of the cut
// windows. Every wait for the cutter is bounded and looks at the cancel flag.

#include <cstdint>
#include <functional>
#include <string>

#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/commands/CQV_MivoSilhouetteCommand.h"
#include "app/cutting/drivers/CQV_MivoUsb_Brands.h"
#include "toolkit/devices/QV_DevicePort.h"

class CQV_MivoSilhouetteCommandBuilder;

// The cancel code every GPGL driver leaves when the user stopped the send.
constexpr int64_t kMivoGpglCancelled = 6;
inline constexpr char kGpglEtx = 0x03;
// The status query; a ready cutter answers "0" and ETX.
inline constexpr char kGpglStatusQuery[] = {0x1B, 0x05};

class CQV_MivoDeviceSilhouette : public CQV_MivoDevice {
public:
    CQV_MivoDeviceSilhouette();
    explicit CQV_MivoDeviceSilhouette(CQV_MivoCutter* cutter) : CQV_MivoDeviceSilhouette() { BindCutter(cutter); }
    ~CQV_MivoDeviceSilhouette() override;

    bool Prepare() override { return true; }
    bool CloseJob() override;
    bool Open() override;
    bool OpenForControl(CQV_MivoData* document, CQV_MivoProgress* progress) override;
    bool CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress) override;
    bool TestMove(CQV_MivoData* document) override;
    bool SendCommands(CQV_MivoProgress* progress) override;
    CQV_MivoCommandBuilderBase* CreateCommandBuilder() override;

    virtual bool IsPortOpen() const { return m_bOpened; }
    // Opens the brand connection's port with the connection record; false when
    // there is no record or the cutter does not answer there.
    virtual bool OpenPort(const QV_DEVICE_PORT* pPort);
    virtual void ClosePort();
    // Writes in pieces; false when a write fails or the cutter stops taking bytes.
    virtual bool WriteRaw(const void* data, size_t length, size_t* written);
    virtual bool ReadRaw(void* buffer, size_t capacity, size_t* read);
    // False, with the open error, when the port is closed, and with the write error
    // when the cutter did not take the pattern.
    virtual bool SendTestCut();
    // The head moves until JogStop; each answers false when the move did not go out.
    virtual bool JogLeft() { return Jog(0x08); }
    virtual bool JogRight() { return Jog(0x04); }
    virtual bool JogUp() { return Jog(0x02); }
    virtual bool JogDown() { return Jog(0x01); }
    virtual bool JogStop();
    virtual void SetSpeed(int64_t speed) { m_nSpeed = speed; }
    virtual void SetPressure(int64_t pressure) { m_nForce = pressure; }
    void SetForce(int64_t force) { SetPressure(force); }
    // Bit 0: the sensor was placed by hand; the CAMEO also reads bits 1 and 2.
    virtual bool SearchRegMarks(int mode);
    // Polls the status until the cutter says it is ready; false with error 13 when no
    // valid answer came within the status wait, or with the cancel code.
    virtual bool WaitReady();
    // False when the search failed, found nothing within the search wait, or was cancelled.
    virtual bool ReadSearchReply();
    virtual void BuildHeader();
    virtual void BuildTrailer();

    void Append(const std::string& text) { m_Buffer += text; }
    void Append(const char* text, size_t length) { m_Buffer.append(text, length); }
    // Writes the pending text; a failed write leaves the write error and ends the send.
    bool FlushBuffer();
    void MoveTo(int64_t x, int64_t y);
    void LineTo(int64_t x, int64_t y);
    void BuildCommands(CQV_MivoProgress* progress);
    // One status poll: true only for the exact ready answer.
    bool IsReady();
    // The mat and the mark search area in GPGL units from the marks and the document.
    void ComputeMatAndMarks(CQV_MivoRegMarksBase* marks);

    const std::string& GetBuffer() const { return m_Buffer; }
    int64_t GetJogCount() const { return m_nJogCount; }

    int64_t m_nJogCount = 0;
    int64_t m_nRunCount = 0;
    bool m_bMarksInUse = false;
    int64_t m_nMarkExtentA = 127, m_nMarkExtentB = 127;
    int64_t m_nMatHeight = 0, m_nMatWidth = 0;
    int64_t m_nMarkOriginA = 0, m_nMarkOriginB = 0;
    int64_t m_nNoMarkOffsetX = 0, m_nNoMarkOffsetY = 0;
    int64_t m_nWriteChunk = 300;
    // How long a status answer may take, and what a mark search may take beyond the
    // head's travel over the mark area.
    int64_t m_nStatusWaitMs = 3000;
    int64_t m_nSearchMarginMs = 10000;
    // The sensor's scan speed while it looks for marks, in GPGL units a second.
    int64_t m_nScanUnitsPerSecond = 1000;

protected:
    // False, the jog count unchanged, with the open error on a closed port and with the
    // write error when a byte of the move did not go out.
    bool Jog(int direction);
    bool BeginJogWrite();
    bool JogWrite(const char* bytes, size_t length);
    // The test cut's frame: false with the open error on a closed port; then the
    // pattern's text is written, and sent on by a collecting transport when asked.
    bool BeginTestCut();
    bool EndTestCut(bool transfer);
    // The debug log the test move writes to; none for the models that log nothing there.
    virtual const char* TestMoveLogName() const { return "MIVO_Cameo.txt"; }
    // The cut area of the header: the mark area, the mat less its margins with the
    // corner given, or the whole mat.
    virtual void AppendCutArea();
    void AppendMarkArea();
    void AppendTrimmedArea(const char* corner);
    void AppendWholeMat();
    // Pen means a document is bound and tool 0's holder is the pen.
    bool IsPenTool();
    const char* HolderText() { return IsPenTool() ? "FC0" : "FC18"; }
    // Appends a command and its ETX.
    void Command(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The time a mark search may take: the head's travel around the mark area at the
    // scan speed, plus the margin.
    int64_t SearchWaitMs() const;
    // Writes the bytes once through WriteRaw (the status query and the jog bytes).
    bool WriteBytes(const char* bytes, size_t length);
    // Whether a transport that collects the job (network, print queue) stands in for
    // the cutter: it answers no status.
    bool IsCollectingTransport() const { return m_pNetworkTransport || m_pRawPrinterTransport; }
    // The cut sequence shared with the GPGL siblings; the log name is empty for none.
    bool RunGpglJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress, const char* logName,
                    bool marksFromModel);
    // What a model does once the job is bound, before its marks and tools are read.
    virtual void AfterBind() {}
    // Writes a prepared job's texts; true when nothing failed.
    bool SendPreparedTexts();
    // The send loop's per-command step of the base family.
    virtual void SendOneCommand(const CQV_MivoSilhouetteCommand& command);
    // The serpentine copies over the list; false when the send must stop.
    bool SendCopies(CQV_MivoSilhouetteCommandBuilder& builder);
    bool StopRequested();
    // The mark-search reply loop: polls the status until a space was seen, reads, and
    // hands each read to the scanner, which answers 1 found, 0 not found, -1 go on.
    bool PollSearchReply(const std::function<int(const char*, size_t, bool&)>& scan);
    // The mark origin (or the no-mark offset), then the origin and copy offsets.
    void PlacePoint(int64_t* x, int64_t* y) const;
    // The pause between two polls, looking at the cancel flag; false when cancelled.
    bool PollPause(int64_t ms) const;

    CQV_MivoUsb_Silhouette m_Connection;
    std::string m_Buffer;
};
