/*
 * Imports a Velmora archive by unpacking it into a scratch folder, parsing the XML of its first
 * entry into a tree of categories, pages and page objects, and letting the page objects build the
 * children of one group. ImportFile runs the steps in order: the Read methods fill m_pProject,
 * then the search folders and the importer pointer are set, because CreateObject finds its files
 * and reports through the project. A page object that cannot be resolved is reported as an
 * omission and the import goes on. The scratch folder has to outlive the CreateObject calls.
 */
#include "app/files/machine/CQV_MivoObjectImporterVlm.h"

#include <stdlib.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <strings.h>
#include <system_error>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/files/machine/CQV_MivoObjectImporterPngCut.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "app/files/common/QV_ZipArchive.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/QV_ProcessTemp.h"
#include "toolkit/core/QV_ZipReader.h"

namespace {

// Scale of the page objects' places and sizes: a startX of 125 is 2.5 inches.
constexpr double kUnitsPerInch = 50.0;
// Scale of the project's output size, used for backgrounds: 3600 is 12 inches.
constexpr double kOutputPerInch = 300.0;

// A folder of this process's private temporary folder, removed with what it
// holds when it goes.
struct ScratchFolder {
    ScratchFolder()
    {
        CQV_Path pattern;
        if (!QV_GetProcessTempFilePath(&pattern, "vlm-XXXXXX"))
            return;
        std::string name = pattern.GetPathString();
        // mkdtemp writes the final name into the buffer, hence the copy; path stays empty on
        // failure, which ImportFile checks before unpacking.
        if (mkdtemp(name.data()))
            path = name;
    }
    ~ScratchFolder()
    {
        std::error_code error;
        // The overload with an error code is used so that a failed removal does not throw out of
        // the destructor.
        if (!path.empty())
            std::filesystem::remove_all(path, error);
    }
    std::string path;
};

// An element without a readable name gives an empty string, which matches none of the names
// compared here.
std::string NameOf(const CQV_XmlNodeHandle& element)
{
    CQV_String name;
    return element.GetName(name) && name.GetString() ? name.GetString() : "";
}

bool NameIs(const CQV_XmlNodeHandle& element, const char* pName)
{
    return strcasecmp(NameOf(element).c_str(), pName) == 0;
}

std::string TextOf(const CQV_XmlNodeHandle& element)
{
    CQV_XmlAttribute holder;
    element.CopyTo(holder);
    CQV_String text;
    return holder.GetText(text) && text.GetString() ? text.GetString() : "";
}

// The decimal integer the text begins with ("12.5" reads 12); 0 without one.
int64_t IntegerOf(const CQV_XmlNodeHandle& element)
{
    const std::string text = TextOf(element);
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise turn a good number into 0.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    // An overflowing number becomes 0 instead of the clamped limit strtoll returns. "-7" reads -7
    // and "abc" reads 0.
    return errno == ERANGE ? 0 : int64_t(value);
}

// True only for the word "true" in any letter case; "1", "yes" or a missing attribute is false.
bool FlagOf(const CQV_XmlNodeHandle& element, const char* pAttribute)
{
    const char* pValue = element.PeekAttribute(pAttribute);
    return pValue && strcasecmp(pValue, "true") == 0;
}

CQV_String AttributeOf(const CQV_XmlNodeHandle& element, const char* pAttribute)
{
    const char* pValue = element.PeekAttribute(pAttribute);
    return CQV_String(pValue ? pValue : "");
}

// Calls visit with each element child and its name.
template <typename Visit>
bool ForEachChild(const CQV_XmlNodeHandle& element, Visit visit)
{
    // The result is false when the children cannot be listed or when visit returned false, which
    // also ends the walk. A child that cannot be fetched is skipped and the walk continues.
    CQV_XmlElementList children;
    if (!element.GetChildElements(children))
        return false;
    for (int64_t i = 0; i < children.GetCount(); ++i) {
        CQV_XmlNodeHandle child;
        if (children.GetElement(i, child) && !visit(child, NameOf(child)))
            return false;
    }
    return true;
}

bool Is(const std::string& name, const char* pName) { return strcasecmp(name.c_str(), pName) == 0; }

// The last name component of a name or path: "\" and "/" both separate. Empty
// for "." and "..".
std::string PlainName(const std::string& name)
{
    // "C:\Art\bird.png" gives "bird.png". The backslash has to be cut here because a POSIX file
    // system takes it for an ordinary character of the name. A name ending in a separator gives an
    // empty string, which IsFileIn refuses.
    const size_t slash = name.find_last_of("/\\");
    std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    return last == "." || last == ".." ? std::string() : last;
}

bool IsFileIn(const std::string& folder, const std::string& name, CQV_Path* pFound)
{
    // An empty folder has to be refused: joined with a name it would be looked up in the current
    // directory. ImportFile relies on this when a folder of the project was not set.
    if (folder.empty() || name.empty())
        return false;
    std::error_code error;
    const std::filesystem::path file = std::filesystem::path(folder) / name;
    // Folders do not count as found, and with the error code a path that cannot be examined is
    // simply not found instead of throwing.
    if (!std::filesystem::is_regular_file(file, error))
        return false;
    pFound->SetPath(file.string());
    return true;
}

// The picture of the file name, else of the fallback's last name component.
CQV_Path PictureOf(const CQV_MivoVlm_Project& project, const std::string& fileName, const std::string& fallback)
{
    CQV_Path path = project.FindPicture(fileName);
    // The fallback is tried only after the first name was found in neither folder, so a hit for
    // the file name in the unpacked archive wins over a fallback in the objects folder.
    if (path.GetPathString().empty())
        path = project.FindPicture(fallback);
    return path;
}

void Omit(CQV_MivoVlm_Project& project, QV_ImportOmission kind)
{
    if (project.m_pImporter)
        project.m_pImporter->ReportOmission(kind);
}

// Size and place in 1/50 inch; the size is taken as it stands.
void SizeAndPlace(CQV_MivoObject& object, int64_t startX, int64_t startY, int64_t width, int64_t height)
{
    // The aspect ratio lock is lifted for the resize so that width and height are both taken from
    // the project, then put back as it was. A width of 250 and a height of 100 give 5 by 2 inches,
    // whatever the proportions of the picture.
    const bool keep = object.GetKeepAspectRatio();
    object.SetKeepAspectRatio(false);
    object.SetSize(double(width) / kUnitsPerInch, double(height) / kUnitsPerInch);
    object.SetKeepAspectRatio(keep);
    object.SetPosition(double(startX) / kUnitsPerInch, double(startY) / kUnitsPerInch);
}

CQV_MivoObject* TraceCutLine(CQV_MivoVlm_Project& project, const CQV_Path& path, uint64_t flags)
{
    // A separate importer that gets only the cancel flag of the running import; the callers turn a
    // null result into an omission, so one bad picture does not fail the project.
    CQV_MivoObjectImporterPngCut importer;
    if (project.m_pImporter)
        importer.SetCancelFlag(project.m_pImporter->GetCancelFlag());
    return importer.ImportFile(path, flags);
}

} // namespace

