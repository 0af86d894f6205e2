#pragma once

// A folder the directions do not name yet.
#include "model/TessaronDoc.h"
