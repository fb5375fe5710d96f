#pragma once
// The print progress window of an on-screen print: it starts the printer
// document when made and ends it (sending the job) when it goes, and runs
// the page loop from its first idle moment, page by page with the message
// queue running in between, so Cancel works while it prints.
#include <QDialog>
#include <QPainter>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPrinter;
class TIdleHandlerScope;
class TRichText;

class TPrintForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int ModalOK = 1;
    static constexpr int ModalCancel = 2;

    explicit TPrintForm(QPrinter& printer, QWidget* parent = nullptr);
    ~TPrintForm() override;

    void Setup(int From, int To, int Copies, bool Collate, TRichText* Document);
    // The page loop; the result becomes ModalOK when every page was printed,
    // ModalCancel when cancelled or when the printer failed (see Error).
    void PrintAll();

    // Empty while the job goes well; else what went wrong.
    const std::string& Error() const { return FError; }
    int PagesPrinted() const { return FPagesPrinted; }
    bool Cancelled() const { return FCancelled; }
    bool Done() const { return FDone; }
    // Told of each page printed (page, copy), after it is drawn.
    std::function<void(int, int)> OnPagePrinted;
    // The test seam: told of each page printed by any progress window.
    using TPageHook = std::function<void(TPrintForm&, int, int)>;
    static TPageHook SetPageHook(TPageHook hook);

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool PrintPage(int page, int copy);
    void RunOnce();

    QPrinter& FPrinter;
    QPainter FPainter;
    QLabel* FPageLabel = nullptr;
    QLabel* FCopyLabel = nullptr;
    TRichText* FDocument = nullptr;
    int FFromPage = 1, FToPage = 1, FCopies = 1;
    bool FCollate = false;
    int FCurrentPage = 0, FCurrentCopy = 0, FPagesPrinted = 0;
    bool FDone = false, FCancelled = false, FFirstIdle = true;
    std::string FError;
    std::unique_ptr<TIdleHandlerScope> FIdle;
};
