#pragma once
// Pictures of a window's client area, out to a file or the clipboard.
//
// PNG is the framebuffer itself, every pixel as it stands. SVG is the same picture as vector
// graphics: the primitives of the window's last recorded paint (see CWnd's paint recording)
// replayed, every line, dot, fill and text at the same coordinates, text as text in the same
// face and size. The drawing code runs once; only what it drew is written twice.

#include <optional>
#include <string>

class CWnd;

enum class PictureFormat { Png, Svg };

// Why a name whose extension is neither is refused.
inline constexpr char kUnknownPictureFormat[] =
    "unknown picture format: the name must end in .png or .svg";

// The format a path's extension names (".png", ".svg", in any letter case), or none.
std::optional<PictureFormat> PictureFormatOf(const std::string& path);

// Writes the window's client area to path in the format its extension names; an SVG is made
// from the window's last recorded paint (CWnd::RecordNextPaint before the paint), and holds
// only the face-coloured client area when none was recorded. The file is
// written beside path under a temporary name and renamed into place, so a failure leaves
// nothing behind and a file that was there as it was. path is bytes, taken as they are. False
// with a one-line reason in `error` (an unknown extension, a folder that cannot be written, a
// full disk, no desktop backend).
bool WritePicture(const CWnd& window, const std::string& path, std::string& error);

// Puts the client area's pixels on the clipboard as an image. False without a desktop.
bool CopyPictureToClipboard(const CWnd& window);
