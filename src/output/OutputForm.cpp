/*
 * Carries out the report writing operations for the Output window, and handles its document
 * commands. Each writing operation goes one of two ways: when IsDirect() holds it is forwarded to
 * the owned TDirectOutput, which draws on a print job; otherwise it is laid into the TRichText
 * editor. Both paths share FSettings, and PrepareDocument must run at the start of every report.
 * ReportChanged combines the form's own flag with the editor's modify count, and the save, new,
 * open and insert commands keep both in step. Names given without an extension get .RTF, and names
 * without a folder are placed in the settings' output folder.
 */
#include "output/OutputForm.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPageSize>
#include <QPrinterInfo>
#include <QResizeEvent>
#include <QSaveFile>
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
#include "app/WinIni.h"
#include "app/WinUtil.h"
#include "app/ZiaError.h"
#include "output/DirectOutput.h"
#include "output/PrinterCanvas.h"
#include "output/RichText.h"
#include "platform/FileDialog.h"
#include "platform/FileSystem.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"

namespace {

// The name of a document that has never been saved or opened; SaveDocument asks for a real name
// while FFileName equals it.
const char* const Untitled = "Untitled";

// Gives the program's settings, or a static default object when the program has none, so the
// one-argument constructor always has settings to bind its reference to.
TDefaults& ProgramSettings()
{
    if (Program().Settings) return *Program().Settings;
    static TDefaults fallback;
    return fallback;
}

// Inches to twips, truncated towards zero.
int Twips(double inches) { return int(inches * 1440); }

// UTF-8 std::string to QString and back; every file name and message passes through these two.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

// Upper-cased so that ".rtf" and ".RTF" compare equal against the literals used below.
std::string UpperExt(const std::string& name) { return UpperCase(ExtractFileExt(name)); }

// The hourglass while a file is read or written.
struct TBusyCursor {
    // The override cursor is pushed here and popped in the destructor, so it is restored even when
    // a read or write throws out of the scope.
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
};

// A whole file's bytes; throws ZiaIOError when it cannot be read.
std::string ReadFileBytes(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    // An open failure reports the errno text, for example a missing file or a denied permission.
    if (!in) throw ZiaIOError(HelpContext::FileOpen, "Error reading " + name + ": " + std::strerror(errno));
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file is not an error here; only bad() means the read itself failed
    // part way.
    if (in.bad())
        throw ZiaIOError(HelpContext::FileOpen, "Error reading " + name + ": " + std::strerror(errno));
    return bytes;
}

// A text file's bytes as UTF-8 text: one encoding for the whole file, NUL
// bytes dropped (the text around them kept).
std::string TextFromBytes(std::string bytes)
{
    // The NUL bytes are taken out before decoding, so "A\0B" is decoded as "AB".
    bytes.erase(std::remove(bytes.begin(), bytes.end(), '\0'), bytes.end());
    return DecodeText(bytes);
}

}  // namespace

// Delegates to the two-argument constructor with the program's settings.
TOutputForm::TOutputForm(QWidget* parent) : TOutputForm(ProgramSettings(), parent) {}

// The direct writer gets the same settings reference, so both back ends read the margins, paper
// and font from one object.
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
    // Focusing the window puts the keyboard focus in the editor.
    setFocusProxy(FEditor);

    // Each printer job gets a fresh printer canvas from this factory.
    FDirect->SetPrinterCanvasFactory([] { return std::make_unique<TPrinterCanvas>(); });
    // OnHint is tested on every call, so a handler set on the form after construction still
    // receives the direct writer's hints.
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
        // Prepares the on-screen document with no handler; painting is turned on only once the
        // document has been set up.
        PrepareDocument(nullptr);
        ResumePaint();
    }
}

// Closes the editor's document here, because the editor widget itself is deleted later by ~QWidget
// as a child of this window.
TOutputForm::~TOutputForm() { FEditor->CloseTer(); }

// --- properties ---------------------------------------------------------------------

void TOutputForm::SetFileName(const std::string& name)
{
    // An empty name shows as "Untitled", and the caption is set only when its text actually
    // changes.
    FFileName = name.empty() ? Untitled : name;
    const QString caption = QStringLiteral("Output - ") + Q(FFileName);
    if (windowTitle() != caption) setWindowTitle(caption);
}

