#pragma once
// What every embroidery format reader shares: the six callbacks through which a
// read design reaches its importer, and the emitter that walks the blocks.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/files/embroidery/CQV_FileEmbroideryPattern.h"

class QV_ByteReaderLE;

typedef void (*QV_EmbroideryNotify)(void* pContext);
typedef void (*QV_EmbroideryColor)(uint32_t packedColor, void* pContext);
typedef void (*QV_EmbroideryPoint)(void* pContext, double x, double y);

// What an importer hands a reader: its user data and the six callbacks, in the
// order thread begin, thread end, thread colour, jump, stitch, and a sixth entry
// the readers never call.
struct EMBROIDERY_READER_CALLBACKS {
    void* pUserData = nullptr;
    QV_EmbroideryNotify pfnThreadBegin = nullptr;
    QV_EmbroideryNotify pfnThreadEnd = nullptr;
    QV_EmbroideryColor pfnThreadColor = nullptr;
    QV_EmbroideryPoint pfnJump = nullptr;
    QV_EmbroideryPoint pfnStitch = nullptr;
    QV_EmbroideryNotify pfnSpare = nullptr;
};

class CQV_FileEmbroideryReader {
public:
    CQV_FileEmbroideryReader() = default;
    CQV_FileEmbroideryReader(const CQV_FileEmbroideryReader&) = delete;
    CQV_FileEmbroideryReader& operator=(const CQV_FileEmbroideryReader&) = delete;
    virtual ~CQV_FileEmbroideryReader() = default;

    // True when the file was opened and read; error 2 when it could not be opened.
    virtual bool Read(const char* path) = 0;

    // Reports the blocks through the callbacks, in inches; records of the drawn
    // kind sew, every other record lifts the pen.
    void Emit(const QV_EmbroideryBlockList& blocks, uint32_t drawnKind) const;

    void SetCallbacks(const EMBROIDERY_READER_CALLBACKS& callbacks);
    EMBROIDERY_READER_CALLBACKS GetCallbacks() const;

    const CQV_FileEmbroideryPattern* GetPattern() const { return m_pPattern.get(); }
    int64_t GetError() const { return m_Error; }
    // Stitches the file's header counts that its data does not hold: the file was
    // cut short, and what it holds was read.
    int64_t GetMissingStitches() const { return m_MissingStitches; }

    void* m_pContext = nullptr;
    QV_EmbroideryNotify m_pOnBeginBlock = nullptr;
    QV_EmbroideryNotify m_pOnEndBlock = nullptr;
    QV_EmbroideryColor m_pOnBlockColor = nullptr;
    QV_EmbroideryPoint m_pOnPenUp = nullptr;
    QV_EmbroideryPoint m_pOnStitch = nullptr;
    QV_EmbroideryNotify m_pOnSpare = nullptr; // never called by the readers

protected:
    std::unique_ptr<CQV_FileEmbroideryPattern> m_pPattern;
    int64_t m_Error = 0;
    int64_t m_MissingStitches = 0;
};

// A reader of a format read from the whole file in memory.
class CQV_FileEmbroideryReaderBytes : public CQV_FileEmbroideryReader {
public:
    bool Read(const char* path) override;
    // Reads a whole file already in memory.
    bool ReadData(const std::vector<uint8_t>& data);

protected:
    // Fills the fresh pattern from the bytes; every read is bounded by the data.
    virtual bool ReadFrom(QV_ByteReaderLE& reader) = 0;

private:
    bool Start(QV_ByteReaderLE& reader);
};
