/*
 * Declares an empty type whose header depends on the clock's.
 */
#pragma once

#include "engine/base/Clock.h"

struct Label {};
