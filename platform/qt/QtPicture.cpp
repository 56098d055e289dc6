// The picture writers: a temporary file beside the target (QSaveFile), renamed into place only
// when everything was written, so that a failure leaves nothing behind.

#include "platform/qt/QtPicture.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>

#include "platform/Framebuffer.h"
#include "platform/Window.h"

QImage FramebufferImage(const Framebuffer& pixels)
{
    QImage image(pixels.Width(), pixels.Height(), QImage::Format_RGB32);
    for (int row = 0; row < pixels.Height(); ++row) {
        const COLORREF* source = pixels.Pixels() + static_cast<std::size_t>(row) * pixels.Width();
        auto* target = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int column = 0; column < pixels.Width(); ++column)
            target[column] =
                qRgb(GetRValue(source[column]), GetGValue(source[column]), GetBValue(source[column]));
    }
    return image;
}

bool WriteQtPicture(const PictureRequest& request, std::string& error)
{
    if (!request.pixels || request.pixels->Width() <= 0 || request.pixels->Height() <= 0) {
        error = "the window has no client area to draw";
        return false;
    }
    // Nothing but a temporary file beside the target exists until commit(); a QSaveFile that
    // is not committed removes it. It never falls back to writing the target directly.
    QSaveFile file(QFile::decodeName(request.path.c_str()));
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString().toStdString();
        return false;
    }
    if (request.format == PictureFormat::Png) {
        QImageWriter writer(&file, "png");
        if (!writer.write(FramebufferImage(*request.pixels))) {
            error = writer.errorString().toStdString();
            file.cancelWriting();
            return false;
        }
    } else {
        error = "SVG is not written yet";
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString().toStdString();
        return false;
    }
    return true;
}

bool CopyQtPicture(const Framebuffer& pixels)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || pixels.Width() <= 0 || pixels.Height() <= 0)
        return false;
    clipboard->setImage(FramebufferImage(pixels));
    return true;
}
