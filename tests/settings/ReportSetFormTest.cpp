// The report settings dialog offscreen: the mappings between settings and
// buttons both ways, what counts as a change, the report font and the page
// setup answered by the test, the missing-responses field, the close
// question, the layout.
#include "SettingsTestSupport.h"

#include "app/Defaults.h"
#include "platform/qt/Idle.h"
#include "settings/ReportSetForm.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct TDialog {
    std::unique_ptr<TReportSetForm> Form = std::make_unique<TReportSetForm>();
    explicit TDialog(const TDefaults& settings = TDefaults())
    {
        Form->AddLanguage(1, QStringLiteral("English (&U.S.A.)"), false);
        Form->AddLanguage(2, QStringLiteral("English (&Canada)"), false);
        Form->AddLanguage(3, QStringLiteral("&French (Canada)"), true);
        Form->LoadSettings(settings);
    }
    QRadioButton* Radio(const QString& name) const
    {
        return Child<QRadioButton>(Form.get(), name.toLatin1().constData());
    }
    QRadioButton* Language(int k) const { return Radio(QStringLiteral("LanguageButton%1").arg(k)); }
    QPushButton* Button(const char* name) const { return Child<QPushButton>(Form.get(), name); }
    QLineEdit* Missing() const { return Child<QLineEdit>(Form.get(), "MaxMissingItemsEdit"); }
    void TypeMissing(const QString& text) const
    {
        Missing()->setFocus();
        Missing()->selectAll();
        QTest::keyClick(Missing(), Qt::Key_Delete);
        QTest::keyClicks(Missing(), text);
    }
};

TDefaults With(int language, int missing, int destination, int maxMissing = 20)
{
    TDefaults d;
    d.ReportLanguage = language;
    d.MissingResponses = missing;
    d.SendToPrinter = destination;
    d.MaxMissingItems = maxMissing;
    return d;
}

// The page setup answered by the test: the settings it gives back, or No.
struct TPageAnswer {
    TReportSetForm::TPageSetup Previous;
    std::vector<TDefaults> Offered;
    explicit TPageAnswer(std::optional<TDefaults> answer)
    {
        Previous = TReportSetForm::SetPageSetup([this, answer](const TDefaults& offered, QWidget*) {
            Offered.push_back(offered);
            return answer;
        });
    }
    ~TPageAnswer() { TReportSetForm::SetPageSetup(std::move(Previous)); }
};

}  // namespace

// Loading ticks the buttons of the values it knows and none for the others;
// taking reads them back.  A missing-responses value other than 0 and 1,
// saved untouched, becomes 1; a language without a button becomes 0.
TEST(ReportSettings, LoadsAndTakes)
{
    struct TCase {
        int Language, Missing, Destination;
        int TickedLanguage;  // 0: none
        bool WarnReport, WarnScreen;
        const char* TickedDestination;  // nullptr: none
        int TakenLanguage, TakenMissing, TakenDestination;
    } cases[] = {
        {0, 0, 0, 1, true, false, "SendOutputRadioButton", 0, 0, 0},
        {1, 1, 1, 2, false, true, "SendPrinterRadioButton", 1, 1, 1},
        {2, 0, 2, 3, true, false, "SendPDFRadioButton", 2, 0, 2},
        {5, 5, 7, 0, false, false, nullptr, 0, 1, 0},
        {-1, -1, -1, 0, false, false, nullptr, 0, 1, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Language << "/" << c.Missing << "/" << c.Destination);
        const TDefaults loaded = With(c.Language, c.Missing, c.Destination, 17);
        TDialog d(loaded);
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(d.Language(k)->isChecked(), k == c.TickedLanguage) << k;
        for (int k = 4; k <= TReportSetForm::MaxLanguages; ++k) EXPECT_TRUE(d.Language(k)->isHidden()) << k;
        EXPECT_EQ(d.Radio("WarnReport")->isChecked(), c.WarnReport);
        EXPECT_EQ(d.Radio("WarnScreen")->isChecked(), c.WarnScreen);
        for (const char* name : {"SendOutputRadioButton", "SendPrinterRadioButton", "SendPDFRadioButton"})
            EXPECT_EQ(d.Radio(name)->isChecked(),
                      c.TickedDestination && QLatin1String(name) == c.TickedDestination)
                << name;
        EXPECT_EQ(d.Missing()->text(), "17");
        EXPECT_FALSE(d.Form->Changed());
        TDefaults expected = loaded;
        expected.ReportLanguage = c.TakenLanguage;
        expected.MissingResponses = c.TakenMissing;
        expected.SendToPrinter = c.TakenDestination;
        EXPECT_EQ(d.Form->TakeSettings(), expected);
    }
    // A hidden button does not count, even ticked.
    TDialog d(With(0, 0, 0));
    d.Form->AddLanguage(3, QString(), true);
    EXPECT_TRUE(d.Language(3)->isHidden());
    d.Language(3)->setChecked(true);
    EXPECT_EQ(d.Form->TakeSettings().ReportLanguage, 0);
}

