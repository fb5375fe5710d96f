#pragma once
// The Output window: an MDI child that lives for the whole run and holds the
// report document in its rich-text control.  Reports write into it through
// the writing operations; with Destination 1 (printer) or 2 (PDF file) the
// same operations go to the window's own direct back end instead, and the
// report never enters the document.  The document commands (new, open,
// save, insert file, zoom) act on the on-screen document.
#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "output/OutputWriter.h"

class QMenu;
class QPrinter;
class TDefaults;
class TDirectOutput;
class TTextFindDialog;
class TRichText;

// Stands in for the print dialog in tests: it may change the printer (a
// PDF file, a page range, copies) and returns whether to print.
using TPrintDialogScript = std::function<bool(QPrinter&)>;
TPrintDialogScript SetPrintDialogScript(TPrintDialogScript script);

class TOutputForm : public QWidget, public TOutputWriter {
    Q_OBJECT
public:
    // The settings are read as they are when used; the object must outlive
    // the window.  Without settings, the program's settings are used.
    explicit TOutputForm(QWidget* parent = nullptr);
    explicit TOutputForm(TDefaults& settings, QWidget* parent = nullptr);
    ~TOutputForm() override;

    // --- properties ------------------------------------------------------------
    // "Untitled" while the document has never been saved or opened.
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& name);
    const std::string& PDFFileName() const { return FPDFFileName; }
    void SetPDFFileName(const std::string& name);
    bool ReportChanged() const;
    void SetReportChanged(bool value);
    int Zoom() const { return FZoom; }
    // 50 to 150; anything else, or the current value, is ignored.
    void SetZoom(int value);
    int Destination() const { return FDestination; }
    void SetDestination(int value);
    const std::string& Bin() const;
    const std::string& Bin2() const;
    void SetBin(const std::string& name);
    void SetBin2(const std::string& name);
    TOutputHandler* Handler() const { return FHandler; }
    bool Active() const { return FActive; }
    void SetActive(bool active);

    TRichText& Editor() { return *FEditor; }
    TDirectOutput& Direct() { return *FDirect; }

    // Where an error of a document command is shown (the main window's
    // handler); unset, a plain error box shows it.
    std::function<void(const std::string&)> OnError;
    // A hint for the main window's status line ("Printing Report").
    std::function<void(const std::string&)> OnHint;

    // --- writing operations --------------------------------------------------------
    void PrepareDocument(TOutputHandler* Handler) override;
    void WriteText(const std::string& Text, int Size, int Style, bool NewLine) override;
    void WriteBlankLine() override;
    void SetParagraph(int Align, int Borders, double FirstIndent, double LeftIndent, double RightIndent,
                      int Shading) override;
    void ResetParagraph() override;
    void BeginBox() override;
    void EndBox() override;
    void SetTab(int Kind, bool ClearFirst, double Position) override;
    void DrawBox(TColor Color, double X, double Y, double Width, double Height) override;
    double GetTextWidth() override;
    void PageBreak() override;
    void DuplexPageBreak() override;
    void GoToEnd() override;
    void GoToStart() override;
    void SavePosition() override;
    void RestorePosition() override;
    int GetPosition() override;
    void ShowPosition(int Pos) override;
    void SuspendPaint() override;
    void ResumePaint() override;
    void RefreshView() override;
    void Repaginate() override;
    void SetFont(const TOutputFont& Font) override;
    // On screen, measured and laid out as the document lays out its text and
    // its pages; in direct output, by the direct back end.
    double MeasureText(const std::string& Text, int Size, int Style) override;
    bool LinesFit(int Lines, int Size) override;
    void InsertText(const std::string& Text);
    // Direct output only: the print job of the prepared report, and its set-up.
    void RunPrintJob();
    void SetMargins(double Top, double Bottom, double Left, double Right);
    void SetPaper(const std::string& Name, int Orientation);
    void SetDuplex();

    // --- document commands --------------------------------------------------------------
    // Each returns or acts as the menu command does; errors are shown, not thrown.
    bool SaveDocument(bool Ask, bool Always, bool SaveAs);
    void NewDocument(const std::string& Name);
    void OpenDocument(const std::string& Name);
    void ClearDocument();
    // Reads a text file (UTF-8 with or without byte-order mark, else
    // Windows-1252) into the document; an open error is thrown to the caller.
    void LoadTextFile(const std::string& Name, bool ClearFirst);
    void InsertFile() { InsertFileClick(); }
    bool IsEmpty();
    // Whether the program may close: offers to save unsaved changes.
    bool CloseQuery() { return SaveDocument(true, false, false); }

    // --- clipboard, selection, styles ------------------------------------------------
    void Cut();
    void Copy();
    void Paste();
    void SelectAll();
    void DeselectAll();
    void ToggleBold();
    void ToggleItalic();
    void ToggleUnderline();
    // The style of the font at the insertion point.
    bool IsBold() const;
    bool IsItalic() const;
    bool IsUnderline() const;
    bool HasSelection() const;
    // Whether Paste has something to take (RTF or plain text on the clipboard).
    bool ClipboardHasText() const;
    void InsertPageBreak() { PageBreakClick(); }

    // --- find and replace ------------------------------------------------------------
    void ShowFind();
    void ShowReplace();
    // F3: the last search again.
    void FindAgain();
    TTextFindDialog* FindDialog() const { return FFindDialog; }
    TTextFindDialog* ReplaceDialog() const { return FReplaceDialog; }

    // --- formats and printing --------------------------------------------------------------
    void CharacterFormat();
    void ParagraphFormat();
    void PrintDocument();
    // Prints pages From to To of the on-screen document on the printer, the
    // page loop making the copies; with ShowWindow the progress window shows.
    // Returns the pages printed; a failure is shown.
    int PrintPages(QPrinter& printer, int From, int To, int Copies, bool Collate, bool ShowWindow);
    // Moves the find or replace dialog off the line of the match it found.
    void MoveAsideFromMatch(QWidget* dialog);
    // Gives the print job the paper and orientation the document is laid out on.
    void UseDocumentPaper(QPrinter& printer) const;

    // The document's context menu, with the state of each command.
    QMenu* MakeContextMenu(QWidget* parent);

