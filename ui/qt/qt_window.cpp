#include "ui/qt/qt_window.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRawFont>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include "ui/framework/shown_marks.h"
#include "ui/framework/translation.h"
#include "ui/framework/window_rules.h"
#include "ui/qt/drawn_as_enabled_style.h"
#include "ui/qt/qt_answer_chart.h"
#include "ui/qt/ui_fonts.h"

// The icon lives in this static library's resources, which the linker would
// drop unless something names them.
static void InitUiResources()
{
    Q_INIT_RESOURCE(ui);
}

namespace ombrivote {

namespace {

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect Pixels(const TwipsRect& place)
{
    return {TwipsToPixels(place.left), TwipsToPixels(place.top), TwipsToPixels(place.width),
            TwipsToPixels(place.height)};
}

QColor ToQColor(const Rgb& rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

Qt::Alignment ToQtAlignment(const ControlLayout& control)
{
    const Qt::Alignment horizontal = control.align == HorizontalAlign::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
    const Qt::Alignment vertical = control.verticalAlign == VerticalAlign::Centre ? Qt::AlignVCenter : Qt::AlignTop;
    return horizontal | vertical;
}

// A label whose wrapped lines stand further apart than the font's own
// spacing (ControlLayout::lineSpacing), wrapped by WrappedLines as Win32's
// are. Its text is plain, as a QLabel's.
class SpacedLabel final : public QLabel {
public:
    SpacedLabel(const QString& text, double lineSpacing, QWidget* parent)
        : QLabel(text, parent), m_lineSpacing(lineSpacing)
    {
        setWordWrap(true);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return static_cast<int>(Lines(width).size()) * LineHeight(); }
    QSize sizeHint() const override { return {width(), heightForWidth(width())}; }
    QSize minimumSizeHint() const override { return {1, LineHeight()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        const QRect inside = contentsRect();
        int top = inside.top();
        for (const QString& line : Lines(inside.width())) {
            painter.drawText(QRect(inside.left(), top, inside.width(), LineHeight()),
                             static_cast<int>(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop, line);
            top += LineHeight();
        }
    }

private:
    int LineHeight() const { return SpacedLineHeight(fontMetrics().height(), m_lineSpacing); }
    std::vector<QString> Lines(int width) const
    {
        const QFontMetrics metrics = fontMetrics();
        std::vector<QString> lines;
        for (const std::u16string& line :
             WrappedLines<std::u16string>(text().toStdU16String(), width, [&metrics](const std::u16string& piece) {
                 return metrics.horizontalAdvance(QString::fromStdU16String(piece));
             }))
            lines.push_back(QString::fromStdU16String(line));
        return lines;
    }

    double m_lineSpacing;
};

// A one-line label whose text, too wide for it, ends in an ellipsis within
// its width (ControlLayout::elides), in its alignment and colours.
class ElidedLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        const QRect inside = contentsRect();
        painter.drawText(inside, static_cast<int>(alignment()) | Qt::TextSingleLine,
                         fontMetrics().elidedText(text(), Qt::ElideRight, inside.width()));
    }
};

// A text box of several lines (ControlLayout::multiLine): Tab leaves it,
// and leaving it is its editing done.
class LinesBox final : public QPlainTextEdit {
public:
    explicit LinesBox(QWidget* parent) : QPlainTextEdit(parent) { setTabChangesFocus(true); }

    std::function<void()> left;

protected:
    void focusOutEvent(QFocusEvent* event) override
    {
        QPlainTextEdit::focusOutEvent(event);
        if (left)
            left();
    }
};

// A box the user types in, of one line or several; a read-only box is none.
bool IsTextBox(const QWidget* widget)
{
    const auto* lines = qobject_cast<const QPlainTextEdit*>(widget);
    return qobject_cast<const QLineEdit*>(widget) || (lines && !lines->isReadOnly());
}

// `palette` with its disabled colours the active ones.
QPalette DisabledAsActive(QPalette palette)
{
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colourRole = static_cast<QPalette::ColorRole>(role);
        palette.setBrush(QPalette::Disabled, colourRole, palette.brush(QPalette::Active, colourRole));
    }
    return palette;
}

// The widget of a drawn control's kind, with its text and the settings of
// its kind; not yet named, coloured, placed or wired.
QWidget* MakeWidget(const ControlLayout& control, const QString& text, QWidget* parent)
{
    switch (control.kind) {
    case ControlKind::Label: {
        QLabel* label = nullptr;
        if (control.wraps && control.lineSpacing > 0)
            label = new SpacedLabel(text, control.lineSpacing, parent);
        else if (control.elides)
            label = new ElidedLabel(text, parent);
        else
            label = new QLabel(text, parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(ToQtAlignment(control));
        label->setWordWrap(control.wraps);
        return label;
    }
    case ControlKind::Button:
        return new QPushButton(text, parent);
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(text, parent);
        box->setChecked(control.checked);
        return box;
    }
    case ControlKind::TextBox: {
        if (control.multiLine) {
            auto* lines = new LinesBox(parent);
            lines->setPlainText(text);
            if (control.readOnly) {
                lines->setReadOnly(true);
                lines->setLineWrapMode(QPlainTextEdit::NoWrap);
            }
            return lines;
        }
        auto* edit = new QLineEdit(text, parent);
        if (control.maxLength > 0)
            edit->setMaxLength(control.maxLength);
        return edit;
    }
    case ControlKind::Frame:
        return new QGroupBox(text, parent);
    case ControlKind::Chart:
        return new QtAnswerChart(parent);
    case ControlKind::List: {
        auto* list = new QListWidget(parent);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        return list;
    }
    case ControlKind::Timer:
        break;
    }
    return nullptr;  // a timer is no widget (QtWindow::CreateTimer)
}

// The layout's background and text colours, where it gives them.
void SetColours(QWidget& widget, const ControlLayout& control)
{
    if (!control.background && !control.foreground)
        return;
    QPalette palette = widget.palette();
    if (control.background) {
        palette.setColor(QPalette::Window, ToQColor(*control.background));
        palette.setColor(QPalette::Base, ToQColor(*control.background));
        widget.setAutoFillBackground(true);
    }
    if (control.foreground) {
        palette.setColor(QPalette::WindowText, ToQColor(*control.foreground));
        palette.setColor(QPalette::Text, ToQColor(*control.foreground));
        // Its own colour would hide that it is disabled.
        if (control.kind == ControlKind::Label)
            palette.setColor(QPalette::Disabled, QPalette::WindowText, ToQColor(DisabledForeground));
    }
    widget.setPalette(palette);
}

// At the layout's place; a label that sizes itself keeps its left and top
// and takes the size of its text.
void Place(QWidget& widget, const ControlLayout& control)
{
    const QRect place = Pixels(control.place);
    if (control.sizesToText) {
        widget.move(place.topLeft());
        widget.adjustSize();
    } else {
        widget.setGeometry(place);
    }
}

// The key as the behaviour names it; nothing for a key it never acts on,
// or one pressed with Ctrl, Alt or Meta (the toolkit's own shortcuts).
std::optional<KeyPress> NamedKeyOf(const QKeyEvent& event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return KeyPress{KeyPress::Named::Letter, static_cast<char>('A' + (key - Qt::Key_A))};
    switch (key) {
    case Qt::Key_Space:
        return KeyPress{KeyPress::Named::Space};
    case Qt::Key_Right:
        return KeyPress{KeyPress::Named::Right};
    case Qt::Key_Escape:
        return KeyPress{KeyPress::Named::Escape};
    case Qt::Key_F11:
        return KeyPress{KeyPress::Named::F11};
    default:
        return std::nullopt;
    }
}

std::optional<KeyPress> KeyOf(const QKeyEvent& event)
{
    std::optional<KeyPress> key = NamedKeyOf(event);
    if (key)
        key->repeat = event.isAutoRepeat();
    return key;
}

ScreenRect ToScreenRect(const QRect& rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

Qt::WindowFlags FlagsFor(const WindowLayout& layout)
{
    if (layout.minMaxButtons && !layout.fixedBorder)
        return Qt::Window;
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (layout.minMaxButtons)
        flags |= Qt::WindowMinMaxButtonsHint;
    if (layout.fixedBorder)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    return flags;
}

}  // namespace

QtWindow::QtWindow(const WindowLayout& layout, QWidget* parent) : QWidget(parent, FlagsFor(layout)), m_layout(layout)
{
    InitUiResources();
    // The texts are the layout's; translations are looked up by window.
    setObjectName(FromUtf8(layout.name));
    setWindowTitle(FromUtf8(Translate(layout.name, layout.caption)));
    if (layout.cogwheelIcon)
        setWindowIcon(QIcon(QStringLiteral(":/icons/cogwheels.xpm")));
    setFont(FontFor(layout.font));
    const QSize client(TwipsToPixels(layout.clientWidth), TwipsToPixels(layout.clientHeight));
    if (layout.fixedBorder)
        setFixedSize(client);
    else
        resize(client);
    // Not smaller than the layout's smallest client area, nor made larger
    // than the screen's work area by it (a small screen at a high density).
    if (const std::optional<ScreenSize> smallest = MinimumClient(layout)) {
        const ScreenRect area = WorkArea();
        setMinimumSize(area.width > 0 ? std::min(smallest->width, area.width) : smallest->width,
                       area.height > 0 ? std::min(smallest->height, area.height) : smallest->height);
    }

    for (const ControlLayout& control : layout.controls)
        CreateControl(control);
    SetTabOrder();
    installEventFilter(this);

    if (!layout.enabled) {
        setEnabled(false);
        DrawDisabledAsEnabled();
    }
}

void QtWindow::CreateControl(const ControlLayout& control)
{
    if (control.kind == ControlKind::Timer) {
        CreateTimer(control);
        return;
    }
    QWidget* parent = control.parent.empty() ? this : Control(control.parent);
    QWidget* widget = MakeWidget(control, TranslatedText(control), parent);
    widget->setObjectName(FromUtf8(control.name));
    if (control.font)
        widget->setFont(FontFor(*control.font));
    SetColours(*widget, control);
    Place(*widget, control);
    if (!control.visible)
        widget->setVisible(false);
    if (!control.enabled)
        widget->setEnabled(false);
    if (!control.accessibleName.empty())
        widget->setAccessibleName(FromUtf8(Translate(m_layout.name, control.accessibleName)));
    if (!qobject_cast<QLineEdit*>(widget))
        widget->installEventFilter(this);
    Wire(*widget, control);
    m_controls.emplace(std::string(control.name), widget);
}

QString QtWindow::TranslatedText(const ControlLayout& control) const
{
    if (control.text.empty())
        return {};
    return FromUtf8(Translate(m_layout.name, control.text));
}

void QtWindow::CreateTimer(const ControlLayout& control)
{
    auto* timer = new QTimer(this);
    timer->setObjectName(FromUtf8(control.name));
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(control.intervalMs);
    const std::string name(control.name);
    connect(timer, &QTimer::timeout, this, [this, name] {
        if (m_events)
            m_events->Timer(name);
    });
    m_timers.emplace(name, timer);
}

void QtWindow::Wire(QWidget& widget, const ControlLayout& control)
{
    const std::string name(control.name);
    if (auto* box = qobject_cast<QCheckBox*>(&widget)) {
        connect(box, &QCheckBox::toggled, this, [this, name] {
            if (m_events)
                m_events->Click(name);
        });
    } else if (auto* button = qobject_cast<QPushButton*>(&widget)) {
        connect(button, &QPushButton::clicked, this, [this, name] {
            if (m_events)
                m_events->Click(name);
        });
    } else if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
        connect(edit, &QLineEdit::textEdited, this, [this, name] {
            if (m_events)
                m_events->Changed(name);
        });
        // Enter pressed in it, or the focus gone elsewhere.
        connect(edit, &QLineEdit::editingFinished, this, [this, name] {
            if (m_events)
                m_events->EditingDone(name);
        });
    } else if (auto* lines = dynamic_cast<LinesBox*>(&widget)) {
        // Its text set by the program comes here too, as a behaviour expects.
        connect(lines, &QPlainTextEdit::textChanged, this, [this, name] {
            if (m_events)
                m_events->Changed(name);
        });
        lines->left = [this, name] {
            if (m_events)
                m_events->EditingDone(name);
        };
    } else if (auto* list = qobject_cast<QListWidget*>(&widget)) {
        // Enter or a double click on a row.
        connect(list, &QListWidget::itemActivated, this, [this, name] {
            if (m_events)
                m_events->Click(name);
        });
    }
}

void QtWindow::SetTabOrder()
{
    const std::vector<const ControlLayout*> chain = TabChain(m_layout);
    for (std::size_t i = 1; i < chain.size(); ++i)
        setTabOrder(Control(chain[i - 1]->name), Control(chain[i]->name));
}

void QtWindow::DrawDisabledAsEnabled()
{
    // As Windows draws a disabled top-level window: its controls look as
    // they do enabled, and only take no input. Every control inherits the
    // window's palette, whose disabled colours are the active ones (the
    // text of the text boxes is drawn from it), and is drawn by a style that
    // takes it as enabled (the frames and faces the style draws by state).
    setPalette(DisabledAsActive(palette()));
    // A control with colours of its own has its own palette, and its own
    // disabled colours (a label's grey text).
    for (QWidget* child : findChildren<QWidget*>())
        if (child->testAttribute(Qt::WA_SetPalette))
            child->setPalette(DisabledAsActive(child->palette()));

    // A widget's style does not pass to its children, so each gets it. The
    // window owns it; QObject deletes it after the child widgets.
    auto* style = new DrawnAsEnabledStyle;
    style->setParent(this);
    setStyle(style);
    for (QWidget* child : findChildren<QWidget*>())
        child->setStyle(style);
}

QWidget* QtWindow::Control(std::string_view name) const
{
    const auto found = m_controls.find(name);
    return found == m_controls.end() ? nullptr : found->second;
}

QTimer* QtWindow::Timer(std::string_view name) const
{
    const auto found = m_timers.find(name);
    return found == m_timers.end() ? nullptr : found->second;
}

std::string QtWindow::Text(std::string_view control) const
{
    QWidget* widget = Control(control);
    QString text;
    if (auto* label = qobject_cast<QLabel*>(widget))
        text = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        text = button->text();
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        text = edit->text();
    else if (auto* lines = qobject_cast<QPlainTextEdit*>(widget))
        text = lines->toPlainText();
    else if (auto* frame = qobject_cast<QGroupBox*>(widget))
        text = frame->title();
    return text.toStdString();
}

void QtWindow::SetText(std::string_view control, std::string_view text)
{
    const ControlLayout* layout = m_layout.Control(control);
    QWidget* widget = Control(control);
    if (!layout || !widget)
        return;
    const TextUpdate update = UpdateForText(*layout, Text(control), text);
    if (update == TextUpdate::Keep)
        return;
    if (layout->readOnly) {
        SetReadOnlyText(*layout, text);
        return;
    }
    const QString value = FromUtf8(text);
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(value);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(value);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // setText puts the cursor at the end.
        const int cursor = CaretAfterSetText(edit->cursorPosition(), static_cast<int>(edit->text().size()),
                                             static_cast<int>(value.size()));
        edit->setText(value);
        edit->setCursorPosition(cursor);
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
        QTextCursor caret = lines->textCursor();
        const int cursor = CaretAfterSetText(caret.position(), static_cast<int>(lines->toPlainText().size()),
                                             static_cast<int>(value.size()));
        lines->setPlainText(value);
        caret.setPosition(cursor);
        lines->setTextCursor(caret);
    } else if (auto* frame = qobject_cast<QGroupBox*>(widget))
        frame->setTitle(value);
    if (update == TextUpdate::SetAndMeasure)
        widget->adjustSize();
}

