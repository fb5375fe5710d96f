/*
 * A progress dialog that prints a range of pages of a TRichText document, with a painter held open
 * on the printer from construction until destruction. Setup sets the range, copies, collation and
 * document. Once the dialog is shown, a zero-delay timer or the idle handler calls RunOnce, which
 * runs PrintAll only once. The loop prints one page per pass and processes events, so Cancel can
 * set FCancelled. It closes with ModalOK when every page was printed and ModalCancel otherwise.
 * Each printed page is reported to OnPagePrinted and to the page hook shared by the whole program.
 */
#include "output/window/PrintForm.h"

#include <QApplication>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "output/window/RichText.h"
#include "platform/qt/Idle.h"

namespace {
// A function-local static, so every dialog in the program sees the same hook.
TPrintForm::TPageHook& PageHook()
{
    static TPrintForm::TPageHook hook;
    return hook;
}
}  // namespace

// Returns the hook it replaces, so a caller can put it back afterwards.
TPrintForm::TPageHook TPrintForm::SetPageHook(TPageHook hook)
{
    TPageHook previous = std::move(PageHook());
    PageHook() = std::move(hook);
    return previous;
}

TPrintForm::TPrintForm(QPrinter& printer, QWidget* parent) : QDialog(parent), FPrinter(printer)
{
    setObjectName(QStringLiteral("PrintForm"));
    setWindowTitle(QStringLiteral("Printing .."));
    // No border icons: Cancel is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* wait = new QLabel(QStringLiteral("Please wait ..."), this);
    wait->setObjectName(QStringLiteral("WaitLabel"));
    FPageLabel = new QLabel(this);
    FPageLabel->setObjectName(QStringLiteral("PageLabel"));
    FPageLabel->setAlignment(Qt::AlignCenter);
    FCopyLabel = new QLabel(this);
    FCopyLabel->setObjectName(QStringLiteral("CopyLabel"));
    FCopyLabel->setAlignment(Qt::AlignCenter);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &TPrintForm::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wait);
    layout->addWidget(FPageLabel);
    layout->addWidget(FCopyLabel);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    setMinimumSize(300, 130);
    resize(std::max(300, sizeHint().width()), std::max(130, sizeHint().height()));

    // The idle handler and the show timer both go through RunOnce, whose flag lets only the first
    // of them start printing.
    FIdle = std::make_unique<TIdleHandlerScope>([this] {
        RunOnce();
        return false;
    });
    // The pages are drawn from the paper's corner, as the screen shows them.
    FPrinter.setFullPage(true);
    // A failed start is only recorded. PrintAll then never enters its loop, so FDone stays false
    // and the dialog closes with ModalCancel.
    if (!FPainter.begin(&FPrinter)) FError = "The printer could not start the job.";
}

// The painter is ended before the idle scope is released.
TPrintForm::~TPrintForm()
{
    // Ending the document sends the job; the previous idle handler comes back.
    if (FPainter.isActive()) FPainter.end();
    FIdle.reset();
}

void TPrintForm::Setup(int From, int To, int Copies, bool Collate, TRichText* Document)
{
    FFromPage = From;
    FToPage = To;
    FCopies = Copies;
    FCollate = Collate;
    FDocument = Document;
    // The start values are one step before the first page, because PrintAll advances before
    // printing. Collated, page 0 is below From, so the first step gives From. Uncollated, copy 0
    // steps to copy 1.
    FCurrentCopy = Collate ? 1 : 0;
    FCurrentPage = Collate ? 0 : From;
    FPagesPrinted = 0;
}

void TPrintForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Should no idle call come (no idle dispatch running), the loop starts anyway.
    QTimer::singleShot(0, this, [this] { RunOnce(); });
}

void TPrintForm::RunOnce()
{
    if (!FFirstIdle) return;
    FFirstIdle = false;
    PrintAll();
}

// Cancel does not close the dialog; it only sets the flag. The loop stops after the current page
// and then closes with ModalCancel.
void TPrintForm::reject() { FCancelled = true; }

bool TPrintForm::PrintPage(int page, int copy)
{
    if (!FError.empty()) return false;
    // The first page is already open once the painter has begun, so a new page is started only
    // between pages.
    if (FPagesPrinted > 0 && !FPrinter.newPage()) {
        FError = "The printer failed at page " + std::to_string(page) + ".";
        return false;
    }
    FPageLabel->setText(QStringLiteral("Printing page %1").arg(page));
    FCopyLabel->setText(QStringLiteral("Printing copy %1 of %2").arg(copy).arg(FCopies));
    QCoreApplication::processEvents();
    if (!FPainter.isActive()) {
        FError = "The printer stopped the job.";
        return false;
    }
    // Pages are zero-based in the document. The scale turns twips into device pixels: at 600 dpi,
    // 600 / 1440 gives about 0.417 pixels per twip.
    if (FDocument) FDocument->DrawPage(FPainter, page - 1, FPrinter.resolution() / 1440.0);
    ++FPagesPrinted;
    if (OnPagePrinted) OnPagePrinted(page, copy);
    if (PageHook()) PageHook()(*this, page, copy);
    return true;
}

// With From 2, To 3 and 2 copies, collated order prints pages 2, 3, 2, 3, and uncollated order
// prints 2, 2, 3, 3. The loop ends on an error, a cancel, or when the counters pass the last copy
// or page.
void TPrintForm::PrintAll()
{
    FFirstIdle = false;
    bool ok = FError.empty();
    while (ok && !FCancelled) {
        if (FCollate) {
            FCurrentPage = FCurrentPage < FFromPage ? FFromPage : FCurrentPage + 1;
            if (FCurrentPage > FToPage) {
                FCurrentPage = FFromPage;
                ++FCurrentCopy;
            }
            if (FCurrentCopy > FCopies) {
                FDone = true;
                break;
            }
        } else {
            ++FCurrentCopy;
            if (FCurrentCopy > FCopies) {
                FCurrentCopy = 1;
                ++FCurrentPage;
            }
            if (FCurrentPage > FToPage) {
                FDone = true;
                break;
            }
        }
        ok = PrintPage(FCurrentPage, FCurrentCopy);
        QCoreApplication::processEvents();
    }
    done(FDone ? ModalOK : ModalCancel);
}
