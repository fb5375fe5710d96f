// Reading the test aloud: the voice as espeak-ng gets it (the fake first on
// PATH records its arguments, its input and being stopped), the test window
// reading what each page shows, and the real espeak-ng writing a WAV per voice.
#include "AdminTestSupport.h"
#include "FakeVoice.h"

#include "admin/window/Speaker.h"
#include "admin/window/AdminControls.h"
#include "app/Program.h"
#include "app/Defaults.h"
#include "support/ScratchDir.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

TEST(Speaker, VoicesAndTexts)
{
    const std::pair<int, const char*> voices[] = {{0, "en-us"}, {1, "en-us"}, {2, "fr-fr"}, {7, "en-us"}};
    for (const auto& [language, voice] : voices) EXPECT_EQ(TSpeaker::VoiceFor(language), voice) << language;
    EXPECT_EQ(TSpeaker::ItemText("Choose one.", "&A", "Fix a car", "&B", "Bake bread"),
              "Choose one.\nA: Fix a car\nB: Bake bread");
    EXPECT_EQ(TSpeaker::ItemText("", "Option &1", "Fix a car", "R&&D", "Bake bread"),
              "Option 1: Fix a car\nR&D: Bake bread");
    EXPECT_EQ(TSpeaker::FirstItemText(SmallTest(2)),
              "Choose one.\nA: Activity A of item 1\nB: Activity B of item 1");
    EXPECT_EQ(TSpeaker::FirstItemText({"@#1", "@H1Only help."}), "");
}

// The answers' letters are spelled wherever they stand alone ("Click A or
// B"), and nothing else is: not a lower-case "a", not a letter inside a word.
TEST(Speaker, AnswerLettersAreMarkedToBeSpelled)
{
    const QString a = QStringLiteral("<say-as interpret-as=\"characters\">A</say-as>");
    const QString b = QStringLiteral("<say-as interpret-as=\"characters\">B</say-as>");
    const QStringList ab{QStringLiteral("A"), QStringLiteral("B")};
    const struct {
        QString Text, Markup;
        QStringList Letters;
    } cases[] = {
        {"Click A or B. Then click Next.", "Click " + a + " or " + b + ". Then click Next.", ab},
        {"A: Fix a car\nB: Bake bread", a + ": Fix a car\n" + b + ": Bake bread", ab},
        {"Cliquez sur A ou sur B, puis sur Suivant.",
         "Cliquez sur " + a + " ou sur " + b + ", puis sur Suivant.", ab},
        {"ABBA l'A A1 B's", "ABBA l'A A1 B's", ab},
        {"R&D <b> \"A\"", "R&amp;D &lt;b&gt; &quot;" + a + "&quot;", ab},
        {"Click A or B.", "Click A or B.", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TSpeaker::Markup(c.Text, c.Letters), "<speak>" + c.Markup + "</speak>")
            << c.Text.toStdString();
}

// The real espeak-ng, asked for the sounds it would make (-x): the letter of
// "Click A or B" is "ay" once marked, where the bare text gives the article "uh".
TEST(Speaker, RealVoiceSaysTheLetters)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    if (program.isEmpty()) GTEST_SKIP() << "espeak-ng is installed by scripts/install-deps";
    auto sounds = [&](const QString& voice, const QString& input, bool markup) {
        QProcess p;
        QStringList args{QStringLiteral("-q"), QStringLiteral("-x"), QStringLiteral("-v"), voice,
                         QStringLiteral("--stdin")};
        if (markup) args.prepend(QStringLiteral("-m"));
        p.start(program, args);
        p.write(input.toUtf8() + '\n');
        p.closeWriteChannel();
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QStringList ab{QStringLiteral("A"), QStringLiteral("B")};
    const QString english = QStringLiteral("Which would you rather do? Click A or B. Then click Next.");
    EXPECT_FALSE(sounds("en-us", english, false).contains("'eI")) << "the bare text says uh";
    const QString marked = sounds("en-us", TSpeaker::Markup(english, ab), true);
    EXPECT_TRUE(marked.contains(QRegularExpression(QStringLiteral("kl'Ik[_:!]* 'eI"))))
        << marked.toStdString();
    EXPECT_FALSE(marked.contains("a#_")) << marked.toStdString();
    const QString item =
        sounds("en-us", TSpeaker::Markup(QStringLiteral("A: Fix a car\nB: Bake bread"), ab), true);
    EXPECT_TRUE(item.trimmed().startsWith("'eI")) << item.toStdString();
}

// The text goes on standard input in UTF-8, never on the command line; a new
// utterance, and Stop, end the one before.
TEST(Speaker, OneUtteranceAtATimeOnStandardInput)
{
    TFakeVoice voice(5);
    TSpeaker speaker(QStringLiteral("fr-fr"));
    const QString text = QStringLiteral("Élève: travailler dans un café");
    speaker.Say(text);
    const auto first = voice.WaitForText(text);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Arguments, "-m -v fr-fr -s 140 --stdin");
    EXPECT_TRUE(speaker.Speaking());
    speaker.Say(QStringLiteral("Second"));
    EXPECT_TRUE(voice.WaitForStopped(first->Id)) << "the first ends when the second starts";
    const auto second = voice.WaitForText(QStringLiteral("Second"));
    ASSERT_TRUE(second);
    speaker.Stop();
    EXPECT_TRUE(voice.WaitForStopped(second->Id));
    EXPECT_TRUE(WaitFor([&] { return !speaker.Speaking(); }));
    speaker.Say(QStringLiteral("   "));
    RunFor(100);
    EXPECT_EQ(voice.Count(), 2u) << "a blank text says nothing";
}

