#include "app/records/CQV_MivoProjectInfo.h"
#include "app/records/Mivo_HookLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <strings.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <memory>
#include <fstream>
#include <iterator>
#include <string>

#include "toolkit/core/CQV_BitReader.h"
#include "toolkit/core/CQV_BitStream.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "toolkit/core/CQV_FileWriter.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/core/QV_Zip.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_MediaImporter.h"
#include "toolkit/imagefilters/CQV_ImageFilterBrightness.h"

namespace {

// Help files are named by whoever shared the project: only a plain name stays inside
// the folder.
bool IsPlainHelpFileName(const std::string& name)
{
    if (name.empty() || name[0] == '.')
        return false;
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// Creates the file new (O_EXCL, never through a link) and writes all bytes.
bool WriteNewFile(const std::string& path, const uint8_t* pData, int64_t nCount)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    int64_t done = 0;
    while (done < nCount) {
        const ssize_t n = ::write(fd, pData + done, static_cast<size_t>(nCount - done));
        if (n <= 0) {
            ::close(fd);
            ::unlink(path.c_str());
            return false;
        }
        done += n;
    }
    return ::close(fd) == 0;
}

}  // namespace

void CQV_MivoProjectInfo::WriteHelpFiles(CQV_BitStream& stream) const
{
    CQV_BitStreamLittleEndian body;
    for (const CQV_Path& path : m_HelpFiles) {
        std::ifstream in(path.GetPathString(), std::ios::binary);
        std::string bytes;
        if (in)
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        body.WriteString8(CQV_String(path.GetFilenameString().c_str()));
        body.Write(static_cast<unsigned long>(bytes.size()));
        body.WriteBytes(bytes.data(), static_cast<long>(bytes.size()));
    }
    CQV_BitStreamLittleEndian head;
    head.Write(static_cast<unsigned short>(m_HelpFiles.size()));
    head.Write(static_cast<unsigned long>(body.GetSize()));
    stream.WriteStream(head);
    stream.WriteStream(body);
}

bool CQV_MivoProjectInfo::ReadHelpFiles(CQV_BitReader& reader, const CQV_Path& folder)
{
    m_HelpFiles.clear();
    if (reader.GetBytesLeft() < 6)
        return false;
    const uint16_t count = reader.ReadUInt16();
    const int64_t length = reader.ReadUInt32();
    if (length > reader.GetBytesLeft())
        return false;
    for (uint16_t i = 0; i < count; ++i) {
        CQV_String name;
        if (reader.GetBytesLeft() < 1)
            return false;
        const uint8_t nameLength = reader.ReadString8(name);
        const std::string plain(name.GetString() ? name.GetString() : "");
        if (plain.size() != nameLength)
            return false;
        if (reader.GetBytesLeft() < 4)
            return false;
        const int64_t size = reader.ReadUInt32();
        if (size > reader.GetBytesLeft() || !IsPlainHelpFileName(plain))
            return false;
        int64_t got = 0;
        uint8_t* bytes = size > 0 ? reader.ReadBytes(size, &got, false) : nullptr;
        CQV_Path path;
        path.SetPathInFolder(folder, plain.c_str());
        const bool ok = got == size && WriteNewFile(path.GetPathString(), bytes, size);
        delete[] bytes;
        if (!ok)
            return false;
        m_HelpFiles.push_back(path);
    }
    return true;
}

