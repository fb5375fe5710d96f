#pragma once
// "Printer and Page Setup": the printer, paper, copies, bin, orientation,
// duplex, collation and margins that print and PDF jobs use.  It works on a
// copy of the settings of its own; Yes (modal result 6) is enabled only while
// something differs from what was loaded, and Result hands the copy back.
#include <memory>
#include <string>

#include "app/Defaults.h"
#include "widgets/YesNoDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class TPageSetForm : public TYesNoDialog {
    Q_OBJECT
public:
    explicit TPageSetForm(QWidget* parent = nullptr);
    ~TPageSetForm() override;

    void Load(const TDefaults& Settings);
    // The dialog's copy with the edited values; the dialog owns it.
    const TDefaults& Result();

    bool Changed() const;
    void CheckChanges();

    // The entry a setting selects: the first that begins with it (trimmed,
    // ignoring case and the entry's leading spaces), else the first that
    // contains it; -1 when none does or the setting is empty.
    static int MatchEntry(const QStringList& entries, const QString& setting);

protected:
    bool IsChanged() const override { return Changed(); }

private:
    void PrinterChanged();
    void FillList(QComboBox* box, const QStringList& entries, const QString& keep, int fallback);

    std::unique_ptr<TDefaults> FSettings;
    QComboBox* FPrinterBox = nullptr;
    QComboBox* FPaperBox = nullptr;
    QLineEdit* FCopiesEdit = nullptr;
    QComboBox* FBinBox = nullptr;
    QComboBox* FBin2Box = nullptr;
    QComboBox* FOrientationBox = nullptr;
    QComboBox* FDuplexBox = nullptr;
    QCheckBox* FCollateBox = nullptr;
    QLineEdit* FTopEdit = nullptr;
    QLineEdit* FBottomEdit = nullptr;
    QLineEdit* FLeftEdit = nullptr;
    QLineEdit* FRightEdit = nullptr;
    QLabel* FStatusLabel = nullptr;
    int FPaperIndex = -1;
    int FBinIndex = -1;
};
