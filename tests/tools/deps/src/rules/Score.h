/*
 * Declares an empty type whose header depends on the bus's.
 */
#pragma once

#include "events/Bus.h"

struct Score {};
