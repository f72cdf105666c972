#include "app/cutting/drivers/CQV_MivoDeviceWendo.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/cutting/commands/CQV_MivoCutStatusTexts.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Hesket.h"
#include "app/cutting/drivers/CQV_MivoDevice_GenericBase.h"
#include "app/cutting/drivers/CQV_MivoLocalNetworkCommand.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/commands/CQV_MivoWendoCommandBuilder.h"
#include "app/cutting/drivers/CUT_JOB.h"
#include "app/cutting/drivers/CUT_PATH_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {

const char kWendoStatusQuery[] = "FE FE FE 68 07 00 00 00 07 16";
const char kWendoCommand0A[] = "FE FE FE 68 0A 0A 16";
const char kWendoCommand0C[] = "FE FE FE 68 0C 0C 16";
const char kWendoTrayCheck[] = "FE FE FE 68 0E 0E 16";
const char kWendoMoveHome[] = "FE FE FE 68 00 00 00 00 00 00 00 00 00 00 16";
const char kWendoLineHome[] = "FE FE FE 68 01 00 00 00 00 00 00 00 00 01 16";
const char kWendoMove32[] = "FE FE FE 68 00 20 00 00 00 00 00 00 00 20 16";
const char kWendoTestMove[] = "FE FE FE 68 00 6F 24 00 00 00 00 00 00 93 16";
const char kWendoPark[] = "FE FE FE 68 00 0F 00 00 00 5E 00 00 00 6D 16";

constexpr int kWendoReplyBytes = 8;
constexpr int kWendoReplyReads = 5;

bool WendoIsRefusal(int status) { return status == 0x10 || status == 0x20 || status == 0x30 || status == 0x40; }

std::string WendoFrame(const std::string& payload)
{
    return "FE FE FE 68 " + payload + " " + CQV_MivoDeviceWendo::FrameChecksum(payload) + " 16";
}

}  // namespace

CQV_MivoDeviceWendo::CQV_MivoDeviceWendo(CQV_MivoCutter* cutter)
{
    BindCutter(cutter);
    m_pPort = &m_Connection;
}

CQV_MivoDeviceWendo::~CQV_MivoDeviceWendo()
{
    CloseJob();
    m_pPort = nullptr;
}

CQV_MivoCommandBuilderBase* CQV_MivoDeviceWendo::CreateCommandBuilder() { return new CQV_MivoWendoCommandBuilder; }

CQV_MivoWendoCommandBuilder* CQV_MivoDeviceWendo::WendoBuilder()
{
    return static_cast<CQV_MivoWendoCommandBuilder*>(GetBuilder());
}

bool CQV_MivoDeviceWendo::CloseJob()
{
    CQV_MivoDevice::CloseJob();
    m_Connection.Close();
    m_bLocalNetworkLink = false;
    return true;
}

bool CQV_MivoDeviceWendo::Open() { return m_Connection.FindAndOpen(m_pCutter); }

int CQV_MivoDeviceWendo::CutDrawMode() const
{
    auto* s = dynamic_cast<CQV_MivoCutterSettings_Hesket*>(GetSettings());
    return s ? s->m_nCutDrawMode : 0;
}

int64_t CQV_MivoDeviceWendo::SerialSpeedOfFirmware() const
{
    auto* s = dynamic_cast<CQV_MivoCutterSettings_Hesket*>(GetSettings());
    return !s || s->m_nFirmwareVersion == 1 ? 115200 : 9600;
}

void CQV_MivoDeviceWendo::BeforeOpenPort()
{
    if (CQV_MivoCutterSettings* s = GetSettings())
        s->m_Serial.nBaudRate = SerialSpeedOfFirmware();
}

// --- composing frames ---

int64_t CQV_MivoDeviceWendo::ToSteps(double v) { return static_cast<int64_t>(std::trunc((v * qv_measure_unit::kCmPerInch / 96.0) * 10.0 * 31.64)); }

std::string CQV_MivoDeviceWendo::ToLittleEndianHex(int64_t steps)
{
    char digits[16];
    snprintf(digits, sizeof digits, "%X", static_cast<unsigned>(static_cast<uint32_t>(steps)));
    std::string hex = digits;
    if (hex.size() % 2)
        hex = "0" + hex;
    while (hex.size() < 8)
        hex = "00" + hex;
    std::string out;
    for (size_t i = hex.size(); i >= 2; i -= 2)
        out += " " + hex.substr(i - 2, 2);
    return out;
}

