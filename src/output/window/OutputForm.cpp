/*
 * The Output window: a TRichText editor that reports write into, plus the document commands new,
 * open, save, insert file, print, find and replace, and character and paragraph formats. Almost
 * every writing method first asks IsDirect() and, when it is true, hands the call to a
 * TDirectOutput. Otherwise it drives the editor through its Ter calls. Changes are tracked both in
 * FOwnChanged and in the editor's modify count, and ReportChanged combines the two. The document
 * takes the settings' paper, margins and default font in PrepareDocument, which runs at the first
 * resize and again on every ClearDocument.
 */
#include "output/window/OutputForm.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QResizeEvent>
#include <QSaveFile>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "app/HelpContexts.h"
#include "app/Program.h"
#include "app/TextCodec.h"
#include "app/Defaults.h"
#include "app/Utilities.h"
#include "app/ZiaError.h"
#include "output/window/CharFormatForm.h"
#include "output/DirectOutput.h"
#include "output/printer/PrinterCanvas.h"
#include "output/window/RichText.h"
#include "output/window/TextFindDialog.h"
#include "output/window/ParagraphForm.h"
#include "output/printer/PrinterExt.h"
#include "output/window/PrintForm.h"
#include "platform/qt/FileDialog.h"
#include "platform/FileSystem.h"
#include "platform/qt/Help.h"
#include "platform/qt/MessageBox.h"

namespace {

// The name shown, and compared against, for a document that has never been saved.
const char* const Untitled = "Untitled";

TDefaults& ProgramSettings()
{
    // The program's settings when it has some; otherwise a static default, so a form built without
    // them still works.
    if (Program().Settings) return *Program().Settings;
    static TDefaults fallback;
    return fallback;
}

// Inches to twips, truncated towards zero.
int Twips(double inches) { return int(inches * 1440); }

// Strings cross between Qt and the rest of the program as UTF-8.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

std::string UpperExt(const std::string& name) { return UpperCase(ExtractFileExt(name)); }

// The hourglass while a file is read or written.
struct TBusyCursor {
    // Restores the cursor when the scope ends, including when an exception leaves it.
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
};

// A whole file's bytes; throws ZiaIOError when it cannot be read.
std::string ReadFileBytes(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    // Both the open failure and a read error report the errno text with the file name.
    if (!in) throw ZiaIOError(HelpContext::FileOpen, "Error reading " + name + ": " + std::strerror(errno));
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw ZiaIOError(HelpContext::FileOpen, "Error reading " + name + ": " + std::strerror(errno));
    return bytes;
}

// A text file's bytes as UTF-8 text: one encoding for the whole file, NUL
// bytes dropped (the text around them kept).
std::string TextFromBytes(std::string bytes)
{
    // Every NUL byte is removed before decoding, so the text on either side of one joins up.
    bytes.erase(std::remove(bytes.begin(), bytes.end(), '\0'), bytes.end());
    return DecodeText(bytes);
}

}  // namespace

// Delegates to the settings constructor with the program's settings.
TOutputForm::TOutputForm(QWidget* parent) : TOutputForm(ProgramSettings(), parent) {}

TOutputForm::TOutputForm(TDefaults& settings, QWidget* parent)
    : QWidget(parent), FSettings(settings), FDirect(std::make_unique<TDirectOutput>(settings))
{
    setObjectName(QStringLiteral("OutputForm"));
    setWindowTitle(QStringLiteral("Output"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setMinimumSize(320, 320);
    resize(500, 293);
    setProperty("helpContext", HelpContext::OutputWindow);

    // The editor is made with the window; nothing here can fail to create it.
    FEditor = new TRichText(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FEditor);
    setFocusProxy(FEditor);
    connect(FEditor, &TRichText::ContextMenuRequested, this, [this](const QPoint& globalPos) {
        QMenu* menu = MakeContextMenu(this);
        // Deleted when it closes, so a menu built for each right-click does not pile up.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(globalPos);
    });

    FDirect->SetPrinterCanvasFactory([] { return std::make_unique<TPrinterCanvas>(); });
    // The lambda checks OnHint on each call, so OnHint can be assigned after construction.
    FDirect->OnHint = [this](const std::string& hint) {
        if (OnHint) OnHint(hint);
    };
}

void TOutputForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The document takes the settings' margins and font at the first resize,
    // when the window first shows; the caption says "Output" until then.
    if (FFirstShow) {
        FFirstShow = false;
        PrepareDocument(nullptr);
        ResumePaint();
    }
}

// The editor is shut down explicitly before the child widgets are destroyed.
TOutputForm::~TOutputForm() { FEditor->CloseTer(); }

// --- properties ---------------------------------------------------------------------

void TOutputForm::SetFileName(const std::string& name)
{
    // An empty name becomes Untitled; the caption is set only when it differs.
    FFileName = name.empty() ? Untitled : name;
    const QString caption = QStringLiteral("Output - ") + Q(FFileName);
    if (windowTitle() != caption) setWindowTitle(caption);
}

void TOutputForm::SetPDFFileName(const std::string& name)
{
    FPDFFileName = name;
    // The PDF name is also given to the direct output.
    FDirect->SetPDFFileName(name);
}

bool TOutputForm::ReportChanged() const
{
    // Edits on screen count whatever the destination of reports.
    return FOwnChanged || FEditor->GetTerFields().ModifyCount > 0;
}

void TOutputForm::SetReportChanged(bool value)
{
    // No-op when the value is unchanged. With false, both FOwnChanged and the editor's modify mark
    // are cleared.
    if (value == ReportChanged()) return;
    FOwnChanged = value;
    FEditor->TerSetModify(value ? -1 : 0);
}

void TOutputForm::SetZoom(int value)
{
    // Only 50 to 150 percent is accepted; a value such as 200 leaves the zoom as it was.
    if (value == FZoom || value < 50 || value > 150) return;
    FZoom = value;
    FEditor->TerSetZoom(value);
    Repaginate();
}

void TOutputForm::SetDestination(int value)
{
    FDestination = value;
    // 1 means printer and 2 means PDF; every other value means the screen.
    if (value == 1) FDirect->SetDestination(TDestination::Printer);
    else if (value == 2) FDirect->SetDestination(TDestination::PDF);
    else FDirect->SetDestination(TDestination::Screen);
}

// Paper bins are held only by the direct output.
const std::string& TOutputForm::Bin() const { return FDirect->Bin(); }
const std::string& TOutputForm::Bin2() const { return FDirect->Bin2(); }
void TOutputForm::SetBin(const std::string& name) { FDirect->SetBin(name); }
void TOutputForm::SetBin2(const std::string& name) { FDirect->SetBin2(name); }

void TOutputForm::SetActive(bool active)
{
    FActive = active;
    // Repaginate does nothing while the form is inactive, so the view is brought up to date when
    // it becomes active.
    if (active) Repaginate();
}

void TOutputForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The connection is made when the form is placed in an MDI subwindow, so the active state
    // follows that subwindow.
    if (event->type() == QEvent::ParentChange) {
        // Active while this is the active MDI child.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            connect(sub, &QMdiSubWindow::windowStateChanged, this,
                    [this](Qt::WindowStates, Qt::WindowStates now) { SetActive(now & Qt::WindowActive); });
    }
}

