#pragma once
// The sections of the support report the user sends to the maker (the machine, the
// cutter and mat, the printers, the devices), and the detection of the maker's
// programs among the running processes. Each section is appended to the report's
// text; nothing secret goes in (no sign-in, no password) and no other user's folder.

#include <cstdint>
#include <string>
#include <vector>

class CQV_MivoData;
class QV_SerialPortSource;

// Appended in this order, after the report's header.
void Mivo_WriteSystemSection(std::string* pFile);
void Mivo_WriteDataSection(const CQV_MivoData* pDocument, std::string* pFile);
void Mivo_WriteFtdiSection(std::string* pFile);
void Mivo_WriteComSection(std::string* pFile);
void Mivo_WriteUsbPrintSection(std::string* pFile);
void Mivo_WriteMacUsbSection(std::string* pFile);
// The serial ports of the system, or of the source given.
void Mivo_WriteMacUsbIoSection(std::string* pFile, QV_SerialPortSource* pSource = nullptr);

// The hosts file the system block copies (its lines that are no comment).
void Mivo_SetSupportHostsFile(const char* pPath);
// The screen the system block names, read on the main thread before the sections are
// written on a worker.
void Mivo_SetSupportScreen(long width, long height, int depth);

// A running program of the maker: its process number and which product it is.
class CQV_MivoProcess {
public:
    CQV_MivoProcess(int64_t processId, int64_t kind) : m_nProcessId(processId), m_nKind(kind) {}
    virtual ~CQV_MivoProcess() = default;

    int64_t m_nProcessId;
    int64_t m_nKind;
};
using CQV_MivoProcessList = std::vector<CQV_MivoProcess*>;

// The product bits of the mask.
constexpr uint64_t kMivoProductOlderSecondGeneration = 0x2;
constexpr uint64_t kMivoProductThisProgram = 0x4000;

// The kind of the first product whose bit is in the mask and whose process name is
// exactly this one; 0 for none.
int64_t Mivo_GetProductKind(const char* pProcessName, uint64_t mask);
// The same for a running process; 0 when it cannot be read.
int64_t Mivo_GetProcessKind(int64_t processId, uint64_t mask);
// Appends every running process of a product in the mask; answers true.
bool Mivo_FindProcesses(CQV_MivoProcessList* pList, uint64_t mask);
// The edition selector bit of the version-2 edition, whose process is "Mivora 2".
constexpr uint64_t kMivoEditionVersion2 = 0x2;
// Appends every running process named exactly as an edition of the selector bits
// (letter case counts), with its edition number; answers true.
bool Mivo_FindRunningProcesses(CQV_MivoProcessList* pList, uint64_t editions);
void Mivo_ClearProcessList(CQV_MivoProcessList* pList);
int64_t Mivo_GetProcessId();
