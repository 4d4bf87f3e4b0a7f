#pragma once

#include "platform/ui/LayoutGroup.h"
