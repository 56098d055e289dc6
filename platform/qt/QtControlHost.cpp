// Controls as Qt widgets and their hosts.

#include "platform/qt/QtControlHost.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>

#include <cstdlib>
#include <memory>

#include "platform/Resources.h"
#include "platform/qt/PlainLine.h"
#include "platform/qt/QtDialogWindow.h"
#include "platform/qt/QtIcons.h"

namespace {

// The panel of a box with a thin sunken edge (a static edge): the box's background and its
// one-pixel edges, drawn by the painter the box then paints its text with. A painter of our
// own for the edges would cost as much again as the text, and the readout repaints at every
// mouse move. The edges are fills, not lines, which would go through the raster engine's
// stroker.
class SunkenPanelStyle final : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element != PE_PanelLineEdit || widget == nullptr) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // Every pixel of the box, so that the window under it never needs painting (the box
        // is marked opaque). Three fills, each inside the one before: the light bottom and
        // right edges, the dark top and left ones, which end a pixel short of the light
        // corners, and the background.
        const QRect& box = option->rect;
        const QPalette& colours = widget->palette();
        painter->fillRect(box, colours.color(QPalette::Light));
        painter->fillRect(box.adjusted(0, 0, -1, -1), colours.color(QPalette::Dark));
        const QBrush& base = option->palette.brush(QPalette::Base);
        const QRect inside = box.adjusted(1, 1, -1, -1);
        if (base.style() == Qt::SolidPattern)
            painter->fillRect(inside, base.color());
        else
            painter->fillRect(inside, base);
    }
};

// An edit box with a thin sunken edge instead of the usual frame.
class SunkenLineEdit final : public QLineEdit {
public:
    explicit SunkenLineEdit(QWidget* parent) : QLineEdit(parent)
    {
        setFrame(false);
        setTextMargins(kEdge + 1, 0, kEdge + 1, 0);
        // The box's own style, owned by the box; the desktop's style does everything else.
        auto* style = new SunkenPanelStyle;
        style->setParent(this);
        setStyle(style);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    // The box as Qt's line edit paints it. Where it has no focus, selection or placeholder and
    // its text is plain and fits (what the readout is at every mouse move), the text's glyphs
    // come from the box's PlainLine, where Qt's paint would shape the text again only to learn
    // the height of its ink; the places are Qt's own, worked out as its paint does. Any other
    // box or text Qt paints.
    void paintEvent(QPaintEvent* event) override
    {
        const bool plain = LayPlainLine();
        // Qt's line edit keeps how far its last paint scrolled the text and reads it back to
        // place a click; a paint here leaves it alone, so it must be 0: Qt's last paint had a
        // text that fits.
        if (plain && m_unscrolled && !hasFocus() && !hasSelectedText() &&
            placeholderText().isEmpty() && isEnabled()) {
            PaintPlainLine();
            return;
        }
        QLineEdit::paintEvent(event);
        m_unscrolled = plain;
    }

private:
    // Lays the text out from its letters and places its line as Qt's paint does; true when it
    // is plain text that fits the box unscrolled.
    bool LayPlainLine()
    {
        if (echoMode() != Normal || !inputMask().isEmpty() ||
            alignment() != (Qt::AlignLeft | Qt::AlignVCenter) ||
            layoutDirection() != Qt::LeftToRight || font().underline() || font().strikeOut() ||
            font().overline())
            return false;
        if (!m_line || m_line->Font() != font())
            m_line = std::make_unique<PlainLine>(font());
        if (!m_line->Lay(text()))
            return false;
        initStyleOption(&m_panel);
        m_contents = style()
                         ->subElementRect(QStyle::SE_LineEditContents, &m_panel, this)
                         .marginsRemoved(textMargins());
        const QFontMetrics metrics = fontMetrics();
        // Qt centres a line of the font's height, or of the text's ink where that is taller;
        // the letters' ink bounds the text's, and within the font's height the line is the
        // font's.
        if (qRound(m_line->InkBottom() - m_line->InkTop()) > metrics.height())
            return false;
        const QRect line(m_contents.x() + kTextInset,
                         m_contents.y() + (m_contents.height() - metrics.height() + 1) / 2,
                         m_contents.width() - 2 * kTextInset, metrics.height());
        // A text that fits is not scrolled; a longer one is, as far as the cursor needs.
        if (qRound(m_line->Width()) + 1 > line.width())
            return false;
        m_textTopLeft = line.topLeft() - QPoint(0, qRound(m_line->Ascent()) - metrics.ascent());
        return true;
    }

    void PaintPlainLine()
    {
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &m_panel, &painter, this);
        painter.setClipRect(m_contents);
        painter.setPen(palette().text().color());
        painter.drawGlyphRun(m_textTopLeft, m_line->Glyphs());
    }

    static constexpr int kEdge = 1;
    // Qt's line edit keeps its text two pixels inside the contents on either side.
    static constexpr int kTextInset = 2;
    std::unique_ptr<PlainLine> m_line;
    // What LayPlainLine worked out for the paint.
    QStyleOptionFrame m_panel;
    QRect m_contents;
    QPoint m_textTopLeft;
    // Whether Qt's line edit has its text unscrolled: so from the start, and after each paint
    // of its own of a text that fits.
    bool m_unscrolled = true;
};

QString TextOf(const ControlTemplate& control)
{
    return QString::fromUtf8(control.text ? control.text : "");
}

