/*
 * Declares an empty type and includes a header from `shared`.
 */
#pragma once

#include "shared/Names.h"

struct Bus {};
