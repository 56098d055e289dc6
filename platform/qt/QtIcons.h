#pragma once
// Icon resources (16-colour palette pictures) as Qt images, for window icons and icon controls.

#include <QIcon>
#include <QImage>

#include "platform/Resources.h"

// A null image when the resource image is incomplete. Transparent pixels stay transparent.
QImage IconImageToQImage(const IconImage& image);
// Both pictures of the resource, so the desktop picks the size it shows.
QIcon IconResourceToQIcon(const IconResource& icon);
// An icon made of the large picture of `big` and the small picture of `small`; either may be
// null, and then the other stands for both.
QIcon WindowIcon(const IconResource* big, const IconResource* small);