public slots:
    void InsertFileClick();
    void EditCutClick() { Cut(); }
    void EditCopyClick() { Copy(); }
    void EditPasteClick() { Paste(); }
    void PageBreakClick();
    void HandleFind();
    void HandleReplaceFind();
    void HandleReplace();

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool IsDirect() const { return FDestination == 1 || FDestination == 2; }
    // The point size WriteText writes Size in on screen.
    int PointSize(int Size) const;
    std::string OutputFolder() const;
    // The name with ".RTF" when it has none and the output folder when it has no folder.
    std::string CompleteName(const std::string& name) const;
    void ShowError(const std::string& text);
    void SaveTo(const std::string& name, bool asText);
    void ApplyPaper();
    // One search down from the insertion point, or one character after a
    // highlighted match; shows the not-found box.  True when found.
    bool FindFrom(const std::string& text, bool matchCase, bool showNotFound);
    int SearchStart(const std::string& text, bool matchCase) const;

    TDefaults& FSettings;
    TRichText* FEditor = nullptr;
    std::unique_ptr<TDirectOutput> FDirect;
    std::string FFileName = "Untitled";
    std::string FPDFFileName;
    int FZoom = 100;
    int FDestination = 0;
    TOutputHandler* FHandler = nullptr;
    bool FOwnChanged = false;
    bool FActive = false;
    int FBoxParaId = 0;
    int FSavedPos = 0;
    bool FFirstShow = true;
    QElapsedTimer FRefreshClock;
    TTextFindDialog* FFindDialog = nullptr;
    TTextFindDialog* FReplaceDialog = nullptr;
    std::string FLastFind;
    bool FLastMatchCase = false;
};
