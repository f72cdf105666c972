#pragma once
// Notes, help and instructions stored with a project; one per document.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"

class CQV_BitReader;
class CQV_BitStream;

class CQV_MivoProjectInfo {
public:
    // Empties every text and list and resets the kinds and the id. Inline: the
    // document model clears its record without linking the file formats.
    void Clear()
    {
        for (CQV_String* s : {&m_Title, &m_Author, &m_Email, &m_Website, &m_Notes, &m_Category, &m_Description,
                              &m_Help, &m_Instructions})
            s->Empty();
        for (CQV_String& k : m_Keywords)
            k.Empty();
        m_CutType = -1;
        m_HelpKind = 0;
        m_ProjectId = 0;
        m_HelpFiles.clear();
    }

    // Help files as a little-endian block: u16 count, u32 length of the rest, then per
    // file a one-byte-length name, a u32 size and the bytes. A file that cannot be read
    // is written with size 0.
    void WriteHelpFiles(CQV_BitStream& stream) const;
    // Extracts the block's files into the folder and lists their paths. Only plain
    // file names are taken, each file is created new (never through a link) and sizes
    // are checked against the block, so a shared project writes nowhere else; false on
    // a broken block or a refused name.
    bool ReadHelpFiles(CQV_BitReader& reader, const CQV_Path& folder);
    // The help text as the page "index.html" in the folder.
    bool WriteTextHelp(const CQV_Path& folder) const;

    CQV_String m_Title;
    CQV_String m_Author;
    CQV_String m_Email;
    CQV_String m_Website;
    CQV_String m_Notes;
    CQV_String m_Category;
    CQV_String m_Keywords[4];
    CQV_String m_Description;
    int32_t m_CutType = -1;    // 0 cut, 1 print2cut, 2 pattern, 3 font, 4 draw; -1 none
    int32_t m_HelpKind = 0;    // 0 none, 1 text, 2 html
    CQV_String m_Help;         // the help text
    CQV_String m_Instructions;
    uint64_t m_ProjectId = 0;
    std::vector<CQV_Path> m_HelpFiles;
};
