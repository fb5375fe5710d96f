/*
 * Finds CUPS print queues, their papers and their bins, and writes a page set-up onto a QPrinter.
 * InputSlots reads a queue's PPD to list its bins, which BinNames and BinKeyword turn into names
 * or keywords. FindPrinter and FindPaper resolve names by exact match or case-insensitive
 * containment, and MatchPaper falls back to Letter. The constructor and Setup apply the chosen
 * queue and settings to the QPrinter held by reference, with FDeviceName remembering that queue.
 */
#include "output/printer/PrinterExt.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

// The queue's driver options come from its PPD: CUPS's own interface to
// them is marked deprecated, but it is the one that lists InputSlot.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/cups.h>
#include <cups/ppd.h>
#include <unistd.h>

namespace {

struct TSlot {
    std::string Keyword, Text;
};

// An empty name or a queue without a PPD gives no slots; a choice with empty text is listed under
// its keyword.
std::vector<TSlot> InputSlots(const std::string& printer)
{
    std::vector<TSlot> found;
    if (printer.empty()) return found;
    const char* file = cupsGetPPD(printer.c_str());
    if (!file) return found;
    if (ppd_file_t* ppd = ppdOpenFile(file)) {
        if (ppd_option_t* option = ppdFindOption(ppd, "InputSlot"))
            for (int i = 0; i < option->num_choices; ++i)
                found.push_back({option->choices[i].choice, option->choices[i].text[0]
                                                                ? option->choices[i].text
                                                                : option->choices[i].choice});
        ppdClose(ppd);
    }
    // The PPD is a temporary copy fetched for this call and is removed even when it cannot be
    // opened.
    unlink(file);
    return found;
}

}  // namespace
#pragma GCC diagnostic pop

std::vector<std::string> TPrinterExt::BinNames(const std::string& printer)
{
    std::vector<std::string> names;
    for (const TSlot& slot : InputSlots(printer)) names.push_back(slot.Text);
    return names;
}

std::string TPrinterExt::BinKeyword(const std::string& printer, const std::string& bin)
{
    // The wanted name and each text are trimmed and compared ignoring case, so "tray 1" matches a
    // text "Tray 1 "; keywords are compared untrimmed.
    const QString wanted = QString::fromStdString(bin).trimmed();
    if (wanted.isEmpty()) return {};
    // Every call fetches the queue's PPD anew.
    for (const TSlot& slot : InputSlots(printer))
        if (QString::fromStdString(slot.Text).trimmed().compare(wanted, Qt::CaseInsensitive) == 0 ||
            QString::fromStdString(slot.Keyword).compare(wanted, Qt::CaseInsensitive) == 0)
            return slot.Keyword;
    return {};
}

std::string TPrinterExt::DefaultPrinterName()
{
    const QString name = QPrinterInfo::defaultPrinterName();
    if (!name.isEmpty()) return name.toStdString();
    const QStringList all = QPrinterInfo::availablePrinterNames();
    return all.isEmpty() ? std::string() : all.first().toStdString();
}

std::string TPrinterExt::FindPrinter(const std::string& name)
{
    const QString wanted = QString::fromStdString(name);
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    // An exact, case-sensitive match wins over any partial one: "laser" finds "Laser on Office"
    // only when no queue is named exactly "laser".
    for (const QPrinterInfo& p : printers)
        if (p.printerName() == wanted) return p.printerName().toStdString();
    for (const QPrinterInfo& p : printers)
        if ((p.printerName() + " on " + p.location()).contains(wanted, Qt::CaseInsensitive))
            return p.printerName().toStdString();
    return {};
}

std::optional<QPageSize> TPrinterExt::FindPaper(const QPrinterInfo& printer, const std::string& name)
{
    const QString wanted = QString::fromStdString(name).trimmed();
    if (wanted.isEmpty()) return std::nullopt;
    QList<QPageSize> sizes = printer.supportedPageSizes();
    // No listed papers means every Qt page size id from 0 to LastPageSize; invalid ones are
    // skipped below.
    if (sizes.isEmpty())
        for (int id = 0; id <= int(QPageSize::LastPageSize); ++id)
            sizes.append(QPageSize(QPageSize::PageSizeId(id)));
    // The first in list order wins, so a shorter name can match a longer paper listed before its
    // own.
    for (const QPageSize& size : sizes)
        if (size.isValid() && size.name().contains(wanted, Qt::CaseInsensitive)) return size;
    return std::nullopt;
}

QPageSize TPrinterExt::MatchPaper(const QPrinterInfo& printer, const std::string& name)
{
    return FindPaper(printer, name).value_or(QPageSize(QPageSize::Letter));
}

TPrinterExt::TPrinterExt(QPrinter& printer) : FPrinter(printer)
{
    // With no printer at all the QPrinter keeps its own choice.
    FDeviceName = DefaultPrinterName();
    if (!FDeviceName.empty()) FPrinter.setPrinterName(QString::fromStdString(FDeviceName));
}

void TPrinterExt::Setup(const std::string& Name, int Orientation, int Copies, int DefaultSource, int Duplex,
                        const std::string& PaperSize)
{
    if (!Name.empty()) {
        const std::string found = FindPrinter(Name);
        // An empty Name keeps the printer chosen before; a name that matches none gives the
        // default.
        FDeviceName = found.empty() ? DefaultPrinterName() : found;
    }
    // Without any printer the job still takes the page set-up (a PDF file).
    if (!FDeviceName.empty()) FPrinter.setPrinterName(QString::fromStdString(FDeviceName));
    FPrinter.setPageOrientation(Orientation > 0 ? QPageLayout::Landscape : QPageLayout::Portrait);
    FPrinter.setPageSize(
        MatchPaper(QPrinterInfo::printerInfo(QString::fromStdString(FDeviceName)), PaperSize));
    FPrinter.setCopyCount(std::max(1, Copies));
    // Any other source leaves the printer's source unchanged.
    if (DefaultSource == 0) FPrinter.setPaperSource(QPrinter::Auto);
    // 1 and any value other than 2 or 3 print on one side.
    FPrinter.setDuplex(Duplex == 2   ? QPrinter::DuplexLongSide
                       : Duplex == 3 ? QPrinter::DuplexShortSide
                                     : QPrinter::DuplexNone);
}