std::string CQV_MivoDeviceWendo::FrameChecksum(const std::string& payload)
{
    unsigned sum = 0;
    size_t at = 0;
    while (at < payload.size()) {
        while (at < payload.size() && payload[at] == ' ')
            ++at;
        const size_t end = payload.find(' ', at);
        const std::string token = payload.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!token.empty())
            sum += static_cast<unsigned>(std::strtoul(token.c_str(), nullptr, 16));
        at = end == std::string::npos ? payload.size() : end;
    }
    char text[16];
    snprintf(text, sizeof text, "%02X", sum);
    const std::string all = text;
    return all.substr(all.size() - 2);
}

std::string CQV_MivoDeviceWendo::FormatPointFrame(int mode, bool move, double x, double y, double offsetX,
                                                  double offsetY)
{
    const char* type = mode == 0 ? (move ? "10" : "11") : (move ? "00" : "01");
    return WendoFrame(type + ToLittleEndianHex(ToSteps(x + offsetX)) + ToLittleEndianHex(ToSteps(y + offsetY)));
}

std::string CQV_MivoDeviceWendo::FormatArcFrame(bool clockwise, int mode, bool move, double endX, double endY,
                                                double centreX, double centreY, double offsetX, double offsetY)
{
    const char* type = move ? (mode == 0 ? "10" : "00")
                            : (clockwise ? (mode == 0 ? "12" : "02") : (mode == 0 ? "13" : "03"));
    return WendoFrame(type + ToLittleEndianHex(ToSteps(endX + offsetX)) + ToLittleEndianHex(ToSteps(endY + offsetY)) +
                      ToLittleEndianHex(ToSteps(centreX + offsetX)) + ToLittleEndianHex(ToSteps(centreY + offsetY)));
}

std::vector<uint8_t> CQV_MivoDeviceWendo::HexToBytes(const std::string& text)
{
    std::string digits;
    for (char c : text)
        if (c != ' ')
            digits += c;
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::strtoul(digits.substr(i, 2).c_str(), nullptr, 16)));
    return out;
}

// --- the line ---

bool CQV_MivoDeviceWendo::ReadReply(const char* name, uint8_t* reply)
{
    size_t have = 0;
    for (int i = 0; i < kWendoReplyReads && have < kWendoReplyBytes; ++i) {
        size_t n = 0;
        if (!m_Connection.Read(reply + have, kWendoReplyBytes - have, &n))
            n = 0;
        if (m_pLog) {
            m_pLog->Log("%s: %d -> %d", name, static_cast<int>(have), static_cast<int>(n));
            std::string line;
            char byte[8];
            for (size_t k = 0; k < n; ++k) {
                snprintf(byte, sizeof byte, "%02X ", reply[k]);
                line += byte;
            }
            m_pLog->Log("%s", line.c_str());
        }
        have += n;
    }
    if (have < kWendoReplyBytes) {
        m_bNoReply = true;
        return false;
    }
    return true;
}

bool CQV_MivoDeviceWendo::ReadAck()
{
    if (m_bLocalNetworkLink)
        return true;
    uint8_t reply[kWendoReplyBytes] = {};
    return ReadReply("ReadAck", reply);
}

bool CQV_MivoDeviceWendo::ReadAck2()
{
    if (m_bLocalNetworkLink)
        return true;
    uint8_t reply[kWendoReplyBytes] = {};
    if (!ReadReply("ReadAck2", reply))
        return false;
    m_nLastStatus = reply[5] & 0xF0;
    return !WendoIsRefusal(m_nLastStatus);
}

