#pragma once
// Help contexts: each names the help page (help/<number>.html) that F1 or a
// Help button opens.  Windows and dialogs carry one for F1, every menu command
// has one for its own page, and questions and warnings carry the context of
// their message.  Errors shown by the main window's error display take the
// context that ForErrorCode gives for their code.
//
// Two names for one number mean one page that serves both topics.
#include <array>
#include <cstddef>

namespace HelpContext {

// No page of its own: Help opens the contents.  Also the context of an error
// whose text carries no code.
inline constexpr int None = 0;

// --- errors without a page of their own ---
inline constexpr int GeneralError = 500;  // any error whose code, modulo 1000, is above 500

// The error display's rule: a code whose last three digits are at most 500 is
// its own help context; any other code opens the general error page.
constexpr int ForErrorCode(int code) { return code % 1000 <= 500 ? code : GeneralError; }

// --- main window ---
inline constexpr int MainWindow = 1000;  // the main window, its tool bar and status line

// --- File menu ---
inline constexpr int FileMenu = 1100;     // the File menu as a whole
inline constexpr int FileNew = 1110;      // new respondent file or output document
inline constexpr int FileOpen = 1115;     // open a respondent file or output document
inline constexpr int FileSave = 1120;     // save the output document
inline constexpr int FileSaveAs = 1125;   // save under another name
inline constexpr int FileRebuild = 1130;  // rebuild a respondent file
inline constexpr int FileExport = 1135;   // export the selected respondents
inline constexpr int FileImport = 1140;   // import respondents, or insert a file into the document
inline constexpr int FilePrint = 1155;    // print the Output window's document
inline constexpr int FileExit = 1160;     // leave the program
inline constexpr int RecentFiles = 1195;  // the three recently used files at the foot of the menu

// Output document messages that share the page of their command:
inline constexpr int DocumentNotFound = FileOpen;       // the document to open does not exist
inline constexpr int InvalidDocumentType = FileSaveAs;  // only RTF and TXT documents are saved or opened
inline constexpr int InvalidInsertType = FileImport;    // only RTF files are inserted

// --- Edit menu ---
inline constexpr int EditMenu = 1200;         // the Edit menu as a whole
inline constexpr int EditCut = 1210;          // cut the selection
inline constexpr int EditCopy = 1220;         // copy the selection
inline constexpr int EditPaste = 1230;        // paste from the clipboard
inline constexpr int EditSelectAll = 1240;    // select all respondents or all text
inline constexpr int EditDeselectAll = 1250;  // deselect everything
inline constexpr int EditFind = 1260;         // find text in the current window
inline constexpr int EditReplace = 1270;      // replace text in the Output window
inline constexpr int FormatCharacter = 1280;  // character font and style
inline constexpr int FormatParagraph = 1290;  // the command and the "Format Paragraph" dialog
inline constexpr int InsertPageBreak = 1295;  // page break at the insertion point

// --- Options menu ---
inline constexpr int OptionsMenu = 1400;            // the Options menu as a whole
inline constexpr int OptionsProgram = 1410;         // the Program command
inline constexpr int OptionsAdministration = 1420;  // the Administration command
inline constexpr int OptionsReport = 1430;          // the Report command

// --- Window menu ---
inline constexpr int WindowMenu = 1500;      // the Window menu as a whole
inline constexpr int WindowDatabase = 1510;  // bring the Respondent Database window forward
inline constexpr int WindowOutput = 1520;    // bring the Output window forward

// --- Help menu ---
inline constexpr int HelpMenu = 1600;      // the Help menu as a whole
inline constexpr int HelpContents = 1610;  // the Contents command
inline constexpr int HelpTutorial = 1620;  // the program tutorial (the command opens this page)
inline constexpr int HelpAbout = 1630;     // the About box command

// --- settings dialogs ---
inline constexpr int AdministrationSettings = 2021;  // "Administration Settings"
inline constexpr int PageSetup = 2051;               // "Printer and Page Setup"
inline constexpr int ProgramSettings = 2061;         // "Program Settings"
inline constexpr int ReportSettings = 2081;          // "Report Settings"

// --- Output window ---
inline constexpr int OutputWindow = 2041;  // the Output window and its document
inline constexpr int DiskFull = 2511;      // the document could not be saved: the disk is full
// The rich-text control could not be created, and the document could not be
// written for another reason: both are troubles with the output document.
inline constexpr int OutputWindowUnavailable = 2512;
inline constexpr int DocumentSaveError = OutputWindowUnavailable;

// --- respondent files and sharing ---
inline constexpr int FileLocked = 2092;         // another workstation has locked the whole file: try again?
inline constexpr int RecordLocked = 2093;       // another workstation is using the record: try again?
inline constexpr int DatabaseInitError = 2531;  // the database engine could not be started
inline constexpr int SettingsSaveError = 2543;  // the settings could not be written

// --- Respondent Database window and its commands ---
inline constexpr int AdministrationWindow = 3001;  // on-screen administration of the test
inline constexpr int ConfirmRespondent = 3011;     // the Yes, No, All, Abort question for each respondent
inline constexpr int RespondentDatabase = 3021;    // the Respondent Database window
inline constexpr int UnknownExportFormat = 3022;   // the export file's extension names no known format
inline constexpr int NoRespondentsFound = 3023;    // the import file holds no respondent
inline constexpr int UnknownImportFormat = 3024;   // the import file's extension names no known format

// --- data entry ---
inline constexpr int EditRespondent = 3031;    // " Edit Respondent Information"
inline constexpr int MissingEntry = 3032;      // a name, the ID number, gender or age is missing
inline constexpr int UnlikelyEntry = 3033;     // an unlikely age, or invalid responses
inline constexpr int ResponseEditor = 3041;    // "Edit responses"
inline constexpr int EraseScaleScores = 3052;  // scale scores and responses disagree: erase the scores?
inline constexpr int EraseResponses = 3053;    // scale scores and responses disagree: erase the responses?
inline constexpr int ScaleScoreEditor = 3081;  // "Edit scale scores"

// --- reports ---
inline constexpr int ReportDialog = 3061;  // "Generating report": each respondent and the destination
inline constexpr int ReportType = 3071;    // "Report Type": extended, basic or data report
inline constexpr int GroupSummary = 3072;  // the group summary report and its export
inline constexpr int TooManyUnscorableResponses = 2121;  // too many unscorable responses: process anyway?

// --- errors with a topic of their own ---
// Their codes end above 500, so the error display itself opens GeneralError;
// these pages are reached from the contents and the index.
inline constexpr int UnexpectedEndOfAdministration =
    3501;                                           // the administration text stops before the last item
inline constexpr int RebuildFailed = 3513;          // "Unable to rebuild" a respondent file
inline constexpr int ExportCreateError = 3521;      // the export file could not be created
inline constexpr int ExportWriteError = 3522;       // writing the export file failed
inline constexpr int ImportOpenError = 3523;        // the import file could not be opened
inline constexpr int ImportReadError = 3524;        // reading the import file failed
inline constexpr int IncorrectTestImported = 3525;  // a fixed-column record belongs to another test
inline constexpr int UnknownImportFileType = 3526;  // a delimited line lacks its delimiter
inline constexpr int ScaleScoreOutOfRange = 3541;   // a scale score outside the allowed range

// Every distinct context that has a page, in ascending order (None opens the
// contents and has no page of its own).
inline constexpr std::array AllHelpContexts{
    GeneralError,
    MainWindow,
    FileMenu,
    FileNew,
    FileOpen,
    FileSave,
    FileSaveAs,
    FileRebuild,
    FileExport,
    FileImport,
    FilePrint,
    FileExit,
    RecentFiles,
    EditMenu,
    EditCut,
    EditCopy,
    EditPaste,
    EditSelectAll,
    EditDeselectAll,
    EditFind,
    EditReplace,
    FormatCharacter,
    FormatParagraph,
    InsertPageBreak,
    OptionsMenu,
    OptionsProgram,
    OptionsAdministration,
    OptionsReport,
    WindowMenu,
    WindowDatabase,
    WindowOutput,
    HelpMenu,
    HelpContents,
    HelpTutorial,
    HelpAbout,
    AdministrationSettings,
    OutputWindow,
    PageSetup,
    ProgramSettings,
    ReportSettings,
    FileLocked,
    RecordLocked,
    TooManyUnscorableResponses,
    DiskFull,
    OutputWindowUnavailable,
    DatabaseInitError,
    SettingsSaveError,
    AdministrationWindow,
    ConfirmRespondent,
    RespondentDatabase,
    UnknownExportFormat,
    NoRespondentsFound,
    UnknownImportFormat,
    EditRespondent,
    MissingEntry,
    UnlikelyEntry,
    ResponseEditor,
    EraseScaleScores,
    EraseResponses,
    ReportDialog,
    ReportType,
    GroupSummary,
    ScaleScoreEditor,
    UnexpectedEndOfAdministration,
    RebuildFailed,
    ExportCreateError,
    ExportWriteError,
    ImportOpenError,
    ImportReadError,
    IncorrectTestImported,
    UnknownImportFileType,
    ScaleScoreOutOfRange,
};

// Strictly ascending, so no context is listed twice and every one is a page.
constexpr bool StrictlyAscending()
{
    for (std::size_t i = 1; i < AllHelpContexts.size(); ++i)
        if (AllHelpContexts[i - 1] >= AllHelpContexts[i]) return false;
    return AllHelpContexts.front() > None;
}
static_assert(StrictlyAscending(), "AllHelpContexts must be ascending and free of repeats");

}  // namespace HelpContext
