/*
 * Builds the response editor: one TResponseEdit per item, placed in columns on a sheet inside a
 * white scroll box, beside the shared answer panel with an Errors only check added to it.
 * SetResponses turns each response character into a choice number by the codes of the list from
 * SetChoices, so SetChoices must come first. GetResponses reads back each box's code, and
 * IsChanged compares that with the kept copy. The dialog filters the events of every box, of the
 * Yes and No buttons, the check and its panel, so its navigation keys run before a box sees them
 * and a box that takes the focus is scrolled into view.
 */
#include "entry/ResponseEditForm.h"

#include "app/HelpContexts.h"
#include "entry/AnswerPanel.h"
#include "entry/ResponseEdit.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QVBoxLayout>

namespace {

constexpr int kColumnItems = 20;
// Rounds up, so a last column that is not full still counts: with 144 items, (144 + 19) / 20 gives
// 8 columns.
constexpr int kColumns = (ZIA_ITEMS + kColumnItems - 1) / kColumnItems;
// Places in the default font: box n in column c and row r at left 85c - 80,
// top 25r - 20, 80 x 20 pixels.
constexpr int kBoxWidth = 80;
constexpr int kBoxHeight = 20;
constexpr int kColumnStep = 85;
constexpr int kRowStep = 25;
constexpr int kSheetMargin = 5;

// Items count from 1: item 45 gives column (44 / 20) + 1 = 3 and row (44 % 20) + 1 = 5.
int ColumnOf(int item) { return (item - 1) / kColumnItems + 1; }
int RowOf(int item) { return (item - 1) % kColumnItems + 1; }

}  // namespace

TResponseEditForm::TResponseEditForm(QWidget* parent)
    : TEntryDialog(parent,
                   Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                       Qt::WindowCloseButtonHint,
                   HelpContext::ResponseEditor)
{
    setObjectName(QStringLiteral("ResponseEditForm"));
    setWindowTitle(QStringLiteral("Edit responses"));
    setSizeGripEnabled(true);
    // The size grip is a child that Qt creates, so it can only be named once setSizeGripEnabled
    // has made it.
    if (auto* grip = findChild<QSizeGrip*>()) grip->setObjectName(QStringLiteral("SizeGrip"));

    FBoxSheet = new QWidget;
    FBoxSheet->setObjectName(QStringLiteral("ResponseSheet"));
    FScrollBox = MakeWhiteScrollBox(QStringLiteral("Response"), QStringLiteral("Edit responses"), FBoxSheet);
    for (int item = 1; item <= ZIA_ITEMS; ++item) {
        auto* box = new TResponseEdit(FBoxSheet);
        // Numbers are padded to three digits, so item 7 becomes "Response007Edit".
        box->setObjectName(QStringLiteral("Response%1Edit").arg(item, 3, 10, QLatin1Char('0')));
        box->SetItem(item);
        // The dialog filters each box's events, which is how DialogKey and the scroll on focus
        // reach the boxes.
        box->installEventFilter(this);
        FBoxes[item - 1] = box;
    }
    FScrollBox->setWidget(FBoxSheet);

    // The answers: Yes and No from the shared panel, then Errors only in a
    // small panel of its own; a click anywhere on that panel flips the box.
    FErrorsOnlyPanel = new QFrame(AnswerPanel());
    FErrorsOnlyPanel->setObjectName(QStringLiteral("ErrorsOnlyPanel"));
    FErrorsOnlyPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    FErrorsOnlyPanel->setToolTip(QStringLiteral("Select only improper responses"));
    FErrorsOnlyCheck = new QCheckBox(QStringLiteral("&Errors only"), FErrorsOnlyPanel);
    FErrorsOnlyCheck->setObjectName(QStringLiteral("ErrorsOnlyCheck"));
    FErrorsOnlyCheck->setToolTip(FErrorsOnlyPanel->toolTip());
    auto* inPanel = new QHBoxLayout(FErrorsOnlyPanel);
    inPanel->addWidget(FErrorsOnlyCheck);
    // The filter on the panel lets a press on the panel itself toggle the check, in eventFilter.
    FErrorsOnlyPanel->installEventFilter(this);
    AnswerPanel()->AddControl(FErrorsOnlyPanel);
    connect(FErrorsOnlyCheck, &QCheckBox::toggled, this, [this] { ApplyErrorsOnly(); });
    for (QWidget* w : {static_cast<QWidget*>(YesButton()), static_cast<QWidget*>(NoButton()),
                       static_cast<QWidget*>(FErrorsOnlyCheck)})
        w->installEventFilter(this);

    // Tab: the items in order, then Yes, No and Errors only.
    for (int item = 1; item < ZIA_ITEMS; ++item) setTabOrder(Box(item), Box(item + 1));
    setTabOrder(Box(ZIA_ITEMS), YesButton());
    setTabOrder(YesButton(), NoButton());
    setTabOrder(NoButton(), FErrorsOnlyCheck);

    auto* row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("ResponseEditLayout"));
    row->addWidget(FScrollBox, 1);
    row->addWidget(AnswerPanel());
    ApplyFontDistances();
    // Editing starts at item 1; this comes after ApplyFontDistances so the boxes already have
    // their places.
    Box(1)->setFocus();
}

