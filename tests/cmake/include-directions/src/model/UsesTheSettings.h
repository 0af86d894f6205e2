#pragma once

// Allowed: the model reads the settings.
#include "StackItem.h"
#include "platform/settings/Profile.h"
