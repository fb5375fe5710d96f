#include "output/OutputForm.h"

TOutputForm::TOutputForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OutputForm"));
    setWindowTitle(QStringLiteral("Output"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    resize(500, 293);
}

void TOutputForm::SetFileName(const std::string& name)
{
    FFileName = name.empty() ? "Untitled" : name;
    const QString caption = QStringLiteral("Output - ") + QString::fromStdString(FFileName);
    if (windowTitle() != caption) setWindowTitle(caption);
}
