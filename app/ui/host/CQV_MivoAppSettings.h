#pragma once
// The application's preferences: one record for the whole process, built with
// its defaults, loaded at start-up, changed in place while the program runs and
// written back at exit.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/ui/host/CQV_RecentMenu.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/CQV_Color.h"

struct QV_PREFS;

// The preferences domain of the application.
inline constexpr const char* kMivo_SettingsDomain = "com.orvane.pexa3";

// One saved arrangement of the main window, the library window and the side bar.
struct WORKSPACE_LAYOUT {
    WORKSPACE_LAYOUT();

    int32_t nUnits = 0;
    int32_t nOrientation = 1;
    int64_t nMatWidth = 1200;
    int64_t nMatHeight = 1200;
    int64_t nShapesX = 150;
    int64_t nShapesY = 100;
    int64_t nShapesW = 400;
    int64_t nShapesH = 300;
    int64_t nMainX = 50;
    int64_t nMainY = 50;
    int64_t nMainW = 400;
    int64_t nMainH = 400;
    bool bShapesVisible = false;
    bool bMainMaximized = false;
    CQV_String strName;
    bool bChanged = false;
    std::vector<int64_t> vSectionIds;
    std::vector<int64_t> vGroupHeights;
};

// A layout keeps lengths as whole hundredths of its unit (1250 is 12.5); both turn
// toward zero.
inline int64_t Mivo_ToHundredths(double value) { return static_cast<int64_t>(value * 100.0); }
inline double Mivo_FromHundredths(int64_t n) { return static_cast<double>(n / 100) + static_cast<double>(n % 100) / 100.0; }

