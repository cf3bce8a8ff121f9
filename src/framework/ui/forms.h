#pragma once

// All that a usual form needs.
#include "framework/ui/boxes.h"
#include "framework/ui/buttons.h"
#include "framework/ui/form.h"
#include "framework/ui/messages.h"
#include "framework/values/errors.h"