void QtWindow::SetReadOnlyText(const ControlLayout& layout, std::string_view text)
{
    auto* lines = qobject_cast<QPlainTextEdit*>(Control(layout.name));
    if (!lines)
        return;
    // The marks its font lacks would come from another font, of another
    // width, and a fixed-pitch table's columns would no longer line up.
    const QRawFont font = QRawFont::fromFont(lines->font());
    const QString value = QString::fromStdU16String(TextAFontShows<char16_t>(
        FromUtf8(text).toStdU16String(), [&font](char16_t c) { return font.supportsCharacter(QChar(c)); }));
    if (value == lines->toPlainText())
        return;
    // The reader keeps their place in it.
    const int across = lines->horizontalScrollBar()->value();
    const int down = lines->verticalScrollBar()->value();
    lines->setPlainText(value);
    lines->horizontalScrollBar()->setValue(across);
    lines->verticalScrollBar()->setValue(down);
}

void QtWindow::SetVisible(std::string_view control, bool visible)
{
    if (QWidget* widget = Control(control))
        widget->setVisible(visible);
}

void QtWindow::SetEnabled(std::string_view control, bool enabled)
{
    if (QWidget* widget = Control(control))
        widget->setEnabled(enabled);
}

void QtWindow::SetChart(std::string_view chart, const chart::ChartCounts& counts)
{
    if (auto* drawn = dynamic_cast<QtAnswerChart*>(Control(chart)))
        drawn->SetCounts(counts);
}

