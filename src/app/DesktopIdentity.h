#pragma once

#include "platform/desktop/DesktopEntry.h"
#include "platform/desktop/DesktopFiles.h"
#include "platform/document/DocTemplate.h"

// How the program is known to the desktop, the same at start-up and in the installed files.
platform::DesktopType TessaronDesktopType(const platform::DocTemplate& docTemplate);

// The program's and the document's icons in every size of the icon theme, made from the
// pixel art by whole pixels.
platform::DesktopIcons TessaronDesktopIcons();
