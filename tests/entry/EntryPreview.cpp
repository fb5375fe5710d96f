// Shows the response editor, the scale score editor or the respondent edit
// dialog on a real display, in the state the screenshots want: the response
// editor half answered with one box focused, the scale editor with a few
// scores, the edit dialog with a respondent half answered.  Reports on standard
// output what a person would see: how many response boxes lie wholly in
// view, and where the window is.
//
//   entry_preview responses|scales|edit [--font PIXELS] [--maximized]
#include "entry/EditForm.h"
#include "entry/ResponseEditForm.h"
#include "entry/ScaleEditForm.h"
#include "entry/FilteredEdit.h"
#include "entry/ResponseEdit.h"
#include "platform/qt/Idle.h"

#include <QApplication>
#include <QScrollArea>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void Report(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    std::printf("window %d %d %d %d\n", frame.x(), frame.y(), frame.width(), frame.height());
    if (const QWidget* focus = QApplication::focusWidget())
        std::printf("focus %s\n", focus->objectName().toUtf8().constData());
    if (const auto* area = window->findChild<QScrollArea*>(QStringLiteral("ResponseScrollBox"))) {
        const QWidget* viewport = area->viewport();
        int visible = 0;
        for (const TResponseEdit* box : window->findChildren<TResponseEdit*>()) {
            const QRect at(box->mapTo(viewport, QPoint(0, 0)), box->size());
            if (!box->isHidden() && viewport->rect().contains(at)) ++visible;
        }
        std::printf("visible %d\n", visible);
    }
    if (const auto* area = window->findChild<QScrollArea*>(QStringLiteral("ScaleScrollBox"))) {
        const QWidget* viewport = area->viewport();
        int rows = 0;
        for (const TFEdit* field : window->findChildren<TFEdit*>()) {
            const QRect at(field->mapTo(viewport, QPoint(0, 0)), field->size());
            if (viewport->rect().contains(at)) ++rows;
        }
        std::printf("rows %d\n", rows);
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // As the program names itself: message boxes take the name as their caption.
    QGuiApplication::setApplicationName(QStringLiteral("NorvaSoft ZIA for Windows"));
    InstallIdleDispatch();
    const std::string which = argc > 1 ? argv[1] : "responses";
    bool maximized = false;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--maximized")) maximized = true;
        if (!std::strcmp(argv[i], "--font") && i + 1 < argc) {
            QFont font = QApplication::font();
            font.setPixelSize(std::atoi(argv[++i]));
            QApplication::setFont(font);
        }
    }

    std::unique_ptr<TEntryDialog> dialog;
    QWidget* focus = nullptr;
    if (which == "edit") {
        auto form = std::make_unique<TEditForm>();
        TRespData record;
        record.SetLastName("Lindqvist");
        record.SetFirstName("Sam");
        record.SetMiddleName("Q");
        record.SetIDNumber("1001");
        record.SetGender("F");
        record.Age = 29;
        const char pattern[] = "ABBAB";
        for (int i = 0; i < ZIA_ITEMS / 2; ++i) record.Responses[i] = pattern[i % 5];
        form->LoadRecord(record);
        form->SetMultiple(true);
        focus = form->LastNameEdit();
        dialog = std::move(form);
    } else if (which == "scales") {
        auto form = std::make_unique<TScaleEditForm>();
        form->setWindowTitle(QStringLiteral("Edit scale scores: Tremblay, Luc"));
        form->SetHeading(QStringLiteral("Keep changes?"));
        form->SetFieldWidth(QStringLiteral("#0"));
        form->SetFieldFormat(QStringLiteral("9"));
        form->SetRange(0, 24);
        form->SetScores({12, 7, 0, 24, 3, 18, 9, 1, 22, 5, 14, 0});
        focus = form->Field(4);
        dialog = std::move(form);
    } else {
        auto form = std::make_unique<TResponseEditForm>();
        form->setWindowTitle(QStringLiteral("Edit responses: Lindqvist, Sam Q, #1001"));
        form->SetChoices(QStringLiteral(" : |A:A|B:B"));
        // The first half answered (one blank among them, one invalid mark), the rest never entered.
        TResponses responses;
        responses.fill('*');
        const char pattern[] = "ABBAB";
        for (int i = 0; i < ZIA_ITEMS / 2; ++i) responses[i] = pattern[i % 5];
        responses[9] = ' ';
        responses[30] = 'x';
        form->SetResponses(responses);
        form->SetLanguage(0);
        focus = form->Box(37);
        dialog = std::move(form);
    }
    if (maximized) dialog->setWindowState(Qt::WindowMaximized);
    QTimer::singleShot(300, [&] { focus->setFocus(Qt::OtherFocusReason); });
    QTimer::singleShot(1500, [&] { Report(dialog.get()); });
    const int result = dialog->exec();
    Report(dialog.get());
    if (const auto* scales = dynamic_cast<const TScaleEditForm*>(dialog.get())) {
        std::string line = "scores";
        for (const int score : scales->GetScores()) line += " " + std::to_string(score);
        std::printf("%s\n", line.c_str());
    }
    std::printf("result %d\n", result);
    return 0;
}