// Keys whose value is one plain member: (member, key, default).
#define MIVO_SETTINGS_BOOL_KEYS(X) \
    X(m_bAutoScaleMatToFitWindow, "auto_scale_mat_to_fit_window", true) \
    X(m_bShortcutWarn, "shortcut_warn", true) \
    X(m_bFirstRun, "first_run", true) \
    X(m_bShowFirstCalibrateWarning, "show_first_calibrate_warning", true) \
    X(m_bShowHints, "show_hints", true) \
    X(m_bShowFontMenuSample, "show_font_menu_sample", true) \
    X(m_bShowToolbar, "show_toolbar", true) \
    X(m_bShowStatusbar, "show_statusbar", true) \
    X(m_bEmbedImageVesk, "embed_image_vesk", true) \
    X(m_bTracePromptContinue, "trace_prompt_continue", false) \
    X(m_bOldFontScan, "old_font_scan", false) \
    X(m_bRecoverCrash, "recover_crash", false) \
    X(m_bShowRulers, "show_rulers", true) \
    X(m_bShowGrid, "show_grid", true) \
    X(m_bShowGuidelines, "show_guidelines", true) \
    X(m_bShowMatCakeCircles, "show_mat_cake_circles", false) \
    X(m_bOutlinesOnly, "outlines_only", false) \
    X(m_bPrintOutlinesOnly, "print_outlines_only", false) \
    X(m_bFillClosedOnly, "fill_closed_only", true) \
    X(m_bShowPreviewPenColors, "show_preview_pen_colors", true) \
    X(m_bShowPreviewRegMarks, "show_preview_reg_marks", true) \
    X(m_bShowPreviewPrintMargins, "show_preview_print_margins", false) \
    X(m_bShowPreviewNodes, "show_preview_nodes", false) \
    X(m_bShowPreviewCut, "show_preview_cut", true) \
    X(m_bShowPreviewDraw, "show_preview_draw", true) \
    X(m_bShowPreviewScore, "show_preview_score", true) \
    X(m_bShowPreviewPrint, "show_preview_print", false) \
    X(m_bCutConnectionCheck, "cut_connection_check", false) \
    X(m_bDisplayFullSettingsPath, "display_full_settings_path", false) \
    X(m_bCheckSoftwareUpdates, "check_software_updates", true) \
    X(m_bAlwaysOverwrite, "always_overwrite", false) \
    X(m_bAutoPropTabs, "auto_prop_tabs", true) \
    X(m_bKeepDragObjectsOnMat, "keep_drag_objects_on_mat", true) \
    X(m_bKeepProportionsByDefault, "keep_proportions_by_default", true) \
    X(m_bKeepProportionsFreeTransform, "keep_proportions_free_transform", false) \
    X(m_bAutoSimplify, "auto_simplify", true) \
    X(m_bSimplifyShowNodes, "simplify_show_nodes", false) \
    X(m_bDisableQuicktime, "disable_quicktime", false) \
    X(m_bWarnTooManyFonts, "warn_too_many_fonts", true) \
    X(m_bShowSvgPreview, "show_svg_preview", true) \
    X(m_bShowSvgPreviewOutlines, "show_svg_preview_outlines", true) \
    X(m_bShowVeskPreview, "show_vesk_preview", true) \
    X(m_bDisableOpenPreview, "disable_open_preview", false) \
    X(m_bExportSvgDs, "export_svg_ds", false) \
    X(m_bExportRegMarks, "export_reg_marks", false) \
    X(m_bExportSelection, "export_selection", false) \
    X(m_bExportBgTransparent, "export_bg_transparent", false) \
    X(m_bExportCrop, "export_crop", false) \
    X(m_bExportDropShadow, "export_drop_shadow", false) \
    X(m_bExportDropShadowLayers, "export_drop_shadow_layers", false) \
    X(m_bShowCutDataSentWindow, "show_cut_data_sent_window", true) \
    X(m_bLinefillAlternate, "linefill_alternate", true) \
    X(m_bLinefillOriginal, "linefill_original", false) \
    X(m_bCropSelection, "crop_selection", false) \
    X(m_bEraseKeepClosed, "erase_keep_closed", true) \
    X(m_bStencilNeg, "stencil_neg", true) \
    X(m_bFxAutoUpdate, "fx_auto_update", false) \
    X(m_bFxWrapperAt, "fx_wrapper_at", true) \
    X(m_bFxWrapperKp, "fx_wrapper_kp", true) \
    X(m_bCuttiles, "cuttiles", false) \
    X(m_bCutmpreset, "cutmpreset", false) \
    X(m_bKeepMatVisible, "keep_mat_visible", true) \
    X(m_bRememberLastMatSize, "remember_last_mat_size", true) \
    X(m_bLastMatOrientation, "last_mat_orientation", false) \
    X(m_bServerPass, "server_pass", false) \
    X(m_bAutostartServer, "autostart_server", false) \
    X(m_bSnapGrid, "snap_grid", false) \
    X(m_bSnapObj, "snap_obj", true) \
    X(m_bSnapObjc, "snap_objc", true) \
    X(m_bSnapObjl, "snap_objl", false) \
    X(m_bSnapGuide, "snap_guide", false)
#define MIVO_SETTINGS_LONG_KEYS(X) \
    X(m_nUserGridHsubdivisions, "user_grid_hsubdivisions", 6) \
    X(m_nPreviewWindowX, "preview_window_x", -1) \
    X(m_nPreviewWindowY, "preview_window_y", -1) \
    X(m_nAutoSimplifyThresh, "auto_simplify_thresh", 10) \
    X(m_nSimplifyThresh, "simplify_thresh", 10) \
    X(m_nWorkspaceAlphaFill, "workspace_alpha_fill", 100) \
    X(m_nSvgDpi, "svg_dpi", 0) \
    X(m_nExportDpi, "export_dpi", 72) \
    X(m_nLinefillCrosshatch, "linefill_crosshatch", 0) \
    X(m_nBrushShape, "brush_shape", 0) \
    X(m_nEraseShape, "erase_shape", 0) \
    X(m_nShapeStarPts, "shape_star_pts", 5) \
    X(m_nShapePolyCorners, "shape_poly_corners", 5) \
    X(m_nToolSubmenuDelay, "tool_submenu_delay", 0) \
    X(m_nLastMatXu, "last_mat_xu", 1200) \
    X(m_nLastMatYu, "last_mat_yu", 1200) \
    X(m_nLastMaterialWu, "last_material_wu", 12000) \
    X(m_nLastMaterialHu, "last_material_hu", 12000) \
    X(m_nTraceMps, "trace_mps", 1)
