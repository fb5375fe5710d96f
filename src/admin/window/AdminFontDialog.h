#pragma once
// The font of the test window, chosen where the test will run: a family, bold
// and italic, and only the sizes at which every page of the administration
// text file shows whole on this screen (the test window being 9/10 of it).
#include <QDialog>
#include <QFont>
#include <QList>
#include <QSize>
#include <string>
#include <vector>

class QCheckBox;
class QFontComboBox;
class QLabel;
class QListWidget;

class TAdminFontDialog : public QDialog {
    Q_OBJECT
public:
    // The sizes a font dialog offers, in points.
    static const QList<int>& CandidateSizes();

    TAdminFontDialog(const QFont& initial, std::vector<std::string> lines, QSize screen,
                     QWidget* parent = nullptr);

    QFont ChosenFont() const;
    // The sizes offered now, in points.
    QList<int> OfferedSizes() const;

private:
    void UpdateSizes();
    void UpdateSample();

    std::vector<std::string> FLines;
    QSize FScreen;
    int FWanted = 0;  // the size last chosen, kept when the family changes
    QFontComboBox* FFamily = nullptr;
    QCheckBox* FBold = nullptr;
    QCheckBox* FItalic = nullptr;
    QListWidget* FSizes = nullptr;
    QLabel* FNote = nullptr;
    QLabel* FSample = nullptr;
};
