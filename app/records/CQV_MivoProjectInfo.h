#pragma once
// Notes, help and instructions stored with a project; one per document.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"

class CQV_BitReader;
class CQV_BitStream;
class CQV_Image;
class CQV_MivoData;

// The picture at the path, decoded by the image importer that takes it, at 24 bits.
bool Mivo_LoadPicture24(const CQV_Path& path, CQV_Image& image);
// Darkens the picture of a video and draws the play button centred on it, fitted into
// 70 % of its size; without the button's resource only darkened. False for an image
// the brightness filter cannot take.
bool Mivo_MarkVideoPicture(CQV_Image& image);

// One instruction step of a shared project: a picture, or a video with its address.
// Pages are drawn in a folder above this one, which installs its renderer here at
// start-up (see CQV_MivoProjectInfo::RenderPreviewFile).
using QV_MivoPreviewFileHook = bool (*)(CQV_MivoData* pDocument, long nPage, const CQV_Path& pngPath, long nWidth,
                                        long nHeight);
void Mivo_SetPreviewFileHook(QV_MivoPreviewFileHook hook);
QV_MivoPreviewFileHook Mivo_GetPreviewFileHook();

struct CQV_MivoProjectStep {
    // Takes the picture when an image importer opens it.
    bool SetImage(const CQV_Path& path);

    CQV_Path m_ImagePath;
    int m_IsVideo = 0;
    int m_VideoLinkKind = 1;  // 1 a video site's embedded player, 0 a video file
    CQV_String m_VideoUrl;
    CQV_String m_FileName;
    int64_t m_VideoWidth = 320;
    int64_t m_VideoHeight = 240;
    bool m_Required = false;
};

class CQV_MivoProjectInfo {
public:
    CQV_MivoProjectInfo() = default;
    CQV_MivoProjectInfo(const CQV_MivoProjectInfo& other);
    CQV_MivoProjectInfo& operator=(const CQV_MivoProjectInfo& other);
    ~CQV_MivoProjectInfo() = default;

    // Empties every text and list and resets the kinds and the id; the required step
    // stays as the only step.
    void Clear();

    void SetCutType(int n) { m_CutType = n; }
    void SetTitle(const CQV_String& s) { m_Title = s; }
    void SetAuthor(const CQV_String& s) { m_Author = s; }
    void SetCategory(const CQV_String& s) { m_Category = s; }
    void SetKeyword1(const CQV_String& s) { m_Keyword1 = s; }
    void SetKeyword2(const CQV_String& s) { m_Keyword2 = s; }
    void SetKeyword3(const CQV_String& s) { m_Keyword3 = s; }
    void SetKeyword4(const CQV_String& s) { m_Keyword4 = s; }
    void SetDescription(const CQV_String& s) { m_Description = s; }
    void SetEmail(const CQV_String& s) { m_Email = s; }
    void SetWebsite(const CQV_String& s) { m_Website = s; }
    void SetNotes(const CQV_String& s) { m_Notes = s; }
    void SetId(int n) { m_Id = n; }
    void SetHelpType(int n) { m_HelpType = n; }
    void SetHelpText(const CQV_String& s) { m_HelpText = s; }
    void SetProjectPath(const CQV_Path& p) { m_ProjectPath = p; }

    bool HasNotes() const;
    // Sets m_Error: 0 valid, 1 empty title, 2 title longer than 30 bytes, 3 empty category.
    bool Validate();

    bool AddStep(const CQV_Path& picture);
    bool SetRequiredStep(const CQV_Path& picture);
    CQV_MivoProjectStep* GetStep(long nIndex) const;
    long GetStepCount() const { return static_cast<long>(m_Steps.size()); }
    bool RemoveStep(long nIndex);
    bool MoveStepUp(long nIndex);
    bool MoveStepDown(long nIndex);
    long IndexOfStep(const CQV_MivoProjectStep*) const { return 0; }
    void RemoveAllSteps();

    void AddHelpFile(const CQV_Path& path) { m_HelpFiles.push_back(path); }
    bool RemoveHelpFile(long nIndex);

    // Help files as a little-endian block: u16 count, u32 length of the rest, then per
    // file a one-byte-length name, a u32 size and the bytes. A file that cannot be read
    // is written with size 0.
    void WriteHelpFiles(CQV_BitStream& stream) const;
    // Extracts the block's files into the folder and lists their paths. Only plain
    // file names are taken, each file is created new (never through a link) and sizes
    // are checked against the block, so a shared project writes nowhere else; false on
    // a broken block or a refused name.
    bool ReadHelpFiles(CQV_BitReader& reader, const CQV_Path& folder);
    // The help as pages in the folder: the help files copied (html help), or the help
    // text as "index.html" (text help); false for no help.
    bool WriteHelpPage(const CQV_Path& folder) const;

    // The step's picture at 24 bits, a video step's darkened with the play button.
    static bool MakeStepThumbnail(const CQV_MivoProjectStep& step, CQV_Image& image);
    // The page with its mat as a PNG of that size, written through a temporary file
    // renamed over the target; false when the picture cannot be drawn or written, and
    // before the project-file folder has installed its page-preview renderer.
    static bool RenderPreviewFile(CQV_MivoData* pDocument, long nPage, const CQV_Path& pngPath, long nWidth,
                                  long nHeight);
    // Packs the project for sharing: a design package "<title>.mivovesk" with the
    // notes, help, the project file and a preview per step, zipped as
    // "0_UploadProject_NNNNN.veskz" in the folder (its path in m_UploadFile). False for
    // pattern and font projects, a project file that is not one, or a failed write.
    bool MakeUploadPackage(const CQV_Path& folder);

    // Whether the text is a video address of the link kind (1 the video site's
    // embedded player, 0 a video file over HTTP or HTTPS).
    static bool IsVideoLink(const char* pText, int nLinkKind);

    int m_Error = 0;
    CQV_Path m_ProjectPath;
    int32_t m_CutType = 0;     // 0 cut, 1 print2cut, 2 pattern, 3 font, 4 draw
    CQV_String m_Title;
    CQV_String m_Author;
    CQV_String m_Category;
    CQV_String m_Keyword1;
    CQV_String m_Keyword2;
    CQV_String m_Keyword3;
    CQV_String m_Keyword4;
    CQV_String m_Description;
    CQV_String m_Email;
    CQV_String m_Website;
    CQV_String m_Notes;
    int m_Id = 0;
    std::vector<std::unique_ptr<CQV_MivoProjectStep>> m_Steps;
    int32_t m_HelpType = 0;    // 0 none, 1 text, 2 html
    CQV_String m_HelpText;
    std::vector<CQV_Path> m_HelpFiles;
    CQV_Path m_UploadFile;
};

// The extensions an image importer is known by.
struct QV_FILE_TYPE_FILTER {
    QV_FILE_TYPE_FILTER() = default;
    explicit QV_FILE_TYPE_FILTER(std::string name) : m_Name(std::move(name)) {}

    void AddExtension(const std::string& ext);
    void SetFromPath(const CQV_Path& path);
    bool Contains(const std::string& ext) const;
    bool ContainsAny(const QV_FILE_TYPE_FILTER& other) const;
    void Clear() { m_Extensions.clear(); }

    std::string m_Name;
    std::vector<std::string> m_Extensions;
};