TResponseEditForm::~TResponseEditForm() = default;

// Every distance follows the font: the boxes, their places and the margins
// grow in proportion to a larger font, so its digits fit their boxes.
void TResponseEditForm::ApplyFontDistances()
{
    const int m = FontScaled(this, 10);
    layout()->setContentsMargins(m, m, m, m);
    layout()->setSpacing(m);
    PlaceBoxes();
    // The panel's width is fixed to its hint, so a wider dialog gives all the extra room to the
    // scroll box, which has stretch 1.
    AnswerPanel()->setFixedWidth(AnswerPanel()->sizeHint().width());

    const QSize smallest(FontScaled(this, SmallestSide), FontScaled(this, SmallestSide));
    setMinimumSize(smallest.expandedTo(layout()->minimumSize()));
    // Opens showing every box when the screen has room for them.
    const int frame = 2 * FScrollBox->frameWidth();
    // Width is the sheet and the scroll box frame, the spacing m between the two widgets, the
    // panel, and the margins m on both sides; height is the taller of the framed sheet and the
    // panel, plus both margins.
    const QSize whole(FBoxSheet->width() + frame + m + AnswerPanel()->width() + 2 * m,
                      std::max(FBoxSheet->height() + frame, AnswerPanel()->minimumSizeHint().height()) +
                          2 * m);
    QSize room = whole;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        room = screen->availableGeometry().size() * 9 / 10;
    // Capped at nine tenths of the screen, but never below the minimum size, even when that
    // overflows the room.
    resize(whole.boundedTo(room).expandedTo(minimumSize()));
}

void TResponseEditForm::PlaceBoxes()
{
    const int width = FontScaled(this, kBoxWidth);
    const int height = FontScaled(this, kBoxHeight);
    for (int item = 1; item <= ZIA_ITEMS; ++item) {
        const int c = ColumnOf(item);
        const int r = RowOf(item);
        // The whole distance is scaled in a single call: item 45, in column 3 and row 5, lies at
        // left 85 * 3 - 80 = 175 and top 25 * 5 - 20 = 105 in the default font.
        Box(item)->setGeometry(FontScaled(this, kColumnStep * c - (kColumnStep - kSheetMargin)),
                               FontScaled(this, kRowStep * r - (kRowStep - kSheetMargin)), width, height);
    }
    // The sheet's fixed size sets the scroll range: 85 * 8 + 5 = 685 by 25 * 20 + 5 = 505 in the
    // default font with eight columns.
    FBoxSheet->setFixedSize(FontScaled(this, kColumnStep * kColumns + kSheetMargin),
                            FontScaled(this, kRowStep * kColumnItems + kSheetMargin));
}

void TResponseEditForm::changeEvent(QEvent* event)
{
    TEntryDialog::changeEvent(event);
    // A font change can arrive before the constructor has made the sheet; until then there is
    // nothing to place.
    if (event->type() == QEvent::FontChange && FBoxSheet) ApplyFontDistances();
}

void TResponseEditForm::SetChoices(const QString& text)
{
    if (text == FChoices) return;
    FChoices = text;
    // Each box checks its own value against the new list: a value above the new count becomes 1.
    for (TResponseEdit* box : FBoxes) box->SetChoices(text);
}