CQV_Path CQV_MivoVlm_Project::FindPicture(const std::string& name) const
{
    const std::string plain = PlainName(name);
    CQV_Path found;
    if (IsFileIn(m_ObjectsFolder.GetPathString(), plain, &found) ||
        IsFileIn(m_UnpackedFolder.GetPathString(), plain, &found))
        return found;
    return CQV_Path();
}

CQV_MivoObject* CQV_MivoVlm_PageObject_Background::CreateObject(CQV_MivoVlm_Project& project)
{
    const CQV_Path path = PictureOf(project, m_FileName, m_FallbackFile);
    auto image = std::make_unique<CQV_MivoObjectImage>();
    if (path.GetPathString().empty() || !image->LoadFromFile(path, nullptr)) {
        Omit(project, QV_ImportOmission::kMissingPageFiles);
        return nullptr;
    }
    // The background is stretched over the whole output area, so its own proportions must not hold
    // it back. An output of 3600 by 2400 makes it 12 by 8 inches at the origin.
    image->SetKeepAspectRatio(false);
    image->SetSize(double(project.m_MaxOutputWidth) / kOutputPerInch, double(project.m_MaxOutputHeight) / kOutputPerInch);
    image->SetPosition(0, 0);
    return image.release();
}

CQV_MivoObject* CQV_MivoVlm_PageObject_Stamp::CreateObject(CQV_MivoVlm_Project& project)
{
    const CQV_Path path = PictureOf(project, m_FileName, m_FallbackFile);
    // Without the print-and-cut flag the result is the traced outline alone, filled and stroked
    // black; the picture itself is not kept.
    CQV_MivoObject* object = path.GetPathString().empty() ? nullptr : TraceCutLine(project, path, 8);
    if (!object) {
        Omit(project, QV_ImportOmission::kMissingPageFiles);
        return nullptr;
    }
    // The stamp's rotation is applied with the opposite sign to a shape's: 30 turns a stamp by -30
    // but a shape by 30. Size and place are set afterwards, on the object already turned.
    object->RotateBy(-double(m_Rotation));
    SizeAndPlace(*object, m_StartX, m_StartY, m_Width, m_Height);
    return object;
}