void TOutputForm::keyPressEvent(QKeyEvent* event)
{
    // F1 opens the window's help. F3 with no modifier repeats the last search; other keys go to
    // the base class.
    if (event->key() == Qt::Key_F1) {
        ShowHelp(HelpContext::OutputWindow);
        return;
    }
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        FindAgain();
        return;
    }
    QWidget::keyPressEvent(event);
}

// --- writing operations --------------------------------------------------------------

void TOutputForm::ApplyPaper()
{
    // The paper as a print job finds it: the default printer's papers, else
    // any paper known, whose name holds PaperType; Letter when none does.
    QPageSize paper(QPageSize::Letter);
    // The first paper whose name contains PaperType, ignoring case, wins: "A4" matches a paper
    // named "A4".
    const QString wanted = Q(FSettings.PaperType);
    if (!wanted.isEmpty()) {
        QList<QPageSize> sizes = QPrinterInfo::defaultPrinter().supportedPageSizes();
        // With no default printer sizes, every page size Qt knows is tried.
        if (sizes.isEmpty())
            for (int id = 0; id <= int(QPageSize::LastPageSize); ++id)
                sizes.append(QPageSize(QPageSize::PageSizeId(id)));
        for (const QPageSize& size : sizes)
            if (size.isValid() && size.name().contains(wanted, Qt::CaseInsensitive)) {
                paper = size;
                break;
            }
    }
    // In the units the paper is defined in, so A4 is exact to the twip.
    const QSizeF size = paper.definitionSize();
    // Twips per unit: 1440 / 25.4 for millimetres, 1440 for inches, and 20 for anything else. A4's
    // 210 mm gives lround(11905.5) = 11906 twips.
    const double perUnit = paper.definitionUnits() == QPageSize::Millimeter ? 1440 / 25.4
                           : paper.definitionUnits() == QPageSize::Inch     ? 1440
                                                                            : 20;
    // An Orientation above 0 asks for landscape.
    FEditor->SetPaper(int(std::lround(size.width() * perUnit)), int(std::lround(size.height() * perUnit)),
                      FSettings.Orientation > 0);
}

void TOutputForm::PrepareDocument(TOutputHandler* Handler)
{
    // The handler is stored in both modes, then direct output prepares its own document.
    FHandler = Handler;
    if (IsDirect()) {
        FDirect->PrepareDocument(Handler);
        return;
    }
    // Whether the document held changes before: the new paper, margins and
    // font are no change of its own.
    const bool changed = ReportChanged();
    SetFileName("");
    SetPDFFileName("");
    ApplyPaper();
    // The margins are held in inches in the settings and given to the editor in twips.
    FEditor->TerSetMargin(Twips(FSettings.LeftMargin), Twips(FSettings.RightMargin),
                          Twips(FSettings.TopMargin), Twips(FSettings.BottomMargin));
    const TFontSpec& font = FSettings.OutputFont;
    // An empty font name falls back to Times New Roman; the size comes from OutputPointSize.
    FEditor->SetTerDefaultFont(font.Name.empty() ? "Times New Roman" : font.Name,
                               OutputPointSize(FSettings.OutputFont), 0, unsigned(font.Color));
    FEditor->TerSetFlags(true, 1);
    // Cleared so BeginBox creates a fresh box paragraph for the new document.
    FBoxParaId = 0;
    // The control's mark is cleared, but text typed and never saved still
    // counts as a change: it must not be lost at exit without a question.
    FEditor->TerSetModify(0);
    FOwnChanged = changed;
    SetFileName("");
}

int TOutputForm::PointSize(int Size) const { return OutputPointSize(FSettings.OutputFont, Size); }

void TOutputForm::WriteText(const std::string& Text, int Size, int Style, bool NewLine)
{
    // Every style bit is set or cleared before inserting, so a style from the previous call does
    // not carry over.
    if (IsDirect()) return FDirect->WriteText(Text, Size, Style, NewLine);
    FEditor->SetTerPointSize(PointSize(Size));
    FEditor->SetTerCharStyle(TER_BOLD, Style & STYLE_BOLD);
    FEditor->SetTerCharStyle(TER_ITALIC, Style & STYLE_ITALIC);
    FEditor->SetTerCharStyle(TER_UNDERLINE, Style & STYLE_UNDERLINE);
    if (!Text.empty()) InsertText(Text);
    // CR LF ends the paragraph. Empty text with NewLine gives an empty paragraph at the size just
    // set.
    if (NewLine) FEditor->InsertTerText("\r\n");
}

void TOutputForm::WriteBlankLine()
{
    // An 8-point empty paragraph, followed by a view refresh.
    WriteText("", 8, STYLE_NONE, true);
    RefreshView();
}

void TOutputForm::SetParagraph(int Align, int Borders, double FirstIndent, double LeftIndent,
                               double RightIndent, int Shading)
{
    if (IsDirect())
        return FDirect->SetParagraph(Align, Borders, FirstIndent, LeftIndent, RightIndent, Shading);
    // The first-line indent is passed relative to the left indent: first 1.0 and left 0.5 give 720
    // twips. Shading in percent becomes hundredths: 25 gives 2500. Align and Borders are summed
    // into one value.
    const int id = FEditor->TerCreateParaId(Twips(LeftIndent), Twips(RightIndent),
                                            Twips(FirstIndent - LeftIndent), Shading * 100, Align + Borders);
    // An id below 1 leaves the current paragraph format in place.
    if (id >= 1) FEditor->TerSetParaId(id);
}

