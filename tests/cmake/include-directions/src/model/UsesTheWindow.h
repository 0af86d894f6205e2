#pragma once

// Forbidden: the model knows nothing of the program's window or of Qt's widgets.
#include "app/MainFrame.h"
#include "platform/drawing/Bitmap.h"
#include "platform/windows/WaitCursor.h"
