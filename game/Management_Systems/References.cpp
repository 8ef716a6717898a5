#include "engine/core/Runtime.h"