void TOutputForm::ResetParagraph()
{
    if (IsDirect()) return FDirect->ResetParagraph();
    FEditor->TerSetParaId(0);
}

void TOutputForm::BeginBox()
{
    if (IsDirect()) return FDirect->BeginBox();
    // The box paragraph is made once per document: 1440 twips (one inch) of indent on each side,
    // centred, with all borders. Later boxes reuse it.
    if (FBoxParaId == 0) FBoxParaId = FEditor->TerCreateParaId(1440, 1440, 0, 0, ALIGN_CENTER | BORDER_ALL);
    FEditor->TerSetParaId(FBoxParaId);
}

void TOutputForm::EndBox()
{
    if (IsDirect()) return FDirect->EndBox();
    // Ending a box goes back to paragraph id 0, the same as ResetParagraph.
    ResetParagraph();
}

void TOutputForm::SetTab(int Kind, bool ClearFirst, double Position)
{
    if (IsDirect()) return FDirect->SetTab(Kind, ClearFirst, Position);
    if (ClearFirst) FEditor->ClearAllTabs();
    // The tab position arrives in inches and goes to the editor in twips.
    FEditor->SetTab(Kind, Twips(Position));
}

void TOutputForm::DrawBox(TColor Color, double X, double Y, double Width, double Height)
{
    if (IsDirect()) return FDirect->DrawBox(Color, X, Y, Width, Height);
    RefreshView();
    // An X or Y of 0 or less is passed as -1; any other value is passed in twips.
    const int id = FEditor->TerInsertDrawObject(2, X <= 0 ? -1 : Twips(X), Y <= 0 ? -1 : Twips(Y),
                                                Twips(Width), Twips(Height));
    // Only an object that was created (id above 0) gets its colour and marks the document changed.
    if (id > 0) {
        FEditor->TerSetObjectAttrib(id, Color);
        SetReportChanged(true);
    }
}

double TOutputForm::GetTextWidth()
{
    if (IsDirect()) return FDirect->GetTextWidth();
    int width = 0, height = 0;
    FEditor->TerGetPageOrientEx(width, height);
    const TTerFields f = FEditor->GetTerFields();
    // Page width minus margins and the current indents, in inches: 12240 - 1440 - 1440 = 9360
    // twips gives 6.5.
    return (width - f.MarginLeft - f.MarginRight - f.LeftIndent - f.RightIndent) / 1440.0;
}

void TOutputForm::PageBreak()
{
    if (IsDirect()) return FDirect->PageBreak();
    FEditor->TerPageBreak();
    // The editor repaginates first, then the view is repainted if the form is active.
    FEditor->TerRepaginate();
    Repaginate();
}

void TOutputForm::DuplexPageBreak()
{
    // On screen a duplex page break does nothing.
    if (IsDirect()) FDirect->DuplexPageBreak();
}

void TOutputForm::GoToEnd()
{
    if (IsDirect()) return FDirect->GoToEnd();
    FEditor->TerCommand(TER_END_OF_TEXT);
}

void TOutputForm::GoToStart()
{
    if (IsDirect()) return FDirect->GoToStart();
    FEditor->TerCommand(TER_START_OF_TEXT);
}

void TOutputForm::SavePosition()
{
    if (IsDirect()) return FDirect->SavePosition();
    FSavedPos = GetPosition();
}

void TOutputForm::RestorePosition()
{
    if (IsDirect()) return FDirect->RestorePosition();
    // Goes to the start first, then jumps to the saved offset.
    GoToStart();
    ShowPosition(FSavedPos);
}

// There is no cursor in direct mode, so the position is 0.
int TOutputForm::GetPosition() { return IsDirect() ? 0 : FEditor->GetTerCursorPos(); }

void TOutputForm::ShowPosition(int Pos)
{
    if (IsDirect()) return;
    FEditor->SetTerCursorPos(Pos);
    FEditor->setFocus();
}

void TOutputForm::InsertText(const std::string& Text)
{
    if (IsDirect()) return;
    FEditor->InsertTerText(Text);
    // Every insertion marks the document changed.
    SetReportChanged(true);
}

void TOutputForm::SuspendPaint()
{
    // The editor's field record is read, changed and written back, and only the paint flag
    // changes.
    TTerFields f = FEditor->GetTerFields();
    f.PaintEnabled = 0;
    FEditor->SetTerFields(f);
}

void TOutputForm::ResumePaint()
{
    TTerFields f = FEditor->GetTerFields();
    f.PaintEnabled = 1;
    FEditor->SetTerFields(f);
}

void TOutputForm::RefreshView()
{
    if (IsDirect()) return;
    // Painting goes back to what it was: outside a report run it stays on.
    // A report calls this many times a page; the view is brought up to date
    // at most every tenth of a second, the message queue runs every time.
    const bool suspended = FEditor->GetTerFields().PaintEnabled == 0;
    // Shows when painting was on, on the first call (the clock is not yet valid), or when 100 ms
    // have passed. A report calling every 30 ms is drawn about every fourth call.
    const bool show = !suspended || !FRefreshClock.isValid() || FRefreshClock.elapsed() >= 100;
    if (show) {
        ResumePaint();
        Repaginate();
    }
    // Runs on every call, so the window keeps responding to input during a long report.
    QCoreApplication::processEvents();
    if (show) {
        // Painting goes back to suspended when it was suspended before, and the clock restarts.
        if (suspended) SuspendPaint();
        FRefreshClock.start();
    }
}

void TOutputForm::Repaginate()
{
    // Nothing happens in direct mode or while the form is inactive.
    if (IsDirect() || !FActive) return;
    FEditor->TerRepaginate();
    FEditor->TerRepaint();
}

void TOutputForm::SetFont(const TOutputFont& Font)
{
    if (IsDirect()) return FDirect->SetFont(Font);
    FEditor->SetTerFont(Font.Name);
    // The size is rounded to a whole point; lround takes 10.5 to 11.
    FEditor->SetTerPointSize(int(std::lround(Font.Size)));
    const int style = (Font.Style & STYLE_BOLD ? TER_BOLD : 0) |
                      (Font.Style & STYLE_ITALIC ? TER_ITALIC : 0) |
                      (Font.Style & STYLE_UNDERLINE ? TER_UNDERLINE : 0);
    // Styles are only switched on here; none is switched off.
    if (style) FEditor->SetTerCharStyle(style, true);
    FEditor->SetTerColor(Font.Color);
}