void TResponseEditForm::SetResponses(const TResponses& responses)
{
    FStartResponses = responses;
    const TResponseChoice choices(FChoices);
    for (int item = 1; item <= ZIA_ITEMS; ++item) {
        // The first choice with a matching code wins; a character that no code matches leaves
        // value 0, no answer.
        const QChar ch = QChar::fromLatin1(responses[item - 1]);
        int value = 0;
        for (int i = 1; i <= choices.ChoiceCount() && value == 0; ++i)
            if (choices.ChoiceCode(i) == ch) value = i;
        Box(item)->SetValue(value);
        // SetValue does not touch the modified flag, so it is cleared here, and loaded answers do
        // not count as edits.
        Box(item)->SetModified(false);
    }
}

TResponses TResponseEditForm::GetResponses() const
{
    TResponses responses{};
    for (int item = 1; item <= ZIA_ITEMS; ++item) {
        const QChar code = Box(item)->Code();
        // A code outside Latin-1 cannot be stored in a response character, so it is saved as "*",
        // the same as no answer.
        responses[item - 1] = code.unicode() < 256 ? code.toLatin1() : '*';
    }
    return responses;
}

void TResponseEditForm::SetLanguage(int language)
{
    // The caller's caption ends with the display name: the hyphen follows it directly.
    setWindowTitle(windowTitle() +
                   (language == 2 ? QStringLiteral("- French") : QStringLiteral("- English")));
}

// Responses are compared, not the boxes' modified flags, so stepping a box away and back again
// counts as no change.
bool TResponseEditForm::IsChanged() const { return GetResponses() != FStartResponses; }

TResponseEdit* TResponseEditForm::CurrentBox() const
{
    QWidget* focus = focusWidget();
    for (TResponseEdit* box : FBoxes)
        if (box == focus) return box;
    return nullptr;
}

TResponseEdit* TResponseEditForm::ShownFrom(int item, int step) const
{
    // Skips hidden boxes (hidden by Errors only) and disabled ones. The loop stops outside 1 to
    // ZIA_ITEMS, so a search that starts out of range returns null at once.
    for (int n = item; n >= 1 && n <= ZIA_ITEMS; n += step)
        if (!Box(n)->isHidden() && Box(n)->isEnabled()) return Box(n);
    return nullptr;
}

void TResponseEditForm::FocusBox(TResponseEdit* box)
{
    // A null box leaves the focus where it is, which is what happens when a move finds nothing
    // shown.
    if (box) box->setFocus(Qt::OtherFocusReason);
}

void TResponseEditForm::ApplyErrorsOnly()
{
    const bool errorsOnly = FErrorsOnlyCheck->isChecked();
    // From the last box up, so the focus never wanders down the boxes about to hide.
    for (int item = ZIA_ITEMS; item >= 1; --item) Box(item)->setHidden(errorsOnly && Box(item)->Value() != 0);
    // Only when no box is shown does the message appear. When the check is off this happens only
    // if every box is disabled.
    if (TResponseEdit* first = ShownFrom(1, 1)) {
        FocusBox(first);
        return;
    }
    ShowMessageBox(QGuiApplication::applicationDisplayName(), QStringLiteral("No errors detected"),
                   TMsgKind::Information, QMessageBox::Ok);
    // The focus goes to Yes when UpdateYesButton leaves it enabled, else to No, because no box is
    // left to take it.
    UpdateYesButton();
    if (YesButton()->isEnabled()) {
        YesButton()->setFocus(Qt::OtherFocusReason);
    } else {
        NoButton()->setFocus(Qt::OtherFocusReason);
    }
}

bool TResponseEditForm::CloseWithYes()
{
    bool allAnswered = true;
    // One box with value 0 is enough to ask before closing.
    for (const TResponseEdit* box : FBoxes) allAnswered = allAnswered && box->Value() != 0;
    if (allAnswered) return true;
    const auto answer = ShowMessageBox(QGuiApplication::applicationDisplayName(),
                                       QStringLiteral("Not all responses are valid."), TMsgKind::Warning,
                                       QMessageBox::Ok | QMessageBox::Cancel);
    // Ok accepts the unanswered boxes as they are; Cancel keeps the dialog open.
    if (answer == QMessageBox::Ok) return true;
    // Show just the boxes still to answer.
    if (FErrorsOnlyCheck->isChecked()) {
        // setChecked(true) on a box that is already checked emits no toggled signal, so the filter
        // is applied again directly, picking up boxes answered since then.
        ApplyErrorsOnly();
    } else {
        FErrorsOnlyCheck->setChecked(true);
    }
    return false;
}