#define MIVO_SETTINGS_DOUBLE_KEYS(X) \
    X(m_fUserGridHdistance, "user_grid_hdistance", 6.0) \
    X(m_fDefaultShadowSize, "default_shadow_size", 0.05) \
    X(m_fAngleConstrain, "angle_constrain", 15.0) \
    X(m_fNudgeIncrement, "nudge_increment", 0.01) \
    X(m_fArrowKeyIncrement, "arrow_key_increment", 0.1) \
    X(m_fTouchThresh, "touch_thresh", 0.0) \
    X(m_fExportCropBx, "export_crop_bx", 0.0) \
    X(m_fExportCropBy, "export_crop_by", 0.0) \
    X(m_fExportDropShadowX, "export_drop_shadow_x", 0.1) \
    X(m_fExportDropShadowY, "export_drop_shadow_y", 0.1) \
    X(m_fExportDropShadowBlur, "export_drop_shadow_blur", 5.0) \
    X(m_fExportDropShadowOpacity, "export_drop_shadow_opacity", 0.5) \
    X(m_fLinefillSpacing, "linefill_spacing", 0.05) \
    X(m_fLinefillAngle, "linefill_angle", 0.0) \
    X(m_fFreehandSmooth, "freehand_smooth", 20.0) \
    X(m_fBrushThick, "brush_thick", 0.25) \
    X(m_fEraseThick, "erase_thick", 0.25) \
    X(m_fStencilWidth, "stencil_width", 0.1) \
    X(m_fShapeStarRadius, "shape_star_radius", 0.5) \
    X(m_fShapeRrectRadius, "shape_rrect_radius", 0.25) \
    X(m_fFxWrapperTd, "fx_wrapper_td", 2.25) \
    X(m_fFxWrapperBd, "fx_wrapper_bd", 1.5) \
    X(m_fFxWrapperSh, "fx_wrapper_sh", 2.25) \
    X(m_fFxWrapperX, "fx_wrapper_x", 0.0) \
    X(m_fFxWrapperY, "fx_wrapper_y", 0.0) \
    X(m_fFxWrapperW, "fx_wrapper_w", 1.0) \
    X(m_fFxWrapperH, "fx_wrapper_h", 1.0) \
    X(m_fLastMatZoom, "last_mat_zoom", 1.0) \
    X(m_fWeedBo, "weed_bo", 0.2)
#define MIVO_SETTINGS_TEXT_KEYS(X) \
    X(m_strLastMatCustom, "last_mat_custom", "") \
    X(m_strFoisonTcpHost, "foison_tcp_host", "")
#define MIVO_SETTINGS_COLOR_KEYS(X) \
    X(m_clrLastFillcolor, "last_fillcolor") \
    X(m_clrLastStrokecolor, "last_strokecolor")
#define MIVO_SETTINGS_PACKED_COLOR_KEYS(X) \
    X(m_nExportBgColor, "export_bg_color", 0xFFFFFFFFu) \
    X(m_nExportDropShadowColor, "export_drop_shadow_color", 0xFF000000u)
#define MIVO_SETTINGS_ENUM_KEYS(X) \
    X(m_nGripMode, "grip_mode", 0, kGripModeNames) \
    X(m_nDropperSample, "dropper_sample", 0, kDropperSampleNames) \
    X(m_nCutcolorJ, "cutcolor_j", 0, kCutcolorJNames) \
    X(m_nCutcolorC, "cutcolor_c", 0, kCutcolorCNames) \
    X(m_nCutmpresetJ, "cutmpreset_j", 0, kCutmpresetJNames) \
    X(m_nCutmpresetJo, "cutmpreset_jo", 1, kCutmpresetJoNames) \
    X(m_nLastMatUnits, "last_mat_units", 0, kLastMatUnitsNames) \
    X(m_nTraceM, "trace_m", 0, kTraceMNames)