CQV_MivoObject* CQV_MivoVlm_PageObject_Shape::CreateObject(CQV_MivoVlm_Project& project)
{
    const std::string punches = project.m_PunchesFolder.GetPathString();
    CQV_Path path;
    // The folder is empty when FindComponentFolders found no component library; each shape then
    // ends as an omission. The name is cut to its last component, so a path in the project cannot
    // lead out of the folder.
    if (punches.empty() || !IsFileIn(punches, PlainName(m_CustomShapeName), &path)) {
        Omit(project, QV_ImportOmission::kComponentShapes);
        return nullptr;
    }
    CQV_MivoObjectImporterSvg importer;
    if (project.m_pImporter)
        importer.SetCancelFlag(project.m_pImporter->GetCancelFlag());
    // The shape file is already vector outlines, so it is read directly with no tracing step.
    CQV_MivoObject* object = importer.ImportFile(path, CQV_MivoObjectImporterSvg::kSvgKeepPosition);
    if (!object) {
        Omit(project, QV_ImportOmission::kComponentShapes);
        return nullptr;
    }
    object->RotateBy(double(m_Rotation));
    SizeAndPlace(*object, m_StartX, m_StartY, m_Width, m_Height);
    return object;
}

CQV_MivoObject* CQV_MivoVlm_PageObject_Embellishment::CreateObject(CQV_MivoVlm_Project& project)
{
    const CQV_Path path = PictureOf(project, m_FileName, m_FallbackFile);
    // With the print-and-cut flag the result is a group of the picture and its outline.
    // SizeAndPlace then works on that group as one object, which keeps the outline on the picture.
    CQV_MivoObject* object = path.GetPathString().empty()
                                 ? nullptr
                                 : TraceCutLine(project, path, 8 | CQV_MivoObjectImporterPngCut::kPngCutPrintAndCut);
    if (!object) {
        Omit(project, QV_ImportOmission::kMissingPageFiles);
        return nullptr;
    }
    SizeAndPlace(*object, m_StartX, m_StartY, m_Width, m_Height);
    return object;
}

bool CQV_MivoObjectImporterVlm::CanImportFile(const CQV_Path& path)
{
    QV_ZipEntryList entries;
    // Accepts any zip archive with at least one entry. Whether the first entry is a project
    // description is found out only in ImportFile, which reports other archives as damaged.
    return QV_ListZipEntries(path, &entries) && entries.m_nCount > 0;
}