void TOutputForm::SetPDFFileName(const std::string& name)
{
    // Kept in both places; the direct writer also takes a non-empty name as its job's output file
    // name.
    FPDFFileName = name;
    FDirect->SetPDFFileName(name);
}

bool TOutputForm::ReportChanged() const
{
    // Edits on screen count whatever the destination of reports.
    return FOwnChanged || FEditor->GetTerFields().ModifyCount > 0;
}

// Nothing is done when the state already matches, so the editor's modify mark is left untouched.
void TOutputForm::SetReportChanged(bool value)
{
    if (value == ReportChanged()) return;
    FOwnChanged = value;
    // Sets the editor's mark together with the form's own flag, so the two parts of ReportChanged
    // agree.
    FEditor->TerSetModify(value ? -1 : 0);
}

void TOutputForm::SetZoom(int value)
{
    // Only zoom levels from 50 to 150 are accepted; an unchanged value or one such as 40 is
    // ignored.
    if (value == FZoom || value < 50 || value > 150) return;
    FZoom = value;
    FEditor->TerSetZoom(value);
    Repaginate();
}

void TOutputForm::SetDestination(int value)
{
    // The raw code is kept: 1 is the printer, 2 is a PDF file, and any other value is the screen.
    FDestination = value;
    if (value == 1) FDirect->SetDestination(TDestination::Printer);
    else if (value == 2) FDirect->SetDestination(TDestination::PDF);
    else FDirect->SetDestination(TDestination::Screen);
}

// The paper bins live only in the direct writer, because only print jobs use them.
const std::string& TOutputForm::Bin() const { return FDirect->Bin(); }
const std::string& TOutputForm::Bin2() const { return FDirect->Bin2(); }
void TOutputForm::SetBin(const std::string& name) { FDirect->SetBin(name); }
void TOutputForm::SetBin2(const std::string& name) { FDirect->SetBin2(name); }

void TOutputForm::SetActive(bool active)
{
    FActive = active;
    // Repaginate does nothing while the window is inactive, so the layout is brought up to date
    // when the window becomes active.
    if (active) Repaginate();
}

void TOutputForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Once the window is placed in an MDI subwindow, it follows that subwindow's active state.
    if (event->type() == QEvent::ParentChange) {
        // Active while this is the active MDI child.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            connect(sub, &QMdiSubWindow::windowStateChanged, this,
                    [this](Qt::WindowStates, Qt::WindowStates now) { SetActive(now & Qt::WindowActive); });
    }
}