// Without espeak-ng nothing is said and nothing fails.
TEST(Speaker, WithoutEspeakNothingFails)
{
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    EXPECT_FALSE(TSpeaker::VoiceInstalled(QStringLiteral("en-us")));
    {
        TSpeaker speaker(QStringLiteral("en-us"));
        speaker.Say(QStringLiteral("Nobody hears this"));
        EXPECT_TRUE(WaitFor([&] { return !speaker.Speaking(); }));
    }
    qputenv("PATH", path);
}

namespace {
class ReadAloud : public ::testing::Test {
protected:
    TScratchDir Scratch{"zia-readaloud"};
    TTopmostAnswers Topmost;
    TScriptedBoxes Boxes;
    TFakeVoice Voice{5};
};
const QString kItem1 = QStringLiteral("Choose one.\nA: Activity A of item 1\nB: Activity B of item 1");
}  // namespace

// Each page is read as it shows, the instruction only when it first comes;
// a page change and Help stop the voice first; clicks read parts again.
TEST_F(ReadAloud, TheTestWindowReadsWhatItShows)
{
    TTestWindow w(WriteAdminFile(Scratch.Path(), SmallTest(2)));
    w.Form.SetItemCount(2);
    w.Form.SetReadAloud(QStringLiteral("en-us"));
    ASSERT_TRUE(w.Open());
    QStringList help;
    for (int i = 1; i <= 8; ++i) help << QStringLiteral("Help paragraph %1.").arg(i);
    const auto helpSaid = Voice.WaitForText(help.join('\n'));
    ASSERT_TRUE(helpSaid) << "the help page first";

    w.Click("HelpButton");
    EXPECT_TRUE(Voice.WaitForStopped(helpSaid->Id)) << "the page change stops the help";
    const auto item1 = Voice.WaitForText(kItem1);
    ASSERT_TRUE(item1);
    EXPECT_TRUE(item1->Markup.startsWith(
        QStringLiteral("<speak>Choose one.\n<say-as interpret-as=\"characters\">A</say-as>: Activity")))
        << item1->Markup.toStdString();

    // Next without an answer: the unanswered message is read.
    w.Click("ItemRightButton");
    EXPECT_TRUE(Voice.WaitForText(QStringLiteral("Please choose A or B.")));

    // A click on a part reads it again.
    const struct {
        const char* Part;
        QString Text;
    } parts[] = {
        {"InstructPanel", QStringLiteral("Choose one.")},
        {"ActivityB", QStringLiteral("B: Activity B of item 1")},
        {"ActivityA", QStringLiteral("A: Activity A of item 1")},
    };
    for (const auto& p : parts) {
        QTest::mouseClick(w.Form.findChild<QWidget*>(p.Part), Qt::LeftButton);
        EXPECT_TRUE(Voice.WaitForText(p.Text)) << p.Part;
    }
    const std::size_t before = Voice.Count();
    QTest::mouseClick(w.Form.findChild<QWidget*>("NumberBox"), Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return Voice.Count() == before + 1; }))
        << "the number box reads the whole item";

    // Item 2: the same instruction is not read again.
    w.Answer('A');
    w.Click("ItemRightButton");
    EXPECT_TRUE(Voice.WaitForText(QStringLiteral("A: Activity A of item 2\nB: Activity B of item 2")));

    // Help stops the item and reads the help again.
    const std::size_t beforeHelp = Voice.Count();
    w.Click("ItemMiddleButton");
    EXPECT_TRUE(WaitFor([&] { return Voice.Count() == beforeHelp + 1; }));
    for (const TUtterance& u : Voice.Utterances()) {
        if (u.Text.startsWith(QStringLiteral("A: Activity A of item 2"))) {
            EXPECT_TRUE(Voice.WaitForStopped(u.Id));
        }
    }
    w.Click("HelpButton");

    // The closing page, then the close question stops the voice first.
    w.Answer('B');
    w.Click("ItemRightButton");
    const auto closing =
        Voice.WaitForText(QStringLiteral("All done.\nBack to look again.\nFinished to end."));
    ASSERT_TRUE(closing) << [&] {
        std::string all;
        for (const TUtterance& u : Voice.Utterances()) all += "[" + u.Text.toStdString() + "]\n";
        return all;
    }();
    w.Click("ClosingRightButton");
    EXPECT_TRUE(Voice.WaitForStopped(closing->Id));
    EXPECT_FALSE(w.Form.IsRunning());
    for (const TUtterance& u : Voice.Utterances())
        EXPECT_EQ(u.Arguments, "-m -v en-us -s 140 --stdin") << u.Text.toStdString();
}