double TOutputForm::MeasureText(const std::string& Text, int Size, int Style)
{
    if (IsDirect()) return FDirect->MeasureText(Text, Size, Style);
    // Only bold and italic are passed to the width measurement; underline is not.
    const int style = (Style & STYLE_BOLD ? TER_BOLD : 0) | (Style & STYLE_ITALIC ? TER_ITALIC : 0);
    return FEditor->TextWidthTwips(Text, PointSize(Size), style) / 1440.0;
}

bool TOutputForm::LinesFit(int Lines, int Size)
{
    if (IsDirect()) return FDirect->LinesFit(Lines, Size);
    // Asks whether the given number of lines at that size still fit at the end of the document.
    return FEditor->LinesFitAtEnd(Lines, PointSize(Size));
}

// These four calls go to the direct output whatever the destination.
void TOutputForm::RunPrintJob() { FDirect->RunPrintJob(); }
void TOutputForm::SetMargins(double Top, double Bottom, double Left, double Right)
{
    FDirect->SetMargins(Top, Bottom, Left, Right);
}
void TOutputForm::SetPaper(const std::string& Name, int Orientation) { FDirect->SetPaper(Name, Orientation); }
void TOutputForm::SetDuplex() { FDirect->SetDuplex(); }

// --- document commands ---------------------------------------------------------------

std::string TOutputForm::OutputFolder() const { return AddBackslash(FSettings.OutputDirectory); }

std::string TOutputForm::CompleteName(const std::string& name) const
{
    // "report" becomes OutputFolder() + "report.RTF"; a name that already has an extension or a
    // path keeps it.
    std::string full = name;
    if (ExtractFileExt(ExtractFileName(full)).empty()) full += ".RTF";
    if (ExtractFilePath(full).empty()) full = OutputFolder() + full;
    return full;
}

void TOutputForm::ShowError(const std::string& text)
{
    // The override cursor is reset first, so the message box does not appear under the hourglass.
    QApplication::restoreOverrideCursor();
    // An OnError handler, when set, takes the place of the message box.
    if (OnError) return OnError(text);
    const ZiaErrorText split = SplitErrorText(text);
    // Text with a '|' shows the part before it as the error code, followed by SplitErrorText's
    // message; other text is shown whole.
    const bool coded = text.find('|') != std::string::npos;
    const QString shown =
        coded ? QStringLiteral("Error %1: %2").arg(Q(text.substr(0, text.find('|'))), Q(split.Message))
              : QStringLiteral("Error : ") + Q(text);
    ShowMessageBox(ApplicationTitle(), shown, TMsgKind::Error,
                   QMessageBox::Ok | QMessageBox::Help, QMessageBox::Ok,
                   HelpContext::ForErrorCode(split.Code));
}

void TOutputForm::SaveTo(const std::string& name, bool asText)
{
    // The output format is chosen for this save only, then set back to RTF.
    FEditor->TerSetOutputFormat(asText ? TER_FORMAT_TEXT : TER_FORMAT_RTF);
    const std::string bytes = FEditor->SaveTerBytes();
    FEditor->TerSetOutputFormat(TER_FORMAT_RTF);
    // Written beside the old file and renamed over it, so a failed save
    // leaves the old file as it was.
    QSaveFile file(Q(name));
    if (!file.open(QIODevice::WriteOnly))
        throw ZiaIOError(HelpContext::OutputWindowUnavailable, S(file.errorString()));
    // A short write or a failed commit (the rename) is reported as a full disk.
    const qint64 written = file.write(bytes.data(), qint64(bytes.size()));
    if (written != qint64(bytes.size()) || !file.commit())
        throw ZiaIOError(HelpContext::DiskFull, "Error saving to " + name + ": Disk full");
}

bool TOutputForm::SaveDocument(bool Ask, bool Always, bool SaveAs)
{
    try {
        // A named document is added to the settings' list of output files, even when nothing is
        // saved.
        if (FFileName != Untitled) FSettings.AddOutputFile(FFileName);
        // A document with no changes counts as saved unless Always is set.
        if (!Always && !ReportChanged()) return true;
        if (Ask) {
            const auto answer = ShowMessageBox(
                ApplicationTitle(),
                QStringLiteral("Output window has been modified. Do you wish to save ") + Q(FFileName) + u'?',
                TMsgKind::Warning, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                QMessageBox::Yes);
            // Cancel stops the caller's action. No lets it go on without saving.
            if (answer == QMessageBox::Cancel) return false;
            if (answer == QMessageBox::No) return true;
        }
        std::string name = FFileName;
        // The file dialog appears for Save As and for an untitled document; an empty choice
        // cancels.
        if (SaveAs || FFileName == Untitled) {
            TFileDialogRequest request;
            request.Kind = TFileDialogKind::Save;
            request.Title = SaveAs ? QStringLiteral("Save output as") : QStringLiteral("Save output");
            request.Folder = Q(AddBackslash(FSettings.OutputFolder()));
            request.FileName = Q(name);
            request.Filters =
                FileFilters(QStringLiteral("Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT"));
            request.DefaultSuffix = QStringLiteral("RTF");
            request.OverwritePrompt = true;
            const QString chosen = ShowFileDialog(request);
            if (chosen.isEmpty()) return false;
            name = S(chosen);
        }
        name = CompleteName(name);
        // Extensions are compared without regard to case; the name is kept as typed.
        const std::string ext = UpperExt(name);
        // Any extension other than RTF or TXT is refused before anything is written.
        if (ext != ".RTF" && ext != ".TXT") {
            ShowMessageBox(
                ApplicationTitle(),
                Q(name) + QStringLiteral(" is an invalid file type. Only RTF and TXT files are supported."),
                TMsgKind::Error, QMessageBox::Ok | QMessageBox::Help, QMessageBox::Ok,
                HelpContext::FileSaveAs);
            return false;
        }
        {
            // The busy cursor covers only the write.
            TBusyCursor busy;
            SaveTo(name, ext == ".TXT");
        }
        // Reached only when SaveTo did not throw, so the name and the changed mark follow a
        // successful save.
        SetFileName(name);
        SetReportChanged(false);
        return true;
    } catch (const std::exception& e) {
        ShowError(e.what());
        return false;
    }
}

