#pragma once
// Kept so older includes still build; the log lives in platform/core/log.h.
#include "platform/core/log.h"