bool CQV_MivoProjectInfo::WriteHelpPage(const CQV_Path& folder) const
{
    if (m_HelpType == 2) {
        for (const CQV_Path& file : m_HelpFiles) {
            std::ifstream in(file.GetPathString(), std::ios::binary);
            if (!in)
                continue;
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::string full = file.GetPathString();
            CQV_Path target;
            target.SetPathInFolder(folder, full.substr(full.find_last_of('/') + 1).c_str());
            ::unlink(target.GetPathString().c_str());
            WriteNewFile(target.GetPathString(), reinterpret_cast<const uint8_t*>(bytes.data()),
                         static_cast<int64_t>(bytes.size()));
        }
        return true;
    }
    if (m_HelpType != 1)
        return false;
    std::string page = "<html><head><style>"
                       "body,html {color: #000;font-family: Verdana, Arial, Tahoma, sans-serif;"
                       "background-color: #dad8c5;font-size:10px;}"
                       "#hint_header {}"
                       "#hint_header h3 {margin-bottom:0px}"
                       "#hint_header hr {margin-top:2px;margin-bottom:6px;color:#960;}"
                       "</style></head><body><div id=\"hintheader\"><h3>";
    page += QV_HtmlEscape(m_Title.GetString() ? m_Title.GetString() : "");
    page += "</h3><hr/></div>";
    const std::string text = m_HelpText.GetString() ? m_HelpText.GetString() : "";
    size_t from = 0;
    while (true) {
        const size_t end = text.find('\n', from);
        page += QV_HtmlEscape(text.substr(from, end == std::string::npos ? std::string::npos : end - from).c_str());
        if (end == std::string::npos)
            break;
        page += "<br>";
        from = end + 1;
    }
    page += "</body></html>";
    CQV_Path path;
    path.SetPathInFolder(folder, "index.html");
    ::unlink(path.GetPathString().c_str());
    return WriteNewFile(path.GetPathString(), reinterpret_cast<const uint8_t*>(page.data()),
                        static_cast<int64_t>(page.size()));
}

// ---------------------------------------------------------------- the record

namespace {

bool ImporterOpens(const CQV_Path& path)
{
    std::unique_ptr<CQV_MediaImporter> importer = QV_FindMediaImporter(path);
    return importer && importer->Load(path);
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && strncasecmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}

bool IsEmptyText(const CQV_String& s) { return !s.GetString() || !*s.GetString(); }

}  // namespace

bool CQV_MivoProjectStep::SetImage(const CQV_Path& path)
{
    if (!ImporterOpens(path))
        return false;
    m_ImagePath = path;
    const std::string full = path.GetPathString();
    m_FileName = CQV_String(full.substr(full.find_last_of('/') + 1).c_str());
    return true;
}

CQV_MivoProjectInfo::CQV_MivoProjectInfo(const CQV_MivoProjectInfo& other) { *this = other; }

CQV_MivoProjectInfo& CQV_MivoProjectInfo::operator=(const CQV_MivoProjectInfo& other)
{
    if (this == &other)
        return *this;
    m_Error = other.m_Error;
    m_ProjectPath = other.m_ProjectPath;
    m_CutType = other.m_CutType;
    m_Title = other.m_Title;
    m_Author = other.m_Author;
    m_Category = other.m_Category;
    m_Keyword1 = other.m_Keyword1;
    m_Keyword2 = other.m_Keyword2;
    m_Keyword3 = other.m_Keyword3;
    m_Keyword4 = other.m_Keyword4;
    m_Description = other.m_Description;
    m_Email = other.m_Email;
    m_Website = other.m_Website;
    m_Notes = other.m_Notes;
    m_Id = other.m_Id;
    m_Steps.clear();
    for (const auto& step : other.m_Steps)
        m_Steps.push_back(std::make_unique<CQV_MivoProjectStep>(*step));
    m_HelpType = other.m_HelpType;
    m_HelpText = other.m_HelpText;
    m_HelpFiles = other.m_HelpFiles;
    m_UploadFile = other.m_UploadFile;
    return *this;
}

void CQV_MivoProjectInfo::Clear()
{
    m_CutType = 0;
    m_Id = 0;
    m_HelpType = 0;
    for (CQV_String* s : {&m_Title, &m_Author, &m_Category, &m_Keyword1, &m_Keyword2, &m_Keyword3, &m_Keyword4,
                          &m_Description, &m_Email, &m_Website, &m_Notes, &m_HelpText})
        s->Empty();
    RemoveAllSteps();
    m_HelpFiles.clear();
    m_ProjectPath = CQV_Path();
}