void TOutputForm::keyPressEvent(QKeyEvent* event)
{
    // F1 opens the Output window's help; every other key goes to QWidget.
    if (event->key() == Qt::Key_F1) {
        ShowHelp(HelpContext::OutputWindow);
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
    const QString wanted = Q(FSettings.PaperType);
    if (!wanted.isEmpty()) {
        // Uses the sizes the default printer supports; with no printer this list is empty, and
        // every QPageSize id from 0 to LastPageSize is tried instead.
        QList<QPageSize> sizes = QPrinterInfo::defaultPrinter().supportedPageSizes();
        if (sizes.isEmpty())
            for (int id = 0; id <= int(QPageSize::LastPageSize); ++id)
                sizes.append(QPageSize(QPageSize::PageSizeId(id)));
        // The first size in list order whose name holds PaperType wins.
        for (const QPageSize& size : sizes)
            if (size.isValid() && size.name().contains(wanted, Qt::CaseInsensitive)) {
                paper = size;
                break;
            }
    }
    // In the units the paper is defined in, so A4 is exact to the twip.
    const QSizeF size = paper.definitionSize();
    // Twips per unit: about 56.69 per millimetre, 1440 per inch, and any other unit is taken as
    // points at 20 each. For example, A4 is 210 × 297 mm, which gives 11906 × 16838 twips.
    const double perUnit = paper.definitionUnits() == QPageSize::Millimeter ? 1440 / 25.4
                           : paper.definitionUnits() == QPageSize::Inch     ? 1440
                                                                            : 20;
    FEditor->SetPaper(int(std::lround(size.width() * perUnit)), int(std::lround(size.height() * perUnit)),
                      FSettings.Orientation > 0);
}

void TOutputForm::PrepareDocument(TOutputHandler* Handler)
{
    // The handler is remembered in both modes; in direct mode the screen document, its file name
    // and its margins are left alone.
    FHandler = Handler;
    if (IsDirect()) {
        FDirect->PrepareDocument(Handler);
        return;
    }
    SetFileName("");
    SetPDFFileName("");
    ApplyPaper();
    // The editor takes its margins in the order left, right, top, bottom, converted from inches to
    // twips.
    FEditor->TerSetMargin(Twips(FSettings.LeftMargin), Twips(FSettings.RightMargin),
                          Twips(FSettings.TopMargin), Twips(FSettings.BottomMargin));
    const TFontSpec& font = FSettings.OutputFont;
    // An empty font name falls back to Times New Roman, and a size of 0 or less falls back to
    // DefaultOutputFontSize.
    FEditor->SetTerDefaultFont(font.Name.empty() ? "Times New Roman" : font.Name,
                               font.Size > 0 ? font.Size : DefaultOutputFontSize, 0, unsigned(font.Color));
    FEditor->TerSetFlags(true, 1);
    // A zero id makes the next BeginBox create a new box paragraph for this document.
    FBoxParaId = 0;
    // The control's mark is cleared, but text typed and never saved still
    // counts as a change: it must not be lost at exit without a question.
    const bool changed = ReportChanged();
    FEditor->TerSetModify(0);
    FOwnChanged = changed;
    SetFileName("");
}

void TOutputForm::WriteText(const std::string& Text, int Size, int Style, bool NewLine)
{
    if (IsDirect()) return FDirect->WriteText(Text, Size, Style, NewLine);
    const int base = FSettings.OutputFont.Size > 0 ? FSettings.OutputFont.Size : DefaultOutputFontSize;
    // A Size of 0 or less is relative to the output font: with a base of 11, Size -2 gives 13
    // points and Size 0 gives 11.
    FEditor->SetTerPointSize(Size <= 0 ? base - Size : Size);
    // Each style bit is switched on or off on every call, so styles never carry over from the
    // previous text.
    FEditor->SetTerCharStyle(TER_BOLD, Style & STYLE_BOLD);
    FEditor->SetTerCharStyle(TER_ITALIC, Style & STYLE_ITALIC);
    FEditor->SetTerCharStyle(TER_UNDERLINE, Style & STYLE_UNDERLINE);
    // Empty text inserts nothing, so it does not mark the document as changed; a new line is still
    // added as CR LF.
    if (!Text.empty()) InsertText(Text);
    if (NewLine) FEditor->InsertTerText("\r\n");
}

void TOutputForm::WriteBlankLine()
{
    // An 8-point empty line, followed by a refresh so the view keeps up while a report runs.
    WriteText("", 8, STYLE_NONE, true);
    RefreshView();
}

void TOutputForm::SetParagraph(int Align, int Borders, double FirstIndent, double LeftIndent,
                               double RightIndent, int Shading)
{
    if (IsDirect())
        return FDirect->SetParagraph(Align, Borders, FirstIndent, LeftIndent, RightIndent, Shading);
    // The first-line indent is passed relative to the left indent. For example, FirstIndent 0.5
    // with LeftIndent 1 gives -720 twips, a hanging indent. The align codes and border bits share
    // no bits, so adding them equals OR-ing them.
    const int id = FEditor->TerCreateParaId(Twips(LeftIndent), Twips(RightIndent),
                                            Twips(FirstIndent - LeftIndent), Shading * 100, Align + Borders);
    // An id below 1 means no paragraph format was created, and the current one stays in force.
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
    // Created once per document and reused: one inch (1440 twips) in from each side, centred, with
    // all four borders and no shading.
    if (FBoxParaId == 0) FBoxParaId = FEditor->TerCreateParaId(1440, 1440, 0, 0, ALIGN_CENTER | BORDER_ALL);
    FEditor->TerSetParaId(FBoxParaId);
}

void TOutputForm::EndBox()
{
    if (IsDirect()) return FDirect->EndBox();
    ResetParagraph();
}

void TOutputForm::SetTab(int Kind, bool ClearFirst, double Position)
{
    if (IsDirect()) return FDirect->SetTab(Kind, ClearFirst, Position);
    if (ClearFirst) FEditor->ClearAllTabs();
    FEditor->SetTab(Kind, Twips(Position));
}

void TOutputForm::DrawBox(TColor Color, double X, double Y, double Width, double Height)
{
    if (IsDirect()) return FDirect->DrawBox(Color, X, Y, Width, Height);
    RefreshView();
    // An X or Y of 0 or less is passed as -1 rather than as a position in twips.
    const int id = FEditor->TerInsertDrawObject(2, X <= 0 ? -1 : Twips(X), Y <= 0 ? -1 : Twips(Y),
                                                Twips(Width), Twips(Height));
    // Only an object that was actually made gets the colour and marks the document as changed.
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
    // Twips converted to inches: a page 12240 twips wide with 1440-twip margins and no indents
    // gives (12240 - 2880) / 1440 = 6.5 inches.
    return (width - f.MarginLeft - f.MarginRight - f.LeftIndent - f.RightIndent) / 1440.0;
}

void TOutputForm::PageBreak()
{
    if (IsDirect()) return FDirect->PageBreak();
    FEditor->TerPageBreak();
    // The editor repaginates after the break; the form's Repaginate then also repaints, but only
    // while the window is active.
    FEditor->TerRepaginate();
    Repaginate();
}

void TOutputForm::DuplexPageBreak()
{
    // The screen document has no duplex, so outside direct mode this does nothing.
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
    // Goes to the start of the text, then to the saved cursor position; ShowPosition also gives
    // the editor the focus.
    GoToStart();
    ShowPosition(FSavedPos);
}

// Always 0 in direct mode, which makes IsEmpty true there.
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
    // Every inserted piece of text marks the document as changed.
    SetReportChanged(true);
}

