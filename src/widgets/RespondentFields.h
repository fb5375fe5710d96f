#pragma once
// The respondent a dialog is about, as six read-only fields under their
// labels: last, first and middle name, ID number, gender and age.  The
// confirmation before each respondent and the report dialog show it alike.
#include <QFrame>
#include <array>
#include <string>

class QLineEdit;

class TRespondentFields : public QFrame {
    Q_OBJECT
public:
    // labels: the six label texts in that order (with their mnemonics, if
    // any, whose Alt keys then go to the field).  Without takesFocus the
    // fields take the focus only when clicked, so Tab passes them by.
    TRespondentFields(const std::array<const char*, 6>& labels, bool takesFocus, QWidget* parent);

    // An age of 0 or less shows nothing.
    void Show(const std::string& lastName, const std::string& firstName, const std::string& middleName,
              const std::string& idNumber, const std::string& gender, int age);

private:
    std::array<QLineEdit*, 6> FFields{};
};
