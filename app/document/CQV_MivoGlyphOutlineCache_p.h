#pragma once
// The outlines one face has given its glyphs, each as a glyph built it. A text repeats
// few characters: a glyph of a character built before shares its outline, and copies
// it only when the outline is read or changed beyond being placed.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoPathList.h"

// Everything a glyph's built outline depends on besides its face. The values are
// compared bit for bit: a key matches only what the same computation would give.
struct CQV_MivoGlyphOutlineKey {
    double scale = 0, top = 0, ascent = 0, descent = 0, em = 0, unitScale = 0;
    uint16_t character = 0;
    bool flip = false;
    bool singleStroke = false;

    bool operator==(const CQV_MivoGlyphOutlineKey& o) const
    {
        return character == o.character && flip == o.flip && singleStroke == o.singleStroke &&
               std::memcmp(&scale, &o.scale, 6 * sizeof(double)) == 0;
    }
};

struct CQV_MivoGlyphOutlineKeyHash {
    size_t operator()(const CQV_MivoGlyphOutlineKey& k) const
    {
        size_t h = k.character * 2654435761u ^ (k.flip ? 0x9e37u : 0) ^ (k.singleStroke ? 0x7f4au : 0);
        const double* v = &k.scale;
        for (int i = 0; i < 6; ++i) {
            uint64_t bits;
            std::memcpy(&bits, v + i, sizeof bits);
            h = (h ^ bits) * 1099511628211ull;
        }
        return h;
    }
};

// A glyph's outline after its build, in drawing units with its points saved, and the
// values the build took from the face beside it. The outline never changes once stored;
// glyphs that share it keep it alive after the face closes.
struct CQV_MivoGlyphOutline {
    std::shared_ptr<const CQV_MivoPathList> paths;
    size_t nodes = 0;
    CQV_MivoGlyphFingerprint print;
    double advance = 0, leftBearing = 0, rightBearing = 0;
    bool setsBearings = false;  // the face gave the bearings, not the glyph's old ones
    bool clearsFill = false;    // a single-stroke walk leaves the glyph unfilled
    double emBox[4] = {0, 0, 0, 0};
};

class CQV_MivoGlyphOutlineCache {
public:
    // A face's outlines stay bounded (some megabytes): past this many, new characters
    // are built from the face each time.
    static constexpr size_t kMaxOutlines = 1024;

    const CQV_MivoGlyphOutline* Find(const CQV_MivoGlyphOutlineKey& key) const
    {
        auto it = m_Outlines.find(key);
        return it == m_Outlines.end() ? nullptr : it->second.get();
    }
    // A new empty entry for the key, or null when the cache is full or holds it already.
    CQV_MivoGlyphOutline* Add(const CQV_MivoGlyphOutlineKey& key)
    {
        if (m_Outlines.size() >= kMaxOutlines || m_Outlines.count(key))
            return nullptr;
        return (m_Outlines[key] = std::make_unique<CQV_MivoGlyphOutline>()).get();
    }
    size_t GetCount() const { return m_Outlines.size(); }

private:
    std::unordered_map<CQV_MivoGlyphOutlineKey, std::unique_ptr<CQV_MivoGlyphOutline>, CQV_MivoGlyphOutlineKeyHash>
        m_Outlines;
};