bool CQV_MivoProjectInfo::HasNotes() const
{
    return !IsEmptyText(m_Title) || !IsEmptyText(m_Notes) || !IsEmptyText(m_Email) || !IsEmptyText(m_Website) ||
           !IsEmptyText(m_Author);
}

bool CQV_MivoProjectInfo::Validate()
{
    if (IsEmptyText(m_Title))
        m_Error = 1;
    else if (std::strlen(m_Title.GetString()) > 30)
        m_Error = 2;
    else if (IsEmptyText(m_Category))
        m_Error = 3;
    else
        m_Error = 0;
    return m_Error == 0;
}

bool CQV_MivoProjectInfo::AddStep(const CQV_Path& picture)
{
    auto step = std::make_unique<CQV_MivoProjectStep>();
    if (!step->SetImage(picture))
        return false;
    m_Steps.push_back(std::move(step));
    return true;
}

bool CQV_MivoProjectInfo::SetRequiredStep(const CQV_Path& picture)
{
    auto step = std::make_unique<CQV_MivoProjectStep>();
    if (!step->SetImage(picture))
        return false;
    step->m_FileName = CQV_String("<Required>");
    step->m_Required = true;
    for (auto& existing : m_Steps) {
        if (existing->m_Required) {
            existing = std::move(step);
            return true;
        }
    }
    m_Steps.push_back(std::move(step));
    return true;
}

CQV_MivoProjectStep* CQV_MivoProjectInfo::GetStep(long nIndex) const
{
    return nIndex >= 0 && nIndex < GetStepCount() ? m_Steps[static_cast<size_t>(nIndex)].get() : nullptr;
}

bool CQV_MivoProjectInfo::RemoveStep(long nIndex)
{
    const CQV_MivoProjectStep* step = GetStep(nIndex);
    if (!step || step->m_Required)
        return false;
    m_Steps.erase(m_Steps.begin() + nIndex);
    return true;
}

bool CQV_MivoProjectInfo::MoveStepUp(long nIndex)
{
    if (nIndex <= 0 || nIndex >= GetStepCount())
        return false;
    std::swap(m_Steps[static_cast<size_t>(nIndex)], m_Steps[static_cast<size_t>(nIndex - 1)]);
    return true;
}

bool CQV_MivoProjectInfo::MoveStepDown(long nIndex)
{
    if (nIndex < 0 || nIndex >= GetStepCount() - 1)
        return false;
    std::swap(m_Steps[static_cast<size_t>(nIndex)], m_Steps[static_cast<size_t>(nIndex + 1)]);
    return true;
}

void CQV_MivoProjectInfo::RemoveAllSteps()
{
    std::erase_if(m_Steps, [](const std::unique_ptr<CQV_MivoProjectStep>& s) { return !s->m_Required; });
}

bool CQV_MivoProjectInfo::RemoveHelpFile(long nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<long>(m_HelpFiles.size()))
        return false;
    m_HelpFiles.erase(m_HelpFiles.begin() + nIndex);
    return true;
}

bool CQV_MivoProjectInfo::IsVideoLink(const char* pText, int nLinkKind)
{
    const std::string text = pText ? pText : "";
    if (nLinkKind == 1)
        return StartsWithNoCase(text, "https://www.videosite.example/embed/") ||
               StartsWithNoCase(text, "http://www.videosite.example/embed/");
    if (nLinkKind != 0)
        return false;
    if (!StartsWithNoCase(text, "http://") && !StartsWithNoCase(text, "https://"))
        return false;
    const size_t dot = text.find_last_of('.');
    if (dot == std::string::npos)
        return false;
    const std::string ext = text.substr(dot);
    for (const char* known : {".mp4", ".mov", ".mpg", ".mpeg4", ".mpg4", ".avi"})
        if (strcasecmp(ext.c_str(), known) == 0)
            return true;
    return false;
}

// ---------------------------------------------------------------- file-type filter

void QV_FILE_TYPE_FILTER::AddExtension(const std::string& ext)
{
    if (!ext.empty())
        m_Extensions.push_back(ext);
}

