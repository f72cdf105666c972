#pragma once
// The named sizes of the mat templates, per template and view: "Mats.dat", installed
// with the program in its "Mats" folder and only ever read by the program.

#include <string>
#include <vector>

class CQV_MivoFileEntryMivoCanvas;
class CQV_Path;
class CQV_String;
struct sqlite3;

class CQV_MivoCanvasDb {
public:
    CQV_MivoCanvasDb() = default;
    ~CQV_MivoCanvasDb();
    CQV_MivoCanvasDb(const CQV_MivoCanvasDb&) = delete;
    CQV_MivoCanvasDb& operator=(const CQV_MivoCanvasDb&) = delete;

    // Opens the installed file read-only; a missing file is never created, and the
    // result is then false.
    bool Open();
    bool IsOpen() const { return m_pDb != nullptr; }
    // "Mats.dat" in the installed "Mats" folder; false while that folder is not known.
    static bool GetFilePath(CQV_Path* pPath);
    // Replaces the entry's sizes with those stored for its title and a view whose name
    // holds the view text, in stored order. False (and no sizes) when the file cannot
    // be read.
    bool GetSizes(CQV_MivoFileEntryMivoCanvas* entry, const CQV_String& view);
    // Writes the two tables and their rows into the installed file, creating it: for
    // making an install folder, never run by the program. False at the first failure,
    // for instance when the tables are there already.
    bool CreateTables();
    // One named size of a template's view, as a sizes list gives it.
    struct TemplateSize {
        std::string title, view, size;
        double width = 0, height = 0;
    };
    // The same into that file, then the sizes given, their templates numbered on after
    // those of the tables' own rows in the order they first come.
    static bool CreateTables(const CQV_Path& file, const std::vector<TemplateSize>& more = {});

private:
    sqlite3* m_pDb = nullptr;
};
