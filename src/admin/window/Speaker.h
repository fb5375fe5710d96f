#pragma once
// Reading the test aloud: each utterance is handed to espeak-ng, as SSML, on
// its standard input (never on its command line, where other users of the
// machine could read it), one at a time; a new one ends the one before.
// espeak-ng plays on the desktop's sound device itself, so nothing here
// waits for it: a voice that fails is simply silent.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class QProcess;

class TSpeaker : public QObject {
    Q_OBJECT
public:
    static constexpr int WordsPerMinute = 140;

    explicit TSpeaker(QString voice, QObject* parent = nullptr);
    ~TSpeaker() override;

    // The espeak-ng voice of an administration language: 0 and 1 "en-us",
    // 2 "fr-fr" (espeak-ng has no Canadian voices of its own).  Any other
    // value is read as the United States edition's, as its file is.
    static QString VoiceFor(int adminLanguage);
    // espeak-ng found on the search path, and the voice installed.  Asks
    // espeak-ng, waiting for it briefly: for the settings dialog, never
    // during a test.
    static bool VoiceInstalled(const QString& voice);

    // Stops what is being said and starts saying text (nothing for a blank text).
    void Say(const QString& text);
    // The answers' letters ("A", "B"): wherever one stands as a word of its
    // own, it is read as the letter ("ay"), never as a word ("uh").
    void SetLetters(const QStringList& letters) { FLetters = letters; }
    QStringList Letters() const { return FLetters; }
    // The text as espeak-ng gets it: SSML, the letters marked to be spelled.
    static QString Markup(const QString& text, const QStringList& letters);
    // Ends the utterance under way, if any.
    void Stop();
    bool Speaking() const;
    QString Voice() const { return FVoice; }
    // The arguments espeak-ng is started with.
    QStringList Arguments() const;
    // Writes what would be heard into a WAV file instead of playing it (for
    // checking a voice where no one listens); empty plays it.
    void SetWaveFile(const QString& fileName) { FWaveFile = fileName; }

    // What is read on each screen of the test: the captions shown without
    // their "&", each before its activity ("A: ... B: ..."), one per line.
    static QString PlainCaption(QString caption);
    static QString ItemText(const QString& instruction, const QString& answerA, const QString& activityA,
                            const QString& answerB, const QString& activityB);
    // Item 1 as the respondent first hears it, from the lines of an
    // administration text file: its instruction and both activities; empty
    // when the file shows no item 1.
    static QString FirstItemText(const std::vector<std::string>& lines);

signals:
    // The whole text of the utterance is in espeak-ng's standard input.
    void TextHandedOver();

private:
    QString FVoice;
    QString FWaveFile;
    QStringList FLetters{QStringLiteral("A"), QStringLiteral("B")};
    QPointer<QProcess> FProcess;
};
