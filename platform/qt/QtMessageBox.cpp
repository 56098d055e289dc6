// Message boxes as QMessageBox, and the application's name for their captions.

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtWidgetHost.h"

namespace {

// The type packs two choices, each masked out before its switch: 0x24 splits into 0x04 for the
// buttons and 0x20 for the icon.
constexpr UINT kButtonsMask = 0x0000000F;
constexpr UINT kIconMask = 0x000000F0;

QMessageBox::Icon IconFor(UINT type)
{
    switch (type & kIconMask) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int ResultOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

}  // namespace

int RunQtMessageBox(CWnd* parent, const std::string& text, const std::string& caption, UINT type)
{
    QMessageBox box(VisibleTopLevelOf(parent));
    box.setWindowTitle(QString::fromStdString(caption));
    // Left to itself, QMessageBox guesses the format, and text that looks like HTML would lose its
    // tags and be laid out as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(text));
    box.setIcon(IconFor(type));

    // Closing the box without a button gives what Escape gives.
    QMessageBox::StandardButton closed = QMessageBox::Ok;
    // Each case keeps the escape button and `closed` the same, so Escape and closing give one
    // answer. A Yes/No box therefore returns IDYES or IDNO, not IDCANCEL. A button set without a
    // case of its own gets a single OK.
    switch (type & kButtonsMask) {
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
        closed = QMessageBox::Cancel;
        break;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        closed = QMessageBox::No;
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        break;
    }
    box.exec();
    // Null when the box ended without a button being recorded; `closed` then supplies the answer.
    QAbstractButton* clicked = box.clickedButton();
    return ResultOf(clicked ? box.standardButton(clicked) : closed);
}

// Qt falls back to the plain application name when no display name was set.
std::string QtApplicationName() { return QGuiApplication::applicationDisplayName().toStdString(); }