// Off by default: a window that is not asked to read says nothing.  With
// the setting on, the window reads in the voice of the file it loaded.
TEST_F(ReadAloud, FollowsTheSettingAndTheFilesLanguage)
{
    TDefaults settings;
    TDefaults* const previous = Program().Settings;
    Program().Settings = &settings;
    {
        TTestWindow w(WriteAdminFile(Scratch.Path(), SmallTest(1)));
        ASSERT_TRUE(w.Open());
        w.Click("HelpButton");
        RunFor(200);
        EXPECT_EQ(w.Form.Speaker(), nullptr);
        EXPECT_EQ(Voice.Count(), 0u);
    }
    settings.ReadAloud = true;
    const std::pair<const char*, const char*> files[] = {
        {"ZIAADMIN.USA", "en-us"}, {"ZIAADMIN.CDN", "en-us"}, {"ziaadmin.fre", "fr-fr"}};
    for (const auto& [file, voice] : files) {
        SCOPED_TRACE(file);
        TTestWindow w(WriteAdminFile(Scratch.Path(), SmallTest(1), file));
        ASSERT_TRUE(w.Open());
        ASSERT_NE(w.Form.Speaker(), nullptr);
        EXPECT_EQ(w.Form.Speaker()->Voice(), voice);
    }
    Program().Settings = previous;
}

// The real espeak-ng, writing what it would say into a WAV file, in each
// voice: item 1 of each edition's file lasts some seconds at 140 words a minute.
TEST(Speaker, RealVoicesWriteSound)
{
    const QString soxi = QStandardPaths::findExecutable(QStringLiteral("soxi"));
    if (QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty() || soxi.isEmpty())
        GTEST_SKIP() << "espeak-ng and sox are installed by scripts/install-deps";
    TScratchDir scratch("zia-voices");
    const std::pair<int, const char*> editions[] = {{0, "ZIAADMIN.USA"}, {2, "ZIAADMIN.FRE"}};
    for (const auto& [language, file] : editions) {
        SCOPED_TRACE(file);
        const QString voice = TSpeaker::VoiceFor(language);
        ASSERT_TRUE(TSpeaker::VoiceInstalled(voice));
        TEncryptedStringList list;
        list.LoadFromFile(std::string(ZIA_PROGRAM_DIR) + "/" + file);
        const QString text = TSpeaker::FirstItemText(list.Lines());
        ASSERT_FALSE(text.isEmpty());
        const QString wave = QString::fromStdString(scratch.File(voice.toStdString() + ".wav"));
        TSpeaker speaker(voice);
        speaker.SetWaveFile(wave);
        speaker.Say(text);
        ASSERT_TRUE(WaitFor([&] { return !speaker.Speaking(); }, 20000));
        QProcess length;
        length.start(soxi, {QStringLiteral("-D"), wave});
        ASSERT_TRUE(length.waitForFinished(10000));
        const double seconds = length.readAllStandardOutput().trimmed().toDouble();
        // Some words a second at 140 words a minute: a text of n words lasts about n / 2.3 seconds.
        const int words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size();
        EXPECT_GT(seconds, words / 4.0) << text.toStdString();
        EXPECT_LT(seconds, words / 1.0 + 2) << text.toStdString();
    }
}