CQV_MivoObject* CQV_MivoObjectImporterVlm::ImportFile(const CQV_Path& path, uint64_t)
{
    if (!path.FileExists()) {
        ReportFailure(QV_ImportFailure::kCannotOpen);
        return nullptr;
    }
    // Each import unpacks into a folder of its own, gone when the import ends;
    // the pictures it keeps are taken into the document's picture store.
    ScratchFolder unpacked;
    QV_ZipEntryList entries;
    if (unpacked.path.empty()) {
        ReportFailure(QV_ImportFailure::kCannotOpen);
        return nullptr;
    }
    if (!QV_ListZipEntries(path, &entries) || entries.m_Names.empty() ||
        !QV_UnzipAll(path, CQV_Path(unpacked.path), true, GetCancelFlag())) {
        ReportFailure(QV_ImportFailure::kDamaged);
        return nullptr;
    }
    if (IsCancelled())
        return nullptr;
    std::vector<std::string> parts;
    bool isFolder = false;
    std::string first = entries.m_Names[0]->GetString() ? entries.m_Names[0]->GetString() : "";
    // The project description is taken from the first entry whatever its name, so the order of the
    // archive's entries matters. An entry that is a folder cannot be the description.
    if (!QV_SplitZipEntryName(first, &parts, &isFolder) || isFolder) {
        ReportFailure(QV_ImportFailure::kDamaged);
        return nullptr;
    }
    std::filesystem::path xml(unpacked.path);
    // Follows the entry's own folders below the scratch folder: "card/project.xml" is split into
    // two parts and appended one by one.
    for (const std::string& part : parts)
        xml /= part;
    if (!ReadProjectFile(CQV_Path(xml.string()))) {
        ReportFailure(QV_ImportFailure::kDamaged);
        return nullptr;
    }
    // ReadProject creates m_pProject before it reads anything, so the pointer is set whenever
    // ReadProjectFile has returned true.
    CQV_MivoVlm_Project& project = *m_pProject;
    project.m_SourceFolder.SetPath(path.GetDirectoryString(false));
    // For an archive "/work/card.vlm" this is "/work/objects". These paths and the importer
    // pointer have to be set before the first CreateObject, which looks its files up through them.
    project.m_ObjectsFolder.SetPath((std::filesystem::path(project.m_SourceFolder.GetPathString()) / "objects").string());
    project.m_UnpackedFolder.SetPath(unpacked.path);
    project.m_pImporter = this;
    FindComponentFolders();

    auto group = std::make_unique<CQV_MivoObjectGroup>();
    for (const auto& category : project.m_Categories)
        for (const auto& page : category->m_Pages)
            for (const auto& pageObject : page->m_Objects) {
                // Checked before each page object, since tracing a picture can take long. The
                // unique_ptr drops the group with the objects added so far, and a cancelled import
                // returns null.
                if (IsCancelled())
                    return nullptr;
                // Type 1 is a text. Its CreateObject returns null without reporting, so the
                // omission has to be counted here.
                if (pageObject->GetType() == 1) {
                    ReportOmission(QV_ImportOmission::kProjectTexts);
                    continue;
                }
                CQV_MivoObject* object = pageObject->CreateObject(project);
                // The group takes the object over only when AddChild succeeds; otherwise it is
                // still owned here and has to be deleted. A null object was already reported by
                // its CreateObject.
                if (object && !group->AddChild(object))
                    delete object;
            }
    // The project stays readable through GetProject after the import; with the pointer cleared,
    // Omit reports nothing.
    project.m_pImporter = nullptr;
    group->SetName(project.m_Title);
    return group.release();
}

bool CQV_MivoObjectImporterVlm::ReadProjectFile(const CQV_Path& xmlPath)
{
    CQV_XmlReader reader;
    CQV_XmlNodeHandle root;
    // The root has to be named "project", in any letter case; other XML is refused here and ends
    // as a damaged file.
    if (!reader.OpenFile(xmlPath) || !reader.GetRootElement(root) || !NameIs(root, "project"))
        return false;
    return ReadProject(root);
}

bool CQV_MivoObjectImporterVlm::ReadProject(const CQV_XmlNodeHandle& element)
{
    // Replaces the project of an earlier import, so a pointer taken from GetProject before that is
    // no longer valid.
    m_pProject = std::make_unique<CQV_MivoVlm_Project>();
    CQV_MivoVlm_Project& project = *m_pProject;
    bool ok = true;
    // The children may come in any order and unknown ones are ignored. A repeated value overwrites
    // the earlier one, while repeated categories add up. A category that fails sets ok to false,
    // which stops the walk and fails the project.
    ForEachChild(element, [&](const CQV_XmlNodeHandle& child, const std::string& name) {
        if (Is(name, "canvasWidth"))
            project.m_CanvasWidth = IntegerOf(child);
        else if (Is(name, "version"))
            project.m_Version = CQV_String(TextOf(child).c_str());
        else if (Is(name, "projectType"))
            project.m_ProjectType = CQV_String(TextOf(child).c_str());
        else if (Is(name, "maxOutputWidth"))
            project.m_MaxOutputWidth = IntegerOf(child);
        else if (Is(name, "maxOutputHeight"))
            project.m_MaxOutputHeight = IntegerOf(child);
        else if (Is(name, "title"))
            project.m_Title = CQV_String(TextOf(child).c_str());
        else if (Is(name, "category"))
            ok = ReadCategory(child, project);
        return ok;
    });
    return ok;
}

