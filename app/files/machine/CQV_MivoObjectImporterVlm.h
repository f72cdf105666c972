#pragma once
// Importer of Velmora project archives (".vlm"): a zip archive whose first entry
// is the project description in XML, with categories of pages of page objects
// (backgrounds, texts, stamps, shapes, embellishments) that name picture files
// of the archive and shape files of the program's component library. Every page
// object that can be resolved becomes a document object of one group named
// after the project.
//
// Names read from the project are plain file names: pictures are looked up only
// in the "objects" folder beside the archive and in the unpacked archive, and
// shapes only in a "Velmora/Components" folder of the desktop's data folders.
// Nothing else on the disk is read.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/files/common/CQV_MivoObjectImporter.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"

class CQV_MivoObject;
class CQV_MivoObjectImporterVlm;
class CQV_XmlNodeHandle;
struct CQV_MivoVlm_Project;

// Positions and sizes are in 1/50 inch.
class CQV_MivoVlm_PageObject {
public:
    virtual ~CQV_MivoVlm_PageObject() = default;
    virtual int GetType() const = 0;
    // A new document object, or null when the page object cannot be resolved.
    virtual CQV_MivoObject* CreateObject(CQV_MivoVlm_Project& project) = 0;
};

class CQV_MivoVlm_PageObject_Background : public CQV_MivoVlm_PageObject {
public:
    int GetType() const override { return 0; }
    CQV_MivoObject* CreateObject(CQV_MivoVlm_Project& project) override;
    std::string m_FileName, m_HiresFileName;
    int64_t m_Type = 0;
    std::string m_FallbackFile;
};

class CQV_MivoVlm_PageObject_Text : public CQV_MivoVlm_PageObject {
public:
    int GetType() const override { return 1; }
    CQV_MivoObject* CreateObject(CQV_MivoVlm_Project&) override { return nullptr; }
    int64_t m_StartX = 0, m_StartY = 0, m_Width = 0, m_Height = 0;
    std::string m_FileName;
};

class CQV_MivoVlm_PageObject_Stamp : public CQV_MivoVlm_PageObject {
public:
    int GetType() const override { return 2; }
    CQV_MivoObject* CreateObject(CQV_MivoVlm_Project& project) override;
    int64_t m_StartX = 0, m_StartY = 0, m_Width = 0, m_Height = 0, m_Rotation = 0, m_FillColor = 0;
    std::string m_FileName, m_FallbackFile;
};

class CQV_MivoVlm_PageObject_Shape : public CQV_MivoVlm_PageObject {
public:
    int GetType() const override { return 3; }
    CQV_MivoObject* CreateObject(CQV_MivoVlm_Project& project) override;
    int64_t m_StartX = 0, m_StartY = 0, m_Width = 0, m_Height = 0, m_FillColor = 0, m_Rotation = 0;
    std::string m_CustomShapeName;
    int64_t m_OutlineThickness = 0, m_OutlineColor = 0, m_Type = 0, m_FillType = 0, m_Sides = 0;
};

class CQV_MivoVlm_PageObject_Embellishment : public CQV_MivoVlm_PageObject {
public:
    int GetType() const override { return 4; }
    CQV_MivoObject* CreateObject(CQV_MivoVlm_Project& project) override;
    int64_t m_StartX = 0, m_StartY = 0, m_Width = 0, m_Height = 0;
    std::string m_FileName, m_HiresFileName, m_FallbackFile;
};

struct CQV_MivoVlm_Category;

struct CQV_MivoVlm_Page {
    CQV_String m_Name;
    bool m_bEnabled = false, m_bOverlay = false;
    std::vector<std::unique_ptr<CQV_MivoVlm_PageObject>> m_Objects;
    CQV_MivoVlm_Category* m_pCategory = nullptr;
};

struct CQV_MivoVlm_Category {
    CQV_String m_Name;
    bool m_bEnabled = false, m_bOverlay = false;
    std::vector<std::unique_ptr<CQV_MivoVlm_Page>> m_Pages;
    CQV_MivoVlm_Project* m_pProject = nullptr;
};

struct CQV_MivoVlm_Project {
    int64_t m_CanvasWidth = 0;
    CQV_String m_Version, m_ProjectType;
    int64_t m_MaxOutputWidth = 0, m_MaxOutputHeight = 0;
    CQV_String m_Title;
    CQV_Path m_SourceFolder, m_ObjectsFolder;
    CQV_Path m_BackgroundsFolder, m_EmbellishmentsFolder, m_PunchesFolder, m_StampsFolder;
    std::vector<std::unique_ptr<CQV_MivoVlm_Category>> m_Categories;

    // The folder the archive was unpacked into, for the pictures it holds.
    CQV_Path m_UnpackedFolder;
    // The importer whose cancel flag and report the page objects use.
    CQV_MivoObjectImporterVlm* m_pImporter = nullptr;

    // The picture of a plain file name (or a path's last name component): in the
    // objects folder, then in the unpacked archive; empty when in neither.
    CQV_Path FindPicture(const std::string& name) const;
};

class CQV_MivoObjectImporterVlm : public CQV_MivoObjectImporter {
public:
    // A group named after the project (also when empty), or null when the archive
    // or its project description cannot be read (the report says why). Page
    // objects left out are counted in the report.
    CQV_MivoObject* ImportFile(const CQV_Path& path, uint64_t flags) override;
    bool CanImportFile(const CQV_Path& path) override;

    bool ReadProjectFile(const CQV_Path& xmlPath);
    bool ReadProject(const CQV_XmlNodeHandle& element);
    bool ReadCategory(const CQV_XmlNodeHandle& element, CQV_MivoVlm_Project& project);
    bool ReadPage(const CQV_XmlNodeHandle& element, CQV_MivoVlm_Category& category);
    // The "Components" folders of the first "Velmora" folder among the desktop's
    // data folders; they stay empty when there is none.
    void FindComponentFolders();

    const CQV_MivoVlm_Project* GetProject() const { return m_pProject.get(); }

private:
    std::unique_ptr<CQV_MivoVlm_Project> m_pProject;
};