void TOutputForm::ClearDocument()
{
    // The editor's buffer is emptied, then the paper, margins and font come back from the
    // settings.
    FEditor->SetTerBuffer();
    PrepareDocument(nullptr);
}

void TOutputForm::NewDocument(const std::string& Name)
{
    // A cancelled save prompt leaves the current document as it is.
    if (!SaveDocument(true, false, false)) return;
    ClearDocument();
    // An empty name becomes Untitled through SetFileName.
    SetFileName(Name.empty() ? std::string() : CompleteName(Name));
    SetReportChanged(false);
}

void TOutputForm::OpenDocument(const std::string& Name)
{
    if (!SaveDocument(true, false, false)) return;
    std::string name = Name;
    try {
        if (name.empty()) {
            TFileDialogRequest request;
            request.Kind = TFileDialogKind::Open;
            request.Title = QStringLiteral("Open existing output file");
            request.Folder = Q(AddBackslash(FSettings.OutputFolder()));
            request.Filters = FileFilters(QStringLiteral("RTF Files|*.RTF|Text Files|*.TXT"));
            request.DefaultSuffix = QStringLiteral("RTF");
            const QString chosen = ShowFileDialog(request);
            if (chosen.isEmpty()) return;
            name = S(chosen);
        } else {
            // A typed name gets .RTF when it has no extension, is checked, then takes the output
            // folder when it has no path, and must exist.
            if (ExtractFileExt(ExtractFileName(name)).empty()) name += ".RTF";
            const std::string ext = UpperExt(name);
            if (ext != ".RTF" && ext != ".TXT") {
                ShowMessageBox(
                    ApplicationTitle(),
                    Q(name) +
                        QStringLiteral(" is an invalid file type. Only TXT and RTF files are supported."),
                    TMsgKind::Error, QMessageBox::Ok | QMessageBox::Help, QMessageBox::Ok,
                    HelpContext::FileSaveAs);
                return;
            }
            if (ExtractFilePath(name).empty()) name = OutputFolder() + name;
            if (!FileExists(name)) {
                ShowMessageBox(ApplicationTitle(),
                               Q(name) + QStringLiteral(" does not exist."), TMsgKind::Error,
                               QMessageBox::Ok | QMessageBox::Help, QMessageBox::Ok, HelpContext::FileOpen);
                return;
            }
        }
        // The name of the file actually read, found without regard to case,
        // so Save writes back to it.
        name = ResolveFileName(name);
        TBusyCursor busy;
        // Read first: a file that cannot be read leaves the document as it was.
        const std::string bytes = ReadFileBytes(name);
        const bool text = UpperExt(name) == ".TXT";
        ClearDocument();
        TOutputFont font;
        // Starts from the settings' font, keeping TOutputFont's default name when the settings
        // hold none; underline is not taken from the settings.
        font.Name = FSettings.OutputFont.Name.empty() ? font.Name : FSettings.OutputFont.Name;
        font.Size = OutputPointSize(FSettings.OutputFont);
        font.Style =
            (FSettings.OutputFont.Bold ? STYLE_BOLD : 0) | (FSettings.OutputFont.Italic ? STYLE_ITALIC : 0);
        font.Color = TColor(FSettings.OutputFont.Color);
        SetFont(font);
        // Painting is off while the whole file goes in.
        SuspendPaint();
        if (text) {
            FEditor->InsertTerText(TextFromBytes(bytes));
            // Text files are inserted and the cursor returns to the start.
            GoToStart();
        } else {
            FEditor->ReadTerBytes(bytes);
        }
        ResumePaint();
        Repaginate();
        SetFileName(name);
        SetReportChanged(false);
    } catch (const std::exception& e) {
        // Painting is switched back on, so a failed load does not leave the view frozen.
        ResumePaint();
        ShowError(e.what());
    }
}

void TOutputForm::LoadTextFile(const std::string& Name, bool ClearFirst)
{
    TBusyCursor busy;
    // A read error propagates to the caller and is not shown here.
    const std::string bytes = ReadFileBytes(Name);
    if (ClearFirst) ClearDocument();
    SuspendPaint();
    try {
        InsertText(TextFromBytes(bytes));
    } catch (...) {
        // Painting is restored before the exception is rethrown.
        ResumePaint();
        throw;
    }
    ResumePaint();
    Repaginate();
    GoToStart();
}

void TOutputForm::InsertFileClick()
{
    TFileDialogRequest request;
    request.Kind = TFileDialogKind::Open;
    request.Title = QStringLiteral("Insert File");
    request.Folder = Q(AddBackslash(FSettings.OutputFolder()));
    request.Filters = FileFilters(QStringLiteral("RTF Files|*.RTF"));
    request.DefaultSuffix = QStringLiteral("RTF");
    const QString chosen = ShowFileDialog(request);
    if (chosen.isEmpty()) return;
    const std::string name = S(chosen);
    // Only RTF files can be inserted.
    if (UpperExt(name) != ".RTF") {
        ShowMessageBox(ApplicationTitle(),
                       Q(name) + QStringLiteral(" is an invalid file type. Only RTF files are supported."),
                       TMsgKind::Error, QMessageBox::Ok | QMessageBox::Help, QMessageBox::Ok,
                       HelpContext::FileImport);
        return;
    }
    try {
        TBusyCursor busy;
        const std::string bytes = ReadFileBytes(name);
        FEditor->TerInsertRtfBytes(bytes);
    } catch (const std::exception& e) {
        ShowError(e.what());
        return;
    }
    // An untitled document takes the inserted file's name; the document is marked changed.
    if (FFileName == Untitled) SetFileName(name);
    SetReportChanged(true);
}

bool TOutputForm::IsEmpty()
{
    SavePosition();
    GoToEnd();
    const int end = GetPosition();
    RestorePosition();
    // An end position of 0 means there is no text; the cursor is put back afterwards.
    return end == 0;
}

// --- clipboard, selection, styles --------------------------------------------------------