// Every plain key, one macro per kind of value.
#define MIVO_SETTINGS_KEYS(XB, XL, XD, XT, XC, XP, XE)                                                                 \
    MIVO_SETTINGS_BOOL_KEYS(XB)                                                                                        \
    MIVO_SETTINGS_LONG_KEYS(XL)                                                                                        \
    MIVO_SETTINGS_DOUBLE_KEYS(XD)                                                                                      \
    MIVO_SETTINGS_TEXT_KEYS(XT)                                                                                        \
    MIVO_SETTINGS_COLOR_KEYS(XC)                                                                                       \
    MIVO_SETTINGS_PACKED_COLOR_KEYS(XP)                                                                                \
    MIVO_SETTINGS_ENUM_KEYS(XE)

class CQV_MivoAppSettings;
// The settings record as the canvas tools name it, and as the effects do.
using QV_APP_SETTINGS = CQV_MivoAppSettings;
using MIVO_APP_SETTINGS = CQV_MivoAppSettings;

// Values the record holds for one run of the program only, never stored: every start
// of the program, and SetDefaults, gives them these.
struct MIVO_RUN_VALUES {
    // The eraser paints onto the object it touches instead.
    bool m_bEraseInvert = false;
    // Working values of the panes and dialogs.
    bool m_bAlignRelative = false;
    long m_nDistributeReference = 0;
    double m_fNodeToolValue = 1.8;
    double m_fDrawToolValue = 1.8;
    double m_fMoveValues[3] = {0, 0, 0};
    double m_fScaleValues[3] = {0, 1.0, 1.0};
    bool m_bScaleFlag = true;
    double m_fRotateValues[3] = {0, 0, 0};
    double m_fSpiralTurns = 3.0;
    double m_fSpiralSpacing = 1.0;
    long m_nSpiralKind = 0;
    bool m_bSpiralFlag = true;
    double m_fSpiralInnerRadius = 0.0;  // inches
    bool m_bEraserFlag = false;
    bool m_bBatchExportFlags[2] = {true, true};
    bool m_bLibraryFontFlags[2] = {true, true};
    long m_nDuplicateCounts[2] = {1, 1};
    double m_fDuplicateValues[2] = {1.0, 1.0};
    bool m_bDuplicateFlag = true;
    bool m_bDocumentSectionFlag = false;
    double m_fGridPaneDistance = 6.0;
    long m_nGridPaneSubdivisions = 6;
    // The mat view's switches for the registration marks and the printable area.
    bool m_bShowMatRegMarks = false;
    bool m_bShowMatPrintMargins = false;
    // The document section's switch: the mat's cut area shows the page colour.
    // Like the two above it lasts for the run only.
    bool m_bShowMatPageColour = true;
};

class CQV_MivoAppSettings : public MIVO_RUN_VALUES {
public:
    CQV_MivoAppSettings();
    ~CQV_MivoAppSettings();
    CQV_MivoAppSettings(const CQV_MivoAppSettings&) = delete;
    CQV_MivoAppSettings& operator=(const CQV_MivoAppSettings&) = delete;

    void SetDefaults();
    void Reset();

    void AddFavoriteFont(const char* pName);
    WORKSPACE_LAYOUT* FindLayout(const char* pName) const;
    bool RemoveLayout(WORKSPACE_LAYOUT* pLayout);
    void AddOrReplaceLayout(const WORKSPACE_LAYOUT& layout);
    WORKSPACE_LAYOUT* GetLayout(int64_t index) const;
    size_t GetLayoutCount() const { return m_Layouts.size(); }

    long GetSvgDpi() const;
    // (distance / subdivisions, subdivisions).
    std::pair<double, long> GetUserGridSpacing() const;
    bool IsSnapToObjects() const { return m_bSnapObj; }

