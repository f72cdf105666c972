#pragma once
// Reader of PES files and bare PEC files: the PES header sections are read and
// kept, the stitches come from the PEC section.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/files/embroidery/CQV_FileEmbroideryReader.h"
#include "app/files/common/QV_ByteReader_p.h"

class CQV_FileBrotherPes_Block {
public:
    virtual ~CQV_FileBrotherPes_Block() = default;
    virtual bool ReadSection(QV_ByteReaderLE& reader);
};

class CQV_FileBrotherPes_CSewSeg : public CQV_FileBrotherPes_Block {
public:
    bool ReadSection(QV_ByteReaderLE& reader) override;
};

class CQV_FileBrotherPes_StitchGroup {
public:
    virtual ~CQV_FileBrotherPes_StitchGroup() = default;
    // Answers whether the group's closing value is 0xFFFF.
    virtual bool ReadSection(QV_ByteReaderLE& reader);

    uint16_t m_Head[4] = {};
    double m_Matrix[6] = {};
    uint16_t m_Values[4] = {};
    uint16_t m_Last = 0;
};

class CQV_FileBrotherPes_CEmbOne : public CQV_FileBrotherPes_Block {
public:
    bool ReadSection(QV_ByteReaderLE& reader) override;

    uint16_t m_Values[4] = {};
    CQV_FileBrotherPes_StitchGroup m_Group;
};

class CQV_FileBrotherPes_PecCodeBlock : public CQV_FileBrotherPes_Block {
public:
    // Reads the section at the reader's position; false when it does not
    // begin with "LA:".
    bool ReadSection(QV_ByteReaderLE& reader) override;

    std::vector<uint8_t> m_ColorIndices;
    QV_EmbroideryBlockList m_Blocks;
};

// The 65 thread colours of the PEC palette, packed with red in the low byte.
uint32_t QV_PecPaletteColor(size_t index);

class CQV_FileEmbroideryReaderPes : public CQV_FileEmbroideryReader {
public:
    bool Read(const char* path) override;

    const CQV_FileBrotherPes_PecCodeBlock* GetPecSection() const { return m_pPec.get(); }
    const CQV_FileBrotherPes_CEmbOne* GetCEmbOne() const { return m_pCEmbOne.get(); }
    const CQV_FileBrotherPes_CSewSeg* GetCSewSeg() const { return m_pCSewSeg.get(); }
    const std::string& GetVersion() const { return m_Version; }
    uint64_t GetPecOffset() const { return m_PecOffset; }

private:
    // False when the section mark is not found within the scan: later versions keep
    // a long description and thread list before it.
    bool ReadPesHeader();

    uint64_t m_PecOffset = 0;
    std::unique_ptr<CQV_FileBrotherPes_CEmbOne> m_pCEmbOne;
    std::unique_ptr<CQV_FileBrotherPes_CSewSeg> m_pCSewSeg;
    std::unique_ptr<CQV_FileBrotherPes_PecCodeBlock> m_pPec;
    QV_ByteReaderLE m_Reader;
    std::string m_Version;
};
