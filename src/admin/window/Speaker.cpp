#include "admin/window/Speaker.h"

#include "admin/AdminText.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <memory>

namespace {
const char* const kProgram = "espeak-ng";
// A voice that ignores the polite request to stop is ended outright this much later.
constexpr int kKillAfterMs = 500;
// Asking espeak-ng whether it has a voice takes some milliseconds; a
// program that does not answer in this time is taken to have none.
constexpr int kVoiceCheckMs = 3000;
// Item 1 is shown within the first pages of every edition's file.
constexpr int kPagesBeforeFirstItem = 10;
}  // namespace

TSpeaker::TSpeaker(QString voice, QObject* parent) : QObject(parent), FVoice(std::move(voice))
{
    setObjectName(QStringLiteral("Speaker"));
}

TSpeaker::~TSpeaker() { Stop(); }

QString TSpeaker::VoiceFor(int adminLanguage)
{
    return adminLanguage == 2 ? QStringLiteral("fr-fr") : QStringLiteral("en-us");
}

bool TSpeaker::VoiceInstalled(const QString& voice)
{
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(kProgram));
    if (program.isEmpty()) return false;
    // -q: quiet; an empty input says nothing and exits 0 only when the voice loads.
    QProcess check;
    check.setStandardInputFile(QProcess::nullDevice());
    check.setStandardOutputFile(QProcess::nullDevice());
    check.setStandardErrorFile(QProcess::nullDevice());
    check.start(program, {QStringLiteral("-q"), QStringLiteral("-v"), voice, QStringLiteral("--stdin")});
    if (!check.waitForFinished(kVoiceCheckMs)) {
        check.kill();
        check.waitForFinished(kVoiceCheckMs);
        return false;
    }
    return check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0;
}

QStringList TSpeaker::Arguments() const
{
    // -m: the input is SSML, so the answers' letters can be marked.
    QStringList arguments{QStringLiteral("-m"),
                          QStringLiteral("-v"),
                          FVoice,
                          QStringLiteral("-s"),
                          QString::number(WordsPerMinute),
                          QStringLiteral("--stdin")};
    if (!FWaveFile.isEmpty()) arguments << QStringLiteral("-w") << FWaveFile;
    return arguments;
}

void TSpeaker::Say(const QString& text)
{
    Stop();
    if (text.trimmed().isEmpty()) return;
    auto* process = new QProcess(this);
    process->setObjectName(QStringLiteral("SpeechProcess"));
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    const QByteArray bytes = Markup(text, FLetters).toUtf8() + '\n';
    auto pending = std::make_shared<qint64>(bytes.size());
    connect(process, &QProcess::bytesWritten, this, [this, pending](qint64 written) {
        *pending -= written;
        if (*pending <= 0) emit TextHandedOver();
    });
    // A voice that could not start (espeak-ng gone, the voice removed) is silent.
    connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) process->deleteLater();
    });
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    FProcess = process;
    process->start(QString::fromLatin1(kProgram), Arguments());
    // Written as soon as espeak-ng runs; the end of input lets it finish.
    process->write(bytes);
    process->closeWriteChannel();
}

void TSpeaker::Stop()
{
    QProcess* process = FProcess;
    FProcess = nullptr;
    if (!process) return;
    disconnect(process, &QProcess::bytesWritten, this, nullptr);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    // Asked to end, as a person would ask: espeak-ng stops at once.  The
    // process object goes when it has, on its own: nothing waits for it
    // here, not even when the speaker itself goes.
    process->setParent(nullptr);
    process->terminate();
    QTimer::singleShot(kKillAfterMs, process, [process] {
        if (process->state() != QProcess::NotRunning) process->kill();
    });
}

bool TSpeaker::Speaking() const { return FProcess && FProcess->state() != QProcess::NotRunning; }

QString TSpeaker::Markup(const QString& text, const QStringList& letters)
{
    // A letter standing alone: no letter, digit or apostrophe on either side.
    auto partOfWord = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('\'') || c == QChar(0x2019);
    };
    QString out = QStringLiteral("<speak>");
    for (qsizetype i = 0; i < text.size();) {
        bool marked = false;
        for (const QString& letter : letters) {
            if (letter.isEmpty() || !text.mid(i).startsWith(letter)) continue;
            const qsizetype end = i + letter.size();
            if ((i > 0 && partOfWord(text[i - 1])) || (end < text.size() && partOfWord(text[end]))) continue;
            out += QStringLiteral("<say-as interpret-as=\"characters\">") + letter.toHtmlEscaped() +
                   QStringLiteral("</say-as>");
            i = end;
            marked = true;
            break;
        }
        if (marked) continue;
        out += QString(text[i]).toHtmlEscaped();
        ++i;
    }
    return out + QStringLiteral("</speak>");
}

QString TSpeaker::PlainCaption(QString caption)
{
    caption.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return caption.trimmed();
}

QString TSpeaker::ItemText(const QString& instruction, const QString& answerA, const QString& activityA,
                           const QString& answerB, const QString& activityB)
{
    QStringList lines;
    if (!instruction.trimmed().isEmpty()) lines << instruction.trimmed();
    auto choice = [&lines](const QString& answer, const QString& activity) {
        const QString caption = PlainCaption(answer);
        if (caption.isEmpty() && activity.trimmed().isEmpty()) return;
        lines << (caption.isEmpty() ? activity.trimmed()
                                    : caption + QStringLiteral(": ") + activity.trimmed());
    };
    choice(answerA, activityA);
    choice(answerB, activityB);
    return lines.join(QLatin1Char('\n'));
}

QString TSpeaker::FirstItemText(const std::vector<std::string>& lines)
{
    const TAdminText text(lines);
    QString instruction, answerA = QStringLiteral("&A"), answerB = QStringLiteral("&B"), activityA, activityB;
    bool itemOne = false;
    for (int page = 1; page <= kPagesBeforeFirstItem && text.HasPage(page); ++page) {
        for (const TAdminCommand& c : text.PageCommands(page)) {
            if (c.Command != 'I') continue;
            const QString value = QString::fromStdString(c.Text);
            switch (c.Selector) {
            case 'I':
                instruction = value;
                break;
            case '1':
                answerA = value;
                break;
            case '2':
                answerB = value;
                break;
            case 'A':
                activityA = value;
                break;
            case 'B':
                activityB = value;
                break;
            case 'N':
                itemOne = value.trimmed().toInt() == 1;
                break;
            default:
                break;
            }
        }
        if (itemOne) return ItemText(instruction, answerA, activityA, answerB, activityB);
    }
    return {};
}