bool TOutputForm::HasSelection() const
{
    // Asked at every idle moment by the main window: the cursor alone, not
    // the whole field record.
    return FEditor->Cursor().hasSelection();
}

bool TOutputForm::ClipboardHasText() const { return FEditor->ClipboardHasText(); }

void TOutputForm::Cut()
{
    if (IsDirect() || !HasSelection()) return;
    FEditor->TerCommand(TER_CUT);
    SetReportChanged(true);
    // A cut that leaves nothing prepares the document again, so it gets its default font and
    // margins back.
    if (IsEmpty()) PrepareDocument(nullptr);
}

void TOutputForm::Copy()
{
    if (IsDirect() || !HasSelection()) return;
    FEditor->TerCommand(TER_COPY);
    SetReportChanged(true);
}

void TOutputForm::Paste()
{
    if (IsDirect() || !ClipboardHasText()) return;
    FEditor->TerCommand(TER_PASTE);
    SetReportChanged(true);
}

void TOutputForm::SelectAll() { FEditor->TerCommand(TER_SELECT_ALL); }
void TOutputForm::DeselectAll() { FEditor->DeselectTerText(); }
void TOutputForm::ToggleBold() { FEditor->TerCommand(TER_BOLD_ON_OFF); }
void TOutputForm::ToggleItalic() { FEditor->TerCommand(TER_ITALIC_ON_OFF); }
void TOutputForm::ToggleUnderline() { FEditor->TerCommand(TER_UNDERLINE_ON_OFF); }
bool TOutputForm::IsBold() const { return FEditor->TerGetEffectiveFont().Bold; }
bool TOutputForm::IsItalic() const { return FEditor->TerGetEffectiveFont().Italic; }
bool TOutputForm::IsUnderline() const { return FEditor->TerGetEffectiveFont().Underline; }

void TOutputForm::PageBreakClick()
{
    if (IsDirect()) return;
    PageBreak();
    SetReportChanged(true);
}

QMenu* TOutputForm::MakeContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("OutputContextMenu"));
    // Each entry is linked to a member command and gets an object name, so it can be found again
    // with findChild.
    const auto add = [this, menu](const char* text, const char* name, void (TOutputForm::*command)(),
                                  bool enabled) {
        QAction* action = menu->addAction(QString::fromLatin1(text));
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, command);
        return action;
    };
    const bool selection = HasSelection();
    add("Cu&t", "CutAction", &TOutputForm::Cut, selection);
    add("&Copy", "CopyAction", &TOutputForm::Copy, selection);
    add("&Paste", "PasteAction", &TOutputForm::Paste, ClipboardHasText());
    add("Select &All", "SelectAllAction", &TOutputForm::SelectAll, true);
    menu->addSeparator();
    add("&Bold", "BoldAction", &TOutputForm::ToggleBold, true)->setCheckable(true);
    add("&Italic", "ItalicAction", &TOutputForm::ToggleItalic, true)->setCheckable(true);
    add("&Underline", "UnderlineAction", &TOutputForm::ToggleUnderline, true)->setCheckable(true);
    // The checks show the effective style at the time the menu is built.
    menu->findChild<QAction*>(QStringLiteral("BoldAction"))->setChecked(IsBold());
    menu->findChild<QAction*>(QStringLiteral("ItalicAction"))->setChecked(IsItalic());
    menu->findChild<QAction*>(QStringLiteral("UnderlineAction"))->setChecked(IsUnderline());
    add("&Font...", "FontAction", &TOutputForm::CharacterFormat, true);
    add("P&aragraph...", "ParagraphAction", &TOutputForm::ParagraphFormat, true);
    add("Page B&reak", "PageBreakAction", &TOutputForm::PageBreakClick, true);
    menu->addSeparator();
    add("&Find...", "FindAction", &TOutputForm::ShowFind, true);
    add("R&eplace...", "ReplaceAction", &TOutputForm::ShowReplace, true);
    menu->addSeparator();
    add("Pri&nt...", "PrintAction", &TOutputForm::PrintDocument, true);
    return menu;
}

// --- find and replace ----------------------------------------------------------------

namespace {

QString Quoted(const std::string& text) { return QStringLiteral("\"") + Q(text) + QStringLiteral("\""); }

void NotFound(const std::string& text)
{
    ShowMessageBox(ApplicationTitle(), Quoted(text) + QStringLiteral(" not found."),
                   TMsgKind::Error, QMessageBox::Ok);
}

}  // namespace

void TOutputForm::ShowFind()
{
    if (!FFindDialog) {
        // Created once and kept; later calls only show it again.
        FFindDialog = new TTextFindDialog(false, this);
        connect(FFindDialog, &TTextFindDialog::FindNext, this, &TOutputForm::HandleFind);
    }
    const std::string selected = FEditor->SelectedText();
    // A selection is offered as the search text only when it holds no line break.
    if (!selected.empty() && selected.find('\n') == std::string::npos) FFindDialog->SetFindText(selected);
    FFindDialog->show();
    FFindDialog->raise();
    FFindDialog->activateWindow();
}

void TOutputForm::ShowReplace()
{
    if (!FReplaceDialog) {
        FReplaceDialog = new TTextFindDialog(true, this);
        connect(FReplaceDialog, &TTextFindDialog::FindNext, this, &TOutputForm::HandleReplaceFind);
        connect(FReplaceDialog, &TTextFindDialog::Replace, this, &TOutputForm::HandleReplace);
    }
    const std::string selected = FEditor->SelectedText();
    if (!selected.empty() && selected.find('\n') == std::string::npos) FReplaceDialog->SetFindText(selected);
    FReplaceDialog->show();
    FReplaceDialog->raise();
    FReplaceDialog->activateWindow();
}

