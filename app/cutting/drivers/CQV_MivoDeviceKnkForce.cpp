/*
 * Drives the cutter with short text commands and reads its replies over m_Connection. CutJob binds
 * the settings, opens the connection, has the camera find the marks where the job asks for it, and
 * builds the commands; SendCommands then walks them once per copy and parks the head. Text
 * collects in m_Output and leaves through FlushOutput, which also enforces the stop after a failed
 * write or a cancel. Ask sends a question and waits a bounded time for its reply. Job coordinates
 * become device coordinates in ToDevice, so head position, copy offsets and tool shift must be
 * right before MoveTo or LineTo is called.
 */
#include "app/cutting/drivers/CQV_MivoDeviceKnkForce.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "app/cutting/commands/CQV_MivoCutStatusTexts.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/cutting/commands/CQV_MivoHpglCommand.h"
#include "app/cutting/commands/CQV_MivoHpglCommandBuilder.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/document/CQV_MivoData.h"
#include "toolkit/core/CQV_HttpRequest.h"
#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/graphics/CQV_ImageJpg.h"

namespace {

// Texts the camera's picture fails with.
constexpr unsigned long kKnkCameraNoAddressText = 3471;
constexpr unsigned long kKnkCameraNoPictureText = 3472;

int64_t KnkPoint(double v) { return Mivo_RoundHalfAway(v); }

void KnkSleep(int64_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The number after the first "=" of a reply, up to its ";".
double KnkValueAfterEquals(const std::string& reply)
{
    const size_t at = reply.find('=');
    return at == std::string::npos ? 0.0 : std::strtod(reply.c_str() + at + 1, nullptr);
}

// Slash, colon and "@" are left out, so the recorded text can name a host but cannot bring a path,
// a port or a user name into the camera's URL.
bool KnkIsHostChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

}  // namespace

// Returns the host part of the camera's URL, or an empty string for an address it does not accept.
// A name such as "cutter.local" comes back unchanged, while "cutter:8080" is refused: one colon is
// too few for the IPv6 branch, and the character check rejects it. The limit of 253 is the longest
// a DNS name can be in text form.
std::string Mivo_KnkForceCameraHost(const char* recordAddress)
{
    const std::string address = recordAddress ? recordAddress : "";
    if (address.empty() || address.size() > 253)
        return {};
    // An IPv6 address: hex digits and colons only, written in brackets.
    if (std::count(address.begin(), address.end(), ':') >= 2) {
        // Dots pass here too, for an address whose last part is written in IPv4 form. The brackets
        // keep its colons from being read as the start of a port.
        for (char c : address)
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
                return {};
        return "[" + address + "]";
    }
    if (address.front() == '-' || address.front() == '.')
        return {};
    for (char c : address)
        if (!KnkIsHostChar(c))
            return {};
    return address;
}

CQV_MivoDeviceKnkForce::CQV_MivoDeviceKnkForce(CQV_MivoCutter* cutter)
{
    m_pPort = &m_Connection;
    BindCutter(cutter);
}

// The job is closed while m_Connection still exists. The member is destroyed before the base class
// destructor runs, so the pointer is cleared to leave the base nothing stale to use.
CQV_MivoDeviceKnkForce::~CQV_MivoDeviceKnkForce()
{
    CloseJob();
    m_pPort = nullptr;
}

// Takes device coordinates, after ToDevice. Park relies on this when it places the head beyond the
// largest y sent.
void CQV_MivoDeviceKnkForce::WidenBy(int64_t x, int64_t y)
{
    m_nExtMinX = std::min(m_nExtMinX, x);
    m_nExtMaxX = std::max(m_nExtMaxX, x);
    m_nExtMinY = std::min(m_nExtMinY, y);
    m_nExtMaxY = std::max(m_nExtMaxY, y);
}

// Example: with no other offsets, a job x of 100, a head position of 500 and a tool shift of 40
// give 100 + 500 - 40 = 560.
void CQV_MivoDeviceKnkForce::ToDevice(int64_t* x, int64_t* y) const
{
    AddOffsets(x, y);
    *x += m_nHeadPosX - m_nToolShiftX;
    *y += m_nHeadPosY - m_nToolShiftY;
}

// The current position is kept in job coordinates, as jogs add to it, while the last sent point
// and the extents are in device coordinates. The conversion therefore has to sit between the two
// groups of assignments.
void CQV_MivoDeviceKnkForce::MoveTo(int64_t x, int64_t y)
{
    m_nCurrentX = m_nHeadX = x;
    m_nCurrentY = m_nHeadY = y;
    ToDevice(&x, &y);
    char text[64];
    std::snprintf(text, sizeof text, "U %d,%d;", static_cast<int32_t>(x), static_cast<int32_t>(y));
    m_Output += text;
    // The forced flush also carries out pen-down text still waiting below the 64-byte mark, so the
    // strokes before the move reach the cutter first.
    FlushOutput(true);
    m_nLastDrawnX = m_nLastDrawnY = -999999;
    m_nPenDownCount = 0;
    m_nLastSentX = x;
    m_nLastSentY = y;
    WidenBy(x, y);
}

void CQV_MivoDeviceKnkForce::LineTo(int64_t x, int64_t y)
{
    m_nCurrentX = m_nHeadX = x;
    m_nCurrentY = m_nHeadY = y;
    ToDevice(&x, &y);
    // Drops a step of at most 2 units in both axes. The distance is measured from the last point
    // sent, not the last one given, so small steps add up: after 0, the points 1 and 2 are dropped
    // and 3 is sent. Piercing is exempt, because there MoveTo has just gone to the same point and
    // the stroke would always be dropped.
    if (!m_bPierce && std::llabs(x - m_nLastSentX) <= 2 && std::llabs(y - m_nLastSentY) <= 2)
        return;
    m_nLastSentX = x;
    m_nLastSentY = y;
    char text[64];
    std::snprintf(text, sizeof text, "D %d,%d;", static_cast<int32_t>(x), static_cast<int32_t>(y));
    m_Output += text;
    FlushOutput(false);
    ++m_nPenDownCount;
    m_nLastDrawnX = x;
    m_nLastDrawnY = y;
    WidenBy(x, y);
}

// Unforced calls let text gather until it fills 64 bytes, which keeps a path of many short strokes
// from leaving in tiny writes. Anything that must be sent now, such as a question or the end of a
// copy, needs force.
void CQV_MivoDeviceKnkForce::FlushOutput(bool force)
{
    if (m_Output.empty() || (!force && m_Output.size() < 64))
        return;
    // After a failed write, or a cancel outside the park, nothing more goes out.
    if (m_nError != MIVO_DEVICE_ERR_NONE || (IsCancelled() && !m_bParkingAfterCancel)) {
        m_Output.clear();
        return;
    }
    for (size_t at = 0; at < m_Output.size();) {
        const size_t length = std::min<size_t>(64, m_Output.size() - at);
        size_t written = 0;
        if (m_pPort)
            m_pPort->Write(m_Output.data() + at, length, &written);
        // A short write is not yet a failure: if 40 of 64 bytes were taken, the next round starts
        // at byte 40 and sends the rest. Only a write that moves nothing ends the job.
        if (written < length && m_pLog)
            m_pLog->Log("Write Err: %d -> %d", static_cast<int>(length), static_cast<int>(written));
        // Nothing moved within the transport's time-out: the cutter stopped reading.
        if (written == 0) {
            m_nError = MIVO_DEVICE_ERR_WRITE;
            break;
        }
        at += written;
        SleepMs(length == 64 ? 20 : 10);
    }
    m_Output.clear();
}

// The check keeps a second jog from running BeginJob again, which would zero the head position and
// the origin offsets in the middle of head control.
void CQV_MivoDeviceKnkForce::EnterHeadControl()
{
    if (!m_bJobBegun)
        BeginJob();
}

// Control starts from zero: head position and origin offsets are cleared together, since
// QueryHeadPosition later sets them together as well.
bool CQV_MivoDeviceKnkForce::BeginJob()
{
    m_bJobBegun = true;
    m_nHeadPosX = m_nHeadPosY = 0;
    if (CQV_MivoCutterSettings* s = GetSettings())
        s->m_nOriginOffsetX = s->m_nOriginOffsetY = 0;
    return true;
}

// Without a job begun this succeeds and sends nothing.
bool CQV_MivoDeviceKnkForce::EndJob(int64_t flags)
{
    if (!m_bJobBegun)
        return true;
    m_bJobBegun = false;
    // The position has to be asked for before the return to 0,0 below, or the place the head was
    // left at would be lost.
    if (flags & 0x200)
        QueryHeadPosition();
    if (flags & 1) {
        m_Output += "U 0,0;";
        FlushOutput(true);
    }
    return true;
}

// Sends the question and gathers the reply until its ";" arrives. With afterEquals, a ";" ahead of
// the first "=" does not end it: "ok;mark_x=12;" is complete at the second ";". False means that
// the wait ran out, the job was cancelled or a write failed; the reply may then hold the part that
// did arrive.
bool CQV_MivoDeviceKnkForce::Ask(const char* query, std::string* reply, bool afterEquals)
{
    reply->clear();
    m_Output += query;
    FlushOutput(true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_nReplyWaitMs);
    while (std::chrono::steady_clock::now() < deadline && !IsCancelled() && m_nError == MIVO_DEVICE_ERR_NONE) {
        char buffer[33] = {};
        size_t n = 0;
        if (m_pPort)
            m_pPort->Read(buffer, 32, &n);
        reply->append(buffer, n);
        const size_t from = afterEquals ? reply->find('=') : 0;
        if (from != std::string::npos && reply->find(';', from) != std::string::npos)
            return true;
        // Waits only when nothing came, so a reply that arrives in pieces is read without delay.
        if (n == 0)
            KnkSleep(10);
    }
    return false;
}

// The axes are handled one by one, so a bad reply for one does not hold back the other. A value is
// stored both as the head position that ToDevice adds and as the origin offset in the settings.
void CQV_MivoDeviceKnkForce::QueryHeadPosition()
{
    CQV_MivoCutterSettings* s = GetSettings();
    for (const char* axis : {"cx", "cy"}) {
        std::string reply;
        const std::string query = std::string(axis) + ";";
        if (!Ask(query.c_str(), &reply, false))
            continue;
        // "cx=" digits ";": anything else leaves the value as it was.
        const std::string key = std::string(axis) + "=";
        const size_t at = reply.find(key);
        if (at == std::string::npos)
            continue;
        const size_t digits = at + key.size();
        const size_t end = reply.find(';', digits);
        // The first character that is not a digit must be the ";" itself. "cx=120;" passes with
        // digits from 3 and the end at 6, while "cx=-5;" and "cx=;" are refused.
        if (end == std::string::npos || end == digits ||
            reply.find_first_not_of("0123456789", digits) != end)
            continue;
        const int64_t value = std::strtoll(reply.c_str() + digits, nullptr, 10);
        const bool x = axis[1] == 'x';
        (x ? m_nHeadPosX : m_nHeadPosY) = value;
        if (s)
            (x ? s->m_nOriginOffsetX : s->m_nOriginOffsetY) = value;
    }
}

bool CQV_MivoDeviceKnkForce::OpenForControl(CQV_MivoData* document, CQV_MivoProgress* progress)
{
    // A connection that is already open returns here, so the LED command is not repeated.
    if (m_bOpened)
        return true;
    if (!CQV_MivoDeviceHpgl::OpenForControl(document, progress))
        return false;
    m_Output = "LED 255, 255, 255;";
    FlushOutput(true);
    return true;
}

// Head control is entered first, because BeginJob clears the head position that MoveTo adds to the
// target.
void CQV_MivoDeviceKnkForce::Jog(int64_t dx, int64_t dy)
{
    EnterHeadControl();
    MoveTo(m_nCurrentX + dx, m_nCurrentY + dy);
    SleepMs(50);
}

void CQV_MivoDeviceKnkForce::MoveHeadTo(int64_t x, int64_t y)
{
    EnterHeadControl();
    MoveTo(x, y);
}

// The sensor offset is added so that the pointer, rather than the tool, comes to the given place.
// Without settings this is the same as MoveHeadTo.
void CQV_MivoDeviceKnkForce::MoveHeadToPointer(int64_t x, int64_t y)
{
    EnterHeadControl();
    CQV_MivoCutterSettings* s = GetSettings();
    MoveTo(x + (s ? s->m_nSensorOffsetX : 0), y + (s ? s->m_nSensorOffsetY : 0));
}

void CQV_MivoDeviceKnkForce::ApplyMirror()
{
    // The Force's axes lie the other way: each mirror flag acts on the other axis.
    if (m_pBuilder && m_pJobList)
        m_pBuilder->MirrorAboutCentre(m_pJobList->m_bMirrorVertical, m_pJobList->m_bMirrorHorizontal);
}

bool CQV_MivoDeviceKnkForce::TestMove(CQV_MivoData* document)
{
    if (!OpenForTest(document))
        return false;
    m_Output = "UP;M 2032,0; U 0,0;";
    return FinishTest();
}

void CQV_MivoDeviceKnkForce::StartCamera()
{
    m_Output += "eye_size=130;EYE;";
    FlushOutput(true);
}

int64_t CQV_MivoDeviceKnkForce::GetCameraProgress()
{
    // The reply may come in pieces: it is read up to its ";" within the reply bound.
    std::string reply;
    Ask("eye_progress;", &reply, true);
    // The offset of 13 below is the length of "eye_progress=", so "eye_progress=45;" gives 45. A
    // reply without that key counts as 0.
    const size_t at = reply.find("eye_progress=");
    return at == std::string::npos ? 0 : std::strtoll(reply.c_str() + at + 13, nullptr, 10);
}

// The caller owns the returned image and must delete it. Null means failure, with
// m_nCameraErrorTextId naming the text to show; it is cleared first so that an earlier failure
// does not linger.
CQV_Image* CQV_MivoDeviceKnkForce::GetCameraImage()
{
    m_nCameraErrorTextId = 0;
    CQV_MivoCutterSettings* s = GetSettings();
    const QV_DEVICE_PORT* record = s ? s->GetPortOfKind(QV_PORT_TCP) : nullptr;
    const std::string host = Mivo_KnkForceCameraHost(record ? record->strPath.GetString() : nullptr);
    if (host.empty()) {
        if (m_pLog)
            m_pLog->Log("Camera: no network address of the cutter");
        m_nCameraErrorTextId = kKnkCameraNoAddressText;
        return nullptr;
    }
    std::string url = "http://" + host;
    // Port 80 is the default for http and is left out of the URL.
    if (m_nCameraPort != 80)
        url += ":" + std::to_string(m_nCameraPort);
    url += "/eye_capture.jpg";
    CQV_HttpRequest request(CQV_String(url.c_str()), 0);
    request.SetTimeoutSeconds(m_nCameraTimeoutSeconds);
    auto* image = new CQV_ImageJpg;
    // The order matters: the response is handed to the decoder only after the request has
    // succeeded. Both kinds of failure share the branch that frees the image.
    if (!request.Send(true) ||
        !image->LoadFromMemory(reinterpret_cast<const uint8_t*>(request.GetResponseData()),
                               static_cast<size_t>(request.GetResponseLength()))) {
        delete image;
        if (m_pLog)
            m_pLog->Log("Camera: no picture from %s", url.c_str());
        m_nCameraErrorTextId = kKnkCameraNoPictureText;
        return nullptr;
    }
    return image;
}

// The coordinates go out as given, without ToDevice, and the current position stays as it was, so
// a later jog still counts from the last pen move.
void CQV_MivoDeviceKnkForce::MoveCameraTo(int64_t x, int64_t y)
{
    EnterHeadControl();
    char text[64];
    std::snprintf(text, sizeof text, "EYE_AT %d,%d;", static_cast<int32_t>(x), static_cast<int32_t>(y));
    m_Output += text;
    FlushOutput(true);
}

void CQV_MivoDeviceKnkForce::SelectToolNumber(int64_t tool)
{
    m_Output += "tool=" + std::to_string(tool) + ";";
    FlushOutput(true);
}

// Here 0,0 stands for lifting the pen on the spot, not for a move to the origin. Other coordinates
// are sent as they are, without offsets and without updating the current position.
void CQV_MivoDeviceKnkForce::MovePenUp(int64_t x, int64_t y)
{
    if (x == 0 && y == 0) {
        m_Output += "UP;";
    } else {
        char text[64];
        std::snprintf(text, sizeof text, "U %d,%d;", static_cast<int32_t>(x), static_cast<int32_t>(y));
        m_Output += text;
    }
    FlushOutput(true);
}

void CQV_MivoDeviceKnkForce::SendSurfaceHeight()
{
    if (CQV_MivoCutterSettings* s = GetSettings())
        m_nSurfaceHeight = s->m_nToolSurfaceHeight;
    m_Output += "ps=20;DP " + std::to_string(m_nSurfaceHeight) + ";";
    FlushOutput(true);
}

// Spreads the depth evenly from the first pass to the last and adds the surface height. With a
// start of 100, an end of 400, three passes and a surface of 20, pass 2 sends 100 + 1/2 * 300 + 20
// = 270 and pass 3 sends 420.
void CQV_MivoDeviceKnkForce::SendPassDepth(int64_t tool, int64_t pass, int64_t passes)
{
    CQV_MivoCutterSettings* s = GetSettings();
    if (s)
        m_nSurfaceHeight = s->m_nToolSurfaceHeight;
    CQV_MivoCutterSettingsToolData* t = s ? s->GetToolData(tool == 1 ? 1 : 0) : nullptr;
    if (!t)
        return;
    int64_t depth = t->m_nStartDepth;
    // A single pass keeps the start depth; the test also keeps passes - 1 from being a zero
    // divisor.
    if (passes >= 2)
        depth = t->m_nStartDepth + static_cast<int64_t>(static_cast<double>(pass - 1) / static_cast<double>(passes - 1) *
                                                        static_cast<double>(t->m_nEndDepth - t->m_nStartDepth));
    m_Output += "dp=" + std::to_string(depth + m_nSurfaceHeight) + ";";
    FlushOutput(true);
}

// Tool 1 has a record of its own and other numbers use record 0, but the number sent is the one
// asked for. An up or down speed of zero is replaced by 25, while plunge and lift speeds are sent
// unchanged.
void CQV_MivoDeviceKnkForce::SendToolRecord(int64_t tool)
{
    CQV_MivoCutterSettings* s = GetSettings();
    CQV_MivoCutterSettingsToolData* t = s ? s->GetToolData(tool == 1 ? 1 : 0) : nullptr;
    if (!t)
        return;
    char text[128];
    std::snprintf(text, sizeof text, "tool=%d; us=%d; ds=%d; ps=%d; ls=%d;", static_cast<int>(tool),
                  static_cast<int>(t->m_nUpSpeed ? t->m_nUpSpeed : 25), static_cast<int>(t->m_nSpeed ? t->m_nSpeed : 25),
                  static_cast<int>(t->m_nPlungeSpeed), static_cast<int>(t->m_nLiftSpeed));
    m_Output += text;
    FlushOutput(true);
}

// The cast turns a pointer to this class's member into one to the base's, which is valid because
// the object is of this class. After a cancel, FlushOutput lets text out only while
// m_bParkingAfterCancel is set, so Park should not be called directly at the end of a cut.
void CQV_MivoDeviceKnkForce::GoHome()
{
    ParkAfterCancelToo(static_cast<void (CQV_MivoDeviceHpglGeneric::*)()>(&CQV_MivoDeviceKnkForce::Park));
}

// After-cut action 2 only lifts the pen, 1 moves on past the drawing and makes that place the new
// origin, and other values go back to the stored origin offsets. The page end follows in each
// case.
void CQV_MivoDeviceKnkForce::Park()
{
    CQV_MivoCutterSettings* s = GetSettings();
    const int32_t afterCut = s ? s->m_nAfterCut : 0;
    if (afterCut == 2) {
        m_Output += " UP;";
        FlushOutput(true);
    } else if (afterCut == 1) {
        // The largest y already contains the head position, so it is cleared first or MoveTo would
        // add it twice. With a largest y of 3000, an advance of 500 and no remaining offsets, the
        // head goes to 3500, which is then kept as head position and origin offset.
        m_nHeadPosX = m_nHeadPosY = 0;
        const double advance = m_pCutter && s ? m_pCutter->InternalToDeviceY(s->m_dAfterCutAdvance * 96.0) : 0.0;
        MoveTo(0, static_cast<int64_t>(static_cast<double>(m_nExtMaxY) + advance));
        m_nHeadPosX = m_nLastSentX;
        m_nHeadPosY = m_nLastSentY;
        if (s) {
            s->m_nOriginOffsetX = m_nLastSentX;
            s->m_nOriginOffsetY = m_nLastSentY;
        }
    } else {
        MoveTo(s ? s->m_nOriginOffsetX : 0, s ? s->m_nOriginOffsetY : 0);
    }
    AppendPageEnd();
    FlushOutput(true);
}

// Sends one path, taken from the command's output points or, where there are none, from its input
// points. A point with flag bit 0 set carries a pass number in nValue, and the depth for that pass
// goes out before the move to that point.
void CQV_MivoDeviceKnkForce::SendCutPath(const CQV_MivoHpglCommand& c, bool pierce, bool laser, int64_t tool,
                                         int64_t passes)
{
    const auto& points = c.m_Output.empty() ? c.m_Input : c.m_Output;
    if (points.empty())
        return;
    SendPassDepth(tool, 1, passes);
    if (points[0].nFlags & 1)
        SendPassDepth(tool, points[0].nValue, passes);
    MoveTo(KnkPoint(points[0].x), KnkPoint(points[0].y));
    if (laser)
        OnPathStart(false);
    for (size_t i = 1; i < points.size(); ++i) {
        if (IsCancelled() || m_nError != MIVO_DEVICE_ERR_NONE)
            break;
        if (points[i].nFlags & 1)
            SendPassDepth(tool, points[i].nValue, passes);
        const int64_t x = KnkPoint(points[i].x), y = KnkPoint(points[i].y);
        // Piercing lifts the pen, travels to the point and lowers it in the same place, so the
        // path becomes separate plunges instead of one stroke.
        if (pierce)
            MoveTo(x, y);
        LineTo(x, y);
    }
    // This is also reached when the loop above broke off, so a laser path that was started gets
    // its end on a cancel or a failed write too.
    if (laser) {
        m_nPenDownCount = 0;
        OnPathEnd(false);
    }
}

// Sends the commands once per copy and then parks, also after a stop. A prepared job takes its own
// way and does not touch the builder's list.
bool CQV_MivoDeviceKnkForce::SendCommands(CQV_MivoProgress* progress)
{
    m_pProgress = progress;
    m_bSending = true;
    if (m_pPreparedJob)
        return SendPreparedJob();
    auto* builder = dynamic_cast<CQV_MivoHpglCommandBuilder*>(GetBuilder());
    CQV_MivoCutterSettings* s = GetSettings();
    m_nCopyOffsetX = m_nCopyOffsetY = 0;
    bool stop = false;
    for (int64_t outer = 0; outer < m_nOuterCopies && builder && !stop; ++outer) {
        for (int64_t inner = 0; inner < m_nInnerCopies && !stop; ++inner) {
            // These states start afresh with each copy. The tool of -1 matches no ordinary tool
            // number, so the first tool command of a copy sends the tool's record again, even if
            // the previous copy ended with that tool.
            bool pierce = false, blackout = false;
            m_bPierce = false;
            int64_t current[2] = {m_nSpeed, m_nForce}, last[2] = {m_nSpeed, m_nForce};
            int64_t tool = -1, passes = 1;
            for (CQV_MivoHpglCommand* c : builder->m_List.m_Commands) {
                if (PausedUntilStopped()) {
                    stop = true;
                    break;
                }
                switch (c->GetKind()) {
                case kHpglCutPath:
                    if (blackout)
                        break;
                    // When speed or force has changed since the last path, the text still waiting
                    // is sent before the new path adds to it.
                    if (current[0] != last[0] || current[1] != last[1]) {
                        FlushOutput(true);
                        last[0] = current[0];
                        last[1] = current[1];
                    }
                    SendCutPath(*c, pierce, m_bLaserMode, tool < 0 ? 0 : tool, passes);
                    break;
                case kHpglToolIndex:
                    // A repeated tool number sends nothing. Tool 0 clears the shift that ToDevice
                    // subtracts and tool 1 takes it from the settings; another number leaves the
                    // shift as it was.
                    if (c->m_nValue != tool) {
                        tool = c->m_nValue;
                        SendToolRecord(tool);
                        if (tool == 0)
                            m_nToolShiftX = m_nToolShiftY = 0;
                        else if (tool == 1 && s) {
                            m_nToolShiftX = s->m_nToolOffsetX;
                            m_nToolShiftY = s->m_nToolOffsetY;
                        }
                    }
                    break;
                case kHpglMultiCutPass:
                    // At least one pass, so a value of zero or less acts as a single pass.
                    passes = std::max<int64_t>(1, c->m_nValue);
                    break;
                case kHpglCutActionDraw:
                case kHpglCutActionCut:
                    current[0] = m_nSpeed, current[1] = m_nForce;
                    break;
                case kHpglCutActionScore:
                    current[0] = m_nSpeed, current[1] = m_nScoreForce;
                    break;
                case kHpglCutLine:
                    LineTo(KnkPoint(c->m_Curve[3].x), KnkPoint(c->m_Curve[3].y));
                    break;
                case kHpglCutCurve:
                    // A curve that was not flattened is drawn as one straight line to its end
                    // point, and the loop below then has nothing to do.
                    if (c->m_Flattened.empty())
                        LineTo(KnkPoint(c->m_Curve[3].x), KnkPoint(c->m_Curve[3].y));
                    for (const QV_HPGL_POINT& p : c->m_Flattened)
                        LineTo(KnkPoint(p.x), KnkPoint(p.y));
                    break;
                case kHpglCutLineStart:
                    for (size_t i = 0; i < c->m_Points.size(); ++i) {
                        const int64_t x = KnkPoint(c->m_Points[i].x), y = KnkPoint(c->m_Points[i].y);
                        if (i == 0)
                            MoveTo(x, y);
                        else
                            LineTo(x, y);
                    }
                    break;
                case kHpglCutLineContinue:
                    for (const QV_HPGL_POINT& p : c->m_Points)
                        LineTo(KnkPoint(p.x), KnkPoint(p.y));
                    break;
                case kHpglCutBeginBlackout:
                    // Blackout takes effect in laser mode only; with a blade the paths inside it
                    // are still cut.
                    blackout = m_bLaserMode;
                    break;
                case kHpglCutEndBlackout:
                    blackout = false;
                    break;
                case kHpglCutBeginPierce:
                    // Two flags with different readers: the local one makes SendCutPath lift
                    // before each point, and the member keeps LineTo from dropping the stroke that
                    // follows.
                    pierce = m_bPierce = true;
                    break;
                case kHpglCutEndPierce:
                    pierce = m_bPierce = false;
                    break;
                default:
                    break;
                }
                if (progress)
                    progress->Increment(1);
            }
            FlushOutput(true);
            m_nCopyOffsetY += m_nCopyStepY;
        }
        // Takes back the step added after the last inner copy, then reverses the direction, so the
        // copies run in a serpentine. With three inner copies and a step of 100, the first row
        // lies at 0, 100, 200 and the next at 200, 100, 0, which saves the long way back.
        m_nCopyOffsetY -= m_nCopyStepY;
        m_nCopyOffsetX += m_nCopyStepX;
        m_nCopyStepY = -m_nCopyStepY;
    }
    // Cleared before the park, because its moves pass through ToDevice and would otherwise be
    // displaced by the last copy's offset.
    m_nOriginX = m_nOriginY = 0;
    m_nCopyOffsetX = m_nCopyOffsetY = 0;
    GoHome();
    SleepUnlessCancelled(2000);
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

// Polls until the cutter reports status 4, then fetches the mark's position into markX and markY.
// It returns 4 or 5 as reported, or -1 with m_nError set; the two outputs are written only for 4.
int64_t CQV_MivoDeviceKnkForce::WaitMarkStatus(double* markX, double* markY)
{
    double width = 12, height = 12;
    if (m_pDocument)
        m_pDocument->GetOrientedMatSize(&width, &height);
    // The camera may search the whole mat at its slowest.
    const double travel = std::hypot(width, height) * kMivoHpglStepsPerInch;
    // The limit is the time to cross the mat's diagonal at the search speed, plus the margin. A 12
    // by 12 mat has a diagonal of about 16.97 inches.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<int64_t>(travel / m_fSearchUnitsPerSecond * 1000.0) +
                                                    m_nSearchMarginMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (IsCancelled()) {
            m_nError = kMivoDeviceErrCancelled;
            return -1;
        }
        std::string reply;
        if (!Ask("mark_status;", &reply, true))
            continue;
        const int64_t status = static_cast<int64_t>(KnkValueAfterEquals(reply));
        if (status == 5)
            return 5;
        // Any other status means the search is not settled yet, so it is asked again after a short
        // wait.
        if (status != 4) {
            KnkSleep(20);
            continue;
        }
        std::string x, y;
        if (!Ask("mark_x;", &x, true) || !Ask("mark_y;", &y, true))
            break;
        *markX = static_cast<double>(static_cast<int64_t>(KnkValueAfterEquals(x)));
        *markY = static_cast<double>(static_cast<int64_t>(KnkValueAfterEquals(y)));
        return 4;
    }
    if (m_pLog)
        m_pLog->Log("Mark search: no status");
    // An error already recorded, such as a failed write, says more than a missing reply and is
    // kept.
    if (m_nError == MIVO_DEVICE_ERR_NONE)
        m_nError = MIVO_DEVICE_ERR_NO_REPLY;
    return -1;
}

// Only status 4 counts as found. Status 5 returns false without setting an error here, which
// leaves the caller to choose one.
bool CQV_MivoDeviceKnkForce::Detect(int64_t x, int64_t y, int64_t size, int64_t index, double* markX,
                                    double* markY)
{
    char text[96];
    std::snprintf(text, sizeof text, "DETECT %d,%d,%d,%d;", static_cast<int32_t>(x), static_cast<int32_t>(y),
                  static_cast<int32_t>(size), static_cast<int32_t>(index));
    m_Output = text;
    FlushOutput(true);
    return WaitMarkStatus(markX, markY) == 4;
}

// Finds three marks with the camera, works out the fourth and computes the transform from the
// result. The marks must be of the kind that holds read positions. A search that fails midway
// leaves the positions found so far in place and computes no transform.
bool CQV_MivoDeviceKnkForce::StartRegMarkScan(CQV_MivoRegMarksBase* marks)
{
    auto* m = dynamic_cast<CQV_MivoRegMarkPositions*>(marks);
    CQV_MivoCutterSettings* s = GetSettings();
    if (!m || !s)
        return false;
    Mivo_ResetRegMarksTransform();
    double d1x = m->m_fTopLeftX, d1y = m->m_fTopLeftY, d2x = m->m_fTopRightX, d2y = m->m_fTopRightY;
    double r3x = 0, r3y = 0;
    m->GetReadPosition3(&r3x, &r3y);
    // The distance between the designed corner 3 and its read position before this scan. Corners 2
    // and 1 are looked for with the same shift: if corner 3 was designed at 100 and stands at 130,
    // they are sought 30 further on.
    const double sx = r3x - m->m_fBottomLeftX, sy = r3y - m->m_fBottomLeftY;
    const double d4x = r3x, d4y = r3y;
    double width = 0, height = 0;
    if (m_pDocument)
        m_pDocument->GetOrientedMatSize(&width, &height);
    const double ox = width * static_cast<double>(s->m_nUnitsPerInchX);
    const double oy = height * static_cast<double>(s->m_nUnitsPerInchY);
    const auto size = static_cast<int64_t>(marks->GetSize() / kMivoMmPerInch * kMivoHpglStepsPerInch);
    double mx = 0, my = 0;
    // The cutter counts from the opposite corner of the mat, so targets are subtracted from the
    // mat's size, and its answers are turned back the same way when they are stored.
    if (!Detect(static_cast<int64_t>(ox - d4x), static_cast<int64_t>(oy - d4y), size, 1, &mx, &my))
        return false;
    d2x += sx;
    d2y += sy;
    m->SetReadPosition3(ox - mx, oy - my);
    if (!Detect(static_cast<int64_t>(ox - d2x), static_cast<int64_t>(oy - d2y), size, 0, &mx, &my))
        return false;
    d1x += sx;
    d1y += sy;
    m->SetReadPosition2(ox - mx, oy - my);
    if (!Detect(static_cast<int64_t>(ox - d1x), static_cast<int64_t>(oy - d1y), size, 3, &mx, &my))
        return false;
    m->SetReadPosition1(ox - mx, oy - my);
    double r[4][2];
    for (int i = 0; i < 3; ++i) {
        r[i][0] = m->m_fReadX[i];
        r[i][1] = m->m_fReadY[i];
    }
    // The fourth mark completes a parallelogram. With marks 1, 2 and 3 at (0,0), (1000,10) and
    // (1010,2000), it comes out at (10,1990).
    r[3][0] = r[2][0] - (r[1][0] - r[0][0]);
    r[3][1] = r[2][1] - (r[1][1] - r[0][1]);
    // The marks were seen by the camera; the blade follows the laser's offset.
    const double shiftX = static_cast<double>(s->m_nLaserOffsetX - s->m_nSensorOffsetX);
    const double shiftY = static_cast<double>(s->m_nLaserOffsetY - s->m_nSensorOffsetY);
    m->SetReadPosition1(r[0][0] + shiftX, r[0][1] + shiftY);
    m->SetReadPosition2(r[1][0] + shiftX, r[1][1] + shiftY);
    m->SetReadPosition3(r[2][0] + shiftX, r[2][1] + shiftY);
    m->SetReadPosition4(r[3][0] + shiftX, r[3][1] + shiftY);
    // Runs last, when the four read positions have been shifted to where the blade will be.
    marks->ComputeTransform(m_pDocument);
    return true;
}

// Runs a whole job. A false result leaves the reason in m_nError where one was found; binding that
// fails, or missing settings, returns before anything is opened.
bool CQV_MivoDeviceKnkForce::CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    if (m_pLog)
        SetLogFileName("MIVO_KNKForce.txt");
    if (!BindCutJob(settings, progress) || !GetSettings())
        return false;
    CQV_MivoCutterSettings* s = GetSettings();
    LoadToolValues();
    m_nSurfaceHeight = s->m_nToolSurfaceHeight;
    m_nToolShiftX = m_nToolShiftY = 0;
    if (m_pProgress)
        m_pProgress->SetStatusId(kMivoStatusConnecting);
    if (!m_bOpened && !Open()) {
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    CQV_MivoRegMarksBase* marks = s->GetRegMarks();
    const bool cameraMarks = m_bPrintAndCut && s->m_nRegMarkType == 11 && marks;
    // A prepared job needs no built geometry. Otherwise a build without any cut reports that there
    // is nothing for the tool and closes the job.
    auto builtSomething = [this] {
        auto* built = dynamic_cast<CQV_MivoHpglCommandBuilder*>(GetBuilder());
        if (m_pPreparedJob || (built && built->HasCutGeometry()))
            return true;
        m_nError = MIVO_DEVICE_ERR_NOTHING_FOR_TOOL;
        CloseJob();
        return false;
    };
    // Without camera marks the commands are built before anything is sent, so an empty job ends
    // early. With them the build has to wait for the scan, which resets the transform and computes
    // it anew.
    if (!cameraMarks) {
        BuildCommands(m_pDocument, m_pProgress);
        if (!builtSomething())
            return false;
    }
    if (!m_bOpened && !OpenConnection())
        return false;
    KeepTransferTransports();
    if (m_pProgress) {
        m_pProgress->SetStatusId(kMivoStatusSending);
        m_pProgress->SetCanCancel(true);
    }
    if (cameraMarks) {
        m_nHeadPosX = m_nHeadPosY = 0;
        if (!StartRegMarkScan(marks)) {
            // A cancel keeps its own error; any other failure of the scan, a missing reply
            // included, is reported as the marks error.
            if (m_nError != kMivoDeviceErrCancelled)
                m_nError = kMivoKnkForceErrMarks;
            CloseJob();
            return false;
        }
        BuildCommands(m_pDocument, m_pProgress);
        if (!builtSomething())
            return false;
    }
    // The cut starts from a zero head position, because ToDevice adds it to each point.
    m_nHeadPosX = m_nHeadPosY = 0;
    m_Output = "LED 255,255,255;";
    FlushOutput(true);
    // The result is not tested here: the transfer and the job are closed either way, and m_nError
    // decides what is returned.
    SendCommands(m_pProgress);
    EndTransfer();
    CloseJob();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}
