/*
 * Covers every screen with a navy, frameless background that never takes focus. ShowAll puts this
 * widget on the first screen and, the first time each is needed, creates an extra parentless
 * window for every further screen, reusing it on later calls. HideAll hides them all, and Windows
 * and IsBackground let callers recognise these windows.
 */
#include "admin/window/BackForm.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

namespace {
// WindowDoesNotAcceptFocus keeps a click on the background from taking focus away from the window
// in front.
constexpr Qt::WindowFlags kBackFlags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;

void Paint(QWidget* window)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 128));  // navy
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}
}  // namespace

TBackForm::TBackForm(QWidget* parent) : QWidget(parent, kBackFlags)
{
    setObjectName(QStringLiteral("BackForm"));
    setWindowTitle(QStringLiteral("Background"));
    Paint(this);
}

TBackForm::~TBackForm() = default;

void TBackForm::Cover(QWidget* window, const QRect& area)
{
    // The geometry is set before showing as well, so the window first appears in its place.
    window->setGeometry(area);
    window->show();
    // Some window managers place a new window themselves: put it back.
    window->setGeometry(area);
}

void TBackForm::ShowAll()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // When no screen is reported, a 1024 by 768 area at the origin is used.
    const QRect first = screens.isEmpty() ? QRect(0, 0, 1024, 768) : screens.first()->geometry();
    Cover(this, first);
    for (qsizetype i = 1; i < screens.size(); ++i) {
        // Entry i - 1 of FOthers serves screen i, and a window is added only when the list is too
        // short.
        if (FOthers.size() < static_cast<std::size_t>(i)) {
            auto other = std::make_unique<QWidget>(nullptr, kBackFlags);
            other->setObjectName(QStringLiteral("BackForm%1").arg(i + 1));
            other->setWindowTitle(QStringLiteral("Background"));
            Paint(other.get());
            FOthers.push_back(std::move(other));
        }
        Cover(FOthers[i - 1].get(), screens[i]->geometry());
    }
}

void TBackForm::HideAll()
{
    hide();
    for (auto& other : FOthers) other->hide();
}

std::vector<QWidget*> TBackForm::Windows() const
{
    std::vector<QWidget*> windows{const_cast<TBackForm*>(this)};
    for (const auto& other : FOthers) windows.push_back(other.get());
    return windows;
}

bool TBackForm::IsBackground(const QWidget* widget) const
{
    if (widget == this) return true;
    for (const auto& other : FOthers)
        if (other.get() == widget) return true;
    return false;
}