    // Stored values, each named after its key.
#define X_BOOL(member, key, def) bool member = def;
#define X_LONG(member, key, def) long member = def;
#define X_DOUBLE(member, key, def) double member = def;
#define X_TEXT(member, key, def) CQV_String member;
#define X_COLOR(member, key) CQV_Color member;
#define X_PACKED(member, key, def) uint32_t member = def;
#define X_ENUM(member, key, def, names) long member = def;
    MIVO_SETTINGS_KEYS(X_BOOL, X_LONG, X_DOUBLE, X_TEXT, X_COLOR, X_PACKED, X_ENUM)
#undef X_BOOL
#undef X_LONG
#undef X_DOUBLE
#undef X_TEXT
#undef X_COLOR
#undef X_PACKED
#undef X_ENUM

    // "recent_projects".
    CQV_RecentMenuData m_RecentProjects;
    std::vector<CQV_String> m_FavoriteFonts;
    // A second list of names that only the defaults step empties.
    std::vector<CQV_String> m_OtherNames;
    std::vector<std::unique_ptr<WORKSPACE_LAYOUT>> m_Layouts;
    long m_nCurrentWorkspace = 1;
    CQV_MivoCutMaterialPreset m_MaterialPreset1;
    CQV_MivoCutMaterialPreset m_MaterialPreset2;

    CQV_Path m_AppPath;
    CQV_Path m_ImportPath;
    // Where the import chooser was last confirmed; it opens there again, also after a restart.
    CQV_Path m_LastImportFolder;
    // Where the export panel last wrote; it opens there again, also after a restart.
    CQV_Path m_LastExportFolder;
    CQV_Path m_UserLibraryPath;
    CQV_Path m_UserArtPath;
    CQV_Path m_MyDesignsPath;
    CQV_Path m_MyProjectsPath;
    CQV_Path m_ProjectDownloadsPath;
    CQV_Path m_MyPatternsPath;
    CQV_Path m_MyMatsPath;
    CQV_Path m_FontDownloadsPath;
    CQV_Path m_DesignDownloadsPath;
    CQV_Path m_PatternDownloadsPath;

    // The online account and the local cut server's password. Kept only in the
    // per-user settings file (mode 0600); the desktop's keyring is not required.
    CQV_String m_strShareUsername;
    CQV_String m_strToken;
    // The account's login key beside its token; kept in the secret store only, so
    // that a sign-in holds across a restart.
    CQV_String m_strLoginKey;
    CQV_String m_strServerPassword;
    // Upper-case two-letter code; empty = not chosen.
    CQV_String m_strLangCode;

    // Grid snapping; every load resets them.
    bool m_bSnapToGrid = false;
    long m_nGridKind = 0;
    double m_fGridSpacing = 0;

};

// The process-wide record.
CQV_MivoAppSettings& Mivo_GetAppSettings();

bool Mivo_LoadSettings(CQV_MivoAppSettings* pSettings);
bool Mivo_SaveSettings(CQV_MivoAppSettings* pSettings);
bool Mivo_LoadLanguageCode(CQV_MivoAppSettings* pSettings);
void Mivo_ReadSetupLanguage(CQV_MivoAppSettings* pSettings, const CQV_Path& path);
bool Mivo_StoreAppPaths(CQV_MivoAppSettings* pSettings);

bool Mivo_ReadAccountLogin(CQV_MivoAppSettings* pSettings);
bool Mivo_WriteAccountLogin(CQV_MivoAppSettings* pSettings, const char* pUserName, const char* pToken,
                            const char* pKey = nullptr);
void Mivo_ClearAccountLogin(CQV_MivoAppSettings* pSettings);

// The help page "name[_LANG].html" in the folder, falling back to "name.html".
void Mivo_GetHelpFilePath(const CQV_MivoAppSettings* pSettings, const char* pName, const CQV_Path& folder, CQV_Path* pPath);