int TOutputForm::SearchStart(const std::string& text, bool matchCase) const
{
    // A highlighted match is passed over, so the search goes on to the next
    // one; otherwise it starts at the insertion point itself.
    if (HasSelection()) {
        const QString selected = Q(FEditor->SelectedText());
        // A selected "cat" starting at 10, searched for as "cat", gives 11, so the next match is
        // found.
        if (selected.compare(Q(text), matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0)
            return FEditor->Cursor().selectionStart() + 1;
    }
    return FEditor->GetTerCursorPos();
}

bool TOutputForm::FindFrom(const std::string& text, bool matchCase, bool showNotFound)
{
    if (text.empty() || IsDirect()) return false;
    FLastFind = text;
    FLastMatchCase = matchCase;
    const int flags = TER_SEARCH | (matchCase ? TER_MATCH_CASE : 0);
    // A result of 0 means no match after the start point.
    if (FEditor->TerSearchReplace(text, std::string(), flags, SearchStart(text, matchCase)) == 0) {
        if (showNotFound) NotFound(text);
        return false;
    }
    return true;
}

void TOutputForm::HandleFind()
{
    if (FFindDialog && FindFrom(FFindDialog->FindText(), FFindDialog->MatchCase(), true))
        MoveAsideFromMatch(FFindDialog);
}

void TOutputForm::HandleReplaceFind()
{
    if (FReplaceDialog && FindFrom(FReplaceDialog->FindText(), FReplaceDialog->MatchCase(), true))
        MoveAsideFromMatch(FReplaceDialog);
}

void TOutputForm::MoveAsideFromMatch(QWidget* dialog)
{
    // The dialog moves only when it is visible and covers the line found, widened by 8 pixels
    // above and below.
    if (!dialog || !dialog->isVisible()) return;
    const QRect line = FEditor->CursorLineInView();
    const QRect match(FEditor->viewport()->mapToGlobal(line.topLeft()), line.size());
    const QRect frame = dialog->frameGeometry();
    if (!frame.intersects(match.adjusted(0, -8, 0, 8))) return;
    // Below the line found when the screen has room there, else above it.
    const QScreen* screen = dialog->screen();
    // Without a screen, a very large area stands in, so only the line decides the position.
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
    // 16 pixels below the line, or above it when the screen ends first, then clamped inside the
    // screen.
    int top = match.bottom() + 16;
    if (top + frame.height() > room.bottom()) top = match.top() - 16 - frame.height();
    top = std::clamp(top, room.top(), std::max(room.top(), room.bottom() - frame.height()));
    dialog->move(frame.left(), top);
}

void TOutputForm::FindAgain()
{
    // Without an earlier search, the Find dialog opens instead.
    if (FLastFind.empty()) return ShowFind();
    FindFrom(FLastFind, FLastMatchCase, true);
}

void TOutputForm::HandleReplace()
{
    if (!FReplaceDialog || IsDirect()) return;
    const std::string text = FReplaceDialog->FindText();
    const std::string replacement = FReplaceDialog->ReplaceText();
    const bool matchCase = FReplaceDialog->MatchCase();
    if (text.empty()) return;
    // Lengths are counted in UTF-16 units of the QString, not in UTF-8 bytes: "é" counts as 1.
    const int textLength = int(Q(text).size());
    const int replacementLength = int(Q(replacement).size());
    FLastFind = text;
    FLastMatchCase = matchCase;
    bool ask = true;
    bool all = false;
    int count = 0;
    const int flags = TER_SEARCH | (matchCase ? TER_MATCH_CASE : 0);
    for (;;) {
        // Each round searches on from SearchStart, which passes over a match that is still
        // selected.
        if (FEditor->TerSearchReplace(text, std::string(), flags, SearchStart(text, matchCase)) == 0) {
            // The count is shown only for Replace All with at least one replacement; every other
            // end says not found.
            if (all && count > 0)
                ShowMessageBox(ApplicationTitle(),
                               QString::number(count) + QStringLiteral(" occurence") +
                                   (count > 1 ? QStringLiteral("s") : QString()) + QStringLiteral(" of ") +
                                   Quoted(text) + QStringLiteral(" replaced."),
                               TMsgKind::Information, QMessageBox::Ok);
            else NotFound(text);
            break;
        }
        // Replace All is read from the dialog until it turns true.
        if (!all) all = FReplaceDialog->ReplaceAll();
        bool replace = true;
        if (ask) {
            const QMessageBox::StandardButton answer = ShowMessageBox(
                ApplicationTitle(),
                QStringLiteral("Replace this occurence of ") + Quoted(text) + QStringLiteral("?"),
                TMsgKind::Question,
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::YesToAll,
                QMessageBox::Yes);
            // No skips this match. Yes to All stops asking and replaces every match. Cancel, or
            // closing the box, stops the loop.
            if (answer == QMessageBox::No) {
                replace = false;
            } else if (answer == QMessageBox::YesToAll) {
                ask = false;
                all = true;
            } else if (answer != QMessageBox::Yes) {
                replace = false;
                all = false;
            }
        }
        if (replace) {
            const int pos = GetPosition();
            // All the replacements of one command are one undo step.
            FEditor->TerSearchReplace(text, replacement, TER_REPLACE, pos, pos + textLength - 1, count > 0);
            FEditor->DeselectTerText();
            // On right after the new text: adjacent matches are not skipped,
            // and a replacement holding the text is not searched again.
            FEditor->SetTerCursorPos(pos + replacementLength);
            ++count;
        }
        // Without Replace All, one match is handled per command.
        if (!all) break;
    }
    // The document is marked changed only when something was replaced.
    if (count > 0) SetReportChanged(true);
}

// --- formats --------------------------------------------------------------------------

void TOutputForm::CharacterFormat()
{
    if (IsDirect()) return;
    TCharFormatForm form(this);
    // The dialog starts from the font in effect at the cursor.
    form.Load(FEditor->TerGetEffectiveFont());
    if (form.exec() != QDialog::Accepted) return;
    FEditor->ApplyCharFormat(form.Result());
    FEditor->setFocus();
}

void TOutputForm::ParagraphFormat()
{
    if (IsDirect()) return;
    const TTerFields f = FEditor->GetTerFields();
    // The editor's twips become the dialog's inches.
    const float left = float(f.LeftIndent) / 1440;
    const float right = float(f.RightIndent) / 1440;
    // The first line as the dialog shows it: measured from the margin.
    const float first = left + float(f.FirstIndent) / 1440;
    // Dialog order: 0 left, 1 right, 2 centre, 3 justify.
    const int align = (f.ParaFlags & TER_PARA_RIGHT)     ? 1
                      : (f.ParaFlags & TER_PARA_CENTER)  ? 2
                      : (f.ParaFlags & TER_PARA_JUSTIFY) ? 3
                                                         : 0;
    TParagraphForm form(this);
    // Shading goes back from hundredths to percent: 2500 gives 25.
    form.Load(align, f.ParaFlags & RTF_BORDER_TOP, f.Shading / 100, f.ParaFlags & RTF_BORDER_RIGHT,
              f.ParaFlags & RTF_BORDER_LEFT, f.ParaFlags & RTF_BORDER_BOTTOM, first, left, right);
    if (form.exec() != TParagraphForm::ModalYes) return;
    int newAlign = 0, shading = 0;
    bool top = false, bottom = false, leftBorder = false, rightBorder = false;
    float newFirst = 0, newLeft = 0, newRight = 0;
    form.Result(newAlign, top, shading, rightBorder, leftBorder, bottom, newFirst, newLeft, newRight);
    // The clamped index picks a flag, and the mask keeps only alignment bits; the border bits are
    // added below.
    static const int alignFlags[] = {1024, TER_PARA_RIGHT, TER_PARA_CENTER, TER_PARA_JUSTIFY};
    int flags =
        alignFlags[std::clamp(newAlign, 0, 3)] & (TER_PARA_RIGHT | TER_PARA_CENTER | TER_PARA_JUSTIFY);
    if (top) flags |= RTF_BORDER_TOP;
    if (bottom) flags |= RTF_BORDER_BOTTOM;
    if (leftBorder) flags |= RTF_BORDER_LEFT;
    if (rightBorder) flags |= RTF_BORDER_RIGHT;
    // The first-line indent is again given relative to the left indent.
    FEditor->ApplyParagraphFormat(Twips(newLeft), Twips(newRight), Twips(newFirst - newLeft), shading * 100,
                                  flags);
    FEditor->TerRepaginate();
    Repaginate();
    FEditor->setFocus();
}

// --- printing the document ----------------------------------------------------------------

namespace {
TPrintDialogScript& PrintScript()
{
    // One script for the whole process; while it is set, it replaces the print dialog.
    static TPrintDialogScript script;
    return script;
}
}  // namespace

TPrintDialogScript SetPrintDialogScript(TPrintDialogScript script)
{
    // The previous script is returned, so the caller can put it back.
    TPrintDialogScript previous = std::move(PrintScript());
    PrintScript() = std::move(script);
    return previous;
}

void TOutputForm::PrintDocument()
{
    if (IsDirect()) return;
    // Without a script and without any printer, printing stops with a message.
    if (!PrintScript() && QPrinterInfo::availablePrinterNames().isEmpty()) {
        ShowMessageBox(ApplicationTitle(),
                       QStringLiteral("No printer is set up on this computer, so the document cannot be "
                                      "printed. Set up a printer (CUPS) and try again."),
                       TMsgKind::Error, QMessageBox::Ok);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    {
        // The extension applies the settings' printer, orientation, duplex and paper, and is gone
        // before the paper is set below.
        TPrinterExt ext(printer);
        ext.Setup(FSettings.DefaultPrinter, FSettings.Orientation, 1, 0, FSettings.Duplex,
                  FSettings.PaperType);
    }
    // The paper comes from the document, so the dialog opens with the pages as laid out.
    UseDocumentPaper(printer);
    printer.setDocName(Q(ExtractFileName(FFileName)));
    FEditor->TerRepaginate();
    const int pages = FEditor->PageCount();
    // Clears any range left over from an earlier job; everything is printed by default.
    printer.setFromTo(0, 0);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setCollateCopies(FSettings.Collate);
    printer.setCopyCount(std::max(1, FSettings.Copies));
    bool accepted = false;
    if (PrintScript()) {
        // A script decides acceptance and may change the printer instead of the dialog.
        accepted = PrintScript()(printer);
    } else {
        QPrintDialog dialog(&printer, this);
        dialog.setObjectName(QStringLiteral("PrintDialog"));
        dialog.setMinMax(1, pages);
        dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile |
                          QAbstractPrintDialog::PrintCollateCopies);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted) return;
    // The pages are drawn as the document lays them out: on its paper, which
    // the print dialog may have put back to the printer's own default.
    UseDocumentPaper(printer);
    int from = 1, to = pages;
    // With 10 pages, a range of 3 to 99 prints 3 to 10; a "to" below "from" prints just the "from"
    // page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(pages, std::max(from, printer.toPage()));
    }
    const int copies = std::max(1, printer.copyCount());
    const bool collate = printer.collateCopies();
    PrintPages(printer, from, to, copies, collate, true);
}