void QtWindow::SetListRows(std::string_view list, const std::vector<std::string>& rows)
{
    auto* widget = qobject_cast<QListWidget*>(Control(list));
    if (!widget)
        return;
    widget->clear();
    for (const std::string& row : rows)
        widget->addItem(FromUtf8(row));
    if (!rows.empty())
        widget->setCurrentRow(0);
}

int QtWindow::SelectedRow(std::string_view list) const
{
    auto* widget = qobject_cast<QListWidget*>(Control(list));
    return widget && widget->currentItem() && widget->currentItem()->isSelected() ? widget->currentRow() : -1;
}

bool QtWindow::Checked(std::string_view checkBox) const
{
    auto* box = qobject_cast<QCheckBox*>(Control(checkBox));
    return box && box->isChecked();
}

void QtWindow::SetTimerOn(std::string_view timer, bool on)
{
    if (QTimer* t = Timer(timer)) {
        if (on)
            t->start();  // restarts the interval
        else
            t->stop();
    }
}

bool QtWindow::TimerOn(std::string_view timer) const
{
    const QTimer* t = Timer(timer);
    return t && t->isActive();
}

void QtWindow::SetCaption(std::string_view caption)
{
    setWindowTitle(FromUtf8(caption));
}

void QtWindow::ShowWindow()
{
    const bool first = !m_placement.Shown();
    const std::optional<ScreenPoint> at = m_placement.AtShow(WorkArea(), OuterSize());
    if (at)
        move(at->x, at->y);
    show();
    // Shown, the window may have its frame: centred again with it.
    if (at)
        CentreOnWorkArea();
    // The focus starts where the tab chain does, as a dialog's does.
    if (first) {
        const std::vector<const ControlLayout*> chain = TabChain(m_layout);
        if (!chain.empty())
            if (QWidget* control = Control(chain.front()->name))
                control->setFocus();
    }
}

