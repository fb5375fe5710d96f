#include "shell/AboutBox.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(6);

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(20, 16, 20, 16);
    ProductName = new QLabel(QStringLiteral("NorvaSoft ZIA for Windows"), frame);
    QFont big = ProductName->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    ProductName->setFont(big);
    Version = new QLabel(QStringLiteral("Version 2.72"), frame);
    auto* test = new QLabel(QStringLiteral("Zelvenor Interest Assessment: administration, scoring and reports"), frame);
    auto* credit = new QLabel(QStringLiteral("Program by the NorvaSoft development team"), frame);
    auto* publisher = new QLabel(QStringLiteral("Published by NorvaSoft\nCopyright \u00A9 NorvaSoft. All rights reserved."), frame);
    for (QLabel* l : {ProductName, Version, test, credit, publisher}) inner->addWidget(l);
    layout->addWidget(frame);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);

    // Covers the whole box, buttons included, while the program finishes loading.
    LoadingPanel = new QLabel(QStringLiteral("Loading, please wait ..."), this);
    LoadingPanel->setAlignment(Qt::AlignCenter);
    LoadingPanel->setAutoFillBackground(true);
    LoadingPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    QFont loading = LoadingPanel->font();
    loading.setBold(true);
    LoadingPanel->setFont(loading);
    LoadingPanel->raise();
}

void TAboutBox::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LoadingPanel->setGeometry(rect());
}

void TAboutBox::HideLoadingPanel() { LoadingPanel->hide(); }
bool TAboutBox::LoadingPanelVisible() const { return LoadingPanel->isVisible(); }
