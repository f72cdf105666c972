#pragma once
// What the embroidery importers share: they receive a reader's callbacks and
// turn every block of stitches into one path shape in the block's colour.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/files/embroidery/CQV_FileEmbroideryReader.h"
#include "app/files/common/CQV_MivoObjectImporter.h"
#include "toolkit/core/CQV_String.h"

class CQV_MivoObject;

class CQV_MivoObjectImporterEmbroidery : public CQV_MivoObjectImporter {
public:
    // Embroidery files ignore the flags.
    CQV_MivoObject* ImportFile(const CQV_Path& path, uint64_t flags) override;

    virtual void OnPenUp();
    // A pen-up with its position: the first one of a block is where the needle
    // stands when the block begins.
    void OnPenUpAt(double x, double y);
    // x, y in inches.
    virtual void OnStitch(double x, double y);
    virtual void OnSpare() {}
    virtual void OnBeginBlock();
    virtual void OnEndBlock();
    virtual void OnBlockColor(uint32_t packedColor);

protected:
    // The format's reader, not yet bound to this importer.
    virtual std::unique_ptr<CQV_FileEmbroideryReader> NewReader() = 0;
    // Most stitch formats count y upward and their designs are mirrored into the
    // document, whose y grows downward.
    virtual bool YGrowsUpward() const { return true; }
    void AttachCurrentShape();
    // The callbacks handed to the reader: forwarders to the operations above.
    virtual EMBROIDERY_READER_CALLBACKS MakeCallbacks();

    std::vector<CQV_MivoObject*> m_CreatedTrees;
    CQV_MivoObject* m_pCurrentFolder = nullptr;
    CQV_MivoObject* m_pCurrentShape = nullptr;
    CQV_String m_FileName;
    int64_t m_nRunStitches = 0; // stitches since the last jump
    // The needle's position at the start of the block, while its first stitch
    // has not come; kept only when the needle stands where the last stitch went
    // into the fabric (so the new thread starts from it), never for the first block.
    bool m_bBlockStarting = false;
    bool m_bHaveBlockStart = false;
    double m_fBlockStartX = 0, m_fBlockStartY = 0;
    bool m_bHaveLastStitch = false;
    double m_fLastStitchX = 0, m_fLastStitchY = 0;
};

class CQV_MivoObjectImporterPes : public CQV_MivoObjectImporterEmbroidery {
protected:
    std::unique_ptr<CQV_FileEmbroideryReader> NewReader() override;
    // PES and PEC stitches count y downward, as the document does.
    bool YGrowsUpward() const override { return false; }
};

// DST names its callbacks after threads: a block is one thread.
class CQV_MivoObjectImporterDst : public CQV_MivoObjectImporterEmbroidery {
public:
    virtual void OnJump(double x, double y);
    virtual void OnThreadBegin();
    virtual void OnThreadEnd();
    virtual void OnThreadColor(uint32_t packedColor);

protected:
    std::unique_ptr<CQV_FileEmbroideryReader> NewReader() override;
    EMBROIDERY_READER_CALLBACKS MakeCallbacks() override;
};

class CQV_MivoObjectImporterExp : public CQV_MivoObjectImporterEmbroidery {
protected:
    std::unique_ptr<CQV_FileEmbroideryReader> NewReader() override;
};

class CQV_MivoObjectImporterJef : public CQV_MivoObjectImporterEmbroidery {
protected:
    std::unique_ptr<CQV_FileEmbroideryReader> NewReader() override;
};

class CQV_MivoObjectImporterSew : public CQV_MivoObjectImporterEmbroidery {
protected:
    std::unique_ptr<CQV_FileEmbroideryReader> NewReader() override;
};

class CQV_MivoObjectImporterXxx : public CQV_MivoObjectImporterEmbroidery {
protected:
    std::unique_ptr<CQV_FileEmbroideryReader> NewReader() override;
};

class CQV_MivoObjectImporterHus : public CQV_MivoObjectImporterEmbroidery {
protected:
    std::unique_ptr<CQV_FileEmbroideryReader> NewReader() override;
};

class CQV_MivoObjectImporterVip : public CQV_MivoObjectImporterEmbroidery {
protected:
    std::unique_ptr<CQV_FileEmbroideryReader> NewReader() override;
};