void QtWindow::HideWindow()
{
    hide();
}

void QtWindow::closeEvent(QCloseEvent* event)
{
    const CloseOrigin origin = event->spontaneous() ? CloseOrigin::WindowSystem : CloseOrigin::Program;
    if (!m_events || m_events->CloseRequested(origin))
        event->accept();
    else
        event->ignore();
}

void QtWindow::mousePressEvent(QMouseEvent* event)
{
    // A click on the window's ground, or on a label, takes the focus from a
    // text box, so that the window's keys work again.
    if (IsTextBox(QApplication::focusWidget()) && isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void QtWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The whole window, frame included, stands in the centre. An X11 window
    // manager puts its frame around the window only after it is mapped, and
    // the move that comes with it is the first moment the frame's size is
    // known; the window is centred once more then, and not after.
    if (m_centredOuterSize.isValid() && frameGeometry().size() != m_centredOuterSize) {
        CentreOnWorkArea();
        m_centredOuterSize = QSize();
    }
}

void QtWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_layout.fixedBorder)
        return;
    const ScreenSize design{TwipsToPixels(m_layout.clientWidth), TwipsToPixels(m_layout.clientHeight)};
    const ScreenSize client{width(), height()};
    for (const ControlLayout& control : m_layout.controls) {
        if (!MovesWithClient(control))
            continue;
        if (QWidget* widget = Control(control.name)) {
            const ScreenRect place = PlaceInClient(ToScreenRect(Pixels(control.place)), design, client, control);
            widget->setGeometry(place.left, place.top, place.width, place.height);
            if (control.scalesWithWindow && control.kind != ControlKind::Chart) {
                LayoutFont font = control.font.value_or(m_layout.font);
                font.points *= FontScaleInClient(design, client);
                widget->setFont(FontFor(font));
            }
        }
    }
}