QPixmap IconPixmap(const IconResource* icon)
{
    return icon ? QPixmap::fromImage(IconImageToQImage(icon->large)) : QPixmap();
}

QWidget* MakeWidget(QtDialogWindow& window, const ControlTemplate& control)
{
    const int id = control.id;
    switch (control.kind) {
    case ControlKind::Static: {
        auto* label = new QLabel(TextOf(control), &window);
        label->setTextFormat(Qt::PlainText);
        // One line, as the layout has room for: a cut word shows more than a wrapped one.
        // Centred in height: the dialog face's line (16 pixels at 11) is taller than an
        // 8-unit label, and from the top edge its descenders would fall below the bottom.
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    }
    case ControlKind::Icon: {
        auto* label = new QLabel(&window);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setPixmap(IconPixmap(FindIconResource(std::atoi(control.text ? control.text : ""))));
        return label;
    }
    case ControlKind::Edit: {
        QLineEdit* edit = nullptr;
        if (control.style & WS_EX_STATICEDGE) {
            edit = new SunkenLineEdit(&window);
        } else {
            edit = new QLineEdit(&window);
            edit->setFrame((control.style & WS_BORDER) != 0);
        }
        edit->setText(TextOf(control));
        return edit;
    }
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        auto* button = new QPushButton(TextOf(control), &window);
        // Enter is the dialog's business (QtDialogWindow), not Qt's default-button logic; the
        // default button only looks the part.
        button->setAutoDefault(false);
        button->setDefault(control.kind == ControlKind::DefPushButton);
        QObject::connect(button, &QAbstractButton::clicked, &window,
                         [&window, id] { window.SendCommand(id); });
        return button;
    }
    case ControlKind::CheckBox: {
        // Flips its own mark before it reports the click, as an automatic check box does.
        auto* box = new QCheckBox(TextOf(control), &window);
        QObject::connect(box, &QAbstractButton::clicked, &window,
                         [&window, id] { window.SendCommand(id); });
        return box;
    }
    }
    return new QLabel(&window);
}

bool TakesFocus(ControlKind kind)
{
    return kind == ControlKind::Edit || kind == ControlKind::PushButton ||
           kind == ControlKind::DefPushButton || kind == ControlKind::CheckBox;
}

}  // namespace

std::unique_ptr<QtControlHost> MakeControl(QtDialogWindow& window, const ControlTemplate& control,
                                           DialogUnits units)
{
    QWidget* widget = MakeWidget(window, control);
    const CRect rect = ControlRectPixels(control, units);
    widget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    if (TakesFocus(control.kind)) {
        // Tab stops in template order (creation order is Qt's tab order); the others take
        // the focus only when clicked.
        widget->setFocusPolicy((control.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        widget->installEventFilter(&window);
    } else {
        // Static pictures and texts let the mouse through to the client area under them.
        widget->setFocusPolicy(Qt::NoFocus);
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Every control of our templates is shown with its window.
    widget->show();
    return std::make_unique<QtControlHost>(widget, control.kind);
}

void QtControlHost::Show(int command)
{
    if (m_widget)
        m_widget->setVisible(command != SW_HIDE);
}

bool QtControlHost::IsVisible() const { return m_widget && m_widget->isVisible(); }

CSize QtControlHost::ClientSize() const
{
    return m_widget ? CSize(m_widget->width(), m_widget->height()) : CSize();
}

void QtControlHost::SetIcon(const IconResource* icon, bool)
{
    if (auto* label = qobject_cast<QLabel*>(m_widget.data()); label && m_kind == ControlKind::Icon)
        label->setPixmap(IconPixmap(icon));
}

void QtControlHost::SetText(const std::string& text)
{
    const QString value = QString::fromStdString(text);
    if (auto* edit = qobject_cast<QLineEdit*>(m_widget.data())) {
        // The readout rewrites every box at each mouse move; a box whose text stays needs
        // no work (and keeps its scroll position).
        if (edit->text() == value)
            return;
        edit->setText(value);
        // The start of the text shows, as it does in a box the program has just filled.
        edit->setCursorPosition(0);
    } else if (auto* button = qobject_cast<QAbstractButton*>(m_widget.data())) {
        button->setText(value);
    } else if (auto* label = qobject_cast<QLabel*>(m_widget.data());
               label && m_kind == ControlKind::Static) {
        label->setText(value);
    }
}

std::string QtControlHost::GetText() const
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(m_widget.data()))
        return edit->text().toStdString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(m_widget.data()))
        return button->text().toStdString();
    if (const auto* label = qobject_cast<const QLabel*>(m_widget.data());
        label && m_kind == ControlKind::Static)
        return label->text().toStdString();
    return {};
}

void QtControlHost::SetFocus()
{
    if (m_widget)
        m_widget->setFocus(Qt::OtherFocusReason);
}

bool QtControlHost::HasFocus() const
{
    return m_widget && (m_widget->hasFocus() || m_widget->window()->focusWidget() == m_widget);
}

int QtControlHost::GetCheck() const
{
    const auto* box = qobject_cast<const QCheckBox*>(m_widget.data());
    return box && box->isChecked() ? 1 : 0;
}

void QtControlHost::SetCheck(int check)
{
    // Setting the mark is not a click: no WM_COMMAND.
    if (auto* box = qobject_cast<QCheckBox*>(m_widget.data()))
        box->setChecked(check != 0);
}