bool CQV_MivoObjectImporterVlm::ReadCategory(const CQV_XmlNodeHandle& element, CQV_MivoVlm_Project& project)
{
    auto category = std::make_unique<CQV_MivoVlm_Category>();
    category->m_Name = AttributeOf(element, "name");
    category->m_bEnabled = FlagOf(element, "enabled");
    category->m_bOverlay = FlagOf(element, "overlay");
    category->m_pProject = &project;
    bool ok = true;
    ForEachChild(element, [&](const CQV_XmlNodeHandle& child, const std::string& name) {
        if (Is(name, "page"))
            ok = ReadPage(child, *category);
        return ok;
    });
    // Added even when a page failed, with the failure passed on in ok. Moving the unique_ptr
    // leaves the category at its address, so the m_pCategory pointers its pages hold stay valid.
    project.m_Categories.push_back(std::move(category));
    return ok;
}

namespace {

// The values most page objects have.
struct CommonValues {
    // A value without a child element keeps its default, 0 or empty.
    int64_t startX = 0, startY = 0, width = 0, height = 0, rotation = 0, fillColor = 0;
    std::string fileName, hires, fallback;

    // False for a child of another name.
    bool Read(const CQV_XmlNodeHandle& child, const std::string& name)
    {
        // Picks the field the child's name stands for. The number names and the text names do not
        // overlap, so at most one of the two pointers is set; both are null for a name left to the
        // caller.
        int64_t* pNumber = Is(name, "startX")      ? &startX
                           : Is(name, "startY")    ? &startY
                           : Is(name, "width")     ? &width
                           : Is(name, "height")    ? &height
                           : Is(name, "rotation")  ? &rotation
                           : Is(name, "fillColor") ? &fillColor
                                                   : nullptr;
        std::string* pText = Is(name, "fileName")        ? &fileName
                             : Is(name, "hiresFileName") ? &hires
                             : Is(name, "originalFile")  ? &fallback
                                                         : nullptr;
        if (pNumber)
            *pNumber = IntegerOf(child);
        if (pText)
            *pText = TextOf(child);
        return pNumber || pText;
    }
};

// For the page object types that carry the four place fields; a background has none, as it fills
// the output area.
template <typename Placed>
void TakePlace(Placed& object, const CommonValues& values)
{
    object.m_StartX = values.startX;
    object.m_StartY = values.startY;
    object.m_Width = values.width;
    object.m_Height = values.height;
}

// The page object of the type with its values read from its child elements;
// null for another type.
std::unique_ptr<CQV_MivoVlm_PageObject> ReadPageObject(const CQV_XmlNodeHandle& element)
{
    const char* pType = element.PeekAttribute("type");
    const std::string type = pType ? pType : "";
    // Gathered here first and copied into the object after the walk, so the order of the child
    // elements does not matter.
    CommonValues values;
    // Backgrounds and shapes have children of their own, so they are created before the walk and
    // filled during it. These pointers only look at the object, which result owns; the other types
    // are built afterwards from the common values.
    CQV_MivoVlm_PageObject_Background* pBackground = nullptr;
    CQV_MivoVlm_PageObject_Shape* pShape = nullptr;
    std::unique_ptr<CQV_MivoVlm_PageObject> result;
    if (Is(type, "background"))
        result.reset(pBackground = new CQV_MivoVlm_PageObject_Background);
    else if (Is(type, "shape"))
        result.reset(pShape = new CQV_MivoVlm_PageObject_Shape);
    else if (!Is(type, "text") && !Is(type, "stamp") && !Is(type, "embellishment"))
        return nullptr;
    ForEachChild(element, [&](const CQV_XmlNodeHandle& child, const std::string& name) {
        // The common names are taken first. "type" is not one of them, so it reaches the
        // background or the shape, which both store it.
        if (values.Read(child, name))
            return true;
        if (pBackground && Is(name, "type"))
            pBackground->m_Type = IntegerOf(child);
        if (!pShape)
            return true;
        if (Is(name, "customShapeName"))
            pShape->m_CustomShapeName = TextOf(child);
        else if (Is(name, "outlineThickness"))
            pShape->m_OutlineThickness = IntegerOf(child);
        else if (Is(name, "outlineColor"))
            pShape->m_OutlineColor = IntegerOf(child);
        else if (Is(name, "type"))
            pShape->m_Type = IntegerOf(child);
        else if (Is(name, "fillType"))
            pShape->m_FillType = IntegerOf(child);
        else if (Is(name, "sides"))
            pShape->m_Sides = IntegerOf(child);
        return true;
    });
    if (pBackground) {
        pBackground->m_FileName = values.fileName;
        pBackground->m_HiresFileName = values.hires;
        pBackground->m_FallbackFile = values.fallback;
    } else if (pShape) {
        TakePlace(*pShape, values);
        pShape->m_FillColor = values.fillColor;
        pShape->m_Rotation = values.rotation;
    } else if (Is(type, "text")) {
        auto text = std::make_unique<CQV_MivoVlm_PageObject_Text>();
        TakePlace(*text, values);
        text->m_FileName = values.fileName;
        result = std::move(text);
    } else if (Is(type, "stamp")) {
        auto stamp = std::make_unique<CQV_MivoVlm_PageObject_Stamp>();
        TakePlace(*stamp, values);
        stamp->m_Rotation = values.rotation;
        stamp->m_FillColor = values.fillColor;
        stamp->m_FileName = values.fileName;
        stamp->m_FallbackFile = values.fallback;
        result = std::move(stamp);
    } else {
        // Only an embellishment can get here, as other types were turned away before the walk.
        auto embellishment = std::make_unique<CQV_MivoVlm_PageObject_Embellishment>();
        TakePlace(*embellishment, values);
        embellishment->m_FileName = values.fileName;
        embellishment->m_HiresFileName = values.hires;
        embellishment->m_FallbackFile = values.fallback;
        result = std::move(embellishment);
    }
    return result;
}

} // namespace