bool TResponseEditForm::CloseOtherwise()
{
    // Unchanged responses close without asking.
    if (!IsChanged()) return true;
    return ShowMessageBox(QGuiApplication::applicationDisplayName(),
                          QStringLiteral("Changes will not be saved."), TMsgKind::Warning,
                          QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

bool TResponseEditForm::DialogKey(QObject* watched, int key, Qt::KeyboardModifiers modifiers)
{
    auto* box = qobject_cast<TResponseEdit*>(watched);
    // With any modifier, Shift included, the key is left to the widget and the dialog, so
    // combinations such as Shift+Tab keep their usual meaning.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier))
        return false;
    switch (key) {
    // Home and End work from any watched widget, the buttons and the check as well, and need no
    // current box.
    case Qt::Key_Home:
        FocusBox(ShownFrom(1, 1));
        return true;
    case Qt::Key_End:
        FocusBox(ShownFrom(ZIA_ITEMS, -1));
        return true;
    default:
        break;
    }
    if (!box) return false;
    const int item = box->Item();
    const int first = (ColumnOf(item) - 1) * kColumnItems + 1;
    // The column's last item, capped at the item count: column 8 with 144 items runs from 141 to
    // 144.
    const int last = std::min(first + kColumnItems - 1, ZIA_ITEMS);
    switch (key) {
    case Qt::Key_PageUp: {
        // The first shown box of the column; with Errors only that need not
        // be the column's first item, and a hidden box cannot take the focus.
        TResponseEdit* target = ShownFrom(first, 1);
        // The item check keeps the focus where it is when the current box is already the first
        // shown box of its column. The key is consumed either way.
        if (target && target->Item() < item) FocusBox(target);
        return true;
    }
    case Qt::Key_PageDown: {
        TResponseEdit* target = ShownFrom(last, -1);
        if (target && target->Item() > item) FocusBox(target);
        return true;
    }
    case Qt::Key_Up:
        FocusBox(ShownFrom(item - 1, -1));
        return true;
    case Qt::Key_Down:
        FocusBox(ShownFrom(item + 1, 1));
        return true;
    case Qt::Key_Left:
        // A step of one column keeps the row: Left from item 45 tries 25 and then 5, passing over
        // hidden boxes, and stays put when neither is shown.
        FocusBox(ShownFrom(item - kColumnItems, -kColumnItems));
        return true;
    case Qt::Key_Right:
        FocusBox(ShownFrom(item + kColumnItems, kColumnItems));
        return true;
    default:
        return false;
    }
}

bool TResponseEditForm::eventFilter(QObject* watched, QEvent* event)
{
    try {
        switch (event->type()) {
        case QEvent::KeyPress: {
            // The dialog sees its keys before the boxes do.
            const auto* key = static_cast<QKeyEvent*>(event);
            // A key that DialogKey takes is consumed here and never reaches the box.
            if (DialogKey(watched, key->key(), key->modifiers())) return true;
            break;
        }
        case QEvent::FocusIn:
            // The box with the focus is always in sight.
            if (auto* box = qobject_cast<TResponseEdit*>(watched)) {
                const int margin = FontScaled(this, kSheetMargin);
                // The margin keeps a little of the sheet around the box when the scroll area
                // brings it into view.
                FScrollBox->ensureWidgetVisible(box, margin, margin);
            }
            break;
        case QEvent::MouseButtonPress:
            if (watched == FErrorsOnlyPanel && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                FErrorsOnlyCheck->toggle();
                // The press is consumed, so the panel does nothing more with it.
                return true;
            }
            break;
        default:
            break;
        }
    } catch (...) {
        // No key or focus change ends the program: the event goes on as usual.
    }
    // Events the dialog does not take go on to the base dialog's filter.
    return TEntryDialog::eventFilter(watched, event);
}