bool QtWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_events || !isEnabled())
        return QWidget::eventFilter(watched, event);
    const auto& pressed = *static_cast<QKeyEvent*>(event);
    // Keys go to the behaviour only while no text box has the focus. A text
    // box leaves Enter and Esc alone, and they come up to the window: the
    // box gives the focus to the window then (its editing done).
    if (IsTextBox(QApplication::focusWidget())) {
        const bool enter = pressed.key() == Qt::Key_Return || pressed.key() == Qt::Key_Enter;
        const bool escape = pressed.key() == Qt::Key_Escape;
        if (watched != this || !(enter || escape) || (pressed.modifiers() & ~Qt::KeypadModifier))
            return QWidget::eventFilter(watched, event);
        setFocus(Qt::OtherFocusReason);
        if (escape)
            m_events->KeyPressed({.key = KeyPress::Named::Escape, .repeat = pressed.isAutoRepeat(), .inTextBox = true});
        return true;
    }
    if (const std::optional<KeyPress> key = KeyOf(pressed))
        if (m_events->KeyPressed(*key))
            return true;
    return QWidget::eventFilter(watched, event);
}

ScreenRect QtWindow::WorkArea() const
{
    // The screen the window is on; the primary one before its first show.
    const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!where)
        return {};
    const QRect area = where->availableGeometry();
    return {area.x(), area.y(), area.width(), area.height()};
}

ScreenSize QtWindow::OuterSize() const
{
    const QSize outer = frameGeometry().size();
    return {outer.width(), outer.height()};
}

void QtWindow::CentreOnWorkArea()
{
    const ScreenPoint at = CentredIn(WorkArea(), OuterSize());
    m_centredOuterSize = frameGeometry().size();
    move(at.x, at.y);
}

}  // namespace ombrivote