bool CQV_MivoDeviceWendo::SendFrame(const std::string& text)
{
    const int64_t pause = m_bLocalNetworkLink ? 0 : 50;
    if (m_pLog)
        m_pLog->Log("Send: %s", text.c_str());
    m_nLastStatus = 0;
    m_bNoReply = false;
    size_t written = 0;
    size_t length = 0;
    if (m_bLocalNetworkLink) {
        length = text.size();
        m_Connection.Write(text.data(), length, &written);
    } else {
        const std::vector<uint8_t> bytes = HexToBytes(text);
        length = bytes.size();
        m_Connection.Write(bytes.data(), length, &written);
    }
    if (m_pLog)
        m_pLog->Log("Write: %d -> %d", static_cast<int>(length), static_cast<int>(written));
    if (written != length) {
        if (m_nError == MIVO_DEVICE_ERR_NONE)
            m_nError = MIVO_DEVICE_ERR_WRITE;
        return false;
    }
    SleepMs(pause);
    if (!ReadAck())
        return false;
    SleepMs(pause);
    if (!ReadAck2())
        return false;
    SleepMs(pause);
    return true;
}

bool CQV_MivoDeviceWendo::QueryStatus()
{
    if (m_bLocalNetworkLink)
        return true;
    const std::vector<uint8_t> bytes = HexToBytes(kWendoStatusQuery);
    size_t written = 0;
    m_nLastStatus = 0;
    m_bNoReply = false;
    m_Connection.Write(bytes.data(), bytes.size(), &written);
    SleepMs(500);
    if (!ReadAck())
        return false;
    SleepMs(500);
    return ReadAck2();
}

void CQV_MivoDeviceWendo::SetTimeouts()
{
    QV_SERIAL_SETTINGS timeouts;
    timeouts.nReadTimeout = 1000;
    timeouts.nWriteTimeout = 1000;
    timeouts.nReserved2[0] = 500;
    m_Connection.ApplyTimeouts(&timeouts, 0);
}

// --- the job ---

bool CQV_MivoDeviceWendo::BuildCommands(CQV_MivoProgress* progress)
{
    CQV_MivoWendoCommandBuilder* builder = WendoBuilder();
    CQV_MivoCutterSettings* s = GetSettings();
    if (!builder || !m_pJob)
        return false;
    builder->Begin();
    CQV_MivoCutterSettingsToolData* tool = s ? s->GetToolData(0) : nullptr;
    builder->SetOvercut(tool ? tool->m_dOvercut : 0.0);
    std::vector<CQV_MivoObject*> objects, drawObjects, cutObjects;
    m_pJob->CollectObjects(objects, 0);
    for (CQV_MivoObject* object : objects) {
        if (progress && progress->m_bCancelled) {
            m_nError = kMivoWendoCancelled;
            return false;
        }
        int32_t type = 0;
        object->GetCutDrawType(type);
        (type == 1 ? drawObjects : cutObjects).push_back(object);
    }
    // The job's extra objects go with the last list only, so that they are cut once.
    auto build = [&](std::vector<CQV_MivoObject*> list, bool withExtras) {
        if (withExtras)
            list.insert(list.end(), m_pJob->m_ExtraObjects.begin(), m_pJob->m_ExtraObjects.end());
        CUT_PATH_LIST paths;
        paths.Init(m_pDocument, m_pCutter);
        paths.SetObjects(list, true);
        paths.BuildFromOptions(Mivo_GetCutOrderOptions(m_pDocument));
        paths.Emit(m_pCutter, builder, false);
    };
    switch (CutDrawMode()) {
    case 1:
        builder->CutActionCut();
        build(objects, true);
        break;
    case 2:
        builder->CutActionDraw();
        build(objects, true);
        break;
    default:
        builder->CutActionDraw();
        build(drawObjects, false);
        builder->CutActionCut();
        build(cutObjects, true);
        break;
    }
    if (progress)
        progress->SetRange(0, static_cast<long>(builder->GetCommandCount()));
    return true;
}

bool CQV_MivoDeviceWendo::HonourPauseAndCancel()
{
    // The pause is looked at in short steps, so a Cancel during it is seen at once.
    if (IsCancelled() || (m_pProgress && m_pProgress->WaitWhilePaused(200))) {
        m_nError = kMivoWendoCancelled;
        return false;
    }
    return true;
}