void TOutputForm::UseDocumentPaper(QPrinter& printer) const
{
    int width = 0, height = 0;
    FEditor->TerGetPageOrientEx(width, height);
    const bool landscape = width > height;
    // A size within a point of a known paper is that paper (A4, Letter), so
    // the queue is asked for it by name.
    const QSizeF portrait(std::min(width, height) / 1440.0, std::max(width, height) / 1440.0);
    // FuzzyMatch turns a size within a point of a known paper into that paper.
    printer.setPageSize(QPageSize(portrait, QPageSize::Inch, QString(), QPageSize::FuzzyMatch));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int TOutputForm::PrintPages(QPrinter& printer, int From, int To, int Copies, bool Collate, bool ShowWindow)
{
    if (OnHint) OnHint("Printing Report");
    // The changed state is restored afterwards, whatever printing did to it.
    const bool changed = ReportChanged();
    // The page loop makes the copies: the job itself asks for one.
    printer.setCopyCount(1);
    int printed = 0;
    std::string error;
    {
        TPrintForm form(printer, this);
        form.Setup(std::max(1, From), To, std::max(1, Copies), Collate, FEditor);
        if (form.Error().empty()) {
            // With ShowWindow the print form runs modally; otherwise it prints every page without
            // being shown.
            if (ShowWindow) form.exec();
            else form.PrintAll();
        }
        printed = form.PagesPrinted();
        error = form.Error();
    }
    // A printer error counts as a failure only when the form reported none of its own.
    if (error.empty() && printer.printerState() == QPrinter::Error) error = "The printer reported an error.";
    SetReportChanged(changed);
    if (OnHint) OnHint("");
    if (!error.empty())
        ShowMessageBox(ApplicationTitle(),
                       QStringLiteral("Printing failed: ") + Q(error), TMsgKind::Error, QMessageBox::Ok);
    // Returns the number of pages printed, including when printing failed.
    return printed;
}