// A control is a change when it differs from what was loaded; the missing
// field is compared as text; the flag stays set.
TEST(ReportSettings, ChangeTracking)
{
    struct TCase {
        const char* Name;
        std::function<void(TDialog&)> Act;
        bool Changed;
    } cases[] = {
        {"the loaded language clicked", [](TDialog& d) { d.Language(2)->click(); }, false},
        {"another language", [](TDialog& d) { d.Language(3)->click(); }, true},
        {"the loaded warning clicked", [](TDialog& d) { d.Radio("WarnScreen")->click(); }, false},
        {"the other warning", [](TDialog& d) { d.Radio("WarnReport")->click(); }, true},
        {"the loaded destination clicked", [](TDialog& d) { d.Radio("SendPrinterRadioButton")->click(); },
         false},
        {"PDF File", [](TDialog& d) { d.Radio("SendPDFRadioButton")->click(); }, true},
        {"PDF File and back",
         [](TDialog& d) {
             d.Radio("SendPDFRadioButton")->click();
             d.Radio("SendPrinterRadioButton")->click();
         },
         true},
        {"missing as loaded, 7 typed after 0",
         [](TDialog& d) {
             d.Missing()->setFocus();
             d.Missing()->setCursorPosition(0);
             QTest::keyClick(d.Missing(), Qt::Key_0);
         },
         true},  // "07" is not "7"
        {"a letter refused", [](TDialog& d) { QTest::keyClicks(d.Missing(), "x"); }, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDialog d(With(1, 1, 1, 7));
        c.Act(d);
        EXPECT_EQ(d.Form->Changed(), c.Changed);
    }
}

// Digits only, at most 144; an empty field stores 0.
TEST(ReportSettings, MaximumMissingResponses)
{
    struct TCase {
        const char* Typed;
        const char* Shown;
        int Saved;
    } cases[] = {
        {"144", "144", 144}, {"145", "14", 14}, {"1a5", "15", 15},  {"-3", "3", 3},
        {"", "", 0},         {"0", "0", 0},     {"2000", "20", 20},  // "200" is over the limit: its third digit is refused
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        TDialog d;
        d.TypeMissing(QString::fromLatin1(c.Typed));
        EXPECT_EQ(d.Missing()->text(), c.Shown);
        EXPECT_EQ(d.Form->TakeSettings().MaxMissingItems, c.Saved);
    }
}

// The report font in points, its name cut to 20 characters once chosen; the
// page setup on the dialog's copy, taken on Yes only.
TEST(ReportSettings, FontAndPageSetup)
{
    TDefaults loaded = With(0, 0, 0);
    loaded.OutputFont.Name = "Times New Roman";
    loaded.OutputFont.Size = 12;
    {
        TDialog d(loaded);
        EXPECT_EQ(d.Button("ReportFontButton")->text(), "Fon&t: Times New Roman");
        TFontAnswer<TReportSetForm> cancel(std::nullopt);
        d.Button("ReportFontButton")->click();
        ASSERT_EQ(cancel.Offered.size(), 1u);
        EXPECT_EQ(cancel.Offered[0].pointSize(), 12);
        EXPECT_FALSE(d.Form->Changed());
    }
    {
        TDialog d(loaded);
        QFont chosen(QStringLiteral("DejaVu Sans Condensed Bold Oblique"));
        chosen.setPointSize(14);
        TFontAnswer<TReportSetForm> answer(chosen);
        d.Button("ReportFontButton")->click();
        EXPECT_TRUE(d.Form->Changed());
        EXPECT_EQ(d.Button("ReportFontButton")->text(), "Fon&t: DejaVu Sans Condense");
        EXPECT_EQ(d.Form->TakeSettings().OutputFont.Name, "DejaVu Sans Condensed Bold Oblique");
        EXPECT_EQ(d.Form->TakeSettings().OutputFont.Size, 14);
    }
    {
        TDialog d(loaded);
        TPageAnswer no(std::nullopt);
        d.Button("PageButton")->click();
        ASSERT_EQ(no.Offered.size(), 1u);
        EXPECT_EQ(no.Offered[0], loaded);
        EXPECT_FALSE(d.Form->Changed());
        EXPECT_EQ(d.Form->TakeSettings(), loaded);
    }
    TDialog d(loaded);
    d.Radio("SendPDFRadioButton")->click();
    TDefaults paged = loaded;
    paged.LeftMargin = 1.5f;
    paged.Copies = 3;
    paged.DefaultPrinter = "Office";
    paged.SendToPrinter = 0;  // the page setup knows nothing of destinations
    TPageAnswer yes(paged);
    d.Button("PageButton")->click();
    EXPECT_TRUE(d.Form->Changed());
    const TDefaults taken = d.Form->TakeSettings();
    EXPECT_EQ(taken.LeftMargin, 1.5f);
    EXPECT_EQ(taken.Copies, 3);
    EXPECT_EQ(taken.DefaultPrinter, "Office");
    EXPECT_EQ(taken.SendToPrinter, 2) << "the buttons still say where reports go";
}

// As the program settings: Esc unchanged closes with No; changed, closing
// asks and Cancel keeps the dialog; Yes follows the flag at idle.
TEST(ReportSettings, CloseQuestionAndIdle)
{
    TDialog d;
    ASSERT_TRUE(ShowActive(d.Form.get()));
    EXPECT_FALSE(d.Button("YesButton")->isEnabled());
    {
        TScriptedBoxes boxes(TScriptedBoxes::Always(QMessageBox::Cancel));
        QTest::keyClick(d.Form.get(), Qt::Key_Escape);
        EXPECT_TRUE(boxes.Shown.empty());
        EXPECT_EQ(d.Form->result(), TReportSetForm::ModalNo);
    }
    ASSERT_TRUE(ShowActive(d.Form.get()));
    d.Radio("SendPrinterRadioButton")->click();
    ASSERT_TRUE(WaitFor([&] { return d.Button("YesButton")->isEnabled(); }));
    EXPECT_TRUE(d.Button("YesButton")->isDefault());
    {
        TScriptedBoxes boxes(TScriptedBoxes::Always(QMessageBox::Cancel));
        QTest::keyClick(d.Form.get(), Qt::Key_Escape);
        ASSERT_EQ(boxes.Shown.size(), 1u);
        EXPECT_EQ(boxes.Shown[0].Text, "Exit without saving changes?");
        EXPECT_EQ(boxes.Shown[0].Kind, TMsgKind::Warning);
        EXPECT_TRUE(d.Form->isVisible());
    }
    TScriptedBoxes none;
    QTest::keyClick(d.Form.get(), Qt::Key_Return);
    EXPECT_TRUE(none.Shown.empty());
    EXPECT_FALSE(d.Form->isVisible());
    EXPECT_EQ(d.Form->result(), TReportSetForm::ModalYes);
}

// The language panel fits its shown buttons; destination beside appearance
// (below it only when side by side would leave the screen); nothing cut off
// at the usual font or a large one, and the dialog on the screen.
TEST(ReportSettings, Layout)
{
    for (const QFont& font : {QApplication::font(), LargeScreenFont()}) {
        SCOPED_TRACE(font.pixelSize());
        TDialog d;
        d.Form->setFont(font);
        ASSERT_TRUE(ShowActive(d.Form.get()));
        EXPECT_EQ(ClippedWidgets(d.Form.get()), QStringList());
        const QRect screen = d.Form->screen()->availableGeometry();
        // The test screen is 800 pixels square: only the usual font is
        // held to it (the large one is looked at on 1024x768).
        if (font == QApplication::font()) {
            EXPECT_LE(d.Form->width(), screen.width());
            EXPECT_LE(d.Form->height(), screen.height());
        }
        const QRect appearance = Child<QFrame>(d.Form.get(), "AppearancePanel")->geometry();
        const QRect destination = Child<QFrame>(d.Form.get(), "DestinationPanel")->geometry();
        if (font == QApplication::font() || appearance.top() == destination.top()) {
            EXPECT_EQ(appearance.top(), destination.top());
            EXPECT_LT(appearance.right(), destination.left());
        } else {
            EXPECT_GT(destination.top(), appearance.bottom());
        }
        const QRect language = Child<QFrame>(d.Form.get(), "LanguagePanel")->geometry();
        EXPECT_GE(language.height(), d.Language(3)->geometry().bottom());
        EXPECT_LT(language.bottom(), Child<QLabel>(d.Form.get(), "AppearanceHeading")->geometry().top());
        const QRect missing = Child<QFrame>(d.Form.get(), "MissingPanel")->geometry();
        EXPECT_GT(missing.top(), std::max(appearance.bottom(), destination.bottom()));
    }
}