void TOutputForm::SuspendPaint()
{
    // Acts on the editor in every mode, unlike most operations here.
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
    // Shown when painting is on, when the clock has never been started, or when at least 100 ms
    // have passed; for example, with painting suspended and the last refresh 40 ms ago, only the
    // events are processed.
    const bool show = !suspended || !FRefreshClock.isValid() || FRefreshClock.elapsed() >= 100;
    if (show) {
        ResumePaint();
        Repaginate();
    }
    QCoreApplication::processEvents();
    if (show) {
        // Painting is switched off again, so the report goes on writing without a repaint for
        // every piece of text.
        if (suspended) SuspendPaint();
        FRefreshClock.start();
    }
}

void TOutputForm::Repaginate()
{
    // The editor is laid out and repainted only when the screen document is in use and the window
    // is active.
    if (IsDirect() || !FActive) return;
    FEditor->TerRepaginate();
    FEditor->TerRepaint();
}

void TOutputForm::SetFont(const TOutputFont& Font)
{
    if (IsDirect()) return FDirect->SetFont(Font);
    FEditor->SetTerFont(Font.Name);
    // The size is rounded to whole points, so 10.5 becomes 11.
    FEditor->SetTerPointSize(int(std::lround(Font.Size)));
    const int style = (Font.Style & STYLE_BOLD ? TER_BOLD : 0) |
                      (Font.Style & STYLE_ITALIC ? TER_ITALIC : 0) |
                      (Font.Style & STYLE_UNDERLINE ? TER_UNDERLINE : 0);
    // The style bits are mapped to the editor's flags and set in one call; the call is skipped
    // when no bit is set.
    if (style) FEditor->SetTerCharStyle(style, true);
    FEditor->SetTerColor(Font.Color);
}

// These job settings exist only for direct output and are forwarded whatever the destination is.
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
    std::string full = name;
    // The extension is looked for in the file-name part only, so a dot in a folder name does not
    // count. For example, "Sales" becomes OutputFolder() + "Sales.RTF".
    if (ExtractFileExt(ExtractFileName(full)).empty()) full += ".RTF";
    if (ExtractFilePath(full).empty()) full = OutputFolder() + full;
    return full;
}

void TOutputForm::ShowError(const std::string& text)
{
    // Removes one level of override cursor, so the message is not shown under an hourglass.
    QApplication::restoreOverrideCursor();
    // An OnError handler, when one is set, takes the place of the message box.
    if (OnError) return OnError(text);
    const ZiaErrorText split = SplitErrorText(text);
    // Text of the form "code|message" is shown with the part before the first '|' as the code; any
    // other text is shown after "Error : ".
    const bool coded = text.find('|') != std::string::npos;
    const QString shown =
        coded ? QStringLiteral("Error %1: %2").arg(Q(text.substr(0, text.find('|'))), Q(split.Message))
              : QStringLiteral("Error : ") + Q(text);
    ShowMessageBox(QGuiApplication::applicationDisplayName(), shown, TMsgKind::Error,
                   QMessageBox::Ok | QMessageBox::Help, QMessageBox::Ok,
                   HelpContext::ForErrorCode(split.Code));
}