bool CQV_MivoDeviceWendo::SendCommands(CQV_MivoProgress* progress)
{
    m_pProgress = progress;
    if (m_pPreparedJob) {
        SetTimeouts();
        for (const CUT_SESSION_DATA* block : m_pPreparedJob->m_DataBlocks) {
            if (IsCancelled()) {
                m_nError = kMivoWendoCancelled;
                break;
            }
            if (block && block->pBytes)
                SendFrame(std::string(reinterpret_cast<const char*>(block->pBytes), static_cast<size_t>(block->nLength)));
        }
        SleepMs(2000);
        return m_nError == MIVO_DEVICE_ERR_NONE;
    }
    const int cutDraw = CutDrawMode();
    int mode = cutDraw == 1 ? 1 : 0;
    const bool switching = cutDraw == 0;
    CQV_MivoWendoCommandBuilder* builder = WendoBuilder();
    const CQV_MivoWendoCommandMove* lastMove = nullptr;
    for (size_t i = 0; builder && i < builder->m_Commands.size(); ++i) {
        if (!HonourPauseAndCancel())
            break;
        const CQV_MivoWendoCommand& c = *builder->m_Commands[i];
        const int kind = c.GetKind();
        bool sent = true;
        if ((kind == kWendoCutLine || kind == kWendoCutCurve || kind == kWendoCutArc) && lastMove)
            sent = SendFrame(FormatPointFrame(mode, false, lastMove->x, lastMove->y, 0, 0));
        switch (kind) {
        case kWendoMove: {
            const auto& move = static_cast<const CQV_MivoWendoCommandMove&>(c);
            sent = SendFrame(FormatPointFrame(mode, true, move.x, move.y, 0, 0));
            break;
        }
        case kWendoCutLine: {
            const auto& line = static_cast<const CQV_MivoWendoCommandCutLine&>(c);
            sent = sent && SendFrame(FormatPointFrame(mode, false, line.x, line.y, 0, 0));
            break;
        }
        case kWendoCutCurve:
            for (const QV_WENDO_POINT& p : static_cast<const CQV_MivoWendoCommandCutCurve&>(c).m_Flattened) {
                if (!sent)
                    break;
                sent = SendFrame(FormatPointFrame(mode, false, p.x, p.y, 0, 0));
            }
            break;
        case kWendoCutArc: {
            const auto& arc = static_cast<const CQV_MivoWendoCommandCutArc&>(c);
            sent = sent && SendFrame(FormatArcFrame(arc.m_nClockwise != 0, mode, false, arc.m_End.x, arc.m_End.y,
                                                    arc.m_Centre.x, arc.m_Centre.y, 0, 0));
            break;
        }
        case kWendoCutActionDraw:
            if (switching)
                mode = 0;
            break;
        case kWendoCutActionCut:
            if (switching)
                mode = 1;
            break;
        default:
            break;
        }
        lastMove = kind == kWendoMove ? static_cast<const CQV_MivoWendoCommandMove*>(&c) : nullptr;
        // A cutter that stopped answering (unplugged, switched off) ends the job in
        // words instead of running through the rest without a blade.
        if (!sent && m_bNoReply && !IsCancelled()) {
            if (m_pLog)
                m_pLog->Log("The cutter stopped answering");
            m_nError = MIVO_DEVICE_ERR_NO_REPLY;
            return false;
        }
        if (m_pProgress)
            m_pProgress->Increment(1);
    }
    // The park goes out after a Cancel too: the line stops looking at the flag for it.
    if (m_nError == kMivoWendoCancelled) {
        m_Connection.SetCancelFlag(nullptr);
        if (CQV_MivoDevice_GenericBase* line = m_Connection.GetActiveTransport())
            line->SetCancelFlag(nullptr);
    }
    SendFrame(kWendoPark);
    return true;
}