bool CQV_MivoObjectImporterVlm::ReadPage(const CQV_XmlNodeHandle& element, CQV_MivoVlm_Category& category)
{
    auto page = std::make_unique<CQV_MivoVlm_Page>();
    page->m_Name = AttributeOf(element, "name");
    page->m_bEnabled = FlagOf(element, "enabled");
    page->m_bOverlay = FlagOf(element, "overlay");
    page->m_pCategory = &category;
    // False only when the page's children cannot be listed, because the visitor returns true for
    // each child, even a page object of unknown type.
    const bool ok = ForEachChild(element, [&](const CQV_XmlNodeHandle& child, const std::string& name) {
        if (Is(name, "pageObject")) {
            if (auto object = ReadPageObject(child))
                page->m_Objects.push_back(std::move(object));
        }
        return true;
    });
    category.m_Pages.push_back(std::move(page));
    return ok;
}

void CQV_MivoObjectImporterVlm::FindComponentFolders()
{
    // The program is not made for this system: its components count only where
    // the desktop keeps data, as "Velmora/Components".
    std::vector<std::string> folders;
    const char* pHome = std::getenv("HOME");
    const char* pDataHome = std::getenv("XDG_DATA_HOME");
    // Relative paths do not count, as the XDG rules ask. The user's own folder goes first in the
    // list and so wins over the system ones; a relative XDG_DATA_HOME falls back to HOME.
    if (pDataHome && *pDataHome == '/')
        folders.push_back(pDataHome);
    else if (pHome && *pHome == '/')
        folders.push_back(std::string(pHome) + "/.local/share");
    const char* pDataDirs = std::getenv("XDG_DATA_DIRS");
    std::string dirs = pDataDirs && *pDataDirs ? pDataDirs : "/usr/local/share:/usr/share";
    size_t start = 0;
    // Splits at the colons. "/a:/b" gives "/a" from 0 to 2 and "/b" from 3 to 5; start then
    // becomes 6, past the size of 5, and the loop ends. A trailing colon gives one last empty
    // piece, which is skipped below.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && dir[0] == '/')
            folders.push_back(dir);
        start = end + 1;
    }
    for (const std::string& folder : folders) {
        std::error_code error;
        const std::filesystem::path components = std::filesystem::path(folder) / "Velmora" / "Components";
        // The first folder that has the components is taken whole and the search ends; later ones
        // do not fill gaps in it.
        if (!std::filesystem::is_directory(components, error))
            continue;
        // The four folders are set without a look at whether they exist; in one that is missing,
        // IsFileIn finds nothing.
        m_pProject->m_BackgroundsFolder.SetPath((components / "Backgrounds").string());
        m_pProject->m_EmbellishmentsFolder.SetPath((components / "Embellishments").string());
        m_pProject->m_PunchesFolder.SetPath((components / "Punches").string());
        m_pProject->m_StampsFolder.SetPath((components / "Stamps").string());
        return;
    }
}