void TOutputForm::SaveTo(const std::string& name, bool asText)
{
    FEditor->TerSetOutputFormat(asText ? TER_FORMAT_TEXT : TER_FORMAT_RTF);
    const std::string bytes = FEditor->SaveTerBytes();
    // The format goes back to RTF, so the editor is left saving RTF whatever this call wrote.
    FEditor->TerSetOutputFormat(TER_FORMAT_RTF);
    // Written beside the old file and renamed over it, so a failed save
    // leaves the old file as it was.
    QSaveFile file(Q(name));
    if (!file.open(QIODevice::WriteOnly))
        throw ZiaIOError(HelpContext::OutputWindowUnavailable, S(file.errorString()));
    const qint64 written = file.write(bytes.data(), qint64(bytes.size()));
    // A short write or a failed commit is reported as a full disk; the old file is kept because
    // commit never replaced it.
    if (written != qint64(bytes.size()) || !file.commit())
        throw ZiaIOError(HelpContext::DiskFull, "Error saving to " + name + ": Disk full");
}

// True when the caller may go on, whether the document was saved or the user chose No; false on
// Cancel, on a refused name or on an error.
bool TOutputForm::SaveDocument(bool Ask, bool Always, bool SaveAs)
{
    try {
        // A document that has a name is added to the settings' list of output files before
        // anything else happens.
        if (FFileName != Untitled) FSettings.AddOutputFile(FFileName);
        // Without Always, an unchanged document needs no save.
        if (!Always && !ReportChanged()) return true;
        if (Ask) {
            const auto answer = ShowMessageBox(
                QGuiApplication::applicationDisplayName(),
                QStringLiteral("Output window has been modified. Do you wish to save ") + Q(FFileName) + u'?',
                TMsgKind::Warning, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                QMessageBox::Yes);
            if (answer == QMessageBox::Cancel) return false;
            if (answer == QMessageBox::No) return true;
        }
        std::string name = FFileName;
        if (SaveAs || FFileName == Untitled) {
            TFileDialogRequest request;
            request.Kind = TFileDialogKind::Save;
            request.Title = SaveAs ? QStringLiteral("Save output as") : QStringLiteral("Save output");
            request.Folder = Q(OutputFolder());
            request.FileName = Q(name);
            request.Filters =
                FileFilters(QStringLiteral("Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT"));
            request.DefaultSuffix = QStringLiteral("RTF");
            request.OverwritePrompt = true;
            const QString chosen = ShowFileDialog(request);
            // An empty choice means the dialog was cancelled.
            if (chosen.isEmpty()) return false;
            name = S(chosen);
        }
        name = CompleteName(name);
        // Extensions are compared without regard to case; the name is kept as typed.
        const std::string ext = UpperExt(name);
        if (ext != ".RTF" && ext != ".TXT") {
            ShowMessageBox(
                QGuiApplication::applicationDisplayName(),
                Q(name) + QStringLiteral(" is an invalid file type. Only RTF and TXT files are supported."),
                TMsgKind::Error, QMessageBox::Ok | QMessageBox::Help, QMessageBox::Ok,
                HelpContext::FileSaveAs);
            return false;
        }
        {
            // The busy cursor is removed before the caption changes.
            TBusyCursor busy;
            SaveTo(name, ext == ".TXT");
        }
        SetFileName(name);
        // The change flag is cleared only after the file has been written and committed.
        SetReportChanged(false);
        return true;
    } catch (const std::exception& e) {
        ShowError(e.what());
        return false;
    }
}

void TOutputForm::ClearDocument()
{
    // Empties the editor, then prepares it afresh with the settings' paper, margins and font.
    FEditor->SetTerBuffer();
    PrepareDocument(nullptr);
}