void QV_FILE_TYPE_FILTER::SetFromPath(const CQV_Path& path)
{
    m_Extensions.clear();
    AddExtension(path.GetExtension());
}

bool QV_FILE_TYPE_FILTER::Contains(const std::string& ext) const
{
    for (const std::string& e : m_Extensions)
        if (strcasecmp(e.c_str(), ext.c_str()) == 0)
            return true;
    return false;
}

bool QV_FILE_TYPE_FILTER::ContainsAny(const QV_FILE_TYPE_FILTER& other) const
{
    for (const std::string& e : other.m_Extensions)
        if (Contains(e))
            return true;
    return false;
}

// ---------------------------------------------------------------- pictures of steps

bool Mivo_LoadPicture24(const CQV_Path& path, CQV_Image& image)
{
    std::unique_ptr<CQV_MediaImporter> importer = QV_FindMediaImporter(path);
    return importer && importer->Load(path) && importer->GetImage(0, &image, nullptr, 24);
}

bool Mivo_MarkVideoPicture(CQV_Image& image)
{
    CQV_ImageFilterBrightness darken;
    darken.SetBrightness(-90);
    darken.SetContrast(-20);
    darken.SetPivot(255);
    if (!darken.ApplyInPlace(&image))
        return false;
    CQV_ImagePng button;
    if (!button.LoadResource("videoplaybutton.png") || button.GetWidth() == 0 || button.GetHeight() == 0)
        return true;
    const auto width = static_cast<unsigned long>(image.GetWidth() * 0.7);
    const auto height = static_cast<unsigned long>(image.GetHeight() * 0.7);
    if (width == 0 || height == 0)
        return true;
    button.Resize(width, height, true);
    if (button.GetBitsPerPixel() != 32 || (image.GetBitsPerPixel() != 24 && image.GetBitsPerPixel() != 32))
        return true;
    // Laid over the picture through the button's own transparency.
    const unsigned long left = (image.GetWidth() - button.GetWidth()) / 2;
    const unsigned long top = (image.GetHeight() - button.GetHeight()) / 2;
    const unsigned long step = static_cast<unsigned long>(image.GetBitsPerPixel() / 8);
    for (unsigned long y = 0; y < button.GetHeight(); ++y) {
        const uint8_t* b = button.GetPixels() + y * button.GetRowBytes();
        uint8_t* d = image.GetPixels() + (top + y) * image.GetRowBytes() + left * step;
        for (unsigned long x = 0; x < button.GetWidth(); ++x, b += 4, d += step)
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>((b[c] * b[3] + d[c] * (255 - b[3]) + 127) / 255);
    }
    return true;
}

bool CQV_MivoProjectInfo::MakeStepThumbnail(const CQV_MivoProjectStep& step, CQV_Image& image)
{
    if (!Mivo_LoadPicture24(step.m_ImagePath, image))
        return false;
    if (step.m_IsVideo)
        Mivo_MarkVideoPicture(image);
    return true;
}

// ---------------------------------------------------------------- sharing

namespace {

// The title as a plain file name: no folder parts, no hidden or empty name.
std::string PackageFileName(const CQV_String& title)
{
    std::string name = title.GetString() ? title.GetString() : "";
    for (char& c : name)
        if (c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 32)
            c = '_';
    if (name.empty() || name[0] == '.')
        name.insert(0, "project");
    return name + ".mivovesk";
}

// A private folder, made new and removed with all it holds when the share is done.
struct ScratchFolder {
    ScratchFolder()
    {
        CQV_Path temp;
        QV_GetTempFolderPath(&temp);
        std::string tmpl = (temp.GetPathString().empty() ? std::string("/tmp") : temp.GetPathString()) + "/exu-XXXXXX";
        if (mkdtemp(tmpl.data()))
            m_Path = tmpl;
    }
    ~ScratchFolder()
    {
        if (m_Path.empty())
            return;
        std::error_code ec;
        std::filesystem::remove_all(m_Path, ec);
    }
    std::string m_Path;
};

}  // namespace

namespace {
QV_MivoPreviewFileHook g_PreviewFileHook = nullptr;
}  // namespace

