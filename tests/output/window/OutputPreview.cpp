// output_preview FILE ZOOM [--font PIXELS] [--shot PNG PAGE]
//
// The Output window on a real display, for the tests that look at it: a main
// window holding the window with FILE opened at ZOOM percent.  Closing the
// main window asks the Output window first, as the program does at exit.
// Reports to standard output: "window" once shown, "pages N", and "close
// yes" or "close no" for each close asked for.  With --shot, the window is
// saved as an image with page PAGE (from 1) in view, and the program ends.
#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QScrollBar>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Defaults.h"
#include "output/window/OutputForm.h"
#include "output/window/RichText.h"
#include "platform/qt/MessageBox.h"

namespace {

class TPreviewWindow : public QMainWindow {
public:
    TOutputForm* Form = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        const bool mayClose = Form->CloseQuery();
        std::printf("close %s\n", mayClose ? "yes" : "no");
        std::fflush(stdout);
        if (mayClose) event->accept();
        else event->ignore();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SetApplicationTitle(QStringLiteral("NorvaSoft ZIA for Windows"));
    if (argc < 3) {
        std::fprintf(stderr, "usage: output_preview FILE ZOOM [--font PIXELS]\n");
        return 2;
    }
    std::string shot;
    int shotPage = 1;
    for (int i = 3; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--font") {
            QFont font = app.font();
            font.setPixelSize(std::atoi(argv[i + 1]));
            app.setFont(font);
        } else if (std::string(argv[i]) == "--shot" && i + 2 < argc) {
            shot = argv[i + 1];
            shotPage = std::atoi(argv[i + 2]);
        }
    }
    TDefaults settings;
    settings.LeftMargin = settings.RightMargin = 0.75f;
    settings.TopMargin = settings.BottomMargin = 0.5f;
    settings.OutputFont.Name = "Times New Roman";
    settings.OutputFont.Size = 11;
    TPreviewWindow window;
    window.setWindowTitle(QStringLiteral("Output preview"));
    auto* form = new TOutputForm(settings, &window);
    window.Form = form;
    window.setCentralWidget(form);
    window.resize(1000, 740);
    form->OpenDocument(argv[1]);
    form->SetZoom(std::atoi(argv[2]));
    form->SetActive(true);
    window.show();
    form->Editor().setFocus();
    if (!shot.empty()) {
        QApplication::processEvents();
        form->Editor().verticalScrollBar()->setValue(form->Editor().PageTopInView(shotPage - 1));
        QApplication::processEvents();
        return window.grab().save(QString::fromStdString(shot)) ? 0 : 1;
    }
    QTimer::singleShot(300, [form] {
        std::printf("pages %d\nwindow\n", form->Editor().PageCount());
        std::fflush(stdout);
    });
    return app.exec();
}