void TOutputForm::NewDocument(const std::string& Name)
{
    // Offers to save first; Cancel or a failed save leaves the current document in place.
    if (!SaveDocument(true, false, false)) return;
    ClearDocument();
    // An empty name leaves the new document "Untitled"; any other name is completed with the
    // output folder and .RTF.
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
            request.Folder = Q(OutputFolder());
            request.Filters = FileFilters(QStringLiteral("RTF Files|*.RTF|Text Files|*.TXT"));
            request.DefaultSuffix = QStringLiteral("RTF");
            const QString chosen = ShowFileDialog(request);
            if (chosen.isEmpty()) return;
            name = S(chosen);
        } else {
            // The same name rules as CompleteName, with one difference: the extension is checked
            // before the output folder is added.
            if (ExtractFileExt(ExtractFileName(name)).empty()) name += ".RTF";
            const std::string ext = UpperExt(name);
            if (ext != ".RTF" && ext != ".TXT") {
                ShowMessageBox(
                    QGuiApplication::applicationDisplayName(),
                    Q(name) +
                        QStringLiteral(" is an invalid file type. Only TXT and RTF files are supported."),
                    TMsgKind::Error, QMessageBox::Ok | QMessageBox::Help, QMessageBox::Ok,
                    HelpContext::FileSaveAs);
                return;
            }
            if (ExtractFilePath(name).empty()) name = OutputFolder() + name;
            if (!FileExists(name)) {
                ShowMessageBox(QGuiApplication::applicationDisplayName(),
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
        // The file type is decided from the resolved name, the one actually read.
        const bool text = UpperExt(name) == ".TXT";
        ClearDocument();
        TOutputFont font;
        // An empty name in the settings keeps TOutputFont's own default name; only bold and italic
        // are taken from the settings, never underline.
        font.Name = FSettings.OutputFont.Name.empty() ? font.Name : FSettings.OutputFont.Name;
        font.Size = FSettings.OutputFont.Size > 0 ? FSettings.OutputFont.Size : DefaultOutputFontSize;
        font.Style =
            (FSettings.OutputFont.Bold ? STYLE_BOLD : 0) | (FSettings.OutputFont.Italic ? STYLE_ITALIC : 0);
        font.Color = TColor(FSettings.OutputFont.Color);
        SetFont(font);
        // Painting stays off while the whole file goes in, and is switched back on before
        // repaginating.
        SuspendPaint();
        if (text) {
            FEditor->InsertTerText(TextFromBytes(bytes));
            GoToStart();
        } else {
            FEditor->ReadTerBytes(bytes);
        }
        ResumePaint();
        Repaginate();
        SetFileName(name);
        // PrepareDocument carries an earlier change over into FOwnChanged, so a freshly opened
        // file must be marked unchanged here.
        SetReportChanged(false);
    } catch (const std::exception& e) {
        // Painting is switched back on, in case the failure came after SuspendPaint.
        ResumePaint();
        ShowError(e.what());
    }
}

void TOutputForm::LoadTextFile(const std::string& Name, bool ClearFirst)
{
    TBusyCursor busy;
    // A read error reaches the caller before the document is cleared or changed.
    const std::string bytes = ReadFileBytes(Name);
    if (ClearFirst) ClearDocument();
    SuspendPaint();
    try {
        // Unlike OpenDocument, the loaded text goes through InsertText, so it counts as a change.
        InsertText(TextFromBytes(bytes));
    } catch (...) {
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
    request.Folder = Q(OutputFolder());
    request.Filters = FileFilters(QStringLiteral("RTF Files|*.RTF"));
    request.DefaultSuffix = QStringLiteral("RTF");
    const QString chosen = ShowFileDialog(request);
    if (chosen.isEmpty()) return;
    const std::string name = S(chosen);
    // The extension check is repeated after the dialog, because only RTF can be inserted.
    if (UpperExt(name) != ".RTF") {
        ShowMessageBox(QGuiApplication::applicationDisplayName(),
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
    // An untitled document takes the inserted file's name, so a later Save writes to that file.
    if (FFileName == Untitled) SetFileName(name);
    SetReportChanged(true);
}

bool TOutputForm::IsEmpty()
{
    // The document is empty when the end of the text is at position 0; the caller's position is
    // put back afterwards.
    SavePosition();
    GoToEnd();
    const int end = GetPosition();
    RestorePosition();
    return end == 0;
}
