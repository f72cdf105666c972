#pragma once
// Cut files of the scan-and-cut machines (".fcm"): a header with a thumbnail, a
// piece table, and per piece its paths of lines, cubics and circles, in 1/100 mm
// relative to the piece centre, y downward, little-endian throughout.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/CQV_BitReader.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"

struct QV_FCM_PATH;
struct FCM_PIECE;

struct QV_FCM_POINT {
    int64_t x = 0, y = 0;
};

struct QV_FCM_SEGMENT {
    std::vector<std::unique_ptr<QV_FCM_POINT>> m_Points;
    int64_t m_Kind = 0; // 0 line end points, 1 cubic triples
    QV_FCM_PATH* m_pPath = nullptr;

    void AddPointInches(double x, double y);
    // Millimetres on the page, stored relative to the owning piece's centre.
    void AddPoint(double x, double y);
    void Write(std::string& out) const;
};

struct QV_FCM_PATH {
    int64_t m_Flags = 2;
    int64_t m_StartX = 0, m_StartY = 0;
    int64_t m_Radius = 0;
    std::vector<std::unique_ptr<QV_FCM_SEGMENT>> m_Segments;
    FCM_PIECE* m_pPiece = nullptr;

    void AddSegment(QV_FCM_SEGMENT* pSegment);
    QV_FCM_SEGMENT* GetLastSegment() const;
    void MoveToInches(double x, double y);
    void SetCircle(double radiusMm);
    void Write(std::string& out) const;
};

struct FCM_PIECE {
    std::vector<std::unique_ptr<QV_FCM_PATH>> m_Paths;
    double m_Left = 0, m_Top = 0, m_Right = 0, m_Bottom = 0; // millimetres

    void AddPath(QV_FCM_PATH* pPath);
    double CentreX() const { return m_Left + (m_Right - m_Left) * 0.5; }
    double CentreY() const { return m_Top + (m_Bottom - m_Top) * 0.5; }
};

struct FCM_DOCUMENT {
    CQV_String m_Name;
    // 1 selects the long drawing area, any other value the square one.
    int32_t m_MatKind = 0;
    std::vector<std::unique_ptr<FCM_PIECE>> m_Pieces;
    // Set by a write before it writes anything.
    int64_t m_Written = 0;
    int64_t m_LabelCounter = 1;

    // Takes the piece; a null piece is refused.
    bool AddPiece(FCM_PIECE* pPiece);
    void DeletePieces() { m_Pieces.clear(); }
};

// 1/100 mm of a length in millimetres, rounded half away from zero.
int64_t QV_FcmHundredths(double mm);

// What a read hands out, absolute and in file units (1/100 mm).
struct QV_FCM_SINK {
    void* pUser = nullptr;
    void (*BeginPiece)(void*) = nullptr;
    void (*EndPiece)(void*) = nullptr;
    void (*MoveTo)(void*, double x, double y) = nullptr;
    void (*LineTo)(void*, double x, double y) = nullptr;
    void (*CurveTo)(void*, double x1, double y1, double x2, double y2, double x3, double y3) = nullptr;
    void (*Circle)(void*, double radius, double cx, double cy) = nullptr;
    // After the segments of a path that is not a circle; closed when its flags say so.
    void (*EndPath)(void*, bool closed) = nullptr;
};

class CQV_MivoFcmFile {
public:
    enum { kNoError = 0, kCannotOpen = 2, kDamaged = 3, kCancelled = 4 };

    CQV_MivoFcmFile() = default;
    CQV_MivoFcmFile(const CQV_MivoFcmFile&) = delete;
    CQV_MivoFcmFile& operator=(const CQV_MivoFcmFile&) = delete;

    // False when the file cannot be opened (error 2) or is not a whole cut file;
    // nothing then reaches the sink's caller as a finished tree.
    bool ReadFile(const CQV_Path& path);
    bool ReadMemory(const uint8_t* pData, size_t nSize);
    // Replaces the file through a temporary file beside it; false leaves it as it was.
    bool WriteFile(const CQV_Path& path);

    bool ReadFcm();
    bool ReadPiece();
    // The whole file in memory; false when the thumbnail is missing.
    bool WriteFcm(std::string& out);
    bool WriteHeaderSection(std::string& out);
    void WritePiece(const FCM_PIECE& piece, std::string& out);

    CQV_Path m_ThumbnailPath;
    // The thumbnail's bytes, used instead of the file when not empty.
    std::string m_Thumbnail;
    CQV_String m_FileName;
    QV_FCM_SINK m_Sink;
    FCM_DOCUMENT m_Data;
    CQV_BitReaderLittleEndian m_Reader;
    int64_t m_Error = kNoError;
    // Looked at between pieces and paths; a cancelled read fails.
    bool (*m_pfnCancelled)(void*) = nullptr;

private:
    bool Cancelled() const { return m_pfnCancelled && m_pfnCancelled(m_Sink.pUser); }
    bool Have(int64_t nBytes) const { return nBytes >= 0 && m_Reader.GetBytesLeft() >= nBytes; }
};

// The file record and its content under the names the importer and exporter use.
using QV_FCM_FILE = CQV_MivoFcmFile;
using QV_FCM_CONTENT = FCM_DOCUMENT;

// The preview path and design name empty.
void QV_FcmFile_InitBase(QV_FCM_FILE* pFile);
// As InitBase, no user data, the content empty and the reader closed.
void QV_FcmFile_Init(QV_FCM_FILE* pFile);
// Closes the reader and deletes the content's pieces.
void QV_FcmFile_Free(QV_FCM_FILE* pFile);
// False with error 2 when the file cannot be opened, false too when it does not
// decode (no "#FCM"): the caller says so in words.
bool QV_FcmFile_Load(QV_FCM_FILE* pFile, const CQV_Path& path);
// Written through a temporary file beside the target, synced and renamed: the old
// file stays until the new one is whole. False when anything failed.
bool QV_FcmFile_Save(QV_FCM_FILE* pFile, const CQV_Path& path);
bool QV_FcmContent_AddPiece(QV_FCM_CONTENT* pContent, FCM_PIECE* pPiece);
// Decodes the file's content from the record's reader through its callbacks.
bool QV_FcmContent_Read(QV_FCM_CONTENT* pContent, QV_FCM_FILE* pFile);
// Encodes the content, with the record's design name and preview, into out.
bool QV_FcmContent_Write(QV_FCM_CONTENT* pContent, QV_FCM_FILE* pFile, std::string& out);