bool CQV_MivoDeviceWendo::CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    if (!BindCutJob(settings, progress))
        return false;
    if (!m_bOpened) {
        if (!m_Connection.IsDriverReady()) {
            m_nError = kMivoWendoDriverNotReady;
            return false;
        }
        if (!Open()) {
            m_nError = MIVO_DEVICE_ERR_OPEN;
            return false;
        }
    }
    if (m_pProgress)
        m_pProgress->SetStatusId(kMivoStatusConnecting);
    delete m_pBuilder;
    m_pBuilder = nullptr;
    if (!BuildCommands(m_pProgress)) {
        CloseJob();
        if (m_nError == MIVO_DEVICE_ERR_NONE)
            m_nError = MIVO_DEVICE_ERR_NO_JOB;
        return m_nError == kMivoWendoCancelled;
    }
    // A job with no path would only move the head and report a cut: nothing is sent.
    bool anyPath = false;
    for (const auto& command : WendoBuilder()->m_Commands)
        anyPath = anyPath || command->GetKind() == kWendoMove;
    if (!anyPath) {
        m_nError = MIVO_DEVICE_ERR_NOTHING_FOR_TOOL;
        CloseJob();
        return false;
    }
    if (!m_bOpened) {
        BeforeOpenPort();
        if (!OpenConnection())
            return false;
    }
    KeepTransferTransports();
    m_bLocalNetworkLink = m_Connection.GetLocalNetworkTransport() != nullptr;
    if (m_pProgress)
        m_pProgress->SetStatusId(kMivoStatusWaking);
    if (!QueryStatus()) {
        m_Connection.Close();
        m_bOpened = false;
        m_nError = MIVO_DEVICE_ERR_NO_REPLY;
        return false;
    }
    if (m_pProgress)
        m_pProgress->SetStatusId(kMivoStatusWaiting);
    SetTimeouts();
    SendFrame(kWendoMoveHome);
    auto* hesket = dynamic_cast<CQV_MivoCutterSettings_Hesket*>(GetSettings());
    if (hesket && hesket->m_nPaperMode == 0 && !SendFrame(kWendoTrayCheck) && WendoIsRefusal(m_nLastStatus)) {
        m_nError = kMivoWendoTrayRefused + m_nLastStatus / 0x10 - 1;
        if (m_pLog)
            m_pLog->Log("The tray check was refused with status %02X", m_nLastStatus);
        m_Connection.Close();
        m_bOpened = false;
        return false;
    }
    SendFrame(kWendoCommand0A);
    SendFrame(kWendoLineHome);
    SendFrame(kWendoMove32);
    SendFrame(kWendoCommand0A);
    double matHeight = 0.0, matWidth = 0.0;
    if (m_pDocument)
        m_pDocument->GetMatHeightWidth(&matHeight, &matWidth);
    const double resolutionX = GetSettings() ? static_cast<double>(GetSettings()->m_nUnitsPerInchX) : 96.0;
    SendFrame(FormatPointFrame(1, true, (matHeight - 0.35) * resolutionX, 0.0, 0, 0));
    SendFrame(kWendoCommand0C);
    SleepMs(500);
    if (m_pProgress) {
        m_pProgress->SetCanCancel(true);
        m_pProgress->SetCanPause(true);
        m_pProgress->SetStatusId(kMivoStatusSending);
    }
    SendCommands(m_pProgress);
    EndTransfer();
    m_Connection.Close();
    m_bOpened = false;
    return m_nError == MIVO_DEVICE_ERR_NONE || m_nError == kMivoWendoCancelled;
}

bool CQV_MivoDeviceWendo::TestMove(CQV_MivoData* document)
{
    m_pDocument = document;
    if (!m_pCutter)
        m_pCutter = Mivo_GetActiveCutter();
    if (!m_pCutter)
        return false;
    m_nError = MIVO_DEVICE_ERR_NONE;
    if (!Open()) {
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    BeforeOpenPort();
    if (!OpenConnection())
        return false;
    KeepTransferTransports();
    m_bLocalNetworkLink = m_Connection.GetLocalNetworkTransport() != nullptr;
    SendFrame(kWendoCommand0A);
    SendFrame(kWendoTestMove);
    EndTransfer();
    SleepUnlessCancelled(1000);
    // A frame the connection did not take, or a job a collecting transport did not
    // send on, is a test move that did not happen.
    const bool ok = m_nError == MIVO_DEVICE_ERR_NONE;
    CloseJob();
    return ok;
}

bool CQV_MivoDeviceWendo::OpenForControl(CQV_MivoData* document, CQV_MivoProgress* progress)
{
    if (m_bOpened)
        return true;
    if (!m_pCutter)
        m_pCutter = Mivo_GetActiveCutter();
    if (!m_pCutter)
        return false;
    m_pDocument = document;
    m_pProgress = progress;
    m_nError = MIVO_DEVICE_ERR_NONE;
    LoadToolValues();
    if (!Open()) {
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    return OpenConnection();
}
