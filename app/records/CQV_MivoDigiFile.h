#pragma once
// Design packages as far as the fill-pattern list needs them: a package opened for
// listing answers its header (with the package's name) and, for a pattern package,
// its pattern-content record. The package reader itself is not part of this yet, so
// Load answers false and no package is listed.

#include <cstdint>
#include <memory>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"

class CQV_Image;

struct CQV_MivoDigiHeader {
    CQV_String m_Name;
};

// Where the pattern picture sits in the package: content type 2 JPEG, 3 PNG.
class CQV_MivoDigiFile_TagContentPattern {
public:
    int32_t m_ContentType = 0;
    int64_t m_Offset = 0;
    int64_t m_Length = 0;

    // A new image decoded from the tag's bytes, or null.
    CQV_Image* LoadImage(const CQV_Path&) const { return nullptr; }
};

class CQV_MivoDigiFile {
public:
    virtual ~CQV_MivoDigiFile() = default;
    bool Load(const CQV_Path&, int /*tagSelection*/) { return false; }
    const CQV_MivoDigiHeader* GetHeader() const { return m_pHeader.get(); }

    std::unique_ptr<CQV_MivoDigiHeader> m_pHeader;
};

class CQV_MivoDigiPattern : public CQV_MivoDigiFile {
public:
    const CQV_MivoDigiFile_TagContentPattern* GetPatternContent() const { return m_pContent.get(); }

    std::unique_ptr<CQV_MivoDigiFile_TagContentPattern> m_pContent;
};
