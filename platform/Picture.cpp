// Pictures of a window: the format from the name, and the window's pixels and recorded paint
// handed to the desktop backend, which owns the image and SVG writers.

#include "platform/Picture.h"

#include <algorithm>
#include <cctype>

#include "platform/Window.h"
#include "platform/WindowHost.h"

std::optional<PictureFormat> PictureFormatOf(const std::string& path)
{
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder: "out.d/plot" has its dot at 3 and slash at
    // 5, so it names no format.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::nullopt;
    std::string extension = path.substr(dot + 1);
    // The lambda takes unsigned char because tolower is undefined for negative values other than
    // EOF, which bytes above 127 can be where char is signed.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "png")
        return PictureFormat::Png;
    if (extension == "svg")
        return PictureFormat::Svg;
    // A name ending in a dot leaves an empty extension and ends here too.
    return std::nullopt;
}

bool WritePicture(const CWnd& window, const std::string& path, std::string& error)
{
    const std::optional<PictureFormat> format = PictureFormatOf(path);
    if (!format) {
        error = kUnknownPictureFormat;
        return false;
    }
    PictureRequest request;
    // Pixels and paint are borrowed by pointer, not copied, so the window must stay alive until
    // WritePictureFile returns.
    request.pixels = &window.ClientFramebuffer();
    request.paint = &window.RecordedPaint();
    request.size = CSize(window.ClientFramebuffer().Width(), window.ClientFramebuffer().Height());
    request.format = *format;
    request.path = path;
    return WritePictureFile(request, error);
}

bool CopyPictureToClipboard(const CWnd& window)
{
    return CopyPixelsToClipboard(window.ClientFramebuffer());
}
