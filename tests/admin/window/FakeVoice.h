#pragma once
// espeak-ng as the read-aloud tests see it: the fake first on PATH for the
// life of the object, recording each utterance (its arguments, its input,
// whether it was asked to stop) in a scratch folder.
#include "support/QtTestMain.h"
#include "support/ScratchDir.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

struct TUtterance {
    std::string Id;
    QString Arguments;
    QString Markup;  // as read from standard input, UTF-8 (SSML)
    QString Text;    // what it says: the markup without its tags
    bool Stopped = false;
};

class TFakeVoice {
public:
    // seconds: how long each utterance lasts unless stopped; voices: those it has.
    explicit TFakeVoice(int seconds = 0, const char* voices = "en-us fr-fr")
        : FOldPath(qgetenv("PATH")),
          FOldLog(qgetenv("ZIA_FAKE_SPEECH_LOG")),
          FOldSeconds(qgetenv("ZIA_FAKE_SPEECH_SECONDS")),
          FOldVoices(qgetenv("ZIA_FAKE_VOICES"))
    {
        std::filesystem::create_directory(FScratch / "bin");
        std::filesystem::create_directory(FScratch / "log");
        std::filesystem::create_symlink(ZIA_TEST_DATA "/fake-espeak-ng", FScratch / "bin/espeak-ng");
        qputenv("PATH", QByteArray::fromStdString(FScratch.File("bin") + ":") + FOldPath);
        qputenv("ZIA_FAKE_SPEECH_LOG", QByteArray::fromStdString(FScratch.File("log")));
        qputenv("ZIA_FAKE_SPEECH_SECONDS", QByteArray::number(seconds));
        qputenv("ZIA_FAKE_VOICES", voices);
    }
    ~TFakeVoice()
    {
        Restore("PATH", FOldPath);
        Restore("ZIA_FAKE_SPEECH_LOG", FOldLog);
        Restore("ZIA_FAKE_SPEECH_SECONDS", FOldSeconds);
        Restore("ZIA_FAKE_VOICES", FOldVoices);
    }

    // Every utterance whose input is complete.
    std::vector<TUtterance> Utterances() const
    {
        std::vector<TUtterance> all;
        const QDir log(QString::fromStdString(FScratch.File("log")));
        for (const QString& name : log.entryList({QStringLiteral("*.text")}, QDir::Files, QDir::Name)) {
            TUtterance u;
            const QString id = name.chopped(5);
            u.Id = id.toStdString();
            u.Markup = QString::fromUtf8(Read(log.filePath(name))).trimmed();
            u.Text = Spoken(u.Markup);
            u.Arguments = QString::fromUtf8(Read(log.filePath(id + QStringLiteral(".args")))).trimmed();
            u.Stopped = QFile::exists(log.filePath(id + QStringLiteral(".stopped")));
            all.push_back(u);
        }
        return all;
    }
    // The utterance whose text is exactly text, once it has come (3 s at most).
    std::optional<TUtterance> WaitForText(const QString& text, int ms = 3000) const
    {
        std::optional<TUtterance> found;
        WaitFor(
            [&] {
                for (const TUtterance& u : Utterances())
                    if (u.Text == text) found = u;
                return found.has_value();
            },
            ms);
        return found;
    }
    // Whether the utterance was asked to stop, once it has been (3 s at most).
    bool WaitForStopped(const std::string& id, int ms = 3000) const
    {
        return WaitFor([&] { return std::filesystem::exists(FScratch.File("log/" + id + ".stopped")); }, ms);
    }
    std::size_t Count() const { return Utterances().size(); }

    // SSML as plain text: the tags dropped, the five entities read back.
    static QString Spoken(QString markup)
    {
        markup.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        const std::pair<const char*, const char*> entities[] = {
            {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
        for (const auto& [entity, text] : entities)
            markup.replace(QString::fromLatin1(entity), QString::fromLatin1(text));
        return markup;
    }

private:
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void Restore(const char* name, const QByteArray& value)
    {
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
    }
    TScratchDir FScratch{"zia-voice"};
    QByteArray FOldPath, FOldLog, FOldSeconds, FOldVoices;
};