void Mivo_SetPreviewFileHook(QV_MivoPreviewFileHook hook) { g_PreviewFileHook = hook; }

QV_MivoPreviewFileHook Mivo_GetPreviewFileHook() { return g_PreviewFileHook; }

bool CQV_MivoProjectInfo::RenderPreviewFile(CQV_MivoData* pDocument, long nPage, const CQV_Path& pngPath, long nWidth,
                                            long nHeight)
{
    if (!g_PreviewFileHook) {
        Mivo_HookEmpty("project preview file");
        return false;
    }
    return g_PreviewFileHook(pDocument, nPage, pngPath, nWidth, nHeight);
}

bool CQV_MivoProjectInfo::MakeUploadPackage(const CQV_Path& folder)
{
    if (m_CutType != 0 && m_CutType != 1 && m_CutType != 4)
        return false;
    CQV_MivoDigiFile package;
    package.SetKind(static_cast<uint8_t>(m_CutType));
    auto* header = new CQV_MivoDigiFile_TagHeader();
    header->SetTitle(m_Title);
    header->SetArtist(m_Author);
    header->SetCategory(m_Category);
    header->SetDescription(m_Description);
    for (const CQV_String* keyword : {&m_Keyword1, &m_Keyword2, &m_Keyword3, &m_Keyword4})
        if (keyword->GetString() && *keyword->GetString())
            header->AddKeyword(keyword);
    package.SetHeader(header);

    ScratchFolder scratch;
    if (m_HelpType == 1 && m_HelpText.GetString() && *m_HelpText.GetString()) {
        if (scratch.m_Path.empty() || !WriteHelpPage(CQV_Path(scratch.m_Path.c_str())))
            return false;
        auto* instructions = new CQV_MivoDigiFile_TagInstructions();
        instructions->AddFile(CQV_Path((scratch.m_Path + "/index.html").c_str()));
        package.SetInstructions(instructions);
    } else if (m_HelpType == 2) {
        auto* instructions = new CQV_MivoDigiFile_TagInstructions();
        for (const CQV_Path& file : m_HelpFiles)
            instructions->AddFile(file);
        package.SetInstructions(instructions);
    }

    auto project = std::make_unique<CQV_MivoDigiFile_TagContentVesk>();
    if (!project->SetFromFile(m_ProjectPath))
        return false;
    package.SetContentVesk(project.release());

    auto* preview = new CQV_MivoDigiFile_TagPreview();
    for (const auto& step : m_Steps) {
        auto* item = new DIGI_PREVIEW_ITEM();
        item->m_ImagePath = step->m_ImagePath;
        item->m_nFlags = step->m_Required ? 1 : 0;
        if (step->m_IsVideo) {
            item->m_nClickType = 1;
            item->m_ClickUrl = step->m_VideoUrl;
            item->m_nWidth = static_cast<long>(step->m_VideoWidth);
            item->m_nHeight = static_cast<long>(step->m_VideoHeight);
            if (step->m_VideoLinkKind == 1)
                item->m_nFlags |= 2;
        }
        preview->AddItem(item);
    }
    package.SetPreview(preview);

    CQV_Path packagePath;
    const std::string packageName = PackageFileName(m_Title);
    packagePath.SetPathInFolder(folder, packageName.c_str());
    if (!package.Save(packagePath, 0))
        return false;

    static thread_local std::mt19937 engine(std::random_device{}());
    const int number = std::uniform_int_distribution<int>(10000, 99999)(engine);
    const std::string archiveName = "0_UploadProject_" + std::to_string(number) + ".veskz";
    m_UploadFile.SetPathInFolder(folder, archiveName.c_str());
    ::unlink(m_UploadFile.GetPathText());
    QV_ZipHandle zip = QV_CreateZip(m_UploadFile.GetPathText(), nullptr);
    if (!zip)
        return false;
    QV_ZipAddFile(zip, packageName.c_str(), packagePath.GetPathText());
    return QV_CloseZip(zip) == 0;
}
